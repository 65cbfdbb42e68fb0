#pragma once

// The scene builder window's content, 1323 x 720: the media library on the left, the record
// and stream status and the show button over the live preview, the pads with CUT and AUTO
// under it, the control and transitions panels on the right. It follows the switcher in its
// window's `activeDeviceUID` (covered by the connection-lost veil while none), renders
// through an OpenGL context attached to itself (the live picture and the children in one
// frame) and owns the editing state: local copies of the selected scene, media file,
// overlay file and video input, linked both ways to the switcher's records, and the view
// mode derived from the selection, the switcher's button mode and its menu.
//
// Everything runs on the message thread except the three OpenGL renderer operations.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/ShowingWatch.h"
#include "ui/switcher/panels/ControlPanel.h"
#include "ui/switcher/panels/PadsPanel.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/TransitionsPanel.h"
#include "ui/switcher/panels/VideoPanel.h"
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <vector>

class ColouredDrawableButton;
class DirectoryChooser;
class DisconnectedOverlay;
class FillComponent;
class RecStreamViewPanel;
class Session;
class ZantorDialogues;
class ZantorShowButton;

class ZantorSceneBuilderComponent : public juce::Component,
                                    public juce::OpenGLRenderer
{
public:
    ZantorSceneBuilderComponent (Session& session, Property_Base<BaseSessionInfo::UID>& activeDeviceUID, juce::PropertySet& settingsStore,
                                 Property_Base<bool>& showWindowOpen, DirectoryChooser& chooser);
    ~ZantorSceneBuilderComponent() override;

    SceneEditCopy editScene;
    MediaEditCopy editMedia;
    OverlayEditCopy editOverlay;
    ZantorInfo::VideoInputInfo editInput;
    Property_Base<UIVideoModeType> uiVideoMode{noView};
    /** True while the switcher's button mode is one of its inspect modes. */
    Property_Base<bool> inspectMode{false};

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // The selection rules.
    void selectItem (int value);
    void clearEditCopies();
    void updateVideoMode();
    void onButtonModeChanged (int mode);
    void onInspectModeChanged (bool on);
    void onSelectionChanged (int value);
    void onPadClicked (int pad);
    void onInputPadSelected (uint64_t input);
    void onMediaPageChanged (bool shown);
    void onOverlayPageChanged (bool shown);
    void onPadRenamed (int index, const juce::String& name);
    /** A file dropped for a top-row button: given to that media or overlay button by the
        button mode; any other index or mode assigns nothing. */
    void onAssignMedia (int index, const juce::String& file);
    void onPreviewSceneChanged (int scene);
    void onProgramOverlayChanged (int overlay);
    void onSwitchingModeChanged (int mode);
    void applyPipLayout();
    void applyPipLayoutElements();
    void updatePadColours();
    void updatePadSettingsButton();
    void onPadSettingsButtonClicked();

    /** The label over the preview: "PVW" or "PGM". */
    juce::String getPreviewLabel() const;

    ZantorDialogues& getDialogues() { return *dialogues; }
    PadsPanel& getPads() { return *pads; }
    VideoPanel& getPreview() { return *preview; }
    ZantorShowButton& getShowButton() { return *showButton; }
    MediaLibraryPanel& getMediaLibrary() { return *mediaLibrary; }
    RecStreamViewPanel& getRecStreamView() { return *recStreamView; }
    ControlPanel& getControlPanel() { return *controlPanel; }
    TransitionsPanel& getTransitions() { return *transitions; }
    FillComponent& getSeparator() { return *separator; }
    ZantorPadButton& getPadButton (int kind);
    ColouredDrawableButton& getPadSettingsButton() { return *padSettingsButton; }
    DisconnectedOverlay& getDisconnectedOverlay() { return *disconnectedOverlay; }
    FillComponent& getDimmer() { return *dimmer; }
    juce::OpenGLContext& getOpenGLContext() { return openGLContext; }

    /** Keeps the tooltips only while the builder shows; its window calls it after leaving
        the desktop, which tells its children nothing. */
    void followShowing();
    /** True while the builder's tooltips are served. */
    bool servesTooltips() const noexcept { return tooltipWindow != nullptr; }

private:
    void onDeviceAboutToChange();
    void onDeviceChanged (BaseSessionInfo::UID key);
    void onVideoModeAboutToChange (UIVideoModeType newMode);
    void onVideoModeChanged (UIVideoModeType mode);
    void setSelection (int value, bool evenIfUnchanged = false);
    int currentSelection() const;
    int buttonMode() const;
    ZantorInfo& device() const;
    bool hasDevice() const { return deviceUID.get() != emptySessionKey; }
    /** True while the copy is linked to a scene the switcher has stored. */
    bool editingStoredScene() const;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    std::unique_ptr<ZantorDialogues> dialogues;
    std::unique_ptr<ZantorShowButton> showButton;
    std::unique_ptr<MediaLibraryPanel> mediaLibrary;
    std::unique_ptr<RecStreamViewPanel> recStreamView;
    std::unique_ptr<VideoPanel> preview;
    std::unique_ptr<PadsPanel> pads;
    std::unique_ptr<FillComponent> separator;
    std::unique_ptr<ZantorPadButton> pageButton;
    std::unique_ptr<ZantorPadButton> cutButton;
    std::unique_ptr<ZantorPadButton> autoButton;
    std::unique_ptr<ControlPanel> controlPanel;
    std::unique_ptr<TransitionsPanel> transitions;
    std::unique_ptr<ColouredDrawableButton> padSettingsButton;
    std::unique_ptr<juce::Drawable> inspectIcon;
    std::unique_ptr<DisconnectedOverlay> disconnectedOverlay;
    std::unique_ptr<FillComponent> dimmer;
    // Only while the builder is on screen: the framework's tooltip window polls the mouse
    // eight times a second from the moment it exists.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<ShowingWatch> showingWatch;

    int hoveredPad = -1;
    int savedSelection = -1;
    bool overlayPageShown = false;
    int switchingModeValue = 0;
    // The edit copy's links to the selected item, made again at each selection.
    RecordBinding copyBinding;
    RecordBinding binding;
    RecordBinding lifetime;
    juce::OpenGLContext openGLContext;
    bool mediaLibraryLinked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorSceneBuilderComponent)
};
