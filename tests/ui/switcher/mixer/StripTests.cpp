/*
 * Exercises one mixer strip, and at times two, against a rig that plays the switcher. Data is
 * followed both ways: model values and reports pushed by the rig must appear in the strip's
 * controls, and gestures on the strip must reach the model and go out as messages. The shared
 * mixType decides which mix a strip edits; in these tests mixes[0] is the live one and mixes[3]
 * the monitor output. Setting a strip's deviceUid binds it to a switcher and an empty key unbinds
 * it, which the tests on meter bits and signal connections rely on. The fader law is checked on
 * its own, without the fixture.
 */
#include "ui/switcher/panels/mixer/Strip.h"

#include "switcher/ZantorMetersClient.h"

#include "../audio/SwitcherAudioSessionRig.h"
#include "HeadlessWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using switcher_audio_testing::SwitcherAudioFixture;

namespace
{
// Holds what the strips share. Changing mixType or mixLocked here affects every strip a test has
// made, and strips is declared last so that it is destroyed before the properties, constrainer and
// parent it was built on.
struct StripFixture : SwitcherAudioFixture
{
    Property_Base<ZantorInfo::MixType> mixType{ZantorInfo::mixStream};
    Property_Base<bool> mixLocked{false};
    juce::ComponentBoundsConstrainer constrainer;
    juce::Component parent;
    std::vector<std::unique_ptr<Strip>> strips;

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        if (HasFatalFailure())
            return;
        parent.setSize (600, 450);
    }

    void TearDown() override
    {
        // Strips go before the base TearDown(), because they were built on *session and their
        // destructors still clear their bits in its meters client.
        strips.clear();
        SwitcherAudioFixture::TearDown();
    }

    /** A strip of source `type`, 120 x 450, bound to the rig's switcher. */
    Strip& makeStrip (int type, bool bindNow = true)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when another
        // strip is added, until strips is cleared.
        strips.push_back (std::make_unique<Strip> (*session, mixType, mixLocked, constrainer, type));
        auto& s = *strips.back();
        // Strips stand side by side with a one-pixel gap: the first at x = 0, the second at x =
        // 121.
        s.setBounds ((int)(strips.size() - 1) * 121, 0, 120, 450);
        parent.addAndMakeVisible (s);
        if (bindNow)
            s.deviceUid.set (rig->key);
        return s;
    }

    ZantorInfo& model() { return rig->model(); }
    ZantorInfo::AudioSource& source (int i) { return model().audioSources[(size_t)i]; }
    // Bit i stands for source i; sources 0 and 5 together give 33.
    uint64_t stripMask() { return session->findZantorMetersClient (rig->key).stripMeterMask.load(); }

    /** A press at a point of the strip, with modifiers, from the main mouse source. */
    static juce::MouseEvent at (juce::Component& c, juce::Point<float> p, juce::Point<float> down, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // One time serves as both press and event time, and the last argument marks the event as
        // dragged whenever p differs from down. A plain press therefore passes the same point
        // twice.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, now, down, now, 1, p != down);
    }
};
} // namespace

TEST (StripFaderLaw, PositionsToDecibels)
{
    // The table pins the shape of the law: 0.66 to 0.74 is a flat stretch at 0 dB, the lowest
    // tenth covers -60 to -48 dB, and the top is 6 dB. Positions 2 and -1 clamp to the ends, and
    // NaN counts as the bottom.
    const std::vector<std::pair<float, float>> cases{{0.0f, -60.0f}, {0.05f, -54.0f}, {0.1f, -48.0f}, {0.25f, -21.0f}, {0.66f, 0.0f}, {0.709f, 0.0f}, {0.74f, 0.0f}, {0.77f, 0.75f}, {0.95f, 4.5f}, {1.0f, 6.0f}, {2.0f, 6.0f}, {-1.0f, -60.0f}, {std::numeric_limits<float>::quiet_NaN(), -60.0f}};
    for (const auto& [position, db] : cases)
        EXPECT_NEAR (stripFaderPositionToDb (position), db, 1e-4f) << position;
}

