/*
 * Stacks three editing displays over the live picture and shows the one whose mode matches the
 * window's. The host's `active` flag drives it: activeChanged switches the preview and listens to
 * the view mode only while on, and showMode turns that mode into visible and active displays.
 */
#include "ui/switcher/panels/VideoPanel.h"

#include "core/Session.h"
#include "switcher/Zantor.h"

VideoPanel::VideoPanel (Session& session, Property_Base<BaseSessionInfo::UID>& uid, SceneEditCopy& scene, OverlayEditCopy& overlay, MediaEditCopy& media,
                        Property_Base<UIVideoModeType>& mode)
    : deviceUID (uid)
    , uiVideoMode (mode)
    , preview (std::make_unique<RTSPComponent> (session, uid, session.getZantorSettings().preview))
    , compositionDisplay (std::make_unique<CompositionDisplay> (session, scene))
    , overlayDisplay (std::make_unique<OverlayDisplay> (overlay))
    , mediaDisplay (std::make_unique<MediaDisplay> (media))
{
    addAndMakeVisible (*preview);
    addChildComponent (*compositionDisplay);
    addChildComponent (*overlayDisplay);
    addChildComponent (*mediaDisplay);
    deviceUID.linkTo (compositionDisplay->deviceKey);
    activeConnection = active.changed.connect ([this] (bool on)
                                               { activeChanged (on); });
}

VideoPanel::~VideoPanel()
{
    activeConnection.disconnect();
    modeConnection.disconnect();
    // The link made in the constructor points into the composition display, so it has to go before
    // that display is destroyed; a later device change would otherwise write to freed memory.
    deviceUID.changed.disconnect (&Property_Base<BaseSessionInfo::UID>::forceSet, &compositionDisplay->deviceKey);
    mediaDisplay.reset();
    overlayDisplay.reset();
    compositionDisplay.reset();
    preview.reset();
}

void VideoPanel::activeChanged (bool on)
{
    preview->active.set (on);
    // Dropped first in both directions, so being switched on twice cannot leave two connections.
    modeConnection.disconnect();
    if (!on)
        return;
    modeConnection = uiVideoMode.changed.connect ([this] (UIVideoModeType mode)
                                                  { showMode (mode); });
    // Mode changes made while inactive were not heard, so the current mode is applied at once.
    showMode (uiVideoMode.get());
}

void VideoPanel::showMode (UIVideoModeType mode)
{
    const auto show = [mode] (juce::Component& display, Property_Base<bool>& shown, UIVideoModeType its)
    {
        shown.set (mode == its);
        display.setVisible (mode == its);
    };
    show (*compositionDisplay, compositionDisplay->active, sceneView);
    show (*overlayDisplay, overlayDisplay->active, overlayView);
    show (*mediaDisplay, mediaDisplay->active, mediaView);
}

juce::AffineTransform VideoPanel::canvasTransform (juce::Rectangle<int> area)
{
    const juce::Rectangle<float> canvas (0.0f, 0.0f, (float)CompositionDisplay::canvasWidth, (float)CompositionDisplay::canvasHeight);
    // The smaller of the two ratios wins: an area of 960 x 600 gives scale 0.5, a 960 x 540
    // picture and a 30 pixel band above and below.
    return juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (canvas, area.toFloat());
}

void VideoPanel::resized()
{
    preview->setBounds (getLocalBounds());
    // A panel of no size has no transform to give: the canvas would have no inverse.
    if (getWidth() > 0 && getHeight() > 0)
    {
        const auto t = canvasTransform (getLocalBounds());
        compositionDisplay->setTransform (t);
        overlayDisplay->setTransform (t);
    }
    mediaDisplay->setBounds (getLocalBounds());
}
