/*
 * Hands a remote control odd messages and broken connections, and checks that its model stays in
 * range and that received values are not sent back. The first test crosses each address with each
 * argument set and checks the model after every message. The second separates "handled" from
 * "stored" for item numbers outside the slots. The last two break the connection, by a server that
 * stops reading and by one that drops its clients, and show that a set still lands in the model
 * while the sends fail.
 */
#include "ZantorRemoteControlRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using switcher_testing::RemoteControlRig;
using A = juce::OSCArgument;
using Z = ZantorInfo;

namespace
{
juce::OSCMessage message (const juce::String& address, const std::vector<juce::OSCArgument>& args)
{
    // JUCE throws OSCFormatError here for text that is no valid OSC address pattern, so a test
    // address may be odd in its parts but must still be a pattern.
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (const auto& a : args)
        m.addArgument (a);
    return m;
}

// What the model can hold whatever the switcher sends.
void expectModelSound (const ZantorOscRemoteControl& r)
{
    for (const auto& input : r.videoInputs)
    {
        // The enum is read as an int because a cast from a received number could leave a value
        // that names no enumerator.
        EXPECT_GE ((int)input.source.get(), 0);
        EXPECT_LE ((int)input.source.get(), 8);
        // isfinite refuses both NaN and the infinities; a range check written with comparisons
        // could let a NaN through unnoticed.
        for (const auto* value : {&input.engHue, &input.engA, &input.engB, &input.engKeyLift, &input.engKeyGain, &input.engLumaSup,
                                  &input.engLumaComp, &input.engMaskX, &input.engMaskY, &input.engMaskW, &input.engMaskH})
            EXPECT_TRUE (std::isfinite (value->get()));
        EXPECT_GE ((int)input.bkgSource.get(), 0);
        EXPECT_LE ((int)input.bkgSource.get(), 3);
    }
    // With no elements stored the loop does not run, so an empty layout passes.
    for (const auto& [index, element] : r.device.pipLayoutElements.get())
    {
        // Keys count from 0 while the addresses count from 1 (key 0 goes out as
        // /device/pipLayout/1/element), so a 0 or negative number taken from an address would show
        // up as a negative key.
        EXPECT_GE (index, 0);
        EXPECT_GE (element.value, 0);
        EXPECT_LE (element.value, 3);
    }
}
} // namespace

TEST (ZantorOscBadInput, WrongTypesMissingArgumentsAndHostileValuesNeverCrashNorEcho)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;

    // Eight characters repeated 20000 times make 160000 characters of format specifiers, an
    // escape, a quote and unclosed brackets.
    const juce::String longText = juce::String::repeatedString ("%d%s\\\"[{", 20000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int low = std::numeric_limits<int>::min();
    const int high = std::numeric_limits<int>::max();
    // Every set goes to every address, so a handler meets no arguments, too few, too many and the
    // wrong types, as well as extreme values of the right type. The texts include numbers beyond a
    // float's or an int's range and prefixes such as "0x" and "-" with no digits after them.
    const std::vector<std::vector<juce::OSCArgument>> argumentSets{
        {},
        {A (low), A (high), A (-1), A (0), A (low), A (high), A (low), A (high)},
        {A (nan), A (inf), A (-inf)},
        {A (longText), A (longText), A (longText), A (longText), A (longText), A (longText), A (longText), A (longText)},
        {A (""), A (""), A ("")},
        {A ("1e999"), A ("-1e-999"), A ("nan"), A ("inf"), A ("0x"), A ("-"), A (" "), A ("99999999999999999999999")},
        {A (juce::MemoryBlock (3, true)), A (7), A ("x")},
        // A date whose seconds are representable but whose milliseconds are not.
        {A (15), A (11), A (1073743848), A (23), A (59), A (50490)},
    };
    // The item numbers sit just past the limits of an int (2147483648 is one above the largest,
    // -2147483649 one below the smallest), far past them, signed, or absent, as in /videoIn//name.
    // Family names ending in a slash have no key at all.
    const juce::StringArray addresses{
        "/device/name",
        "/device/time_zone",
        "/device/time24H",
        "/device/timeDateTime",
        "/device/language",
        "/device/brightness/buttons",
        "/device/fan",
        "/device/usb1Role",
        "/device/updateMode",
        "/device/wired/status",
        "/device/wifi/status",
        "/device/bt/status",
        "/device/bt/discover",
        "/device/buttons/0/colour",
        "/device/buttons/2147483648/flash",
        "/device/buttons/-2147483649/colour",
        "/device/buttons//colour",
        "/device/buttons/numColumns",
        "/device/pipLayout/type",
        "/device/pipLayout/2/element",
        "/device/pipLayout/99999999999999/element",
        "/device/pipLayout/-2147483648/element",
        "/device/pipLayout/+3/element",
        "/device/logs",
        "/device/",
        "/diskStatus/clear",
        "/diskStatus/1/disk",
        "/diskStatus/-1/disk",
        "/diskStatus/",
        "/videoIn/1/source",
        "/videoIn/1/sub_source",
        "/videoIn/1/chroma_key_colour",
        "/videoIn/1/eng_a",
        "/videoIn/1/eng_mask_h",
        "/videoIn/1/bkg_source",
        "/videoIn/1/key_mode",
        "/videoIn/99999999999/name",
        "/videoIn/-1/name",
        "/videoIn//name",
        "/videoIn/",
        "/showlist/1",
        "/showlist/clear",
        "/showlist/",
        "/wifiAPs/entry",
        "/wifiAPs/",
        "/menuSelected",
        "/uiButtonMode",
        "/mediameta",
        "/pipLayouts",
        "/ch/x",
    };

    // Taken once before the loop, so the check at the end covers what every message might have
    // sent.
    const auto mark = rig.mark();
    for (const auto& address : addresses)
        for (const auto& args : argumentSets)
        {
            SCOPED_TRACE (address);
            // The result is ignored: here a message may be taken or refused, as long as the model
            // stays sound.
            r.handleMessage (message (address, args));
            expectModelSound (r);
        }
    // Replies are stored, never sent back, however odd.
    EXPECT_EQ (rig.sentSince (mark, 0).joinIntoString ("\n"), "");
}

