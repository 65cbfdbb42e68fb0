#pragma once

// Renders components into images so drawing tests can sample the pixels a look-and-feel
// promises; a failing test keeps its image for a look.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace testing_support
{
/** Paints the component (and its children) at its current size into an ARGB image cleared
    to transparent; the component needs no window. */
juce::Image renderComponent (juce::Component& component);

/** Returns the pixel at (x, y) of the image. */
juce::Colour pixelAt (const juce::Image& image, int x, int y);

/** True when every channel of the two colours differs by at most `tolerance`. */
bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 2);

/** Formats a colour as eight hex digits, alpha first, for failure messages. */
std::string argbText (juce::Colour colour);

/** Keeps the image as "<test suite>.<test name>[-label].png" in a "failed-renders" folder
    of the working directory when the running test has failed by the time it is destroyed. */
class KeepRenderOnFailure
{
public:
    explicit KeepRenderOnFailure (const juce::Image& image, const juce::String& label = {});
    ~KeepRenderOnFailure();

    KeepRenderOnFailure (const KeepRenderOnFailure&) = delete;
    KeepRenderOnFailure& operator= (const KeepRenderOnFailure&) = delete;

private:
    juce::Image image;
    juce::String label;
};
} // namespace testing_support
