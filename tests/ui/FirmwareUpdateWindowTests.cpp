// The firmware update window: its rows for the devices present, the two buttons, the
// update of one device and of all, retries, the confirmations and the wireless warning,
// backup and factory reset around a required update, and the page's look.

#include "FirmwareUpdateWindowRig.h"

#include "../update/WirelessPackages.h"
#include "emulators/LocalPeer.h"
#include "emulators/wireless/LumeoUnitEmulator.h"

#include "devices/Pellan2Rx.h"
#include "devices/WirelessTxThruDevice.h"
#include "switcher/ZantorDevices.h"
#include "update/DefaultKnownFirmwareList.h"
#include "update/ZantorFirmwareUpdater.h"

#include "support/CaptionChecks.h"
#include "support/RenderProbe.h"

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::deliverPostedMessages;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using Palette = FirmwareUpdateComponent::LookAndFeel;

/** Returns the modal alert box shown now, nullptr when none. */
juce::AlertWindow* shownAlert()
{
    auto* manager = juce::ModalComponentManager::getInstance();
    for (int i = manager->getNumModalComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i)))
            return alert;
    return nullptr;
}

std::vector<juce::TextButton*> alertButtons (juce::AlertWindow& alert)
{
    std::vector<juce::TextButton*> buttons;
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (b);
    return buttons;
}

juce::TextButton* alertButton (juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* b : alertButtons (alert))
        if (b->getButtonText() == text)
            return b;
    return nullptr;
}

/** Answers the alert box shown now: "No", "Yes" or the Escape key. */
bool answerAlert (const juce::String& answer)
{
    if (!runMessageLoopUntil ([]
                              { return shownAlert() != nullptr; },
                              2000))
        return false;
    auto* alert = shownAlert();
    if (answer == "Escape")
        static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    else if (auto* b = alertButton (*alert, answer))
        b->triggerClick();
    else
        return false;
    return runMessageLoopUntil ([]
                                { return shownAlert() == nullptr; },
                                2000);
}

bool visibleAndEnabled (juce::Component& c)
{
    return c.isVisible() && c.isEnabled();
}
} // namespace

// ---- the empty window ------------------------------------------------------------------

TEST_F (FirmwareWindowRig, EmptyWindowShowsItsTextsAndOnlyCloseIsEnabled)
{
    auto& c = build();
    openWindow();
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (c.getWidth(), 445);
    EXPECT_EQ (c.getHeight(), 350);
    EXPECT_TRUE (c.getRows().empty());
    EXPECT_EQ (c.title.getText(), "Available Firmware Updates");
    EXPECT_EQ (c.subtitle.getText(), "You may connect additional devices to check for updates.");
    EXPECT_FALSE (c.updateAllButton.isEnabled());
    EXPECT_TRUE (c.closeButton.isEnabled());
    EXPECT_EQ (c.viewport.getBounds(), juce::Rectangle<int> (38, 62, 368, 216));
    EXPECT_EQ (c.updateAllButton.getBounds(), juce::Rectangle<int> (80, 297, 138, 33));
    EXPECT_EQ (c.closeButton.getBounds(), juce::Rectangle<int> (227, 297, 138, 33));

    const auto image = renderComponent (c);
    KeepRenderOnFailure keep (image);
    EXPECT_TRUE (coloursClose (pixelAt (image, 5, 100), juce::Colour (Palette::pageGrey))) << argbText (pixelAt (image, 5, 100));
    EXPECT_TRUE (coloursClose (pixelAt (image, 200, 150), juce::Colours::white)) << "the white panel behind the rows";
    // The picture for the closing note.
    if (auto dir = juce::SystemStats::getEnvironmentVariable ("CORVANE_SNAPSHOT_DIR", {}); dir.isNotEmpty())
    {
        juce::FileOutputStream out (juce::File (dir).getChildFile ("firmware-update-window-empty.png"));
        if (out.openedOk())
        {
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }

    c.closeRequested();
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_FALSE (window->isOpen.get());
}

// ---- rows for the devices present -------------------------------------------------------

TEST_F (FirmwareWindowRig, PluggedDevicesGetTheirRowsAndAReceiverItsTransmitterRightAfterIt)
{
    const auto rimbel = plugRimbel();
    const auto belvix = plugMic (74, "BX-1");
    const auto receiver = plugUnit (46, "RX-1", 0x0121);
    units.back()->setParameter (0, {3}); // the status reply: 3 % battery
    build();

    auto* rx = dynamic_cast<Pellan2Rx*> (session->getDeviceState (receiver).device.get());
    ASSERT_NE (rx, nullptr);
    auto& seen = dynamic_cast<WirelessTxThruDevice&> (rx->transmitters[0]->transmitter());
    seen.transmitterType.set (45);
    seen.firmwareVersion.set ({1, 0, 0});
    rx->transmitters[0]->connected.set (true);

    openWindow();
    const UID relayed{receiver.id, DeviceClass::relayedTx1};
    std::vector<UID> expected{rimbel, belvix, receiver, relayed};
    std::sort (expected.begin(), expected.begin() + 3, [] (UID a, UID b)
               { return a.id < b.id; });
    // The receiver's transmitter follows the receiver wherever the receiver sorts.
    auto keys = rowKeys();
    ASSERT_EQ (keys.size(), 4u);
    const auto at = std::find (keys.begin(), keys.end(), receiver) - keys.begin();
    ASSERT_LT (at, 3);
    EXPECT_EQ (keys[(size_t)at + 1], relayed);

    EXPECT_EQ (typeid (row (rimbel)), typeid (Component::Item));
    EXPECT_EQ (typeid (row (belvix)), typeid (Component::Item));
    EXPECT_NE (dynamic_cast<Component::ItemWithBattery*> (&row (receiver)), nullptr);
    auto* wireless = dynamic_cast<Component::ItemWireless*> (&row (relayed));
    ASSERT_NE (wireless, nullptr);
    EXPECT_EQ (wireless->deviceType, 45);
    EXPECT_EQ (wireless->deviceName.get(), SupportedModels::nameOf (makerUsbVendorId, 45));
    EXPECT_EQ (wireless->getCurrentVersionText(), "1.0.0");
    EXPECT_FALSE (wireless->updateButton.isVisible()) << "only a 105 is updated through its receiver";

    for (auto& r : content().getRows())
        EXPECT_EQ (r->getBounds().getWidth() * 1000 + r->getHeight(), 363 * 1000 + 55);
    EXPECT_EQ (row (rimbel).getSecondLineText(), juce::String::fromUTF8 ("1.0.5 \xe2\x86\x92 1.2.1"));
    EXPECT_EQ (row (rimbel).getVersionColour(), juce::Colour (Palette::darkRed));
    EXPECT_TRUE (visibleAndEnabled (row (rimbel).updateButton));

    // The receiver checks its battery first, then shows the unit's answer.
    auto& battery = dynamic_cast<Component::ItemWithBattery&> (row (receiver));
    EXPECT_EQ (battery.getBatteryCheckState(), 1);
    EXPECT_TRUE (battery.isPolling());
    EXPECT_FALSE (battery.updateButton.isVisible());
    EXPECT_FALSE (battery.tick.isVisible());
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return battery.getBatteryCheckState() == 2; },
                                      4000));
    EXPECT_TRUE (battery.batteryLow.get());
    EXPECT_FALSE (battery.updateButton.isVisible()) << "nothing is offered on a low battery";
    EXPECT_FALSE (battery.tick.isVisible());
    const auto image = renderComponent (battery);
    KeepRenderOnFailure keep (image);
    int red = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 250; x < image.getWidth(); ++x)
            red += coloursClose (pixelAt (image, x, y), juce::Colour (Palette::darkRed), 60) ? 1 : 0;
    EXPECT_GT (red, 10) << "\"Battery <5%\" in dark red";

    // Update All is enabled by the Rimbel and the Belvix, never by the low receiver.
    EXPECT_TRUE (content().updateAllButton.isEnabled());
}