TEST (ZantorOscBadInput, ItemNumbersOutsideTheSlotsTouchNoRecord)
{
    // The rig is not connected; handleMessage is called directly and needs no server.
    RemoteControlRig rig;
    auto& r = *rig.remote;
    struct Case
    {
        const char* address;
        bool handled;
    };
    // Handled does not mean stored. Video input 7 is past the last record yet counts as handled,
    // while 0 and -3 do not; a button number counts as handled even at -1. The checks after the
    // loop show that none of them wrote anything.
    const std::vector<Case> cases{
        {"/videoIn/0/name", false},
        {"/videoIn/7/name", true},
        {"/videoIn/2147483647/name", true},
        {"/videoIn/-3/name", false},
        {"/device/buttons/112/colour", true},
        {"/device/buttons/-1/colour", true},
        {"/device/pipLayout/0/element", false},
        {"/device/pipLayout/-5/element", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (r.handleMessage (message (c.address, {A (5), A ("name")})), c.handled) << c.address;
    // All records are checked, not just the nearest, because a miscomputed index could land on any
    // of them.
    for (const auto& input : r.videoInputs)
        EXPECT_EQ (input.name.get(), "");
    for (const auto& button : r.buttons)
        EXPECT_EQ (button.colour.get(), 0);
    EXPECT_TRUE (r.device.pipLayoutElements.get().empty());
}

TEST (ZantorOscBadInput, ASwitcherThatStopsReadingHoldsOnlyOneSendAndTheModelKeepsItsValues)
{
    emulators::SwitcherOscServer server;
    auto settings = switcher_testing::emulatorSettings (server.getPort());
    // The time-out has to be shortened before the remote is built from these settings.
    settings.sendTimeoutMs = 300;
    ZantorOscRemoteControl remote (settings);
    remote.host = "127.0.0.1";
    ASSERT_TRUE (remote.connect());
    // The client can be connected before the server has counted it, so the fault waits for the
    // count.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return server.getClientCount() == 1; }));
    server.setFault (emulators::SwitcherOscServer::Fault::stall);
    // Read after the fault is set; a pass already under way may still read, so the test waits for
    // a newer one to begin.
    const auto passes = server.getPassesBegun();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return server.getPassesBegun() > passes; }))
        << "the server reads no more from the pass after the fault on";

    // Large names fill the socket's buffers; the first send that cannot get its frame out
    // within the send time-out ends the connection, so none after it waits.
    const auto big = juce::String::repeatedString ("n", 60000);
    int sets = 0;
    // The number at the end makes each name differ from the last, as setting an equal value sends
    // nothing. The limit of 2000 ends the loop even if the connection never breaks.
    for (; sets < 2000 && remote.connection.isConnected(); ++sets)
        remote.showName.set (big + juce::String (sets));
    ASSERT_FALSE (remote.connection.isConnected()) << "the buffers never filled";
    // The loop counts up after each set, so the last name carries sets - 1: if the loop ends at
    // 40, the model holds the name ending in 39, although its send failed.
    EXPECT_EQ (remote.showName.get(), big + juce::String (sets - 1));

    EXPECT_FALSE (remote.sendAddress ("/device/refresh"));
    remote.device.brightness.set (55.0f);
    remote.transitionTime.set (900);
    EXPECT_EQ (remote.device.brightness.get(), 55.0f);
    EXPECT_EQ (remote.transitionTime.get(), 900);
}

TEST (ZantorOscBadInput, ASwitcherThatDropsTheConnectionLosesTheCommandsOnly)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    rig.server.dropClients();
    // The client notices the drop only while the message loop runs, and the sets below must come
    // after that.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !r.connection.isConnected(); }));
    r.showName.set ("Kept");
    r.videoInputs[0].source.set (Z::VideoSourceType (5));
    EXPECT_FALSE (r.sendAddress ("/show"));
    EXPECT_EQ (r.showName.get(), "Kept");
    EXPECT_EQ ((int)r.videoInputs[0].source.get(), 5);
}