TEST_F (StripFixture, TheLabelAndUnityArrowFollowTheLevel)
{
    auto& strip = makeStrip (0);
    struct Case
    {
        float level;
        const char* text;
        bool unity;
    };
    // Unity is narrower than the 0 dB label: 0.70 and 0.709 light the arrow, while 0.72 still
    // reads 0.0dB without it.
    const std::vector<Case> cases{{0.0f, "-60.0dB", false}, {0.05f, "-54.0dB", false}, {0.70f, "0.0dB", true}, {0.709f, "0.0dB", true}, {0.72f, "0.0dB", false}, {0.95f, "4.5dB", false}, {1.0f, "6.0dB", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        // The strip follows the property within this call, so the controls can be read straight
        // after it.
        source (0).mixes[0].level.set (c.level);
        EXPECT_EQ (strip.levelLabel.getText(), c.text);
        EXPECT_EQ (strip.isAtUnity(), c.unity);
        EXPECT_NEAR (strip.levelSlider.getValue(), c.level, 0.006);
        // The marker follows the live level by its height law, whatever the mix.
        EXPECT_EQ (strip.liveLevelMarker.getY(), juce::roundToInt (356.0f - 175.0f * c.level));
    }
}

TEST_F (StripFixture, BadLevelsFromTheSwitcherAreShownClampedAndNeverEchoed)
{
    auto& strip = makeStrip (1);
    struct Case
    {
        float level;
        const char* text;
        double slider;
    };
    // Slider values are compared exactly, since each bad level must land on an end of the range:
    // NaN and -3 at 0, 2 at 1.
    const std::vector<Case> cases{{std::numeric_limits<float>::quiet_NaN(), "-60.0dB", 0.0}, {2.0f, "6.0dB", 1.0}, {-3.0f, "-60.0dB", 0.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        const auto mark = this->mark();
        juce::OSCMessage report ("/submix/stream/2/level");
        report.addFloat32 (c.level);
        rig->push (report);
        // The model keeps the raw value, so the clamping is done by the strip. NaN never equals
        // itself and needs its own test here, or the wait would run out.
        ASSERT_TRUE (rig->waitFor ([&]
                                   {
                                       const auto v = source (1).mixes[0].level.get();
                                       return std::isnan (c.level) ? std::isnan (v) : v == c.level; }));
        EXPECT_EQ (strip.levelLabel.getText(), c.text);
        EXPECT_EQ (strip.levelSlider.getValue(), c.slider);
        // The marker uses the clamped level as well: 2.0 puts it at 356 - 175 = 181, not at 6.
        EXPECT_EQ (strip.liveLevelMarker.getY(), juce::roundToInt (356.0f - 175.0f * (float)c.slider));
        ASSERT_TRUE (rig->waitUntilDelivered()); // whatever the report made the strip send
        // Joined into one string so that a failure prints the addresses that were sent.
        EXPECT_EQ (rig->addressesSince (mark).joinIntoString (" ").toStdString(), "");
    }
}

TEST_F (StripFixture, LiveMixGesturesReachTheSwitcherInOrder)
{
    auto& strip = makeStrip (0);
    // Set before the mark, so none of this starting state is counted as gesture traffic. The low
    // 0.2 matters for the drag below.
    source (0).mixes[0].level.set (0.2f);
    source (0).mixes[0].mute.set (false);
    source (0).listen.set (false);
    ASSERT_TRUE (strip.muteButton.isVisible());
    ASSERT_TRUE (strip.listenButton.isVisible());
    EXPECT_FALSE (strip.liveLevelMarker.isVisible());
    EXPECT_FALSE (strip.linkButton.isVisible());

    const auto mark = this->mark();
    // A drag on the fader area is passed to the fader: the cap jumps to the press, then follows.
    const auto slider = strip.levelSlider.getBounds().toFloat();
    // The press is at mid-travel and the drag goes 40 px up a slider 204 px high, about 0.2 of its
    // range. A cap that moved from its old 0.2 would end near 0.4 and fail the 0.6 check.
    const juce::Point<float> press (slider.getCentreX(), slider.getY() + slider.getHeight() * 0.5f);
    strip.mouseDown (at (strip, press, press));
    strip.mouseDrag (at (strip, press.translated (0.0f, -40.0f), press));
    strip.mouseUp (at (strip, press.translated (0.0f, -40.0f), press));
    const float dragged = source (0).mixes[0].level.get();
    EXPECT_GT (dragged, 0.6f);
    EXPECT_EQ (strip.levelLabel.getText(), juce::String::formatted ("%.1fdB", (double)stripFaderPositionToDb (dragged)));

    // Ctrl-click anywhere on the fader puts it at 0 dB, not at the click.
    const juce::Point<float> low (slider.getCentreX(), slider.getBottom() - 5.0f);
    // Five pixels above the bottom, a plain click would give a level near 0, so 0.709 can only
    // come from the modifier. The release carries no Ctrl and must not move the fader again.
    strip.mouseDown (at (strip, low, low, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    strip.mouseUp (at (strip, low, low));
    EXPECT_FLOAT_EQ (source (0).mixes[0].level.get(), 0.709f);
    EXPECT_EQ (strip.levelLabel.getText(), "0.0dB");
    EXPECT_TRUE (strip.isAtUnity());

    strip.buttonClicked (&strip.muteButton);
    EXPECT_TRUE (strip.muteButton.getToggleState());
    EXPECT_NEAR (strip.meter.getAlpha(), 0.3f, 0.01f);
    strip.buttonClicked (&strip.listenButton);
    EXPECT_TRUE (strip.listenButton.getToggleState());

    // How many level messages a drag makes is not fixed, so only the first message and the last
    // two are compared. That is enough to show the order: drag, unity, mute.
    const auto received = rig->receivedSince (mark, 4, "/submix/stream/1");
    ASSERT_GE (received.size(), 3);
    EXPECT_TRUE (received[0].startsWith ("/submix/stream/1/level f:"));
    EXPECT_EQ (received[received.size() - 2], "/submix/stream/1/level f:0.709");
    EXPECT_EQ (received[received.size() - 1], "/submix/stream/1/mute i:1");
    // Listen belongs to the source and not to a mix, hence the other address and the separate
    // query.
    EXPECT_EQ (sent (mark, 1, "/audioSource"), lines ({"/audioSource/1/listen i:1"}));

    // Unmuted again from the switcher: the meter's colour and alpha come back.
    juce::OSCMessage unmute ("/submix/stream/1/mute");
    unmute.addInt32 (0);
    rig->push (unmute);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !strip.muteButton.getToggleState(); }));
    // The mute button's state was awaited, and the meter is expected to have changed in the same
    // update.
    EXPECT_FLOAT_EQ (strip.meter.getAlpha(), 1.0f);
    EXPECT_EQ (strip.meter.colours.get().low, juce::Colour (0xff24ff00));
}

TEST_F (StripFixture, AnOutputMixShowsItsSendMarkerLinkAndDisable)
{
    auto& strip = makeStrip (0);
    auto& monitor = source (0).mixes[3];
    source (0).mixes[0].level.set (0.4f);
    monitor.link.set (false);
    monitor.disabled.set (false);
    monitor.level.set (0.1f);
    // Selected last, so the strip has to pick up values that were already in the model rather than
    // wait for a change.
    mixType.set (ZantorInfo::mixMonitor);

    EXPECT_FALSE (strip.muteButton.isVisible());
    EXPECT_FALSE (strip.listenButton.isVisible());
    EXPECT_TRUE (strip.liveLevelMarker.isVisible());
    EXPECT_TRUE (strip.linkButton.isVisible());
    EXPECT_EQ (strip.sourceButton.colour.get(), juce::Colour (0xfffb4c41));
    // Label and marker now read different mixes: the label shows the monitor's 0.1 as -48 dB, and
    // the marker shows the live 0.4 at y = 286.
    EXPECT_EQ (strip.levelLabel.getText(), "-48.0dB");
    EXPECT_EQ (strip.liveLevelMarker.getY(), juce::roundToInt (356.0f - 175.0f * 0.4f));
    // Inside the 120-px strip.
    EXPECT_LE (strip.liveLevelMarker.getRight(), strip.getWidth());
    EXPECT_FALSE (strip.liveLevelMarker.isEnabled()); // not linked

    auto mark = this->mark();
    strip.buttonClicked (&strip.liveLevelMarker); // copies the live level
    EXPECT_FLOAT_EQ (monitor.level.get(), 0.4f);
    strip.buttonClicked (&strip.disableButton);
    EXPECT_TRUE (strip.disabledCover.isVisible());
    EXPECT_FALSE (strip.linkButton.isVisible());
    EXPECT_FALSE (strip.levelSlider.isEnabled());
    // Zero saturation turns the mix colour into a grey of the same brightness.
    EXPECT_EQ (strip.sourceButton.colour.get(), juce::Colour (0xfffb4c41).withSaturation (0.0f));
    // Copying the live level and disabling give one message each, in that order.
    EXPECT_EQ (sent (mark, 2, "/submix/monitor/1"), lines ({"/submix/monitor/1/level f:0.4", "/submix/monitor/1/disabled i:1"}));

    strip.buttonClicked (&strip.disableButton);
    EXPECT_FALSE (strip.disabledCover.isVisible());
    // Taken after the strip is enabled again, so that step's own message stays out of the link
    // check.
    mark = this->mark();
    strip.buttonClicked (&strip.linkButton);
    EXPECT_TRUE (strip.linkButton.getToggleState());
    EXPECT_TRUE (strip.liveLevelMarker.getToggleState());
    EXPECT_TRUE (strip.liveLevelMarker.isEnabled());
    EXPECT_EQ (sent (mark, 1, "/submix/monitor/1/link"), lines ({"/submix/monitor/1/link i:1"}));

    // The mix locked by the mixer greys the tile without covering the strip.
    mixLocked.set (true);
    // The same grey as for a disabled strip, but from a different cause: only the strip's own
    // disabled flag brings up the cover.
    EXPECT_EQ (strip.sourceButton.colour.get(), juce::Colour (0xfffb4c41).withSaturation (0.0f));
    EXPECT_FALSE (strip.disabledCover.isVisible());
    mixLocked.set (false);
    EXPECT_EQ (strip.sourceButton.colour.get(), juce::Colour (0xfffb4c41));
}

TEST_F (StripFixture, TheLiveMuteShowsAsAnIconInOutputMixesOnly)
{
    auto& strip = makeStrip (0);
    source (0).mixes[0].mute.set (false);
    mixType.set (ZantorInfo::mixMonitor);
    EXPECT_EQ (strip.getLiveMuteIcon(), nullptr);
    // Kept from before the mute, to compare with the meter once the live mix is muted behind the
    // output mix.
    const auto meterLook = strip.meter.colours.get();

    source (0).mixes[3].link.set (true);
    source (0).mixes[0].mute.set (true);
    ASSERT_NE (strip.getLiveMuteIcon(), nullptr);
    // The meter keeps the look the live mix gave it while an output mix is selected.
    EXPECT_EQ (strip.meter.colours.get().low, meterLook.low);
    EXPECT_FLOAT_EQ (strip.meter.getAlpha(), 1.0f);

    // Back on the live mix, the mute shows through the meter's 0.3 alpha and the icon is gone. The
    // strip must therefore apply the mute again when the mix changes, not only when the mute
    // itself does.
    mixType.set (ZantorInfo::mixStream);
    EXPECT_EQ (strip.getLiveMuteIcon(), nullptr);
    EXPECT_NEAR (strip.meter.getAlpha(), 0.3f, 0.01f);
}

TEST_F (StripFixture, RenameAndRemoveGoThroughTheModel)
{
    auto& strip = makeStrip (2);
    source (2).enabled.set (true);
    auto mark = this->mark();
    // Setting the editor's property stands for a finished edit. It must reach the model at once
    // and go out as a single message.
    strip.nameEditor.name.set ("DRUMS");
    EXPECT_EQ (source (2).name.get(), "DRUMS");
    EXPECT_EQ (sent (mark, 1, "/audioSource/3/name"), lines ({"/audioSource/3/name s:DRUMS"}));

    juce::OSCMessage renamed ("/audioSource/3/name");
    renamed.addString ("KEYS");
    // The opposite direction: a name reported by the switcher has to replace the one typed here.
    rig->push (renamed);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return strip.nameEditor.name.get() == "KEYS"; }));

    mark = this->mark();
    strip.buttonClicked (&strip.removeButton);
    // The source is already disabled, so the second click finds nothing to change. The list below
    // holds exactly one enable message.
    strip.buttonClicked (&strip.removeButton); // already gone: nothing more
    EXPECT_FALSE (source (2).enabled.get());
    EXPECT_EQ (sent (mark, 1, "/audioSource/3/enable"), lines ({"/audioSource/3/enable i:0"}));
}

