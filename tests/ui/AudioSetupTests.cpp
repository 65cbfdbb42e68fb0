// The USB microphones' audio set-up over a real session: a Belvix USB (74) and an Arvola
// 5th Gen (76) on emulated units with capture endpoints. The pages only read and write the
// session's slot; what reaches a unit is the device side's doing, checked on its log.

#include "MainComponentRig.h"
#include "MessageThreadAnswers.h"

#include "devices/usbmic/ArvolaFifthGen.h"
#include "emulators/audio/VirtualCaptureBackend.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/settings/AudioSetupOverlay.h"

#include "support/RenderProbe.h"

#include <algorithm>
#include <functional>
#include <string>

using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

namespace audio_setup_tests
{

/** A pointer event at the centre of `component`, from the desktop's main mouse source. */
juce::MouseEvent setupMouseEvent (juce::Component& component)
{
    // The centre is in the component's own coordinates, which is what the handlers expect because
    // the tests call mouseDown and mouseUp on the component directly, not through the desktop.
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // Position and press position are the same point, both times are equal, and the event says one
    // click and no drag, so a handler sees a plain left press.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, centre, now, 1, false);
}

/** Presses a switch and releases it after `ms` (measured from the press). */
void pressFor (ToggleWithHold& toggle, int ms)
{
    const auto e = setupMouseEvent (toggle);
    // Taken before mouseDown, so the time the handler itself takes counts towards the hold.
    const double start = juce::Time::getMillisecondCounterHiRes();
    toggle.mouseDown (e);
    // The message loop has to run during the hold so that timers started by the press can fire.
    // With 0 ms the loop is skipped and nothing can fire between press and release, which makes it
    // a short press. The extra 2000 ms only bounds the wait.
    if (ms > 0)
        runMessageLoopUntil ([start, ms]
                             { return juce::Time::getMillisecondCounterHiRes() - start >= ms; },
                             ms + 2000);
    // The release reuses the press's event, event time included, so the length of the hold shows
    // in the time that really passed and not in the event.
    toggle.mouseUp (e);
}

/** Clicks a button and lets its posted click arrive. */
void clickAndPump (juce::Button& b)
{
    // triggerClick() only posts a command message, so without the pump the caller would check its
    // expectations before the click had happened. A button disabled by then ignores the message,
    // which the gain test relies on.
    b.triggerClick();
    deliverPostedMessages();
}

/** Returns the writes among a unit's requests. */
std::vector<std::string> writesOf (const emulators::UsbMicEmulator& mic)
{
    // rfind (prefix, 0) == 0 tests the start of the word alone, so "tone-w0=70" counts, while a
    // word that merely contains a "w" further on does not. The order of the log is kept.
    std::vector<std::string> writes;
    for (const auto& word : mic.describedRequests())
        if (word.rfind ("w", 0) == 0 || word.rfind ("tone-w", 0) == 0 || word.rfind ("fx-w", 0) == 0 || word.rfind ("fx-W", 0) == 0)
            writes.push_back (word);
    return writes;
}

/** Returns the alert open over everything, or null. */
juce::AlertWindow* openAlert()
{
    // The cast gives null both when nothing is modal and when the topmost modal component is
    // something other than an alert.
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

/** Clicks the alert's button with `text`. */
void answerAlert (const juce::String& text)
{
    // A fatal assertion here leaves this helper, not the test that called it, so the caller goes
    // on to its own expectations.
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    // An AlertWindow holds its buttons as child components. The text must match exactly, case
    // included: "CANCEL" and "Continue" are different spellings on the same alert.
    for (int i = 0; i < alert->getNumChildComponents(); ++i)
        if (auto* b = dynamic_cast<juce::TextButton*> (alert->getChildComponent (i)); b != nullptr && b->getButtonText() == text)
        {
            // The click is posted, so the loop runs until no alert is modal. The function then
            // returns at once, because the alert and the children being iterated may be gone.
            b->triggerClick();
            ASSERT_TRUE (runMessageLoopUntil ([]
                                              { return openAlert() == nullptr; }));
            return;
        }
    // Reached when no button matched. The alert stays open in that case and is dismissed by the
    // rig's destructor.
    FAIL() << "no button " << text;
}

/** The engine over emulated microphones with capture endpoints, and an audio set-up overlay
    over its session following `key`. */
struct AudioSetupRig : MainComponentRig
{
    using PanelID = InputProcessingPanel::PanelID;
    using Slot = Session::DeviceSlot;

    // The test bodies stand outside the namespace, so these static members are what makes the
    // helpers callable there by their plain names. The qualified call inside is needed: an
    // unqualified one would find the member itself and recurse.
    static void pressFor (ToggleWithHold& t, int ms) { audio_setup_tests::pressFor (t, ms); }
    static void clickAndPump (juce::Button& b) { audio_setup_tests::clickAndPump (b); }
    static std::vector<std::string> writesOf (const emulators::UsbMicEmulator& m) { return audio_setup_tests::writesOf (m); }
    static juce::AlertWindow* openAlert() { return audio_setup_tests::openAlert(); }
    static void answerAlert (const juce::String& text) { audio_setup_tests::answerAlert (text); }

    AudioSetupRig()
    {
        // Set before the engine and any component exist, so everything built later in the test is
        // laid out and drawn with this look.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        startEngine();
        // The session gets a pointer to a member of this rig, so the engine has to be gone before
        // captureBackend is destroyed. The destructor sees to that order.
        session().setCaptureVolumePlatform (&captureBackend);
    }

    ~AudioSetupRig() override
    {
        // A failed test can leave an alert open. Ending its modal state takes it out of the modal
        // list straight away, so the loop moves on to the next one and finishes.
        while (auto* alert = openAlert())
            alert->exitModalState (0);
        // Lets the dismissed alerts' callbacks run while the overlay and the session they may
        // refer to still exist.
        deliverPostedMessages();
        // The users go before what they use: the overlay and the main component first, then the
        // engine. Left to the base class, the engine would be destroyed after this rig's members,
        // and so after the capture backend it was given.
        overlay.reset();
        component.reset();
        engine.reset();
        // lookAndFeel is a member and dies right after this body, so it must no longer be the
        // default by then. Passing null brings back JUCE's own default.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** Plugs a microphone whose input ranges over `range` and stands at 7 dB, holding what
        `prepare` sets; waits until its device object has read the unit, and returns its key. */
    UID plug (uint16_t productId, const juce::String& serial, CaptureVolume::Range range = {-12.0f, 36.0f, 1.0f},
              const std::function<void (emulators::UsbMicEmulator&)>& prepare = {})
    {
        // The same string goes to the endpoint and to the emulated unit, which is what ties the
        // two together. Serial "BLV-1" gives "usb-BLV-1:1.1".
        const auto sibling = "usb-" + serial + ":1.1";
        auto endpoint = captureBackend.plug (sibling);
        // Range and levels are filled in before the unit appears, so the first read of the
        // endpoint already finds them.
        endpoint->range = range;
        endpoint->levels.fill (7.0f);
        endpoints.push_back (endpoint);
        // Endpoint and unit are appended in the same call, so equal indices belong together: after
        // plugging a Belvix and then an Arvola, mics[1] and endpoints[1] are the Arvola's.
        mics.push_back (std::make_unique<emulators::UsbMicEmulator> (hidBackend, productId, 0x0100, serial, sibling));
        // Runs before the scan, so the unit already holds these values when the device side first
        // reads it.
        if (prepare)
            prepare (*mics.back());
        hid().scan();
        const auto key = makeDeviceKey (productId, mics.back()->deviceId());
        // The device object appears while the message loop runs, not inside scan(). This is an
        // EXPECT because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE (runMessageLoopUntil ([this, key]
                                          { return session().getDeviceState (key).device != nullptr; }));
        // Waits out the requests made on arrival. Otherwise a late read could overwrite what a
        // test sets in the slot, or land in a log the test has just cleared.
        settleDeviceRequests();
        return key;
    }

    /** Builds the overlay (when not yet built) and opens it on `k`. */
    AudioSetupComponent& openOn (UID k)
    {
        // The key is set before the overlay opens, so the opening already shows this device. The
        // overlay follows the same property afterwards, which is how tests switch microphones with
        // key.set().
        key.set (k);
        if (overlay == nullptr)
        {
            overlay = std::make_unique<AudioSetupOverlay> (session(), key);
            overlay->setBounds (0, 0, 1200, 648);
        }
        // Has to come before getComponent(), since the panel is first made when the overlay opens.
        overlay->open.set (true);
        return overlay->getComponent();
    }

    // Returns the session's own slot by reference, so a test that sets a value here acts like any
    // other writer and the pages are notified.
    Slot& slot (UID k) { return session().getDeviceState (k); }
    AudioSetupComponent& setup() { return overlay->getComponent(); }
    DepthSparklePunchPanel& mainPage() { return setup().getMainPanel(); }
    // Goes through the selector the arrows and the back button also change, so no click or message
    // pump is needed.
    void showPage (PanelID p) { mainPage().pageSelector.set (p); }

    /** Waits until the unit's log holds a write described as `word`. */
    bool unitReceives (const emulators::UsbMicEmulator& mic, const std::string& prefix)
    {
        // Looks through the whole log each time, so a write from before the change under test
        // would satisfy it; tests clear the log first. It is a prefix match: "fx-" accepts any
        // processor write that writesOf keeps. Returns false when the wait runs out.
        return runMessageLoopUntil ([&]
                                    {
            const auto w = writesOf (mic);
            return std::any_of (w.begin(), w.end(), [&] (const std::string& s) { return s.rfind (prefix, 0) == 0; }); });
    }

    CorvaneLookAndFeel lookAndFeel;
    // Stands in for the platform's capture volumes. Endpoints plugged here are the ones the
    // session reads and sets.
    emulators::VirtualCaptureBackend captureBackend;
    // Shared with the backend, so a test can read the level that a gain change left on the
    // endpoint.
    std::vector<std::shared_ptr<emulators::VirtualCaptureEndpoint>> endpoints;
    // Names no device until openOn sets it. Declared before the overlay that follows it, so it is
    // destroyed after it.
    Property_Base<UID> key{emptySessionKey};
    // Null until openOn, or a test that wants to look at the overlay before its first opening,
    // creates it.
    std::unique_ptr<AudioSetupOverlay> overlay;
};

} // namespace audio_setup_tests

