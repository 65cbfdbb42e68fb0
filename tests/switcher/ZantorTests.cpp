#include "ZantorRemoteControlRig.h"

#include "MessageLoop.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <memory>

using emulators::SwitcherOscServer;
using switcher_testing::describe;
using switcher_testing::receivedFrom;

namespace
{
// The first layout has two rectangles: its second one is the default inset.
const char* const twoRectangleLayouts = R"(<PipLayouts><LayoutGroup name="Inset">
<Layout><Rectangle name="Full" left="0" top="0" scale="100"/><Rectangle name="Inset" left="1344" top="700" scale="30"/></Layout>
</LayoutGroup></PipLayouts>)";

/** One device object for the emulated switcher at 127.0.0.1, found by discovery; its
    answer timer runs on a manual clock, checked every 10 ms. */
struct ZantorRig
{
    explicit ZantorRig (const juce::String& address = "127.0.0.1")
    {
        hid.stopTimer();
        devices.applyReplies ({{address, R"(<zantor name="Stage" serial_no="Z1" sw_version="1.0.04.100"/>)", ZantorDevices::wired}});
        ZantorConnectionSettings settings;
        settings.remoteControl = switcher_testing::emulatorSettings (server.getPort());
        settings.meters = settings.remoteControl;
        settings.answerCheckIntervalMs = 10;
        zantor = std::make_unique<Zantor> (hid, &devices, settings, clock);
        c.emplace_back (zantor->connectionReady.connect ([this]
                                                         { ++ready; }));
        c.emplace_back (zantor->connectionFailed.connect ([this] (const juce::String& text)
                                                          { failures.push_back (text); }));
        key = (int)ZantorDevices::parseIpv4Address (address);
        zantor->commsTarget.set (key);
    }

    ~ZantorRig()
    {
        c.clear();
        zantor.reset();
    }

    /** Connects and waits (bounded) for the answer. */
    bool connectAndAnswer()
    {
        const int before = ready;
        zantor->connectRequested();
        return testing_support::runMessageLoopUntil ([&]
                                                     { return ready > before; });
    }

    /** Asks for the connection and waits (bounded) until it is open, the requests out and
        the answer's wait started, or the connect has failed. */
    void requestConnect()
    {
        const auto failed = failures.size();
        zantor->connectRequested();
        testing_support::runMessageLoopUntil ([&]
                                              { return zantor->ZantorOscRemoteControl::connection.isConnected() || failures.size() > failed; });
    }

    /** Moves the clock on and runs the loop a while with nothing awaited: the check that
        the answer timer reports nothing (yet). */
    void passMs (double ms)
    {
        clock.advanceMs (ms);
        testing_support::pumpMessages (40);
    }

    /** Moves the clock on and waits (bounded) until the answer timer has reported a failure. */
    bool passMsUntilAFailure (double ms)
    {
        const auto before = failures.size();
        clock.advanceMs (ms);
        return testing_support::runMessageLoopUntil ([&]
                                                     { return failures.size() > before; });
    }

    juce::StringArray addressesSince (size_t mark) const
    {
        juce::StringArray a;
        for (const auto& m : receivedFrom (server, mark))
            a.add (m.getAddressPattern().toString());
        return a;
    }

    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    ManualClock clock{1000.0};
    SwitcherOscServer server;
    ZantorDevices devices;
    std::unique_ptr<Zantor> zantor;
    int key = 0;
    int ready = 0;
    std::vector<juce::String> failures;
    std::vector<sigslot::scoped_connection> c;
};
} // namespace

