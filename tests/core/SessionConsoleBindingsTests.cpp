/*
 * Checks that a session slot, the console object in it and the emulated console's property tree
 * stay in step in both directions. The fixture plugs an emulated console into the HID backend and
 * scans, after which the session has a slot for the returned key. Setting drive mode in the slot
 * starts the exchange, and the tests then write at one end and run the message loop until the
 * value shows at the other. The last test leaves the session out and binds two plain records to a
 * Halvex directly, to show what remains once the links are cut.
 */
#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "core/SessionConsoleBindings.h"
#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"

using UID = BaseSessionInfo::UID;
using testing_support::runMessageLoopUntil;

namespace
{
/** A session with one emulated console plugged in. */
struct ConsoleBindingFixture : SessionFixture
{
    // Gives back the key under which the session files the console: the id from the HID emulator
    // plus the caller's device class. The class must suit the product id, as 48 does with halvex.
    // Before a second call consoleHid has to be reset, because the first statement replaces the
    // ConsoleEmulator it was built on.
    UID plugConsole (uint16_t productId, uint32_t deviceClass, const juce::String& serial = "CON-1")
    {
        console = std::make_unique<emulators::ConsoleEmulator> (emulators::consoleShapedState());
        consoleHid = std::make_unique<emulators::HidConsoleEmulator> (backend, *console,
                                                                      emulators::HidConsoleEmulator::Options{"virtual-" + serial, productId, serial, 0x0100, 125, 32});
        // Scans at once, so the caller can look up the slot without waiting for a timer.
        hid->scan();
        return {consoleHid->deviceId(), deviceClass};
    }

    void TearDown() override
    {
        // The base goes first, while both emulators still exist. After it the HID side goes before
        // the ConsoleEmulator it was constructed with.
        SessionFixture::TearDown(); // the console objects go before the emulated consoles
        consoleHid.reset();
        console.reset();
    }

    // Looks into the emulator's own tree, not the session's copy, so a match proves that an edit
    // went all the way. The index picks one of several like nodes, such as channel 2; nodes used
    // without one, such as SYSTEM, leave it at -1.
    juce::ValueTree node (const SyncNodePath& path, int index = -1) const { return console->findNode (path, index); }

    /** A page switches the console on through the slot; true once the slot shows it synced. */
    bool switchOn (Session::DeviceSlot& slot)
    {
        // Setting drive mode is just the request. The connection comes about through messages, so
        // the loop has to run before connected can turn true.
        slot.console.driveMode.set (true);
        return runMessageLoopUntil ([&]
                                    { return slot.console.connected.get(); });
    }

    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<emulators::HidConsoleEmulator> consoleHid;
};
} // namespace

TEST_F (ConsoleBindingFixture, HalvexSlotFollowsTheConsoleBothWays)
{
    const auto key = plugConsole (48, DeviceClass::halvex);
    auto& slot = session->getDeviceState (key);
    auto* halvex = dynamic_cast<Halvex*> (slot.device.get());
    // Asserted, not expected, because the pointer is dereferenced below.
    ASSERT_NE (halvex, nullptr);

    ASSERT_TRUE (switchOn (slot));
    EXPECT_TRUE (halvex->active.get()) << "the page's switch reached the object";

    // The console's state reached the object's records and from there the slot.
    auto& state = session->getHalvexState (key);
    // Compares addresses: the session hands out the slot's own record, so edits through either
    // name meet in one place.
    EXPECT_EQ (&state, &*slot.halvex);
    EXPECT_EQ (state.channels[0].depthSparklePunch.depth.get(), 10);
    EXPECT_EQ (state.channels[8].depthSparklePunch.depth.get(), 90);
    EXPECT_EQ (state.extraChannel.depthSparklePunch.depth.get(), 100);
    EXPECT_EQ (state.inputs[15].microphoneGain.get(), 25);
    EXPECT_EQ (state.inputs[15].mixLevel.get(), 75.0f);
    EXPECT_EQ (state.extraInput.usbHostOnUsb2.get(), 85);
    EXPECT_EQ (state.extraInput.digitalGain.get(), 49);
    EXPECT_EQ (state.eqModes[2].get(), TdSyncTypes::EqParam::EQParamMode (1)) << "low band";
    EXPECT_EQ (slot.console.usbHostOnUsb2.get(), 85);
    EXPECT_EQ (slot.console.multitrackMode.get(), OutputMultiModeType (1));

    // Page edits reach the console's tree.
    state.channels[2].depthSparklePunch.depth.set (55);
    state.inputs[7].microphoneGain.set (33);
    slot.console.multitrackMode.set (OutputMultiModeType (2));
    // The record counts in whole percent while the tree holds a fraction, so 55 becomes 0.55. The
    // comparison uses 0.55f widened to double, since a float widened that way does not equal the
    // double 0.55.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (double)node ({"CHANNEL"}, 2).getProperty ("channelDepth") == (double)0.55f && (int)node ({"INPUTSOURCE"}, 7).getProperty ("inputMicrophoneGain") == 33 && (int)node ({"OUTPUT"}).getProperty ("outputMultiMode") == 2; }));

    // Console edits reach the page's records.
    node ({"CHANNEL"}, 4).setProperty ("channelDepth", 0.705, nullptr);
    // Changed together with the depth above, and one wait covers both. The depth of 0.705 is 70.5
    // percent and has to arrive as 70; 71 would let the wait run out.
    node ({"SYSTEM"}).setProperty ("transferModeType", 1, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return state.channels[4].depthSparklePunch.depth.get() == 70 && slot.console.transferMode.get() == TransferModeType (1); }));
}

