// The settings page, the audio set-up overlay and the maintenance windows of the main
// component: where they lie, how the windows come up over the main window, what their flags
// do to the main window and the session, and the wireless diagnostics' choice of units.

#include "MainComponentRig.h"

#include "ui/common/AppColours.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ResetDeviceLockout.h"
#include "ui/settings/AppSettings.h"
#include "ui/settings/AudioSetupOverlay.h"
#include "ui/shell/FactoryResetWindow.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/update/FirmwareUpdateWindow.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"

#include "support/RenderProbe.h"

#include <functional>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using UID = BaseSessionInfo::UID;
// Key standing for no device: the tests set it to close the page and expect it in selectedDevice
// once the last unit has gone.
const UID maintenanceTestNone{-1, 0};

/** Returns how many pixels of an area are nearly white. */
int maintenanceWhitePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // Counts rather than looking for one exact pixel, since glyph edges are antialiased; a colour
    // within 40 of white still counts.
    int n = 0;
    // getBottom() and getRight() are exclusive, so the area {32, 24, 150, 40} covers x 32 to 181
    // and y 24 to 63, 6000 pixels in all.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += coloursClose (pixelAt (image, x, y), juce::Colours::white, 40) ? 1 : 0;
    return n;
}

/** Puts the main component on the desktop away from the screen's corner, so that centring
    over it means something. */
void putMainComponentOnScreen (MainComponent& c)
{
    // Style flags of 0 ask for a bare desktop window with no native title bar, so the component's
    // own bounds are its screen bounds and the centre comparisons stay exact.
    c.addToDesktop (0);
    c.setTopLeftPosition (150, 90);
    c.setVisible (true);
}
} // namespace

// ---- the settings page and the audio set-up overlay ---------------------------------------

TEST_F (MainComponentRig, SettingsPageAndAudioSetUpLieInTheirPlaces)
{
    auto& c = makeComponent();
    auto& page = c.getSettingsPage();
    auto& audioSetUp = c.getAudioSetupOverlay();
    // Both start hidden although they are already children; the rest of the test checks stacking
    // and bounds, which hold without showing either.
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (audioSetUp.isVisible());

    // Bottom to top: the no-device overlay, the settings page, the dimming layer, the job
    // overlay, the audio set-up overlay, the reset lockout.
    const std::vector<juce::Component*> order{&c.getNoDevicesOverlay(), &page, &c.getDimmer(), &c.getJobOverlay(), &audioSetUp,
                                              &c.getResetLockout()};
    // Comparing neighbours is enough, because order is transitive: five pairs fix all six layers.
    // The bound is written as i + 1 < size because size() - 1 on an unsigned type would wrap for
    // an empty list.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT (c.getIndexOfChildComponent (order[i]), c.getIndexOfChildComponent (order[i + 1])) << i;

    // The last size is narrower than the 311 pixels kept free on the left, so it checks that the
    // page shrinks to nothing instead of getting a negative width.
    for (auto [width, height] : {std::pair{1200, 649}, {800, 500}, {250, 400}})
    {
        c.setSize (width, height);
        // Width 1200 gives s = 311 and a page 889 wide; 800 gives 489; 250 gives s = 250 and a
        // page of width 0 at x = 250.
        const int s = std::min (width, 311);
        EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (s, 0, width - s, height)) << width;
        EXPECT_EQ (audioSetUp.getBounds(), juce::Rectangle<int> (0, 0, width, height)) << width;
    }
    // Back to the first size, as the loop ends at 250 by 400. The 780 by 422 panel is centred:
    // (1200 - 780) / 2 = 210, and (649 - 422) / 2 = 113.5, which is cut to 113.
    c.setSize (1200, 649);
    EXPECT_EQ (audioSetUp.getPanelBounds(), juce::Rectangle<int> (210, 113, 780, 422));
}

