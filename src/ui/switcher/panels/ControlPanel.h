#pragma once

// The scene builder's right-hand editor column: for the pad selected in the pad grid and the
// view the preview shows, a headline, the item's name, collapsible sections (input source,
// multisource, key, media, overlay, scene audio) with the open one's editor, the DELETE,
// REASSIGN and CANCEL buttons and short full-panel confirmations. It keeps no switcher state
// of its own: it reads and sets the switcher state and the window's edited copies, and the
// remote control carries every change to the switcher.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/NameEditor.h"
#include "ui/switcher/TextToggle.h"
#include "ui/switcher/ZantorConfirmationGuard.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/scene/ToggleGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class CompositionPanel;
class FadeToBlackPanel;
class KeyingPanel;
class MediaPanel;
class OverlayPanel;
class SceneAudioPanel;
class Session;
class ZantorDialogues;

class ControlPanel : public juce::Component,
                     public juce::Button::Listener
{
public:
    /** The INPUT SOURCE section: which physical source feeds the edited camera input. */
    class InputSourcePanel;
    /** The two ways to fill an empty scene button. */
    class EmptyScenePanel;
    /** The note shown under "NEW SCENE". */
    class NewSceneMessage;
    /** The full-panel confirmation after a delete. */
    class DeletedPanel;
    /** The full-panel confirmation after the switcher saved a scene. */
    class SavedPanel;
    /** The prompt shown while the user picks a pad to move or swap with. */
    class MovePanel;

    /** The pad grid's request to give a media or overlay button (index) a file (name). */
    using AssignMediaSignal = sigslot::signal<std::pair<int, juce::String>>;

    /** The sections in the order of their headers. */
    enum Section : int
    {
        inputSourceSection = 0,
        multisourceSection,
        keySection,
        mediaSection,
        overlaySection,
        sceneAudioSection,
        numSections
    };

    /** Everything given is the window's and outlives the panel; `clock` times how long
        DELETED and SAVED show. */
    ControlPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, SceneEditCopy& scene, ZantorInfo::VideoInputInfo& input,
                  MediaEditCopy& media, OverlayEditCopy& overlay, Property_Base<UIVideoModeType>& videoMode, Property_Base<bool>& moveMode,
                  Property_Base<bool>& inspect, AssignMediaSignal& assignMedia, ZantorDialogues& dialogues, Clock& clock = Clock::system());
    ~ControlPanel() override;

    /** The open section; the view mode and the section headers set it. */
    Property_Base<ToggleGroup> toggleGroup{noGroup};
    /** What the name is of: "SCENE A", "MEDIA B", "OVERLAY C", "CAM-2". */
    Property_Base<juce::String> nameCaption;

    /** One refresh of everything shown, from the view mode, the selection and move mode. */
    void updateContent();

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::Label& getTitle() { return title; }
    NameEditor& getNameEditor() { return nameEditor; }
    TextToggle& getSectionToggle (Section s) { return *sectionToggles[(size_t)s]; }
    juce::Viewport& getViewport() { return viewport; }
    juce::Component& getContent() { return content; }
    juce::TextButton& getDeleteButton() { return deleteButton; }
    juce::TextButton& getReassignButton() { return reassignButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    InputSourcePanel& getInputSourcePanel() { return *inputSource; }
    EmptyScenePanel& getEmptyScenePanel() { return *emptyScenePanel; }
    CompositionPanel& getCompositionPanel() { return *composition; }
    KeyingPanel& getKeyingPanel() { return *keying; }
    MediaPanel& getMediaPanel() { return *mediaPanel; }
    OverlayPanel& getOverlayPanel() { return *overlayPanel; }
    SceneAudioPanel& getSceneAudio() { return *sceneAudio; }
    FadeToBlackPanel& getFadeToBlackPanel() { return *fadeToBlackPanel; }
    NewSceneMessage& getNewSceneMessage() { return *newSceneMessage; }
    DeletedPanel& getDeletedPanel() { return *deletedPanel; }
    SavedPanel& getSavedPanel() { return *savedPanel; }
    MovePanel& getMovePanel() { return *movePanel; }
    int getPreviousSelectedButton() const noexcept { return previousSelectedButton; }

private:
    void deviceChanged (BaseSessionInfo::UID key);
    void videoModeChanged (UIVideoModeType mode);
    void toggleGroupChanged (ToggleGroup group);
    void menuSelectionChanged (const juce::String& text);
    void inspectChanged (bool on);
    void askToDelete();
    void showDeleted();
    /** The section's editor, or none when it has no editor of its own in the accordion. */
    juce::Component* sectionEditor (Section s) const;
    int sectionEditorHeight (Section s) const;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    SceneEditCopy& scene;
    ZantorInfo::VideoInputInfo& input;
    MediaEditCopy& media;
    OverlayEditCopy& overlay;
    Property_Base<UIVideoModeType>& videoMode;
    Property_Base<bool>& moveMode;
    Property_Base<bool>& inspect;
    ZantorDialogues& dialogues;
    Clock& clock;
    ZantorConfirmationGuard confirmation;

    juce::Label title;
    NameEditor nameEditor;
    std::array<std::unique_ptr<TextToggle>, numSections> sectionToggles;
    std::unique_ptr<InputSourcePanel> inputSource;
    std::unique_ptr<EmptyScenePanel> emptyScenePanel;
    std::unique_ptr<CompositionPanel> composition;
    std::unique_ptr<KeyingPanel> keying;
    std::unique_ptr<MediaPanel> mediaPanel;
    std::unique_ptr<OverlayPanel> overlayPanel;
    std::unique_ptr<SceneAudioPanel> sceneAudio;
    std::unique_ptr<FadeToBlackPanel> fadeToBlackPanel;
    juce::Viewport viewport;
    juce::Component content;
    juce::TextButton deleteButton, reassignButton, cancelButton;
    std::unique_ptr<NewSceneMessage> newSceneMessage;
    std::unique_ptr<DeletedPanel> deletedPanel;
    std::unique_ptr<SavedPanel> savedPanel;
    std::unique_ptr<MovePanel> movePanel;

    int previousSelectedButton = -1;
    RecordBinding nameBinding;
    RecordBinding deviceBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