using AudioSetupLayout = audio_setup_tests::AudioSetupRig;
using AudioSetupMainPage = audio_setup_tests::AudioSetupRig;
using AudioSetupProcessorPages = audio_setup_tests::AudioSetupRig;
using AudioSetupExciterPage = audio_setup_tests::AudioSetupRig;
using AudioSetupGain = audio_setup_tests::AudioSetupRig;
using AudioSetupFollowing = audio_setup_tests::AudioSetupRig;
using AudioSetupNoEcho = audio_setup_tests::AudioSetupRig;
using AudioSetupReach = audio_setup_tests::AudioSetupRig;

//==============================================================================
// Layout of the overlay, the panel and the faceplate.

TEST_F (AudioSetupLayout, OpeningCentresThePanelAndPlacesGainViewsAndRotaries)
{
    const auto belvix = plug (74, "BLV-1");
    auto& c = openOn (belvix);
    EXPECT_TRUE (overlay->isVisible());
    // Centred in the 1200 x 648 overlay: (1200 - 780) / 2 = 210 and (648 - 422) / 2 = 113.
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (210, 113, 780, 422));
    EXPECT_EQ (c.getGainPanel().getBounds(), juce::Rectangle<int> (40, 249, 344, 162));
    // The buttons mirror each other in the 344 wide panel: 68 to the left of minus, and 344 - (251
    // + 25) = 68 to the right of plus.
    EXPECT_EQ (c.getGainPanel().minusButton.getBounds(), juce::Rectangle<int> (68, 45, 25, 25));
    EXPECT_EQ (c.getGainPanel().plusButton.getBounds(), juce::Rectangle<int> (251, 45, 25, 25));
    EXPECT_EQ (c.getMainPanel().getBounds(), juce::Rectangle<int> (399, 80, 345, 316));
    // Same bounds as the main page, so the float mode panel covers it exactly when shown.
    EXPECT_EQ (c.getFloatModePanel().getBounds(), juce::Rectangle<int> (399, 80, 345, 316));
    // The processor pages start at the gain panel's left edge and run to x = 743, so they lie
    // across the area of both the gain panel and the main page.
    for (juce::Component* page : std::initializer_list<juce::Component*>{&c.getCompressorPanel(), &c.getNoiseGatePanel(), &c.getHighPassPanel(), &c.getExciterPanel()})
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (40, 80, 703, 316));
    EXPECT_TRUE (c.getCloseButton().isVisible());
    EXPECT_FALSE (c.getBackButton().isVisible());
    EXPECT_EQ (c.getModelName(), "Belvix USB");

    // Two columns of 142 from x = 390, with rows 63 apart (53 high and a gap of 10), filled left
    // to right and then down.
    const juce::Rectangle<int> cells[] = {{390, 91, 142, 53}, {532, 91, 142, 53}, {390, 154, 142, 53}, {532, 154, 142, 53}, {390, 217, 142, 53}};
    const auto& rotaries = c.getCompressorPanel().getRotaries();
    // Fatal, because the loop below indexes five rotaries.
    ASSERT_EQ (rotaries.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (rotaries[i]->getBounds(), cells[i]) << i;

    // A hidden rotary takes no cell: the next visible one moves into its place.
    auto& gate = c.getNoiseGatePanel();
    gate.getRotaries()[1]->setVisible (false);
    // Hiding a child does not make JUCE lay out its parent again, so the layout is asked for by
    // hand.
    gate.resized();
    EXPECT_EQ (gate.getRotaries()[2]->getBounds(), cells[1]);
    // With index 1 hidden, rotaries 0, 2, 3, 4 and 5 take cells 0 to 4.
    EXPECT_EQ (gate.getRotaries()[5]->getBounds(), cells[4]);
}