TEST_F (MainComponentRig, SettingsPageFollowsTheEngineFlagAndClosesWhenThePageMoves)
{
    // Two units are needed so that the selection and the page can move from one device to another
    // instead of only to none.
    const auto mic = plugMic (53, "MIC-A");
    const auto other = plugMic (24, "MIC-B");
    auto& c = makeComponent();
    auto& page = c.getSettingsPage();
    auto& audioSetUp = c.getAudioSetupOverlay();

    // The flag drives the page, not the other way round: the test never calls setVisible, it only
    // sets the engine's property and expects the page to follow at once.
    engine->appSettingsShown.set (true);
    EXPECT_TRUE (page.isVisible());
    engine->appSettingsShown.set (false);
    EXPECT_FALSE (page.isVisible());

    // Whatever closes the page also clears the flag, so that the title bar's button opens
    // it again with one click.
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    // The first two steps read the current key and set the other one, so the value really changes
    // whichever unit was chosen at start-up. They also leave pageDevice on a real unit, which
    // makes the later step to no device a change as well.
    const Case cases[] = {
        {"selecting a device", [&]
         { engine->selectedDevice.set (engine->selectedDevice.get() == mic ? other : mic); }},
        {"the page turning to another device", [&]
         { engine->pageDevice.set (engine->pageDevice.get() == mic ? other : mic); }},
        {"the page closing", [&]
         { engine->pageDevice.set (maintenanceTestNone); }},
        {"going back", [&]
         { engine->backRequested(); }},
    };
    for (const auto& step : cases)
    {
        // Opened afresh for each step, because the step before has closed the page. The assertions
        // stop the test if reopening fails, since the checks after act() would then pass without
        // proving anything.
        engine->appSettingsShown.set (true);
        audioSetUp.open.set (true);
        ASSERT_TRUE (page.isVisible()) << step.name;
        ASSERT_TRUE (audioSetUp.isVisible()) << step.name;

        step.act();
        EXPECT_FALSE (page.isVisible()) << step.name;
        EXPECT_FALSE (engine->appSettingsShown.get()) << step.name;
        // Going back is only held to closing the page, so the overlay is not checked for it. The
        // std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        if (std::string (step.name) != "going back")
        {
            EXPECT_FALSE (audioSetUp.open.get()) << step.name;
            EXPECT_FALSE (audioSetUp.isVisible()) << step.name;
        }
    }

    // The last device leaving closes the page too.
    engine->appSettingsShown.set (true);
    // Dropping the emulated units is not enough by itself: the scan that follows is what lets the
    // HID layer notice that they have gone.
    mics.clear();
    hid().scan();
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (engine->appSettingsShown.get());
}

TEST_F (MainComponentRig, SettingsPageButtonsAskForTheFirmwareAndFactoryResetWindows)
{
    auto& c = makeComponent();
    auto& page = c.getSettingsPage();
    int firmwareAsks = 0, resetAsks = 0;
    // The connections are declared after the counters they refer to, so they are cut before the
    // counters go out of scope, while the component may live on in the rig.
    sigslot::scoped_connection a = c.showFirmwareUpdate.connect ([&]
                                                                 { ++firmwareAsks; });
    sigslot::scoped_connection b = c.showFactoryReset.connect ([&]
                                                               { ++resetAsks; });

    // triggerClick() posts the click instead of running it, so the message loop has to turn before
    // the counter can move. The reset button goes first, while the firmware window is still
    // closed, to show that it does not open that one.
    page.factoryResetButton->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return resetAsks == 1; }));
    EXPECT_EQ (firmwareAsks, 0);
    EXPECT_FALSE (c.getFirmwareUpdateWindow().isOpen.get());

    page.firmwareButton->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return firmwareAsks == 1; }));
    EXPECT_EQ (resetAsks, 1);
    // The signal has listeners besides the counter above: the same click must also have brought
    // the window up.
    EXPECT_TRUE (c.getFirmwareUpdateWindow().isOpen.get());
    EXPECT_TRUE (c.getFirmwareUpdateWindow().isVisible());
}

