/*
 * Pins the limits and the results of the bounded XML reader. Text passes checks of size, encoding
 * and nesting, and the tree that comes out must match what the framework's reader would give for
 * ordinary input. Input that breaks a limit or cannot be represented yields a null pointer, never
 * a partial tree. The file variant is held to the same rules, with files that are missing, empty
 * or contain a zero byte refused as well.
 */
#include "sync/BoundedXml.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (BoundedXml, NestingIsCountedOutsideCommentsQuotesAndClosedTags)
{
    // Builds depth opening tags followed by as many closing ones, so nested (2) is <a><a></a></a>
    // and its greatest depth equals the argument.
    auto nested = [] (int depth)
    {
        juce::String s;
        for (int i = 0; i < depth; ++i)
            s << "<a>";
        for (int i = 0; i < depth; ++i)
            s << "</a>";
        return s;
    };
    // Without a second argument the limit is 64, and the limit itself is still accepted.
    EXPECT_TRUE (isXmlNestingWithin (nested (64)));
    EXPECT_FALSE (isXmlNestingWithin (nested (65)));
    EXPECT_TRUE (isXmlNestingWithin (nested (3), 3));
    EXPECT_FALSE (isXmlNestingWithin (nested (4), 3));

    // Siblings, self-closing tags, comments, CDATA and quoted '>' add no depth.
    EXPECT_TRUE (isXmlNestingWithin ("<r><a/><a/><a x=\"<b><b>\"/><!-- <c><c><c> --><![CDATA[<d><d>]]></r>", 1));
    EXPECT_TRUE (isXmlNestingWithin ("<?xml version=\"1.0\"?><!DOCTYPE r><r/>", 1));
    // Depth is counted as tags open, so unclosed ones count too: r, a and b reach 3 against a
    // limit of 2.
    EXPECT_FALSE (isXmlNestingWithin ("<r><a><b>", 2));
    // The parser applies the same default limit by itself; callers need not check the nesting
    // first.
    EXPECT_EQ (parseBoundedXml (nested (65)), nullptr);
    EXPECT_NE (parseBoundedXml (nested (64)), nullptr);
}