TEST_F (AudioSetupLayout, ThePanelIsMadeWhenTheOverlayFirstOpensAndKeptAfterItCloses)
{
    const auto belvix = plug (74, "BLV-1");
    // Built by hand, because openOn would open it at once and the empty state could not be
    // checked. openOn below finds it already there and only opens it.
    overlay = std::make_unique<AudioSetupOverlay> (session(), key);
    overlay->setBounds (0, 0, 1200, 648);
    EXPECT_EQ (overlay->getNumChildComponents(), 0);

    auto& c = openOn (belvix);
    ASSERT_EQ (overlay->getNumChildComponents(), 1);
    EXPECT_EQ (overlay->getChildComponent (0), &c);
    EXPECT_EQ (c.getBounds(), overlay->getPanelBounds());
    // Made just before the opening, it heard it: it shows the device it was opened on.
    EXPECT_EQ (c.getModelName(), "Belvix USB");
    EXPECT_TRUE (c.getMainPanel().isVisible());

    overlay->open.set (false);
    // The same address after closing and reopening shows that the panel was kept and not made
    // again.
    EXPECT_EQ (&openOn (belvix), &c);
    EXPECT_EQ (overlay->getNumChildComponents(), 1);
}

TEST_F (AudioSetupLayout, ArrowsStepThroughTheFourPagesInARing)
{
    const auto belvix = plug (74, "BLV-1");
    auto& c = openOn (belvix);
    showPage (PanelID::Compressor);
    const PanelID forwards[] = {PanelID::NoiseGate, PanelID::HighPass, PanelID::Exciter, PanelID::Compressor};
    // Indexed below by the PanelID value, so this order has to match the enum's: Compressor,
    // NoiseGate, HighPass, Exciter.
    InputProcessingPanel* pages[] = {&c.getCompressorPanel(), &c.getNoiseGatePanel(), &c.getHighPassPanel(), &c.getExciterPanel()};
    for (auto next : forwards)
    {
        auto* shown = pages[(size_t)mainPage().pageSelector.get()];
        EXPECT_TRUE (shown->isVisible() && shown->active.get());
        // Clicks the arrow of the page currently shown, since each page has its own navigation.
        // The fourth click goes from Exciter back to Compressor and closes the ring.
        clickAndPump (shown->getNavigation().nextButton);
        EXPECT_EQ (mainPage().pageSelector.get(), next);
    }
    // Backwards from the first page wraps to the last.
    clickAndPump (c.getCompressorPanel().getNavigation().previousButton);
    EXPECT_EQ (mainPage().pageSelector.get(), PanelID::Exciter);
    EXPECT_TRUE (c.getBackButton().isVisible());
    clickAndPump (c.getBackButton());
    EXPECT_EQ (mainPage().pageSelector.get(), PanelID::Main);
    EXPECT_TRUE (mainPage().isVisible());
}

//==============================================================================
// The main page: amounts, switches, the Advanced confirmation.

