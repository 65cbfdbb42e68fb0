#pragma once

// The panels the scene builder holds, in the least form its layout and its selection rules
// need: the pads row with its properties and signals, the pad buttons, the preview with the
// live picture, the media library, the control and transitions panels. Each follows the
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

/** The row of scene, media and overlay pads (1 to 7), the input pads (8 to 13) and the
    fade-to-black pad (14). */
class PadsPanel : public juce::Component
{
public:
    static constexpr int numPads = 7;
    static constexpr int fadeToBlackPad = 14;

    PadsPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID);

    /** While true a click on a pad moves the selected item there. */
    Property_Base<bool> moveMode{false};
    Property_Base<bool> mediaPage{false};
    Property_Base<bool> overlayPage{false};
    /** The pad under the mouse, 1-based; -1 for none. */
    Property_Base<int> hoveredPad{-1};
    /** The selected pad, 1-based; -1 for none. */
    Property_Base<int> selectedPad{-1};
    std::array<Property_Base<juce::Colour>, numPads> padColours;
    Property_Base<juce::Colour> panelColour{juce::Colour (0x00000000)};
    std::array<Property_Base<bool>, numPads> padPlaying;
    std::array<Property_Base<float>, numPads> padPosition;

    /** A pad (0-based) was clicked. */
    sigslot::signal<int> padClicked;
    /** An input pad was clicked: the input number, 0 to 5. */
    sigslot::signal<uint64_t> inputSelected;
    /** A pad (0-based) was renamed. */
    sigslot::signal<int, juce::String> padRenamed;

    /** The area of a pad (1-based) in this panel. */
    static juce::Rectangle<int> padArea (int pad);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    int padAt (juce::Point<int> p) const;

    std::vector<sigslot::scoped_connection> repaints;
};

/** CUT (105), AUTO (106) or the pads' page button (108). */
class ZantorPadButton : public juce::Button
{
public:
    ZantorPadButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, sigslot::signal<int>& padClicked,
                     Property_Base<int>& selectedPad, Property_Base<int>& hoveredPad, int kind);

    const int kind;
    void paintButton (juce::Graphics& g, bool over, bool down) override;

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
};
