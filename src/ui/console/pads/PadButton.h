#pragma once

// One tile of the pad grid: a pad of the current bank with its type drawing and name, and,
// while the pad is active on the console, its colour and, for a sound pad, the part of its
// sound still to play. A click selects the pad (the bank panel gives the click action); a
// sound file dropped on it is requested for that pad. On the streaming console in
// presentation mode a tile shows a presentation action instead and takes no clicks.
//
// The tile only reads its record: it writes nothing but `padActive` (off) before a dropped
// file is requested, so a full state or a type change never rewrites a pad.
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class Session;

class PadButton final : public juce::Button,
                        public juce::FileDragAndDropTarget,
                        private SyncPropertyBase<juce::String>::Listener,
                        private SyncPropertyBase<int>::Listener,
                        private SyncPropertyBase<TdSyncTypes::Pad::PadTypeIds>::Listener,
                        private SyncPropertyBase<bool>::Listener,
                        private SyncPropertyBase<double>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** What every tile of a panel shares; all outlive the tiles. */
    struct Links
    {
        Property_Base<int>& selectedPad;
        sigslot::signal<juce::String>& padNameChanged;
        sigslot::signal<int>& padColourChanged;
        Session& deviceSession;
        Property_Base<UID>& deviceKey;
        juce::AudioFormatManager& formats;
        sigslot::signal<std::pair<int, juce::String>>& padFileRequest;
        Property_Base<bool>& dropsEnabled;
        Property_Base<int>& assignTargetPad;
    };

    /** A tile for pad `padIndex`; `pad` may be empty (an empty place of the grid). */
    PadButton (std::shared_ptr<TdSyncTypes::Pad> pad, int padIndex, const Links& links, bool presentationMode);
    ~PadButton() override;

    /** True while an acceptable file is dragged over the tile. */
    Property_Base<bool> fileHover{false};

    int getPadIndex() const noexcept { return padIndex; }
    TdSyncTypes::Pad* getPad() const noexcept { return pad.get(); }
    bool isPresentationTile() const noexcept { return presentationMode; }
    const juce::String& getText() const noexcept { return text; }
    const juce::String& getHoverText() const noexcept { return hoverText; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    /** Returns the pad's colour (the fallback colour for an index outside the list). */
    juce::Colour getPadColour() const;
    /** Returns the name colour the tile draws (before the pressed shade). */
    juce::Colour getTextColour() const;
    /** Returns the fraction of the sound still to play, 0 when the envelope is empty. */
    double getRemaining() const;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override;
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::PadTypeIds>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<double>& property) override;
    void updateText();
    void updateIcon();
    bool isActive() const;
    int padTypeValue() const;

    std::shared_ptr<TdSyncTypes::Pad> pad;
    const int padIndex;
    Links links;
    const bool presentationMode;

    juce::String hoverText;
    juce::Rectangle<int> hoverTextArea;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
    juce::String text;
    juce::Rectangle<int> textArea;
    juce::Font font;

    RecordBinding nameListener;
    RecordBinding colourListener;
    RecordBinding typeListener;
    RecordBinding activeListener;
    RecordBinding progressListener;
    sigslot::scoped_connection hoverConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadButton)
};
