// The Marven+, TalvoGo2, Rimbel and Belvix USB pages over a real session with emulated units:
// each page binds to the slot of its key, a click writes the slot (and so reaches the unit),
// and a change reported by the unit shows on the page without being written back.

#include "MessageThreadAnswers.h"
#include "SettingsPageRig.h"

#include "devices/ProcessingModelDefaults.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/TalvoGo2.h"
#include "ui/settings/BelvixUsbSettings.h"
#include "ui/settings/LevelControls.h"
#include "ui/settings/MarvenPlusSettings.h"
#include "ui/settings/RimbelSettings.h"
#include "ui/settings/TalvoGo2Settings.h"

#include <functional>

using testing_support::messageThreadAnswersWithin;
using testing_support::runMessageLoopUntil;

namespace
{
/** Returns the x of each control of a row page laid out at `width`. */
std::vector<int> controlXs (MicrophoneRowPage& page, int width)
{
    // Resizing lays the row out at once, so the bounds can be read directly afterwards.
    page.setSize (width, MicrophoneRowPage::pageHeight);
    std::vector<int> xs;
    for (auto* c : page.getControls())
    {
        // These checks do not end the helper, so the caller still gets the whole list to compare.
        EXPECT_EQ (c->getY(), 19);
        EXPECT_EQ (c->getWidth(), 56);
        EXPECT_EQ (c->getHeight(), 56);
        xs.push_back (c->getX());
    }
    return xs;
}

/** Moves a call-out slider as a drag would leave it, then lets the page's timer run until
    `copied` says the tick took the value (a fixed wait may see no tick under load). */
void moveSlider (juce::Slider& slider, double value, const std::function<bool()>& copied)
{
    // The slider's new value does not reach the page by this call. The page's timer picks it up,
    // so the message loop has to run before anything can be checked.
    slider.setValue (value, juce::sendNotificationSync);
    EXPECT_TRUE (runMessageLoopUntil (copied)) << "the page's timer never took the slider's " << value;
}

/** Runs one tick of the page's timer, as the timer would. */
void tick (MicrophoneRowPage& page)
{
    // Called through juce::Timer, where the callback is public whatever access the page gives it.
    // It runs at once without the message loop, which suits checks that a tick changes nothing:
    // there is no outcome to wait for.
    static_cast<juce::Timer&> (page).timerCallback();
}
} // namespace

using MarvenPlusPage = SettingsPageRig;
using TalvoGo2Page = SettingsPageRig;
using RimbelPage = SettingsPageRig;
using BelvixUsbPage = SettingsPageRig;
using MicrophoneRowPages = SettingsPageRig;

//==============================================================================
TEST (InputLevelConversions, PercentAndLevelRoundTheWayThePagesShow)
{
    struct Case
    {
        float minimum, maximum;
        int percent;
        float written;
    };
    // 51 % of -12 to 36 is -12 + 24.48 = 12.48, written as the whole number 12. The two ends
    // convert exactly.
    const Case toLevel[] = {{-10.0f, 30.0f, 50, 10.0f}, {-12.0f, 36.0f, 51, 12.0f}, {-12.0f, 36.0f, 0, -12.0f}, {-12.0f, 36.0f, 100, 36.0f}};
    for (const auto& c : toLevel)
        EXPECT_EQ (inputLevelFromPercent (c.percent, c.minimum, c.maximum), std::optional<float> (c.written)) << c.percent;

    struct Back
    {
        float minimum, maximum, value;
        int percent;
    };
    // The percentage is rounded down: 11 on -10 to 30 is 21 / 40 = 52.5 % and shows as 52. Values
    // outside the range stop at 0 and 100.
    const Back toPercent[] = {{-10.0f, 30.0f, 11.0f, 52}, {-12.0f, 36.0f, 12.0f, 50}, {-12.0f, 36.0f, -20.0f, 0}, {-12.0f, 36.0f, 40.0f, 100}};
    for (const auto& c : toPercent)
        EXPECT_EQ (percentFromInputLevel (c.value, c.minimum, c.maximum), c.percent) << c.value;

    // An input whose range is empty shows 0 % and takes no write.
    EXPECT_EQ (percentFromInputLevel (5.0f, 5.0f, 5.0f), 0);
    // No value rather than some number, so the caller can tell that there is nothing to write.
    EXPECT_FALSE (inputLevelFromPercent (40, 5.0f, 5.0f).has_value());
}