//==============================================================================
TEST (ZantorConnection, AConnectAsksInOrderAndTheAnswerMakesItReadyWithTheInsetOfTheFirstLayout)
{
    ZantorRig rig;
    rig.server.setReplyText ("/pipLayouts", twoRectangleLayouts);
    EXPECT_EQ (rig.zantor->ZantorOscRemoteControl::host, "127.0.0.1");
    EXPECT_EQ (rig.zantor->ZantorOscMetersClient::host.get(), "127.0.0.1");
    EXPECT_EQ (rig.zantor->ZantorSFTPClient::host.get(), "127.0.0.1");

    ASSERT_TRUE (rig.connectAndAnswer());
    EXPECT_EQ (rig.addressesSince (0).joinIntoString (","), "/device/refresh,/device/timeGet,/show,/pipLayouts");
    EXPECT_TRUE (rig.zantor->connected.get());
    EXPECT_TRUE (rig.zantor->enabled.get()) << "the SFTP client runs while connected";
    EXPECT_FLOAT_EQ (rig.zantor->pipInset.scale, 0.3f);
    EXPECT_EQ (rig.zantor->pipInset.x, 1344);
    EXPECT_EQ (rig.zantor->pipInset.y, 700);
    ASSERT_EQ (rig.zantor->layoutGroups.size(), 1u);

    // Answered: no time-out later, however long the clock runs.
    rig.passMs (60000);
    EXPECT_TRUE (rig.failures.empty());
    EXPECT_TRUE (rig.zantor->connected.get());
}

TEST (ZantorConnection, AFirstLayoutWithOneRectangleKeepsTheDefaultInset)
{
    ZantorRig rig; // the emulator's own layouts: one rectangle in the first layout
    ASSERT_TRUE (rig.connectAndAnswer());
    EXPECT_FLOAT_EQ (rig.zantor->pipInset.scale, 0.25f);
    EXPECT_EQ (rig.zantor->pipInset.x, 96);
    EXPECT_EQ (rig.zantor->pipInset.y, 756);
}

// The emulated switcher holds a card and runs a show from it when told to: the program
// learns both on connecting, and without the report there is no card at all.
TEST (ZantorConnection, TheEmulatedSwitchersCardAndShowFileArriveOnConnecting)
{
    {
        ZantorRig rig;
        ASSERT_TRUE (rig.connectAndAnswer());
        EXPECT_FALSE (rig.zantor->diskPresent.get());
    }
    ZantorRig rig;
    rig.server.setStorageReport ("DESK SD", 63864569856ull, 4294967296ull, "Default.zantorx");
    ASSERT_TRUE (rig.connectAndAnswer());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.zantor->diskPresent.get() && rig.zantor->showFile.get().isNotEmpty(); }));
    EXPECT_EQ (rig.zantor->diskName.get(), "DESK SD");
    EXPECT_EQ (rig.zantor->diskTotal.get(), 63864569856ull);
    EXPECT_EQ (rig.zantor->diskUsed.get(), 4294967296ull);
    EXPECT_EQ (rig.zantor->showFile.get(), "Default.zantorx");
}

TEST (ZantorConnection, SilenceTimesOutOnceAndALateAnswerStillMakesItReady)
{
    ZantorRig rig;
    rig.server.setFault (SwitcherOscServer::Fault::silent);
    rig.requestConnect();
    rig.passMs (4999);
    EXPECT_TRUE (rig.failures.empty());
    ASSERT_TRUE (rig.passMsUntilAFailure (1));
    EXPECT_EQ (rig.failures, (std::vector<juce::String>{"Operation timed out"}));
    EXPECT_FALSE (rig.zantor->connected.get());
    rig.passMs (20000);
    EXPECT_EQ (rig.failures.size(), 1u) << "reported once per connect";

    // The answer after all.
    rig.server.setFault (SwitcherOscServer::Fault::none);
    rig.zantor->requestPipLayouts();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.ready == 1; }));
    EXPECT_TRUE (rig.zantor->connected.get());
}

TEST (ZantorConnection, TwoConnectsWithoutAnAnswerEachWaitTheirOwnTime)
{
    ZantorRig rig;
    rig.server.setFault (SwitcherOscServer::Fault::silent);
    rig.requestConnect();
    rig.passMs (3000);
    rig.requestConnect();
    rig.passMs (3000);
    EXPECT_TRUE (rig.failures.empty()) << "the second connect restarted the wait";
    ASSERT_TRUE (rig.passMsUntilAFailure (2000));
    EXPECT_EQ (rig.failures.size(), 1u);
    rig.requestConnect();
    ASSERT_TRUE (rig.passMsUntilAFailure (5000));
    EXPECT_EQ (rig.failures.size(), 2u) << "a new connect can time out again";
}

