#pragma once

// The switcher's picture-in-picture layouts, sorted into named groups, as its reply to
// "/pipLayouts" lists them; each layout also carries an SVG picture of its windows for
// the scene panels. Message thread only; no lock.

#include <juce_core/juce_core.h>

#include <vector>

class ZantorLayouts
{
public:
    /** One window of a layout on the 1920 by 1080 output. */
    struct Rectangle
    {
        juce::String name;
        int left = 0;
        int top = 0;
        int cropL = 0;
        int cropT = 0;
        int cropR = 1920;
        int cropB = 1080;
        /** Window height on the output, or -1 when it follows from the crop and the scale. */
        int height = -1;
        float scale = 1.0f;
        /** Outline colour, "#RRGGBB". */
        juce::String colour{"#FFFFFF"};
    };

    struct Layout
    {
        std::vector<Rectangle> rectangles;
        juce::String svg;
    };

    struct LayoutGroup
    {
        juce::String name;
        std::vector<Layout> layouts;
    };

    /** Replaces the whole list with the layouts read from the switcher's text. */
    void parseLayouts (const juce::String& xmlText);

    /** Sets the layout's picture from its rectangles. */
    static void buildLayoutSvg (Layout& layout);

    std::vector<LayoutGroup> layoutGroups;
};

/** Returns the "#RRGGBB" colour of an "iconColour" name; "#FFFFFF" for any unknown name. */
juce::String layoutIconColour (const juce::String& name);

/** True when a "use" element of the picture links to another "use". The framework's SVG
    reader follows such links without end (a "use" naming itself, or two naming each other,
    overflow the stack), so a picture from the switcher with one is not drawn. */
bool hasChainedSvgUses (const juce::XmlElement& svg);

/** True when each "H" or "V" command of this "d" text is followed by its number: the
    framework's path reader reads past the end of a text where one is not. */
bool isPathDataTheReaderTakes (const juce::String& pathData);

/** True when a picture from the switcher may be handed to the framework's SVG reader: an
    "svg" element without chained "use" links, whose numbers stay within reach of whole
    pixels after every scale its transforms and view box make (a text at y = 1e22 is
    turned into an int that cannot hold it), and whose path data the reader takes. */
bool isDrawableLayoutPicture (const juce::XmlElement& svg);