//==============================================================================
TEST_F (MarvenPlusPage, SixControlsInARowCentredOnThePage)
{
    auto& p = makePage().getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus);
    // Controls are 56 wide and 22 apart, so six take 6 * 56 + 5 * 22 = 446 and the row starts at
    // (600 - 446) / 2 = 77.
    EXPECT_EQ (controlXs (p, 600), (std::vector<int>{77, 155, 233, 311, 389, 467}));
    for (auto* caption : p.getCaptions())
    {
        EXPECT_EQ (caption->getY(), 77);
        EXPECT_GE (caption->getWidth(), 56);
        // Captions stay out of the accessibility tree; the high-pass control, for one, already
        // carries its caption's text in its own description.
        EXPECT_FALSE (caption->isAccessible());
    }
}

TEST_F (MarvenPlusPage, ASwitchLoadsTheModelDefaultsWithTheFlagTurned)
{
    const auto mic = plugInput (53, "MVP-1");
    auto& container = makePage();
    container.deviceKey.set (mic);
    auto& p = container.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus);
    auto& gate = slotOf (mic).processing.noiseGate;

    auto changed = gate.get();
    changed.enabled = false;
    // A threshold set by hand, so the test can see whether the click keeps it or replaces it.
    changed.threshold = -12.5f;
    gate.set (changed);
    ASSERT_EQ (p.noiseGateButton.getButtonText(), juce::translate ("OFF"));

    click (p.noiseGateButton);
    // The click replaces the whole setting with the defaults for product 53 and takes just the
    // flag from the user, so the -12.5 set above is not what the slot ends up with.
    auto expected = withModelDefaults (changed, 53);
    expected.enabled = true;
    EXPECT_EQ (gate.get(), expected);
    EXPECT_EQ (p.noiseGateButton.getButtonText(), juce::translate ("ON"));
    EXPECT_TRUE (p.noiseGateButton.getToggleState());

    click (p.noiseGateButton);
    // Switching off loads the defaults again, so apart from the flag nothing differs from the
    // state before.
    expected.enabled = false;
    EXPECT_EQ (gate.get(), expected);
    EXPECT_EQ (p.noiseGateButton.getButtonText(), juce::translate ("OFF"));

    // A change the unit reports shows too.
    auto compressor = slotOf (mic).processing.compressor.get();
    // Written straight to the slot, past the page's button, so the button can follow only by
    // listening to the slot.
    compressor.enabled = true;
    slotOf (mic).processing.compressor.set (compressor);
    EXPECT_EQ (p.compressorButton.getButtonText(), juce::translate ("ON"));
}

TEST_F (MarvenPlusPage, EveryButtonClickSaysSettingsChangedOnceAndTheHighPassCycles)
{
    const auto mic = plugInput (53, "MVP-1");
    auto& container = makePage();
    container.deviceKey.set (mic);
    auto& p = container.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus);
    int changes = 0;
    // Declared after the counter, so the connection is cut before the counter it refers to goes
    // out of scope.
    sigslot::scoped_connection watch = p.settingsChanged.connect ([&changes]
                                                                  { ++changes; });
    for (juce::Button* b : std::initializer_list<juce::Button*>{&p.hpf, &p.noiseGateButton, &p.compressorButton, &p.exciterButton, &p.bassEnhancerButton})
    {
        // Reset for each button, so a button that signals twice cannot make up for one that stays
        // quiet.
        changes = 0;
        click (*b);
        EXPECT_EQ (changes, 1) << b->getDescription();
    }

    // The level is no setting to save.
    changes = 0;
    // The level is set the way a bound value changes, and the save signal has to stay quiet for
    // it.
    p.inputLevel.level.set (40);
    EXPECT_EQ (changes, 0);

    auto& hpf = slotOf (mic).highPass;
    // The loop above has already clicked this button once, so the cycle needs a known start.
    hpf.set (highPassOff);
    for (auto expected : {highPass1, highPass2, highPassOff})
    {
        click (p.hpf);
        EXPECT_EQ (hpf.get(), expected);
        // On this page the description is the caption's text by itself; the TalvoGo2 and Rimbel
        // pages add the state after it.
        EXPECT_EQ (p.hpf.getDescription(), p.hpfCaption.getText());
    }
}