// Product 80 has its own device class but shares the Halvex type and record, so reading one
// channel depth is enough to show that the binding was made.
TEST_F (ConsoleBindingFixture, BriskoGetsAHalvexObjectBoundToItsClass2Slot)
{
    const auto key = plugConsole (80, DeviceClass::brisko);
    auto& slot = session->getDeviceState (key);
    ASSERT_NE (dynamic_cast<Halvex*> (slot.device.get()), nullptr);
    ASSERT_TRUE (switchOn (slot));
    EXPECT_EQ (slot.halvex->channels[0].depthSparklePunch.depth.get(), 10);
}

TEST_F (ConsoleBindingFixture, QuelbySlotFollowsTheStreamingConsole)
{
    const auto key = plugConsole (56, DeviceClass::quelby);
    auto& slot = session->getDeviceState (key);
    auto* quelby = dynamic_cast<Quelby*> (slot.device.get());
    ASSERT_NE (quelby, nullptr);
    ASSERT_TRUE (switchOn (slot));

    auto& state = session->getQuelbyState (key);
    EXPECT_EQ (&state, &*slot.quelby);
    EXPECT_EQ (state.presenterSoftware.get(), TdSyncTypes::MiscSystem::PresenterSoftwareType (1));
    EXPECT_EQ (state.wirelessMicrophone.get(), WirelessMicrophoneType (2));
    EXPECT_EQ (state.channels[0].depthSparklePunch.depth.get(), 10);

    // Goes from the page to the console's tree; the mute below takes the opposite way, from tree
    // to record.
    state.presenterMode.set (true);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (bool)node ({"SYSTEM"}).getProperty ("presenterMode"); }));

    node ({"EMERGENCYMUTE"}).setProperty ("emergencyMuteActive", true, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return state.emergencyMuteActive.get(); }));

    // The channel flags are the pages' own: not tied to the object.
    state.pairs[0].paired.set (true);
    EXPECT_FALSE (quelby->channelFlags[0].flag.get());
}

TEST_F (ConsoleBindingFixture, APageFollowingAConsoleChannelKeepsFollowingAfterAReplug)
{
    auto key = plugConsole (48, DeviceClass::halvex, "CON-R");
    auto& slot = session->getDeviceState (key);
    ASSERT_TRUE (switchOn (slot));

    // The listener hangs on the slot's record and not on the Halvex, which is what lets it outlive
    // the object. The vector is declared before the connection, so it is still there when the
    // connection is dropped.
    std::vector<uint8_t> depths;
    sigslot::scoped_connection page = slot.halvex->channels[4].depthSparklePunch.depth.changed.connect ([&] (uint8_t v)
                                                                                                       { depths.push_back (v); });
    int requests = 0;
    sigslot::scoped_connection pageRequest = slot.halvex->channels[4].processing.request.connect ([&]
                                                                                                 { ++requests; });

    // Unplugged and plugged in again: the same key comes back to the same slot.
    consoleHid.reset();
    hid->scan();
    // The key no longer finds a slot, yet the reference taken earlier stays usable, because slots
    // are reused in place.
    ASSERT_EQ (session->findSlotIndex (key), -1);
    key = plugConsole (48, DeviceClass::halvex, "CON-R");
    ASSERT_EQ (&session->getDeviceState (key), &slot);
    // The new object has to be switched on again before it follows the console.
    ASSERT_TRUE (switchOn (slot));

    // Again a half percent: 30.5 arrives as 30. Just the last recorded depth is compared, as
    // connecting may report other values first.
    node ({"CHANNEL"}, 4).setProperty ("channelDepth", 0.305, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !depths.empty() && depths.back() == 30; }));

    // One call must give a count of exactly one: zero would mean a lost connection, two a doubled
    // one.
    slot.halvex->channels[4].processing.request();
    EXPECT_EQ (requests, 1) << "the page's own connection to the request survived";
}

TEST (SessionConsoleBindings, UnbindingLeavesTheSlotsLastValuesAndStopsFollowing)
{
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();
    SyncMultiClient client;
    Halvex halvex (client, hid);

    // The links are declared after the object and both records, so they are destroyed first and do
    // not outlast what they join.
    HalvexConsoleState state;
    ConsoleState console;
    BindingLinks links;
    // Set before binding, so the checks that follow prove that binding copies current values and
    // does not wait for the next change.
    halvex.sources[3].power.set (true);
    halvex.channels[1].equaliser.midGain.set (-4.5f);
    bindConsole (console, halvex, links);
    bindHalvex (state, halvex, links);
    EXPECT_TRUE (state.inputs[3].power.get());
    EXPECT_EQ (state.channels[1].eqMidGain.get(), -4.5f);

    // The sources' own USB host is not mirrored; the hosted source's is.
    halvex.sources[3].usbHost.set (12);
    EXPECT_EQ (state.inputs[3].usbHostOnUsb2.get(), 65535);
    halvex.hostedSource.usbHost.set (56);
    EXPECT_EQ (state.extraInput.usbHostOnUsb2.get(), 56);

    // Clearing the links is followed by a separate call that unbinds the processing part of the
    // record.
    links.clear();
    unbindConsoleProcessing (state);
    // Tries both directions after the cut: the object's 2.0 must not replace the record's -4.5,
    // and switching power off in the record must leave it on in the object.
    halvex.channels[1].equaliser.midGain.set (2.0f);
    EXPECT_EQ (state.channels[1].eqMidGain.get(), -4.5f);
    state.inputs[3].power.set (false);
    EXPECT_TRUE (halvex.sources[3].power.get());
}
