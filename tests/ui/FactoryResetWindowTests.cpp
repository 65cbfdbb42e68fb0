// The factory reset window over the whole main component: the settings page opens it, the
// devices plugged in move its steps, "I'm Sure" hands the device to the firmware updater
// (a recording one here), and the end of the updater's work leads to the wireless reset
// job, the microphone's factory settings or the result.

#include "MainComponentRig.h"

#include "../core/FirmwareUpdaterTestSupport.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/TalvoGo2.h"
#include "emulators/audio/VirtualCaptureBackend.h"
#include "ui/common/AppColours.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"
#include "ui/settings/AppSettings.h"
#include "ui/shell/FactoryResetWindow.h"
#include "ui/shell/TranslationTable.h"

#include "support/RenderProbe.h"
#include "support/ZantorSessionRig.h"

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using ResetState = FactoryResetComponent::State;

/** The main component with a recording firmware updater behind the engine's facade and
    capture endpoints for the microphones' audio. */
struct FactoryResetRig : MainComponentRig
{
    // The updater factory has to be set before startEngine(), because the line that connects
    // endsWatch already uses the updater the factory builds. The capture platform is handed to the
    // session before any microphone is plugged in.
    FactoryResetRig()
    {
        makeFirmwareUpdater = [this] (HidDevices& h, FirmwareDataOTA& data)
        {
            auto u = std::make_unique<TestGenericUpdater> (h, data, std::vector<uint16_t>{28, 30, 35, 53, 62, 74, 76, 88});
            // The caller of the factory owns the updater. The rig keeps only a plain pointer to
            // drive it, which is good for as long as the engine lives.
            updater = u.get();
            return u;
        };
        startEngine();
        session().setCaptureVolumePlatform (&captureBackend);
        // Counts the ends the facade passes on, so that updaterEndsAs() can tell a delivered end
        // from one still on its way.
        endsWatch = updater->finished.connect ([this] (FirmwareUpdater::State)
                                               { ++updaterEnds; });
        installTranslationTable();
    }

    ~FactoryResetRig() override
    {
        // The mappings are global to the process, so a table left installed would still translate
        // texts in tests that run after this one.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        endsWatch.disconnect();
        // The capture endpoints and the updater pointer go before the engine otherwise.
        component.reset();
        engine.reset();
    }

    /** Plugs a microphone whose audio input has a volume range (0 to 100 dB unless given)
        and stands at 7 dB; returns its key. */
    UID plugMicWithAudio (uint16_t productId, const juce::String& serial, CaptureVolume::Range range = {0.0f, 100.0f, 1.0f})
    {
        // The microphone's HID side and its audio input are separate emulators that share only
        // this string. For serial "BLV-1" it is "usb-BLV-1:1.1". The audio endpoint is plugged
        // first, so it already exists when the scan finds the microphone.
        const auto sibling = "usb-" + serial + ":1.1";
        auto endpoint = captureBackend.plug (sibling);
        endpoint->range = range;
        // Every channel starts at 7 dB, a level none of the expected factory settings has, so a
        // level left untouched cannot pass for a reset one.
        endpoint->levels.fill (7.0f);
        endpoints.push_back (endpoint);
        mics.push_back (std::make_unique<emulators::UsbMicEmulator> (hidBackend, productId, 0x0100, serial, sibling));
        hid().scan();
        return makeDeviceKey (productId, mics.back()->deviceId());
    }

