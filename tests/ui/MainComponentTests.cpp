// The main component over a real engine and session, with emulated devices plugged into the
// virtual HID and USB backends: its children and layout, the no-device state, the selection
// it keeps honest, the device list it offers the sidebar, back navigation and the space bar.

#include "MainComponentRig.h"
#include "SwitcherFromSidebar.h"
#include "knobs/DisplayPointer.h"

#include "audio/players/FilePlayer.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessTxThruDevice.h"
#include "emulators/LocalPeer.h"
#include "emulators/switcher/SwitcherEmulator.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "media/CorvaneContents.h"
#include "switcher/Zantor.h"
#include "ui/common/AppColours.h"
#include "ui/common/FillComponent.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ResetDeviceLockout.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/common/WirelessNames.h"
#include "ui/shell/CorvaneLookAndFeelWithTitlebar.h"
#include "ui/shell/CorvaneUpdateWindow.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OnboardRecordingsWindow.h"

#include "support/RenderProbe.h"

#include <algorithm>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using UID = BaseSessionInfo::UID;
const UID mainTestNone{-1, 0};

std::string mainTestKeys (const std::vector<UID>& keys)
{
    std::string text;
    for (const auto& k : keys)
        text += "(" + std::to_string (k.id) + "," + std::to_string (k.deviceClass) + ") ";
    return text;
}
} // namespace

// ---- children and layout -----------------------------------------------------------------

TEST_F (MainComponentRig, CoversLieInTheirOrderOverTheWholeWindowOrThePageArea)
{
    auto& c = makeComponent();
    EXPECT_EQ (c.getWidth(), 1200);
    EXPECT_EQ (c.getHeight(), 649);
    EXPECT_TRUE (c.isOpaque());

    // Bottom to top.
    const std::vector<juce::Component*> order{&c.getNoDevicesOverlay(), &c.getDimmer(), &c.getJobOverlay(), &c.getResetLockout(),
                                              &c.getNewVersionDialog(), &c.getUpdateWindow(), &c.getSyncingOverlay()};
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT (c.getIndexOfChildComponent (order[i]), c.getIndexOfChildComponent (order[i + 1])) << i;
    for (auto* child : order)
        EXPECT_EQ (child->getParentComponent(), &c);

    struct Case
    {
        int width, height;
        juce::Rectangle<int> pageArea;
    };
    const Case cases[] = {
        {1200, 649, {311, 0, 889, 649}},
        {800, 500, {311, 0, 489, 500}},
        {311, 400, {311, 0, 0, 400}},
        {250, 400, {250, 0, 0, 400}}, // narrower than the sidebar: the page area has no width
    };
    for (const auto& size : cases)
    {
        c.setSize (size.width, size.height);
        const juce::Rectangle<int> whole (0, 0, size.width, size.height);
        EXPECT_EQ (c.getNoDevicesOverlay().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getDimmer().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getJobOverlay().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getNewVersionDialog().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getUpdateWindow().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getResetLockout().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getSyncingOverlay().getBounds(), size.pageArea) << size.width;
    }
}

TEST_F (MainComponentRig, DimmingLayerFollowsTheMaintenanceWindowFlag)
{
    auto& c = makeComponent();
    auto& dimmer = c.getDimmer();
    EXPECT_FALSE (dimmer.isVisible());
    EXPECT_EQ (dimmer.colour.get(), juce::Colour (0x99000000u));

    modalWindowShown.set (true);
    EXPECT_TRUE (dimmer.isVisible());
    modalWindowShown.set (false);
    EXPECT_FALSE (dimmer.isVisible());

    // The onboard recordings window is one of the maintenance windows.
    c.getOnboardRecordingsWindow().shown.set (true);
    EXPECT_TRUE (modalWindowShown.get());
    EXPECT_TRUE (dimmer.isVisible());
    c.getOnboardRecordingsWindow().shown.set (false);
    EXPECT_FALSE (modalWindowShown.get());
}

// ---- no device ----------------------------------------------------------------------------

TEST_F (MainComponentRig, WithoutDevicesTheOverlayCoversAllUntilLocalRecordingsAreSet)
{
    auto& c = makeComponent();
    EXPECT_TRUE (c.getNoDevicesOverlay().isVisible());
    EXPECT_EQ (frameColour.get(), AppColours::get (32));

    {
        const auto image = renderComponent (c);
        KeepRenderOnFailure keep (image, "no-device");
        EXPECT_TRUE (coloursClose (pixelAt (image, 5, 5), AppColours::get (32))) << argbText (pixelAt (image, 5, 5));
        // The ring of the picture (centred, top 188) in its light grey, the band below in white text.
        const auto ring = pixelAt (image, 600, 188 + 10);
        EXPECT_TRUE (coloursClose (ring, juce::Colour (0xffeaeaeau), 40)) << argbText (ring);
        int lit = 0;
        for (int x = 0; x < 1200; ++x)
            for (int y = 431; y < 452; ++y)
                lit += pixelAt (image, x, y).getBrightness() > 0.5f ? 1 : 0;
        EXPECT_GT (lit, 50) << "the message is drawn in the band";
        for (int x = 0; x < 1200; x += 7)
            EXPECT_TRUE (coloursClose (pixelAt (image, x, 470), AppColours::get (32))) << "nothing below the band, x " << x;
    }

    settings->LocalContentsPath = folder.dir.getFullPathName();
    EXPECT_FALSE (c.getNoDevicesOverlay().isVisible());
    EXPECT_EQ (frameColour.get(), AppColours::get (28));

    settings->LocalContentsPath = juce::String();
    EXPECT_TRUE (c.getNoDevicesOverlay().isVisible());
    EXPECT_EQ (frameColour.get(), AppColours::get (32));
}

TEST_F (MainComponentRig, APluggedDeviceHidesTheOverlayAndItsLeavingShowsItAgain)
{
    auto& c = makeComponent();
    ASSERT_TRUE (c.getNoDevicesOverlay().isVisible());

    const auto mic = plugMic (53, "MIC-A");
    ASSERT_TRUE (session().getDeviceState (mic).present.get());
    EXPECT_FALSE (c.getNoDevicesOverlay().isVisible()) << "the session's list change refreshes the list";
    EXPECT_EQ (frameColour.get(), AppColours::get (28));

    mics.clear();
    hid().scan();
    EXPECT_TRUE (c.getNoDevicesOverlay().isVisible());
    EXPECT_EQ (frameColour.get(), AppColours::get (32));
}

// ---- the selection ------------------------------------------------------------------------

