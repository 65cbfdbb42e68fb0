// The console device object end to end against emulated consoles behind the virtual HID
// backend: attaching, the link coming up and the `synced` flag, every bridge pulling its
// value, edits travelling both ways, replugging, two consoles on one client, the drive
// claim and eject, a link that cannot start, and bad input from a console.

#include "MessageLoop.h"
#include "devices/console/Halvex.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/DriveMatcher.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using testing_support::runMessageLoopUntil;

namespace
{
HidSyncMultiClientConnection::Timing quickTiming()
{
    HidSyncMultiClientConnection::Timing t;
    t.transmitWaitMs = 5;
    return t;
}

/** One emulated console plugged into a shared backend. */
struct EmulatedConsole
{
    EmulatedConsole (emulators::VirtualHidBackend& backend, juce::ValueTree state, emulators::HidConsoleEmulator::Options options)
        : console (std::make_unique<emulators::ConsoleEmulator> (state))
        , hid (std::make_unique<emulators::HidConsoleEmulator> (backend, *console, options))
    {
    }

    juce::ValueTree node (const SyncNodePath& path, int index = -1) const { return console->findNode (path, index); }

    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<emulators::HidConsoleEmulator> hid;
};

/** Answers drive questions from a table of mount points; can be told to fail. */
struct FakeDriveMatcher : DriveMatcher
{
    bool matchVolumeToDevicePath (const juce::String& drive, const juce::String& serial, bool& matched) override
    {
        asked.add (drive);

        if (failOn.contains (drive))
            return false;

        matched = owners[drive] == serial;
        return true;
    }

    std::map<juce::String, juce::String> owners;
    juce::StringArray failOn;
    juce::StringArray asked;
};

/** Keeps every line logged while it is installed. */
struct CapturedLog : juce::Logger
{
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (message);
    }

    bool contains (const juce::String& text)
    {
        const std::lock_guard<std::mutex> guard (lock);
        return std::any_of (lines.begin(), lines.end(), [&] (const juce::String& line)
                            { return line.contains (text); });
    }

    std::mutex lock;
    juce::StringArray lines;
};

juce::ValueTree secondConsoleState()
{
    auto state = emulators::consoleShapedState();
    state.getChildWithName ("CHANNEL").setProperty ("channelDepth", 0.905, nullptr);
    state.getChildWithName ("OUTPUT").setProperty ("outputMultiMode", 3, nullptr);
    return state;
}

struct ConsoleDevice : ::testing::Test
{
    ConsoleDevice()
    {
        devices.stopTimer();
        devices.scan();
    }

    /** Attaches the object and switches it on; true once it is synced. */
    bool bringUp (SyncTreeDevice& device, int id)
    {
        device.commsTarget = id;
        device.active = true;
        return runMessageLoopUntil ([&]
                                    { return device.synced.get(); });
    }

    /** Makes the first console's writes hang, then changes the console: true once its link's
        transmit thread is held inside that change's write. */
    bool holdAWrite (Halvex& console)
    {
        auto& device = first.hid->device();
        auto faults = device.faults();
        faults.writeTimesOut = true;
        device.setFaults (faults);
        console.channels[2].tone.depth = 55;
        return runMessageLoopUntil ([&]
                                    { return device.writesHanging() > 0; });
    }

    emulators::VirtualHidBackend backend;
    EmulatedConsole first{backend, emulators::consoleShapedState(), {}};
    EmulatedConsole second{backend, secondConsoleState(), {"virtual-console-2", 79, "BRK-EMU-0002", 0x0100, 125, 32}};
    HidDevices devices{backend};
    SyncMultiClient client;
    FakeDriveMatcher matcher;
    juce::StringArray ejected;
    std::unique_ptr<Halvex> halvex = makeHalvex();

    std::unique_ptr<Halvex> makeHalvex()
    {
        auto h = std::make_unique<Halvex> (client, devices, quickTiming());
        h->setDriveMatcher (&matcher);
        h->setDriveEjector ([this] (const juce::String& drive)
                            {
                                ejected.add (drive);
                                return true; });
        return h;
    }
};
} // namespace

