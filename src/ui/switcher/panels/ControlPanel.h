#pragma once

// The scene builder's right-hand editor column: for the pad selected in the pad grid and the
// view the preview shows, a headline, the item's name, collapsible sections (input source,
// multisource, key, media, overlay, scene audio) with the open one's editor, the DELETE,
// REASSIGN and CANCEL buttons and short full-panel confirmations. It keeps no switcher state
// of its own: it reads and sets the switcher state and the window's edited copies.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CompositionPanel;
class SceneAudioPanel;
class Session;
class ZantorDialogues;

class ControlPanel : public juce::Component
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

    ControlPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, SceneEditCopy& scene, ZantorInfo::VideoInputInfo& input,
                  MediaEditCopy& media, OverlayEditCopy& overlay, Property_Base<UIVideoModeType>& uiVideoMode, Property_Base<bool>& moveMode,
                  Property_Base<bool>& inspectMode, sigslot::signal<int, juce::String>& padRenamed, ZantorDialogues& dialogues);
    ~ControlPanel() override;

    CompositionPanel& getCompositionPanel() { return *composition; }
    /** The edited item's audio: at full width below the composition, as high as it asks. */
    SceneAudioPanel& getSceneAudio() { return *sceneAudio; }
    void resized() override;

private:
    void updateComposition();

    Property_Base<BaseSessionInfo::UID>& deviceUID;
    Property_Base<UIVideoModeType>& uiVideoMode;
    std::unique_ptr<CompositionPanel> composition;
    std::unique_ptr<SceneAudioPanel> sceneAudio;
    std::vector<sigslot::scoped_connection> compositionLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
