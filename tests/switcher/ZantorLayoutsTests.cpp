/*
 * Checks how ZantorLayouts turns layout text into groups, layouts and rectangles, and the SVG
 * picture it writes for each layout. Two helpers carry the rectangle tests: rectLine parses a text
 * with a single rectangle and picks its line from the picture, and expectedLine builds the line to
 * compare with. The last test covers isDrawableLayoutPicture, which decides from parsed XML
 * whether a picture may be drawn.
 */
#include "switcher/ZantorLayouts.h"

#include <gtest/gtest.h>

namespace
{
/** Parses one layout holding one rectangle with the attributes; returns its picture line. */
juce::String rectLine (const juce::String& attributes, ZantorLayouts::Rectangle* out = nullptr)
{
    ZantorLayouts layouts;
    layouts.parseLayouts ("<Layouts><LayoutGroup name=\"g\"><Layout><Rectangle " + attributes + "/></Layout></LayoutGroup></Layouts>");
    // The checks run left to right and stop at the first mismatch, so no index is used on an empty
    // list. The text returned here can never equal an expected line, so the comparison in the test
    // fails visibly.
    if (layouts.layoutGroups.size() != 1 || layouts.layoutGroups[0].layouts.size() != 1 || layouts.layoutGroups[0].layouts[0].rectangles.size() != 1)
        return "<no rectangle>";
    // Copied out, because the parsed layouts are local and end with this function.
    if (out != nullptr)
        *out = layouts.layoutGroups[0].layouts[0].rectangles[0];
    juce::StringArray lines;
    lines.addLines (layouts.layoutGroups[0].layouts[0].svg);
    return lines[1];
}

juce::String expectedLine (const char* x, const char* y, const char* w, const char* h, const char* colour = "#FFFFFF")
{
    // The numbers arrive as text with six decimals, so the tests compare what is printed, rounding
    // included.
    return juce::String ("<rect x=\"") + x + "\" y=\"" + y + "\" width=\"" + w + "\" height=\"" + h + "\" stroke=\"" + colour + "\" stroke-width=\"50\"/>";
}
} // namespace

TEST (ZantorLayouts, RectangleWithoutAttributesTakesTheDefaults)
{
    // Filled by rectLine, so one parse serves both the picture line and the fields.
    ZantorLayouts::Rectangle r;
    EXPECT_EQ (rectLine ("", &r), expectedLine ("0.000000", "0.000000", "1920.000000", "1080.000000"));
    EXPECT_EQ (r.left, 0);
    EXPECT_EQ (r.top, 0);
    EXPECT_EQ (r.cropL, 0);
    EXPECT_EQ (r.cropR, 1920);
    EXPECT_EQ (r.cropT, 0);
    EXPECT_EQ (r.cropB, 1080);
    // Stored as a factor, though the attribute is a percentage: a scale of 50 draws the 1920 wide
    // window at 960.
    EXPECT_FLOAT_EQ (r.scale, 1.0f);
    // -1 means no height was given; the picture then uses the cropped height times the scale.
    EXPECT_EQ (r.height, -1);
    EXPECT_EQ (r.colour, "#FFFFFF");
}

TEST (ZantorLayouts, PictureLinesFollowScaleCropHeightAndTheCanvasEdges)
{
    // Width is the cropped width times the scale, cut at the canvas edge: a left of 1500 leaves
    // 1920 - 1500 = 420. A given height is used as it is, so 300 stays 300 at scale 50. A left
    // past the canvas is held at 1920 with width 0, but a negative left or top is kept. Numbers
    // are read from the front of the text: "+12px" is 12 and "abc" is 0. Colour names are
    // case-sensitive, and an unknown one gives white.
    struct Case
    {
        const char* attributes;
        juce::String line;
    };
    // The extreme numbers end up limited to one million either way. With cropL held at 1000000 and
    // cropR at -2, the width at scale 1 is -1000002 * 0.01, about -10000.02; the window becomes
    // empty and its x moves by that amount. In the last case left becomes -1000000, so reaching
    // the canvas edge takes a width of 1001920.
    const Case cases[] = {
        {"left=\"960\" top=\"540\" scale=\"50\"", expectedLine ("960.000000", "540.000000", "960.000000", "540.000000")},
        {"left=\"1500\" scale=\"100\"", expectedLine ("1500.000000", "0.000000", "420.000000", "1080.000000")},
        {"height=\"300\" scale=\"50\"", expectedLine ("0.000000", "0.000000", "960.000000", "300.000000")},
        {"left=\"2000\"", expectedLine ("1920.000000", "0.000000", "0.000000", "1080.000000")},
        {"left=\"-100\" top=\"-50\" scale=\"25\"", expectedLine ("-100.000000", "-50.000000", "480.000000", "270.000000")},
        {"cropL=\"480\" cropR=\"1440\" cropT=\"270\" cropB=\"810\"", expectedLine ("0.000000", "0.000000", "960.000000", "540.000000")},
        {"scale=\"abc\"", expectedLine ("0.000000", "0.000000", "0.000000", "0.000000")},
        {"left=\"  +12px\"", expectedLine ("12.000000", "0.000000", "1908.000000", "1080.000000")},
        {"iconColour=\"black\"", expectedLine ("0.000000", "0.000000", "1920.000000", "1080.000000", "#000000")},
        {"iconColour=\"BLACK\"", expectedLine ("0.000000", "0.000000", "1920.000000", "1080.000000")},
        {"iconColour=\"purple\"", expectedLine ("0.000000", "0.000000", "1920.000000", "1080.000000")},
        {"iconColour=\"velkGreen\"", expectedLine ("0.000000", "0.000000", "1920.000000", "1080.000000", "#1BBD71")},
        // Numbers past any output's pixels are held within reach, so their differences
        // cannot overflow: the window is then clipped at the canvas or is empty.
        {"cropR=\"2147483647\" cropL=\"-2\"", expectedLine ("0.000000", "0.000000", "1920.000000", "1080.000000")},
        {"cropB=\"2147483647\" cropT=\"-2\"", expectedLine ("0.000000", "0.000000", "1920.000000", "1080.000000")},
        {"cropL=\"2147483647\" cropR=\"-2\" scale=\"1\"", expectedLine ("-10000.019531", "0.000000", "0.000000", "10.800000")},
        {"cropT=\"99999999999999999999999\" cropB=\"-99999999999999999999999\" scale=\"1\"", expectedLine ("0.000000", "-20000.000000", "19.199999", "0.000000")},
        {"left=\"-2147483648\" cropR=\"2147483647\" scale=\"2147483647\"", expectedLine ("-1000000.000000", "0.000000", "1001920.000000", "1080.000000")},
    };
    for (const auto& c : cases)
        EXPECT_EQ (rectLine (c.attributes), c.line) << c.attributes;
}