    /** Closes the window with "Done!". */
    void closeWithDone()
    {
        content().doneButton.triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return !window().showing.get(); }));
    }

    // Destroying the emulators is what unplugs them, and the scan then reports them gone. Pointers
    // into `mics` are dead afterwards. The audio endpoints stay in their list, which only grows,
    // so `endpoints.back()` is the one plugged most recently.
    void unplugAll()
    {
        mics.clear();
        units.clear();
        hid().scan();
    }

    // These three go through `component` on every call, so they may be used only after
    // makeComponent().
    FactoryResetWindow& window() { return component->getFactoryResetWindow(); }
    FactoryResetComponent& content() { return window().getContent(); }
    ResetState step() { return content().state.get(); }

    /** Opens the window through the settings page's button. */
    void openFromSettings()
    {
        component->getSettingsPage().factoryResetButton->triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return window().showing.get(); }));
    }

    /** Opens the window with the device of `plug` connected, unplugs it and plugs it back,
        then confirms twice; the updater has been asked to reset it. */
    void confirmResetOf (const std::function<void()>& plug)
    {
        // `plug` runs twice, here and after unplugAll(), so it must be repeatable and must connect
        // exactly one device. A key it stores in the caller is overwritten by the second run and
        // then names the device that is really reset.
        plug();
        // The component is made only once, so a test can call this in a loop, provided the window
        // was closed and the devices were unplugged in between.
        if (component == nullptr)
            makeComponent();
        openFromSettings();
        ASSERT_EQ (step(), FactoryResetComponent::unplugAll);
        unplugAll();
        plug();
        ASSERT_EQ (step(), FactoryResetComponent::ready);
        // triggerClick() posts the click instead of running it, so each click is followed by a
        // wait for its effect. Plugging and unplugging need no wait: the scan moves the step
        // before it returns.
        content().factoryResetButton.triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return step() == FactoryResetComponent::confirming; }));
        content().imSureButton.triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return updater->current() != nullptr && updater->current()->resets == 1; }));
    }

    /** Plays the concrete updater's start and end as a real one would. */
    void updaterRunsAndEnds (FirmwareUpdater::State end)
    {
        // The window enters its progress step on this report, not on the click, so a realistic run
        // sends it before the end state.
        updater->current()->stateChanged (FirmwareUpdater::State::Updating);
        updaterEndsAs (end);
    }

    /** Ends the concrete updater's work and waits for the facade to pass the end on. */
    void updaterEndsAs (FirmwareUpdater::State end)
    {
        // The count is taken before finish(), so an end passed on during that very call is noticed
        // too. Comparing with the earlier count, not with 1, keeps this right when one test resets
        // several devices.
        const int before = updaterEnds;
        updater->current()->finish (end);
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return updaterEnds > before; }));
    }

    emulators::VirtualCaptureBackend captureBackend;
    std::vector<std::shared_ptr<emulators::VirtualCaptureEndpoint>> endpoints;
    TestGenericUpdater* updater = nullptr;
    int updaterEnds = 0;
    sigslot::scoped_connection endsWatch;
};

bool resetButtonsAre (FactoryResetComponent& c, bool cancel, bool reset, bool resetEnabled, bool imSure, bool done)
{
    // The enabled flag is compared even when the reset button is hidden. A step without that
    // button therefore has to leave it disabled as well, which is why hidden and disabled appear
    // together in the expectations.
    return c.cancelButton.isVisible() == cancel && c.factoryResetButton.isVisible() == reset && c.factoryResetButton.isEnabled() == resetEnabled && c.imSureButton.isVisible() == imSure && c.doneButton.isVisible() == done;
}
} // namespace

// ---- opening and the devices plugged in ---------------------------------------------------

