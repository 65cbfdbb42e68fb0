#pragma once

// The scene builder's preview area: the live picture of the followed switcher and, over it,
// at most one editing layer chosen by the window's view mode: the composition display for a
// scene (3), the overlay display for an overlay button (7) and the media view for a media
// button (6). The composition and overlay displays work in the switcher's 1920 x 1080
// canvas and are scaled onto the picture, the aspect kept and centred.
//
// Message thread only; the window's OpenGL renderer draws the picture through getPreview().

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/media/MediaDisplay.h"
#include "ui/switcher/panels/preview/RTSPComponent.h"
#include "ui/switcher/panels/scene/CompositionDisplay.h"
#include "ui/switcher/panels/scene/OverlayDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class VideoPanel : public juce::Component
{
public:
    /** The live picture pulls the stream with the session's switcher connection settings. */
    VideoPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, SceneEditCopy& scene, OverlayEditCopy& overlay, MediaEditCopy& media,
                Property_Base<UIVideoModeType>& uiVideoMode);
    ~VideoPanel() override;

    /** Set by the host: while true the live preview runs and the panel follows the view mode. */
    Property_Base<bool> active{false};

    RTSPComponent& getPreview() { return *preview; }
    CompositionDisplay& getCompositionDisplay() { return *compositionDisplay; }
    OverlayDisplay& getOverlayDisplay() { return *overlayDisplay; }
    MediaDisplay& getMediaDisplay() { return *mediaDisplay; }

    /** The transform that fits the 1920 x 1080 canvas into `area`, aspect kept, centred. */
    static juce::AffineTransform canvasTransform (juce::Rectangle<int> area);

    void resized() override;

private:
    void activeChanged (bool on);
    void showMode (UIVideoModeType mode);

    Property_Base<BaseSessionInfo::UID>& deviceUID;
    Property_Base<UIVideoModeType>& uiVideoMode;
    std::unique_ptr<RTSPComponent> preview;
    std::unique_ptr<CompositionDisplay> compositionDisplay;
    std::unique_ptr<OverlayDisplay> overlayDisplay;
    std::unique_ptr<MediaDisplay> mediaDisplay;
    sigslot::scoped_connection modeConnection;
    sigslot::scoped_connection activeConnection;
};
