#pragma once

// A flat shape in one colour that fills its bounds: separator lines, backgrounds of groups,
// rounded panels behind other controls, the main window's dimming layer. It only paints;
// clicks reach it like any component unless its owner turns that off.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FillComponent : public juce::Component
{
public:
    /** The shapes; any other value draws nothing. */
    enum Shape : int
    {
        rectangle = 0,
        roundedRectangle = 1,
        ellipse = 2
    };

    /** Holds `initialColour` (without notifying), the shape and the corner size. */
    explicit FillComponent (juce::Colour initialColour, int shape = rectangle, float cornerSize = 3.0f);
    ~FillComponent() override;

    /** The fill colour; a change repaints. */
    Property_Base<juce::Colour> colour;
    /** rectangle, roundedRectangle or ellipse; read at the next repaint. */
    int shape;
    /** Corner radius of the rounded rectangle; read at the next repaint. */
    float cornerSize;
    /** Pixels left empty on each side; read at the next repaint. */
    int inset = 0;

    /** Fills the inset area with the shape in `colour`. */
    void paint (juce::Graphics& g) override;

private:
    void colourChanged (juce::Colour);

    sigslot::scoped_connection colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FillComponent)
};

/** Returns a new rectangle of `colour` (corner size 3). */
std::unique_ptr<FillComponent> makeFillComponent (juce::Colour colour);