TEST_F (StripFixture, EachStripOwnsItsMeterBitAndReadsItsEntry)
{
    auto& meters = session->findZantorMetersClient (rig->key);
    // Start from an empty mask, so the bits seen next are those of the two strips.
    meters.stripMeterMask.store (0);
    auto& first = makeStrip (0);
    auto& second = makeStrip (5);
    EXPECT_EQ (stripMask(), (uint64_t (1) << 0) | (uint64_t (1) << 5));
    // Whether a meter is stereo follows the source: 5 is, 0 is not.
    EXPECT_TRUE (second.meter.stereo.get());
    EXPECT_FALSE (first.meter.stereo.get());

    // The switcher's reply for entry 6 (source 5) reaches the second strip's meter.
    rig->server.setMeterValue (6, 0, 0.5f);
    // Meter entries count from one, so entry 6 feeds source 5. Only values 0 and 2 are set, and
    // they must be enough to raise both bars.
    rig->server.setMeterValue (6, 2, 0.25f);
    meters.meteringEnabled.set (true);
    // 0.5 has an exact binary form, so it survives the trip and can be compared with ==.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return meters.stripMeter (5).value (0) == 0.5f; }));
    // Arriving values only land in the client; the bars move when updateMeter() reads them. The
    // position exceeds the raw 0.5, so the scale is not linear.
    second.updateMeter();
    EXPECT_GT (second.meter.getLevelPositions().first, 0.5f);
    EXPECT_GT (second.meter.getLevelPositions().second, 0.0f);
    // Source 0 was given no value, so its bar must stay at zero. This would catch a strip that
    // reads another strip's entry.
    first.updateMeter();
    EXPECT_EQ (first.meter.getLevelPositions().first, 0.0f);
    meters.meteringEnabled.set (false);

    // Unbinding gives back bit 0 alone, taking the mask from 33 to 32; the neighbour's meter must
    // keep running.
    first.deviceUid.set (emptySessionKey);
    EXPECT_EQ (stripMask(), uint64_t (1) << 5);
    strips.clear(); // destruction clears the other's bit
    EXPECT_EQ (stripMask(), uint64_t (0));
}