TEST_F (AudioSetupMainPage, DepthReachesTheSlotAfterOneTickAndTheUnitAfterThat)
{
    const auto belvix = plug (74, "BLV-1");
    openOn (belvix);
    slot (belvix).depthSparklePunch.enabled.set (true);
    // Cleared so that the wait at the end cannot be met by a write made before the knob was
    // turned.
    mics[0]->clearRequests();

    int emitted = 0;
    // Declared after the counter it writes to, so it disconnects before the counter goes out of
    // scope.
    sigslot::scoped_connection watch = slot (belvix).depthSparklePunch.depth.changed.connect ([&] (uint8_t)
                                                                                              { ++emitted; });
    // Calling the callback directly gives exactly one commit tick, without waiting for the real
    // timer.
    setup().timerCallback();
    EXPECT_EQ (emitted, 0) << "an unchanged knob writes nothing";

    mainPage().getDepthRotary().setValue (70.0);
    // Turning the knob changes the knob alone; the slot follows at the next tick. Several turns
    // between two ticks would therefore reach the slot as one value.
    EXPECT_NE (slot (belvix).depthSparklePunch.depth.get(), 70);
    setup().timerCallback();
    EXPECT_EQ (slot (belvix).depthSparklePunch.depth.get(), 70);
    EXPECT_EQ (emitted, 1);
    // The slot changes inside the tick, but the unit receives its write later, so this has to be
    // waited for.
    EXPECT_TRUE (unitReceives (*mics[0], "tone-w0=70")) << ::testing::PrintToString (writesOf (*mics[0]));
}

TEST_F (AudioSetupMainPage, ShortPressesOpenPagesAndHeldPressesSwitchProcessors)
{
    const auto belvix = plug (74, "BLV-1");
    openOn (belvix);
    auto& tone = slot (belvix).depthSparklePunch;
    tone.enabled.set (true);
    // The processor switches are on the main page in its advanced form, hence the check that one
    // is visible before pressing it.
    tone.advanced.set (true);
    ASSERT_TRUE (mainPage().getBassToggle().isVisible());

    pressFor (mainPage().getBassToggle(), 0);
    EXPECT_EQ (mainPage().pageSelector.get(), PanelID::Exciter);
    EXPECT_TRUE (setup().getExciterPanel().isVisible());
    showPage (PanelID::Main);

    mics[0]->clearRequests();
    // Read and not assumed, since the starting state came from the unit. The checks below expect
    // its opposite.
    const bool before = slot (belvix).processing.compressor.get().enabled;
    pressFor (mainPage().getCompressorToggle(), 600);
    EXPECT_EQ (mainPage().pageSelector.get(), PanelID::Main) << "a hold opens nothing";
    EXPECT_EQ (slot (belvix).processing.compressor.get().enabled, !before);
    EXPECT_TRUE (unitReceives (*mics[0], "fx-"));
    // The switch shows the state of the record, so it has to end up agreeing with what the hold
    // wrote.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return mainPage().getCompressorToggle().getToggleState() == !before; }));

    // High-pass held: from 150 Hz to off, then to the low cut-off (not back to 150 Hz).
    slot (belvix).highPass.set (highPass2);
    pressFor (mainPage().getHighPassToggle(), 600);
    EXPECT_EQ (slot (belvix).highPass.get(), highPassOff);
    pressFor (mainPage().getHighPassToggle(), 600);
    EXPECT_EQ (slot (belvix).highPass.get(), highPass1);
}

TEST_F (AudioSetupMainPage, LeavingAdvancedAsksAndOnlyContinueForTheSameDeviceClearsIt)
{
    const auto belvix = plug (74, "BLV-1");
    // Needed for the last part, where the answer arrives while another microphone is shown.
    const auto arvola = plug (76, "ARV-1");
    openOn (belvix);
    auto& advanced = slot (belvix).depthSparklePunch.advanced;
    advanced.set (false);

    clickAndPump (mainPage().getAdvancedButton());
    EXPECT_TRUE (advanced.get());
    EXPECT_EQ (openAlert(), nullptr) << "turning on asks nothing";

    clickAndPump (mainPage().getAdvancedButton());
    ASSERT_NE (openAlert(), nullptr);
    EXPECT_EQ (openAlert()->getName(), "Disabling Advanced");
    answerAlert ("CANCEL");
    EXPECT_TRUE (advanced.get());

    clickAndPump (mainPage().getAdvancedButton());
    ASSERT_NE (openAlert(), nullptr);
    // AlertWindow does not expose keyPressed publicly, so the call goes through the Component
    // base, where it is public.
    static_cast<juce::Component*> (openAlert())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (runMessageLoopUntil ([]
                                      { return openAlert() == nullptr; }));
    EXPECT_TRUE (advanced.get());

    clickAndPump (mainPage().getAdvancedButton());
    answerAlert ("Continue");
    EXPECT_FALSE (advanced.get());

    // Asked about one microphone, answered while another is shown: nothing changes.
    advanced.set (true);
    // Both microphones start with Advanced on, so a Continue applied to either one would show up
    // as a false below.
    slot (arvola).depthSparklePunch.advanced.set (true);
    clickAndPump (mainPage().getAdvancedButton());
    ASSERT_NE (openAlert(), nullptr);
    // The selection changes between question and answer. The answer must then not act on the old
    // device or on the new one.
    key.set (arvola);
    answerAlert ("Continue");
    EXPECT_TRUE (advanced.get());
    EXPECT_TRUE (slot (arvola).depthSparklePunch.advanced.get());
}

//==============================================================================
// Compressor, noise gate and high-pass pages.