TEST_F (FirmwareWindowRig, RowsShowTheirVersionsStateAndButtons)
{
    using Item = Component::Item;
    const juce::String arrow = juce::String::fromUTF8 (" \xe2\x86\x92 ");
    struct Case
    {
        const char* name;
        FirmwareVersion current, available;
        bool updateAvailable, required, backup, failed, connected;
        juce::String text;
        juce::uint32 colour;
        bool tick, update, erasing, retry, usbIcon;
    };
    const Case cases[] = {
        {"up to date", {1, 2, 1}, {1, 2, 1}, false, false, false, false, true, "1.2.1", Palette::green, true, false, false, false, false},
        {"same version offered", {1, 2, 1}, {1, 2, 1}, true, false, false, false, true, "1.2.1!", Palette::orange, false, true, false, false, false},
        {"newer version", {1, 0, 0}, {1, 2, 1}, true, false, false, false, true, "1.0.0" + arrow + "1.2.1", Palette::darkRed, false, true, false, false, false},
        {"required, erases recordings", {1, 0, 0}, {1, 2, 1}, true, true, true, false, true, "1.0.0" + arrow + "1.2.1", Palette::darkRed, false, false, true, false, false},
        {"failed, still connected", {1, 0, 0}, {1, 2, 1}, true, false, false, true, true, "Could Not Update", Palette::orange, false, false, false, true, false},
        {"failed, unplugged", {1, 0, 0}, {1, 2, 1}, true, false, false, true, false, "Not connected", Palette::orange, false, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Item item ({7, DeviceClass::rimbel}, "S", nullptr, 0, true, 0);
        item.setBounds (0, 0, 363, 55);
        item.currentVersion.set (c.current);
        item.availableVersion.set (c.available);
        item.updateAvailable.set (c.updateAvailable);
        item.updateRequired.set (c.required);
        item.needsBackup.set (c.backup);
        item.connected.set (c.connected);
        item.updateFailed.set (c.failed);
        EXPECT_EQ (item.getSecondLineText(), c.text);
        EXPECT_EQ (item.getVersionColour(), juce::Colour (c.colour));
        EXPECT_EQ (item.tick.isVisible(), c.tick);
        EXPECT_EQ (item.updateButton.isVisible(), c.update);
        EXPECT_EQ (item.requiredUpdateButton.isVisible(), c.erasing);
        EXPECT_EQ (item.backupAndUpdateButton.isVisible(), c.erasing);
        EXPECT_EQ (item.retryButton.isVisible(), c.retry);
        EXPECT_EQ (item.showsUsbIcon(), c.usbIcon);

        item.pageBusy.set (true);
        for (auto* b : {&item.updateButton, &item.retryButton, &item.requiredUpdateButton, &item.backupAndUpdateButton})
            EXPECT_FALSE (b->isEnabled());
    }

    Item item ({7, DeviceClass::rimbel}, "S", nullptr, 0, true, 0);
    item.setBounds (0, 0, 363, 55);
    EXPECT_EQ (item.progressBar.getBounds(), juce::Rectangle<int> (203, 22, 150, 20));
    EXPECT_EQ (item.statusLabel.getBounds(), item.progressBar.getBounds());
    EXPECT_EQ (item.updateButton.getBounds(), juce::Rectangle<int> (248, 16, 100, 33));
    EXPECT_EQ (item.tick.getBounds(), juce::Rectangle<int> (315, 16, 33, 33));
    EXPECT_EQ (item.requiredUpdateButton.getBounds(), juce::Rectangle<int> (173, 16, 70, 33));

    // Retry asks for the update that fits the row.
    int plain = 0, erasing = 0;
    item.updateRequested.connect ([&] (UID)
                                  { ++plain; });
    item.requiredUpdateRequested.connect ([&] (UID)
                                          { ++erasing; });
    item.retryButton.onClick();
    item.updateRequired.set (true);
    item.retryButton.onClick();
    EXPECT_EQ (plain, 1);
    EXPECT_EQ (erasing, 1);

    // Progress outside 0..1 is an indeterminate bar; an updating row through its host shows none.
    item.updating.set (true);
    EXPECT_TRUE (item.progressBar.isVisible());
    item.updatesThroughHost.set (true);
    EXPECT_FALSE (item.progressBar.isVisible());
}

TEST_F (FirmwareWindowRig, WithoutAnAnswerFromAnUpdateServiceNoRowShowsUpToDateAndTheWindowSaysWhy)
{
    // Nothing fetched: the stored table's versions are all the window knows.
    onlineCatalogue = std::make_unique<FirmwareDataOTA> (false, juce::String(), juce::String(), juce::String(), false, false);
    plugMic (74, "M", 0x0201);
    auto& c = build();
    openWindow();
    ASSERT_EQ (c.getRows().size(), 1u);
    auto& row = *c.getRows().front();
    EXPECT_FALSE (row.updateAvailable.get());
    EXPECT_FALSE (row.tick.isVisible()) << "no green tick without an answer";
    EXPECT_NE (row.getVersionColour(), juce::Colour (Palette::green));

    struct Case
    {
        const char* service;
        const char* subtitle;
    };
    const Case cases[] = {
        {"", "No update service is set, so newer firmware cannot be found."},
        {"http://127.0.0.1:9", "The update service could not be reached, so newer firmware cannot be found."},
        {"  ", "No update service is set, so newer firmware cannot be found."},
    };
    for (const auto& k : cases)
    {
        c.updateService.set (k.service);
        EXPECT_EQ (c.subtitle.getText(), k.subtitle) << k.service;
    }

    // While an update runs the window says that, whatever the service.
    c.onBusyChanged (true);
    EXPECT_EQ (c.subtitle.getText(), "Please do not unplug any of your devices");
    c.onBusyChanged (false);
    EXPECT_EQ (c.subtitle.getText(), "No update service is set, so newer firmware cannot be found.");
}

TEST_F (FirmwareWindowRig, WithNoServiceAndNoStoredImageNothingIsOfferedAndRowsAndTheWindowSayWhy)
{
    // The default install: the known-firmware list made from a catalogue with no service,
    // and of the stored images only the Rimbel's.
    onlineCatalogue = std::make_unique<FirmwareDataOTA> (false, juce::String(), juce::String(), juce::String(), false, false);
    setKnownFirmwareList (makeDefaultKnownFirmwareList (*onlineCatalogue));
    useTestUpdater ({35});
    const auto mic = plugMic (53, "MVP-1", 0x0100); // 1.0.0, below the stored table's 1.0.9
    const int loaderId = plugBare (54, "MVP-BL");   // a Marven+ in its boot loader
    const auto rimbel = plugRimbel();               // 1.0.5; its image 1.2.1 is carried
    auto& c = build();
    openWindow();
    ASSERT_EQ (c.getRows().size(), 3u);

    // Not held: the microphone has its slot and page.
    EXPECT_GE (session->findSlotIndex (mic), 0);
    auto& m = row (mic);
    EXPECT_FALSE (m.updateAvailable.get());
    EXPECT_EQ (m.getSecondLineText(), "1.0.0 1.0.9 exists, not available here");
    for (auto* b : {&m.updateButton, &m.retryButton, &m.requiredUpdateButton, &m.backupAndUpdateButton})
        EXPECT_FALSE (b->isVisible());
    EXPECT_FALSE (m.tick.isVisible()) << "not up to date either";

    // Held for another reason: it stays held, and its row offers no update that would fail.
    const auto loader = makeDeviceKey (54, loaderId);
    EXPECT_LT (session->findSlotIndex (loader), 0);
    auto& l = row (loader);
    EXPECT_TRUE (l.updateAvailable.get());
    EXPECT_TRUE (l.getSecondLineText().endsWith ("update needed, not available here")) << l.getSecondLineText();
    for (auto* b : {&l.updateButton, &l.retryButton, &l.requiredUpdateButton, &l.backupAndUpdateButton})
        EXPECT_FALSE (b->isVisible());

    // What can be had is offered as before.
    EXPECT_TRUE (visibleAndEnabled (row (rimbel).updateButton));
    EXPECT_TRUE (row (rimbel).unsuppliedNote.get().isEmpty());
    EXPECT_TRUE (c.updateAllButton.isEnabled());

    // The window says plainly what the user can do, on two whole lines above the rows.
    const auto subtitle = c.subtitle.getText();
    EXPECT_TRUE (subtitle.startsWith ("A device needs firmware this installation cannot supply before it can be used.")) << subtitle;
    EXPECT_TRUE (subtitle.contains ("\"UpdateServiceUrl\"")) << subtitle;
    EXPECT_TRUE (testing_support::captionShortfall (c.subtitle).isEmpty()) << testing_support::captionShortfall (c.subtitle);
    EXPECT_LE (c.subtitle.getBottom(), c.viewport.getY());

    // Update All takes only what can be had.
    c.updateAll();
    EXPECT_TRUE (c.getQueue().empty());
    EXPECT_EQ (c.getCurrentDeviceId(), rimbel.id);

}

TEST_F (FirmwareWindowRig, AServiceThatAnsweredWithTheImageHoldsAndOffersAsBefore)
{
    useOnlineCatalogue ("http://127.0.0.1:9", R"({ "marvenplus-manifest": { "main-version": { "update-version": "1.1.0" } } })");
    setKnownFirmwareList (makeDefaultKnownFirmwareList (*onlineCatalogue));
    useRealUpdater();
    const auto mic = plugMic (53, "MVP-1", 0x0100);
    auto& c = build();
    openWindow();
    EXPECT_LT (session->findSlotIndex (mic), 0) << "held for its update";
    auto& m = row (mic);
    EXPECT_TRUE (m.unsuppliedNote.get().isEmpty());
    EXPECT_EQ (m.getSecondLineText(), juce::String::fromUTF8 ("1.0.0 \xe2\x86\x92 1.1.0"));
    EXPECT_TRUE (visibleAndEnabled (m.updateButton));
    EXPECT_EQ (c.subtitle.getText(), "You may connect additional devices to check for updates.");
}

TEST_F (FirmwareWindowRig, AnAnsweringServiceShowsAnUpToDateRowWithItsTick)
{
    plugMic (74, "M", 0x0201);
    auto& c = build();
    openWindow();
    c.updateService.set ("http://127.0.0.1:9");
    ASSERT_EQ (c.getRows().size(), 1u);
    const auto& row = *c.getRows().front();
    ASSERT_FALSE (row.updateAvailable.get());
    EXPECT_TRUE (row.tick.isVisible());
    EXPECT_EQ (c.subtitle.getText(), "You may connect additional devices to check for updates.");
}

// ---- one device, on the real updater ------------------------------------------------------

TEST_F (FirmwareWindowRig, TheRimbelIsUpdatedWhileTheWindowIsBusyAndThenShowsItsTick)
{
    const auto rimbel = plugRimbel();
    useRealUpdater();
    build();
    hid->startTimer (HidDevices::scanIntervalMs);
    openWindow();
    auto& r = row (rimbel);
    ASSERT_TRUE (visibleAndEnabled (r.updateButton));

    std::vector<float> progress;
    sigslot::scoped_connection watch = r.updateProgress.changed.connect ([&] (float p)
                                                                         { progress.push_back (p); });
    r.updateButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window->busy.get(); },
                                      2000));
    EXPECT_EQ (content().title.getText(), "Update in Progress");
    EXPECT_EQ (content().subtitle.getText(), "Please do not unplug any of your devices");
    EXPECT_FALSE (content().updateAllButton.isEnabled());
    EXPECT_FALSE (content().closeButton.isEnabled());
    EXPECT_TRUE (r.updating.get());
    EXPECT_TRUE (session->devicesPaused.get());

    // A device plugged meanwhile changes no row until the end. Plugged as the update
    // begins, and scanned, not settled: settling would wait for its first read, and the
    // transfer may end meanwhile on a slow machine.
    mics.push_back (std::make_unique<emulators::UsbMicEmulator> (backend, 74, 0x0100, "LATE"));
    hid->scan();
    testing_support::deliverPostedMessages();
    // On a slow machine the update can be over by now; while it runs, the row waits.
    if (window->busy.get())
    {
        EXPECT_EQ (content().getRows().size(), 1u);
    }
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !progress.empty() && progress.back() > 0.0f; },
                                      10000));

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window->busy.get(); },
                                      20000));
    EXPECT_FALSE (r.updateFailed.get());
    EXPECT_FALSE (r.updating.get());
    EXPECT_EQ (rimbels.back()->restarts(), 1);
    EXPECT_TRUE (std::any_of (progress.begin(), progress.end(), [] (float p)
                              { return p > 0.0f && p < 1.0f; }))
        << "the transfer's progress reached the row";
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return content().getRows().size() == 2; },
                                      3000))
        << "the late device is listed once the update has ended";
    EXPECT_EQ (r.getSecondLineText(), "1.2.1");
    EXPECT_TRUE (r.tick.isVisible());
    EXPECT_FALSE (session->devicesPaused.get());
    EXPECT_TRUE (content().closeButton.isEnabled());
}

