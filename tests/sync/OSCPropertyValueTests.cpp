/*
 * Checks how property values become OSC arguments and come back, first on bare messages and then
 * through a bridge. addOSCValue appends a value's wire form and readOSCValue returns an optional
 * that is empty when the arguments do not fit the wanted type. The last two tests join this to a
 * property: a sender turns a change into a message, and applyOSCMessage feeds a received one in
 * without sending it again.
 */
#include "sync/OSCPropertyBridge.h"
#include "sync/OSCPropertyValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
enum class Priority
{
    low = 0,
    high = 2,
};

enum class Quality
{
    low = 0,
    medium = 1,
    high = 2,
};

// Known words, anything else value 0 (as a bridge's creator supplies it).
Quality qualityFromText (const juce::String& text)
{
    return text == "high" ? Quality::high : text == "medium" ? Quality::medium
                                                             : Quality::low;
}

// Writes and reads with the same T. A refused reading is reported by the non-fatal check and then
// replaced by T{}, so an empty optional is never dereferenced.
template <typename T>
T roundTrip (const T& value)
{
    juce::OSCMessage message ("/x");
    addOSCValue (message, value);
    const auto back = readOSCValue<T> (message);
    EXPECT_TRUE (back.has_value());
    return back.value_or (T{});
}
} // namespace

TEST (OSCPropertyValue, WireFormsRoundTrip)
{
    EXPECT_EQ (roundTrip (true), true);
    EXPECT_EQ (roundTrip (false), false);
    EXPECT_EQ (roundTrip (std::uint8_t{200}), 200);
    EXPECT_EQ (roundTrip (std::uint16_t{65535}), 65535);
    EXPECT_EQ (roundTrip (-7), -7);
    // The top bit is set here and in the 64-bit value below, so both must survive the trip through
    // signed 32-bit arguments. The 64-bit value also has unlike halves, 0x80000001 and 2, so
    // swapping them would show.
    EXPECT_EQ (roundTrip (std::uint32_t{0xff00ff00u}), 0xff00ff00u);
    EXPECT_EQ (roundTrip (std::uint64_t{0x8000000100000002ull}), 0x8000000100000002ull);
    EXPECT_EQ (roundTrip (0.25f), 0.25f);
    EXPECT_EQ (roundTrip (Priority::high), Priority::high);
    EXPECT_EQ (roundTrip (juce::String (juce::CharPointer_UTF8 ("Scene \xc3\xbc"))), juce::String (juce::CharPointer_UTF8 ("Scene \xc3\xbc")));
    EXPECT_EQ (roundTrip (std::string ("abc")), "abc");
}

TEST (OSCPropertyValue, WireFormsAreTheSwitchersTypes)
{
    juce::OSCMessage message ("/x");
    addOSCValue (message, true);
    addOSCValue (message, std::uint64_t{0x0000000500000003ull});
    addOSCValue (message, 1.5f);
    // Three values make four arguments, because the 64-bit one takes two: 0x0000000500000003
    // travels as 3 and then 5.
    ASSERT_EQ (message.size(), 4);
    EXPECT_TRUE (message[0].isInt32());
    EXPECT_EQ (message[0].getInt32(), 1);
    EXPECT_EQ (message[1].getInt32(), 3); // low half first
    EXPECT_EQ (message[2].getInt32(), 5);
    EXPECT_TRUE (message[3].isFloat32());
}

TEST (OSCPropertyValue, MismatchedArgumentsAreRefused)
{
    juce::OSCMessage text ("/x", juce::String ("7"));
    juce::OSCMessage number ("/x", 300);
    juce::OSCMessage negative ("/x", -1);
    juce::OSCMessage oneHalf ("/x", 1);
    juce::OSCMessage empty ("/x");

    EXPECT_FALSE (readOSCValue<int> (text).has_value());
    EXPECT_FALSE (readOSCValue<juce::String> (number).has_value());
    // Out-of-range numbers are refused, not wrapped: 300 does not become 44 in eight bits, nor -1
    // become 65535 in sixteen.
    EXPECT_FALSE (readOSCValue<std::uint8_t> (number).has_value());
    EXPECT_FALSE (readOSCValue<std::uint16_t> (negative).has_value());
    // A 64-bit value needs two arguments, and this message holds one.
    EXPECT_FALSE (readOSCValue<std::uint64_t> (oneHalf).has_value());
    EXPECT_FALSE (readOSCValue<bool> (empty).has_value());
    EXPECT_FALSE (readOSCValue<float> (text).has_value());
    EXPECT_EQ (readOSCValue<float> (number), 300.0f); // a whole number is a number
}

TEST (OSCPropertyValue, SenderFormsOneMessagePerValue)
{
    Property_Base<float> brightness{0.5f};
    std::vector<juce::OSCMessage> sent;
    OSCPropertyBridge<float, float> bridge (&brightness, makeOSCSender<float> ([&] (const juce::OSCMessage& m)
                                                                               { sent.push_back (m); },
                                                                               "/device/brightness/display"));

    brightness = 0.8f;
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].getAddressPattern().toString(), "/device/brightness/display");
    ASSERT_EQ (sent[0].size(), 1);
    EXPECT_EQ (sent[0][0].getFloat32(), 0.8f);
}

TEST (OSCPropertyValue, ReceivedMessageIsAppliedWithoutEcho)
{
    Property_Base<Quality> quality;
    int sends = 0;
    OSCPropertyBridge<Quality, juce::String> bridge (
        &quality, [&] (Quality)
        { ++sends; },
        std::function<Quality (const juce::String&)> (qualityFromText));

    EXPECT_TRUE (applyOSCMessage (bridge, juce::OSCMessage ("/stream/0/bit_rate", juce::String ("high"))));
    EXPECT_EQ (quality.get(), Quality::high);
    EXPECT_FALSE (applyOSCMessage (bridge, juce::OSCMessage ("/stream/0/bit_rate", 1))); // not a text: ignored
    EXPECT_EQ (quality.get(), Quality::high);
    // The result tells whether the argument had the wire type, not whether the word was known:
    // "ultra" is a text, so it is applied, and the converter turns it into low.
    EXPECT_TRUE (applyOSCMessage (bridge, juce::OSCMessage ("/stream/0/bit_rate", juce::String ("ultra"))));
    EXPECT_EQ (quality.get(), Quality::low);
    EXPECT_EQ (sends, 0);
}