TEST_F (MainComponentRig, UnpluggingTheSelectedMicrophoneDropsSelectionAndPage)
{
    const auto mic = plugMic (53, "MIC-A");
    const auto other = plugMic (24, "MIC-B");
    makeComponent();

    engine->selectedDevice.set (mic);
    EXPECT_EQ (engine->pageDevice.get(), mic) << "a microphone shows its page";

    // Another device leaving keeps the selection.
    mics[1].reset();
    hid().scan();
    EXPECT_EQ (session().findSlotIndex (other), -1);
    EXPECT_EQ (engine->selectedDevice.get(), mic);

    mics[0].reset();
    hid().scan();
    EXPECT_EQ (engine->selectedDevice.get(), mainTestNone);
    EXPECT_EQ (engine->pageDevice.get(), mainTestNone);
}

TEST_F (MainComponentRig, SelectingADeviceSetsItsPageUnlessItHasNone)
{
    startEngine();
    const auto mic = plugMic (53, "MIC-A");
    const auto transmitter = plugUnit (45, "TX-1"); // class 6
    const auto receiver = plugUnit (46, "RX-1");    // class 5
    ASSERT_EQ (transmitter.deviceClass, DeviceClass::pellan2Tx);
    ASSERT_EQ (receiver.deviceClass, DeviceClass::pellan2Rx);
    settings->LocalContentsPath = folder.dir.getFullPathName();
    makeComponent();

    struct Case
    {
        const char* name;
        UID selected;
        UID page;
    };
    const Case cases[] = {
        {"microphone", mic, mic},
        {"receiver", receiver, receiver},
        {"transmitter", transmitter, mainTestNone},
        {"local recordings", MainComponent::localRecordingsKey, mainTestNone},
        {"nothing", mainTestNone, mainTestNone},
    };
    for (const auto& c : cases)
    {
        engine->getContents().selectedIndex.set (3);
        engine->selectedDevice.set (c.selected);
        EXPECT_EQ (engine->pageDevice.get(), c.page) << c.name;
        EXPECT_EQ (engine->getContents().selectedIndex.get(), -1) << c.name << ": the recording selection is dropped";
    }

    // A device arriving later leaves the local recordings selected.
    engine->selectedDevice.set (MainComponent::localRecordingsKey);
    plugMic (28, "MIC-C");
    EXPECT_EQ (engine->selectedDevice.get(), MainComponent::localRecordingsKey);
}

TEST_F (MainComponentRig, WatchdogSelectsARequestedDeviceThatShowsUpWithinItsGrace)
{
    struct Case
    {
        const char* name;
        uint16_t productId;
        int plugAtMs; // -1: never
        bool selected;
        int finishedByMs;
        bool detached = false; // the application suspended once the device is plugged
    };
    const Case cases[] = {
        {"transmitter listed after 6 s", 45, 6000, true, 6000},
        {"transmitter listed after 11 s", 45, 11000, false, 10100},
        {"transmitter listed but its object not talking to it", 45, 0, false, 10100, true},
        {"receiver listed after 2 s", 46, 2000, true, 2000},
        {"receiver listed after 3.5 s", 46, 3500, false, 3100},
        {"receiver present at once waits the settling second", 46, 0, true, 1000},
        {"never listed", 53, -1, false, 3100},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        units.clear();
        mics.clear();
        if (engine == nullptr)
            startEngine();
        hid().scan();
        auto& main = component == nullptr ? makeComponent() : *component;
        engine->selectedDevice.set (mainTestNone);

        const juce::String serial = juce::String ("W-") + juce::String (c.productId) + "-" + juce::String (c.plugAtMs);
        const auto key = keyFor (c.productId, serial);
        main.pendingDevice.set (key);
        ASSERT_TRUE (main.isTimerRunning());

        int finishedAt = -1;
        for (int t = 0; t <= 12000 && finishedAt < 0; t += 100)
        {
            if (t == c.plugAtMs)
            {
                if (c.productId == 53)
                    plugMic (c.productId, serial);
                else
                    plugUnit (c.productId, serial);
                if (c.detached)
                {
                    // Its slot stays listed while its object lets go of the unit.
                    ASSERT_TRUE (session().isWirelessUnitReady (key));
                    suspended.set (true);
                    ASSERT_TRUE (runMessageLoopUntil ([&]
                                                      { return !session().isWirelessUnitReady (key); }));
                    ASSERT_GE (session().findSlotIndex (key), 0);
                }
            }
            main.timerCallback();
            if (!main.isTimerRunning())
                finishedAt = t;
            clock.advanceMs (100);
        }

        EXPECT_EQ (finishedAt, c.finishedByMs);
        EXPECT_EQ (main.pendingDevice.get(), mainTestNone);
        EXPECT_EQ (engine->selectedDevice.get(), c.selected ? key : mainTestNone);
        EXPECT_EQ (engine->pageDevice.get(), c.selected ? key : mainTestNone) << "the page follows the request, transmitters included";
        if (c.detached)
        {
            suspended.set (false);
            ASSERT_TRUE (runMessageLoopUntil ([&]
                                              { return !session().paused.get(); }));
        }
    }
}

TEST_F (MainComponentRig, RefreshDropsASelectionWhoseDeviceNeedsAnUpdate)
{
    startEngine();
    const auto mic = plugMic (53, "MIC-A");
    const auto receiver = plugUnit (88, "RX-Q"); // class 10, with a Varnel transmitter seen through it
    auto* rx = dynamic_cast<VarnelRx*> (session().getDeviceState (receiver).device.get());
    ASSERT_NE (rx, nullptr);
    rx->pollingEnabled.set (false); // the test says what the receiver reports
    auto& seenTransmitter = dynamic_cast<WirelessTxThruDevice&> (rx->transmitters[0]->transmitter());
    seenTransmitter.transmitterType.set (86);
    seenTransmitter.firmwareVersion.set ({2, 0, 0});
    rx->transmitters[0]->connected.set (true);
    setKnownFirmwareList ({{86, {2, 0, 0}}});
    auto& c = makeComponent();

    struct Case
    {
        const char* name;
        UID selected;
        std::function<void()> makeOutdated;
    };
    const Case cases[] = {
        {"a microphone below its known firmware", mic, [&]
         { setKnownFirmwareList ({{86, {2, 0, 0}}, {53, {9, 0, 0}}}); }},
        {"a receiver whose transmitter is below its known firmware", receiver, [&]
         { seenTransmitter.firmwareVersion.set ({1, 0, 0}); }},
    };
    for (const auto& k : cases)
    {
        engine->selectedDevice.set (k.selected);
        ASSERT_EQ (engine->pageDevice.get(), k.selected) << k.name;
        c.refreshDeviceList();
        EXPECT_EQ (engine->selectedDevice.get(), k.selected) << k.name << ": kept while up to date";

        k.makeOutdated();
        c.refreshDeviceList();
        EXPECT_EQ (engine->selectedDevice.get(), mainTestNone) << k.name;
        EXPECT_EQ (engine->pageDevice.get(), mainTestNone) << k.name;
        EXPECT_GE (session().findSlotIndex (k.selected), 0) << k.name << ": still connected, only no longer selectable";
    }
}