TEST (BoundedXml, Utf8IsCheckedStrictly)
{
    // The row starting with F4 90 would encode U+110000, one past the last code point U+10FFFF,
    // and the byte FF occurs nowhere in UTF-8.
    const std::pair<const char*, bool> cases[] = {
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC euro", true},
        {"\xF0\x9F\x8E\xA5", true},
        {"\xC3\x28", false},     // missing continuation
        {"\xC3", false},         // cut short
        {"\xC0\xAF", false},     // overlong "/"
        {"\xED\xA0\x80", false}, // surrogate
        {"\xF4\x90\x80\x80", false},
        {"\xFF", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ (isValidUtf8 (text, std::strlen (text)), valid) << text;
}

TEST (BoundedXml, TextsAboveTheSizeCapAreRefusedBeforeParsing)
{
    // The tags <r> and </r> take 7 bytes, so the filler is bytes - 7 and the whole text is exactly
    // the requested size; sized (1000) holds 993 letters.
    const auto sized = [] (size_t bytes)
    { return "<r>" + juce::String::repeatedString ("x", (int)(bytes - 7)) + "</r>"; };
    EXPECT_TRUE (isPeerXmlWithinBounds (sized (maxPeerXmlBytes)));
    EXPECT_FALSE (isPeerXmlWithinBounds (sized (maxPeerXmlBytes + 1)));
    EXPECT_EQ (parseBoundedXml (sized (maxPeerXmlBytes + 1)), nullptr);
    EXPECT_NE (parseBoundedXml (sized (1000)), nullptr);
}

// The framework's own reader never returns on a processing instruction followed by text
// inside an element; a discovery datagram or a layout list holding one hung the program.
TEST (BoundedXml, InstructionsBeforeTextInsideAnElementAreReadAndEnd)
{
    struct Case
    {
        const char* text;
        const char* rootTag; // nullptr: refused
        const char* subText;
    };
    const Case cases[] = {
        {"<a><?x?>b</a>", "a", "b"},
        {"<a><?x y=\"1\"?>text<b/></a>", "a", "text"},
        {"<a>t<?x?>u</a>", "a", "tu"},
        {"<?x?><a><?y?> b </a>", "a", " b "},
        {"<a><b><?x?>c</b><?y?>d</a>", "a", "cd"},
        {"<a><![CDATA[x]]><?p?>y</a>", "a", "xy"},
        {"<a><?x?></a>", "a", ""},
        {"<a><?\?>b</a>", nullptr, nullptr}, // no target
        {"<a><?x", nullptr, nullptr},
        {"<a><?x?>b", nullptr, nullptr},
        {"\x02<a><?x?>b</a>", "a", "b"}, // as the fuzz target found it, its selector byte ahead
    };
    for (const auto& c : cases)
    {
        const auto element = parseBoundedXml (juce::String::fromUTF8 (c.text));
        if (c.rootTag == nullptr)
        {
            EXPECT_EQ (element, nullptr) << c.text;
            // A refused text has no element, so the checks below would dereference null.
            continue;
        }
        ASSERT_NE (element, nullptr) << c.text;
        EXPECT_EQ (element->getTagName(), c.rootTag) << c.text;
        EXPECT_EQ (element->getAllSubText(), c.subText) << c.text;
    }
}

// A recording's iXML of many instructions each before a piece of text: the pieces of each
// run become one text, in order, as the framework reads them.
TEST (BoundedXml, ManyPiecesOfTextSplitByInstructionsBecomeOneText)
{
    juce::String pieces, expected;
    // Each number is its own piece of text behind its own instruction, so a lost, repeated or
    // reordered piece changes the joined result.
    for (int i = 0; i < 20000; ++i)
    {
        pieces << "<?x?>" << i << ",";
        expected << i << ",";
    }
    const auto element = parseBoundedXml ("<r>t1<?x?>t2<b/>" + pieces + "<!-- c -->end<![CDATA[c]]>z</r>");
    ASSERT_NE (element, nullptr);
    juce::StringArray children;
    // Lists the direct children in order, marking text nodes, so that where one text ends and the
    // next begins is compared as well as the content.
    for (auto* child : element->getChildIterator())
        children.add (child->isTextElement() ? "text:" + child->getText() : child->getTagName());
    // Instructions and the comment do not split a run, which is why "end" joins the numbers. An
    // element does, and CDATA stays a text node of its own, apart from the text on either side.
    EXPECT_EQ (children.joinIntoString ("|"), "text:t1t2|b|text:" + expected + "end|text:c|text:z");
}

TEST (BoundedXml, TheTreeIsTheOneTheFrameworkWouldRead)
{
    const auto element = parseBoundedXml ("<?xml version=\"1.0\"?>\n<!-- c --><r k=\"v&amp;w\" k=\"second\" t=\"a\nb\">"
                                          "<a/>x<!-- gone -->y<b n=\"1\">&#233;&lt;</b><![CDATA[<c>]]>z</r>");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "r");
    EXPECT_EQ (element->getStringAttribute ("k"), "v&w"); // the first of two like-named ones
    EXPECT_EQ (element->getStringAttribute ("t"), "a\nb");
    juce::StringArray children;
    for (auto* child : element->getChildIterator())
        children.add (child->isTextElement() ? "text:" + child->getText() : child->getTagName());
    // The removed comment leaves x and y as one text, while the CDATA content <c> is kept
    // literally and not parsed as a tag.
    EXPECT_EQ (children.joinIntoString ("|"), juce::String::fromUTF8 ("a|text:xy|b|text:<c>|text:z"));
    // &#233; is U+00E9, the bytes C3 A9 in UTF-8, and &lt; becomes a plain "<".
    EXPECT_EQ (element->getChildByName ("b")->getAllSubText(), juce::String::fromUTF8 ("\xC3\xA9<"));
    EXPECT_EQ (element->getChildByName ("b")->getIntAttribute ("n"), 1);

    // What the program writes from the tree reads back and writes out the same again (the
    // CDATA then is text, joined with the text after it).
    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    // A single line without a header adds no layout whitespace or declaration, so the two written
    // texts can be compared directly.
    const auto written = element->toString (format);
    const auto again = parseBoundedXml (written);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->toString (format), written);
    EXPECT_EQ (again->getAllSubText(), element->getAllSubText());
}

