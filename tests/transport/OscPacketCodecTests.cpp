#include "OscTcpTestSupport.h"
#include "transport/osc/PacketCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

Bytes encode (const juce::OSCMessage& message)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (Osc::writeMessage (message, out));
    auto* data = static_cast<const juce::uint8*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

Bytes encode (const juce::OSCBundle& bundle)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (Osc::writeBundle (bundle, out));
    auto* data = static_cast<const juce::uint8*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

juce::OSCBundle::Element decode (const Bytes& bytes)
{
    return Osc::readPacket (bytes.data(), bytes.size());
}

juce::MemoryBlock blobOf (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

void expectSameArguments (const juce::OSCMessage& a, const juce::OSCMessage& b)
{
    ASSERT_EQ (a.getAddressPattern().toString(), b.getAddressPattern().toString());
    ASSERT_EQ (a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
    {
        const auto& x = a[i];
        const auto& y = b[i];
        ASSERT_EQ (x.getType(), y.getType()) << "argument " << i;
        if (x.isInt32())
        {
            EXPECT_EQ (x.getInt32(), y.getInt32());
        }
        else if (x.isFloat32())
        {
            EXPECT_EQ (x.getFloat32(), y.getFloat32());
        }
        else if (x.isString())
        {
            EXPECT_EQ (x.getString(), y.getString());
        }
        else if (x.isBlob())
        {
            // (the framework's MemoryBlock comparison passes null to memcmp for empty blocks)
            const auto a = x.getBlob(), b = y.getBlob();
            ASSERT_EQ (a.getSize(), b.getSize());
            EXPECT_TRUE (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
        }
        else if (x.isColour())
        {
            EXPECT_EQ (x.getColour().toInt32(), y.getColour().toInt32());
        }
    }
}

using osc_test::messageWith;

// ---------------------------------------------------------------------------------------
// Golden bytes: one case per legal type tag, plus the padding boundaries.
struct GoldenCase
{
    const char* name;
    juce::OSCMessage message;
    Bytes bytes;
};

std::vector<GoldenCase> goldenCases()
{
    return {
        {"int32", messageWith ("/x", {juce::OSCArgument (5)}), {'/', 'x', 0, 0, ',', 'i', 0, 0, 0, 0, 0, 5}},
        {"negative int32", messageWith ("/x", {juce::OSCArgument (-2)}), {'/', 'x', 0, 0, ',', 'i', 0, 0, 0xff, 0xff, 0xff, 0xfe}},
        {"float32", messageWith ("/x", {juce::OSCArgument (0.5f)}), {'/', 'x', 0, 0, ',', 'f', 0, 0, 0x3f, 0, 0, 0}},
        {"string", messageWith ("/x", {juce::OSCArgument ("ab")}), {'/', 'x', 0, 0, ',', 's', 0, 0, 'a', 'b', 0, 0}},
        {"string of four", messageWith ("/x", {juce::OSCArgument ("abcd")}), {'/', 'x', 0, 0, ',', 's', 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0}},
        {"empty string", messageWith ("/x", {juce::OSCArgument ("")}), {'/', 'x', 0, 0, ',', 's', 0, 0, 0, 0, 0, 0}},
        {"blob", messageWith ("/x", {juce::OSCArgument (blobOf ({1, 2, 3}))}), {'/', 'x', 0, 0, ',', 'b', 0, 0, 0, 0, 0, 3, 1, 2, 3, 0}},
        {"blob of four", messageWith ("/x", {juce::OSCArgument (blobOf ({1, 2, 3, 4}))}), {'/', 'x', 0, 0, ',', 'b', 0, 0, 0, 0, 0, 4, 1, 2, 3, 4}},
        {"empty blob", messageWith ("/x", {juce::OSCArgument (juce::MemoryBlock())}), {'/', 'x', 0, 0, ',', 'b', 0, 0, 0, 0, 0, 0}},
        {"colour", messageWith ("/x", {juce::OSCArgument (juce::OSCColour{0x11, 0x22, 0x33, 0x44})}), {'/', 'x', 0, 0, ',', 'r', 0, 0, 0x11, 0x22, 0x33, 0x44}},
        {"no arguments", messageWith ("/a", {}), {'/', 'a', 0, 0, ',', 0, 0, 0}},
        {"address of four", messageWith ("/abc", {}), {'/', 'a', 'b', 'c', 0, 0, 0, 0, ',', 0, 0, 0}},
        {"three tags", messageWith ("/x", {juce::OSCArgument (1), juce::OSCArgument (2), juce::OSCArgument (3)}), {'/', 'x', 0, 0, ',', 'i', 'i', 'i', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}},
    };
}

TEST (OscPacketCodec, WritesGoldenBytesForEveryTypeTag)
{
    for (auto& c : goldenCases())
        EXPECT_EQ (encode (c.message), c.bytes) << c.name;
}

TEST (OscPacketCodec, ReadsGoldenBytesForEveryTypeTag)
{
    for (auto& c : goldenCases())
    {
        SCOPED_TRACE (c.name);
        auto element = decode (c.bytes);
        ASSERT_TRUE (element.isMessage());
        expectSameArguments (element.getMessage(), c.message);
    }
}

TEST (OscPacketCodec, RoundTripsTypicalSwitcherMessages)
{
    const juce::OSCMessage cases[] = {
        messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1")}),
        messageWith ("/show/load", {juce::OSCArgument (juce::String (juce::CharPointer_UTF8 ("Studio \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xac")))}),
        messageWith ("/audio/mixer/3/gain", {juce::OSCArgument (-12.25f), juce::OSCArgument (7)}),
        messageWith ("/scene/2/layer/1/transform", {juce::OSCArgument (0.1f), juce::OSCArgument (0.2f), juce::OSCArgument (1.0f), juce::OSCArgument (1.0f)}),
        // larger than the usual few dozen bytes: a whole show text, a long meters blob
        messageWith ("/show", {juce::OSCArgument (juce::String::repeatedString ("<Scene name=\"Studio\"/>", 200))}),
        messageWith ("/meters/reply", {juce::OSCArgument (blobOf (Bytes (1001, 0x5a))), juce::OSCArgument (3)}),
    };
    for (auto& m : cases)
    {
        auto element = decode (encode (m));
        ASSERT_TRUE (element.isMessage());
        expectSameArguments (element.getMessage(), m);
    }
}

TEST (OscPacketCodec, AddressKeepsWildcardsAndLosesTrailingSlash)
{
    auto element = decode ({'/', 'a', '/', '*', '/', 0, 0, 0, ',', 0, 0, 0});
    ASSERT_TRUE (element.isMessage());
    EXPECT_EQ (element.getMessage().getAddressPattern().toString(), "/a/*");
    EXPECT_TRUE (element.getMessage().getAddressPattern().containsWildcards());
}

TEST (OscPacketCodec, EveryAddressReadsAsItselfWhateverWasReadBefore)
{
    // Many addresses, near-identical ones among them, read in turn and then again: each
    // must come back as its own, however the reader keeps the ones it has seen.
    juce::StringArray addresses{"/a", "/a/b", "/a/bc", "/a/b/c", "/b/a", "/" + juce::String::repeatedString ("long/", 40) + "end"};
    for (int source = 1; source <= 27; ++source)
        for (auto* word : {"level", "enable", "name", "listen", "position"})
            addresses.add ("/audioSource/" + juce::String (source) + "/" + word);
    for (int i = 0; i < 600; ++i)
        addresses.add ("/x/" + juce::String (i));

    for (int pass = 0; pass < 2; ++pass)
    {
        for (auto& address : addresses)
        {
            auto element = decode (encode (messageWith (address.toRawUTF8(), {juce::OSCArgument (1)})));
            ASSERT_TRUE (element.isMessage());
            ASSERT_EQ (element.getMessage().getAddressPattern().toString(), address) << "pass " << pass;
        }
    }
}

TEST (OscPacketCodec, ReadAddressesMatchAndCompareLikePatternsMadeFromTheirText)
{
    struct Case
    {
        const char* pattern;
        const char* address;
        bool matches;
    };
    const Case cases[] = {
        {"/audioSource/3/level", "/audioSource/3/level", true},
        {"/audioSource/3/level", "/audioSource/3/enable", false},
        {"/audioSource/3/level", "/audioSource/3", false},
        {"/audioSource/*/level", "/audioSource/3/level", true},
        {"/audioSource/*/level", "/audioSource/3/enable", false},
        {"/audioSource/[1-4]/level", "/audioSource/3/level", true},
        {"/audioSource/[1-4]/level", "/audioSource/7/level", false},
        {"/submix/{stream,monitor}/3/mute", "/submix/monitor/3/mute", true},
    };
    for (int pass = 0; pass < 2; ++pass) // read afresh, then as seen before
    {
        for (auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.pattern) + " against " + c.address);
            const juce::OSCAddressPattern made (c.pattern);
            ASSERT_EQ (made.matches (juce::OSCAddress (c.address)), c.matches);

            auto element = decode (encode (messageWith (c.pattern, {})));
            const auto read = element.getMessage().getAddressPattern();
            EXPECT_EQ (read.matches (juce::OSCAddress (c.address)), c.matches);
            EXPECT_EQ (read.containsWildcards(), made.containsWildcards());
            EXPECT_TRUE (read == made);
            EXPECT_EQ (read.toString(), made.toString());
        }
    }
}

TEST (OscPacketCodec, AnInvalidAddressStaysInvalidWhenReadAgain)
{
    const Bytes valid = {'/', 'a', 'b', 0, ',', 0, 0, 0};
    const Bytes invalid = {'/', 'a', ' ', 0, ',', 0, 0, 0};
    for (int pass = 0; pass < 3; ++pass)
    {
        EXPECT_THROW (decode (invalid), juce::OSCFormatError) << "pass " << pass;
        EXPECT_EQ (decode (valid).getMessage().getAddressPattern().toString(), "/ab");
    }
}

TEST (OscPacketCodec, EveryAddressIsAcceptedOrRefusedAsThePatternMadeFromItsTextIs)
{
    // Edge characters of the address check, read afresh and again: the reader's verdict and
    // text are the framework pattern's own.
    const char* const addresses[] = {"/", "//", "/a/", "/a//", "/a/b", "/a,b", "/a~b", "/a-b_c.d", "/a:b;c=d", "/a#b", "/a b", "/a\tb",
                                     "/a\x7f", "/\xc3\xa9", "a/b", "/a/*", "/a/{b", "/a]", "/?", "/a/[!x]/"};
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const auto* address : addresses)
        {
            SCOPED_TRACE (juce::String ("pass ") + juce::String (pass) + ": " + juce::String (juce::CharPointer_UTF8 (address)).quoted());
            Bytes packet (address, address + std::strlen (address));
            packet.resize ((packet.size() / 4 + 1) * 4, 0);
            packet.insert (packet.end(), {',', 0, 0, 0});

            std::optional<juce::OSCAddressPattern> made;
            try
            {
                made.emplace (juce::String::fromUTF8 (address));
            }
            catch (const juce::OSCFormatError&)
            {
            }

            if (!made.has_value())
            {
                EXPECT_THROW (decode (packet), juce::OSCFormatError);
                continue;
            }
            const auto read = decode (packet).getMessage().getAddressPattern();
            EXPECT_EQ (read.toString(), made->toString());
            EXPECT_EQ (read.containsWildcards(), made->containsWildcards());
        }
    }
}