TEST_F (AudioSetupProcessorPages, CompressorRotariesAreUsableOnlyWhileOnInTheCompressorKind)
{
    const auto belvix = plug (74, "BLV-1");
    openOn (belvix);
    auto& record = slot (belvix).processing.compressor;
    auto r = record.get();
    // Kind 2 is the one in which the rotaries can be used. The switch starts off, so the first
    // checks see the values shown but every rotary disabled.
    r.kind = 2;
    r.enabled = false;
    r.threshold = -30.0f;
    r.ratio = 3.0f;
    r.attack = 1.0f;
    r.release = 50.0f;
    r.gain = 4.0f;
    record.set (r);

    showPage (PanelID::Compressor);
    auto& page = setup().getCompressorPanel();
    const auto& rot = page.getRotaries();
    // In the order of the page's rotaries: threshold, ratio, attack, release, gain.
    const float shown[] = {-30.0f, 3.0f, 1.0f, 50.0f, 4.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ (rot[i]->value.get(), shown[i]) << i;
        EXPECT_FALSE (rot[i]->isEnabled()) << i;
    }
    EXPECT_FALSE (page.getPowerSwitch().on.get());

    // The power switch writes only the switch.
    clickAndPump (page.getPowerSwitch().button);
    // Compared exactly: the other fields must come through the switch untouched, not merely close
    // after a round trip through the rotaries.
    EXPECT_EQ (record.get().threshold, -30.0f);
    EXPECT_TRUE (record.get().enabled);
    EXPECT_EQ (record.get().gain, 4.0f);
    for (auto& rotary : rot)
        EXPECT_TRUE (rotary->isEnabled());

    // "Ratio" turned reaches the unit after one commit tick.
    mics[0]->clearRequests();
    rot[1]->value.set (4.0f);
    setup().timerCallback();
    EXPECT_FLOAT_EQ (record.get().ratio, 4.0f);
    EXPECT_TRUE (unitReceives (*mics[0], "fx-"));

    // Another kind: the rotaries cannot be turned (a turn would never reach the record).
    auto other = record.get();
    // The switch stays on here, so the kind alone is what disables the rotaries.
    other.kind = 0;
    record.set (other);
    for (auto& rotary : rot)
        EXPECT_FALSE (rotary->isEnabled());
}

TEST_F (AudioSetupProcessorPages, NoiseGateRangeShowsTheAttenuationAndWritesTheSignBack)
{
    const auto belvix = plug (74, "BLV-1");
    openOn (belvix);
    auto& record = slot (belvix).processing.noiseGate;
    auto g = record.get();
    g.enabled = true;
    g.threshold = -40.0f;
    g.attack = 10.0f;
    g.hold = 0.5f;
    g.release = 0.5f;
    g.range = -40.0f;
    g.hysteresis = 0.2f;
    record.set (g);

    showPage (PanelID::NoiseGate);
    // Index 4 is the range. The record holds it as a negative level, -40, and the rotary shows the
    // attenuation as a positive 40.
    auto& range = *setup().getNoiseGatePanel().getRotaries()[4];
    EXPECT_FLOAT_EQ (range.value.get(), 40.0f);

    int emitted = 0;
    sigslot::scoped_connection watch = record.changed.connect ([&] (const NoiseGateParams&)
                                                               { ++emitted; });
    // A tick without a turn must not take the difference in sign between rotary and record for a
    // change.
    setup().timerCallback();
    EXPECT_EQ (emitted, 0);

    range.value.set (41.0f);
    setup().timerCallback();
    EXPECT_EQ (emitted, 1);
    // 41 on the rotary is stored as -41, and the other fields of the record stay as they were.
    EXPECT_FLOAT_EQ (record.get().range, -41.0f);
    EXPECT_FLOAT_EQ (record.get().threshold, -40.0f);
    EXPECT_TRUE (record.get().enabled);
}

TEST_F (AudioSetupProcessorPages, HighPassOffersTheModelsCutOffsAndPowerPicksTheLowOne)
{
    const auto belvix = plug (74, "BLV-1");
    const auto arvola = plug (76, "ARV-1");
    openOn (belvix);
    showPage (PanelID::HighPass);
    // The page object stays the same when the microphone changes; its labels and visible switches
    // are what follow the model.
    auto& page = setup().getHighPassPanel();
    EXPECT_EQ (page.getLowLabel().getText(), "60 Hz");
    EXPECT_FALSE (page.getHighToggle().isVisible());

    key.set (arvola);
    showPage (PanelID::HighPass);
    EXPECT_EQ (page.getLowLabel().getText(), "75 Hz");
    EXPECT_TRUE (page.getHighToggle().isVisible());
    EXPECT_EQ (page.getHighLabel().getText(), "150 Hz");

    auto& hpf = slot (arvola).highPass;
    hpf.set (highPass2);
    EXPECT_TRUE (page.getPowerSwitch().on.get());
    EXPECT_TRUE (page.getHighToggle().getToggleState());
    EXPECT_EQ (hpf.get(), highPass2) << "showing 150 Hz writes nothing";

    // Off from 150 Hz, then on again: the power switch does not remember the earlier cut-off and
    // comes back at the low one.
    clickAndPump (page.getPowerSwitch().button);
    EXPECT_EQ (hpf.get(), highPassOff);
    clickAndPump (page.getPowerSwitch().button);
    EXPECT_EQ (hpf.get(), highPass1);

    clickAndPump (page.getHighToggle());
    EXPECT_EQ (hpf.get(), highPass2);
    clickAndPump (page.getLowToggle());
    EXPECT_EQ (hpf.get(), highPass1);
    // Clicking the cut-off that is already chosen turns the filter off, while clicking the other
    // one switches over to it.
    clickAndPump (page.getLowToggle());
    EXPECT_EQ (hpf.get(), highPassOff);
}

//==============================================================================
// The exciter page: two blocks, one power switch.

