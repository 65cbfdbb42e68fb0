// The Lumeo page on an emulated Lumeo receiver through the real session and device objects:
// heights with the transmitter sub-pages, the receiver's tiles, the Apply notice with its
// 4 s lock, Discard, and a device-list change while the
// notice is open.

#include "OpenAlert.h"
#include "OstrelPageRig.h"

#include "core/wireless/Pellan2DiskFormatter.h"
#include "ui/wireless/LumeoSettings.h"

using namespace wireless_page_testing;
using namespace ostrel_page_testing;

class LumeoPageRig : public OstrelPageRig
{
protected:
    ~LumeoPageRig() override { lumeo.reset(); }

    LumeoSettings& makeLumeoPage()
    {
        if (engine == nullptr)
            startEngine();
        lumeo = makeLumeoSettings (session(), startDiagnostics, powerTarget, engine->getPellan2DiskFormatter(), pageHidden);
        return *lumeo;
    }

    void showLumeo (UID key)
    {
        lumeo->deviceKey.set (key);
        lumeo->setSize (700, lumeo->getHeight());
    }

    static juce::AlertWindow* openAlert() { return testing_support::openAlert(); }

    struct PendingChange
    {
        UID receiver, transmitter;
    };

    /** A page on a quiet receiver that reports one transmitter, whose LED setting the user
        changed and has not applied yet. */
    PendingChange pendAnLedChangeOnTheFirstTransmitter()
    {
        startEngine();
        const auto rx = plugPellan2 (lumeoReceiverProduct, "LURX-1");
        receiverOf (rx).pollingEnabled.set (false);
        makeLumeoPage();
        showLumeo (rx);
        const auto tx1 = reportTransmitter (rx, 0, 105);
        auto& w = slotOf (tx1).wireless;
        w.ledBrightness.set (w.ledBrightness.get() == WirelessDevice::ledsBright ? WirelessDevice::ledsMid : WirelessDevice::ledsBright);
        session().pendingTransmitterKeys.set ({tx1});
        return {rx, tx1};
    }

    std::unique_ptr<LumeoSettings> lumeo;
};

TEST_F (LumeoPageRig, HeightsFollowTheLumeoTransmittersTheReceiverReports)
{
    startEngine();
    const auto rx = plugPellan2 (lumeoReceiverProduct, "LURX-1");
    receiverOf (rx).pollingEnabled.set (false);
    auto& page = makeLumeoPage();
    showLumeo (rx);
    EXPECT_EQ (page.getHeight(), 160);
    EXPECT_EQ (page.getRoleBadge(), "RX");
    EXPECT_EQ (page.getTransmitterPage (0), nullptr);

    const auto tx1 = reportTransmitter (rx, 0, 105);
    ASSERT_NE (page.getTransmitterPage (0), nullptr);
    EXPECT_EQ (page.getHeight(), 297);
    EXPECT_EQ (page.getTransmitterPage (0)->deviceKey.get(), tx1);
    EXPECT_EQ (page.getTransmitterPage (0)->getRoleBadge(), "TX 1");

    const auto tx2 = reportTransmitter (rx, 1, 105);
    EXPECT_EQ (page.getHeight(), 434);
    page.setSize (700, page.getHeight());
    EXPECT_EQ (page.getTransmitterPage (0)->getBounds(), juce::Rectangle<int> (0, 167, 700, 130));
    EXPECT_EQ (page.getTransmitterPage (1)->getBounds(), juce::Rectangle<int> (0, 304, 700, 130));
    EXPECT_EQ (page.getTransmitterPage (1)->getRoleBadge(), "TX 2");
    EXPECT_EQ (page.getTransmitterPage (1)->getHeight(), 130);
    EXPECT_TRUE (page.getTransmitterPage (1)->getApplyButton().getParentComponent() != nullptr);
    EXPECT_FALSE (page.getTransmitterPage (0)->getRoutingButton().isVisible()) << "receiver tiles only on the receiver page";

    // A transmitter of another type has no sub-page; one leaving takes its sub-page along.
    relayedOf (rx, 1).transmitterType.set (68);
    session().deviceListChanged (tx2);
    EXPECT_EQ (page.getTransmitterPage (1), nullptr);
    EXPECT_EQ (page.getHeight(), 297);
    reportAbsent (rx, 0);
    EXPECT_EQ (page.getHeight(), 160);
}

