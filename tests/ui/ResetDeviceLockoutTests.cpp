// The reset lockout against an emulated console on the virtual HID backend: the console asks
// for the reset, leaves and comes back, and the lockout follows it from "Resetting Device"
// to "Reset Complete" (or, when the device does not come back, to "Reset Not Confirmed").

#include "ui/common/ResetDeviceLockout.h"

#include "ConsoleEngineFixture.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using ResetState = ResetDeviceComp::State;

const juce::String resettingMessage = "Please do not disconnect or turn off your device\nwhile your device is being reset.";

/** A console plugged in and switched on, the main window's selection and interaction flag,
    the engine's SYSTEM record and a lockout over an 800 x 600 owner, on a manual clock. */
struct ResetLockoutRig : ConsoleEngineFixture
{
    ManualClock clock{1000.0};
    Property_Base<BaseSessionInfo::UID> selected{emptySessionKey};
    Property_Base<bool> interactionAllowed{true};
    std::unique_ptr<TdSyncTypes::SystemUpdate> system;
    juce::Component owner;
    std::unique_ptr<ResetDeviceLockout> lockout;
    UID consoleKey;

    void SetUp() override
    {
        ConsoleEngineFixture::SetUp();
        owner.setSize (800, 600);
        system = std::make_unique<TdSyncTypes::SystemUpdate> (consoleTree());
    }

    void TearDown() override
    {
        lockout.reset();
        system.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Plugs the console with the reset flag as given and waits for its state. */
    void plugConsoleAndSync (bool resetRequested = false)
    {
        consoleKey = plugConsole (48, DeviceClass::halvex, [resetRequested] (juce::ValueTree& state)
                                  { state.getChildWithName ("SYSTEM").setProperty ("updateResetDeviceRequested", resetRequested, nullptr); });
        ASSERT_TRUE (switchOn (consoleKey));
    }

    void makeLockout()
    {
        lockout = std::make_unique<ResetDeviceLockout> (*session, selected, *system, &interactionAllowed, clock);
        owner.addChildComponent (*lockout);
        lockout->setBounds (owner.getLocalBounds());
    }

    ResetDeviceComp& card() { return lockout->getCard(); }

    /** The console sets its reset flag; true once the lockout saw it. */
    bool consoleRequestsReset (bool requested = true)
    {
        consoleSets ({"SYSTEM"}, -1, "updateResetDeviceRequested", requested);
        return runMessageLoopUntil ([this, requested]
                                    { return system->updateResetDeviceRequested.get() == requested; });
    }

    /** The console leaves the USB bus, as it does while it resets. */
    void unplugConsole()
    {
        consoleHid->unplug();
        hid->scan();
    }

    /** The console comes back under the same serial number (so with the same key). */
    void replugConsole()
    {
        consoleHid.reset();
        consoleHid = std::make_unique<emulators::HidConsoleEmulator> (backend, *console,
                                                                      emulators::HidConsoleEmulator::Options{"virtual-CON-1", 48, "CON-1", 0x0100, 125, 32});
        hid->scan();
    }

    bool isConnected (UID key) const
    {
        const auto keys = session->getConnectedDeviceKeys();
        return std::find (keys.begin(), keys.end(), key) != keys.end();
    }

    /** Clicks Done the way the framework does; true once the lockout has hidden. */
    bool clickDone()
    {
        card().getDoneButton().triggerClick();
        return runMessageLoopUntil ([this]
                                    { return !lockout->isVisible(); });
    }

    /** Expects the card to show `state` with its texts, bar and button. */
    void expectCard (ResetState state, const juce::String& title, const juce::String& message)
    {
        EXPECT_TRUE (lockout->isVisible());
        EXPECT_EQ (card().getState(), state);
        EXPECT_EQ (card().getTitleText(), title);
        EXPECT_EQ (card().getMessageText(), message);
        EXPECT_EQ (card().getDescription(), title + " " + message);
        EXPECT_EQ (card().getBar().isVisible(), state == ResetState::resetting);
        EXPECT_EQ (card().getDoneButton().isVisible(), state != ResetState::resetting);
        EXPECT_FALSE (interactionAllowed.get()) << "the lockout holds the window while it is up";
    }

    void expectResetting() { expectCard (ResetState::resetting, "Resetting Device", resettingMessage); }
    void expectComplete() { expectCard (ResetState::complete, "Reset Complete", "Device Reset completed successfully."); }
    void expectNotConfirmed() { expectCard (ResetState::notConfirmed, "Reset Not Confirmed", "Please check your device and reconnect it if needed."); }
};
} // namespace

//==============================================================================
// The reset's way through: requested, the device leaves and comes back, Done.

