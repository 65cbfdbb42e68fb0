#pragma once

// The MEDIA section of the scene builder's control panel: it edits the selected media
// button's entry. An empty button shows a drop target for a file dragged from the media
// library; a button with a file shows its path and, for a sound, the start and end points,
// the fades and three playback switches, for a video the choice between playing once and
// looping. It only reads and sets the edited entry (the scene builder's copy, linked with
// the switcher state), and publishes the height it wants in `preferredHeight`.
//
// Host: the control panel creates it with the edited media copy, its open-section property
// and the pad grid's media-assignment signal, links the window's device key into
// `deviceKey`, sets `active` while it shows the panel and follows `preferredHeight`.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/media/EnvelopeSpinner.h"
#include "ui/switcher/panels/media/ToggleWithLabel.h"
#include "ui/switcher/panels/scene/ToggleGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class MediaPanel : public juce::Component
{
public:
    /** The pad grid's request to give a media button (index) a file (name). */
    using AssignMediaSignal = sigslot::signal<std::pair<int, juce::String>>;

    /** Where a file from the media library is dropped onto an empty media button. */
    class DropTarget : public juce::Component,
                       public juce::DragAndDropTarget
    {
    public:
        DropTarget (AssignMediaSignal& assignMediaSignal, Property_Base<int>& mediaIndex);

        /** The name of the item dragged over the target; empty when none. */
        const juce::String& getDraggedName() const { return draggedName; }

        void paint (juce::Graphics& g) override;
        bool isInterestedInDragSource (const SourceDetails& details) override;
        void itemDragEnter (const SourceDetails& details) override;
        void itemDragExit (const SourceDetails& details) override;
        void itemDropped (const SourceDetails& details) override;

    private:
        AssignMediaSignal& assignMedia;
        Property_Base<int>& index;
        juce::String draggedName;
    };

    /** The editor of a sound: start and end, fades, press mode, loop and replay. */
    class AudioPanel : public juce::Component,
                       public juce::Button::Listener
    {
    public:
        explicit AudioPanel (ZantorInfo::MediaFileInfo& entry);
        ~AudioPanel() override;

        Property_Base<bool> active{false};
        void setActive (bool on);
        void pressModeChanged (NimblPad::PressModeType mode);
        void nextSceneTypeChanged (ZantorInfo::WhenFinishedType type);
        void replayChanged (bool replay);

        void buttonClicked (juce::Button* button) override;
        void resized() override;

    private:
        ZantorInfo::MediaFileInfo& media;

    public:
        juce::Label startEndHeading;
        FillComponent startEndSeparator;
        EnvelopeSpinner startSpinner, endSpinner;
        juce::Label fadeHeading;
        FillComponent fadeSeparator;
        EnvelopeSpinner fadeInSpinner, fadeOutSpinner;
        juce::Label playbackHeading;
        FillComponent playbackSeparator;
        ToggleWithLabel pressModeButton{3}, loopButton{3}, replayButton{3};

    private:
        sigslot::scoped_connection pressModeConnection, nextSceneTypeConnection, replayConnection, activeConnection;
    };

    /** The editor of a video: play once or loop. */
    class VideoPanel : public juce::Component,
                       public juce::Button::Listener
    {
    public:
        explicit VideoPanel (ZantorInfo::MediaFileInfo& entry);
        ~VideoPanel() override;

        Property_Base<bool> active{false};
        void setActive (bool on);
        void nextSceneTypeChanged (ZantorInfo::WhenFinishedType type);

        void buttonClicked (juce::Button* button) override;
        void resized() override;

    private:
        ZantorInfo::MediaFileInfo& media;

    public:
        juce::Label playbackHeading;
        FillComponent playbackSeparator;
        ToggleWithLabel onceButton{0}, loopButton{0};

    private:
        sigslot::scoped_connection nextSceneTypeConnection, activeConnection;
    };

    /** Edits `entry` (the scene builder's media copy), shown while `toggleGroup` is the
        MEDIA section; a drop asks `assignMediaSignal` for the file. All three outlive it. */
    MediaPanel (MediaEditCopy& entry, Property_Base<ToggleGroup>& toggleGroup, AssignMediaSignal& assignMediaSignal);

    /** Set by the control panel while the MEDIA section is open. */
    Property_Base<bool> active{false};
    /** The window's device key, linked in by the control panel. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    /** The height the panel asks the control panel for. */
    Property_Base<int> preferredHeight{0};

    void setActive (bool on);
    void deviceChanged (BaseSessionInfo::UID key);
    void toggleGroupChanged (ToggleGroup group);
    /** Decides what is shown for the entry: nothing, the drop target, or the path row with
        the editor of the file's kind. */
    void updateContent();

    void resized() override;
    void paint (juce::Graphics& g) override;

    DropTarget& getDropTarget() { return dropTarget; }
    juce::Label& getFileNameLabel() { return fileNameLabel; }
    AudioPanel& getAudioPanel() { return audioPanel; }
    VideoPanel& getVideoPanel() { return videoPanel; }
    juce::Component& getContent() { return content; }

private:
    MediaEditCopy& media;
    DropTarget dropTarget;
    std::unique_ptr<juce::Drawable> mediaIcon;
    juce::Label fileNameLabel;
    AudioPanel audioPanel;
    VideoPanel videoPanel;
    juce::Component content;
    RecordBinding keyBinding;
    sigslot::scoped_connection mediaIndexConnection;
    sigslot::scoped_connection toggleGroupConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediaPanel)
};