TEST (OscPacketCodec, MessagesKeptWhileMoreAreReadKeepTheirAddresses)
{
    // Messages still held (queued for the message thread, say) while the reader goes on
    // through far more addresses than it keeps: none may see its address change.
    std::vector<juce::OSCBundle::Element> kept;
    std::vector<juce::String> sent;
    for (int i = 0; i < 3000; ++i)
    {
        sent.push_back ("/audioProcessing/" + juce::String (i % 1500) + "/eq/" + (i < 1500 ? "mid_gain" : "mid_freq"));
        kept.push_back (decode (encode (messageWith (sent.back().toRawUTF8(), {juce::OSCArgument (i)}))));
    }
    for (size_t i = 0; i < kept.size(); ++i)
    {
        ASSERT_EQ (kept[i].getMessage().getAddressPattern().toString(), sent[i]) << i;
        ASSERT_EQ (kept[i].getMessage()[0].getInt32(), (int)i);
    }
}

TEST (OscPacketCodec, PlainAndWildcardAddressesTakingEachOthersPlaceReadAsThemselves)
{
    // Thousands of addresses, every other one with a wildcard, read twice: entries kept
    // for one kind are reused for the other.
    juce::StringArray addresses;
    for (int i = 0; i < 1500; ++i)
    {
        addresses.add ("/input/" + juce::String (i) + "/level");
        addresses.add ("/input/" + juce::String (i) + "/*");
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        for (auto& address : addresses)
        {
            SCOPED_TRACE (address + ", pass " + juce::String (pass));
            const juce::OSCAddressPattern made (address);
            const auto read = decode (encode (messageWith (address.toRawUTF8(), {}))).getMessage().getAddressPattern();
            ASSERT_EQ (read.toString(), address);
            ASSERT_EQ (read.containsWildcards(), made.containsWildcards());
            ASSERT_TRUE (read == made);
            const juce::OSCAddress level (address.upToLastOccurrenceOf ("/", false, false) + "/level");
            ASSERT_EQ (read.matches (level), made.matches (level));
            ASSERT_TRUE (read.matches (level)) << "either kind matches its own level address";
        }
    }
}