TEST_F (MarvenPlusPage, BindingWritesNothingAndTheLevelReachesTheInput)
{
    const auto mic = plugInput (53, "MVP-1", {-12.0f, 36.0f, 1.0f});
    auto& unit = micOf (mic);
    auto& container = makePage();
    container.deviceKey.set (mic);
    // An empty write log proves something only after the page's timer has run and the requests it
    // might have queued have arrived, in this order.
    ASSERT_TRUE (testing_support::runTimersDueWithin (MicrophoneRowPage::timerMs)); // the page's tick
    settleDeviceRequests();                                                    // and what it wrote arrived
    EXPECT_TRUE (writesOf (unit).empty()) << writesOf (unit).size();

    auto& p = container.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus);
    moveSlider (p.inputLevel.getCallout().slider, 75, [&p]
                { return p.inputLevel.level.get() == 75; });
    EXPECT_EQ (p.inputLevel.level.get(), 75);
    // 75 % of the 48 units from -12 to 36 is 36, so the level written is 24. That converts back to
    // exactly 75 %, so the shown percentage does not move.
    EXPECT_FLOAT_EQ (slotOf (mic).audioInput.volume.get(), 24.0f);
    // The slot holds the value at once, while the endpoint receives it later through the message
    // loop, so this part has to be waited for.
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return endpoints.back()->levels[0] == 24.0f; }));
}

//==============================================================================
TEST_F (TalvoGo2Page, FiveControlsInARow)
{
    auto& p = makePage().getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2);
    // Five controls take 5 * 56 + 4 * 22 = 368, so the centred row starts at (600 - 368) / 2 =
    // 116.
    EXPECT_EQ (controlXs (p, 600), (std::vector<int>{116, 194, 272, 350, 428}));
}

TEST_F (TalvoGo2Page, ThePadTogglesTheUnitsPadAndItsTextFollows)
{
    const auto mic = plugInput (28, "TG2-1");
    auto& unit = micOf (mic);
    auto& container = makePage();
    container.deviceKey.set (mic);
    auto& p = container.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2);
    EXPECT_EQ (p.padButton.getButtonText(), "Off");

    click (p.padButton);
    // The button follows the slot within the click; the unit's own parameter changes later and is
    // waited for below.
    EXPECT_EQ (p.padButton.getButtonText(), "On");
    EXPECT_TRUE (p.padButton.getToggleState());
    EXPECT_EQ (p.padButton.getDescription(), p.padCaption.getText() + " On");
    ASSERT_TRUE (runMessageLoopUntil ([&unit]
                                      { return unit.parameter (0) == 1; }));

    click (p.padButton);
    EXPECT_EQ (p.padButton.getButtonText(), "Off");
    EXPECT_EQ (p.padButton.getDescription(), p.padCaption.getText() + " Off");
    ASSERT_TRUE (runMessageLoopUntil ([&unit]
                                      { return unit.parameter (0) == 0; }));
}

// The emulator holds the boost as parameter 2, while the slot record holds it at index 1; the pad
// is 0 in both. Mixing up the two numberings would address the wrong switch.
TEST_F (TalvoGo2Page, ABoostSetOnTheUnitShowsAndIsNotWrittenBack)
{
    // The unit reports its switches when it arrives; the boost is on there.
    const auto mic = plugInput (28, "TG2-1", {-12.0f, 36.0f, 1.0f}, [] (emulators::UsbMicEmulator& unit)
                                { unit.setParameter (2, 1); });
    auto& unit = micOf (mic);
    auto& container = makePage();
    container.deviceKey.set (mic);
    auto& p = container.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2);
    EXPECT_TRUE (p.boostButton.getToggleState());
    EXPECT_EQ (p.boostButton.getButtonText(), "On");
    EXPECT_EQ (p.boostButton.getDescription(), p.boostCaption.getText() + " On");
    ASSERT_TRUE (testing_support::runTimersDueWithin (MicrophoneRowPage::timerMs)); // the page's tick
    settleDeviceRequests();                                                    // and what it wrote arrived
    // The front entry is read only when the check fails, and then the list has one.
    EXPECT_TRUE (writesOf (unit).empty()) << writesOf (unit).front();

    // A change of the slot's switch (as the device object posts it) shows at once.
    session().getFamilyRecord<TalvoGo2SlotRecord> (mic)[1].set (false);
    EXPECT_FALSE (p.boostButton.getToggleState());
    EXPECT_EQ (p.boostButton.getButtonText(), "Off");
}