TEST_F (LumeoPageRig, ReceiverTilesShowSafelyAndWriteOnClick)
{
    startEngine();
    const auto rx = plugPellan2 (lumeoReceiverProduct, "LURX-1");
    receiverOf (rx).pollingEnabled.set (false);
    auto& w = slotOf (rx).wireless;
    w.coarseGain.set (WirelessDevice::CoarseGain (1));
    w.routing.set (VarnelRx::routingSplit);
    unitOf (rx).clearLog();
    auto& page = makeLumeoPage();
    showLumeo (rx);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty()) << "building and binding write nothing";
    EXPECT_EQ (page.getOutputGainButton().getButtonText(), "Med");
    EXPECT_EQ (page.getRoutingButton().getButtonText(), "Split");
    EXPECT_FALSE (page.getNoiseReductionButton().isVisible());

    const struct
    {
        int before, shown, after;
    } gains[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {7, 2, 2}};
    const char* const names[] = {"Low", "Med", "High"};
    for (const auto& c : gains)
    {
        w.coarseGain.set (WirelessDevice::CoarseGain (c.before));
        EXPECT_EQ (page.getOutputGainButton().getButtonText(), names[c.shown]) << c.before;
        clickButton (page.getOutputGainButton());
        EXPECT_EQ ((int)w.coarseGain.get(), c.after) << c.before;
    }

    // Routing: Split and Merged alternate; "Safety" (2) shows its name and a click writes Split.
    clickButton (page.getRoutingButton());
    EXPECT_EQ ((int)w.routing.get(), 1);
    EXPECT_EQ (page.getRoutingButton().getButtonText(), "Merged");
    EXPECT_TRUE (unitHeardWrite (unitOf (rx), 20)) << "the routing reaches the receiver's parameter 20";
    w.routing.set ((VarnelRx::RoutingType)2);
    EXPECT_EQ (page.getRoutingButton().getButtonText(), "Safety");
    clickButton (page.getRoutingButton());
    EXPECT_EQ ((int)w.routing.get(), 0);
    w.routing.set ((VarnelRx::RoutingType)9);
    EXPECT_EQ (page.getRoutingButton().getButtonText(), "") << "a routing outside 0..7 has no name";
}

TEST_F (LumeoPageRig, ApplyNoticeLockAndSyncOfThisSubPageOnly)
{
    startEngine();
    const auto rx = plugPellan2 (lumeoReceiverProduct, "LURX-1");
    receiverOf (rx).pollingEnabled.set (false);
    auto& page = makeLumeoPage();
    showLumeo (rx);
    const auto tx1 = reportTransmitter (rx, 0, 105);
    const auto tx2 = reportTransmitter (rx, 1, 105);
    auto* sub1 = page.getTransmitterPage (0);
    auto* sub2 = page.getTransmitterPage (1);
    ASSERT_NE (sub1, nullptr);
    ASSERT_NE (sub2, nullptr);
    EXPECT_FALSE (sub1->getApplyButton().isVisible());

    // An edit on each sub-page makes both pending.
    for (auto key : {tx1, tx2})
    {
        auto& w = slotOf (key).wireless;
        w.ledBrightness.set (w.ledBrightness.get() == WirelessDevice::ledsBright ? WirelessDevice::ledsMid : WirelessDevice::ledsBright);
    }
    // The session lists the sub-pages whose settings differ from the receiver's copy.
    session().pendingTransmitterKeys.set ({tx1, tx2});
    EXPECT_TRUE (sub1->getApplyButton().isVisible());
    EXPECT_TRUE (sub1->getDiscardButton().isVisible());

    // Apply: the notice, with its one button answering Escape as Return.
    clickButton (sub1->getApplyButton());
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getNumButtons(), 1);
    juce::TextButton* only = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            only = b;
    ASSERT_NE (only, nullptr);
    EXPECT_EQ (only->getButtonText(), "Continue");
    EXPECT_EQ (only->getWidth(), 112);
    EXPECT_TRUE (static_cast<juce::Component&> (*alert).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_FALSE (sub1->getApplyButton().isVisible());
    EXPECT_TRUE (sub1->isApplyLocked());
    EXPECT_TRUE (sub2->getApplyButton().isVisible()) << "only this sub-page was applied";

    // Within the lock a list change that still names the key leaves the buttons hidden...
    sub1->updateApplyButtons ({tx1, tx2});
    EXPECT_FALSE (sub1->getApplyButton().isVisible());
    // ...after it, they come back while the key is listed.
    sub1->timerCallback();
    sub1->updateApplyButtons ({tx1, tx2});
    EXPECT_TRUE (sub1->getApplyButton().isVisible());

    // Discard restores both sub-pages from the receiver's copies and empties the list.
    clickButton (sub2->getDiscardButton());
    EXPECT_TRUE (session().pendingTransmitterKeys.get().empty());
    EXPECT_FALSE (sub1->getApplyButton().isVisible());
    EXPECT_FALSE (sub2->getApplyButton().isVisible());
}