TEST (OscPacketCodec, AddressesOfEveryLengthAndNearTwinsReadAsThemselves)
{
    // Lengths around the word sizes the reader scans by, and twins that differ in one byte
    // only (the first after the slash, the middle, the last).
    juce::StringArray addresses;
    for (int length = 2; length <= 40; ++length) // ("/" alone reads as the empty address)
    {
        juce::String base ("/");
        for (int i = 1; i < length; ++i)
            base << juce::String::charToString ((juce::juce_wchar) ('a' + i % 26));
        addresses.add (base);
        for (const int at : {1, length / 2, length - 1})
        {
            if (at < 1)
                continue;
            auto twin = base.substring (0, at) + "Z" + base.substring (at + 1);
            if (twin.endsWithChar ('/'))
                continue;
            addresses.add (twin);
        }
    }
    for (int pass = 0; pass < 2; ++pass)
        for (auto& address : addresses)
            ASSERT_EQ (decode (encode (messageWith (address.toRawUTF8(), {}))).getMessage().getAddressPattern().toString(), address) << "pass " << pass;
}

TEST (OscPacketCodec, ArgumentsFollowTheirOwnTypeTagsWhateverTheAddressCarriedBefore)
{
    // One address with ever other arguments, in turn and again, with cut packets between
    // them: every message has its own arguments, and those kept are not changed by the
    // ones read later.
    const juce::OSCMessage messages[] = {
        messageWith ("/audioSource/3/level", {juce::OSCArgument (-12.25f)}),
        messageWith ("/audioSource/3/level", {juce::OSCArgument (7)}),
        messageWith ("/audioSource/3/level", {juce::OSCArgument ("Camera 1"), juce::OSCArgument (blobOf ({1, 2, 3}))}),
        messageWith ("/audioSource/3/level", {}),
        messageWith ("/audioSource/3/level", {juce::OSCArgument (juce::OSCColour{0x11, 0x22, 0x33, 0x44}), juce::OSCArgument (0.5f), juce::OSCArgument (-2)}),
        messageWith ("/audioSource/3/level", {juce::OSCArgument ("Studio"), juce::OSCArgument ("Booth")}),
        messageWith ("/audioSource/3/level", {juce::OSCArgument (blobOf ({9, 8, 7, 6, 5}))}),
    };
    std::vector<juce::OSCBundle::Element> kept;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (auto& m : messages)
        {
            const auto bytes = encode (m);
            if (bytes.size() > 24)
            {
                EXPECT_THROW (Osc::readPacket (bytes.data(), bytes.size() - 4), juce::OSCFormatError);
            }
            kept.push_back (decode (bytes));
            expectSameArguments (kept.back().getMessage(), m);
        }
    }
    for (size_t i = 0; i < kept.size(); ++i)
    {
        SCOPED_TRACE (i);
        expectSameArguments (kept[i].getMessage(), messages[i % std::size (messages)]);
    }
}