// ---- the bar across the whole update --------------------------------------------------------

TEST_F (FirmwareWindowRig, TheRowsBarMovesThroughTheWholeUpdateAndIsFullOnlyOnceItHasSucceeded)
{
    const auto rimbel = plugRimbel();
    // The updater's own waits as the application has them: 1.5 s before the first byte,
    // then a transfer that the emulator takes in moments.
    updater = std::make_unique<GenericFirmwareUpdater> (*hid, catalogueInUse(), FirmwareUpdaterTiming{&Clock::system(), 1.0});
    build();
    hid->startTimer (HidDevices::scanIntervalMs);
    openWindow();
    auto& r = row (rimbel);
    ASSERT_TRUE (visibleAndEnabled (r.updateButton));

    // What the row was given, each with the chunks the unit had received by then.
    std::vector<std::pair<float, size_t>> shown;
    sigslot::scoped_connection watch = r.updateProgress.changed.connect ([&] (float p)
                                                                         { shown.push_back ({p, rimbels.back()->chunkSizes().size()}); });
    r.updateButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window->busy.get(); },
                                      2000));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window->busy.get(); },
                                      30000));
    ASSERT_FALSE (r.updateFailed.get());
    EXPECT_TRUE (r.tick.isVisible());

    juce::StringArray text;
    for (const auto& [p, chunks] : shown)
        text.add (juce::String (p, 3) + "@" + juce::String ((int)chunks));
    SCOPED_TRACE (text.joinIntoString (" ").toStdString());
    ASSERT_FALSE (shown.empty());
    EXPECT_TRUE (std::is_sorted (shown.begin(), shown.end(), [] (const auto& a, const auto& b)
                                 { return a.first < b.first; }))
        << "the bar never falls back";
    EXPECT_TRUE (std::any_of (shown.begin(), shown.end(), [] (const auto& s)
                              { return s.second == 0 && s.first > 0.0f; }))
        << "the bar moves before the first byte, while the updater prepares the unit";
    EXPECT_GE (std::count_if (shown.begin(), shown.end(), [] (const auto& s)
                              { return s.first > 0.0f && s.first < 1.0f; }),
               3)
        << "values between the ends on the way";
    EXPECT_EQ (std::count_if (shown.begin(), shown.end(), [] (const auto& s)
                              { return s.first >= 1.0f; }),
               1);
    EXPECT_GE (shown.back().first, 1.0f) << "full once it has succeeded";
}

