#include "ui/switcher/panels/ControlPanel.h"

#include "ui/switcher/panels/SceneAudioPanel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"

ControlPanel::ControlPanel (Session& session, Property_Base<BaseSessionInfo::UID>& key, SceneEditCopy& scene, ZantorInfo::VideoInputInfo&,
                            MediaEditCopy&, OverlayEditCopy&, Property_Base<UIVideoModeType>& mode, Property_Base<bool>&, Property_Base<bool>&,
                            sigslot::signal<int, juce::String>&, ZantorDialogues& dialogues)
    : deviceUID (key)
    , uiVideoMode (mode)
    , composition (std::make_unique<CompositionPanel> (session, scene, dialogues))
    , sceneAudio (std::make_unique<SceneAudioPanel> (session))
{
    addChildComponent (*composition);
    addChildComponent (*sceneAudio);
    composition->deviceKey.set (deviceUID.get());
    // One way: a two-way link would set the window's key again on each of its changes.
    sceneAudio->device.set (deviceUID.get());
    compositionLinks.emplace_back (deviceUID.changed.connect ([this] (BaseSessionInfo::UID k)
                                                              {
                                                                  composition->deviceKey.set (k);
                                                                  sceneAudio->device.set (k);
                                                                  updateComposition(); }));
    compositionLinks.emplace_back (uiVideoMode.changed.connect ([this] (UIVideoModeType)
                                                                { updateComposition(); }));
    compositionLinks.emplace_back (composition->preferredHeight.changed.connect ([this] (int)
                                                                                 { resized(); }));
    compositionLinks.emplace_back (sceneAudio->preferredHeight.changed.connect ([this] (int)
                                                                                { resized(); }));
    // Until the editor's own audio section switch drives it, the audio choice is always on.
    sceneAudio->active.set (true);
    updateComposition();
}

ControlPanel::~ControlPanel()
{
    compositionLinks.clear();
}

void ControlPanel::updateComposition()
{
    const bool shown = uiVideoMode.get() == sceneView && deviceUID.get() != emptySessionKey;
    composition->active.set (shown);
    composition->setVisible (shown);
    resized();
}

void ControlPanel::resized()
{
    const int compositionHeight = composition->isVisible() ? std::max (0, composition->preferredHeight.get()) : 0;
    composition->setBounds (9, 0, std::max (0, getWidth() - 9), compositionHeight);
    sceneAudio->setBounds (0, compositionHeight, getWidth(), std::max (0, sceneAudio->preferredHeight.get()));
}