TEST_F (FactoryResetRig, SettingsButtonOpensTheWindowWhichInsistsOnOneDevice)
{
    // Plugged in before the window opens, so the flow has to begin at unplugAll and not at
    // connectDevice.
    const auto belvix = plugMic (74, "BLV-1");
    auto& c = makeComponent();
    c.addToDesktop (0);
    c.setTopLeftPosition (150, 90);
    c.setVisible (true);
    openFromSettings();
    auto& content = this->content();
    EXPECT_TRUE (window().isOnDesktop());
    EXPECT_TRUE (window().isAlwaysOnTop());
    EXPECT_EQ (window().getScreenBounds().getCentre(), c.getScreenBounds().getCentre());
    EXPECT_FALSE (window().isUsingNativeTitleBar());
    EXPECT_EQ (window().getTitleBarHeight(), 21);
    EXPECT_TRUE (c.getDimmer().isVisible());
    EXPECT_TRUE (modalWindowShown.get());
    EXPECT_TRUE (session().paused.get()) << "no device object talks to the device meanwhile";
    EXPECT_EQ (content.getWidth(), 445);
    EXPECT_EQ (content.getHeight(), 139);
    EXPECT_EQ (window().getDesktopWindowStyleFlags(), 257);

    // One device already there at opening: it has to go first.
    EXPECT_EQ (content.titleLabel.getText(), "Unplug all Velk devices");
    EXPECT_TRUE (resetButtonsAre (content, true, false, false, false, false));
    EXPECT_NE (content.getPicture(), nullptr);

    unplugAll();
    EXPECT_EQ (content.titleLabel.getText(), "Connect a device");
    EXPECT_EQ (content.messageBox.getText(), "Please connect the device you wish to erase and reset.");
    EXPECT_TRUE (resetButtonsAre (content, true, true, false, false, false));
    EXPECT_FALSE (content.deviceNameLabel.isVisible());

    // The same product and serial give the same device id as before, so the key from the first
    // plugging still finds this microphone.
    plugMic (74, "BLV-1");
    const auto info = hid().getDeviceInfo (belvix.id);
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (content.titleLabel.getText(), "Factory Reset");
    EXPECT_EQ (content.messageBox.getText(), "This will erase all content on the device.");
    EXPECT_TRUE (resetButtonsAre (content, true, true, true, false, false));
    EXPECT_TRUE (content.deviceNameLabel.isVisible());
    EXPECT_EQ (content.deviceNameLabel.getText(), info->name);
    // Without this, the comparison above would also pass if both names were empty.
    EXPECT_FALSE (info->name.isEmpty());
    EXPECT_EQ (content.versionLabel.getText(), "VERSION 1.0.0");
    EXPECT_NE (content.getPicture(), nullptr);

    content.factoryResetButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return step() == FactoryResetComponent::confirming; }));
    EXPECT_EQ (content.messageBox.getText(), "Are you sure you wish to proceed?\nThis cannot be undone.");
    EXPECT_TRUE (resetButtonsAre (content, true, false, false, true, false));
    EXPECT_EQ (content.imSureButton.getButtonText(), "I'm Sure");

    // A second device on the confirmation page: back to unplugging everything.
    plugMic (62, "WND-1");
    EXPECT_EQ (step(), FactoryResetComponent::unplugAll);
    EXPECT_EQ (content.titleLabel.getText(), "Unplug all Velk devices");
    EXPECT_EQ (updater->current(), nullptr) << "nothing was handed to the updater";

    // Asked for again while up: brought to the front where the user put it.
    window().setTopLeftPosition (10, 10);
    // Opening centres the window over the main component, as checked above. Finding it still at
    // (10, 10) shows that a second request does not run the opening again.
    c.showFactoryReset();
    EXPECT_EQ (window().getScreenPosition(), juce::Point<int> (10, 10));
    EXPECT_EQ (step(), FactoryResetComponent::unplugAll);

    // Cancel closes; the next opening starts the flow again from the devices present.
    content.cancelButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window().showing.get(); }));
    EXPECT_FALSE (window().isOnDesktop());
    EXPECT_FALSE (modalWindowShown.get());
    EXPECT_FALSE (session().paused.get());
    unplugAll();
    // With nothing plugged in, a fresh opening goes straight to connectDevice. The step left
    // behind by the cancelled run, unplugAll, is not carried over.
    c.showFactoryReset();
    EXPECT_EQ (step(), FactoryResetComponent::connectDevice);
}

// The switcher does not count as a device to unplug. With only a switcher connected the window
// opens at connectDevice with a message of its own, and one resettable microphone beside it is
// enough for ready, although two devices are then connected.
TEST_F (FactoryResetRig, AConnectedSwitcherIsNamedAsOneItCannotReset)
{
    makeComponent();
    switcher_testing::ZantorSessionRig switcher (session());
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !session().getConnectedDeviceKeys().empty(); }));
    openFromSettings();
    auto& content = this->content();
    ASSERT_EQ (step(), FactoryResetComponent::connectDevice);
    EXPECT_EQ (content.titleLabel.getText(), "Factory Reset");
    EXPECT_EQ (content.messageBox.getText(), "The connected devices cannot be reset here. Please connect the device you wish to erase and reset.");
    EXPECT_FALSE (content.factoryResetButton.isEnabled());

    // A device it can reset, plugged in beside the switcher, is the one offered.
    plugMic (74, "BLV-1");
    EXPECT_EQ (step(), FactoryResetComponent::ready);
    EXPECT_EQ (content.messageBox.getText(), "This will erase all content on the device.");
    content.cancelButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window().showing.get(); }));
}