TEST_F (StripFixture, RebindingTwiceLeavesOneConnectionPerValue)
{
    auto& strip = makeStrip (0);
    auto& live = source (0).mixes[0];
    // Counts with the strip bound once. Each round of unbinding and rebinding must return to
    // exactly these numbers.
    const auto muteSlots = live.mute.changed.num_slots();
    const auto levelSlots = live.level.changed.num_slots();
    const auto nameSlots = source (0).name.changed.num_slots();
    for (int i = 0; i < 2; ++i)
    {
        // Unbinding has to drop the old connections before new ones are made. If it did not, the
        // mute signal would gain two slots a round and end four too high.
        strip.deviceUid.set (emptySessionKey);
        EXPECT_EQ (live.mute.changed.num_slots(), muteSlots - 2); // the live mute and its icon
        strip.deviceUid.set (rig->key);
    }
    EXPECT_EQ (live.mute.changed.num_slots(), muteSlots);
    EXPECT_EQ (live.level.changed.num_slots(), levelSlots);
    EXPECT_EQ (source (0).name.changed.num_slots(), nameSlots);
    source (0).mixes[0].mute.set (false);
    const auto mark = this->mark();
    strip.buttonClicked (&strip.muteButton);
    // One click, one message, even after two rebinds.
    EXPECT_EQ (sent (mark, 1, "/submix/stream/1/mute"), lines ({"/submix/stream/1/mute i:1"}));
    // Binding again also has to claim the meter bit that unbinding gave up.
    EXPECT_EQ (stripMask() & 1u, 1u);

    // Unbound, the strip edits nothing.
    strip.deviceUid.set (emptySessionKey);
    const auto after = this->mark();
    strip.buttonClicked (&strip.muteButton);
    // Synchronous notification runs the strip's handler now, so any message it made would be on
    // its way before the wait below.
    strip.levelSlider.setValue (0.9, juce::sendNotificationSync);
    ASSERT_TRUE (rig->waitUntilDelivered());
    EXPECT_EQ (rig->addressesSince (after).size(), 0);
    // Still true from the click made while the strip was bound; the unbound click did not flip it
    // back.
    EXPECT_TRUE (source (0).mixes[0].mute.get());
}

