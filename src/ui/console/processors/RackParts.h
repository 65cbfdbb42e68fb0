#pragma once

// The rack hardware both processor windows are drawn as: the painter of the frame, plate,
// rails, studs, badge and screen (each window hands in its own gradient stops as data), the
// power column with its round button and lamp, and the triangle arrows of the selectors.
// Message thread only.

#include "ui/common/AppColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The fills of a rack: gradient stops as data, vertical unless said otherwise. */
struct RackLook
{
    AppColours::GradientStops frame, plateEdge, rails /* horizontal across each rail */, topStuds, bottomStuds;
    juce::Colour plate, badge, screen;
    float frameCorner = 8.0f, badgeCorner = 13.0f, screenCorner = 7.0f;
};

/** Where a rack's parts lie; the paths are the rails and studs in page coordinates. */
struct RackGeometry
{
    juce::Rectangle<int> page, plateEdgeArea, plateArea, badgeArea, screenArea;
    juce::Path leftRail, rightRail, topStudA, topStudB, bottomStuds;
};

/** Returns a gradient of the stops laid over `area`: from top to bottom, or left to right. */
juce::ColourGradient makeRackGradient (const AppColours::GradientStops& stops, juce::Rectangle<float> area, bool horizontal);

/** Adds a stud to `path`: a 16-thick segment from (x, y1) to (x, y2) and a 16-wide circle at (x, y2). */
void addRackStud (juce::Path& path, float x, float y1, float y2);

/** Returns a 16-thick vertical rail from (x, y1) to (x, y2). */
juce::Path makeRackRail (float x, float y1, float y2);

/** Paints the rack back to front: frame, plate, plate edge, rails, studs, badge, `wordmark`
    (fitted into the badge's middle 136 x 15, if any) and screen. */
void paintRack (juce::Graphics&, const RackLook&, const RackGeometry&, const juce::Drawable* wordmark);

/** A selector's triangle arrow, lime, darker while held down. */
class TriangleArrowButton : public juce::Button
{
public:
    /** An unnamed, non-opaque arrow pointing right or left. */
    explicit TriangleArrowButton (bool pointsRight);

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    const bool pointsRight;
    juce::Path arrow;
};

/** Lays out a selector of size `area`: the arrows 14 wide, 10 in from each side, vertically
    centred 23 or 24 tall, the label between them over the full height. */
void layOutArrowSelector (juce::Rectangle<int> area, juce::Component& previous, juce::Component& next, juce::Component& label);

/** Paints a selector's background: a black rounded rectangle, corner 6. */
void paintArrowSelector (juce::Graphics&, juce::Rectangle<int> area);

/** The round power button of the power column: a grey rim, a dark disc and a glint. */
class RackPowerButton : public juce::Button
{
public:
    /** An unnamed, non-opaque button. */
    RackPowerButton();

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Rectangle<int> outerDisc, innerDisc, glintArea;
};

/** The power column: a power symbol, the power button and a lamp in its housing. Owners set
    the button's click and the lamp. */
class PowerColumn : public juce::Component
{
public:
    /** Builds the column with the lamp off. */
    PowerColumn();

    /** Shows the lamp lit or dark and repaints. */
    void setLamp (bool on);

    /** Returns whether the lamp is lit. */
    bool isLampOn() const noexcept { return lampOn; }

    void resized() override;
    void paint (juce::Graphics&) override;

    std::unique_ptr<RackPowerButton> button;
    std::unique_ptr<juce::Drawable> powerIcon, lamp;
    juce::Rectangle<int> iconArea, lampRingArea, lampArea;

private:
    bool lampOn = false;
};

/** Returns the processing brand's mark for a rack's badge: 136 x 16, lime #C2D500. */
std::unique_ptr<juce::Drawable> makeRackWordmark();

/** Returns the power symbol (27 x 26) in a colour: a ring with a bar through its centre. */
std::unique_ptr<juce::Drawable> makePowerSymbol (juce::Colour colour);

/** The lamp's colour when lit. */
inline const juce::Colour lampOnColour{0xffb7e23b};