TEST_F (MainComponentRig, PendingConfigurationOpensOnTheFirstListedDeviceOfItsClass)
{
    startEngine();
    const auto mic = plugMic (53, "MIC-A");
    auto& c = makeComponent();
    const UID consoleClass{-1, DeviceClass::halvex};

    // Not asked for: nothing opens when a console arrives.
    c.configTab.set (2);
    c.configButton.set (7);
    c.pendingConfigRequest.set ({consoleClass, false});
    const auto console = plugConsole (48, "CON-A");
    ASSERT_EQ (console.deviceClass, DeviceClass::halvex);
    EXPECT_EQ (engine->selectedDevice.get(), mainTestNone);
    EXPECT_EQ (c.configButton.get(), 7);

    // Asked for another class: the request waits.
    c.pendingConfigRequest.set ({UID{-1, DeviceClass::quelby}, true});
    c.refreshDeviceList();
    EXPECT_EQ (engine->selectedDevice.get(), mainTestNone);
    EXPECT_TRUE (c.pendingConfigRequest.get().second);

    // Asked for the console's class: the listed console is selected with its page on the
    // configuration tab's button 5, and the request is done.
    c.pendingConfigRequest.set ({consoleClass, true});
    c.refreshDeviceList();
    EXPECT_EQ (engine->selectedDevice.get(), console);
    EXPECT_EQ (engine->pageDevice.get(), console);
    EXPECT_EQ (c.configTab.get(), 0);
    EXPECT_EQ (c.configButton.get(), 5);
    EXPECT_EQ (c.pendingConfigRequest.get().first, mainTestNone);
    EXPECT_FALSE (c.pendingConfigRequest.get().second);

    // Done means done: a later refresh leaves another selection alone.
    engine->selectedDevice.set (mic);
    c.configButton.set (7);
    c.refreshDeviceList();
    EXPECT_EQ (engine->selectedDevice.get(), mic);
    EXPECT_EQ (c.configButton.get(), 7);
}