TEST_F (StripFixture, TheDragHandleDragsAndReleaseEndsIt)
{
    auto& strip = makeStrip (0);
    // Zero amounts stop the constrainer from keeping part of the strip on screen, so it cannot
    // alter the distance dragged.
    constrainer.setMinimumOnscreenAmounts (0, 0, 0, 0);
    const auto grip = strip.dragHandle.getBounds().getCentre().toFloat();
    // Mouse events carry positions relative to their component, so the grip's centre is converted
    // from strip to handle coordinates.
    const auto inHandle = grip - strip.dragHandle.getPosition().toFloat();
    strip.mouseDown (at (strip.dragHandle, inHandle, inHandle));
    EXPECT_TRUE (strip.dragging.get());
    strip.mouseDrag (at (strip.dragHandle, inHandle.translated (60.0f, 0.0f), inHandle));
    EXPECT_EQ (strip.getX(), 60);
    // The frame of a dragged strip: light grey edge around a dark body.
    auto image = strip.createComponentSnapshot (strip.getLocalBounds(), false);
    // x = 0 falls on the frame's edge and x = 4 inside the body. After the release, the same inner
    // point must show the normal background again.
    EXPECT_EQ (image.getPixelAt (0, 200), juce::Colour (0xffc6c6c6));
    EXPECT_EQ (image.getPixelAt (4, 200), juce::Colour (0xff2a2a2a));
    strip.mouseUp (at (strip.dragHandle, inHandle.translated (60.0f, 0.0f), inHandle));
    EXPECT_FALSE (strip.dragging.get());
    image = strip.createComponentSnapshot (strip.getLocalBounds(), false);
    EXPECT_EQ (image.getPixelAt (4, 200), juce::Colour (0xff171717));
}