TEST_F (FirmwareWindowRig, AFailedUpdateNeverShowsTheRowsBarFull)
{
    const auto rimbel = plugRimbel ("RF-1");
    rimbels.back()->failTransfers = 1000;
    useRealUpdater();
    build();
    hid->startTimer (HidDevices::scanIntervalMs);
    openWindow();
    auto& r = row (rimbel);

    std::vector<float> shown;
    sigslot::scoped_connection watch = r.updateProgress.changed.connect ([&] (float p)
                                                                         { shown.push_back (p); });
    content().requestUpdate (rimbel);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window->busy.get() && content().getCurrentDeviceId() == -1; },
                                      30000));
    EXPECT_TRUE (r.updateFailed.get());
    EXPECT_EQ (r.getSecondLineText(), "Could Not Update");
    EXPECT_FALSE (r.progressBar.isVisible());
    EXPECT_TRUE (std::any_of (shown.begin(), shown.end(), [] (float p)
                              { return p > 0.0f; }))
        << "the attempts moved the bar";
    EXPECT_TRUE (std::none_of (shown.begin(), shown.end(), [] (float p)
                               { return p >= 1.0f; }))
        << "a failure is never shown as a full bar";
}

TEST_F (FirmwareWindowRig, RefusedTransfersAreRetriedThreeTimesThenTheRowShowsTheFailure)
{
    struct Case
    {
        int refusals;
        bool failed;
        int restarts;
    };
    // Each update tries its transfer four times: 4 refusals fail one update, 16 fail four.
    for (const Case c : {Case{4, false, 1}, Case{1000, true, 0}})
    {
        SCOPED_TRACE (c.refusals);
        const auto rimbel = plugRimbel ("RT-" + juce::String (c.refusals));
        rimbels.back()->failTransfers = c.refusals;
        if (updater == nullptr)
        {
            useRealUpdater();
            build();
            hid->startTimer (HidDevices::scanIntervalMs);
        }
        openWindow();
        content().requestUpdate (rimbel);
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return !window->busy.get() && content().getCurrentDeviceId() == -1; },
                                          30000));
        auto& r = row (rimbel);
        EXPECT_EQ (r.updateFailed.get(), c.failed);
        EXPECT_EQ (rimbels.back()->restarts(), c.restarts);
        if (c.failed)
        {
            EXPECT_EQ (rimbels.back()->failTransfers.load(), 1000 - 16) << "four updates of four attempts";
            EXPECT_EQ (r.getSecondLineText(), "Could Not Update");
            EXPECT_TRUE (visibleAndEnabled (r.retryButton));

            // Unplugged after failing, the row stays, as not connected.
            rimbels.clear();
            ASSERT_TRUE (runMessageLoopUntil ([&]
                                              { return !r.connected.get(); },
                                              3000));
            EXPECT_EQ (content().findRow (rimbel), &r);
            EXPECT_EQ (r.getSecondLineText(), "Not connected");
            EXPECT_FALSE (r.retryButton.isVisible());
            EXPECT_TRUE (r.showsUsbIcon());
        }
        else
        {
            EXPECT_EQ (r.getSecondLineText(), "1.2.1") << "no mark after a failure then success";
        }
        window->getContent().closeRequested();
        rimbels.clear();
        hid->scan();
    }
}