// Sets each step by hand, changes the number of microphones and checks where the step goes. This
// reaches combinations the ordinary flow would pass through only briefly or not at all.
TEST_F (FactoryResetRig, StepsMoveOnlyWhileWaitingForTheDevice)
{
    makeComponent();
    const auto n0 = FactoryResetComponent::unplugAll, n1 = FactoryResetComponent::connectDevice,
               n2 = FactoryResetComponent::ready, n3 = FactoryResetComponent::confirming;
    struct Case
    {
        ResetState from;
        int devices;
        ResetState to;
    };
    // In the four waiting steps, no device leads to connectDevice and two lead to unplugAll. One
    // device turns connectDevice into ready, leaves ready and confirming alone, and does not
    // release unplugAll, which only an empty count does. The last four rows hold a step of the
    // running reset or its result, where the count changes nothing.
    const Case cases[] = {
        {n0, 0, n1},
        {n0, 1, n0},
        {n0, 2, n0},
        {n1, 0, n1},
        {n1, 1, n2},
        {n1, 2, n0},
        {n2, 0, n1},
        {n2, 1, n2},
        {n2, 2, n0},
        {n3, 0, n1},
        {n3, 1, n3},
        {n3, 2, n0},
        {FactoryResetComponent::updaterResetting, 0, FactoryResetComponent::updaterResetting},
        {FactoryResetComponent::wirelessResetting, 2, FactoryResetComponent::wirelessResetting},
        {FactoryResetComponent::failed, 1, FactoryResetComponent::failed},
        {FactoryResetComponent::complete, 0, FactoryResetComponent::complete},
    };
    for (const auto& k : cases)
    {
        // Clears the devices of the previous row before the step is set, since their removal could
        // otherwise move the step under test. The new emulators go unnoticed until the scan
        // further down, and their serials differ so that two of them count as two devices.
        unplugAll();
        for (int i = 0; i < k.devices; ++i)
            mics.push_back (std::make_unique<emulators::UsbMicEmulator> (hidBackend, 62, 0x0100, "WND-" + juce::String (i)));
        content().state.set (k.from);
        hid().scan(); // the arrivals come after the step is set
        // Called directly because a row with no devices gives the scan nothing new to report.
        // Where the scan has already moved the step, the second run must not change the outcome:
        // {n1, 1} becomes ready in the scan, and ready with one device stays ready.
        content().onDeviceCountChanged();
        EXPECT_EQ (step(), k.to) << k.from << " with " << k.devices;
    }
}

// ---- the reset --------------------------------------------------------------------------

TEST_F (FactoryResetRig, ImSureHandsTheDeviceToTheUpdaterAndShowsProgressWhileItWorks)
{
    UID wendro;
    confirmResetOf ([&]
                    { wendro = plugMic (62, "WND-1"); });
    EXPECT_EQ (updater->deviceId.get(), wendro.id);
    EXPECT_EQ (updater->askedFor, std::vector<uint16_t>{62});
    EXPECT_EQ (step(), FactoryResetComponent::confirming) << "nothing moves until the updater reports";

    // Connected only now, so refreshes caused by opening the window and replugging the device are
    // not counted.
    int refreshes = 0;
    sigslot::scoped_connection counter = component->deviceListChanged.connect ([&]
                                                                               { ++refreshes; });
    updater->current()->stateChanged (FirmwareUpdater::State::Updating);
    EXPECT_EQ (step(), FactoryResetComponent::updaterResetting);
    EXPECT_TRUE (window().busy.get());
    EXPECT_FALSE (content().mainPage.isVisible());
    EXPECT_TRUE (content().progressPage.isVisible());
    EXPECT_EQ (content().progressTitle.getText(), "Firmware Update");
    EXPECT_EQ (content().progressMessage.getText(), "Please do not unplug your device");
    updater->current()->statusText.set ("Erasing");
    EXPECT_EQ (content().statusLabel.getText(), "Erasing");
    updater->current()->wholeProgress.set (0.25);
    EXPECT_DOUBLE_EQ (content().progress, 0.25);

    // The device comes and goes on purpose: the list waits; asking for the window again only
    // brings it to the front.
    component->refreshIfIdle();
    // The request made while the window is busy is held back, not dropped: the count stays 0 here
    // and reaches 1 once the updater has ended.
    EXPECT_EQ (refreshes, 0);
    component->showFactoryReset();
    EXPECT_EQ (step(), FactoryResetComponent::updaterResetting);

    // Another model: done when the updater is.
    session().ignoredDeviceIds.set ({wendro.id, 12345, wendro.id});
    updaterEndsAs (FirmwareUpdater::State::Succeeded);
    EXPECT_EQ (step(), FactoryResetComponent::complete);
    EXPECT_FALSE (window().busy.get());
    EXPECT_EQ (refreshes, 1) << "the list is rebuilt once the window is no longer busy";
    EXPECT_EQ (content().messageBox.getText(), "Factory Reset complete.");
    EXPECT_TRUE (resetButtonsAre (content(), false, false, false, false, true));
    EXPECT_EQ (content().doneButton.getButtonText(), "Done!");
    // The id of the reset device stood in the list twice, before and after 12345. Both entries are
    // gone, so every occurrence is removed and unrelated ids keep their place.
    EXPECT_EQ (session().ignoredDeviceIds.get(), std::vector<int>{12345});
    // The key of the device being reset is cleared when the work is over, and the failure test
    // expects the same. The picture must therefore not depend on the key any more.
    EXPECT_EQ (content().getResetKey(), (UID{-1, 0}));
    EXPECT_NE (content().getPicture(), nullptr) << "the result keeps the device's picture";

    content().doneButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !window().showing.get(); }));
}

