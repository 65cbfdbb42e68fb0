#include "switcher/ZantorLayouts.h"

#include "sync/BoundedXml.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
/** The largest size or position a layout's number may give: far past any output's pixels,
    small enough that sums and differences of two never overflow. */
constexpr long long largestLayoutNumber = 1000000;

/** Reads a decimal attribute as atol does, held within reach of the picture's pixels;
    `fallback` when the attribute is missing. */
int readInteger (const juce::XmlElement& e, const char* attribute, int fallback)
{
    if (!e.hasAttribute (attribute))
        return fallback;
    // strtoll, unlike atol, is defined for any text: one past its range gives its limit.
    const auto value = std::strtoll (e.getStringAttribute (attribute).toRawUTF8(), nullptr, 10);
    return (int)std::clamp (value, -largestLayoutNumber, largestLayoutNumber);
}

/** Returns the children with exactly this tag; the framework's own look-up ignores case. */
std::vector<const juce::XmlElement*> childrenTagged (const juce::XmlElement& parent, const char* tag)
{
    std::vector<const juce::XmlElement*> found;
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName() == tag)
            found.push_back (child);
    return found;
}

ZantorLayouts::Rectangle readRectangle (const juce::XmlElement& e)
{
    ZantorLayouts::Rectangle r;
    r.name = e.getStringAttribute ("name");
    r.left = readInteger (e, "left", 0);
    r.top = readInteger (e, "top", 0);
    r.cropL = readInteger (e, "cropL", 0);
    r.cropR = readInteger (e, "cropR", 1920);
    r.cropT = readInteger (e, "cropT", 0);
    r.cropB = readInteger (e, "cropB", 1080);
    r.scale = (float)readInteger (e, "scale", 100) / 100.0f;
    r.height = readInteger (e, "height", -1);
    r.colour = layoutIconColour (e.getStringAttribute ("iconColour"));
    return r;
}
} // namespace

juce::String layoutIconColour (const juce::String& name)
{
    static const std::pair<const char*, const char*> table[] = {
        {"grey50", "#7F7F7F"}, {"magenta", "#FF00FF"}, {"velkGreen", "#1BBD71"}, {"cyan", "#00FFFF"}, {"velkYellow", "#FFDF37"}, {"red", "#FF0000"}, {"green", "#00FF00"}, {"blue", "#0000FF"}, {"orange", "#FFB800"}, {"black", "#000000"}};
    for (const auto& [key, colour] : table)
        if (name == key)
            return colour;
    return "#FFFFFF";
}

void ZantorLayouts::parseLayouts (const juce::String& xmlText)
{
    layoutGroups.clear();
    auto root = parseBoundedXml (xmlText);
    if (root == nullptr)
        return;

    for (auto* groupElement : childrenTagged (*root, "LayoutGroup"))
    {
        LayoutGroup group;
        group.name = groupElement->getStringAttribute ("name");
        for (auto* layoutElement : childrenTagged (*groupElement, "Layout"))
        {
            Layout layout;
            for (auto* rectangleElement : childrenTagged (*layoutElement, "Rectangle"))
                layout.rectangles.push_back (readRectangle (*rectangleElement));
            buildLayoutSvg (layout);
            group.layouts.push_back (std::move (layout));
        }
        layoutGroups.push_back (std::move (group));
    }
}

void ZantorLayouts::buildLayoutSvg (Layout& layout)
{
    juce::String svg ("<svg width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\" fill=\"black\" "
                      "xmlns=\"http://www.w3.org/2000/svg\">\r\n");
    for (const auto& r : layout.rectangles)
    {
        const float shownHeight = r.height != -1 ? (float)r.height : (float)(r.cropB - r.cropT) * r.scale;
        const float right = std::min ((float)r.left + (float)(r.cropR - r.cropL) * r.scale, 1920.0f);
        const float bottom = std::min ((float)r.top + shownHeight, 1080.0f);
        const float x = std::min ((float)r.left, right);
        const float y = std::min ((float)r.top, bottom);
        const float w = std::max (right - (float)r.left, 0.0f);
        const float h = std::max (bottom - (float)r.top, 0.0f);

        char line[256];
        std::snprintf (line, sizeof (line), "<rect x=\"%f\" y=\"%f\" width=\"%f\" height=\"%f\" stroke=\"", x, y, w, h);
        svg << line << r.colour << "\" stroke-width=\"50\"/>\r\n";
    }
    svg << "</svg>\r\n";
    layout.svg = svg;
}

namespace
{
/** True when the framework's SVG reader may take the element for a "use": it matches the
    tag without its namespace exactly in one place and the whole tag ignoring case in another. */
bool readAsUse (const juce::XmlElement& element)
{
    return element.getTagNameWithoutNamespace() == "use" || element.getTagName().equalsIgnoreCase ("use");
}

void collectSvgUses (const juce::XmlElement& element, juce::StringArray& useIds, juce::StringArray& targets)
{
    for (auto* child : element.getChildIterator())
    {
        if (readAsUse (*child))
        {
            useIds.add (child->getStringAttribute ("id"));
            targets.add (child->getStringAttribute ("xlink:href").fromFirstOccurrenceOf ("#", false, false));
        }
        collectSvgUses (*child, useIds, targets);
    }
}
} // namespace