TEST_F (ResetLockoutRig, FollowsTheConsoleFromRequestThroughReconnectionToDone)
{
    plugConsoleAndSync();
    selected.set (consoleKey);
    makeLockout();
    EXPECT_FALSE (lockout->isVisible());

    ASSERT_TRUE (consoleRequestsReset());
    expectResetting();
    EXPECT_EQ (card().getResettingDevice(), consoleKey);

    // Another device coming or going is no news about the reset.
    session->deviceListChanged (UID{12345, DeviceClass::halvex});
    expectResetting();

    // The console leaving is announced with its key, but it is not back yet.
    unplugConsole();
    ASSERT_FALSE (isConnected (consoleKey));
    ASSERT_NE (std::find (listChanges.begin(), listChanges.end(), consoleKey), listChanges.end());
    expectResetting();

    replugConsole();
    ASSERT_TRUE (isConnected (consoleKey));
    expectComplete();

    // The console syncs again and repeats its reset flag with its full state: the reset is
    // already confirmed, so the card stays where it is.
    ASSERT_TRUE (switchOn (consoleKey));
    ASSERT_TRUE (system->updateResetDeviceRequested.get());
    expectComplete();

    ASSERT_TRUE (clickDone());
    EXPECT_TRUE (interactionAllowed.get());
    EXPECT_EQ (card().getState(), ResetState::hidden);
    EXPECT_EQ (card().getResettingDevice(), emptySessionKey);

    // A later device-list event for the console changes nothing while hidden.
    unplugConsole();
    replugConsole();
    EXPECT_FALSE (lockout->isVisible());
}

TEST_F (ResetLockoutRig, ANewRequestAfterDoneStartsAgainWithTheThenSelectedDevice)
{
    plugConsoleAndSync();
    selected.set (consoleKey);
    makeLockout();
    ASSERT_TRUE (consoleRequestsReset());
    unplugConsole();
    replugConsole();
    expectComplete();
    ASSERT_TRUE (clickDone());

    // The console syncs again with its reset flag still standing: that is the request
    // already answered, not a new one.
    ASSERT_TRUE (switchOn (consoleKey));
    ASSERT_TRUE (system->updateResetDeviceRequested.get());
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // what the full state queued
    EXPECT_FALSE (lockout->isVisible());

    ASSERT_TRUE (consoleRequestsReset (false));
    EXPECT_FALSE (lockout->isVisible());
    ASSERT_TRUE (consoleRequestsReset (true));
    expectResetting();
    EXPECT_EQ (card().getResettingDevice(), consoleKey);

    unplugConsole();
    replugConsole();
    expectComplete();
}

//==============================================================================
// Only Done closes the lockout.

TEST_F (ResetLockoutRig, ARequestStandingAtBuildShowsAtOnceAndItsEndLeavesTheLockoutUp)
{
    plugConsoleAndSync (true);
    selected.set (consoleKey);
    makeLockout();
    expectResetting();

    ASSERT_TRUE (consoleRequestsReset (false));
    expectResetting();

    // Neither a close request nor Escape takes it down.
    lockout->closeButtonPressed();
    lockout->escapeKeyPressed();
    expectResetting();
}

//==============================================================================
// A device that does not come back no longer blocks the window for good.

TEST_F (ResetLockoutRig, AfterTheTimeOutTheCardOffersDoneAndALateReturnStillConfirms)
{
    plugConsoleAndSync();
    selected.set (consoleKey);
    makeLockout();
    ASSERT_TRUE (consoleRequestsReset());
    unplugConsole();

    clock.advanceMs (ResetDeviceComp::confirmationTimeoutMs - 1000.0);
    ASSERT_TRUE (testing_support::runTimersDueWithin (ResetDeviceComp::timeoutCheckIntervalMs)); // the card looked at the clock
    expectResetting();

    clock.advanceMs (1000.0);
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return card().getState() != ResetState::resetting; }));
    expectNotConfirmed();

    replugConsole();
    expectComplete();
    ASSERT_TRUE (clickDone());
    EXPECT_TRUE (interactionAllowed.get());
}

TEST_F (ResetLockoutRig, AfterTheTimeOutDoneGivesTheWindowBack)
{
    plugConsoleAndSync();
    selected.set (consoleKey);
    makeLockout();
    ASSERT_TRUE (consoleRequestsReset());

    clock.advanceMs (ResetDeviceComp::confirmationTimeoutMs);
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return card().getState() == ResetState::notConfirmed; }));
    expectNotConfirmed();

    ASSERT_TRUE (clickDone());
    EXPECT_TRUE (interactionAllowed.get());
}