TEST_F (FirmwareWindowRig, ADownloadAnsweredWith404FailsTheRowAndLeavesTheWindowIdle)
{
    testing_support::TempDirectory served{"fw-window-served"};
    ASSERT_TRUE (served.dir.getChildFile ("rimbel.md5").replaceWithText ("00112233445566778899aabbccddeeff\n"));
    emulators::LocalPeer server;
    ASSERT_TRUE (server.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles)) << server.getOutput();
    const auto host = "127.0.0.1:" + juce::String (server.getPort());
    useOnlineCatalogue (server.getHttpUrl(), "{\"rimbel-manifest\": {\"main-version\": {\"update-version\": \"1.3.0\", \"firmware-URL\": \"" + host + "/missing.bin\", \"firmware-md5\": \"" + host + "/rimbel.md5\"}}}");

    const auto rimbel = plugRimbel ("RB-404");
    useRealUpdater();
    std::vector<State> ends;
    sigslot::scoped_connection watch = updater->finished.connect ([&] (State s)
                                                                  { ends.push_back (s); });
    build();
    hid->startTimer (HidDevices::scanIntervalMs);
    openWindow();
    auto& r = row (rimbel);
    ASSERT_TRUE (visibleAndEnabled (r.updateButton)) << r.getSecondLineText();

    r.updateButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window->busy.get(); },
                                      3000));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window->busy.get() && content().getCurrentDeviceId() == -1; },
                                      60000));
    EXPECT_EQ (ends, std::vector<State> (4, State::Failed)) << "the update and three retries";
    EXPECT_TRUE (updater->statusText.get().startsWith ("Update failed")) << updater->statusText.get();
    EXPECT_TRUE (r.updateFailed.get());
    EXPECT_EQ (r.getSecondLineText(), "Could Not Update");
    EXPECT_TRUE (visibleAndEnabled (r.retryButton));
    EXPECT_TRUE (content().closeButton.isEnabled());
    EXPECT_FALSE (session->devicesPaused.get()) << "the session is released";
    EXPECT_EQ (rimbels.back()->restarts(), 0);
    EXPECT_TRUE (rimbels.back()->image().empty()) << "nothing was written";
    const auto paths = server.getRequestedPaths();
    EXPECT_NE (std::find (paths.begin(), paths.end(), "/missing.bin"), paths.end());
}

TEST_F (FirmwareWindowRig, ALumeoUnitIsUpdatedFromItsRow)
{
    // The stored package of the Lumeo systems, at the size the program expects of it.
    const auto rxImage = wireless_test::randomBytes (1536 * 3 + 10, 81);
    const juce::String storedName = "lumeo_app_1.04_b3d9117.zip";
    const size_t storedSize = 1476898;
    auto packageWithFill = [&] (size_t fill)
    {
        return wireless_test::packageOf ({wireless_test::rawEntry ("lumeo_rx_1.0.4_ota.bin", rxImage),
                                          wireless_test::rawEntry ("lumeo_tx_1.0.4_ota.bin", wireless_test::randomBytes (2016, 82)),
                                          wireless_test::rawEntry ("release-notes.txt", std::vector<uint8_t> (fill, 'x'))});
    };
    const auto overhead = packageWithFill (0).getSize();
    images.blocks[storedName] = packageWithFill (storedSize - overhead);
    ASSERT_EQ (images.blocks[storedName].getSize(), storedSize);

    emulators::WirelessUnitDescription description;
    description.productId = 106;
    description.releaseNumber = 0x0030;
    description.serialNumber = "LU-WIN";
    emulators::LumeoUnitEmulator lumeo (backend, description);
    hid->scan();
    const auto key = makeDeviceKey (106, lumeo.deviceId());

    useRealUpdater();
    build();
    hid->startTimer (HidDevices::scanIntervalMs);
    openWindow();
    auto& r = row (key);
    ASSERT_TRUE (visibleAndEnabled (r.updateButton)) << r.getSecondLineText();

    r.updateButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return content().getWarning().isVisible(); },
                                      2000))
        << "a wireless system is warned about first";
    content().getWarning().readyButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window->busy.get(); },
                                      3000));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window->busy.get() && content().getCurrentDeviceId() == -1; },
                                      90000));
    EXPECT_FALSE (r.updateFailed.get()) << updater->statusText.get();
    auto expected = rxImage;
    expected.resize (1536 * 4, 0);
    EXPECT_EQ (lumeo.received (2), expected) << lumeo.letters();
    EXPECT_NE (lumeo.letters().find ('O'), std::string::npos);
}

// ---- Update All, the warning and the queue --------------------------------------------------