bool hasChainedSvgUses (const juce::XmlElement& svg)
{
    juce::StringArray useIds, targets;
    collectSvgUses (svg, useIds, targets);
    for (const auto& target : targets)
        if (target.isNotEmpty() && useIds.contains (target))
            return true;
    return false;
}

namespace
{
/** The largest number the framework's picture reader may meet after every scale of the
    picture's transforms and view box: its bounds are whole pixels in an int, and a number
    far past any icon's size, or a scale that makes one, is no picture to draw. */
constexpr double largestPictureNumber = 1.0e6;

/** Calls `use` with each number written in a text ("12", "-3.5e2", ".5"). */
template <typename Use>
bool everyNumberIn (const juce::String& text, Use&& use)
{
    const auto utf8 = text.toStdString();
    const char* p = utf8.c_str();
    while (*p != 0)
    {
        const bool starts = (*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9');
        if (!starts)
        {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod (p, &end);
        if (end == p)
        {
            ++p;
            continue;
        }
        if (!use (std::abs (value)))
            return false;
        p = end;
    }
    return true;
}

/** The largest factor the element's own transform or view box scales its content by. */
double ownScale (const juce::XmlElement& element)
{
    double scale = 1.0;
    everyNumberIn (element.getStringAttribute ("transform"), [&scale] (double v)
                   {
        scale = std::max (scale, v);
        return true; });
    if (element.getTagNameWithoutNamespace() == "svg" && element.hasAttribute ("viewBox"))
    {
        std::vector<double> box;
        everyNumberIn (element.getStringAttribute ("viewBox"), [&box] (double v)
                       {
            box.push_back (v);
            return true; });
        if (box.size() == 4)
        {
            const double width = element.getStringAttribute ("width").getDoubleValue();
            const double height = element.getStringAttribute ("height").getDoubleValue();
            // A box next to nothing wide stretches what it holds without bound.
            if (box[2] > 0.0)
                scale = std::max (scale, box[2] < 1.0e-6 ? largestPictureNumber * 2.0 : std::abs (width) / box[2]);
            if (box[3] > 0.0)
                scale = std::max (scale, box[3] < 1.0e-6 ? largestPictureNumber * 2.0 : std::abs (height) / box[3]);
        }
    }
    return scale;
}

bool numbersWithinReach (const juce::XmlElement& element, double scale)
{
    scale *= ownScale (element);
    if (scale > largestPictureNumber)
        return false;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto name = element.getAttributeName (i);
        if (name == "id" || name.endsWith ("href") || name == "class")
            continue;
        if (!everyNumberIn (element.getAttributeValue (i), [scale] (double v)
                            { return v * scale <= largestPictureNumber; }))
            return false;
    }
    for (auto* child : element.getChildIterator())
        if (!numbersWithinReach (*child, scale))
            return false;
    return true;
}
} // namespace

bool isPathDataTheReaderTakes (const juce::String& pathData)
{
    // The framework's path reader steps one character on from an "H" or "V" whose number it
    // cannot read: past the text's end when only spaces and commas follow. Every other
    // command stops at the end. So each of these letters must be followed by a number's
    // first character (a space it does not count as one refuses the picture, which is safe).
    const auto utf8 = pathData.toStdString();
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        if (std::string_view ("HhVv").find (utf8[i]) == std::string_view::npos)
            continue;
        const auto next = utf8.find_first_not_of (" \t\r\n\v\f,", i + 1);
        if (next == std::string::npos || std::string_view ("0123456789+-.").find (utf8[next]) == std::string_view::npos)
            return false;
    }
    // A number it cannot read under an "H" or "V" also steps it on: text it cannot read
    // followed by only spaces and commas takes it past the end. A path with these letters
    // whose text ends in spaces or commas ends them after a number or a close.
    if (utf8.find_first_of ("HhVv") != std::string::npos)
    {
        const auto last = utf8.find_last_not_of (" \t\r\n\v\f,");
        if (last != std::string::npos && last + 1 < utf8.size() && std::string_view ("0123456789Zz").find (utf8[last]) == std::string_view::npos)
            return false;
    }
    return true;
}

namespace
{
bool everyPathTaken (const juce::XmlElement& element)
{
    // Every "d" counts, whatever its element's tag: the reader's tag matching is loose.
    if (element.hasAttribute ("d") && !isPathDataTheReaderTakes (element.getStringAttribute ("d")))
        return false;
    for (auto* child : element.getChildIterator())
        if (!everyPathTaken (*child))
            return false;
    return true;
}
} // namespace

bool isDrawableLayoutPicture (const juce::XmlElement& svg)
{
    return svg.hasTagName ("svg") && !hasChainedSvgUses (svg) && numbersWithinReach (svg, 1.0) && everyPathTaken (svg);
}