TEST_F (LumeoPageRig, ADeviceListChangeCancelsAnOpenNoticeAndSendsNothing)
{
    const auto pending = pendAnLedChangeOnTheFirstTransmitter();
    const auto rx = pending.receiver;
    const auto tx1 = pending.transmitter;
    auto& page = *lumeo;
    clickButton (page.getTransmitterPage (0)->getApplyButton());
    ASSERT_NE (openAlert(), nullptr);
    unitOf (rx).clearLog();

    // The sub-pages are rebuilt: the notice ends with result 0 and draws with nothing gone.
    session().deviceListChanged (tx1);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_NE (page.getTransmitterPage (0), nullptr) << "rebuilt";
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty()) << "a cancelled notice sends nothing";
    EXPECT_EQ (session().pendingTransmitterKeys.get().size(), 1u);

    // Another device on the container: the page lets go, and its notice with it.
    clickButton (page.getTransmitterPage (0)->getApplyButton());
    ASSERT_NE (openAlert(), nullptr);
    showLumeo (emptySessionKey);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_EQ (page.getRoleBadge(), "");
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());
}

TEST_F (LumeoPageRig, ARebindCancelsASubPagesNoticeButNoOtherWindowsQuestion)
{
    const auto pending = pendAnLedChangeOnTheFirstTransmitter();
    const auto rx = pending.receiver;
    auto& page = *lumeo;

    testing_support::OtherWindowsQuestion question ("Erase", "Cancel", "Erase");
    auto& other = question.window;
    const int& otherResult = question.result;

    clickButton (page.getTransmitterPage (0)->getApplyButton());
    juce::Component::SafePointer<juce::AlertWindow> notice (openAlert());
    ASSERT_NE (notice.getComponent(), nullptr);
    ASSERT_NE (notice.getComponent(), other.getComponent());
    unitOf (rx).clearLog();

    showLumeo (emptySessionKey);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (notice.getComponent(), nullptr) << "the sub-page's notice goes with the page";
    ASSERT_NE (other.getComponent(), nullptr);
    EXPECT_TRUE (other->isCurrentlyModal());
    EXPECT_EQ (otherResult, -1);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());

    other->exitModalState (0);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (otherResult, 0);
}

TEST_F (LumeoPageRig, ARecordingEditIsHeldAndListedAndApplyReachesTheTransmitter)
{
    startEngine();
    const auto rx = plugPellan2 (lumeoReceiverProduct, "LURX-1");
    receiverOf (rx).pollingEnabled.set (false);
    auto& page = makeLumeoPage();
    showLumeo (rx);
    const auto tx1 = reportTransmitter (rx, 0, 105);
    auto* sub = page.getTransmitterPage (0);
    ASSERT_NE (sub, nullptr);
    unitOf (rx).clearLog();

    // The LEDs are linked straight through to the receiver's copy: a click reaches the
    // receiver at once and lists nothing.
    clickButton (sub->getLedsButton());
    EXPECT_FALSE (unitOf (rx).parameterWrites().empty());
    EXPECT_TRUE (session().pendingTransmitterKeys.get().empty());
    EXPECT_FALSE (sub->getApplyButton().isVisible());

    // A recording-mode edit is held in the slot and listed.
    auto& w = slotOf (tx1).wireless;
    w.recordingMode.set (WirelessTxDevice::recordingAlways);
    EXPECT_EQ (session().pendingTransmitterKeys.get(), std::vector<UID> ({tx1}));
    EXPECT_TRUE (sub->getApplyButton().isVisible());
    EXPECT_NE (relayedOf (rx, 0).recordingMode.get(), WirelessTxDevice::recordingAlways);

    // Apply writes it to the transmitter object and to the receiver unit.
    unitOf (rx).clearLog();
    clickButton (sub->getApplyButton());
    ASSERT_NE (openAlert(), nullptr);
    EXPECT_TRUE (static_cast<juce::Component&> (*openAlert()).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (relayedOf (rx, 0).recordingMode.get(), WirelessTxDevice::recordingAlways);
    EXPECT_FALSE (unitOf (rx).parameterWrites().empty());
    EXPECT_FALSE (sub->getApplyButton().isVisible());
}