TEST_F (FirmwareWindowRig, UpdateAllAsksFirstWhenAWirelessRowIsListedAndQueuesChargingCasesLast)
{
    const int chargingCase = plugBare (90, "CASE");
    const auto mic = plugMic (74, "BX-1");
    const auto receiver = plugUnit (46, "RX-1");
    build();
    openWindow();
    auto& c = content();
    auto& battery = dynamic_cast<Component::ItemWithBattery&> (row (receiver));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return battery.getBatteryCheckState() == 2; },
                                      4000));
    ASSERT_TRUE (c.updateAllButton.isEnabled());

    auto& warning = c.getWarning();
    c.updateAllButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return warning.isVisible(); }));
    EXPECT_EQ (warning.mode.get(), Component::WirelessWarning::ask);
    EXPECT_EQ (warning.deviceKey.get(), Component::allDevicesKey);
    EXPECT_TRUE (warning.readyButton.isVisible());
    EXPECT_FALSE (warning.goBackButton.isVisible());

    warning.notAllButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return warning.mode.get() == Component::WirelessWarning::warn; }));
    EXPECT_TRUE (warning.continueButton.isVisible());
    warning.goBackButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !warning.isVisible(); }));
    EXPECT_EQ (updater->deviceId.get(), -1) << "Go Back starts nothing";
    EXPECT_FALSE (window->busy.get());

    // Shown again it asks again, from the start.
    c.updateAllButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return warning.isVisible(); }));
    EXPECT_EQ (warning.mode.get(), Component::WirelessWarning::ask);
    warning.notAllButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return warning.continueButton.isVisible(); }));
    warning.continueButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window->busy.get(); }));
    EXPECT_FALSE (warning.isVisible());

    // The charging case goes last, after the microphone and the receiver in row order.
    std::vector<int> started{updater->deviceId.get()};
    while (started.size() < 5 && updater->deviceId.get() != -1)
    {
        playUpdate (State::Succeeded);
        if (updater->deviceId.get() != -1)
            started.push_back (updater->deviceId.get());
    }
    EXPECT_EQ (started.size(), 3u);
    EXPECT_EQ (started.back(), chargingCase);
    EXPECT_TRUE (std::find (started.begin(), started.end(), mic.id) != started.end());
    EXPECT_TRUE (std::find (started.begin(), started.end(), receiver.id) != started.end());
    EXPECT_FALSE (window->busy.get());
}

TEST_F (FirmwareWindowRig, UpdateAllSkipsRequiredRowsAndWithNothingEligibleStaysIdle)
{
    auto list = knownList();
    for (auto& entry : list)
        if (entry.productId == 74)
        {
            entry.thresholdActive = true;
            entry.thresholdVersion = {1, 1, 0};
        }
    setKnownFirmwareList (list);
    const auto required = plugMic (74, "BX-OLD"); // 1.0.0 below the 1.1.0 threshold
    const int upToDate = plugBare (35, "RB-NEW", 0x0121);
    build();
    openWindow();
    auto& c = content();
    EXPECT_TRUE (row (required).updateRequired.get());
    EXPECT_TRUE (row (required).requiredUpdateButton.isVisible());
    EXPECT_TRUE (row (makeDeviceKey (35, upToDate)).tick.isVisible());
    EXPECT_FALSE (c.updateAllButton.isEnabled());

    c.updateAll();
    EXPECT_TRUE (c.getQueue().empty());
    EXPECT_EQ (updater->deviceId.get(), -1) << "the required row, which erases recordings, is not queued";
    EXPECT_FALSE (window->busy.get());
}

TEST_F (FirmwareWindowRig, ARowsUpdateOfAWirelessUnitShowsTheWarningAndBusyStartsAtTheHandOver)
{
    const auto mic = plugMic (74, "BX-1");
    const auto unit = plugUnit (46, "RX-1");
    build();
    openWindow();
    auto& c = content();

    // A USB microphone starts at once: busy from the hand-over, before the worker's report.
    c.requestUpdate (mic);
    EXPECT_TRUE (window->busy.get());
    EXPECT_FALSE (c.closeButton.isEnabled());
    EXPECT_EQ (updater->deviceId.get(), mic.id);
    playUpdate (State::Failed);
    playUpdate (State::Failed);
    playUpdate (State::Failed);
    playUpdate (State::Succeeded);
    EXPECT_FALSE (row (mic).updateFailed.get()) << "three failures then success";
    EXPECT_FALSE (window->busy.get());

    c.requestUpdate (unit);
    EXPECT_TRUE (c.getWarning().isVisible());
    EXPECT_EQ (c.getWarning().deviceKey.get(), unit);
    EXPECT_FALSE (window->busy.get());
    c.getWarning().readyButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window->busy.get(); }));
    EXPECT_EQ (updater->deviceId.get(), unit.id);
    for (int attempt = 0; attempt < 4; ++attempt)
        playUpdate (State::Failed);
    EXPECT_TRUE (row (unit).updateFailed.get()) << "four failures";
    EXPECT_FALSE (window->busy.get());
}

TEST_F (FirmwareWindowRig, ADeviceReturningUnderAnotherProductIdKeepsItsRow)
{
    const int old = plugBare (74, "BX-1");
    build();
    openWindow();
    const auto key = makeDeviceKey (74, old);
    auto* r = &row (key);
    content().requestUpdate (key);
    catalogue.noDownload();
    testUpdater->current()->stateChanged (State::Updating);

    // The device comes back as another model with the same serial number.
    unplugBare ("BX-1");
    const int back = plugBare (35, "BX-1");
    testUpdater->current()->finish (State::Succeeded);
    deliverPostedMessages();
    EXPECT_FALSE (window->busy.get());
    EXPECT_EQ (content().getRows().size(), 1u);
    EXPECT_EQ (content().getRows()[0].get(), r);
    EXPECT_EQ (r->deviceKey.id, back);
    EXPECT_FALSE (r->updateFailed.get());
}

// ---- the confirmations, backup and factory reset --------------------------------------------