TEST_F (MainComponentRig, SelectedSwitcherIsConnectedAndItsFailureAndRetryGoThroughTheSyncingOverlay)
{
    startEngine();
    // Two switchers that take the connection and stay silent, so that neither answers nor
    // fails unless the test says so.
    emulators::SwitcherOscServer stageSwitcher ("127.0.0.35");
    emulators::SwitcherOscServer boothSwitcher ("127.0.0.36", stageSwitcher.getPort());
    ASSERT_TRUE (stageSwitcher.isReady() && boothSwitcher.isReady());
    stageSwitcher.setFault (emulators::SwitcherOscServer::Fault::silent);
    boothSwitcher.setFault (emulators::SwitcherOscServer::Fault::silent);
    ZantorConnectionSettings switchers;
    switchers.remoteControl.port = stageSwitcher.getPort();
    switchers.meters.port = stageSwitcher.getPort();
    switchers.answerTimeoutMs = 120000;
    session().setZantorSettings (switchers);
    discoverSwitcher ("127.0.0.35", "Stage", "1.0.04.100");
    discoverSwitcher ("127.0.0.36", "Booth", "1.0.04.100");
    const UID stage{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.35"), DeviceClass::zantor};
    const UID booth{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.36"), DeviceClass::zantor};
    ASSERT_GE (session().findSlotIndex (stage), 0);
    ASSERT_GE (session().findSlotIndex (booth), 0);
    auto& c = makeComponent();
    auto& overlay = c.getSyncingOverlay();

    // What each switcher's record is asked, and its device object.
    struct Requests
    {
        int connects = 0, disconnects = 0;
    } stageAsked, boothAsked;
    auto& stageSlot = session().getDeviceState (stage);
    auto& boothSlot = session().getDeviceState (booth);
    std::vector<sigslot::scoped_connection> counting;
    counting.emplace_back (stageSlot.zantor->connectRequested.connect ([&]
                                                                      { ++stageAsked.connects; }));
    counting.emplace_back (stageSlot.zantor->disconnectRequested.connect ([&]
                                                                         { ++stageAsked.disconnects; }));
    counting.emplace_back (boothSlot.zantor->connectRequested.connect ([&]
                                                                      { ++boothAsked.connects; }));
    counting.emplace_back (boothSlot.zantor->disconnectRequested.connect ([&]
                                                                         { ++boothAsked.disconnects; }));
    auto* stageObject = dynamic_cast<Zantor*> (stageSlot.device.get());
    ASSERT_NE (stageObject, nullptr);

    // Selected: it is asked to connect, the other one to let go; not in step yet.
    engine->selectedDevice.set (stage);
    EXPECT_EQ (stageAsked.connects, 1);
    EXPECT_EQ (stageAsked.disconnects, 0);
    EXPECT_EQ (boothAsked.connects, 0);
    EXPECT_EQ (boothAsked.disconnects, 1);
    EXPECT_EQ (engine->pageDevice.get(), stage);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.statusText.get().isEmpty());

    // Its failure text reaches the overlay; retry clears it and asks again.
    stageObject->connectionFailed ("Connection refused");
    EXPECT_EQ (overlay.statusText.get(), "Connection refused");
    EXPECT_TRUE (overlay.isVisible());
    overlay.retryButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return stageAsked.connects == 2; }));
    EXPECT_TRUE (overlay.statusText.get().isEmpty());

    // In step: the overlay goes.
    stageObject->connectionReady();
    EXPECT_TRUE (stageSlot.zantor->connected.get());
    EXPECT_FALSE (overlay.isVisible());

    // Another switcher selected: the first lets go, and its reports no longer reach the overlay.
    engine->selectedDevice.set (booth);
    EXPECT_EQ (stageAsked.disconnects, 1);
    EXPECT_EQ (boothAsked.connects, 1);
    EXPECT_TRUE (overlay.isVisible()) << "the new one is not in step";
    stageObject->connectionFailed ("Host unreachable");
    EXPECT_TRUE (overlay.statusText.get().isEmpty());
    overlay.statusText.set ("Timed out");
    overlay.retryButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return boothAsked.connects == 2; }));
    EXPECT_EQ (stageAsked.connects, 2) << "retry asks only the selected switcher";

    // Nothing selected: both let go, the overlay is hidden.
    engine->selectedDevice.set (mainTestNone);
    EXPECT_EQ (boothAsked.disconnects, 2);
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (MainComponentRig, ASwitcherBackFromALostLinkIsSelectedAgainUnlessTheUserChoseAnother)
{
    startEngine();
    session().setClock (clock); // times the switchers' hold
    emulators::SwitcherOscServer silent ("127.0.0.37");
    ASSERT_TRUE (silent.isReady());
    silent.setFault (emulators::SwitcherOscServer::Fault::silent);
    ZantorConnectionSettings switchers;
    switchers.remoteControl.port = silent.getPort();
    switchers.meters.port = silent.getPort();
    switchers.answerTimeoutMs = 120000;
    session().setZantorSettings (switchers);
    const UID stage{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.37"), DeviceClass::zantor};
    const UID booth{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.38"), DeviceClass::zantor};
    discoverSwitcher ("127.0.0.37", "Stage", "1.0.04.100");
    discoverSwitcher ("127.0.0.38", "Booth", "1.0.04.100");
    auto& main = makeComponent();
    auto& overlay = main.getSyncingOverlay();

    struct Case
    {
        const char* what;
        bool userChoosesAnother;
        bool pastTheHold;
        UID selectedAfter, pageAfter;
        int connectsAskedOnReturn;
    };
    const Case cases[] = {
        {"back within the hold: the same slot, selected on its page, asked to connect", false, false, stage, stage, 1},
        {"the user chose another meanwhile: that choice holds", true, false, booth, booth, 0},
        {"back after the hold: it left the list and is selected again on its page", false, true, stage, stage, 1},
        {"after the hold, the user chose another meanwhile: that choice holds", true, true, booth, booth, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        engine->selectedDevice.set (stage);
        engine->pageDevice.set (stage);
        auto* stageObject = session().getDeviceState (stage).device.get();

        // The link drops: discovery loses the switcher; its slot and page stay, the loss
        // shows on the overlay over the page.
        session().getZantorDevices().applyLiveAddresses ({"127.0.0.38"});
        ASSERT_GE (session().findSlotIndex (stage), 0);
        EXPECT_EQ (engine->selectedDevice.get(), stage);
        EXPECT_EQ (engine->pageDevice.get(), stage);
        EXPECT_TRUE (overlay.isVisible()) << "still waiting for its answer";
        EXPECT_FALSE (session().getDeviceState (stage).zantor->connected.get());

        if (c.pastTheHold)
        {
            clock.advanceMs (Session::switcherLinkHoldMs);
            session().checkSwitcherHolds();
            ASSERT_LT (session().findSlotIndex (stage), 0);
            EXPECT_EQ (engine->selectedDevice.get(), mainTestNone);
        }
        if (c.userChoosesAnother)
        {
            engine->selectedDevice.set (booth);
            engine->pageDevice.set (booth);
        }

        int connects = 0;
        sigslot::scoped_connection counting;
        if (!c.pastTheHold)
            counting = session().getDeviceState (stage).zantor->connectRequested.connect ([&]
                                                                                         { ++connects; });
        discoverSwitcher ("127.0.0.37", "Stage", "1.0.04.100");
        ASSERT_GE (session().findSlotIndex (stage), 0);
        EXPECT_FALSE (session().isSwitcherHeld (stage));
        EXPECT_EQ (engine->selectedDevice.get(), c.selectedAfter);
        EXPECT_EQ (engine->pageDevice.get(), c.pageAfter);
        if (!c.pastTheHold)
        {
            EXPECT_EQ (session().getDeviceState (stage).device.get(), stageObject) << "the same device object";
            EXPECT_EQ (connects, c.connectsAskedOnReturn);
        }
        const auto list = listed();
        EXPECT_EQ (std::count (list.begin(), list.end(), stage), 1) << "listed once";
    }
}

/** The main component with a switcher on 127.0.0.41 over its real ports, found by the
    engine's own discovery: its discovery responder and presence server, and its remote
    control answering as a switcher does. */
class LiveSwitcherTest : public MainComponentRig
{
protected:
    ~LiveSwitcherTest() override
    {
        // The application lets go of the switcher before the switcher goes.
        component.reset();
        engine.reset();
    }

    /** Returns how many times the switcher was asked for its layouts (each new connection
        asks once) since the mark. */
    int layoutRequestsSince (size_t mark) const
    {
        const auto all = osc.getReceived();
        int n = 0;
        for (size_t i = mark; i < all.size(); ++i)
            n += all[i].getAddressPattern().toString() == "/pipLayouts" ? 1 : 0;
        return n;
    }

    /** Starts the engine with discovery on free ports, then the switcher (so that the one it
        finds has these settings), builds the main component and selects the switcher by its
        tile, as a user would; true once it is in step on its page. */
    bool openFromSidebar()
    {
        const int discoveryPort = emulators::findFreeLoopbackUdpPort();
        const int presencePort = emulators::findFreeLoopbackPort();
        settings->ZantorDiscoveryAdapters.set ("loopback");
        settings->ZantorDiscoveryPort.set (discoveryPort);
        settings->ZantorPresencePort.set (presencePort);
        if (!osc.isReady())
            return false;
        osc.setAnswersCommands (true);
        startEngine();
        session().setClock (clock); // times the hold; discovery keeps real time
        ZantorConnectionSettings connection;
        connection.remoteControl.port = osc.getPort();
        connection.meters.port = osc.getPort();
        connection.sftp.port = emulators::findFreeLoopbackPort(); // no file store here
        session().setZantorSettings (connection);

        emulators::SwitcherEmulator::Options o;
        o.address = "127.0.0.41";
        o.name = "Stage";
        o.serialNumber = "S-Stage";
        o.discoveryPort = discoveryPort;
        o.presencePort = presencePort;
        switcher = std::make_unique<emulators::SwitcherEmulator> (o);
        if (!switcher->isReady())
            return false;

        slot = openSwitcherFromSidebar (makeComponent(), session(), key);
        return slot != nullptr;
    }

    /** Discovery's broadcast and presence answers stop; the remote control goes on. True
        once discovery has lost the switcher. */
    bool silenceDiscovery()
    {
        switcher->setDiscoveryFault (emulators::SwitcherEmulator::DiscoveryFault::silent);
        switcher->setPresenceFault (emulators::SwitcherEmulator::PresenceFault::silent);
        return runMessageLoopUntil ([&]
                                    { return !session().getZantorDevices().getDevice ((uint32_t)key.id).has_value(); },
                                    15000);
    }

    /** The remote control's link drops and every new one is closed at its first message
        (the clock stands, so the device object's own attempts wait); true once the loss
        shows on the overlay. */
    bool dropLink()
    {
        osc.setFault (emulators::SwitcherOscServer::Fault::closeOnMessage);
        osc.dropClients();
        return runMessageLoopUntil ([&]
                                    { return !slot->zantor->connected.get() && component->getSyncingOverlay().statusText.get() == Zantor::relinkingText(); },
                                    5000);
    }

    /** Discovery and presence answer again. */
    void answerDiscovery()
    {
        switcher->setDiscoveryFault (emulators::SwitcherEmulator::DiscoveryFault::none);
        switcher->setPresenceFault (emulators::SwitcherEmulator::PresenceFault::none);
    }

    /** A page sets the display's brightness; true once the switcher has received it. */
    bool commandArrives (int value)
    {
        session().getZantorInfo (key).device.brightness.set ((float)value);
        const auto expected = "/device/brightness/display i:" + juce::String (value);
        return runMessageLoopUntil ([&]
                                    {
            for (const auto& m : osc.getReceived())
                if (m.getAddressPattern().toString() == "/device/brightness/display" && m.size() == 1 && m[0].isInt32() && m[0].getInt32() == value)
                    return true;
            return false; });
    }

    const UID key{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.41"), DeviceClass::zantor};
    emulators::SwitcherOscServer osc{"127.0.0.41"};
    std::unique_ptr<emulators::SwitcherEmulator> switcher;
    Session::DeviceSlot* slot = nullptr;
};

TEST_F (LiveSwitcherTest, ALinkAndDiscoveryLostForMomentsLeaveTheSwitcherSelectedOnItsPageUnderTheOverlay)
{
    ASSERT_TRUE (openFromSidebar());
    auto& overlay = component->getSyncingOverlay();
    const int index = session().findSlotIndex (key);
    auto* object = slot->device.get();
    EXPECT_EQ (engine->pageDevice.get(), key);
    EXPECT_FALSE (overlay.isVisible());

    ASSERT_TRUE (dropLink());
    ASSERT_TRUE (silenceDiscovery());
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return session().isSwitcherHeld (key); }));
    // Lost: the same slot stays listed, selected, on its page, the loss shown over it.
    EXPECT_EQ (session().findSlotIndex (key), index);
    EXPECT_EQ (engine->selectedDevice.get(), key);
    EXPECT_EQ (engine->pageDevice.get(), key);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.statusText.get(), Zantor::relinkingText());
    EXPECT_FALSE (component->getNoDevicesOverlay().isVisible());
    EXPECT_FALSE (slot->zantor->connected.get());

    // Back within moments: seen by discovery, the same device object connects at once, once,
    // on the same page.
    const auto mark = osc.getReceived().size();
    osc.setFault (emulators::SwitcherOscServer::Fault::none);
    answerDiscovery();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return slot->zantor->connected.get(); },
                                      15000));
    EXPECT_FALSE (session().isSwitcherHeld (key));
    EXPECT_EQ (session().findSlotIndex (key), index);
    EXPECT_EQ (slot->device.get(), object);
    EXPECT_EQ (engine->selectedDevice.get(), key);
    EXPECT_EQ (engine->pageDevice.get(), key);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (layoutRequestsSince (mark), 1) << "one new connection";
}