TEST_F (AudioSetupExciterPage, PowerAndBlockSwitchesWriteOnlyTheirBlocks)
{
    const auto belvix = plug (74, "BLV-1");
    openOn (belvix);
    auto& processing = slot (belvix).processing;
    processing.exciter.set ({false, 40.0f, 3000.0f, 7.0f});
    processing.bassEnhancer.set ({false, 30.0f, 100.0f, 9.0f});
    showPage (PanelID::Exciter);
    auto& page = setup().getExciterPanel();
    EXPECT_FALSE (page.getPowerSwitch().on.get());

    clickAndPump (page.getPowerSwitch().button);
    EXPECT_TRUE (processing.exciter.get().enabled);
    EXPECT_TRUE (processing.bassEnhancer.get().enabled);

    // The power switch shows on while at least one of the two blocks is on, so turning off the
    // bass block alone leaves it lit.
    clickAndPump (page.getBassToggle());
    EXPECT_FALSE (processing.bassEnhancer.get().enabled);
    EXPECT_TRUE (processing.exciter.get().enabled);
    EXPECT_TRUE (page.getPowerSwitch().on.get());

    int bassWrites = 0;
    // Connected after the earlier bass changes, so it counts only writes made from here on.
    sigslot::scoped_connection watch = processing.bassEnhancer.changed.connect ([&] (const GrundelParams&)
                                                                                { ++bassWrites; });
    // Turning off the last block that was on also turns the power switch off. That must come from
    // reading both blocks, not from writing the bass block again.
    clickAndPump (page.getExciterToggle());
    EXPECT_FALSE (processing.exciter.get().enabled);
    EXPECT_FALSE (page.getPowerSwitch().on.get());
    EXPECT_EQ (bassWrites, 0);

    // Tune turned: only the exciter block, only its tune.
    processing.exciter.set ({true, 40.0f, 3000.0f, 7.0f});
    // Rotary 1 is the exciter's tune, the third field: 3000 becomes 2500. Comparing the whole
    // record then shows that the other fields did not move.
    page.getRotaries()[1]->value.set (2500.0f);
    setup().timerCallback();
    EXPECT_EQ (processing.exciter.get(), (ShimraExciterParams{true, 40.0f, 2500.0f, 7.0f}));
    EXPECT_EQ (bassWrites, 0);
}

TEST_F (AudioSetupExciterPage, ABlockThatIsOffShowsItsRotariesDisabledButFollowing)
{
    const auto belvix = plug (74, "BLV-1");
    openOn (belvix);
    auto& processing = slot (belvix).processing;
    processing.exciter.set ({true, 40.0f, 3000.0f, 0.0f});
    processing.bassEnhancer.set ({false, 30.0f, 100.0f, 0.0f});
    showPage (PanelID::Exciter);
    const auto& rot = setup().getExciterPanel().getRotaries();
    // Rotaries 0 and 2 belong to the bass block, which is off, and rotary 1 to the exciter, which
    // is on.
    EXPECT_FALSE (rot[0]->isEnabled());
    EXPECT_FALSE (rot[2]->isEnabled());
    EXPECT_TRUE (rot[1]->isEnabled());
    processing.bassEnhancer.set ({false, 55.0f, 120.0f, 0.0f});
    // Rotary 0 shows the block's third field (120) and rotary 2 its second (55), so the order on
    // the page is not the order in the record.
    EXPECT_FLOAT_EQ (rot[0]->value.get(), 120.0f);
    EXPECT_FLOAT_EQ (rot[2]->value.get(), 55.0f);
}

//==============================================================================
// The gain stepper.

TEST_F (AudioSetupGain, StepsStayInRangeAndTheEndpointFollows)
{
    const auto belvix = plug (74, "BLV-1");
    auto& c = openOn (belvix);
    auto& input = slot (belvix).audioInput;
    // The endpoint's range reaches the slot some time after plugging. Stepping before that would
    // be checked against a different maximum.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return input.volumeMax.get() == 36.0f; }));
    auto& gain = c.getGainPanel();

    input.volume.set (35.0f);
    EXPECT_TRUE (gain.plusButton.isEnabled());
    clickAndPump (gain.plusButton);
    EXPECT_EQ (input.volume.get(), 36.0f);
    // 36 is the top of the range, so the button disables itself on reaching it.
    EXPECT_FALSE (gain.plusButton.isEnabled());
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return endpoints[0]->levels[0] == 36.0f; }));

    clickAndPump (gain.minusButton);
    EXPECT_EQ (input.volume.get(), 35.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return endpoints[0]->levels[0] == 35.0f; }));

    // A full step would give 36.5, so the result is held at the maximum of 36.
    input.volume.set (35.5f);
    clickAndPump (gain.plusButton);
    EXPECT_EQ (input.volume.get(), 36.0f);

    input.volume.set (11.6f);
    // The text is rounded to whole decibels, 11.6 showing as 12, while the slot keeps its exact
    // value.
    EXPECT_EQ (gain.getValueText(), "12");

    input.volume.set (-12.0f);
    EXPECT_FALSE (gain.minusButton.isEnabled());
    // The click is posted to a disabled button and ignored, so the gain stays at the minimum.
    clickAndPump (gain.minusButton);
    EXPECT_EQ (input.volume.get(), -12.0f);
}

//==============================================================================
// Following the selected device, the float mode, closing.

TEST_F (AudioSetupFollowing, ArvolaFloatModeCoversTheProcessingAndTheBelvixIgnoresIt)
{
    const auto belvix = plug (74, "BLV-1");
    const auto arvola = plug (76, "ARV-1");
    auto& c = openOn (arvola);
    EXPECT_EQ (c.getModelName(), "Arvola 5th Gen");
    showPage (PanelID::Compressor);
    slot (arvola).familyRecords.get<ArvolaFifthGenSlotRecord>().floatMode.set (true);
    // Turning float mode on leaves the processor page at once, without a message pump: the
    // selector goes back to Main and the float panel lies over the main page.
    EXPECT_EQ (mainPage().pageSelector.get(), PanelID::Main);
    EXPECT_TRUE (c.getMainPanel().isVisible());
    EXPECT_FALSE (c.getCompressorPanel().isVisible());
    EXPECT_TRUE (c.getFloatModePanel().isVisible());
    slot (arvola).familyRecords.get<ArvolaFifthGenSlotRecord>().floatMode.set (false);
    EXPECT_FALSE (c.getFloatModePanel().isVisible());
    EXPECT_TRUE (c.getMainPanel().isVisible());

    key.set (belvix);
    // A slot of either model can hold this record, so the Belvix page has to go by the model and
    // not by the flag alone.
    slot (belvix).familyRecords.get<ArvolaFifthGenSlotRecord>().floatMode.set (true);
    EXPECT_FALSE (c.getFloatModePanel().isVisible());
}