TEST_F (FirmwareWindowRig, ErasingUpdatesAskFirstAndNoOrEscapeChangeNothing)
{
    auto list = knownList();
    for (auto& entry : list)
        if (entry.productId == 46)
        {
            entry.thresholdActive = true;
            entry.thresholdVersion = {1, 1, 0};
        }
    setKnownFirmwareList (list);
    const auto receiver = plugUnit (46, "1A2B3C4D", 0x0100);
    build();
    openWindow();
    auto& r = row (receiver);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return r.getBatteryCheckState() == 2; },
                                      4000));
    ASSERT_TRUE (r.needsBackup.get());
    ASSERT_TRUE (r.requiredUpdateButton.isVisible());
    ASSERT_TRUE (r.backupAndUpdateButton.isVisible());

    for (auto* button : {&r.requiredUpdateButton, &r.backupAndUpdateButton})
        for (const juce::String answer : {"No", "Escape"})
        {
            SCOPED_TRACE (answer);
            button->triggerClick();
            ASSERT_TRUE (answerAlert (answer));
            EXPECT_FALSE (window->busy.get());
            EXPECT_EQ (updater->deviceId.get(), -1);
            EXPECT_EQ (backUp->deviceId.get(), -1);
            EXPECT_FALSE (content().getWarning().isVisible());
        }

    // "Yes" to the erasing update: no wireless warning, the update, then the factory reset.
    r.requiredUpdateButton.triggerClick();
    ASSERT_TRUE (answerAlert ("Yes"));
    EXPECT_FALSE (content().getWarning().isVisible());
    EXPECT_TRUE (window->busy.get());
    EXPECT_EQ (updater->deviceId.get(), receiver.id);
    playUpdate (State::Succeeded);
    EXPECT_TRUE (window->busy.get());
    EXPECT_EQ (content().title.getText(), "Factory Reset in Progress");
    EXPECT_EQ (resetter->deviceId.get(), receiver.id);
    EXPECT_TRUE (r.updating.get());

    // The reset's commands reach the unit; its end is the row's result.
    units.back()->clearLog();
    for (int i = 0; i < 200 && resetter->isRegistered(); ++i)
    {
        resetter->useTimeSlice();
        deliverJobCalls();
        clock.advanceMs (10);
    }
    EXPECT_FALSE (resetter->isRegistered());
    EXPECT_FALSE (units.back()->parameterWrites().empty()) << "the reset was written to the receiver";
    EXPECT_FALSE (window->busy.get());
    EXPECT_FALSE (r.updating.get());
    EXPECT_EQ (r.updateFailed.get(), resetter->getState() == Pellan2FactoryResetter::failed);
    EXPECT_EQ (content().title.getText(), "Available Firmware Updates");
}

TEST_F (FirmwareWindowRig, BackupAndUpdateBacksUpFirstAndAFailedBackupStartsNoUpdate)
{
    auto list = knownList();
    for (auto& entry : list)
        if (entry.productId == 46)
        {
            entry.thresholdActive = true;
            entry.thresholdVersion = {1, 1, 0};
        }
    setKnownFirmwareList (list);
    const auto receiver = plugUnit (46, "1A2B3C4D", 0x0100);
    build();
    openWindow();
    auto& r = row (receiver);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return r.getBatteryCheckState() == 2; },
                                      4000));

    r.backupAndUpdateButton.triggerClick();
    ASSERT_TRUE (answerAlert ("Yes"));
    EXPECT_TRUE (window->busy.get());
    EXPECT_EQ (content().title.getText(), "Backup in Progress");
    EXPECT_EQ (backUp->deviceId.get(), receiver.id);
    EXPECT_EQ (updater->deviceId.get(), -1) << "the update waits for the backup";
    EXPECT_TRUE (r.updating.get());

    backUp->cancel();
    for (int i = 0; i < 20 && backUp->isRegistered(); ++i)
    {
        backUp->useTimeSlice();
        deliverJobCalls();
    }
    EXPECT_FALSE (window->busy.get());
    EXPECT_TRUE (r.backupFailed.get());
    EXPECT_EQ (r.getSecondLineText(), "Backup error");
    EXPECT_EQ (updater->deviceId.get(), -1) << "no update after a failed backup";
    EXPECT_TRUE (testUpdater->askedFor.empty());
}

TEST_F (FirmwareWindowRig, BackupAndUpdateCopiesTheUnitsDriveToTheDesktopThenRunsTheUpdate)
{
    auto list = knownList();
    for (auto& entry : list)
        if (entry.productId == 45)
        {
            entry.thresholdActive = true;
            entry.thresholdVersion = {1, 1, 0};
        }
    setKnownFirmwareList (list);
    testing_support::TempDirectory drive{"fw-window-drive"};
    const std::vector<uint8_t> first (250000, 'a'), second (40000, 'b');
    ASSERT_TRUE (drive.dir.getChildFile ("REC/TX0001.WAV").create().wasOk());
    ASSERT_TRUE (drive.dir.getChildFile ("REC/TX0001.WAV").replaceWithData (first.data(), first.size()));
    ASSERT_TRUE (drive.dir.getChildFile ("REC/2026/TX0002.WAV").create().wasOk());
    ASSERT_TRUE (drive.dir.getChildFile ("REC/2026/TX0002.WAV").replaceWithData (second.data(), second.size()));

    const auto transmitter = plugUnit (45, "1A2B3C4D", 0x0100);
    build();
    openWindow();
    auto& r = row (transmitter);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return r.getBatteryCheckState() == 2; },
                                      4000));
    ASSERT_TRUE (r.backupAndUpdateButton.isVisible());

    r.backupAndUpdateButton.triggerClick();
    ASSERT_TRUE (answerAlert ("Yes"));
    EXPECT_EQ (content().title.getText(), "Backup in Progress");

    // The unit restarts into its drive, and is back as a unit by the time the copy ends.
    auto* unit = units.back().get();
    bool becameDrive = false;
    for (int i = 0; i < 400 && backUp->isRegistered(); ++i)
    {
        backUp->useTimeSlice();
        deliverJobCalls();
        clock.advanceMs (100);
        if (!becameDrive && unit->restarts() > 0)
        {
            becameDrive = true;
            units.clear();
            hid->scan();
            volumes.volumes.push_back ({drive.dir.getFullPathName(), 0x1A2B3C4D});
            plugUnit (45, "1A2B3C4D", 0x0100);
        }
    }
    deliverJobCalls();
    deliverPostedMessages();
    ASSERT_TRUE (becameDrive);
    ASSERT_FALSE (backUp->isRegistered());

    auto copies = desktop.dir.findChildFiles (juce::File::findDirectories, false, "BackUp*");
    ASSERT_EQ (copies.size(), 1);
    auto bytesOf = [] (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    };
    EXPECT_EQ (bytesOf (copies[0].getChildFile ("REC/TX0001.WAV")), juce::MemoryBlock (first.data(), first.size()));
    EXPECT_EQ (bytesOf (copies[0].getChildFile ("REC/2026/TX0002.WAV")), juce::MemoryBlock (second.data(), second.size()));

    // The update runs now, and the title says so.
    EXPECT_TRUE (window->busy.get());
    EXPECT_EQ (updater->deviceId.get(), transmitter.id);
    EXPECT_EQ (content().title.getText(), "Update in Progress");
    playUpdate (State::Succeeded);
    EXPECT_EQ (content().title.getText(), "Factory Reset in Progress");
    EXPECT_EQ (resetter->deviceId.get(), transmitter.id);
}

// ---- the look --------------------------------------------------------------------------