TEST_F (ConsoleDevice, BecomesSyncedAndEveryBridgePullsItsValue)
{
    const int id = first.hid->deviceId();
    halvex->commsTarget = id;
    EXPECT_TRUE (devices.isOpen (id)) << "the object leases its device";
    EXPECT_EQ (client.getNumConnections(), 1u);
    EXPECT_FALSE (halvex->synced.get());

    halvex->active = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex->synced.get(); }));

    EXPECT_EQ (halvex->channels[0].tone.depth.get(), 10);
    EXPECT_EQ (halvex->channels[8].tone.depth.get(), 90);
    EXPECT_FALSE (halvex->channels[1].tone.enabled.get());
    EXPECT_EQ (halvex->hostedChannel.tone.depth.get(), 100);
    EXPECT_EQ (halvex->sources[15].microphoneGain.get(), 25);
    EXPECT_EQ (halvex->sources[15].level.get(), 75.0f);
    EXPECT_EQ (halvex->hostedSource.usbHost.get(), 85);
    EXPECT_EQ (halvex->hostedSource.digitalGain.get(), 49);
    EXPECT_EQ (halvex->eqModes.low.get(), TdSyncTypes::EqParam::EQParamMode (1));
    EXPECT_EQ (halvex->usbHostOnUsb2.get(), 85);
    EXPECT_EQ (halvex->outputMultiMode.get(), OutputMultiModeType (1));
    EXPECT_EQ (halvex->output.outputMultiMode.get(), OutputMultiModeType (1));
}

TEST_F (ConsoleDevice, EditsTravelBothWays)
{
    ASSERT_TRUE (bringUp (*halvex, first.hid->deviceId()));

    halvex->channels[2].tone.depth = 55;
    halvex->sources[7].microphoneGain = 33;
    halvex->outputMultiMode = OutputMultiModeType (2);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (double)first.node ({"CHANNEL"}, 2).getProperty ("channelDepth") == (double)0.55f && (int)first.node ({"INPUTSOURCE"}, 7).getProperty ("inputMicrophoneGain") == 33 && (int)first.node ({"OUTPUT"}).getProperty ("outputMultiMode") == 2; }));

    first.node ({"CHANNEL"}, 4).setProperty ("channelDepth", 0.705, nullptr);
    first.node ({"SYSTEM"}).setProperty ("usbHostOnUsb2", 56, nullptr);
    first.node ({"SYSTEM"}).setProperty ("transferModeType", 1, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex->channels[4].tone.depth.get() == 70 && halvex->hostedSource.usbHost.get() == 56 && halvex->usbHostOnUsb2.get() == 56 && halvex->transferMode.get() == TransferModeType (1); }));
}

TEST_F (ConsoleDevice, SettingTheSameTargetAgainChangesNothing)
{
    const int id = first.hid->deviceId();
    ASSERT_TRUE (bringUp (*halvex, id));
    const auto opened = first.hid->device().timesOpened();

    halvex->commsTarget = id;
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (halvex->synced.get());
    EXPECT_EQ (first.hid->device().timesOpened(), opened);
    EXPECT_EQ (client.getNumConnections(), 1u);
}

TEST_F (ConsoleDevice, AReplugReusesTheConnectionAndSyncsAgain)
{
    const int id = first.hid->deviceId();
    ASSERT_TRUE (bringUp (*halvex, id));
    const auto connection = halvex->getConnection();

    // Suspension: the object lets go of the device and is no longer synced.
    halvex->commsTarget = -1;
    EXPECT_FALSE (halvex->synced.get());
    EXPECT_FALSE (devices.isOpen (id));

    halvex->commsTarget = id;
    EXPECT_FALSE (halvex->synced.get()) << "the tree still holds the old state, but nothing arrived yet";
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex->synced.get(); }))
        << "still in use, the console comes back without a change of `active`";
    EXPECT_EQ (halvex->getConnection(), connection);
    EXPECT_EQ (client.getNumConnections(), 1u);

    // The session drops the slot and builds a new object for the same device.
    halvex.reset();
    EXPECT_FALSE (devices.isOpen (id));
    halvex = makeHalvex();
    ASSERT_TRUE (bringUp (*halvex, id));
    EXPECT_EQ (halvex->getConnection(), connection);
    EXPECT_EQ (client.getNumConnections(), 1u);
    EXPECT_EQ (halvex->channels[0].tone.depth.get(), 10);
}