TEST_F (MainComponentRig, SettingsPageRowsSitUnderTheHeader)
{
    auto& page = makeComponent().getSettingsPage();
    page.setSize (1000, 700);
    // Rows start at 110 and repeat every 48 pixels: row 1 at 110 + 48 = 158, row 5 at 110 + 5 * 48
    // = 350. The buttons sit 6 pixels below the top of their rows, at 116 and 164.
    EXPECT_EQ (page.getRowBounds (0).getY(), 110);
    EXPECT_EQ (page.getRowBounds (1).getY(), 158);
    EXPECT_EQ (page.getRowBounds (5).getY(), 350);
    EXPECT_EQ (page.firmwareButton->getBounds(), juce::Rectangle<int> (205, 116, 28, 28));
    EXPECT_EQ (page.factoryResetButton->getBounds(), juce::Rectangle<int> (205, 164, 28, 28));
    EXPECT_EQ (page.firmwareCaption.getBounds(), juce::Rectangle<int> (0, 110, 192, 41));
    // The band begins 20 pixels above the first row and ends at 90 + 321 = 411, so it reaches past
    // row 5, which starts at 350.
    EXPECT_EQ (page.rowsBackground->getBounds(), juce::Rectangle<int> (0, 90, 1000, 321));

    // Too short for all rows: the rows shrink to what is left, nothing goes negative.
    page.setSize (300, 150);
    // With a height of 150 the first row keeps 150 - 110 = 40 pixels and the band 150 - 90 = 60.
    // Row 5 would start at 350, below the page, so its height must come out as 0.
    EXPECT_EQ (page.getRowBounds (0), juce::Rectangle<int> (0, 110, 300, 40));
    EXPECT_EQ (page.getRowBounds (5).getHeight(), 0);
    EXPECT_EQ (page.rowsBackground->getBounds(), juce::Rectangle<int> (0, 90, 300, 60));
}

TEST_F (MainComponentRig, SettingsPageDrawsItsHeaderBandAndWhiteIconsOnDarkButtons)
{
    auto& page = makeComponent().getSettingsPage();
    page.setSize (1000, 700);
    const auto image = renderComponent (page);
    KeepRenderOnFailure keep (image);

    // The samples are at x = 900, clear of the text and buttons on the left. The band runs from y
    // = 90 to 411, so y = 50 lies above it, 100 inside it and 420 below it.
    const auto pageColour = AppColours::get (32), bandColour = AppColours::get (14);
    EXPECT_TRUE (coloursClose (pixelAt (image, 900, 50), pageColour)) << argbText (pixelAt (image, 900, 50));
    EXPECT_TRUE (coloursClose (pixelAt (image, 900, 100), bandColour)) << argbText (pixelAt (image, 900, 100));
    EXPECT_TRUE (coloursClose (pixelAt (image, 900, 420), pageColour)) << "under the band";
    EXPECT_GT (maintenanceWhitePixels (image, {32, 24, 150, 40}), 50) << "the header text";

    for (auto* button : {page.firmwareButton.get(), page.factoryResetButton.get()})
    {
        const auto b = button->getBounds();
        // Three pixels in from the corner is button background, outside the middle part where the
        // icon is looked for next.
        EXPECT_TRUE (coloursClose (pixelAt (image, b.getX() + 3, b.getY() + 3), juce::Colour (0xff303133u), 6))
            << argbText (pixelAt (image, b.getX() + 3, b.getY() + 3));
        // Leaving 6 pixels on each side of a 28 pixel button gives a 16 by 16 field. Brightness
        // above one half also counts the greyish edge pixels of thin strokes, which a test for
        // pure white would miss.
        int light = 0;
        for (int y = b.getY() + 6; y < b.getBottom() - 6; ++y)
            for (int x = b.getX() + 6; x < b.getRight() - 6; ++x)
                light += pixelAt (image, x, y).getBrightness() > 0.5f ? 1 : 0;
        EXPECT_GT (light, 8) << "a white icon";
    }
}

TEST_F (MainComponentRig, AudioSetUpOverlayDimsTheWindowWhileOpen)
{
    auto& overlay = makeComponent().getAudioSetupOverlay();
    // Large enough that the corner lies outside the centred panel.
    overlay.setSize (1200, 649);
    const auto image = renderComponent (overlay);
    KeepRenderOnFailure keep (image);
    // Alpha 0x99 is 153 of 255, a black layer of 60 per cent. Alpha and colour are checked apart,
    // so the pixel is made opaque before it is compared with black.
    EXPECT_EQ (pixelAt (image, 10, 10).getAlpha(), 0x99) << argbText (pixelAt (image, 10, 10));
    EXPECT_TRUE (coloursClose (pixelAt (image, 10, 10).withAlpha (1.0f), juce::Colours::black));
}

