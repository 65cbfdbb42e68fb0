#pragma once

// The page of a sound pad: the user puts an audio file on the pad (through a chooser or by
// dragging a file onto the page), exports the pad's sound into a folder, and sets the pad's
// play mode, loop and replay options. Converting and copying is the pad assigner's work,
// which the page only starts; everything it shows follows the selected pad's record.
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class DirectoryChooser;
class PadAssigner;
class Session;

class PadsSoundPage final : public juce::Component,
                            public juce::FileDragAndDropTarget,
                            public juce::Button::Listener,
                            private SyncPropertyBase<TdSyncTypes::Pad::PlayModeIds>::Listener,
                            private SyncPropertyBase<juce::String>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** "Choose File" or "Export": an icon over a caption. */
    class FileButton final : public juce::Button
    {
    public:
        FileButton (std::unique_ptr<juce::Drawable> icon, const juce::String& text, bool dimsWhenDisabled);
        const juce::String& getText() const noexcept { return text; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::String text;
        const bool dimsWhenDisabled;
        juce::Rectangle<int> iconArea, textArea;
    };

    /** A play-option button following one property of the selected pad: an icon over its
        mode text. Hold cycles the play mode, Loop and Replay toggle their flags. */
    class ModeButton : public juce::Button
    {
    public:
        enum Kind
        {
            hold,
            loop,
            replay
        };

        ModeButton (Kind kind, TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
        ~ModeButton() override;

        /** Follows the pad with this index; without a pad the last look is kept. */
        void setPad (int padIndex);
        juce::Label& getLabel() noexcept { return label; }
        juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
        Kind getKind() const noexcept { return kind; }

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    protected:
        /** Moves the button's property listener to this pad's (none for null). */
        virtual void bindTo (TdSyncTypes::Pad* pad) = 0;
        /** Loads the icon and text of the property's value and announces it. */
        void refresh();
        void clickAction();

        const Kind kind;
        TdSyncTypes::SoundPads& pads;
        std::shared_ptr<TdSyncTypes::Pad> pad;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;
        juce::Label label;
        sigslot::scoped_connection selection;
    };

    class HoldButton final : public ModeButton, private SyncPropertyBase<TdSyncTypes::Pad::PlayModeIds>::Listener
    {
    public:
        HoldButton (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
        ~HoldButton() override;

    private:
        void bindTo (TdSyncTypes::Pad* pad) override;
        void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::PlayModeIds>&) override { refresh(); }
        RecordBinding listener;
    };

    class FlagButton final : public ModeButton, private SyncPropertyBase<bool>::Listener
    {
    public:
        FlagButton (Kind kind, TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
        ~FlagButton() override;

    private:
        void bindTo (TdSyncTypes::Pad* pad) override;
        void syncPropertyChanged (SyncPropertyBase<bool>&) override { refresh(); }
        RecordBinding listener;
    };

    /** None of the references is owned; all outlive the page. `chooser` asks the user for
        the file to import and the folder to export into. */
    PadsSoundPage (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, juce::AudioFormatManager& formats, Session& deviceSession,
                   Property_Base<UID>& deviceKey, PadAssigner& padAssigner, sigslot::signal<std::function<void()>>& replaceRequest,
                   Property_Base<bool>& dropsEnabled, Property_Base<int>& assignTargetPad, DirectoryChooser& chooser);
    ~PadsSoundPage() override;

    /** True while an acceptable file is dragged over the page. */
    Property_Base<bool> dragging{false};

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    FileButton& getChooseFileButton() noexcept { return chooseFileButton; }
    FileButton& getExportButton() noexcept { return exportButton; }
    HoldButton& getHoldButton() noexcept { return holdButton; }
    FlagButton& getLoopButton() noexcept { return loopButton; }
    FlagButton& getReplayButton() noexcept { return replayButton; }
    juce::Label& getDragDropLabel() noexcept { return dragDropLabel; }
    const juce::String& getDraggedFileName() const noexcept { return draggedFileName; }
    juce::Rectangle<int> getDropArea() const noexcept { return dropArea; }
    const juce::File& getLastExportFolder() const noexcept { return lastExportFolder; }

private:
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::PlayModeIds>& property) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override;
    void setPad (int padIndex);
    void updateButtons();
    void draggingChanged (bool isDragging);
    void chooseFile();
    void exportSound();

    TdSyncTypes::SoundPads& pads;
    Property_Base<int>& selectedPad;
    juce::AudioFormatManager& formats;
    Session& deviceSession;
    Property_Base<UID>& deviceKey;
    PadAssigner& padAssigner;
    sigslot::signal<std::function<void()>>& replaceRequest;
    Property_Base<bool>& dropsEnabled;
    Property_Base<int>& assignTargetPad;
    DirectoryChooser& chooser;

    std::shared_ptr<TdSyncTypes::Pad> pad;
    FileButton chooseFileButton, exportButton;
    HoldButton holdButton;
    FlagButton loopButton, replayButton;
    std::unique_ptr<juce::Drawable> dropIcon;
    juce::Label dragDropLabel;
    juce::Rectangle<int> dropArea, iconArea, draggedNameArea;
    juce::String draggedFileName;
    juce::File lastExportFolder;

    RecordBinding modeListener;
    RecordBinding fileListener;
    sigslot::scoped_connection selection, draggingConnection;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsSoundPage)
};