TEST (ZantorLayouts, ColourNamesAsTheSwitcherWritesThem)
{
    // The colours are this table's own and not the usual web ones: orange is #FFB800 here, not
    // #FFA500. Replacing the lookup with a library's named colours would change the pictures.
    const std::pair<const char*, const char*> table[] = {
        {"grey50", "#7F7F7F"}, {"magenta", "#FF00FF"}, {"velkGreen", "#1BBD71"}, {"cyan", "#00FFFF"}, {"velkYellow", "#FFDF37"}, {"red", "#FF0000"}, {"green", "#00FF00"}, {"blue", "#0000FF"}, {"orange", "#FFB800"}, {"black", "#000000"}, {"white", "#FFFFFF"}, {"", "#FFFFFF"}};
    for (const auto& [name, colour] : table)
        EXPECT_EQ (layoutIconColour (name), colour) << name;
}

TEST (ZantorLayouts, GroupsAndLayoutsKeepTheTextsOrderAndSkipOtherTags)
{
    ZantorLayouts layouts;
    // Only direct children with the exact tag spelling count, so the lower-case group and the
    // nested one are left out. The root's own name does not matter; other tests use different
    // ones.
    layouts.parseLayouts (R"(<PipLayouts>
        <LayoutGroup name="Two"><Layout><Rectangle name="a"/></Layout><Layout/><Layout><Rectangle/><Rectangle/></Layout></LayoutGroup>
        <layoutgroup name="skipped"><Layout/></layoutgroup>
        <Other><LayoutGroup name="nested, skipped"/></Other>
        <LayoutGroup name="Three"><Layout/><layout/><Layout><rectangle/><Rectangle name="only"/></Layout><Layout/></LayoutGroup>
        <LayoutGroup/>
      </PipLayouts>)");

    // ASSERT ends the test on a wrong count, so the indexing that follows stays within the lists.
    ASSERT_EQ (layouts.layoutGroups.size(), 3u);
    EXPECT_EQ (layouts.layoutGroups[0].name, "Two");
    ASSERT_EQ (layouts.layoutGroups[0].layouts.size(), 3u);
    EXPECT_EQ (layouts.layoutGroups[0].layouts[0].rectangles[0].name, "a");
    EXPECT_EQ (layouts.layoutGroups[0].layouts[2].rectangles.size(), 2u);
    EXPECT_EQ (layouts.layoutGroups[1].name, "Three");
    // Four layout tags are written, but the lower-case one is skipped. In the middle layout that
    // remains, the lower-case rectangle is dropped in the same way.
    ASSERT_EQ (layouts.layoutGroups[1].layouts.size(), 3u);
    ASSERT_EQ (layouts.layoutGroups[1].layouts[1].rectangles.size(), 1u);
    EXPECT_EQ (layouts.layoutGroups[1].layouts[1].rectangles[0].name, "only");
    EXPECT_TRUE (layouts.layoutGroups[2].name.isEmpty());
    EXPECT_TRUE (layouts.layoutGroups[2].layouts.empty());

    // A layout without windows still has its picture's header and closing line.
    EXPECT_EQ (layouts.layoutGroups[0].layouts[1].svg,
               "<svg width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\" fill=\"black\" xmlns=\"http://www.w3.org/2000/svg\">\r\n"
               "</svg>\r\n");
}