// ---- the maintenance windows --------------------------------------------------------------

TEST_F (MainComponentRig, MaintenanceWindowsComeUpCentredOnTopAndDimTheMainWindow)
{
    auto& c = makeComponent();
    putMainComponentOnScreen (c);

    // The two windows keep their open state in differently named properties, isOpen and active; a
    // reference to each lets one loop make the same checks on both.
    struct Case
    {
        const char* name;
        juce::DocumentWindow& window;
        Property_Base<bool>& shown;
        std::function<void()> open, close;
    };
    auto& firmware = c.getFirmwareUpdateWindow();
    auto& diagnostics = c.getWirelessDiagnosticsWindow();
    const Case cases[] = {
        {"firmware update", firmware, firmware.isOpen, [&]
         { c.showFirmwareUpdate(); },
         [&]
         { firmware.getContent().closeRequested(); }},
        {"wireless diagnostics", diagnostics, diagnostics.active, [&]
         { c.showWirelessDiagnostics(); },
         [&]
         { diagnostics.getContent().exitRequest(); }},
    };
    for (const auto& w : cases)
    {
        ASSERT_FALSE (w.window.isVisible()) << w.name;
        w.open();
        EXPECT_TRUE (w.window.isOnDesktop()) << w.name;
        EXPECT_TRUE (w.window.isVisible()) << w.name;
        EXPECT_TRUE (w.window.isAlwaysOnTop()) << w.name;
        // Centres are compared in screen coordinates, as the two are separate desktop windows
        // without a common parent.
        EXPECT_EQ (w.window.getScreenBounds().getCentre(), c.getScreenBounds().getCentre()) << w.name;
        EXPECT_EQ (w.window.getContentComponent()->getWidth(), 445) << w.name;
        EXPECT_EQ (w.window.getContentComponent()->getHeight(), 350) << w.name;
        EXPECT_FALSE (w.window.isUsingNativeTitleBar()) << w.name;
        // 257 is 256 + 1, JUCE's windowHasDropShadow and windowAppearsOnTaskbar. No title bar flag
        // is among them, in line with the check above.
        EXPECT_EQ (w.window.getDesktopWindowStyleFlags(), 257) << w.name;
        EXPECT_TRUE (w.shown.get()) << w.name;
        // One shared flag and the dimming layer go with whichever window is up, so both have to be
        // back to false after close() for the next window to start from a clean state.
        EXPECT_TRUE (modalWindowShown.get()) << w.name;
        EXPECT_TRUE (c.getDimmer().isVisible()) << w.name;

        // Asked again while up: only brought to the front, where the user put it.
        w.window.setTopLeftPosition (10, 10);
        w.open();
        EXPECT_EQ (w.window.getScreenPosition(), juce::Point<int> (10, 10)) << w.name;
        EXPECT_TRUE (w.shown.get()) << w.name;

        w.close();
        EXPECT_FALSE (w.window.isOnDesktop()) << w.name;
        EXPECT_FALSE (w.shown.get()) << w.name;
        EXPECT_FALSE (modalWindowShown.get()) << w.name;
        EXPECT_FALSE (c.getDimmer().isVisible()) << w.name;

        // Brought up again after closing: centred again.
        w.open();
        // The window was last at (10, 10), so a matching centre shows that opening after a close
        // places it anew and does not restore the old position.
        EXPECT_EQ (w.window.getScreenBounds().getCentre(), c.getScreenBounds().getCentre()) << w.name;
        w.close();
    }
}

