// The onboard-recordings window against a real session: Varnel transmitters plugged into the
// virtual HID backend make the session list them as waiting, the window comes up as a real
// desktop window, and clicks go in through its peer as the system's would.

#include "ui/shell/OnboardRecordingsWindow.h"

#include "core/ApplicationSettings.h"
#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/OutputDeviceWatcher.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "devices/KnownFirmware.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"

#include "support/MessageLoop.h"
#include "support/RenderProbe.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
using UID = BaseSessionInfo::UID;

constexpr uint16_t onboardVarnelTxProduct = 86;  // class 11
constexpr uint16_t onboardPellan3TxProduct = 95; // class 12
constexpr uint16_t onboardReceiverProduct = 88;
const UID onboardNoDevice{-1, 0};

/** A session over the virtual HID backend, the settings in a fresh folder, the engine's
    selection, and the window as the main component keeps it. */
struct OnboardWindowRig
{
    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> hid;
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    std::unique_ptr<GenericFirmwareUpdater> updater;
    juce::TimeSliceThread background{"Corvane Background"}; // never started: no format runs
    std::unique_ptr<Pellan2DiskFormatter> formatter;
    Property_Base<bool> suspended{false};
    std::unique_ptr<CorvaneSession> session;
    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;

    testing_support::TempDirectory settingsFolder;
    OutputDeviceWatcher outputWatcher{{}, {[]
                                           { return std::unique_ptr<juce::AudioIODeviceType>(); },
                                           {}},
                                      0};
    std::unique_ptr<ApplicationSettings> settings;
    Property_Base<UID> selectedDevice{onboardNoDevice};
    std::unique_ptr<OnboardRecordingsWindow> window;
    std::vector<bool> shownChanges;
    sigslot::scoped_connection shownWatch;

    OnboardWindowRig()
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        hid = std::make_unique<HidDevices> (backend);
        hid->stopTimer(); // the tests scan when they want the registry to look
        updater = std::make_unique<GenericFirmwareUpdater> (*hid, catalogue);
        formatter = std::make_unique<Pellan2DiskFormatter> (*hid, background);
        session = std::make_unique<CorvaneSession> (*hid, *updater, suspended, *formatter, 0, 1);
        settings = std::make_unique<ApplicationSettings> (outputWatcher, settingsFolder.dir);
    }

    ~OnboardWindowRig()
    {
        shownWatch.disconnect();
        window.reset();
        session.reset();
        units.clear();
        formatter.reset();
        updater.reset();
        hid.reset();
        settings.reset();
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    void makeWindow()
    {
        window = std::make_unique<OnboardRecordingsWindow> (*session, *settings, selectedDevice);
        shownWatch = window->shown.changed.connect ([this] (bool s)
                                                    { shownChanges.push_back (s); });
    }

    /** Plugs a unit and scans; returns its key. */
    UID plug (uint16_t productId, const juce::String& serial)
    {
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = productId;
        unitDescription.serialNumber = serial;
        units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription));
        units.back()->setCommandReply (0x38, {0x38, 0x41, 1}); // no firmware update waiting
        hid->scan();
        // The session asks the unit first whether it waits for an update.
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return !session->isAskingArrivedUnits(); },
                                                           10000));
        const int id = units.back()->deviceId();
        return {id, makeDeviceKey (productId, id).deviceClass};
    }

    /** Unplugs the unit at `index` of `units` and scans. */
    void unplug (size_t index)
    {
        units[index].reset();
        hid->scan();
    }

    bool windowIsUp() const { return window->isOnDesktop() && window->isVisible() && window->isShowing(); }
    MassStorageState storageState (UID key) { return session->getWirelessState (key).storageState.get(); }
    OnboardRecordingsComponent& content() { return window->getContent(); }

    /** Sends one mouse event to the window's peer at a point of the content. */
    void sendMouse (juce::Point<int> contentPoint, bool pressed)
    {
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = window->getLocalPoint (&content(), contentPoint);
        const auto mods = pressed ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    /** Clicks a point of the content through the window's peer, then moves away. */
    void clickContent (juce::Point<int> contentPoint)
    {
        sendMouse (contentPoint, false);
        sendMouse (contentPoint, true);
        sendMouse (contentPoint, false);
        if (window->getPeer() != nullptr) // a click on Continue takes the window away
            sendMouse ({2, 2}, false);
        testing_support::deliverPostedMessages();
    }

    /** The toggle's and the button's places at the standard size. */
    static juce::Point<int> togglePoint() { return {154 + 10, 97 + 10}; }
    static juce::Point<int> continuePoint() { return {159 + 149 / 2, 136 + 27 / 2}; }
};