TEST_F (TalvoGo2Page, SwitchesTurnedOnTheUnitWhileShownArriveWithItsPollAndAreNotWrittenBack)
{
    const auto mic = plugInput (28, "TG2-1");
    auto& unit = micOf (mic);
    auto& container = makePage();
    container.deviceKey.set (mic);
    auto& p = container.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2);
    // Both switches must start off, or the wait below would end at once without any poll having
    // arrived.
    ASSERT_FALSE (p.padButton.getToggleState());
    ASSERT_FALSE (p.boostButton.getToggleState());

    // Turned on the emulated unit itself, not through the slot, so the change has to travel the
    // whole way from the unit to the slot and on to the page.
    unit.setParameter (0, 1);
    unit.setParameter (2, 1);
    // Waits for both together, since nothing here requires them to arrive in the same update.
    ASSERT_TRUE (runMessageLoopUntil ([&p]
                                      { return p.padButton.getToggleState() && p.boostButton.getToggleState(); }))
        << "the unit's switches never reached the page";
    EXPECT_EQ (p.padButton.getButtonText(), "On");
    EXPECT_EQ (p.boostButton.getButtonText(), "On");
    EXPECT_TRUE (session().getFamilyRecord<TalvoGo2SlotRecord> (mic)[0].get());

    unit.setParameter (0, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&p]
                                      { return !p.padButton.getToggleState(); }));
    // Turning the pad off must not carry the boost with it.
    EXPECT_TRUE (p.boostButton.getToggleState());
    // The slot was changed by the unit's own report. Sending that back as a write could undo a
    // switch turned again on the unit in the meantime.
    EXPECT_TRUE (writesOf (unit).empty()) << writesOf (unit).front();
}

TEST_F (TalvoGo2Page, DirectMonitoringWritesChannelOneOnlyAndTheHighPassCycles)
{
    const auto mic = plugInput (28, "TG2-1");
    auto& container = makePage();
    container.deviceKey.set (mic);
    auto& p = container.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2);
    auto& slot = slotOf (mic);

    click (p.directMonitor.getCallout().toggle);
    EXPECT_TRUE (slot.directMonitor.get());
    moveSlider (p.directMonitor.getCallout().slider, 40, [&p]
                { return p.directMonitor.level.get() == 40; });
    EXPECT_EQ (slot.directMonitorLevel.get(), 40);
    // The second channel must keep its initial values; the Rimbel page, by contrast, writes both
    // channels from the same kind of call-out.
    EXPECT_FALSE (slot.directMonitor2.get());
    EXPECT_EQ (slot.directMonitorLevel2.get(), 0);
    ASSERT_TRUE (receives (micOf (mic), "w3=1"));

    // Off, the slider writes nothing.
    click (p.directMonitor.getCallout().toggle);
    EXPECT_FALSE (p.directMonitor.getCallout().slider.isEnabled());
    // Disabling a slider stops the mouse but not a value set from code, so the tick itself has to
    // ignore the slider while monitoring is off.
    p.directMonitor.getCallout().slider.setValue (90, juce::sendNotificationSync);
    // Run directly: waiting for a value that must not change would also succeed if no tick had
    // come.
    tick (p);
    EXPECT_EQ (slot.directMonitorLevel.get(), 40);

    // Starts the cycle from a known setting, so the first click has to give highPass1.
    slot.highPass.set (highPassOff);
    for (auto [expected, text] : {std::pair{highPass1, "75Hz"}, {highPass2, "150Hz"}, {highPassOff, "Disabled"}})
    {
        click (p.hpf);
        EXPECT_EQ (slot.highPass.get(), expected);
        EXPECT_EQ (p.hpf.getDescription(), p.hpfCaption.getText() + " " + text);
    }
}

