#include "sync/JsonTextLimits.h"

#include <gtest/gtest.h>

#include <string>

TEST (JsonNesting, CountsBracketsOutsideStringsOnly)
{
    struct Case
    {
        std::string text;
        int maxDepth;
        bool within;
    };
    const Case cases[] = {
        {R"({"a":[1,2]})", 2, true},
        {R"({"a":[[1]]})", 2, false},
        {R"({"a":"[[[[[["})", 1, true},                    // brackets in a string
        {R"({"a":"\"[[[[","b":1})", 1, true},              // an escaped quote does not end the string
        {R"({"a":"\\"})" + std::string ("[[["), 2, false}, // an escaped backslash does
        {"", 0, true},
        {"[]", 0, false},
        {R"(['"',[[[1]]]])", 2, false}, // a double quote in single quotes opens no string
        {R"(["'",[[[1]]]])", 2, false}, // nor a single quote in double quotes
        {R"(['[[[[\'[[[['])", 1, true}, // brackets in single quotes, an escaped quote among them
    };
    for (const auto& c : cases)
        EXPECT_EQ (jsonNestingWithin (c.text.data(), c.text.size(), c.maxDepth), c.within) << c.text;
}

TEST (JsonNesting, StopsAtTheGivenSizeOrATerminator)
{
    const std::string text = std::string ("[[") + '\0' + "[[[[";
    EXPECT_TRUE (jsonNestingWithin (text.data(), text.size(), 2));
    EXPECT_TRUE (jsonNestingWithin ("[[[[", 2, 2));
}

TEST (JsonNumbers, RefusesExponentsAndLongDigitRunsOutsideStrings)
{
    struct Case
    {
        std::string text;
        bool plain;
    };
    const Case cases[] = {
        {R"({"used":true,"value":-12,"name":"1e999"})", true}, // an exponent in a string is text
        {R"({"value":1e5})", false},
        {R"({"value":0.5E-400})", false},
        {R"({"value":123456789012345678901234567890})", false},
        {R"({"value":false,"other":null})", true},
        {R"(['"',123456789012345678901234567890])", false}, // the quote in single quotes opens no string
        {R"({"value":- 12})", true},
        // The framework's reader took the quote after the minus as a digit, then overflowed on
        // the digits that follow it in the string.
        {R"({"6..3":-'5555555555555555555555555555'})", false},
        {R"({"v":-"1"})", false},
        {R"({"v":--1})", false},
        {R"({"v":- '1'})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (jsonNumbersArePlain (c.text.data(), c.text.size()), c.plain) << c.text;
}