TEST (BoundedXml, WhatTheFrameworkCannotCarryIsRefusedWhole)
{
    const auto manyAttributes = [] (int count)
    {
        juce::String s ("<r");
        for (int i = 0; i < count; ++i)
            s << " a" << i << "=\"\"";
        return s + "/>";
    };
    // Counting starts at 1 because the root's own name takes one place: manyNames (3) holds r, n1
    // and n2.
    const auto manyNames = [] (int count)
    {
        juce::String s ("<r>");
        for (int i = 1; i < count; ++i)
            s << "<n" << i << "/>";
        return s + "</r>";
    };
    // C2 B7 is U+00B7, a character XML allows inside a name but not as its first one.
    const std::pair<juce::String, bool> cases[] = {
        {juce::String::fromUTF8 ("<\xC2\xB7/>"), false}, // a name the framework refuses
        {juce::String::fromUTF8 ("<r \xC2\xB7=\"1\"/>"), false},
        {"<r>&#xD800;</r>", false}, // a reference to a lone surrogate
        {"<r a=\"&#xDFFF;\"/>", false},
        {"<r>&#x10FFFF;</r>", true},
        {manyAttributes (maxPeerXmlAttributes), true},
        {manyAttributes (maxPeerXmlAttributes + 1), false},
        {manyNames ((int)maxPeerXmlNames), true},
        {manyNames ((int)maxPeerXmlNames + 1), false},
        {"", false},
        {"just text", false},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ (parseBoundedXml (text) != nullptr, accepted) << text.substring (0, 60);
}

TEST (BoundedXml, FilesAreReadAsTextFromAPeer)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("Meta.xml");
    // appendData() adds to the end of a file, so the old one is deleted first; otherwise each case
    // would contain the ones before it.
    const auto write = [&] (const void* bytes, size_t size)
    {
        file.deleteFile();
        return file.appendData (bytes, size);
    };
    // Measures up to the first zero byte, so content with a zero inside has to go through write()
    // with an explicit size.
    const auto text = [&] (const char* t)
    { return write (t, std::strlen (t)); };

    EXPECT_EQ (parseBoundedXmlFile (file), nullptr); // missing
    ASSERT_TRUE (file.create());
    EXPECT_EQ (parseBoundedXmlFile (file), nullptr); // empty

    // The file opens with the UTF-8 byte order mark EF BB BF, which must be skipped and not taken
    // for text before the root.
    ASSERT_TRUE (text ("\xEF\xBB\xBF<cereal><value0><name>Take \xC3\xA9</name></value0></cereal>"));
    const auto read = parseBoundedXmlFile (file);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getChildByName ("value0")->getChildElementAllSubText ("name", {}), juce::String::fromUTF8 ("Take \xC3\xA9"));

    ASSERT_TRUE (text ("<a><?x?>b</a>"));
    ASSERT_NE (parseBoundedXmlFile (file), nullptr);

    ASSERT_TRUE (text ("<a>\xC3\x28</a>"));
    EXPECT_EQ (parseBoundedXmlFile (file), nullptr);

    // sizeof minus 1 drops only the closing terminator, so all 10 bytes are written, including the
    // zero between b and c.
    const char withZero[] = "<a>b\0c</a>";
    ASSERT_TRUE (write (withZero, sizeof (withZero) - 1));
    EXPECT_EQ (parseBoundedXmlFile (file), nullptr);

    // The content alone fills the size cap, and the two tags put the file 7 bytes over it.
    const auto big = "<a>" + std::string (maxPeerXmlBytes, 'x') + "</a>";
    ASSERT_TRUE (write (big.data(), big.size()));
    EXPECT_EQ (parseBoundedXmlFile (file), nullptr);
}