TEST_F (AudioSetupFollowing, TheToneTheArvolaHoldsShowsOnThePageOnceRead)
{
    // Read on the microphone's own request thread when it arrives, applied on this one.
    const auto arvola = plug (76, "ARV-1", {-12.0f, 36.0f, 1.0f}, [] (emulators::UsbMicEmulator& m)
                              {
                                  // Set in the emulator before it is scanned, so the values can
                                  // reach the slot only by being read from the unit.
                                  m.setToneAmount (DepthSparklePunch::depthSlot, 35);
                                  m.setToneAmount (DepthSparklePunch::sparkleSlot, 65);
                                  m.setToneAmount (DepthSparklePunch::punchSlot, 85);
                                  m.setParameter (DepthSparklePunch::enabledParameter, 1); });
    openOn (arvola);
    // No wait is needed, because plug() returns after the arrival requests have settled.
    EXPECT_EQ (mainPage().getDepthRotary().getValue(), 35.0);
    EXPECT_EQ (mainPage().getSparkleRotary().getValue(), 65.0);
    EXPECT_EQ (mainPage().getPunchRotary().getValue(), 85.0);
    EXPECT_TRUE (slot (arvola).depthSparklePunch.enabled.get());
    EXPECT_FALSE (mainPage().isAdvancedShown());
    // The log has not been cleared since plugging, so it also covers writes made while the amounts
    // were being read and while the page opened.
    for (const auto& w : writesOf (*mics[0]))
        EXPECT_EQ (w.rfind ("tone-", 0), std::string::npos) << "the unit's amounts are not written back: " << w;
}

TEST_F (AudioSetupFollowing, TheMicrophoneLeftBehindReachesThePageNoMore)
{
    const auto belvix = plug (74, "BLV-1");
    const auto arvola = plug (76, "ARV-1");
    // Opened on the Arvola first, so the page really was connected to it before the switch.
    auto& c = openOn (arvola);
    key.set (belvix);
    const auto gainShown = c.getGainPanel().getValueText();
    const auto depthShown = mainPage().getDepthRotary().getValue();
    const bool advancedShown = mainPage().isAdvancedShown();

    auto& left = slot (arvola);
    // Picks an amount other than the one the slot holds, 60 if it is 40 and otherwise 40, so that
    // set() is a real change and is announced.
    const auto leftDepth = (uint8_t)(left.depthSparklePunch.depth.get() == 40 ? 60 : 40);
    left.familyRecords.get<ArvolaFifthGenSlotRecord>().floatMode.set (true);
    left.audioInput.volume.set (12.0f);
    left.depthSparklePunch.depth.set (leftDepth);
    // The opposite of what the page shows, so a notification that still got through would be
    // visible.
    left.depthSparklePunch.advanced.set (!advancedShown);

    EXPECT_FALSE (c.getFloatModePanel().isVisible()) << "the float mode of a microphone no longer shown covers nothing";
    EXPECT_EQ (c.getGainPanel().getValueText(), gainShown);
    EXPECT_EQ (mainPage().getDepthRotary().getValue(), depthShown);
    EXPECT_EQ (mainPage().isAdvancedShown(), advancedShown);
    EXPECT_EQ (mainPage().pageSelector.get(), PanelID::Main);

    // Selecting the microphone again reads its slot afresh, so changes made while it was out of
    // view appear without a further notification.
    key.set (arvola);
    EXPECT_TRUE (c.getFloatModePanel().isVisible()) << "coming back shows what the microphone did meanwhile";
    EXPECT_EQ (c.getGainPanel().getValueText(), "12");
    EXPECT_EQ (mainPage().getDepthRotary().getValue(), (double)leftDepth);
    EXPECT_EQ (mainPage().isAdvancedShown(), !advancedShown);
}

TEST_F (AudioSetupFollowing, AConsoleStopsTheTimerAndClosingResetsThePage)
{
    const auto belvix = plug (74, "BLV-1");
    auto& c = openOn (belvix);
    EXPECT_TRUE (c.isTimerRunning());
    showPage (PanelID::NoiseGate);

    // A key of another device class, for which there is no page. The timer stops and the page goes
    // back to Main, but the name and picture of the last microphone stay.
    key.set (UID{12345, DeviceClass::halvex});
    EXPECT_FALSE (c.isTimerRunning());
    EXPECT_TRUE (c.getMainPanel().isVisible());
    EXPECT_FALSE (c.getNoiseGatePanel().isVisible());
    EXPECT_EQ (c.getModelName(), "Belvix USB");
    EXPECT_TRUE (c.hasModelPicture());

    key.set (belvix);
    showPage (PanelID::HighPass);
    clickAndPump (c.getBackButton());
    // Left on a processor page on purpose, so that finding Main after reopening shows that the
    // page was reset.
    showPage (PanelID::Exciter);
    overlay->open.set (false);
    EXPECT_FALSE (overlay->isVisible());
    EXPECT_FALSE (c.isTimerRunning());
    overlay->open.set (true);
    EXPECT_EQ (mainPage().pageSelector.get(), PanelID::Main);
    EXPECT_TRUE (c.getMainPanel().isVisible());
    EXPECT_TRUE (c.isTimerRunning());

    // The close button closes.
    clickAndPump (c.getCloseButton());
    EXPECT_FALSE (overlay->open.get());
}

