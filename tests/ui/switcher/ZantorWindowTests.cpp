/*
 * Selects, closes and reopens a switcher window against an emulated switcher on loopback, and
 * checks which device it follows and what its audio mixer shows. Setting selectedDeviceUID names
 * the wanted device and, if that has no link, asks once for a connection; activeDeviceUID takes
 * the key when the link is up, and the mixer content binds to that. The link comes up through the
 * message loop, so the tests wait for the key before they look at the content. Losing the link or
 * closing the window empties activeDeviceUID and raises the disconnected overlay.
 */
#include "ZantorWindowRig.h"

#include "core/DeviceClasses.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorAudioMixerComponent.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorLookAndFeelWithTitlebar.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/AudioPanel.h"
#include "ui/switcher/panels/RecStreamViewPanel.h"

using switcher_testing::ZantorWindowFixture;

namespace
{
using UID = BaseSessionInfo::UID;

struct ZantorWindowTest : switcher_testing::ZantorMixerWindowFixture
{

    ZantorAudioMixerComponent& mixer() { return window->getMixer(); }

    /** The switcher reports its show's name; waits (bounded) until the session's copy holds it. */
    void pushShowName (const juce::String& name)
    {
        rig->push (juce::OSCMessage ("/show/name", name));
        // A pushed message arrives later through the message loop, so the model has to be polled.
        // A failed ASSERT in a helper leaves just the helper: the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return rig->model().showName.get() == name; }));
    }
};

/** Counts the slots connected to the signals of a switcher's slot and records that windows
    and their contents subscribe to. */
size_t countSubscriptions (Session::DeviceSlot& slot, ZantorInfo& info)
{
    // The total has no meaning by itself. It is taken before a window exists and again after it is
    // gone, and the two have to be equal.
    return slot.name.changed.num_slots() + slot.zantor->connected.changed.num_slots() + info.showName.changed.num_slots() + info.logsEnabled.changed.num_slots() + info.record.changed.num_slots() + info.live.changed.num_slots() + info.activeTimes.changed.num_slots();
}
} // namespace

TEST_F (ZantorWindowTest, OpeningForADisconnectedSwitcherAsksOnceAndFollowsOnceConnected)
{
    ASSERT_FALSE (rig->slot().zantor->connected.get());
    window->selectedDeviceUID.set (rig->key);

    // The request goes out inside the set() above, before any message is delivered, so the count
    // can be read at once.
    EXPECT_EQ (connectRequests, 1);
    EXPECT_EQ (window->getDeviceName(), "Stage");
    EXPECT_EQ (window->activeDeviceUID.get(), emptySessionKey) << "nothing is followed before the link is up";
    // The veil marks the loss of a switcher that was followed. A first link still on its way
    // leaves it hidden.
    EXPECT_FALSE (mixer().getDisconnectedOverlay().isVisible());

    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_EQ (connectRequests, 1) << "one request, however long the link takes";
    auto received = rig->receivedSince (0, 4);
    // Runs from the end because remove (i) moves the later entries down by one, and those have
    // been looked at already. Meter requests are taken out so that the exact comparison below does
    // not depend on when they arrive.
    for (int i = received.size(); --i >= 0;)
        if (received[i].startsWith ("/meters/")) // the audio mixer meters the followed switcher
            received.remove (i);
    // The order counts as well as the content: the refresh request comes first, then the time, the
    // show and the layouts.
    EXPECT_EQ (received, (juce::StringArray{"/device/refresh", "/device/timeGet", "/show", "/pipLayouts"}));
    EXPECT_FALSE (mixer().getDisconnectedOverlay().isVisible());
}

TEST_F (ZantorWindowTest, TheShowNameFollowsTheFollowedSwitcher)
{
    ASSERT_TRUE (rig->connect());
    pushShowName ("Morning");
    window->selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_EQ (connectRequests, 1) << "the rig's own request; a connected switcher is not asked again";
    EXPECT_EQ (mixer().getShowNameLabel().getText(), "Morning");

    // This change comes after the window has bound its content, while the first name was there
    // beforehand. Together they cover both the initial copy and the later update of the label.
    pushShowName ("Evening");
    EXPECT_EQ (mixer().getShowNameLabel().getText(), "Evening");
}