struct OnboardWindowFixture : ::testing::Test, OnboardWindowRig
{
};
} // namespace

//==============================================================================
// Coming up: a waiting transmitter brings the window up always on top, laid out at its
// standard size, with its own title bar and no native decoration.

TEST_F (OnboardWindowFixture, AWaitingTransmitterBringsTheWindowUpOnTop)
{
    makeWindow();
    EXPECT_FALSE (windowIsUp());

    const auto key = plug (onboardVarnelTxProduct, "VTX-1");
    ASSERT_EQ (key.deviceClass, DeviceClass::varnelTx);
    ASSERT_EQ (session->varnelTxKeys.get(), (std::vector<UID>{key}));

    EXPECT_TRUE (window->shown.get());
    EXPECT_TRUE (windowIsUp());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (storageState (key), massStorageNone) << "nothing is switched before the user answers";
    EXPECT_EQ (selectedDevice.get(), onboardNoDevice);

    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_EQ (peer->getStyleFlags() & ~juce::ComponentPeer::windowIsSemiTransparent, juce::ComponentPeer::windowHasDropShadow)
        << "no native title bar, no taskbar entry";
    EXPECT_EQ (window->getTitleBarHeight(), 27);

    EXPECT_EQ (content().getBounds().getWidth(), 468);
    EXPECT_EQ (content().getBounds().getHeight(), 200);
    EXPECT_EQ (window->getHeight() - content().getHeight(), 27 + window->getBorderThickness().getTopAndBottom()) << "fitted to the content";
    EXPECT_EQ (content().dontAskToggle.getBounds(), juce::Rectangle<int> (154, 97, 160, 20));
    EXPECT_EQ (content().continueButton.getBounds(), juce::Rectangle<int> (159, 136, 149, 27));
    EXPECT_FALSE (content().dontAskToggle.getToggleState());

    // With no other window of the application active, it sits in the middle of the screen.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_LE (window->getBounds().getCentre().getDistanceFrom (screen.getCentre()), 1);
}