TEST_F (AudioSetupFollowing, EachPageHoldsOneSetOfConnectionsAcrossRebinding)
{
    const auto belvix = plug (74, "BLV-1");
    const auto arvola = plug (76, "ARV-1");
    openOn (belvix);
    for (int i = 0; i < 3; ++i)
    {
        // Starts from the Belvix and goes Arvola, Belvix, Arvola, so each round really changes the
        // device and rebinds the pages.
        key.set (i % 2 == 0 ? arvola : belvix);
        showPage (PanelID::Compressor);
        EXPECT_EQ (setup().getCompressorPanel().boundConnectionCount(), 1u);
        showPage (PanelID::Exciter);
        // Two, one for each block the page shows.
        EXPECT_EQ (setup().getExciterPanel().boundConnectionCount(), 2u);
        // A page that is no longer shown gives up its connections, so changes to the slot do not
        // reach hidden pages.
        EXPECT_EQ (setup().getCompressorPanel().boundConnectionCount(), 0u);
        showPage (PanelID::Main);
        // The same number in every round: a connection left over from the previous device would
        // make it grow.
        EXPECT_EQ (mainPage().boundConnectionCount(), 10u);
    }
}

//==============================================================================
// Opening pages writes nothing.

TEST_F (AudioSetupNoEcho, EveryPageOnEachMicrophoneWithTheTimerRunningWritesNothing)
{
    const auto belvix = plug (74, "BLV-1");
    const auto arvola = plug (76, "ARV-1");
    for (auto k : {belvix, arvola})
    {
        // Values the pages cannot show exactly, and processors on and off.
        auto& s = slot (k);
        s.processing.exciter.set ({true, 33.3f, 1234.5f, 1.0f});
        s.processing.bassEnhancer.set ({false, 12.3f, 77.7f, 2.0f});
        auto c = s.processing.compressor.get();
        // Kind 2 and switched on, so the compressor's rotaries are live and a faulty commit could
        // reach the record.
        c.kind = 2;
        c.enabled = true;
        c.ratio = 2.345f;
        s.processing.compressor.set (c);
        s.highPass.set (highPass2);
        s.depthSparklePunch.advanced.set (true);
        s.depthSparklePunch.enabled.set (true);
    }
    // What the changes sent, and any read they started, is done before the logs are cleared.
    settleDeviceRequests();
    for (auto& mic : mics)
        mic->clearRequests();

    for (auto k : {belvix, arvola})
    {
        openOn (k);
        for (auto page : {PanelID::Main, PanelID::Compressor, PanelID::NoiseGate, PanelID::HighPass, PanelID::Exciter})
        {
            showPage (page);
            // The shown page's commits, a few rounds of them.
            for (int tick = 0; tick < 3; ++tick)
                ASSERT_TRUE (testing_support::runTimersDueWithin (AudioSetupComponent::commitTimerMs));
        }
        overlay->open.set (false);
    }
    settleDeviceRequests(); // what any commit wrote reached the microphones
    for (auto& mic : mics)
        EXPECT_TRUE (writesOf (*mic).empty()) << ::testing::PrintToString (writesOf (*mic));
}

//==============================================================================
// Reachable in the running application.

TEST_F (AudioSetupReach, TheMainComponentHoldsTheOverlayOverItsSelectedDevice)
{
    const auto belvix = plug (74, "BLV-1");
    auto& main = makeComponent();
    main.setBounds (0, 0, 1200, 700);
    // The main component's overlay follows the engine's selected device. The rig's own key and
    // overlay take no part in this test.
    engine->selectedDevice.set (belvix);
    auto& held = main.getAudioSetupOverlay();
    held.open.set (true);
    EXPECT_TRUE (held.isVisible());
    EXPECT_EQ (held.getComponent().getModelName(), "Belvix USB");
    EXPECT_TRUE (held.getComponent().getMainPanel().isVisible());
    EXPECT_TRUE (held.getComponent().isTimerRunning());
}

//==============================================================================
// A change the unit does not take is told under the processing once its write has failed,
// and a later one it takes clears that; meanwhile the window goes on answering.

TEST_F (AudioSetupFollowing, AChangeASilentMicrophoneDoesNotTakeIsToldAndOneItTakesClearsIt)
{
    // Longer than a write's whole exchange with a silent unit (its write, its reply wait and a
    // wait for a poll holding the unit) with a wide margin.
    constexpr int failureToldMs = 20000;
    for (const auto& [productId, serial] : {std::pair<uint16_t, const char*>{74, "BLV-F"}, {76, "ARV-F"}})
    {
        SCOPED_TRACE (serial);
        const auto k = plug (productId, serial);
        // The unit from the first round stays plugged in during the second, so the newest one is
        // taken and not mics[0].
        auto& unit = *mics.back();
        openOn (k);
        const auto& line = setup().getWriteFailedLine();
        EXPECT_FALSE (line.isVisible());
        // The text is in place even while the line is hidden, so its visibility alone tells
        // whether a write has failed.
        EXPECT_EQ (line.getText(), juce::translate (WriteFailedLine::text));
        EXPECT_GT (line.getHeight(), 0);
        showPage (PanelID::HighPass);
        auto& power = setup().getHighPassPanel().getPowerSwitch().button;

        // Silenced only after the unit has been read and the page opened, so the first failure is
        // that of the click below.
        unit.setSilent (true);
        clickAndPump (power);
        EXPECT_TRUE (testing_support::messageThreadAnswersWithin (1000)) << "the window answers while the write waits";
        EXPECT_TRUE (runMessageLoopUntil ([&line]
                                          { return line.isVisible(); },
                                          failureToldMs))
            << "the failure is told";

        unit.setSilent (false);
        // Cleared so that the last check sees the second change and not the attempt the unit left
        // unanswered.
        unit.clearRequests();
        // Switches the power back, which is a new change of the slot and so causes a new write.
        // The line is cleared by that write succeeding, not by the unit merely answering again.
        clickAndPump (power);
        EXPECT_TRUE (runMessageLoopUntil ([&line]
                                          { return !line.isVisible(); },
                                          failureToldMs))
            << "a change the unit takes clears it";
        EXPECT_FALSE (writesOf (unit).empty()) << "the unit received that change";
        overlay->open.set (false);
        settleDeviceRequests();
    }
}