//==============================================================================
TEST_F (RimbelPage, ModeCyclesAndStereoTiesTheSecondInputToTheFirst)
{
    const auto rimbel = plugInput (35, "RIM-1", {-12.0f, 36.0f, 1.0f});
    auto& container = makePage();
    container.deviceKey.set (rimbel);
    auto& p = container.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);
    auto& mode = session().getFamilyRecord<RimbelSlotRecord> (rimbel).channelMode;
    // The cycle below is written for this start: merged, split, stereo, and back to merged.
    ASSERT_EQ (mode.get(), Rimbel::channelsMerged);

    struct Step
    {
        Rimbel::ChannelModeType mode;
        const char* text;
    };
    for (const auto& s : {Step{Rimbel::channelsSplit, "SPLIT"}, Step{Rimbel::stereoInput1, "STEREO_INPUT_1"}, Step{Rimbel::channelsMerged, "MERGED"}})
    {
        click (p.modeButton);
        EXPECT_EQ (mode.get(), s.mode);
        EXPECT_EQ (p.modeButton.getButtonText(), juce::translate (s.text));
        const bool stereo = s.mode == Rimbel::stereoInput1;
        // In stereo the second input's controls are dimmed together with their captions. The
        // tolerance is needed because JUCE stores a component's alpha in 8 bits, so 0.5 does not
        // come back exactly.
        for (juce::Component* c : std::initializer_list<juce::Component*>{&p.inputLevel2, &p.inputLevel2Caption, &p.hpf2, &p.hpf2Caption})
            EXPECT_NEAR (c->getAlpha(), stereo ? 0.5f : 1.0f, 0.01f) << s.text;
        EXPECT_EQ (p.inputLevel2.isEnabled(), !stereo) << s.text;
        EXPECT_EQ (p.hpf2.isEnabled(), !stereo) << s.text;
    }

    // Stereo: input 1 at 70 % takes input 2 along.
    click (p.modeButton);
    // The loop ended on merged, so two clicks are needed to pass split and reach stereo.
    click (p.modeButton);
    ASSERT_EQ (mode.get(), Rimbel::stereoInput1);
    // Set on the first input only; the second level and its volume in the slot have to follow
    // without a click of their own.
    p.inputLevel1.level.set (70);
    EXPECT_EQ (p.inputLevel2.level.get(), 70);
    EXPECT_FLOAT_EQ (slotOf (rimbel).audioInput2.volume.get(), slotOf (rimbel).audioInput.volume.get());

    // Leaving stereo keeps both values but unlinks them.
    click (p.modeButton);
    p.inputLevel1.level.set (30);
    // The second input keeps the 70 it took over in stereo, while the first moves on to 30.
    EXPECT_EQ (p.inputLevel2.level.get(), 70);
}

TEST_F (RimbelPage, LevelsConvertBetweenPercentAndTheInputsRange)
{
    const auto rimbel = plugInput (35, "RIM-1", {-10.0f, 30.0f, 1.0f});
    auto& container = makePage();
    container.deviceKey.set (rimbel);
    auto& p = container.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);
    auto& in1 = slotOf (rimbel).audioInput;

    // Half of the 40 units from -10 to 30 is 20, so the input is set to 10.
    p.inputLevel1.level.set (50);
    EXPECT_FLOAT_EQ (in1.volume.get(), 10.0f);
    // A change coming from the slot: 21 / 40 is 52.5 %, shown as 52.
    in1.volume.set (11.0f);
    EXPECT_EQ (p.inputLevel1.level.get(), 52);
    // The slider has to follow as well, or the next tick could take its old value for a new drag
    // and write it.
    EXPECT_EQ (p.inputLevel1.getCallout().slider.getValue(), 52.0);

    // The second input keeps its own range and value.
    moveSlider (p.inputLevel2.getCallout().slider, 25, [&p]
                { return p.inputLevel2.level.get() == 25; });
    // 25 % of 40 units is 10 above the minimum of -10.
    EXPECT_FLOAT_EQ (slotOf (rimbel).audioInput2.volume.get(), 0.0f);
}

TEST_F (RimbelPage, AWrittenPercentMayComeBackOneLower)
{
    const auto rimbel = plugInput (35, "RIM-1", {-12.0f, 36.0f, 1.0f});
    auto& container = makePage();
    container.deviceKey.set (rimbel);
    auto& p = container.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);
    // 51 % writes 12, which shows as 50 %: the write is what says the tick ran.
    moveSlider (p.inputLevel1.getCallout().slider, 51, [&]
                { return slotOf (rimbel).audioInput.volume.get() == 12.0f; });
    EXPECT_FLOAT_EQ (slotOf (rimbel).audioInput.volume.get(), 12.0f);
    EXPECT_EQ (p.inputLevel1.level.get(), 50);
    // The slider is pulled back to 50 along with the level. Left at 51, it would differ from the
    // level and look like a fresh drag to the next tick. 50 % converts to 12 again, so the value
    // now rests.
    EXPECT_EQ (p.inputLevel1.getCallout().slider.getValue(), 50.0);
    runMessageLoopUntil ([&]
                         { return p.inputLevel1.level.get() == 50; });
    EXPECT_EQ (p.inputLevel1.level.get(), 50);
}