TEST (OscPacketCodec, StringArgumentsOfEveryLengthRoundTrip)
{
    // Every length from 0 to 40 bytes, in ASCII and with two-byte characters, so that the
    // terminator falls at every place of the words the reader scans by.
    for (int length = 0; length <= 40; ++length)
    {
        for (const bool accented : {false, true})
        {
            juce::String text;
            while ((int)text.getNumBytesAsUTF8() < length)
                text << (accented && text.length() % 3 == 1 ? juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) : juce::String ("x"));
            const auto message = messageWith ("/videoIn/1/name", {juce::OSCArgument (text), juce::OSCArgument (length)});
            auto element = decode (encode (message));
            SCOPED_TRACE (text.quoted());
            expectSameArguments (element.getMessage(), message);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Bundles.
const Bytes bundleHeader = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
const Bytes xInt5 = {'/', 'x', 0, 0, ',', 'i', 0, 0, 0, 0, 0, 5};

TEST (OscPacketCodec, WritesBundleWithElementSizes)
{
    juce::OSCBundle bundle{juce::OSCTimeTag (1)};
    bundle.addElement (messageWith ("/x", {juce::OSCArgument (5)}));
    EXPECT_EQ (encode (bundle), concat ({bundleHeader, {0, 0, 0, 12}, xInt5}));
}

TEST (OscPacketCodec, NestedBundleSizeCountsFromTheByteAfterItsSizeField)
{
    juce::OSCBundle inner{juce::OSCTimeTag (1)};
    inner.addElement (messageWith ("/x", {juce::OSCArgument (5)}));
    juce::OSCBundle outer{juce::OSCTimeTag (1)};
    outer.addElement (inner);
    outer.addElement (messageWith ("/x", {juce::OSCArgument (5)}));

    const auto innerBytes = concat ({bundleHeader, {0, 0, 0, 12}, xInt5}); // 32 bytes
    const auto expected = concat ({bundleHeader, {0, 0, 0, 32}, innerBytes, {0, 0, 0, 12}, xInt5});
    EXPECT_EQ (encode (outer), expected);

    auto element = decode (expected);
    ASSERT_TRUE (element.isBundle());
    const auto& read = element.getBundle();
    ASSERT_EQ (read.size(), 2);
    ASSERT_TRUE (read[0].isBundle());
    ASSERT_EQ (read[0].getBundle().size(), 1);
    EXPECT_EQ (read[0].getBundle()[0].getMessage()[0].getInt32(), 5);
    ASSERT_TRUE (read[1].isMessage());
    EXPECT_EQ (read[1].getMessage().getAddressPattern().toString(), "/x");
    EXPECT_EQ (read.getTimeTag().getRawTimeTag(), 1u);
}

TEST (OscPacketCodec, BundleElementsRoundTripWithTheirArguments)
{
    const auto named = messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1"), juce::OSCArgument (blobOf ({1, 2, 3}))});
    const auto level = messageWith ("/audioSource/3/level", {juce::OSCArgument (-12.25f)});
    juce::OSCBundle inner{juce::OSCTimeTag (2)};
    inner.addElement (level);
    juce::OSCBundle outer{juce::OSCTimeTag (1)};
    outer.addElement (named);
    outer.addElement (inner);
    outer.addElement (named);

    auto element = decode (encode (outer));
    ASSERT_TRUE (element.isBundle());
    const auto& read = element.getBundle();
    ASSERT_EQ (read.size(), 3);
    ASSERT_TRUE (read[0].isMessage());
    expectSameArguments (read[0].getMessage(), named);
    ASSERT_TRUE (read[1].isBundle());
    EXPECT_EQ (read[1].getBundle().getTimeTag().getRawTimeTag(), 2u);
    ASSERT_EQ (read[1].getBundle().size(), 1);
    expectSameArguments (read[1].getBundle()[0].getMessage(), level);
    ASSERT_TRUE (read[2].isMessage());
    expectSameArguments (read[2].getMessage(), named);
}

TEST (OscPacketCodec, EmptyBundleRoundTrips)
{
    auto element = decode (bundleHeader);
    ASSERT_TRUE (element.isBundle());
    EXPECT_EQ (element.getBundle().size(), 0);
}

// ---------------------------------------------------------------------------------------
// Format errors: every malformed packet ends in the framework's format error, never in a
// read past the end.
Bytes nestedBundles (int depth)
{
    Bytes packet = bundleHeader;
    for (int i = 0; i < depth; ++i)
    {
        const auto size = (juce::uint32)packet.size();
        packet = concat ({bundleHeader, {(juce::uint8) (size >> 24), (juce::uint8) (size >> 16), (juce::uint8) (size >> 8), (juce::uint8)size}, packet});
    }
    return packet;
}

TEST (OscPacketCodec, MalformedPacketsAreFormatErrors)
{
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"neither / nor #", {'x', 0, 0, 0, ',', 0, 0, 0}},
        {"# but not #bundle", {'#', 'b', 'u', 'n', 'd', 'l', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"bundle without time tag", {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0}},
        {"missing type tag string", {'/', 'x', 0, 0}},
        {"type tags without comma", {'/', 'x', 0, 0, 'i', 0, 0, 0, 0, 0, 0, 5}},
        {"unsupported tag h", {'/', 'x', 0, 0, ',', 'h', 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
        {"unsupported tag d", {'/', 'x', 0, 0, ',', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
        {"unsupported tag T", {'/', 'x', 0, 0, ',', 'T', 0, 0}},
        {"unsupported tag N", {'/', 'x', 0, 0, ',', 'N', 0, 0}},
        {"unsupported tag c", {'/', 'x', 0, 0, ',', 'c', 0, 0, 0, 0, 0, 'a'}},
        {"address without terminator", {'/', 'x', 'y', 'z'}},
        {"type tags without terminator", {'/', 'x', 0, 0, ',', 'i', 'i', 'i'}},
        {"non-zero address padding", {'/', 'x', 0, 1, ',', 0, 0, 0}},
        {"non-zero type tag padding", {'/', 'x', 0, 0, ',', 'i', 0, 7, 0, 0, 0, 5}},
        {"missing address padding", {'/', 'x', 0}},
        {"int32 cut short", {'/', 'x', 0, 0, ',', 'i', 0, 0, 0, 0, 5}},
        {"float32 cut short", {'/', 'x', 0, 0, ',', 'f', 0, 0, 0x3f}},
        {"string without terminator", {'/', 'x', 0, 0, ',', 's', 0, 0, 'a', 'b', 'c', 'd'}},
        {"string not UTF-8", {'/', 'x', 0, 0, ',', 's', 0, 0, 0xff, 0xfe, 0, 0}},
        {"string with overlong UTF-8", {'/', 'x', 0, 0, ',', 's', 0, 0, 0xc1, 0x9e, 0, 0}},
        {"string with a UTF-16 surrogate", {'/', 'x', 0, 0, ',', 's', 0, 0, 0xed, 0xa0, 0x80, 0}},
        {"string with a cut sequence", {'/', 'x', 0, 0, ',', 's', 0, 0, 'a', 0xe2, 0x82, 0}},
        {"string above U+10FFFF", {'/', 'x', 0, 0, ',', 's', 0, 0, 0xf4, 0x90, 0x80, 0x80, 0, 0, 0, 0}},
        {"negative blob size", {'/', 'x', 0, 0, ',', 'b', 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4}},
        {"blob size beyond the packet", {'/', 'x', 0, 0, ',', 'b', 0, 0, 0, 0, 0, 9, 1, 2, 3, 4}},
        {"huge blob size", {'/', 'x', 0, 0, ',', 'b', 0, 0, 0x7f, 0xff, 0xff, 0xff, 1, 2, 3, 4}},
        {"blob without padding", {'/', 'x', 0, 0, ',', 'b', 0, 0, 0, 0, 0, 3, 1, 2, 3}},
        {"trailing bytes after a message", {'/', 'x', 0, 0, ',', 0, 0, 0, 0, 0, 0, 0}},
        {"invalid address character", {'/', 'a', ' ', 'b', 0, 0, 0, 0, ',', 0, 0, 0}},
        {"bundle element size below 4", concat ({bundleHeader, {0, 0, 0, 3}, xInt5})},
        {"negative bundle element size", concat ({bundleHeader, {0xff, 0xff, 0xff, 0xf0}, xInt5})},
        {"bundle element size beyond the packet", concat ({bundleHeader, {0, 0, 0, 16}, xInt5})},
        {"bundle element size too small for its message", concat ({bundleHeader, {0, 0, 0, 8}, xInt5})},
        {"bundle element neither / nor #", concat ({bundleHeader, {0, 0, 0, 4}, {'x', 0, 0, 0}})},
        {"bundle size field cut short", concat ({bundleHeader, {0, 0}})},
        {"nested bundle with a wrong size", concat ({bundleHeader, {0, 0, 0, 20}, bundleHeader, {0, 0, 0, 0}})},
        {"bundles nested too deeply", nestedBundles (Osc::maxBundleDepth + 1)},
    };

    for (auto& [name, bytes] : cases)
        EXPECT_THROW (decode (bytes), juce::OSCFormatError) << name;
}

TEST (OscPacketCodec, EveryCutOfAMessageWhoseAddressWasReadBeforeIsAFormatError)
{
    // The address is known from the whole message read first; what follows it is checked
    // again for every packet.
    const juce::OSCMessage messages[] = {
        messageWith ("/audioSource/3/level", {juce::OSCArgument (-12.25f)}),
        messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1")}),
        messageWith ("/meters/reply", {juce::OSCArgument (blobOf (Bytes (13, 0x5a))), juce::OSCArgument (3)}),
        messageWith ("/show/load", {}),
    };
    for (auto& m : messages)
    {
        const auto whole = encode (m);
        SCOPED_TRACE (m.getAddressPattern().toString());
        ASSERT_NO_THROW (decode (whole));
        for (size_t cut = 1; cut < whole.size(); ++cut)
            EXPECT_THROW (Osc::readPacket (whole.data(), cut), juce::OSCFormatError) << "cut at " << cut;
        // The last padding byte of the address and of the type tags made non-zero.
        const auto addressEnd = ((size_t)m.getAddressPattern().toString().length() + 4) & ~size_t (3);
        const auto tagsEnd = addressEnd + (((size_t)m.size() + 2 + 3) & ~size_t (3));
        for (const auto at : {addressEnd - 1, tagsEnd - 1})
        {
            auto changed = whole;
            ASSERT_EQ (changed[at], 0) << "byte " << at << " is padding";
            changed[at] = 1;
            EXPECT_THROW (decode (changed), juce::OSCFormatError) << "byte " << at;
        }
    }
}

TEST (OscPacketCodec, BundlesNestedToTheLimitAreRead)
{
    EXPECT_NO_THROW (decode (nestedBundles (Osc::maxBundleDepth - 1)));
}

TEST (OscPacketCodec, ReadsOnlyTheGivenBytes)
{
    // A valid message followed by more bytes: read with its own length it is fine.
    auto bytes = concat ({xInt5, {'g', 'a', 'r', 'b'}});
    auto element = Osc::readPacket (bytes.data(), xInt5.size());
    ASSERT_TRUE (element.isMessage());
    EXPECT_EQ (element.getMessage()[0].getInt32(), 5);
}
} // namespace