TEST_F (ConsoleDevice, ActiveBeforeTheTargetStartsTheLinkOnceTheTargetIsKnown)
{
    halvex->active = true;
    testing_support::deliverPostedMessages();
    EXPECT_EQ (client.getNumConnections(), 0u);
    EXPECT_FALSE (halvex->synced.get());

    halvex->commsTarget = first.hid->deviceId();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex->synced.get(); }));
}

TEST_F (ConsoleDevice, ALinkThatCannotStartLeavesTheConsoleInactiveUntilItIsSwitchedOnAgain)
{
    // The threads of the previous run get little time to end, and its transmit thread is
    // held inside a write that hangs.
    auto timing = quickTiming();
    timing.previousRunEndWaitMs = 50;
    Halvex console (client, devices, timing);
    ASSERT_TRUE (bringUp (console, first.hid->deviceId()));
    auto* link = dynamic_cast<HidSyncMultiClientConnection*> (console.getConnection().get());
    ASSERT_NE (link, nullptr);

    auto& device = first.hid->device();
    ASSERT_TRUE (holdAWrite (console));

    console.active = false;
    {
        CapturedLog log;
        console.active = true;
        // The start waits on the message loop for the earlier threads, up to the limit.
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return !console.active.get(); }));
        EXPECT_TRUE (log.contains ("not active"));
    }
    EXPECT_FALSE (console.active.get()) << "without a link the console is not in use";
    EXPECT_FALSE (link->isStarted());
    EXPECT_FALSE (client.getActiveIndex().has_value());
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (console.synced.get());

    // Once the hanging write has ended, the next activation brings the link up.
    device.setFaults ({});
    device.releaseBlockedWrites();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !link->areThreadsRunning(); }));
    console.active = true;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return console.synced.get(); }));
    EXPECT_TRUE (console.active.get());
}

TEST_F (ConsoleDevice, SwitchedOffWhileItsStartWaitsTheConsoleStaysDownOnceTheHungWriteEnds)
{
    Halvex console (client, devices, quickTiming());
    ASSERT_TRUE (bringUp (console, first.hid->deviceId()));
    auto* link = dynamic_cast<HidSyncMultiClientConnection*> (console.getConnection().get());
    ASSERT_NE (link, nullptr);

    auto& device = first.hid->device();
    ASSERT_TRUE (holdAWrite (console));
    device.setFaults ({});

    console.active = false;
    console.active = true;
    EXPECT_TRUE (console.isStartPending()) << "the start waits for the hung write";
    console.active = false;
    EXPECT_FALSE (console.isStartPending());

    const auto received = first.console->received.size();
    device.releaseBlockedWrites();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !link->areThreadsRunning(); }));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (link->isStarted());
    EXPECT_FALSE (client.getActiveIndex().has_value());
    EXPECT_FALSE (console.synced.get());
    EXPECT_EQ (first.console->received.size(), received) << "nothing goes out to a console switched off";
}

TEST_F (ConsoleDevice, OnlyTheConsoleWhoseConnectionIsActiveIsSynced)
{
    auto other = makeHalvex();
    ASSERT_TRUE (bringUp (*halvex, first.hid->deviceId()));

    other->commsTarget = second.hid->deviceId();
    other->active = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return other->synced.get(); }));
    EXPECT_FALSE (halvex->synced.get()) << "the shared tree now holds the other console's state";
    EXPECT_EQ (other->channels[0].tone.depth.get(), 90);
    EXPECT_EQ (other->outputMultiMode.get(), OutputMultiModeType (3));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (halvex->synced.get());
    EXPECT_EQ (halvex->channels[0].tone.depth.get(), 10) << "its records keep its own console's values";

    halvex->channels[0].tone.depth = 20;
    // An edit of the synced console's own goes the same way after it: once it has arrived,
    // an earlier one would have arrived too.
    testing_support::deliverPostedMessages();
    other->outputMultiMode = OutputMultiModeType (2);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)second.node ({"OUTPUT"}).getProperty ("outputMultiMode") == 2; }));
    EXPECT_EQ ((double)second.node ({"CHANNEL"}, 0).getProperty ("channelDepth"), 0.905) << "nothing reaches the other console";

    // Switching the second console off fails over to the first, which asks for its state again.
    other->active = false;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex->synced.get(); }));
    EXPECT_FALSE (other->synced.get());
    EXPECT_EQ (halvex->channels[0].tone.depth.get(), 10) << "the console's state replaces the edit made while not synced";
    EXPECT_EQ (client.getNumConnections(), 2u);
}