TEST_F (LiveSwitcherTest, DiscoveryLostWhileTheLinkWorksKeepsTheLinkAndTheSwitcherGoesOnlyAfterItsHoldOnceTheLinkIsDownToo)
{
    ASSERT_TRUE (openFromSidebar());
    auto& overlay = component->getSyncingOverlay();
    const int index = session().findSlotIndex (key);
    const auto accepted = osc.getAcceptedCount();

    // Discovery's answers stop for longer than its presence limit: the remote control works on.
    ASSERT_TRUE (silenceDiscovery());
    EXPECT_EQ (session().findSlotIndex (key), index);
    EXPECT_TRUE (slot->zantor->connected.get());
    EXPECT_FALSE (session().isSwitcherHeld (key));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (commandArrives (33));
    EXPECT_EQ (osc.getAcceptedCount(), accepted) << "the link was never closed";

    // The link goes down too: the selected switcher is held for its return, then leaves.
    ASSERT_TRUE (dropLink());
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return session().isSwitcherHeld (key); }));
    EXPECT_EQ (session().findSlotIndex (key), index);
    EXPECT_TRUE (overlay.isVisible());
    clock.advanceMs (Session::switcherLinkHoldMs - 1000.0);
    session().checkSwitcherHolds();
    EXPECT_EQ (session().findSlotIndex (key), index) << "still within its hold";
    clock.advanceMs (1000.0);
    session().checkSwitcherHolds();
    EXPECT_LT (session().findSlotIndex (key), 0);
    EXPECT_EQ (engine->selectedDevice.get(), mainTestNone);
}