TEST_F (FactoryResetRig, UpdaterFailureShowsTheError)
{
    confirmResetOf ([&]
                    { plugMic (62, "WND-1"); });
    session().ignoredDeviceIds.set ({777});
    updaterRunsAndEnds (FirmwareUpdater::State::Failed);
    EXPECT_EQ (step(), FactoryResetComponent::failed);
    EXPECT_EQ (content().titleLabel.getText(), "Factory Reset");
    EXPECT_EQ (content().messageBox.getText(), "There was an error during factory reset.");
    EXPECT_TRUE (resetButtonsAre (content(), false, false, false, false, true));
    EXPECT_EQ (session().ignoredDeviceIds.get(), std::vector<int>{777});
    EXPECT_EQ (content().getResetKey(), (UID{-1, 0}));
}

// Follows a reset through to the hardware. The updater's success ends the session's pause, the
// session takes the microphone into a slot, the factory settings go into that slot, and the
// session's mirroring carries them on to the microphone and its audio input.
TEST_F (FactoryResetRig, BelvixComesBackWithItsFactorySettingsInItsSlotAndOnTheMicrophone)
{
    UID belvix;
    confirmResetOf ([&]
                    { belvix = plugMicWithAudio (74, "BLV-1"); });
    // Fetched after confirmResetOf(), because replugging destroys the first emulator and creates
    // another. A pointer taken earlier would dangle.
    auto* mic = mics.back().get();
    ASSERT_EQ (belvix.deviceClass, DeviceClass::belvixUsb);
    ASSERT_TRUE (session().paused.get());
    ASSERT_EQ (session().findSlotIndex (belvix), -1) << "plugged back while the window is up: not taken in";

    updaterRunsAndEnds (FirmwareUpdater::State::Succeeded);
    EXPECT_FALSE (session().paused.get()) << "the session takes the device in again";
    // Completion is not immediate as it is for product 62: the window first waits until the
    // microphone is back and the range of its audio input is known.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return step() == FactoryResetComponent::complete; }));

    auto& slot = session().getDeviceState (belvix);
    ASSERT_EQ (slot.uid, belvix);
    // The middle of the 0 to 100 dB range, where the input stood at 7 dB when it was plugged in.
    EXPECT_FLOAT_EQ (slot.audioInput.volume.get(), 50.0f);
    EXPECT_EQ (slot.depthSparklePunch.depth.get(), 75);
    EXPECT_EQ (slot.depthSparklePunch.sparkle.get(), 80);
    EXPECT_EQ (slot.depthSparklePunch.punch.get(), 70);
    EXPECT_TRUE (slot.depthSparklePunch.enabled.get());
    EXPECT_FALSE (slot.depthSparklePunch.advanced.get());
    EXPECT_EQ (slot.highPass.get(), highPassOff);

    // The mirror writes them on to the microphone and its audio input.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return mic->toneAmount (0) == 75 && mic->toneAmount (1) == 80 && mic->toneAmount (2) == 70; }))
        << mic->toneAmount (0) << " " << mic->toneAmount (1) << " " << mic->toneAmount (2);
    EXPECT_FLOAT_EQ (endpoints.back()->levels[0], 50.0f);
}