TEST_F (StripFixture, ChildrenSitWhereTheStripPutsThem)
{
    auto& strip = makeStrip (0);
    EXPECT_EQ (strip.removeButton.getPosition(), juce::Point<int> (94, 8));
    EXPECT_EQ (strip.disableButton.getPosition(), juce::Point<int> (48, 6));
    EXPECT_EQ (strip.sourceButton.getPosition(), juce::Point<int> (30, 86));
    EXPECT_EQ (strip.linkButton.getPosition(), juce::Point<int> (47, 409));
    // The live marker travels from y = 356 down to 181, within the slider's span of 169 to 373.
    // Moving the slider without changing the marker's height law would put the two out of step.
    EXPECT_EQ (strip.levelSlider.getBounds(), juce::Rectangle<int> (60, 169, 17, 204));
}

TEST_F (StripFixture, HoverShowsTheEditButtonsOfTheMixWhenEditable)
{
    testing_support::HeadlessWindow window;
    window.setBounds (0, 0, 400, 450);
    auto& strip = makeStrip (0);
    // Moves the strip out of the fixture's parent into a window that can receive mouse events. The
    // window is a local and dies before the strip, which strips still owns.
    window.addAndMakeVisible (strip);
    // The strip now covers x = 100 to 219, so 160 lies inside it and 20 outside.
    strip.setTopLeftPosition (100, 0);
    window.addToDesktop (0);
    window.setVisible (true);
    // Hovering alone is not enough: the edit buttons need both the pointer and this flag.
    strip.editable.set (true);

    const auto hover = [&] (juce::Point<int> at)
    {
        // The framework asks the system where the pointer is, so it is put there as well.
        juce::Desktop::setMousePosition (window.localPointToGlobal (at));
        window.sendMouse (at, false);
        // Enter and exit handling may be posted, so it is run before the buttons are read.
        testing_support::deliverPostedMessages();
    };
    const auto shown = [&]
    { return std::vector<bool>{strip.removeButton.isVisible(), strip.dragHandle.isVisible(), strip.disableButton.isVisible()}; };

    EXPECT_EQ (shown(), (std::vector<bool>{false, false, false}));
    hover ({160, 300});
    EXPECT_EQ (shown(), (std::vector<bool>{true, true, false}));
    // Window point (160, 100) is (60, 100) in the strip, on the source button. Entering a child
    // must not count as leaving the strip.
    hover ({160, 100}); // over a child, still over the strip
    EXPECT_EQ (shown(), (std::vector<bool>{true, true, false}));

    mixType.set (ZantorInfo::mixMonitor);
    // The pointer has not moved. The change of mix alone swaps remove and drag for disable.
    EXPECT_EQ (shown(), (std::vector<bool>{false, false, true}));

    strip.editable.set (false); // recording or streaming
    EXPECT_EQ (shown(), (std::vector<bool>{false, false, false}));
    // Set back to true first, so that the hidden buttons below are due to the pointer leaving and
    // not to the flag.
    strip.editable.set (true);
    hover ({20, 300}); // left the strip
    EXPECT_EQ (shown(), (std::vector<bool>{false, false, false}));
    window.removeFromDesktop();
}