TEST (ZantorLayouts, EachTextReplacesTheWholeList)
{
    ZantorLayouts layouts;
    layouts.parseLayouts ("<L><LayoutGroup name=\"x\"><Layout/></LayoutGroup></L>");
    ASSERT_EQ (layouts.layoutGroups.size(), 1u);
    layouts.parseLayouts ("<L><LayoutGroup name=\"y\"/><LayoutGroup name=\"z\"/></L>");
    // Two groups and not three: the second parse discards the first result instead of adding to
    // it.
    ASSERT_EQ (layouts.layoutGroups.size(), 2u);
    EXPECT_EQ (layouts.layoutGroups[0].name, "y");
}

TEST (ZantorLayouts, MalformedOrTooDeeplyNestedTextGivesAnEmptyList)
{
    // A hundred thousand open tags: a reader that calls itself for each level could run out of
    // stack, so such text has to be refused before it gets that far.
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    // The deep text comes both unclosed and inside a root element. The literals are wrapped in
    // juce::String because the elements of the list must share one type.
    for (const auto& text : {juce::String(), juce::String ("<L><LayoutGroup"), juce::String ("not xml"), deep,
                             "<L>" + deep + "</L>"})
    {
        ZantorLayouts layouts;
        // A valid group is loaded first, so the empty list proves that a failed parse clears old
        // layouts. Without it, a parse that did nothing would pass too.
        layouts.parseLayouts ("<L><LayoutGroup/></L>");
        layouts.parseLayouts (text);
        // Shortened for the message, as the deep text runs to 300000 characters.
        EXPECT_TRUE (layouts.layoutGroups.empty()) << text.substring (0, 20);
    }
}

TEST (ZantorLayouts, PicturesWithNumbersOutOfReachOfWholePixelsAreNotDrawn)
{
    struct Case
    {
        const char* svg;
        bool drawable;
    };
    // Size is judged after transforms: two nested scales of 1000 multiply to a million and turn a
    // width of 6 into 6000000, which is refused. The tiny viewBox is refused as well, as fitting
    // it to the picture takes an enormous scale. Two use elements that point at each other would
    // be followed without end, while one that points at a plain rectangle is fine. A root other
    // than svg is refused, and only H and V are strict about a missing number: a bare L passes.
    const Case cases[] = {
        {R"svg(<svg width="40" height="24" viewBox="0 0 40 24"><rect x="3" y="4" width="6" height="5" fill="#ff0000"/></svg>)svg", true},
        {R"svg(<svg width="40" height="24"><g transform="scale(1.5)"><circle cx="4" cy="4" r="3" style="stroke-width:0.5"/></g></svg>)svg", true},
        {R"svg(<svg width="40" height="24"><text x="0" y="91111111111111111111111">A</text></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><path d="M0 0 L4e9 2 Z"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><rect width="6" height="5" style="stroke-width:1e30"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><g transform="scale(1000)"><g transform="scale(1000)"><rect width="6" height="5"/></g></g></svg>)svg", false},
        {R"svg(<svg width="40" height="24" viewBox="0 0 0.0000001 0.0000001"><rect width="0.00000005" height="0.00000005"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><use id="a" xlink:href="#b"/><use id="b" xlink:href="#a"/></svg>)svg", false},
        {R"svg(<g width="40"/>)svg", false},
        // The reader follows a "use" found by either of its two tag matches.
        {R"svg(<svg width="40" height="24"><use id="a" xlink:href="#b"/><uSe id="b" xlink:href="#a"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><use id="a" xlink:href="#b"/><USE id="b" xlink:href="#b"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><use id="a" xlink:href="#b"/><svg:use id="b" xlink:href="#a"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><rect id="b" width="6" height="5"/><USE id="a" xlink:href="#b"/></svg>)svg", true},
        // An "H" or "V" without its number makes the reader read past the text's end.
        {R"svg(<svg width="40" height="24"><path d="h"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><path d="M1 1 V , "/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><g><PATH d="M1 1 L3 3 H"/></g></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><path d="M1 1 h x"/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><path d="M1 1 h5 v-3 H.5 V+2 z"/></svg>)svg", true},
        // So does one whose number is followed by text it cannot read and then only spaces.
        {R"svg(<svg width="40" height="24"><path d="M0 1 v117_K , "/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><path d="M1 1 h5 v2e , "/></svg>)svg", false},
        {R"svg(<svg width="40" height="24"><path d="M1 1 h5 v-3 , "/><path d="M0 0 H4 V4 Z "/></svg>)svg", true},
        {R"svg(<svg width="40" height="24"><path d="M1 1 L"/><path d="M1 1 C1 2 3"/><path d="A1"/><path d="z"/></svg>)svg", true},
    };
    for (const auto& c : cases)
    {
        // Adds the picture's text to a failure, since the cases have no names.
        SCOPED_TRACE (c.svg);
        const auto xml = juce::parseXML (juce::String (c.svg));
        // Needed before the dereference below. It also shows that each text is well-formed XML, so
        // a refusal comes from the picture check and not from parsing.
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (isDrawableLayoutPicture (*xml), c.drawable);
    }
}