TEST_F (ResetLockoutRig, WithNoDeviceSelectedTheCardIsNotConfirmedAtOnce)
{
    plugConsoleAndSync();
    makeLockout();
    ASSERT_TRUE (consoleRequestsReset());
    expectNotConfirmed();
    EXPECT_EQ (card().getResettingDevice(), emptySessionKey);

    // Nothing reported afterwards can confirm a reset of no device.
    unplugConsole();
    replugConsole();
    expectNotConfirmed();

    ASSERT_TRUE (clickDone());
    EXPECT_TRUE (interactionAllowed.get());
}

//==============================================================================
// Layout and drawing.

TEST_F (ResetLockoutRig, CardSitsCentredWithItsPartsInPlaceAndDrawsOverTheDimmedWindow)
{
    plugConsoleAndSync (true);
    selected.set (consoleKey);
    makeLockout();

    EXPECT_EQ (card().getBounds(), juce::Rectangle<int> (166, 197, 468, 206));
    EXPECT_EQ (card().getBar().getBounds(), juce::Rectangle<int> (62, 153, 344, 24));
    EXPECT_EQ (card().getDoneButton().getBounds(), juce::Rectangle<int> (134, 147, 200, 37));
    EXPECT_EQ (card().getDoneButton().getText(), "Done!");
    EXPECT_EQ (card().getDoneButton().getDescription(), "Done!");

    // The window resized keeps the card centred at its size.
    lockout->setBounds (0, 0, 1200, 649);
    EXPECT_EQ (card().getBounds(), juce::Rectangle<int> (366, 221, 468, 206));
    lockout->setBounds (owner.getLocalBounds());

    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return card().getState() == ResetState::resetting; }));
    {
        // While resetting, the busy bar fills its place in the bottom strip.
        const auto busy = renderComponent (*lockout);
        KeepRenderOnFailure keepBusy (busy, "resetting");
        int barPixels = 0;
        for (int x = 166 + 62; x < 166 + 62 + 344; ++x)
            barPixels += coloursClose (pixelAt (busy, x, 197 + 153 + 12), juce::Colour (0xff232323u), 3) ? 0 : 1;
        EXPECT_GT (barPixels, 300);
        EXPECT_TRUE (coloursClose (pixelAt (busy, 166 + 30, 197 + 153 + 12), juce::Colour (0xff232323u), 3)) << "card beside the bar";
    }
    unplugConsole();
    replugConsole();
    expectComplete();

    const auto image = renderComponent (*lockout);
    KeepRenderOnFailure keep (image);
    const struct
    {
        int x, y;
        juce::Colour colour;
        const char* what;
    } samples[] = {
        {20, 20, juce::Colour (0x80000000u), "backdrop"},
        {166 + 234, 197 + 8, juce::Colour (0xff232323u), "card above the title"},
        {166 + 1, 197 + 100, juce::Colour (0xff232323u), "card's left edge"},
        {166 + 134 + 6, 197 + 147 + 18, juce::Colour (0xff538addu), "Done button"},
    };
    for (const auto& s : samples)
        EXPECT_TRUE (coloursClose (pixelAt (image, s.x, s.y), s.colour, 3))
            << s.what << " at (" << s.x << ", " << s.y << "): " << argbText (pixelAt (image, s.x, s.y));

    // The card's rounded corner leaves the dimmed backdrop showing.
    EXPECT_TRUE (coloursClose (pixelAt (image, 166, 197), juce::Colour (0x80000000u), 3)) << argbText (pixelAt (image, 166, 197));

    // Texts in white within the title and message bands.
    const auto whitePixelsIn = [&image] (juce::Rectangle<int> band)
    {
        int n = 0;
        for (int y = band.getY(); y < band.getBottom(); ++y)
            for (int x = band.getX(); x < band.getRight(); ++x)
                n += coloursClose (pixelAt (image, x, y), juce::Colours::white, 40) ? 1 : 0;
        return n;
    };
    EXPECT_GT (whitePixelsIn ({166, 197 + 23, 468, 30}), 50) << "title";
    EXPECT_GT (whitePixelsIn ({166, 197 + 53, 468, 72}), 50) << "message";
    EXPECT_EQ (whitePixelsIn ({166, 197, 468, 20}), 0) << "nothing above the title";
}

TEST_F (ResetLockoutRig, PressedDoneButtonDarkens)
{
    plugConsoleAndSync();
    makeLockout();
    ASSERT_TRUE (consoleRequestsReset());

    auto& done = card().getDoneButton();
    juce::Image image (juce::Image::ARGB, done.getWidth(), done.getHeight(), true);
    {
        juce::Graphics g (image);
        done.paintButton (g, false, true);
    }
    KeepRenderOnFailure keep (image);
    EXPECT_TRUE (coloursClose (pixelAt (image, 6, 18), juce::Colour (0xff3b629du), 2)) << argbText (pixelAt (image, 6, 18));
}