TEST (ZantorConnection, AReconnectWhileConnectedWaitsForItsOwnAnswer)
{
    ZantorRig rig;
    ASSERT_TRUE (rig.connectAndAnswer());

    // The switcher no longer answers: the reconnect sends the requests again and times out.
    rig.server.setFault (SwitcherOscServer::Fault::silent);
    const auto mark = rig.server.getReceived().size();
    rig.requestConnect();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.server.getReceived().size() >= mark + 4; }));
    EXPECT_EQ (rig.addressesSince (mark).joinIntoString (","), "/device/refresh,/device/timeGet,/show,/pipLayouts");
    EXPECT_TRUE (rig.zantor->connected.get()) << "still connected while waiting";
    ASSERT_TRUE (rig.passMsUntilAFailure (5000));
    EXPECT_EQ (rig.failures, (std::vector<juce::String>{"Operation timed out"}));
    EXPECT_FALSE (rig.zantor->connected.get());

    // Answering again: ready, and the same layouts text still counts.
    rig.server.setFault (SwitcherOscServer::Fault::none);
    ASSERT_TRUE (rig.connectAndAnswer());
    EXPECT_TRUE (rig.zantor->connected.get());
}

TEST (ZantorConnection, ALostAnsweredLinkIsOpenedAgainWithAGrowingWaitUntilTheSwitcherAnswers)
{
    ZantorRig rig;
    ASSERT_TRUE (rig.connectAndAnswer());
    const auto attempts = [&]
    { return rig.server.getAcceptedCount(); };
    // Each attempt is taken and closed at its first message, as a switcher still starting.
    rig.server.setFault (SwitcherOscServer::Fault::closeOnMessage);
    rig.server.dropClients();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !rig.failures.empty(); }));
    EXPECT_EQ (rig.failures, (std::vector<juce::String>{Zantor::relinkingText()}));
    EXPECT_FALSE (rig.zantor->connected.get());
    EXPECT_TRUE (rig.zantor->isRelinking());

    // The waits before each attempt: 0.5 s, 1 s, then 2 s on end.
    for (const double wait : {500.0, 1000.0, 2000.0, 2000.0})
    {
        SCOPED_TRACE (wait);
        const int before = attempts();
        const auto failures = rig.failures.size();
        rig.passMs (wait - 100.0);
        EXPECT_EQ (attempts(), before) << "not yet";
        rig.clock.advanceMs (100.0);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return attempts() == before + 1 && rig.failures.size() > failures; }));
        EXPECT_EQ (rig.failures.back(), Zantor::relinkingText());
    }

    // The switcher answers again: the next attempt makes it ready, and nothing more is tried.
    rig.server.setFault (SwitcherOscServer::Fault::none);
    rig.clock.advanceMs (2000.0);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.zantor->connected.get(); }));
    EXPECT_FALSE (rig.zantor->isRelinking());
    const int settled = attempts();
    rig.passMs (10000.0);
    EXPECT_EQ (attempts(), settled);

    // Lost again, the waits start over; a disconnect request ends the attempts.
    rig.server.dropClients();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.zantor->isRelinking(); }));
    rig.clock.advanceMs (500.0);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.zantor->connected.get(); }));
    rig.server.dropClients();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.zantor->isRelinking(); }));
    rig.zantor->disconnectRequested();
    EXPECT_FALSE (rig.zantor->isRelinking());
    const int stopped = attempts();
    rig.passMs (10000.0);
    EXPECT_EQ (attempts(), stopped);
}

TEST (ZantorConnection, ARetryDuringARelinkTriesAtOnceAndALinkNeverAnsweredIsNotRetried)
{
    ZantorRig rig;
    ASSERT_TRUE (rig.connectAndAnswer());
    rig.server.dropClients();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.zantor->isRelinking(); }));
    // The clock stands: only the request itself can connect.
    ASSERT_TRUE (rig.connectAndAnswer());
    EXPECT_FALSE (rig.zantor->isRelinking());

    // A first connect that is lost before its answer is reported and left to the user.
    ZantorRig fresh;
    fresh.server.setFault (SwitcherOscServer::Fault::closeOnMessage);
    fresh.requestConnect();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !fresh.failures.empty(); }));
    EXPECT_EQ (fresh.failures, (std::vector<juce::String>{"The connection to the switcher was lost"}));
    EXPECT_FALSE (fresh.zantor->isRelinking());
    const int accepted = fresh.server.getAcceptedCount();
    fresh.passMs (10000.0);
    EXPECT_EQ (fresh.server.getAcceptedCount(), accepted);
}