// Each row gives a model, the volume range of its audio input and the level expected after the
// reset. The loop checks what the rows have in common, and `check` holds what is particular to the
// model.
TEST_F (FactoryResetRig, EachMicrophoneModelGetsItsOwnFactorySettings)
{
    using Slot = Session::DeviceSlot;
    struct Case
    {
        uint16_t productId;
        CaptureVolume::Range range;
        float level;
        // Receives the key as well as the slot, because some settings live in a record per device
        // family that is looked up by key.
        std::function<void (Slot&, UID)> check;
    };
    const Case cases[] = {
        // A fifth of the way up the range: -12 + 0.2 x 42 = -3.6, rounded.
        {35, {-12.0f, 30.0f, 0.5f}, -4.0f, [this] (Slot& slot, UID key)
         {
             EXPECT_FLOAT_EQ (slot.audioInput2.volume.get(), -4.0f);
             EXPECT_TRUE (slot.directMonitor.get());
             EXPECT_TRUE (slot.directMonitor2.get());
             EXPECT_EQ (slot.directMonitorLevel.get(), 40);
             EXPECT_EQ (slot.directMonitorLevel2.get(), 40);
             EXPECT_EQ (session().getFamilyRecord<RimbelSlotRecord> (key).channelMode.get(), Rimbel::channelsMerged);
         }},
        {28, {0.0f, 100.0f, 1.0f}, 0.0f, [this] (Slot& slot, UID key)
         {
             EXPECT_TRUE (slot.directMonitor.get());
             EXPECT_EQ (slot.directMonitorLevel.get(), 40);
             EXPECT_FALSE (session().getFamilyRecord<TalvoGo2SlotRecord> (key)[0].get());
             EXPECT_FALSE (session().getFamilyRecord<TalvoGo2SlotRecord> (key)[1].get());
         }},
        {53, {0.0f, 100.0f, 1.0f}, 12.0f, [] (Slot& slot, UID)
         {
             auto& p = slot.processing;
             EXPECT_FALSE (p.noiseGate.get().enabled);
             EXPECT_TRUE (p.compressor.get().enabled);
             EXPECT_TRUE (p.exciter.get().enabled);
             EXPECT_TRUE (p.bassEnhancer.get().enabled);
             // Compares the whole parameter set, not just the switch, with fresh parameters given
             // the defaults of model 53.
             EXPECT_EQ (p.noiseGate.get(), withModelDefaults (NoiseGateParams{}, 53));
         }},
        {76, {0.0f, 100.0f, 1.0f}, 24.0f, [] (Slot& slot, UID)
         {
             const auto& tone = slot.depthSparklePunch;
             EXPECT_EQ (std::vector<int> ({tone.depth.get(), tone.sparkle.get(), tone.punch.get()}), std::vector<int> ({70, 74, 70}));
             EXPECT_FALSE (tone.enabled.get());
             EXPECT_FALSE (tone.advanced.get());
             // Applies the model defaults to the values already in the slot. If they are in place,
             // applying them again changes nothing, so equality shows that they were written.
             EXPECT_EQ (slot.processing.exciter.get(), withModelDefaults (slot.processing.exciter.get(), 76));
         }},
    };
    int n = 0;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.productId);
        UID key;
        // The lambda runs twice for each row and counts up each time, so the device comes back
        // under another serial: the first row opens the window with MIC-1 and resets MIC-2, the
        // second uses MIC-3 and MIC-4. `key` holds the later one, whose slot is checked below.
        confirmResetOf ([&]
                        { key = plugMicWithAudio (k.productId, "MIC-" + juce::String (++n), k.range); });
        updaterRunsAndEnds (FirmwareUpdater::State::Succeeded);
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return step() == FactoryResetComponent::complete; }));
        auto& slot = session().getDeviceState (key);
        ASSERT_EQ (slot.uid, key);
        EXPECT_FLOAT_EQ (slot.audioInput.volume.get(), k.level);
        EXPECT_EQ (slot.highPass.get(), highPassOff);
        k.check (slot, key);
        // The next model is plugged in alone, the window opened again.
        closeWithDone();
        unplugAll();
    }
}

