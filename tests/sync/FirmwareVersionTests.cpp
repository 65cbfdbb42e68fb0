#include "sync/FirmwareVersion.h"
#include "sync/Property.h"

#include <gtest/gtest.h>

namespace
{
std::string show (FirmwareVersion v)
{
    return formatVersion (v).toStdString();
}
} // namespace

TEST (FirmwareVersionText, ReadsThreeDotSeparatedNumbers)
{
    const auto expectRead = [] (const char* text, const char* expected)
    {
        EXPECT_EQ (show (FirmwareVersion::fromString (text)), expected) << '"' << text << '"';
    };

    expectRead ("2.1.3", "2.1.3");
    expectRead ("1.2.3.4", "1.2.3"); // a fourth part is ignored
    expectRead ("1.2", "0.0.0");     // fewer than three parts
    expectRead ("7", "0.0.0");
    expectRead ("", "0.0.0");
    expectRead ("1..3", "1.0.3"); // an empty part reads as 0
    expectRead ("a.b.c", "0.0.0");
    expectRead ("1.2.3rc1", "1.2.3"); // conversion stops at the first non-digit
    expectRead (" 4. 5.+6", "4.5.6"); // leading blanks and a sign are accepted
    expectRead ("256.0.0", "0.0.0");  // low eight bits only
    expectRead ("-1.0.0", "255.0.0");
    expectRead ("...", "0.0.0");                        // four empty parts
    expectRead ("99999999999999999999.1.1", "255.1.1"); // saturates, then the low byte
}

TEST (FirmwareVersionOrder, OrdersAsOneTwentyFourBitNumber)
{
    const auto v = [] (int a, int b, int c)
    { return FirmwareVersion{(uint8_t)a, (uint8_t)b, (uint8_t)c}; };
    const auto expectAtLeast = [] (FirmwareVersion a, FirmwareVersion b, bool expected)
    {
        EXPECT_EQ (a >= b, expected) << show (a) << " >= " << show (b);
        EXPECT_EQ (a < b, !expected) << show (a) << " < " << show (b);
    };

    expectAtLeast (v (1, 0, 0), v (0, 255, 255), true);
    expectAtLeast (v (1, 0, 0), v (1, 0, 0), true);
    expectAtLeast (v (1, 0, 0), v (1, 0, 1), false);
    expectAtLeast (v (2, 0, 0), v (1, 255, 255), true);
    expectAtLeast (v (0, 1, 0), v (0, 0, 255), true);
    expectAtLeast (v (255, 255, 255), v (255, 255, 254), true);

    EXPECT_EQ (v (1, 2, 3).key(), 0x010203u);
}

// The strict reading and the shown text, one row each: text read, then shown again.
TEST (FirmwareVersionText, ParseAndFormatRoundTrip)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"1.2.3", "1.2.3"},
        {"1.10.255", "1.10.255"},
        {"", "255.255.255"},        // no parts
        {"1.2", "255.255.255"},     // two parts
        {"1.2.3.4", "255.255.255"}, // four parts
        {"1.2.3.", "255.255.255"},  // a trailing dot makes a fourth, empty part
        {"..", "0.0.0"},            // three empty parts
        {"1..3", "1.0.3"},
        {" 1. 2. 3", "1.2.3"}, // leading blanks are skipped
        {"1.2.x", "1.2.0"},    // no digits read as 0
        {"1.2.3rc1", "1.2.3"}, // digits up to the first other character
        {"1.256.3", "1.0.3"},  // low eight bits
        {"-1.0.0", "255.0.0"},
        {"+7.0.0", "7.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (show (parseVersion (c.text)), c.shown) << '"' << c.text << '"';

    EXPECT_EQ (show ({1, 10, 255}), "1.10.255");
    EXPECT_EQ (show ({}), "0.0.0");
}

TEST (FirmwareVersionProperty, NotifiesOnlyWhenAFieldDiffers)
{
    Property_Base<FirmwareVersion> version;
    int changes = 0;
    sigslot::scoped_connection c = version.changed.connect ([&] (const FirmwareVersion&)
                                                            { ++changes; });

    version = FirmwareVersion{1, 2, 3};
    version = FirmwareVersion{1, 2, 3};
    version = FirmwareVersion{1, 2, 4};

    EXPECT_EQ (changes, 2);
}