TEST_F (MainComponentRig, WirelessDiagnosticsPausesTheSessionWhileItIsUp)
{
    auto& c = makeComponent();
    // The firmware window comes first as the counterexample: opening it alone must not pause
    // anything. It is closed again so that the pause seen later can only come from the
    // diagnostics.
    c.showFirmwareUpdate();
    EXPECT_FALSE (session().paused.get()) << "the firmware update window leaves the session running";
    EXPECT_FALSE (session().devicesPaused.get()) << "while it is idle";
    c.getFirmwareUpdateWindow().getContent().closeRequested();

    c.showWirelessDiagnostics();
    EXPECT_TRUE (session().paused.get());

    // A unit plugged in for the wizard gets no slot, so nothing talks to it meanwhile.
    const auto mic = plugMic (53, "MIC-A");
    // plugMic() still returns a valid key here, so the unit is known to the HID layer; only the
    // paused session declines to give it a slot, and -1 means none.
    EXPECT_EQ (session().findSlotIndex (mic), -1);

    c.getWirelessDiagnosticsWindow().getContent().exitRequest();
    EXPECT_FALSE (session().paused.get());
    EXPECT_FALSE (modalWindowShown.get());
    // The test does not scan or plug again after closing, so ending the pause must itself make the
    // session take in units that arrived meanwhile.
    EXPECT_GE (session().findSlotIndex (mic), 0) << "taken in once the wizard is gone";
}

TEST_F (MainComponentRig, ASuspendAndResumeUnderAToolWindowLeavesTheSessionPaused)
{
    auto& c = makeComponent();
    struct Window
    {
        const char* name;
        std::function<void()> open, close;
    };
    const Window windows[] = {
        {"wireless diagnostics", [&]
         { c.showWirelessDiagnostics(); },
         [&]
         { c.getWirelessDiagnosticsWindow().getContent().exitRequest(); }},
        {"factory reset", [&]
         { c.showFactoryReset(); },
         [&]
         { c.getFactoryResetWindow().getContent().closeRequested(); }},
    };
    // Gives each pass its own serial, MIC-S1 then MIC-S2. The first unit stays plugged in with a
    // slot, so reusing its serial would spoil the check that a new arrival gets none.
    int serial = 0;
    for (const auto& w : windows)
    {
        SCOPED_TRACE (w.name);
        w.open();
        ASSERT_TRUE (session().paused.get());

        // Messages are delivered after each change, so that the suspend is handled before the
        // resume begins. Setting both at once could let posted handlers see only the final value.
        suspended.set (true);
        testing_support::deliverPostedMessages();
        suspended.set (false);
        testing_support::deliverPostedMessages();
        // Resuming must not simply clear the pause: the window asked for it before the suspend and
        // has not yet given it up.
        EXPECT_TRUE (session().paused.get()) << "the window still holds the session";

        const auto mic = plugMic (53, "MIC-S" + juce::String (++serial));
        testing_support::deliverPostedMessages();
        EXPECT_EQ (session().findSlotIndex (mic), -1) << "no slot while the window is up";

        w.close();
        testing_support::deliverPostedMessages();
        EXPECT_FALSE (session().paused.get());
        EXPECT_GE (session().findSlotIndex (mic), 0) << "taken in once the window is gone";
    }
}

TEST_F (MainComponentRig, BusyFirmwareWindowHoldsTheDeviceListBack)
{
    const auto mic = plugMic (53, "MIC-A");
    auto& c = makeComponent();
    engine->selectedDevice.set (mic);
    int refreshes = 0;
    sigslot::scoped_connection counter = c.deviceListChanged.connect ([&]
                                                                      { ++refreshes; });

    auto& firmware = c.getFirmwareUpdateWindow();
    firmware.busy.set (true);
    // Set to zero after busy is raised, so that a refresh caused by the set-up does not count and
    // the expected numbers below are exact.
    refreshes = 0;
    c.refreshIfIdle();
    EXPECT_EQ (refreshes, 0);

    // The device being updated leaves: the selection waits for the end of the update.
    mics.clear();
    hid().scan();
    EXPECT_EQ (refreshes, 0);
    EXPECT_EQ (engine->selectedDevice.get(), mic);
    EXPECT_FALSE (c.getNoDevicesOverlay().isVisible());

    // The end of the work rebuilds the list at once.
    firmware.busy.set (false);
    // Exactly one refresh, although both refreshIfIdle() and the scan were held back: requests
    // during the work are not queued up and replayed.
    EXPECT_EQ (refreshes, 1);
    EXPECT_EQ (engine->selectedDevice.get(), maintenanceTestNone);
    EXPECT_TRUE (c.getNoDevicesOverlay().isVisible());

    // With busy cleared the same call goes through again, which shows that the earlier zero came
    // from the busy flag.
    c.refreshIfIdle();
    EXPECT_EQ (refreshes, 2);
}