TEST (ZantorConnection, ADisconnectBeforeTheAnswerReportsNothingLater)
{
    ZantorRig rig;
    rig.server.setFault (SwitcherOscServer::Fault::silent);
    rig.requestConnect();
    rig.passMs (1000);
    rig.zantor->disconnectRequested();
    EXPECT_FALSE (rig.zantor->connected.get());
    EXPECT_FALSE (rig.zantor->ZantorOscRemoteControl::connection.isConnected());
    rig.passMs (10000);
    EXPECT_TRUE (rig.failures.empty());

    // A disconnect from ready clears the flag and stops the SFTP client.
    rig.server.setFault (SwitcherOscServer::Fault::none);
    ASSERT_TRUE (rig.connectAndAnswer());
    rig.zantor->disconnectRequested();
    EXPECT_FALSE (rig.zantor->connected.get());
    EXPECT_FALSE (rig.zantor->enabled.get());
    EXPECT_TRUE (rig.failures.empty());
}

TEST (ZantorConnection, AnUnresolvedHostIsIgnoredAndAFailedConnectIsReported)
{
    // Discovery has no record for the target: the hosts stay empty, nothing is tried.
    {
        ZantorRig rig;
        rig.zantor->commsTarget.set (-1);
        rig.zantor->ZantorOscRemoteControl::host = "0.0.0.0";
        rig.zantor->connectRequested();
        rig.passMs (10000);
        EXPECT_TRUE (rig.failures.empty());
        EXPECT_EQ (rig.server.getReceived().size(), 0u);
        EXPECT_EQ (rig.server.getClientCount(), 0);
    }
    // Nothing listens at the address: the failure is reported from the message loop (so a
    // window that subscribes right after asking hears it), with the address.
    ZantorRig rig ("127.0.0.77");
    rig.zantor->connectRequested();
    EXPECT_TRUE (rig.failures.empty());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !rig.failures.empty(); }));
    ASSERT_EQ (rig.failures.size(), 1u);
    EXPECT_TRUE (rig.failures[0].contains ("127.0.0.77")) << rig.failures[0];
    EXPECT_FALSE (rig.zantor->connected.get());
    rig.passMs (10000);
    EXPECT_EQ (rig.failures.size(), 1u);
}

TEST (ZantorConnection, BadAnswersLeaveItNotReadyWithAFailureReported)
{
    struct Case
    {
        const char* what;
        SwitcherOscServer::Fault fault;
        bool reportedBeforeTheTimeOut; // the close is; frames that are no answer only time out
    };
    const Case cases[] = {
        {"frames that hold no OSC packet", SwitcherOscServer::Fault::malformed, false},
        {"a close in the middle of the answer", SwitcherOscServer::Fault::closeOnMessage, true},
    };
    for (const auto& c : cases)
    {
        ZantorRig rig;
        rig.server.setFault (c.fault);
        rig.requestConnect();
        if (c.reportedBeforeTheTimeOut)
        {
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return !rig.failures.empty(); }))
                << c.what;
            rig.passMs (5000);
        }
        else
        {
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return rig.server.getReceived().size() >= 4; }))
                << c.what << ": the requests reached the switcher, which answers each";
            ASSERT_TRUE (rig.passMsUntilAFailure (5000)) << c.what;
        }
        EXPECT_EQ (rig.failures.size(), 1u) << c.what;
        EXPECT_EQ (rig.ready, 0) << c.what;
        EXPECT_FALSE (rig.zantor->connected.get()) << c.what;
    }

    // A layouts reply that is not a string is no answer.
    ZantorRig rig;
    rig.server.setFault (SwitcherOscServer::Fault::silent);
    rig.requestConnect();
    juce::OSCMessage notText ("/pipLayouts");
    notText.addInt32 (1);
    rig.zantor->handleMessage (notText);
    ASSERT_TRUE (rig.passMsUntilAFailure (5000));
    EXPECT_EQ (rig.ready, 0);
    EXPECT_EQ (rig.failures, (std::vector<juce::String>{"Operation timed out"}));
}