TEST_F (LiveSwitcherTest, ARetryThatReachesTheSwitcherDuringALostLinkHoldsWhicheverOrderDiscoveryLosesItIn)
{
    struct Case
    {
        const char* what;
        bool discoveryLostBeforeTheRetry;
    };
    for (const auto& c : {Case{"discovery loses it, then RETRY", true}, Case{"RETRY succeeds, then discovery misses", false}})
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (openFromSidebar());
        auto& overlay = component->getSyncingOverlay();
        const int index = session().findSlotIndex (key);

        ASSERT_TRUE (dropLink());
        if (c.discoveryLostBeforeTheRetry)
        {
            ASSERT_TRUE (silenceDiscovery());
            ASSERT_TRUE (runMessageLoopUntil ([&]
                                              { return session().isSwitcherHeld (key); }));
        }
        ASSERT_EQ (overlay.statusText.get(), Zantor::relinkingText());

        // Its remote control answers again: RETRY connects at once (the clock stands, so the
        // device object's own next attempt is not due).
        osc.setFault (emulators::SwitcherOscServer::Fault::none);
        overlay.retryButton.triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return slot->zantor->connected.get(); },
                                          15000));
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_FALSE (session().isSwitcherHeld (key)) << "connected: nothing to hold";

        const auto mark = osc.getReceived().size();
        const auto accepted = osc.getAcceptedCount();
        if (!c.discoveryLostBeforeTheRetry)
        {
            ASSERT_TRUE (silenceDiscovery());
        }

        // A hold's time passes: a switcher that answers stays, on its link, on its page.
        clock.advanceMs (Session::switcherLinkHoldMs + 1000.0);
        session().checkSwitcherHolds();
        testing_support::deliverPostedMessages();
        EXPECT_EQ (session().findSlotIndex (key), index);
        EXPECT_EQ (engine->selectedDevice.get(), key);
        EXPECT_EQ (engine->pageDevice.get(), key);
        EXPECT_TRUE (slot->zantor->connected.get());
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_TRUE (commandArrives (c.discoveryLostBeforeTheRetry ? 44 : 55));

        // Discovery finds it again: the link that is up stays, no new one is opened.
        answerDiscovery();
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return session().getZantorDevices().getDevice ((uint32_t)key.id).has_value(); },
                                          15000));
        testing_support::deliverPostedMessages();
        EXPECT_EQ (session().findSlotIndex (key), index);
        EXPECT_TRUE (slot->zantor->connected.get());
        EXPECT_EQ (layoutRequestsSince (mark), 0);
        EXPECT_EQ (osc.getAcceptedCount(), accepted);
        const auto list = listed();
        EXPECT_EQ (std::count (list.begin(), list.end(), key), 1) << "listed once";

        component.reset();
        engine.reset();
        switcher.reset();
        osc.dropClients();
    }
}

// ---- the device list ----------------------------------------------------------------------

TEST_F (MainComponentRig, DeviceListPutsUsbSwitchersHidOnlyDevicesNetworkSwitchersThenTheSession)
{
    startEngine();
    const auto mic = plugMic (53, "MIC-A");
    // A first-generation wireless unit always needs an update: HID only.
    const auto outdated = plugUnit (30, "OLD-1");
    ASSERT_EQ (session().findSlotIndex (outdated), -1);
    // A switcher with too old a firmware is left to the network list.
    discoverSwitcher ("127.0.0.31", "Booth", "1.0.02.1");
    const UID networkOnly{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.31"), DeviceClass::zantor};
    ASSERT_EQ (session().findSlotIndex (networkOnly), -1);
    // A switcher's USB network function that discovery has not found.
    plugUsb ("usbncm", "Desk-0001");

    EXPECT_EQ (mainTestKeys (listed()), mainTestKeys ({{-1, DeviceClass::zantor}, outdated, networkOnly, mic}));
}

TEST_F (MainComponentRig, DeviceListTakesEachSwitcherOnUsbOnceAndOnlyWhenTheNetworkMissesIt)
{
    startEngine();
    discoverSwitcher ("127.0.0.32", "Stage", "1.0.04.100");
    const UID onNetwork{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.32"), DeviceClass::zantor};
    ASSERT_GE (session().findSlotIndex (onNetwork), 0);

    struct Case
    {
        const char* description;
        const char* serial;
        int usbKeysAfter;
    };
    const Case cases[] = {
        {"usbncm", "Stage-42", 0},      // the network found it: listed by its network key
        {"RNDIS", "Other-1", 0},        // not the switcher's network function
        {"usbncm", "Desk-1", 1},        // not found on the network
        {"usbncm gadget", "Desk-1", 1}, // the same switcher's text again
        {"usbncm", "Desk-2", 2},        // a second one
    };
    for (const auto& c : cases)
    {
        plugUsb (c.description, c.serial);
        const auto list = listed();
        EXPECT_EQ (std::count (list.begin(), list.end(), UID{-1, DeviceClass::zantor}), c.usbKeysAfter) << c.description << " " << c.serial;
        EXPECT_EQ (std::count (list.begin(), list.end(), onNetwork), 1);
    }
}

TEST_F (MainComponentRig, DeviceListShowsOneConsoleAtATime)
{
    startEngine();
    const auto first = plugConsole (48, "CON-A");
    const auto second = plugConsole (79, "CON-B");
    ASSERT_GE (session().findSlotIndex (first), 0);
    ASSERT_EQ (session().findSlotIndex (second), -1) << "the session refuses the second console";

    auto list = listed();
    EXPECT_EQ (mainTestKeys (list), mainTestKeys ({first}));

    // With the session's console gone, the waiting one is taken in and listed alone.
    consoleHids[0]->unplug();
    hid().scan();
    list = listed();
    EXPECT_EQ (mainTestKeys (list), mainTestKeys ({second}));
}

TEST_F (MainComponentRig, SecondConsoleBringsTheMultipleDevicesAlert)
{
    startEngine();
    plugConsole (48, "CON-A");
    makeComponent();

    auto findAlert = []() -> juce::AlertWindow*
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                return alert;
        return nullptr;
    };
    settleDeviceRequests(); // the console's arrival and what it posted
    ASSERT_EQ (findAlert(), nullptr);

    plugConsole (79, "CON-B");
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return findAlert() != nullptr; }));
    auto* alert = findAlert();
    EXPECT_EQ (alert->getName(), "Multiple Devices Detected");
    EXPECT_EQ (alert->getNumButtons(), 1);
    alert->exitModalState (0);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return findAlert() == nullptr; }));
}

// Three consoles: the two that wait give one alert, not one each. The main window is on the
// display with the display's own pointer resting on it as the alert opens; the pointer then
// clicks OK, as a user's hand would, and the alert goes (two alerts exactly on top of each
// other took the click on the one that was not the modal one, where it did nothing).
// It moves the display's own pointer: a suite of its own, on a display of its own.
struct MainComponentPointerRig : MainComponentRig
{
};

