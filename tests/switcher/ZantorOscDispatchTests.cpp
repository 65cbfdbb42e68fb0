/*
 * Checks where handleMessage sends each address, by adding a bridge set that records what it is
 * offered. Every case compares three things: the result, whether the message got as far as the
 * added set, and where it matters the value stored. The show's own sets are asked first; some
 * address families then end with their own handler, and the rest are offered to the added set.
 */
#include "ZantorRemoteControlRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using switcher_testing::RemoteControlRig;
using A = juce::OSCArgument;

namespace
{
/** A bridge set as another family's would join: it records what it is offered and takes
    the addresses it is told to. */
struct RecordingSet : ZantorOscBridgeSet
{
    explicit RecordingSet (std::set<juce::String> taken)
        : takes (std::move (taken))
    {
    }

    // Records the address before answering, so a refused message is seen as well. Only a whole
    // address matches: "/show" in the list does not take "/show/name".
    bool handleMessage (const juce::String& address, const juce::OSCMessage&) override
    {
        offered.push_back (address);
        return takes.count (address) > 0;
    }

    std::set<juce::String> takes;
    std::vector<juce::String> offered;
};

juce::OSCMessage message (const char* address, std::initializer_list<juce::OSCArgument> args = {})
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (const auto& a : args)
        m.addArgument (a);
    return m;
}
} // namespace

TEST (ZantorOscDispatch, EachAddressReachesItsHandlerWithItsResult)
{
    struct Case
    {
        juce::OSCMessage received;
        bool handled;
        bool offeredToSets;
        std::function<void (const ZantorOscRemoteControl&)> check;
    };

    RemoteControlRig rig;
    // The returned reference is to the set now in use by the remote, so the test can read what it
    // was offered.
    auto& sets = rig.remote->addBridgeSet<RecordingSet> (std::set<juce::String>{"/show/taken", "/show"});
    // A family such as /device/ or /videoIn/ has the last word: /device/nothing is refused without
    // being offered on. An unknown key under /show/ is offered, so an added set can take it, as
    // /show/taken shows. /menuSelected and others are both handled and offered. /shows has no
    // slash after "show" and so counts as an unknown address.
    const std::vector<Case> cases{
        // The show's own sets come first: a show they read and a key they know end there.
        {message ("/show", {A ("<ZantorShow/>")}), true, false, nullptr},
        {message ("/show", {A ("<NoShow/>")}), true, true, nullptr},
        {message ("/show/name", {A ("x")}), true, false, [] (auto& r)
         { EXPECT_EQ (r.showName.get(), "x"); }},
        {message ("/show/nothing", {A ("x")}), false, true, nullptr},
        {message ("/show/taken"), true, true, nullptr},
        {message ("/showlist/1", {A ("A"), A ("x"), A ("y"), A ("z")}), true, false, [] (auto& r)
         { EXPECT_EQ (r.showList.get(), "A(x)[y][z]"); }},
        {message ("/pipLayouts", {A ("<layouts/>")}), true, false, [] (auto& r)
         { EXPECT_EQ (r.pipLayouts.get(), "<layouts/>"); }},
        {message ("/diskStatus/clear"), true, false, nullptr},
        {message ("/diskStatus/0/disk"), false, false, nullptr},
        {message ("/device/name", {A ("Desk")}), true, false, [] (auto& r)
         { EXPECT_EQ (r.device.deviceName.get(), "Desk"); }},
        {message ("/device/nothing"), false, false, nullptr},
        {message ("/videoIn/2/name", {A ("Cam")}), true, false, [] (auto& r)
         { EXPECT_EQ (r.videoInputs[1].name.get(), "Cam"); }},
        {message ("/videoIn/2/nothing"), false, false, nullptr},
        {message ("/ch/01/mix/fader", {A (0.5f)}), true, true, nullptr},
        {message ("/selectScene", {A (2)}), true, true, nullptr},
        {message ("/selectHdmi"), true, true, nullptr},
        {message ("/wifiAPs/clear"), true, true, nullptr},
        {message ("/menuSelected", {A ("audio")}), true, true, [] (auto& r)
         { EXPECT_EQ (r.menuSelected.get(), "audio"); }},
        {message ("/uiButtonMode", {A (2)}), true, true, [] (auto& r)
         { EXPECT_EQ ((int)r.uiButtonMode.get(), 2); }},
        {message ("/mediameta", {A ("k"), A ("3")}), true, true, [] (auto& r)
         { EXPECT_EQ (r.mediaMeta.get().size(), 1u); }},
        {message ("/shows"), false, true, nullptr},
        {message ("/unknown/address"), false, true, nullptr},
    };

    for (const auto& c : cases)
    {
        const auto address = c.received.getAddressPattern().toString();
        SCOPED_TRACE (address);
        // One set serves all cases, so what the previous case left has to go first.
        sets.offered.clear();
        EXPECT_EQ (rig.remote->handleMessage (c.received), c.handled);
        EXPECT_EQ (!sets.offered.empty(), c.offeredToSets);
        // front() on an empty vector is undefined, and the comparison above does not stop the test
        // when it fails.
        if (!sets.offered.empty())
        {
            EXPECT_EQ (sets.offered.front(), address);
        }
        // Cases without a value to check hold an empty function, and calling one would throw.
        if (c.check)
            c.check (*rig.remote);
    }
}

TEST (ZantorOscDispatch, TheWholeShowCountsAsHandledWhateverItsSetMakesOfIt)
{
    RemoteControlRig rig;
    // This set takes nothing, so a true result below cannot come from it.
    auto& sets = rig.remote->addBridgeSet<RecordingSet> (std::set<juce::String>{});
    EXPECT_TRUE (rig.remote->handleMessage (message ("/show", {A ("not a show")})));
    EXPECT_TRUE (rig.remote->handleMessage (message ("/show")));
    // Both messages were offered to the set and refused, yet both count as handled, even the one
    // without an argument.
    EXPECT_EQ (sets.offered.size(), 2u);
}

TEST (ZantorOscDispatch, AnUnknownAddressChangesNothingAndSendsNothing)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // One counter serves both signals, since no change is expected from either.
    int changes = 0;
    sigslot::scoped_connection a = rig.remote->showList.changed.connect ([&] (const juce::String&)
                                                                         { ++changes; });
    sigslot::scoped_connection b = rig.remote->device.deviceName.changed.connect ([&] (const juce::String&)
                                                                                  { ++changes; });
    const auto mark = rig.mark();
    // Near misses: a family name with a letter too many, and bare names without the slash and key
    // that their handlers need.
    for (const auto* address : {"/nothing", "/devices/name", "/device", "/videoIn", "/showlist", "/diskStatus"})
        EXPECT_FALSE (rig.remote->handleMessage (message (address, {A ("x")}))) << address;
    EXPECT_EQ (changes, 0);
    // With the rig connected, a reply or an error sent back for an unknown address would show up
    // here.
    EXPECT_EQ (rig.sentSince (mark, 0).size(), 0);
}
