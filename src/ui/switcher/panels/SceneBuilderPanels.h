#pragma once

// The panels the scene builder holds, in the least form its layout and its selection rules
// need: the preview with the live picture, the media library, the control and transitions
// panels. Each follows the
// device key it is given; their full contents belong to the scene panels that fill them.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Session;
class ZantorDialogues;

/** The view the preview area and the control panel show. */
enum UIVideoModeType : int
{
    noView = 0,
    sceneSetup = 1,
    emptyScene = 2,
    sceneView = 3,
    keyingSetup = 4,
    inputView = 5,
    mediaView = 6,
    overlayView = 7,
    fadeToBlack = 8
};

/** The scene builder's copy of the scene being edited. */
struct SceneEditCopy
{
    ZantorInfo::SceneInfo scene;
    Property_Base<int> index{-1};
    /** The layer being edited, -1 for none. */
    Property_Base<int> selectedLayer{-1};
    /** The layer under the pointer in the composition panel, -1 for none. */
    Property_Base<int> hoveredLayer{-1};
    /** True while a copy is being made. */
    bool copying = false;
};

/** The scene builder's copy of the media file being edited. */
struct MediaEditCopy
{
    ZantorInfo::MediaFileInfo media;
    Property_Base<int> index{-1};
};

/** The scene builder's copy of the overlay file being edited. */
struct OverlayEditCopy
{
    ZantorInfo::OverlayFileInfo overlay;
    Property_Base<int> index{-1};
    Property_Base<bool> placing{false};
};