TEST_F (ZantorWindowTest, ARemovedSwitcherBringsTheVeilAndItsReturnIsFollowed)
{
    ASSERT_TRUE (rig->connect());
    window->selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));

    // Set in the session's copy directly, since the test needs a known text on the label and not
    // its way through the network.
    rig->model().showName.set ("Morning");
    // The dialogue is opened before the switcher goes, so that the overlay has to come to the
    // front over a component added earlier.
    mixer().getDialogues().showDialogue ("PROMPT", "OK", {}, {}, {}, juce::Colours::green, juce::Colours::red);
    ASSERT_TRUE (rig->leave());
    EXPECT_EQ (window->activeDeviceUID.get(), emptySessionKey);
    auto& overlay = mixer().getDisconnectedOverlay();
    EXPECT_TRUE (overlay.isVisible());
    // JUCE paints children in index order, so the last index is the topmost one.
    EXPECT_EQ (mixer().getIndexOfChildComponent (&overlay), mixer().getNumChildComponents() - 1) << "above an open dialogue";
    EXPECT_EQ (mixer().getShowNameLabel().getText(), "Morning") << "the label keeps what it showed";

    // The switcher is found again (loopback gives it the same key) with a new device object,
    // which the window asks to connect.
    auto fresh = std::make_unique<switcher_testing::ZantorSessionRig> (*session);
    // No key is selected again and connect() is not called on the new rig. The window has to
    // notice the return by itself and ask the new device object for its link.
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, fresh->key));
    EXPECT_EQ (fresh->receivedSince (0, 1, "/device/refresh"), juce::StringArray{"/device/refresh"});
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (ZantorWindowTest, ALinkThatDropsBringsTheVeilUntilItIsUpAgain)
{
    ASSERT_TRUE (rig->connect());
    window->selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    auto& overlay = mixer().getDisconnectedOverlay();
    EXPECT_FALSE (overlay.isVisible());

    // The switcher's server drops the link; the switcher stays in the session.
    rig->server.dropClients();
    // The rig learns of the drop through the message loop, so the test waits for the session's
    // connected flag before it looks at the window.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !rig->slot().zantor->connected.get(); }));
    EXPECT_EQ (window->activeDeviceUID.get(), emptySessionKey) << "nothing is followed while the link is down";
    EXPECT_TRUE (overlay.isVisible());

    // Here the rig asks for the new link, not the window. The selection was never cleared, so the
    // connected flag going up is enough for the window to follow again.
    ASSERT_TRUE (rig->connect());
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (ZantorWindowTest, TheSelectedSwitcherIsFollowedNotAnotherOfItsName)
{
    // A microphone listed before the switcher under the switcher's name.
    const auto micId = plug (41, "MIC-1");
    UID micKey{};
    // plug() gives the device's id, while the session is addressed by the full key, so the key is
    // looked up among the connected ones.
    for (const auto& key : session->getConnectedDeviceKeys())
        if (key.id == micId)
            micKey = key;
    ASSERT_NE (micKey, emptySessionKey);
    session->getDeviceState (micKey).name.set ("Stage");
    // A precondition of the test: with the microphone in front, a search that took the first
    // device called "Stage" would end at the microphone.
    ASSERT_EQ (session->getConnectedDeviceKeys().front(), micKey);
    int micRequests = 0;
    counters.emplace_back (session->getDeviceState (micKey).zantor->connectRequested.connect ([&]
                                                                                             { ++micRequests; }));

    window->selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_EQ (micRequests, 0);
    EXPECT_EQ (connectRequests, 1);

    // Selecting the other device of that name never makes it a followed switcher.
    window->selectedDeviceUID.set (micKey);
    // The microphone's key leads to the name "Stage", and the switcher is the one device of its
    // class with that name, so the followed key stays as it was.
    EXPECT_EQ (window->activeDeviceUID.get(), rig->key) << "by name only a switcher is found";
}

TEST_F (ZantorWindowTest, OfTwoSwitchersOfOneNameOnlyTheSelectedIsAskedAndFollowed)
{
    // A second switcher of the same name is listed under another key, before the one the
    // rig serves. Nothing may ever connect to it (no peer of this test is there): it is never
    // selected, and the checks below show that neither the window nor the session asks for it.
    session->getZantorDevices().applyReplies ({{"127.0.0.0", R"(<zantor name="Stage" serial_no="ZT-0002" sw_version="1.2.03.400"/>)", ZantorDevices::wired}});
    // The id in a switcher's key is its network address as a number, so the key can be built here
    // without searching the list.
    const UID otherKey{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.0"), DeviceClass::zantor};
    auto& other = session->getDeviceState (otherKey);
    ASSERT_TRUE (other.device != nullptr);
    // Disarmed as well: should a fault ask it to connect, it has no address to try, and the
    // request count below still shows the fault.
    auto& namesake = dynamic_cast<Zantor&> (*other.device);
    // Zantor inherits a separate host from each of these three clients, so each one is cleared by
    // its qualified name. Clearing one would leave the other two with an address.
    namesake.ZantorOscRemoteControl::host = {};
    namesake.ZantorOscMetersClient::host.set ({});
    namesake.ZantorSFTPClient::host.set ({});
    ASSERT_EQ (other.name.get(), rig->slot().name.get());
    ASSERT_EQ (session->getConnectedDeviceKeys(), (std::vector<UID>{otherKey, rig->key})) << "the namesake is found first by name";
    int otherRequests = 0;
    counters.emplace_back (other.zantor->connectRequested.connect ([&]
                                                                  { ++otherRequests; }));

    window->selectedDeviceUID.set (rig->key);
    EXPECT_EQ (otherRequests, 0) << "the disconnected selection is asked for, not its namesake";
    EXPECT_EQ (connectRequests, 1);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));

    // The namesake's name changes and the followed one's changes: the window stays put.
    other.name.set ("Stage 2");
    rig->push (juce::OSCMessage ("/device/name", juce::String ("Stage 2")));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return rig->slot().name.get() == "Stage 2"; }));
    EXPECT_EQ (window->activeDeviceUID.get(), rig->key);

    // Closing empties the selection, so the set() below is a real change and the choice is made
    // afresh, now with both devices called "Stage 2".
    window->closeButtonPressed();
    window->selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_EQ (otherRequests, 0);
    EXPECT_FALSE (other.zantor->connected.get());
}