TEST_F (FirmwareWindowRig, ThePagesAlertHasTwoButtonsEscapeNoReturnYes)
{
    auto& c = build();
    openWindow();
    std::unique_ptr<juce::AlertWindow> alert (c.getPageLookAndFeel().createAlertWindow ("Are you sure?", "Text", "No", "Yes", "Maybe",
                                                                                        juce::MessageBoxIconType::NoIcon, 3, &c));
    ASSERT_NE (alert, nullptr);
    const auto buttons = alertButtons (*alert);
    ASSERT_EQ (buttons.size(), 2u);
    EXPECT_EQ (buttons[0]->getButtonText(), "No");
    EXPECT_EQ (buttons[1]->getButtonText(), "Yes");
    EXPECT_EQ (buttons[0]->getHeight(), 33);
    EXPECT_EQ (buttons[0]->getWidth(), 112);
    EXPECT_EQ (buttons[1]->findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFC20000));
    EXPECT_EQ (buttons[0]->findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF7A7A7A));
    EXPECT_EQ (alert->findColour (juce::AlertWindow::textColourId), juce::Colours::black);

    const auto image = renderComponent (*buttons[1]);
    KeepRenderOnFailure keep (image);
    EXPECT_TRUE (coloursClose (pixelAt (image, 6, image.getHeight() / 2), juce::Colour (0xFFC20000), 3)) << argbText (pixelAt (image, 6, image.getHeight() / 2));

    // Escape answers 0, Return 1.
    for (auto [key, expected] : {std::pair{juce::KeyPress::escapeKey, 0}, {juce::KeyPress::returnKey, 1}})
    {
        int result = -1;
        alert->enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r)
                                                                            { result = r; }),
                                false);
        static_cast<juce::Component*> (alert.get())->keyPressed (juce::KeyPress (key));
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return result != -1; }));
        EXPECT_EQ (result, expected);
    }
}

TEST_F (FirmwareWindowRig, APressedGreyButtonIsDrawnDarkerAndAStretchedWarningKeepsItsButtonRows)
{
    EXPECT_EQ (Palette::pressedColour (juce::Colour (0xFF7A7A7A)), juce::Colour (0xFF6E6E6E));

    auto& c = build();
    juce::TextButton button ("Press");
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF7A7A7A));
    button.setLookAndFeel (&c.getPageLookAndFeel());
    button.setSize (100, 33);
    button.setState (juce::Button::buttonDown);
    const auto down = renderComponent (button);
    EXPECT_EQ (pixelAt (down, 2, 10), juce::Colour (0xFF6E6E6E)) << argbText (pixelAt (down, 2, 10));
    button.setState (juce::Button::buttonNormal);
    button.setEnabled (false);
    const auto disabled = renderComponent (button);
    button.setLookAndFeel (nullptr);
    EXPECT_LT (std::abs (pixelAt (disabled, 2, 10).getAlpha() - 0x7F), 3) << "half opacity when disabled";

    auto& warning = c.getWarning();
    for (int height : {350, 500})
    {
        warning.setSize (445, height);
        EXPECT_EQ (warning.readyButton.getBounds(), juce::Rectangle<int> (39, height - 100, 445 - 78, 39));
        EXPECT_EQ (warning.notAllButton.getBounds(), juce::Rectangle<int> (39, height - 55, 445 - 78, 39));
        EXPECT_EQ (warning.continueButton.getBounds(), warning.readyButton.getBounds());
        EXPECT_EQ (warning.goBackButton.getBounds(), warning.notAllButton.getBounds());
    }
}

// ---- switchers --------------------------------------------------------------------------

TEST_F (FirmwareWindowRig, ADiscoveredSwitcherIsListedAndItsUpdateFailsSayingWhyWhenNoUpdateIsOffered)
{
    build();
    session->getZantorDevices().applyReplies (
        {{"127.0.0.1", "<zantor name=\"Desk\" serial_no=\"S-1\" sw_version=\"1.0.01.100\"/>", ZantorDevices::wiredLinkLocal}});
    openWindow();
    ASSERT_EQ (content().getRows().size(), 1u);
    auto& r = *content().getRows()[0];
    EXPECT_EQ (r.deviceKey.deviceClass, DeviceClass::zantor);
    EXPECT_EQ (r.deviceName.get(), "Desk");
    EXPECT_EQ (r.getSecondLineText(), "1.0.01.100");
    ASSERT_TRUE (r.updateAvailable.get()) << "older than the minimum the program works with";

    r.updateButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return r.updateFailed.get(); }));
    EXPECT_FALSE (window->busy.get());
    // No update service here: the switcher manifest gives no checksum, so nothing is fetched.
    EXPECT_TRUE (session->getZantorFirmwareUpdater().statusText.get().contains ("no checksum")) << session->getZantorFirmwareUpdater().statusText.get();
    EXPECT_EQ (session->getZantorFirmwareUpdater().deviceId.get(), -1);
}

TEST_F (FirmwareWindowRig, ASwitcherRowShowsTheOfferedVersionOnceTheSwitcherManifestArrives)
{
    build();
    session->getZantorDevices().applyReplies (
        {{"127.0.0.1", "<zantor name=\"Desk\" serial_no=\"S-1\" sw_version=\"1.2.03.400\" updateMode=\"beta-version\"/>", ZantorDevices::wired}});
    openWindow();
    ASSERT_EQ (content().getRows().size(), 1u);
    auto* row = dynamic_cast<FirmwareUpdateComponent::ItemWithBuildN*> (content().getRows()[0].get());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->availableBuildText.get(), "");
    EXPECT_FALSE (row->updateAvailable.get()) << "newer than the minimum and nothing offered";

    testing_support::TempDirectory served{"fw-window-switcher"};
    ASSERT_TRUE (served.dir.getChildFile ("zantor").createDirectory());
    ASSERT_TRUE (served.dir.getChildFile ("zantor/zantor-update-manifest.json")
                     .replaceWithText (R"({"master-version": {"full-version": "1.2.04.100"}, "beta-version": {"full-version": "1.3.00.200"}})"));
    emulators::LocalPeer server;
    ASSERT_TRUE (server.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles)) << server.getOutput();
    session->getZantorFirmwareUpdater().setUpdateService ({server.getHttpUrl()});

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return row->availableBuildText.get().isNotEmpty(); },
                                      20000));
    EXPECT_EQ (row->availableBuildText.get(), "1.3.00.200") << "the switcher's own update mode";
    EXPECT_TRUE (row->updateAvailable.get());
}