// Forces the confirmation step with nothing plugged in, a state the flow itself leaves at once,
// and checks that the button neither moves the step nor asks the updater for anything.
TEST_F (FactoryResetRig, ImSureWithNoDeviceDoesNothing)
{
    makeComponent();
    component->showFactoryReset();
    content().state.set (FactoryResetComponent::confirming);
    content().imSureButton.triggerClick();
    // The click has to be delivered before the checks. Otherwise they would pass simply because
    // nothing had happened yet.
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // the click
    EXPECT_EQ (step(), FactoryResetComponent::confirming);
    EXPECT_EQ (updater->deviceId.get(), -1);
    EXPECT_TRUE (updater->askedFor.empty());
}

// The updater succeeds, but the wait for the microphone's audio input runs out. The time comes
// from the rig's clock, so the fifteen seconds are not really spent.
TEST_F (FactoryResetRig, MicrophoneNotBackWithinFifteenSecondsFails)
{
    // No audio input: its range never becomes known.
    UID belvix;
    confirmResetOf ([&]
                    { belvix = plugMic (74, "BLV-1"); });
    updaterRunsAndEnds (FirmwareUpdater::State::Succeeded);
    testing_support::runMessageLoopUntil ([&]
                                          { return step() == FactoryResetComponent::updaterResetting; });
    EXPECT_EQ (step(), FactoryResetComponent::updaterResetting);
    EXPECT_TRUE (window().busy.get());

    // Stops 100 ms short of the limit and lets the wait's timer run once, so the unchanged step is
    // the result of a look at the clock and not of a timer that never fired.
    clock.advanceMs (14900.0);
    ASSERT_TRUE (testing_support::runTimersDueWithin (FactoryResetComponent::microphoneWaitPeriodMs)); // the wait has looked
    EXPECT_EQ (step(), FactoryResetComponent::updaterResetting);

    // 14900 + 100 = 15000 ms, so the limit counts as reached at exactly fifteen seconds.
    clock.advanceMs (100.0);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return step() == FactoryResetComponent::failed; }));
    EXPECT_EQ (content().messageBox.getText(), "There was an error during factory reset.");
    // A completed reset would have put 75 here, as in the test of the same model with an audio
    // input.
    EXPECT_EQ (session().getDeviceState (belvix).depthSparklePunch.depth.get(), 0) << "nothing written";
}

TEST_F (FactoryResetRig, WirelessUnitsGoToTheWirelessResetPellan2UnitsUnderTheirNewProductId)
{
    // The resetter belongs to the engine, so the shortened limit holds for all three units below.
    // Without it, each would wait out the job's ordinary time before failing.
    auto& resetter = engine->getPellan2FactoryResetter();
    // The units never come back under the id the job waits for here: it gives up soon.
    resetter.limits.jobMs = 300;
    struct Case
    {
        uint16_t productId;
        // Products 30 and 31 return from the reset as 45 and 46, while 88 keeps its id.
        uint16_t productIdAfterReset;
    };
    for (auto k : {Case{30, 45}, Case{31, 46}, Case{88, 88}})
    {
        SCOPED_TRACE (k.productId);
        const auto serial = "UNIT-" + juce::String (k.productId);
        UID unit;
        confirmResetOf ([&]
                        { unit = plugUnit (k.productId, serial); });
        updaterRunsAndEnds (FirmwareUpdater::State::Succeeded);

        // The job must look for the id the unit will have afterwards: same vendor and serial, new
        // product id. UNIT-30 is plugged in as product 30 but awaited as product 45.
        EXPECT_EQ (resetter.deviceId.get(), HidDevices::makeDeviceId (makerUsbVendorId, k.productIdAfterReset, serial));
        // Covers both kinds of row in one line. For 30 the ids differ and so do the product ids,
        // false on both sides; for 88 both sides are true.
        EXPECT_EQ (resetter.deviceId.get() == unit.id, k.productId == k.productIdAfterReset);
        EXPECT_EQ (step(), FactoryResetComponent::wirelessResetting);
        EXPECT_TRUE (window().busy.get());
        EXPECT_EQ (content().progressTitle.getText(), "Factory Reset");

        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return step() == FactoryResetComponent::failed; }));
        EXPECT_FALSE (window().busy.get());
        EXPECT_TRUE (content().doneButton.isVisible());
        closeWithDone();
        unplugAll();
    }
}