TEST_F (RimbelPage, ShowingTheSlotWritesNothingBack)
{
    // A range of 200 units: the value 1 shows as 50 %, which would write 0 if it echoed.
    const auto rimbel = plugInput (35, "RIM-1", {-100.0f, 100.0f, 1.0f});
    auto& slot = slotOf (rimbel);
    slot.audioInput.volume.set (1.0f);
    slot.directMonitor.set (true);
    // The two channels differ on purpose. The page shows channel 1 and writes both, so an echo of
    // what it shows would switch channel 2 on.
    slot.directMonitor2.set (false);
    settleDeviceRequests(); // these writes reach the unit before its log is cleared
    auto& unit = micOf (rimbel);
    // Everything logged from here on comes after the page is created and bound, so any write found
    // later is an echo of what it showed.
    unit.clearRequests();

    auto& container = makePage();
    container.deviceKey.set (rimbel);
    auto& p = container.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);
    EXPECT_EQ (p.inputLevel1.level.get(), 50);
    EXPECT_TRUE (p.directMonitor.enabled.get());
    ASSERT_TRUE (testing_support::runTimersDueWithin (MicrophoneRowPage::timerMs)); // the page's tick
    settleDeviceRequests();                                                    // and what it wrote arrived
    // The exact value survives although the page shows a rounded one: 101 / 200 is 50.5 %, shown
    // as 50, and writing 50 % back would have set 0.
    EXPECT_FLOAT_EQ (slot.audioInput.volume.get(), 1.0f);
    EXPECT_FALSE (slot.directMonitor2.get()) << "showing channel 1 does not switch channel 2";
    EXPECT_TRUE (writesOf (unit).empty()) << writesOf (unit).front();

    // A later report shows the same way.
    slot.audioInput.volume.set (3.0f);
    // 103 / 200 is 51.5 %, shown as 51; echoed, it would turn the 3 into 2.
    EXPECT_EQ (p.inputLevel1.level.get(), 51);
    EXPECT_FLOAT_EQ (slot.audioInput.volume.get(), 3.0f);
}

TEST_F (RimbelPage, DirectMonitoringWritesBothChannelsOnTheNextTick)
{
    const auto rimbel = plugInput (35, "RIM-1");
    auto& container = makePage();
    container.deviceKey.set (rimbel);
    auto& p = container.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);
    auto& slot = slotOf (rimbel);
    auto& callout = p.directMonitor.getCallout();
    // While monitoring is off the level slider is both disabled and dimmed; the toggle brings back
    // both.
    EXPECT_FALSE (callout.slider.isEnabled());
    EXPECT_NEAR (callout.slider.getAlpha(), 0.5f, 0.01f);

    click (callout.toggle);
    // Unlike the slider, the toggle writes within the click, and to both channels.
    EXPECT_TRUE (slot.directMonitor.get());
    EXPECT_TRUE (slot.directMonitor2.get());
    EXPECT_TRUE (callout.slider.isEnabled());
    EXPECT_NEAR (callout.slider.getAlpha(), 1.0f, 0.01f);

    callout.slider.setValue (64, juce::sendNotificationSync);
    // Checked before the message loop runs again, so no tick can have come in between.
    EXPECT_EQ (slot.directMonitorLevel.get(), 0) << "the slider reaches the slot on the timer";
    ASSERT_TRUE (runMessageLoopUntil ([&slot]
                                      { return slot.directMonitorLevel.get() == 64; },
                                      500));
    EXPECT_EQ (slot.directMonitorLevel2.get(), 64);

    // The page shows channel 1.
    slot.directMonitorLevel.set (20);
    EXPECT_EQ (p.directMonitor.level.get(), 20);
    slot.directMonitor.set (false);
    EXPECT_FALSE (p.directMonitor.enabled.get());
}