TEST_F (MainComponentPointerRig, ThreeConsolesBringOneAlertThatAClickOnOkDismisses)
{
    testing_support::DisplayPointer pointer;
    ASSERT_TRUE (pointer.isAvailable()) << "the test display offers no pointer test extension (XTest)";
    startEngine();
    plugConsole (48, "CON-A");
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    main.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    main.setVisible (true);
    main.centreWithSize (main.getWidth(), main.getHeight());
    ASSERT_NE (main.getPeer(), nullptr);
    pointer.moveTo (main.getScreenBounds().getCentre());
    settleDeviceRequests();

    const auto alerts = []
    {
        std::vector<juce::AlertWindow*> found;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                found.push_back (alert);
        return found;
    };
    ASSERT_TRUE (alerts().empty());
    plugConsole (79, "CON-B");
    plugConsole (48, "CON-C");
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !alerts().empty(); }));
    // Whatever else the two arrivals posted has been handled by now.
    settleDeviceRequests();
    ASSERT_TRUE (testing_support::runTimersDueWithin (100));
    ASSERT_EQ (alerts().size(), 1u);

    auto* alert = alerts().front();
    juce::Button* ok = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            ok = button; // its only button
    ASSERT_NE (ok, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return alert->isShowing() && alert->getPeer() != nullptr; }));
    // The framework's window is showing at once; the server maps it once the requests reach
    // it. Until then a click at OK lands on the main window below, so the hand waits until
    // the alert is under it and OK has seen it arrive.
    const auto okCentre = ok->getScreenBounds().getCentre();
    const auto alertWindow = (unsigned long)(juce::pointer_sized_uint)alert->getPeer()->getNativeHandle();
    pointer.moveTo (okCentre);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return pointer.windowUnderPointer() == alertWindow; }))
        << "the alert never came under the pointer at " << okCentre.toString();
    pointer.moveTo (okCentre + juce::Point<int> (1, 0));
    pointer.moveTo (okCentre);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ok->isOver(); }))
        << "the pointer's moves never reached OK";
    pointer.press (true);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ok->isDown(); }))
        << "the press never reached OK";
    pointer.press (false);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return alerts().empty(); }))
        << "the click on OK closed nothing";
    main.removeFromDesktop();
}

// ---- back navigation ----------------------------------------------------------------------

TEST_F (MainComponentRig, BackGoesUpOneLevel)
{
    startEngine();
    const auto console = plugConsole (48, "CON-A");
    const auto ostrelTx = plugUnit (68, "OTX-1"); // class 8
    const auto pellanTx = plugUnit (45, "PTX-1"); // class 6
    const auto mic = plugMic (53, "MIC-A");
    discoverSwitcher ("127.0.0.33", "Stage", "1.0.04.100");
    const UID switcher{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.33"), DeviceClass::zantor};
    makeComponent();

    struct Case
    {
        const char* name;
        UID selected, page;
        HalvexUIMode consoleMode;
        ZantorUIMode switcherMode;
        UID selectedAfter, pageAfter;
        HalvexUIMode consoleModeAfter;
        ZantorUIMode switcherModeAfter;
    };
    const auto home = HalvexUIMode::Home;
    const auto pads = HalvexUIMode::CustomizePads;
    const Case cases[] = {
        {"console in a sub-page goes home", console, console, pads, ZantorUIMode (0), console, console, home, ZantorUIMode (0)},
        {"console at home is left", console, console, home, ZantorUIMode (0), mainTestNone, mainTestNone, home, ZantorUIMode (0)},
        {"switcher in a sub-page goes home", switcher, switcher, home, ZantorUIMode (2), switcher, switcher, home, ZantorUIMode (0)},
        {"switcher at home is left", switcher, switcher, home, ZantorUIMode (0), mainTestNone, mainTestNone, home, ZantorUIMode (0)},
        {"microphone page is left", mic, mic, pads, ZantorUIMode (0), mainTestNone, mainTestNone, pads, ZantorUIMode (0)},
        {"transmitter page closes, its tile stays selected", pellanTx, pellanTx, home, ZantorUIMode (0), pellanTx, mainTestNone, home, ZantorUIMode (0)},
        {"Ostrel transmitter page closes with its tile", ostrelTx, ostrelTx, home, ZantorUIMode (0), mainTestNone, mainTestNone, home, ZantorUIMode (0)},
        {"selected transmitter without its page", pellanTx, mainTestNone, home, ZantorUIMode (0), mainTestNone, mainTestNone, home, ZantorUIMode (0)},
        {"nothing selected", mainTestNone, mainTestNone, home, ZantorUIMode (0), mainTestNone, mainTestNone, home, ZantorUIMode (0)},
    };

    for (const auto& c : cases)
    {
        engine->selectedDevice.set (mainTestNone);
        engine->selectedDevice.set (c.selected);
        engine->pageDevice.set (c.page);
        engine->halvexUIMode.set (c.consoleMode);
        component->zantorUIMode.set (c.switcherMode);

        engine->backRequested();

        EXPECT_EQ (engine->selectedDevice.get(), c.selectedAfter) << c.name;
        EXPECT_EQ (engine->pageDevice.get(), c.pageAfter) << c.name;
        EXPECT_EQ (engine->halvexUIMode.get(), c.consoleModeAfter) << c.name;
        EXPECT_EQ (component->zantorUIMode.get(), c.switcherModeAfter) << c.name;
    }
}

// ---- the space bar ------------------------------------------------------------------------

TEST_F (MainComponentRig, SpaceStartsAndStopsTheLoadedRecordingOnlyWhenNothingCoversIt)
{
    auto& c = makeComponent();
    auto& player = engine->getFilePlayer();
    auto& contents = engine->getContents();

    auto wav = folder.dir.getChildFile ("take.wav");
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> buffer (1, 48000);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    const juce::KeyPress space (juce::KeyPress::spaceKey);
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool loaded, current, modal;
        bool used;
    };
    const Case cases[] = {
        {"nothing loaded", space, false, true, false, false},
        {"no current recording", space, true, false, false, false},
        {"maintenance window shown", space, true, true, true, false},
        {"with control", juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0), true, true, false, false},
        {"with shift", juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0), true, true, false, false},
        {"with alt", juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::altModifier, 0), true, true, false, false},
        {"another key", juce::KeyPress ('p'), true, true, false, false},
        {"space alone", space, true, true, false, true},
    };
    for (const auto& k : cases)
    {
        player.files.set (k.loaded ? juce::StringArray{wav.getFullPathName()} : juce::StringArray{});
        contents.selectedIndex.set (k.current ? 0 : -1);
        modalWindowShown.set (k.modal);
        EXPECT_EQ (c.keyPressed (k.key), k.used) << k.name;
    }

    // Used: it starts the player, and again stops it.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return player.isPlaying.get(); }));
    EXPECT_TRUE (c.keyPressed (space));
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !player.isPlaying.get(); }));
}

// ---- consoles in step ---------------------------------------------------------------------