// Fires the job's signals by hand, without the window having started anything. The window has to
// follow the job from whatever step it is in, so even `ready` goes to complete when a job finishes
// well.
TEST_F (FactoryResetRig, WirelessJobSignalsMoveTheWindowWhoeverStartedTheJob)
{
    makeComponent();
    auto& resetter = engine->getPellan2FactoryResetter();
    struct Case
    {
        ResetState from;
        std::function<void()> signal;
        ResetState to;
    };
    const Case cases[] = {
        {FactoryResetComponent::connectDevice, [&]
         { resetter.started (Pellan2FactoryResetter::preparing); },
         FactoryResetComponent::wirelessResetting},
        {FactoryResetComponent::wirelessResetting, [&]
         { resetter.finished (Pellan2FactoryResetter::failed); },
         FactoryResetComponent::failed},
        {FactoryResetComponent::wirelessResetting, [&]
         { resetter.finished (Pellan2FactoryResetter::finishedOk); },
         FactoryResetComponent::complete},
        {FactoryResetComponent::ready, [&]
         { resetter.finished (Pellan2FactoryResetter::finishedOk); },
         FactoryResetComponent::complete},
    };
    for (const auto& k : cases)
    {
        // Sets the step anew for each row, so no row depends on how the previous one ended.
        content().state.set (k.from);
        k.signal();
        EXPECT_EQ (step(), k.to) << k.from;
    }
    // The last row left the window at complete, and the progress value still follows the job: it
    // is passed on whatever the step.
    resetter.progress.set (0.5);
    EXPECT_DOUBLE_EQ (content().progress, 0.5);
}

// ---- layout and drawing -----------------------------------------------------------------

TEST_F (FactoryResetRig, PagesLieInTheirPlacesAndThePictureBoxGoesWhileResetting)
{
    makeComponent();
    auto& c = content();
    EXPECT_EQ (c.titleLabel.getBounds(), juce::Rectangle<int> (133, 16, 332, 20));
    EXPECT_EQ (c.messageBox.getBounds(), juce::Rectangle<int> (133, 35, 300, 56));
    EXPECT_EQ (c.cancelButton.getBounds(), juce::Rectangle<int> (138, 91, 84, 21));
    EXPECT_EQ (c.factoryResetButton.getBounds().getPosition(), juce::Point<int> (228, 91));
    EXPECT_GE (c.factoryResetButton.getWidth(), 144);
    EXPECT_EQ (c.imSureButton.getBounds(), c.factoryResetButton.getBounds());
    EXPECT_EQ (c.doneButton.getBounds(), c.cancelButton.getBounds());
    EXPECT_EQ (c.deviceNameLabel.getBounds(), juce::Rectangle<int> (15, 72, 102, 16));
    EXPECT_EQ (c.versionLabel.getBounds(), juce::Rectangle<int> (15, 92, 102, 11));
    EXPECT_EQ (c.progressBar.getBounds(), juce::Rectangle<int> (21, 81, 404, 28));
    // The status text lies over the bar, so both must keep the same bounds.
    EXPECT_EQ (c.statusLabel.getBounds(), c.progressBar.getBounds());

    const auto background = AppColours::get (46), box = AppColours::get (14);
    {
        c.state.set (FactoryResetComponent::connectDevice);
        const auto image = renderComponent (c);
        KeepRenderOnFailure keep (image);
        EXPECT_TRUE (coloursClose (pixelAt (image, 5, 5), background)) << argbText (pixelAt (image, 5, 5));
        // The point (20, 110) lies inside the picture box. The same point is read again while
        // resetting, where it must show the plain background.
        EXPECT_TRUE (coloursClose (pixelAt (image, 20, 110), box)) << argbText (pixelAt (image, 20, 110));
        // Counts bright pixels in the 40 by 40 square from (46, 44). More than 20 of the 1600 must
        // be light, which shows that something is drawn there without fixing its exact shape.
        int light = 0;
        for (int y = 44; y < 84; ++y)
            for (int x = 46; x < 86; ++x)
                light += pixelAt (image, x, y).getBrightness() > 0.6f ? 1 : 0;
        EXPECT_GT (light, 20) << "the connect drawing";
    }
    {
        c.state.set (FactoryResetComponent::wirelessResetting);
        const auto image = renderComponent (c);
        KeepRenderOnFailure keep (image);
        EXPECT_TRUE (coloursClose (pixelAt (image, 20, 110), background)) << argbText (pixelAt (image, 20, 110));
    }
}