TEST_F (RimbelPage, AnOpenCallOutClosesWhenAnotherDeviceIsSelected)
{
    const auto rimbel = plugInput (35, "RIM-1");
    auto& container = makePage();
    // The page needs a window of its own so that its controls count as showing on screen when a
    // call-out is opened beside them.
    container.addToDesktop (0);
    container.setVisible (true);
    container.deviceKey.set (rimbel);
    auto& p = container.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);
    // triggerClick posts the click instead of running it, so the box appears only after the
    // message loop has run.
    p.inputLevel1.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([]
                                      { return countCallOuts() == 1; }));
    EXPECT_NE (p.inputLevel1.getCallout().findParentComponentOfClass<juce::CallOutBox>(), nullptr);

    // Opening another call-out of the page leaves one open.
    p.directMonitor.triggerClick();
    // Each control has its own box, so opening the second control's leaves two on screen.
    EXPECT_TRUE (runMessageLoopUntil ([]
                                      { return countCallOuts() == 2; }));
    // A safe pointer turns null when the box is deleted, which lets the wait below watch for its
    // end without touching freed memory.
    juce::Component::SafePointer<juce::CallOutBox> firstBox = p.directMonitor.getCallout().findParentComponentOfClass<juce::CallOutBox>();
    ASSERT_NE (firstBox, nullptr);
    p.directMonitor.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&firstBox]
                                      { return firstBox == nullptr; }))
        << "the control's first box goes";
    // The old box's end does not show that the new one is already up, so what is still posted gets
    // delivered before counting.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (countCallOuts(), 2) << "a second click replaces the control's own box";
    EXPECT_NE (p.directMonitor.getCallout().findParentComponentOfClass<juce::CallOutBox>(), nullptr);

    // Selecting another key must close the boxes of both controls, not just the one opened last;
    // their sliders would otherwise stay on screen for a device no longer shown.
    container.deviceKey.set ({4024, 24});
    ASSERT_TRUE (runMessageLoopUntil ([]
                                      { return countCallOuts() == 0; }));
    // Takes the window down before the fixture is torn down.
    container.removeFromDesktop();
}

TEST_F (RimbelPage, HighPassButtonsCycleAndDescribeThemselves)
{
    const auto rimbel = plugInput (35, "RIM-1");
    auto& container = makePage();
    container.deviceKey.set (rimbel);
    auto& p = container.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel);
    auto& slot = slotOf (rimbel);
    for (auto [expected, text] : {std::pair{highPass1, "75Hz"}, {highPass2, "150Hz"}, {highPassOff, "Disabled"}})
    {
        // The first click is expected to give highPass1, so the slot has to start with the filter
        // off.
        click (p.hpf1);
        EXPECT_EQ (slot.highPass.get(), expected);
        EXPECT_EQ (p.hpf1.getDescription(), p.hpf1Caption.getText() + " " + text);
    }
    click (p.hpf2);
    EXPECT_EQ (slot.highPass2.get(), highPass1);
    // The first input has been cycled back to off and has to stay there when the second one is
    // clicked.
    EXPECT_EQ (slot.highPass.get(), highPassOff);
    // The same six-control row as on the MarvenPlus page, with the same positions.
    EXPECT_EQ (controlXs (p, 600), (std::vector<int>{77, 155, 233, 311, 389, 467}));
}

//==============================================================================
TEST_F (BelvixUsbPage, TheButtonSitsInItsPlaceAndOpensTheAudioSetupOnce)
{
    auto& container = makePage();
    container.deviceKey.set ({4027, 27});
    auto& p = container.getMicrophonePage<BelvixUsbSettings> (DeviceClass::belvixUsb);
    EXPECT_EQ (p.getModelLabel(), "Belvix USB");
    // One page class serves two device classes, and the label follows the class the page was asked
    // for.
    EXPECT_EQ (container.getMicrophonePage<BelvixUsbSettings> (DeviceClass::arvolaFifthGen).getModelLabel(), "Arvola 5th Gen");
    EXPECT_EQ (p.getAudioSetupButton().getBounds(), juce::Rectangle<int> (22, 124, 258, 184));
    // The page is now smaller than the button's right and bottom edges (280 and 308), yet the
    // button must neither move nor shrink.
    p.setSize (100, 100);
    EXPECT_EQ (p.getAudioSetupButton().getBounds(), juce::Rectangle<int> (22, 124, 258, 184));

    int sets = 0;
    sigslot::scoped_connection watch = audioSetupOpen.changed.connect ([&sets] (bool)
                                                                       { ++sets; });
    click (p.getAudioSetupButton());
    EXPECT_TRUE (audioSetupOpen.get());
    EXPECT_EQ (sets, 1);
    click (p.getAudioSetupButton());
    // The counter follows the change signal, so a second click with the setup already open must
    // not raise it again.
    EXPECT_EQ (sets, 1) << "already open";

    // Narrow pages draw without the label.
    for (int w : {100, 300, 1000})
    {
        // Covers a page narrower than the button's right edge up to a wide one. The check is that
        // painting runs through at each width and gives a picture of that width.
        p.setSize (w, 400);
        auto image = p.createComponentSnapshot (p.getLocalBounds());
        EXPECT_EQ (image.getWidth(), w);
    }
}