TEST_F (ConsoleDevice, BadInputFromTheConsoleLeavesTreeAndRecordsIntact)
{
    ASSERT_TRUE (bringUp (*halvex, first.hid->deviceId()));
    const auto before = client.getRoot().createCopy();

    // An absurd announced length, then a short message that is not a valid change.
    first.hid->sendRawReport ({0xf0, 0xff, 0xff, 0x7f, 0x01, 0x02});
    first.hid->sendRawReport ({0x06, 0x00, 0x00, 0x00, 0x01, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f});
    // Taken by the host's reader: what it made of them is posted, and delivered here.
    ASSERT_TRUE (first.hid->waitUntilSent (2000));
    ASSERT_TRUE (testing_support::deliverPostedMessages());

    EXPECT_TRUE (client.getRoot().isEquivalentTo (before));
    EXPECT_TRUE (halvex->synced.get());
    EXPECT_EQ (halvex->channels[0].tone.depth.get(), 10);

    first.node ({"CHANNEL"}, 0).setProperty ("channelDepth", 0.305, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex->channels[0].tone.depth.get() == 30; }))
        << "the link still works";
}

TEST_F (ConsoleDevice, ClaimsItsDriveOnlyWhileActiveAndEjectsItWhenTheModeChanges)
{
    const int id = first.hid->deviceId();
    matcher.owners["/media/a"] = "HVX-EMU-0001";
    matcher.owners["/media/b"] = "someone else";
    matcher.owners["/media/c"] = "HVX-EMU-0001";
    juce::StringArray claimed;

    EXPECT_TRUE (halvex->updateMassStorageDrive ({"/media/b/Tandrel"}, {}, claimed)) << "no device: nothing to do";
    EXPECT_TRUE (matcher.asked.isEmpty());

    halvex->commsTarget = id;
    EXPECT_TRUE (halvex->updateMassStorageDrive ({"/media/a/Tandrel"}, {}, claimed));
    EXPECT_TRUE (claimed.isEmpty()) << "not claimed while inactive";

    ASSERT_TRUE (bringUp (*halvex, id));
    EXPECT_TRUE (halvex->updateMassStorageDrive ({"/media/b/Tandrel", "/media/a/Tandrel"}, {}, claimed));
    EXPECT_EQ (claimed, juce::StringArray ("/media/a/Tandrel"));
    EXPECT_EQ (halvex->transferMode.get(), TransferModeType (1));
    EXPECT_EQ (halvex->massStorageDrive.get(), "/media/a/Tandrel");
    EXPECT_TRUE (ejected.isEmpty());

    EXPECT_TRUE (halvex->updateMassStorageDrive ({}, {"/media/c/pads"}, claimed));
    EXPECT_EQ (ejected, juce::StringArray ("/media/a")) << "the drive recorded before is ejected first";
    EXPECT_EQ (halvex->massStorageDrive.get(), "/media/c/pads");
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)first.node ({"SYSTEM"}).getProperty ("transferModeType") == 2; }));

    matcher.failOn.add ("/media/b");
    claimed.clear();
    EXPECT_FALSE (halvex->updateMassStorageDrive ({"/media/c/Tandrel"}, {"/media/b/pads"}, claimed));
    EXPECT_EQ (claimed, juce::StringArray ("/media/c/Tandrel")) << "what was examined before the failure stays claimed";
}

TEST_F (ConsoleDevice, TheFactoryStepsLeaveTheObjectIdleUntilItIsSwitchedOn)
{
    halvex->active = false;
    halvex->synced = false;
    halvex->commsTarget = first.hid->deviceId();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (halvex->synced.get());
    EXPECT_FALSE (client.getActiveIndex().has_value()) << "the connection is added but not started";
}