TEST_F (ZantorWindowTest, ClosingReleasesTheSwitcherAndReopeningFollowsAgain)
{
    ASSERT_TRUE (rig->connect());
    // The anchor is never put on the desktop and has no parent, so its screen bounds are its own
    // bounds. Its centre is (300 + 200, 200 + 150) = (500, 350), which the window has to share.
    juce::Component anchor;
    anchor.setBounds (300, 200, 400, 300);
    window->selectedDeviceUID.set (rig->key);
    window->showAndBringToFront (anchor);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getBounds().getCentre(), anchor.getScreenBounds().getCentre());
    EXPECT_EQ (mixer().getBounds().getWidth(), 1197);
    EXPECT_EQ (mixer().getBounds().getHeight(), 644);

    // The window keeps its size: pressing maximise must leave it out of full screen, as the mixer
    // is laid out for 1197 by 644.
    window->maximiseButtonPressed();
    EXPECT_FALSE (window->isFullScreen());

    // Closing takes the window off the desktop, empties both keys and raises the veil, all before
    // the call returns. Nothing is delivered between the call and the checks.
    window->closeButtonPressed();
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_EQ (window->selectedDeviceUID.get(), emptySessionKey);
    EXPECT_EQ (window->activeDeviceUID.get(), emptySessionKey);
    EXPECT_TRUE (mixer().getDisconnectedOverlay().isVisible());

    window->selectedDeviceUID.set (rig->key);
    window->showAndBringToFront (anchor);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_FALSE (mixer().getDisconnectedOverlay().isVisible());
    window->closeButtonPressed();
}