//==============================================================================
TEST (ZantorDevice, ButtonPressesAndTheTargetResetSendButtonMessages)
{
    ZantorRig rig;
    ASSERT_TRUE (rig.connectAndAnswer());
    const auto mark = rig.server.getReceived().size();
    rig.zantor->buttons[5].pressed.set (true);
    rig.zantor->buttons[5].pressed.set (false);
    rig.zantor->buttons[7].pressed.set (true);
    rig.zantor->buttons[7].colour.set (3);
    rig.zantor->buttons[9].flash.set (true);
    const auto name = rig.zantor->device.deviceName.get();

    // Suspended: every button clears, the pressed one is released on the wire.
    rig.zantor->commsTarget.set (-1);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.server.getReceived().size() >= mark + 4; }));
    testing_support::pumpMessages (50);
    juce::StringArray sent;
    for (const auto& m : receivedFrom (rig.server, mark))
        sent.add (describe (m));
    EXPECT_EQ (sent.joinIntoString ("\n"), "/device/button i:5 i:1\n/device/button i:5 i:0\n/device/button i:7 i:1\n/device/button i:7 i:0");
    EXPECT_EQ (rig.zantor->buttons[7].colour.get(), 0);
    EXPECT_FALSE (rig.zantor->buttons[9].flash.get());
    EXPECT_EQ (rig.zantor->device.deviceName.get(), name);
    EXPECT_EQ (rig.zantor->ZantorOscRemoteControl::host, "127.0.0.1") << "the hosts are kept";
}

TEST (ZantorDevice, UnnamedAudioSourcesGetTheirDefaultNames)
{
    ZantorRig rig;
    const std::pair<int, const char*> cases[] = {{0, "COMBO 1"}, {3, "WIRELESS 1"}, {9, "HDMI 1"}, {12, "HDMI 2"}, {22, "USB 2"}, {23, "USB 4"}, {25, "CAPTURE APP"}, {26, ""}};
    for (const auto& [index, name] : cases)
    {
        EXPECT_EQ (rig.zantor->audioSources[(size_t)index].name.get(), name) << index;
        rig.zantor->audioSources[(size_t)index].name.set ("Mic");
        rig.zantor->audioSources[(size_t)index].name.set ("");
        EXPECT_EQ (rig.zantor->audioSources[(size_t)index].name.get(), name) << index;
    }
    EXPECT_EQ (Zantor::defaultSourceName (27), "");
    EXPECT_EQ (Zantor::defaultSourceName (-1), "");
}

TEST (ZantorDevice, ProgramSceneFollowsTheTransitionStatusAndSwitchingMode)
{
    ZantorRig rig;
    rig.zantor->sceneTransitionStatus.set ({2, 4, 0, 0});
    EXPECT_EQ (rig.zantor->pgmScene.get(), 4);
    rig.zantor->switchingMode.set (ZantorInfo::switchPreview);
    EXPECT_EQ (rig.zantor->pgmScene.get(), 2);
}

TEST (ZantorDevice, TheShowFolderFollowsTheMediaPathOrIsTheDefault)
{
    ZantorRig rig;
    EXPECT_EQ (rig.zantor->user.get(), "zantor");
    const juce::String defaultFolder ("/home/zantor/Documents/Velk/ZANTOR/ZantorShows/Default/");
    EXPECT_EQ (rig.zantor->showFolder.get(), defaultFolder);
    rig.zantor->mediaPath.set ("/media/usb/Shows/Morning");
    EXPECT_EQ (rig.zantor->showFolder.get(), "/media/usb/Shows/Morning");
    rig.zantor->mediaPath.set ("");
    EXPECT_EQ (rig.zantor->showFolder.get(), defaultFolder);
}