TEST_F (MainComponentRig, FirmwareWindowTitleNamesTheWorkWhileBusy)
{
    auto& firmware = makeComponent().getFirmwareUpdateWindow();
    auto& content = firmware.getContent();
    EXPECT_EQ (content.title.getText(), "Available Firmware Updates");
    // The rig's settings name no update service, so nothing was fetched.
    EXPECT_EQ (content.subtitle.getText(), "No update service is set, so newer firmware cannot be found.");

    // The texts follow the busy flag alone; no update is started. Clearing it must bring back the
    // earlier subtitle with its explanation, not a general one.
    firmware.busy.set (true);
    EXPECT_EQ (content.title.getText(), "Update in Progress");
    EXPECT_EQ (content.subtitle.getText(), "Please do not unplug any of your devices");
    firmware.busy.set (false);
    EXPECT_EQ (content.title.getText(), "Available Firmware Updates");
    EXPECT_EQ (content.subtitle.getText(), "No update service is set, so newer firmware cannot be found.");
    EXPECT_EQ (content.closeButton.getBounds(), juce::Rectangle<int> (227, 297, 138, 33));
}

// ---- the units the wireless diagnostics offer ---------------------------------------------

TEST_F (MainComponentRig, DiagnosticsOfferWirelessUnitsButNotDockedVarnels)
{
    // Only the engine is started, with no main component, since the functions under test are
    // static and work from the HID layer and the session handed to them.
    startEngine();
    const auto varnelRx = plugUnit (88, "VRX-1"); // class 10
    const auto varnelTx = plugUnit (86, "VTX-1"); // class 11
    const auto pellanRx = plugUnit (46, "PRX-1"); // class 5
    const auto mic = plugMic (53, "MIC-A");
    // The rest depends on these classes, so a wrong one stops the test here instead of showing up
    // as a puzzling list of units.
    ASSERT_EQ (varnelRx.deviceClass, DeviceClass::varnelRx);
    ASSERT_EQ (varnelTx.deviceClass, DeviceClass::varnelTx);
    ASSERT_GE (session().findSlotIndex (pellanRx), 0);

    using Diagnostics = WirelessDiagnosticsComponent;
    auto excluded = [this] (int id)
    { return Diagnostics::isDeviceExcluded (hid(), session(), id); };
    auto eligible = [this]
    { return Diagnostics::getEligibleDevices (hid(), session()); };

    EXPECT_TRUE (excluded (12345)) << "an id the HID layer does not know";
    EXPECT_FALSE (excluded (varnelRx.id));
    EXPECT_FALSE (excluded (pellanRx.id));

    std::vector<int> units{varnelRx.id, varnelTx.id, pellanRx.id};
    // The expected ids are sorted because the result is compared as a whole vector; order counts,
    // and so does any missing or extra id.
    std::sort (units.begin(), units.end());
    EXPECT_EQ (eligible(), units) << "the microphone is never offered";

    // Docked in their case, the Varnel units are not offered; other families never dock.
    for (auto key : {varnelRx, varnelTx, pellanRx})
        session().getDeviceState (key).wireless.nestraPresent.set (true);
    EXPECT_TRUE (excluded (varnelRx.id));
    EXPECT_TRUE (excluded (varnelTx.id));
    EXPECT_FALSE (excluded (pellanRx.id));
    EXPECT_EQ (eligible(), std::vector<int>{pellanRx.id});
    // Exclusion and eligibility are separate questions: the microphone is not excluded, yet it is
    // missing from the eligible list because it is no wireless unit.
    EXPECT_FALSE (excluded (mic.id)) << "not a wireless unit, but nothing to exclude it for either";
}