TEST_F (OnboardWindowFixture, LayoutKeepsItsRowsOnASmallerContent)
{
    makeWindow();
    struct Case
    {
        int width, height;
        juce::Rectangle<int> toggle, button;
    };
    // Rows are cut from what is left; the controls keep their size and centre horizontally.
    const Case cases[] = {{468, 200, {154, 97, 160, 20}, {159, 136, 149, 27}},
                          {300, 200, {70, 97, 160, 20}, {75, 136, 149, 27}},
                          {468, 120, {154, 97, 160, 20}, {159, 120, 149, 27}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        content().setSize (c.width, c.height);
        EXPECT_EQ (content().dontAskToggle.getBounds(), c.toggle);
        EXPECT_EQ (content().continueButton.getBounds(), c.button);
    }
}

TEST_F (OnboardWindowFixture, PaintsTheTitleBarAndContentDarkAndTheButtonBlue)
{
    makeWindow();
    plug (onboardVarnelTxProduct, "VTX-PAINT");
    ASSERT_TRUE (windowIsUp());

    const auto image = renderComponent (*window);
    KeepRenderOnFailure keep (image);
    const auto dark = juce::Colour (0xff232323);
    const auto titleBar = window->getTitleBarArea();

    // The title bar carries no text: every pixel of it is the dark grey, unlike the
    // application look-and-feel's title bar.
    int off = 0;
    for (int y = titleBar.getY(); y < titleBar.getBottom(); ++y)
        for (int x = titleBar.getX(); x < titleBar.getRight(); ++x)
            off += coloursClose (pixelAt (image, x, y), dark) ? 0 : 1;
    EXPECT_EQ (off, 0) << "title bar pixel " << argbText (pixelAt (image, titleBar.getCentreX(), titleBar.getCentreY()));

    const auto origin = content().getBoundsInParent().getPosition();
    const auto background = pixelAt (image, origin.x + 5, origin.y + 190);
    EXPECT_TRUE (coloursClose (background, dark)) << argbText (background);
    const auto button = pixelAt (image, origin.x + 159 + 6, origin.y + 136 + 13);
    EXPECT_TRUE (coloursClose (button, juce::Colour (0xff3d8ae4), 12)) << argbText (button);

    // The title row and the advice are drawn in white somewhere in their rows.
    auto hasWhiteIn = [&] (juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (coloursClose (pixelAt (image, x, y), juce::Colours::white, 40))
                    return true;
        return false;
    };
    EXPECT_TRUE (hasWhiteIn (juce::Rectangle<int> (0, 0, 468, 20) + origin));
    EXPECT_TRUE (hasWhiteIn (juce::Rectangle<int> (49, 39, 370, 40) + origin));
}

//==============================================================================
// Answering: Continue hides the window, stores the choice when the toggle is on, asks the
// session to switch the waiting transmitters, and selects a transmitter left on its own.

TEST_F (OnboardWindowFixture, ContinueDealsWithTheTransmittersAndSelectsALoneOne)
{
    struct Case
    {
        const char* name;
        bool toggleOn;
        bool withReceiver;
        bool storedDontAsk;
        bool selected;
    };
    const Case cases[] = {{"toggle on, transmitter alone", true, false, true, true},
                          {"toggle off, transmitter alone", false, false, false, true},
                          {"toggle on, beside a receiver", true, true, true, false},
                          {"toggle off, beside a receiver", false, true, false, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OnboardWindowRig rig;
        rig.makeWindow();

        if (c.withReceiver)
            rig.plug (onboardReceiverProduct, "RX");
        const auto key = rig.plug (onboardVarnelTxProduct, "VTX");
        ASSERT_TRUE (rig.windowIsUp());

        if (c.toggleOn)
            rig.clickContent (rig.togglePoint());
        EXPECT_EQ (rig.content().dontAskToggle.getToggleState(), c.toggleOn);
        rig.clickContent (rig.continuePoint());

        EXPECT_FALSE (rig.window->shown.get());
        EXPECT_FALSE (rig.window->isOnDesktop());
        EXPECT_EQ (rig.settings->DontAskAutomount.get(), c.storedDontAsk);
        EXPECT_EQ (rig.storageState (key), massStorageMounting) << "asked to show its recordings";
        EXPECT_EQ (rig.selectedDevice.get(), c.selected ? key : onboardNoDevice);
        EXPECT_FALSE (rig.content().dontAskToggle.getToggleState());
    }
}

TEST_F (OnboardWindowFixture, ContinueSwitchesEveryWaitingTransmitterOfBothClasses)
{
    makeWindow();
    const auto varnel = plug (onboardVarnelTxProduct, "VTX-A");
    const auto pellan3 = plug (onboardPellan3TxProduct, "P3TX-B");
    ASSERT_EQ (session->varnelTxKeys.get(), (std::vector<UID>{varnel, pellan3}));
    ASSERT_TRUE (windowIsUp());

    clickContent (continuePoint());
    EXPECT_EQ (storageState (varnel), massStorageMounting);
    EXPECT_EQ (storageState (pellan3), massStorageMounting);
    EXPECT_EQ (selectedDevice.get(), onboardNoDevice) << "two devices: nothing is selected";
}

TEST_F (OnboardWindowFixture, ALonePellan3TransmitterIsSelectedToo)
{
    makeWindow();
    const auto key = plug (onboardPellan3TxProduct, "P3TX");
    ASSERT_TRUE (windowIsUp());
    clickContent (continuePoint());
    EXPECT_EQ (selectedDevice.get(), key);
}

TEST_F (OnboardWindowFixture, ContinueWithTheToggleOffLetsTheWindowReturnForTheNextTransmitter)
{
    makeWindow();
    plug (onboardVarnelTxProduct, "VTX-FIRST");
    clickContent (continuePoint());
    ASSERT_FALSE (windowIsUp());
    ASSERT_FALSE (settings->DontAskAutomount.get());

    const auto second = plug (onboardVarnelTxProduct, "VTX-SECOND");
    EXPECT_EQ (session->varnelTxKeys.get(), (std::vector<UID>{second})) << "the first one is switching";
    EXPECT_TRUE (windowIsUp());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (storageState (second), massStorageNone);
}

//==============================================================================
// Not asked: with "Don't ask me again" stored the window never comes up and the transmitters
// are dealt with as they arrive.

TEST_F (OnboardWindowFixture, WithDontAskTheWindowNeverShowsAndTheTransmitterIsDealtWith)
{
    settings->DontAskAutomount.set (true);
    makeWindow();

    const auto first = plug (onboardVarnelTxProduct, "VTX-QUIET");
    EXPECT_FALSE (windowIsUp());
    EXPECT_EQ (storageState (first), massStorageMounting);
    EXPECT_EQ (selectedDevice.get(), first);

    const auto second = plug (onboardPellan3TxProduct, "P3TX-QUIET");
    EXPECT_FALSE (windowIsUp());
    EXPECT_EQ (storageState (second), massStorageMounting);
    EXPECT_EQ (selectedDevice.get(), first) << "two devices: the selection stays as it was";

    for (bool s : shownChanges)
        EXPECT_FALSE (s) << "never shown, not even for a moment";
    EXPECT_TRUE (settings->DontAskAutomount.get()) << "the window never clears the choice";
}

//==============================================================================
// Hiding and showing again: the list running empty hides the window; the toggle is off each
// time the window comes up; showing it again while it is up only brings it forward.

TEST_F (OnboardWindowFixture, TheToggleIsOffEveryTimeTheWindowComesUp)
{
    makeWindow();
    plug (onboardVarnelTxProduct, "VTX-AGAIN");
    ASSERT_TRUE (windowIsUp());
    clickContent (togglePoint());
    ASSERT_TRUE (content().dontAskToggle.getToggleState());

    unplug (0);
    EXPECT_TRUE (session->varnelTxKeys.get().empty());
    EXPECT_FALSE (window->shown.get());
    EXPECT_FALSE (window->isOnDesktop()) << "hidden when no transmitter waits any more";
    EXPECT_FALSE (settings->DontAskAutomount.get()) << "only Continue stores the choice";

    EXPECT_FALSE (content().dontAskToggle.getToggleState());

    // Even when something turns it on in between, it comes up off.
    content().dontAskToggle.setToggleState (true, juce::dontSendNotification);
    plug (onboardVarnelTxProduct, "VTX-AGAIN");
    ASSERT_TRUE (windowIsUp());
    EXPECT_FALSE (content().dontAskToggle.getToggleState());
}

TEST_F (OnboardWindowFixture, ShowingAgainWhileUpOnlyBringsItForward)
{
    makeWindow();
    plug (onboardVarnelTxProduct, "VTX-FRONT");
    ASSERT_TRUE (windowIsUp());
    auto* peer = window->getPeer();
    window->setTopLeftPosition (20, 30);

    window->onShownChanged (true);
    EXPECT_EQ (window->getPeer(), peer) << "not put on the desktop again";
    EXPECT_EQ (window->getPosition(), juce::Point<int> (20, 30)) << "not centred again";
    EXPECT_TRUE (windowIsUp());
}

TEST_F (OnboardWindowFixture, TheCloseRequestAndEscapeLeaveItUp)
{
    makeWindow();
    plug (onboardVarnelTxProduct, "VTX-STAY");
    ASSERT_TRUE (windowIsUp());

    window->closeButtonPressed();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    content().continueButton.grabKeyboardFocus();
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    testing_support::deliverPostedMessages();

    EXPECT_TRUE (window->shown.get());
    EXPECT_TRUE (windowIsUp());
    EXPECT_EQ (storageState (session->varnelTxKeys.get().front()), massStorageNone);
}

TEST_F (OnboardWindowFixture, ComesUpCentredOverTheApplicationsActiveWindow)
{
    juce::DocumentWindow mainWindow ("Main", juce::Colours::black, 0);
    mainWindow.setUsingNativeTitleBar (false);
    mainWindow.setBounds (100, 120, 700, 500);
    mainWindow.setVisible (true);
    mainWindow.toFront (true);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return juce::TopLevelWindow::getActiveTopLevelWindow() == &mainWindow; },
                                                       2000));

    makeWindow();
    plug (onboardVarnelTxProduct, "VTX-CENTRE");
    ASSERT_TRUE (windowIsUp());
    EXPECT_LE (window->getBounds().getCentre().getDistanceFrom (mainWindow.getBounds().getCentre()), 1);
    window.reset();
}