TEST_F (MainComponentRig, SelectedConsoleShowsTheSyncingOverlayUntilItsStateHasArrived)
{
    startEngine();
    const auto console = plugConsole (48, "CON-A");
    auto& c = makeComponent();
    auto& slot = session().getDeviceState (console);
    auto& overlay = c.getSyncingOverlay();
    ASSERT_FALSE (slot.console.driveMode.get()) << "no console talks before it is selected";
    EXPECT_FALSE (overlay.isVisible());

    engine->selectedDevice.set (console);
    EXPECT_TRUE (slot.console.driveMode.get()) << "the selected console's link comes up";
    EXPECT_EQ (engine->pageDevice.get(), console);
    EXPECT_TRUE (overlay.isVisible()) << "shown while not in step";
    EXPECT_TRUE (overlay.statusText.get().isEmpty());
    EXPECT_EQ (overlay.getTitle(), "SYNCHRONIZING DEVICE");

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return slot.console.connected.get(); },
                                      10000));
    EXPECT_FALSE (overlay.isVisible()) << "hidden once in step";

    engine->selectedDevice.set (mainTestNone);
    EXPECT_FALSE (slot.console.driveMode.get()) << "a deselected console lets its link go";
    EXPECT_FALSE (overlay.isVisible());
}

// ---- building writes nothing --------------------------------------------------------------

TEST_F (MainComponentRig, BuildingTheComponentWritesNothingToAnyDevice)
{
    startEngine();
    plugMic (53, "MIC-A");
    const auto receiver = plugUnit (88, "RX-1");
    plugConsole (48, "CON-A");
    ASSERT_GE (session().findSlotIndex (receiver), 0);
    // The devices' own start-up exchanges end before the counts are taken.
    settleDeviceRequests();

    auto micWrites = [this]
    {
        int n = 0;
        for (const auto& r : mics[0]->describedRequests())
            n += (r.rfind ("w", 0) == 0 || r.rfind ("tone-w", 0) == 0 || r.rfind ("fx-w", 0) == 0 || r.rfind ("fx-W", 0) == 0) ? 1 : 0;
        return n;
    };
    // The session's second look at the present devices may ask a wireless unit its update
    // and battery status; anything else sent as a command would change the unit.
    auto unitChanges = [this]
    {
        int n = 0;
        for (const auto& command : units[0]->commands())
            n += (command.empty() || (command[0] != 0x36 && command[0] != 0x38 && command[0] != 0x76 && command[0] != 0x77)) ? 1 : 0;
        return n;
    };
    const int micBefore = micWrites();
    const auto unitWritesBefore = units[0]->parameterWrites().size();
    const int unitCommandsBefore = unitChanges();
    const int consoleBefore = consoleHids[0]->messagesFromHost();

    makeComponent();
    // Any write the component would start, from its posted calls or from a tick of any of
    // its timers up to a second, has reached the devices now: none may come.
    ASSERT_TRUE (testing_support::runTimersDueWithin (1000));
    settleDeviceRequests();

    EXPECT_EQ (micWrites(), micBefore);
    EXPECT_EQ (units[0]->parameterWrites().size(), unitWritesBefore);
    EXPECT_EQ (unitChanges(), unitCommandsBefore);
    EXPECT_EQ (consoleHids[0]->messagesFromHost(), consoleBefore);
    EXPECT_EQ (consoleBefore, 0) << "an unselected console is not talked to";
}

// ---- the main window ----------------------------------------------------------------------

TEST_F (MainComponentRig, MainWindowHoldsTheComponentUnderItsOwnTitleBarAndQuitsOnClose)
{
    startEngine();
    int quits = 0;
    auto window = std::make_unique<CorvaneApplication::MainWindow> ("Corvane", *engine, *watcher, *settings, restart, [&]
                                                                    { ++quits; });
    auto& content = window->getMainComponent();
    EXPECT_EQ (window->getContentComponent(), &content);
    EXPECT_EQ (content.getWidth(), 1200);
    EXPECT_EQ (content.getHeight(), 649);
    EXPECT_FALSE (window->isUsingNativeTitleBar());
    EXPECT_EQ (&window->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&window->getTitleBarLookAndFeel()));
    EXPECT_EQ (window->getTitleBarHeight(), 71);
    const auto border = window->getBorderThickness();
    EXPECT_EQ (window->getHeight(), 649 + 71 + border.getTopAndBottom());
    EXPECT_EQ (window->getWidth(), 1200 + border.getLeftAndRight());
    EXPECT_EQ (content.getY(), 71 + border.getTop());
    EXPECT_FALSE (window->isResizable());
    EXPECT_FALSE (window->getWantsKeyboardFocus());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Corvane");

    // The main component shares the window's state.
    EXPECT_EQ (window->frameColour.get(), AppColours::get (32)) << "no device yet";
    window->modalWindowShown.set (true);
    EXPECT_TRUE (content.getDimmer().isVisible());
    window->modalWindowShown.set (false);

    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    window->closeButtonPressed();
    EXPECT_EQ (quits, 1);
    window->userTriedToCloseWindow(); // the system's close request
    EXPECT_EQ (quits, 2);
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // an alert that asked would be open now
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << "nothing asks before quitting";

    window.reset();
}

// ---- texts of the tiles -------------------------------------------------------------------

TEST (MainComponentTileTexts, FamilyNameStandsInForAMissingNameAndRoleFollowsTheClass)
{
    auto expectTexts = [] (uint32_t deviceClass, const char* family, const char* role)
    {
        EXPECT_EQ (getWirelessFamilyName ({}, deviceClass), family) << deviceClass;
        EXPECT_EQ (getWirelessFamilyName ("Stage left", deviceClass), "Stage left") << deviceClass;
        EXPECT_EQ (getWirelessRoleText (deviceClass), role) << deviceClass;
    };
    expectTexts (5, "Pellan II", "RX");
    expectTexts (6, "Pellan II", "TX");
    expectTexts (7, "Ostrel", "RX");
    expectTexts (8, "Ostrel", "TX");
    expectTexts (9, "", "");
    expectTexts (10, "Varnel", "RX");
    expectTexts (11, "Varnel", "TX");
    expectTexts (12, "Pellan", "TX");
    expectTexts (13, "Pellan", "RX");
    expectTexts (14, "Dolvar", "TX");
    expectTexts (15, "Lumeo", "");
    expectTexts (16, "Lumeo", "");
    expectTexts (17, "Galvo", "RX");
    expectTexts (18, "Galvo", "");
    expectTexts (19, "", "");
    expectTexts (20, "", "");
    expectTexts (24, "", "");
    expectTexts (29, "Zantor", "");
    expectTexts (1, "", "");
}