//==============================================================================
// A change the unit does not take is told on the page once its write has failed, and a later
// one it takes clears that; meanwhile the window goes on answering.

TEST_F (MicrophoneRowPages, AChangeASilentUnitDoesNotTakeIsToldOnThePageAndOneItTakesClearsIt)
{
    struct Case
    {
        const char* name;
        uint16_t productId;
        /** The page's high-pass button, a change every page offers. */
        std::function<HpfControl&(SettingsPage&)> highPass;
    };
    // The return type is spelled out because a deduced one would drop the reference and ask for a
    // copy of the control.
    const Case cases[] = {
        {"TalvoGo2", 28, [] (SettingsPage& c) -> HpfControl&
         { return c.getMicrophonePage<TalvoGo2Settings> (DeviceClass::talvoGo2).hpf; }},
        {"MarvenPlus", 53, [] (SettingsPage& c) -> HpfControl&
         { return c.getMicrophonePage<MarvenPlusSettings> (DeviceClass::marvenPlus).hpf; }},
        {"Rimbel", 35, [] (SettingsPage& c) -> HpfControl&
         { return c.getMicrophonePage<RimbelSettings> (DeviceClass::rimbel).hpf1; }},
    };
    // Longer than a write's whole exchange with a silent unit (its write, its reply wait and a
    // wait for a poll holding the unit) with a wide margin.
    constexpr int failureToldMs = 20000;
    // A single container serves all the cases, so each one has to leave it unbound for the next.
    auto& container = makePage();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto key = plugInput (c.productId, juce::String ("FAIL-") + c.name);
        auto& mic = micOf (key);
        container.deviceKey.set (key);
        auto& hpf = c.highPass (container);
        // The case hands out just the button, so its page is reached through the parent; a button
        // nested deeper would give null here.
        auto* page = dynamic_cast<MicrophoneRowPage*> (hpf.getParentComponent());
        ASSERT_NE (page, nullptr);
        const auto& line = page->getWriteFailedLine();
        EXPECT_FALSE (line.isVisible());
        // The hidden line already has its text and a height, so telling a failure needs nothing
        // but making it visible.
        EXPECT_EQ (line.getText(), juce::translate (WriteFailedLine::text));
        EXPECT_GT (line.getHeight(), 0);

        // Silenced only after the page is bound, so the write from the click is what goes
        // unanswered.
        mic.setSilent (true);
        click (hpf);
        // If the click waited for the unit on the message thread, a call posted now would be held
        // up behind that wait.
        EXPECT_TRUE (messageThreadAnswersWithin (1000)) << "the window answers while the write waits";
        EXPECT_TRUE (runMessageLoopUntil ([&line]
                                          { return line.isVisible(); },
                                          failureToldMs))
            << "the failure is told";

        mic.setSilent (false);
        // Cleared before the second click, so the write found at the end cannot be the one the
        // silent unit was sent.
        mic.clearRequests();
        click (hpf);
        EXPECT_TRUE (runMessageLoopUntil ([&line]
                                          { return !line.isVisible(); },
                                          failureToldMs))
            << "a change the unit takes clears it";
        EXPECT_FALSE (writesOf (mic).empty()) << "the unit received that change";
        container.deviceKey.set (emptySessionKey);
        // Lets requests for this unit finish before the next case plugs in its own.
        settleDeviceRequests();
    }
}
