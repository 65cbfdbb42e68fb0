/*
 * Pins the limits that XML text must meet before it is parsed: nesting depth, strict UTF-8 and
 * size in bytes, with parseBoundedXml returning null for a text past the depth or size limit.
 */
#include "switcher/BoundedXml.h"

#include <gtest/gtest.h>

TEST (BoundedXml, NestingIsCountedOutsideCommentsQuotesAndClosedTags)
{
    auto nested = [] (int depth)
    {
        juce::String s;
        for (int i = 0; i < depth; ++i)
            s << "<a>";
        for (int i = 0; i < depth; ++i)
            s << "</a>";
        return s;
    };
    // Without a second argument the limit is 64 levels, itself still allowed.
    EXPECT_TRUE (isXmlNestingWithin (nested (64)));
    EXPECT_FALSE (isXmlNestingWithin (nested (65)));
    EXPECT_TRUE (isXmlNestingWithin (nested (3), 3));
    EXPECT_FALSE (isXmlNestingWithin (nested (4), 3));

    // Siblings, self-closing tags, comments, CDATA and quoted '>' add no depth.
    EXPECT_TRUE (isXmlNestingWithin ("<r><a/><a/><a x=\"<b><b>\"/><!-- <c><c><c> --><![CDATA[<d><d>]]></r>", 1));
    EXPECT_TRUE (isXmlNestingWithin ("<?xml version=\"1.0\"?><!DOCTYPE r><r/>", 1));
    // Depth counts as tags open, so three tags that are not closed already exceed 2.
    EXPECT_FALSE (isXmlNestingWithin ("<r><a><b>", 2));
    EXPECT_EQ (parseBoundedXml (nested (65)), nullptr);
    EXPECT_NE (parseBoundedXml (nested (64)), nullptr);
}

TEST (BoundedXml, Utf8IsCheckedStrictly)
{
    // A hex escape takes in every hex digit that follows, so the space before "euro" also ends the
    // escape. F4 90 80 80 would be U+110000, one past the last code point.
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
    // The two tags take 3 + 4 = 7 bytes, so the text has exactly the size asked for.
    const auto sized = [] (size_t bytes)
    { return "<r>" + juce::String::repeatedString ("x", (int)(bytes - 7)) + "</r>"; };
    EXPECT_TRUE (isPeerXmlWithinBounds (sized (maxPeerXmlBytes)));
    EXPECT_FALSE (isPeerXmlWithinBounds (sized (maxPeerXmlBytes + 1)));
    EXPECT_EQ (parseBoundedXml (sized (maxPeerXmlBytes + 1)), nullptr);
    EXPECT_NE (parseBoundedXml (sized (1000)), nullptr);
}