TEST_F (ZantorWindowTest, DestroyingThePageLeavesNoConnectionBehind)
{
    ASSERT_TRUE (rig->connect());
    auto& info = rig->model();
    // Taken with the link up and the fixture's own window idle, so the session's own subscriptions
    // are part of the baseline.
    const auto before = countSubscriptions (rig->slot(), info);
    const auto listBefore = session->deviceListChanged.num_slots();
    {
        // Declared before the page, which is handed this property, so that it is destroyed after
        // the page.
        Property_Base<ZantorUIMode> uiMode{ZantorUIMode::overview};
        ZantorSettings page (*session, uiMode, *applicationSettings, &chooser);
        page.setSize (800, 600);
        page.deviceKey.set (rig->key);
        // triggerClick() posts the click, so the handler runs in the message loop below and not in
        // this call.
        page.getAudioMixerButton().triggerClick();
        testing_support::runMessageLoopUntil ([&]
                                              { return page.getAudioMixerWindow().activeDeviceUID.get() == rig->key; },
                                              5000);
        ASSERT_EQ (page.getAudioMixerWindow().activeDeviceUID.get(), rig->key) << "the page's button opens the mixer for its switcher";
        EXPECT_TRUE (page.getAudioMixerWindow().isVisible());
        // Shows that the count does see the page's subscriptions. Without this, the equality at
        // the end would also hold if nothing had ever been connected.
        EXPECT_GT (countSubscriptions (rig->slot(), info), before);
    }
    testing_support::runMessageLoopUntil ([&]
                                          { return countSubscriptions (rig->slot(), info) == before && session->deviceListChanged.num_slots() == listBefore; });
    // The loop above stops as soon as the counts match. Delivering what is still posted shows that
    // no late callback touches the destroyed page or subscribes again.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (countSubscriptions (rig->slot(), info), before);
    EXPECT_EQ (session->deviceListChanged.num_slots(), listBefore);
}

TEST_F (ZantorWindowTest, MixerLayoutAtItsOwnSizeAndNarrow)
{
    // The content is 1197 wide with a margin of 26 at both sides. The view ends at 939 + 232 =
    // 1171 = 1197 - 26, and the label fills the rest from 26 to 939.
    EXPECT_EQ (mixer().getRecStreamView().getBounds(), juce::Rectangle<int> (939, 22, 232, 66));
    EXPECT_EQ (mixer().getShowNameLabel().getBounds(), juce::Rectangle<int> (26, 22, 913, 66));
    EXPECT_EQ (mixer().getAudioPanel().getBounds(), juce::Rectangle<int> (26, 99, 1145, 518));
    EXPECT_TRUE (mixer().getAudioPanel().getMixerPanel().isVisible());
    EXPECT_TRUE (mixer().getAudioPanel().getMixerPanel().active.get());

    ZantorAudioMixerComponent narrow (*session, window->activeDeviceUID);
    narrow.setSize (200, 300);
    // 200 less two margins of 26 leaves 148, too little for the 232 wide view. It keeps its size
    // and is centred over that space, at x = 26 - 42 = -16, and the label gets no width.
    EXPECT_EQ (narrow.getRecStreamView().getBounds(), juce::Rectangle<int> (26 + (148 - 232) / 2, 22, 232, 66));
    EXPECT_EQ (narrow.getShowNameLabel().getWidth(), 0);
}

TEST_F (ZantorWindowTest, AnUnansweredSwitcherLeavesTheContentUnboundAfterOneRequest)
{
    // The fault has to be in place before the selection, because selecting starts the connection.
    rig->server.setFault (emulators::SwitcherOscServer::Fault::silent);
    window->selectedDeviceUID.set (rig->key);
    EXPECT_EQ (connectRequests, 1);
    const auto start = juce::Time::getMillisecondCounter();
    // The link is up and its first request reached the switcher, which never answers.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return rig->server.getReceivedAddresses().contains ("/device/refresh"); }));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    // The counter is unsigned, so the difference stays right even if it wraps between the two
    // readings.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u) << "the message thread stays free";
    // An open socket is not enough to be followed: the switcher has to answer before its key
    // becomes active.
    EXPECT_EQ (window->activeDeviceUID.get(), emptySessionKey);
    EXPECT_EQ (connectRequests, 1);
}
