/*
 * Runs the mixer panel against an emulated switcher and checks both directions: reports pushed in
 * as OSC messages must show in the strips, and clicks and drags must come out as messages. The
 * fixture builds the panel inactive, so a test sets active when it wants the panel to follow.
 * Panel, metering client and test share one session and one model. Reports arrive later through
 * the message loop, so a test waits until the model holds the value before it looks at the panel.
 * Sent messages are read from a mark taken just before the step.
 */
#include "ui/switcher/panels/mixer/MixerPanel.h"

#include "switcher/ZantorMetersClient.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/audio/ZantorAudioProcessingComponent.h"
#include "ui/switcher/panels/AudioPanel.h"

#include "../audio/SwitcherAudioSessionRig.h"

#include <gtest/gtest.h>

#include <functional>

using switcher_audio_testing::SwitcherAudioFixture;

namespace
{
// The model counts sources from 0 and the messages from 1, so source (0) is /audioSource/1
// throughout these tests.
struct MixerFixture : SwitcherAudioFixture
{
    std::unique_ptr<ZantorDialogues> dialogues;
    std::unique_ptr<MixerPanel> panel;

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // panel would be built on a session that may not be ready.
        if (HasFatalFailure())
            return;
        dialogues = std::make_unique<ZantorDialogues>();
        panel = std::make_unique<MixerPanel> (*session, deviceUID, *dialogues);
        // The layout numbers in the tests rest on this size: 1145 gives the gap of 6 between
        // strips, and the strips take 450 of the height from 58 down.
        panel->setSize (1145, 518);
        // Comes after the panel is built. The panel is still inactive, so it shows no strips yet.
        follow();
    }

    void TearDown() override
    {
        // The panel goes first, since it was built on the dialogues, and both go before the base
        // takes down the session they use.
        panel.reset();
        dialogues.reset();
        SwitcherAudioFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }
    ZantorInfo::AudioSource& source (int i) { return model().audioSources[(size_t)i]; }
    ZantorMetersClient& meters() { return session->findZantorMetersClient (rig->key); }
    Strip& strip (int i) { return panel->getStrip (i); }

    /** Only these sources are enabled, at these positions. */
    void enableOnly (const std::vector<std::pair<int, int>>& sourcesAtPositions)
    {
        // Everything is switched off first, so that sources left enabled by the connection or by
        // an earlier call cannot add strips.
        for (auto& s : model().audioSources)
        {
            s.enabled.set (false);
            s.position.set (-1);
        }
        for (const auto& [i, p] : sourcesAtPositions)
        {
            // The position comes before the enabling, so the strip already has its column when it
            // appears.
            source (i).position.set (p);
            source (i).enabled.set (true);
        }
    }

    // In order of the strip's index, not of its column: sources 5 and 7 in columns 2 and 1 are
    // still returned as 5, 7.
    std::vector<int> visibleStrips()
    {
        std::vector<int> shown;
        for (int i = 0; i < MixerPanel::numStrips; ++i)
            if (strip (i).isVisible())
                shown.push_back (i);
        return shown;
    }

    static juce::MouseEvent event (juce::Component& c, juce::Point<float> p, juce::Point<float> down)
    {
        const auto now = juce::Time::getCurrentTime();
        // Both points are relative to c. The last argument marks the event as a drag as soon as
        // the two points differ.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, down, now, 1, p != down);
    }

    // Keeps the message loop running for the given time, so that timers can fire, which a plain
    // sleep would prevent. The extra 2000 ms is only the limit for giving up.
    static void pumpFor (int ms)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        testing_support::runMessageLoopUntil ([&]
                                              { return juce::Time::getMillisecondCounterHiRes() - start >= ms; },
                                              ms + 2000);
    }

    ZantorAudioProcessingOverlay& overlay() { return panel->getProcessingOverlay(); }

    /** What reached the switcher after `from`, the meters' own polling left out. */
    juce::StringArray sentExceptMeters (size_t from)
    {
        juce::StringArray lines;
        // An active mixer keeps asking for meter values, so a check that nothing was sent would
        // fail on those messages.
        for (const auto& a : rig->addressesSince (from))
            if (!a.startsWith ("/meters/"))
                lines.add (a);
        return lines;
    }
};
} // namespace

TEST_F (MixerFixture, ItFollowsTheSwitcherOnlyWhileActiveAndNotAfterDestruction)
{
    // The sources are enabled while the panel is inactive, so the strips must stay hidden until it
    // is activated.
    enableOnly ({{0, 0}, {3, 1}});
    EXPECT_FALSE (meters().meteringEnabled.get());
    EXPECT_TRUE (visibleStrips().empty());
    EXPECT_FALSE (panel->isTimerRunning());

    panel->active.set (true);
    EXPECT_TRUE (meters().meteringEnabled.get());
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (visibleStrips(), (std::vector<int>{0, 3}));
    EXPECT_EQ (strip (3).deviceUid.get(), rig->key);
    // A strip whose source is disabled gets no key, even while its neighbours are bound to the
    // switcher.
    EXPECT_EQ (strip (4).deviceUid.get(), emptySessionKey);

    panel->active.set (false);
    EXPECT_FALSE (meters().meteringEnabled.get());
    EXPECT_TRUE (visibleStrips().empty());
    EXPECT_EQ (strip (3).deviceUid.get(), emptySessionKey);

    // Destroyed while active, the mixer turns the metering off as a deactivation does.
    panel->active.set (true);
    ASSERT_TRUE (meters().meteringEnabled.get());
    panel.reset();
    EXPECT_FALSE (meters().meteringEnabled.get());
    // An empty mask leaves no strip meter to ask for. Clearing only the enabled flag would not be
    // enough.
    EXPECT_EQ (meters().stripMeterMask.load(), uint64_t (0));
}

TEST_F (MixerFixture, ActivatingTwiceRebindsWithoutDuplicates)
{
    enableOnly ({{0, 0}});
    panel->active.set (true);
    // Counted after the first activation, as the measure for the later ones: a connection kept
    // across a deactivation would make the numbers grow with each round.
    const auto enabledSlots = source (0).enabled.changed.num_slots();
    const auto muteSlots = source (0).mixes[0].mute.changed.num_slots();
    for (int i = 0; i < 2; ++i)
    {
        panel->active.set (false);
        panel->active.set (true);
    }
    EXPECT_EQ (source (0).enabled.changed.num_slots(), enabledSlots);
    EXPECT_EQ (source (0).mixes[0].mute.changed.num_slots(), muteSlots);
    EXPECT_TRUE (meters().meteringEnabled.get());
    // Bit 0 stands for source 0, the one enabled here.
    EXPECT_EQ (meters().stripMeterMask.load() & 1u, 1u);

    // Set to unmuted first, and before the mark, so the click is sure to mute and this change is
    // not counted.
    source (0).mixes[0].mute.set (false);
    // The local variable hides the fixture's function of the same name, even in its own
    // initialiser, so the call needs this->.
    const auto mark = this->mark();
    strip (0).buttonClicked (&strip (0).muteButton);
    // Exactly one message: a mute connection made twice would send it twice.
    EXPECT_EQ (sent (mark, 1, "/submix/stream/1/mute"), lines ({"/submix/stream/1/mute i:1"}));
}

TEST_F (MixerFixture, WithoutASwitcherNothingIsSubscribed)
{
    deviceUID.set (emptySessionKey);
    enableOnly ({{0, 0}});
    // Counted before activating, so that equality shows the panel connected nothing to the source.
    const auto slots = source (0).enabled.changed.num_slots();
    panel->active.set (true);
    EXPECT_EQ (source (0).enabled.changed.num_slots(), slots);
    EXPECT_TRUE (visibleStrips().empty());
    EXPECT_FALSE (meters().meteringEnabled.get());

    // Following the switcher later connects; leaving it again disconnects.
    follow();
    // The panel stayed active all along, so the change of the key alone must connect it.
    EXPECT_EQ (visibleStrips(), (std::vector<int>{0}));
    EXPECT_TRUE (meters().meteringEnabled.get());
    deviceUID.set (emptySessionKey);
    EXPECT_TRUE (visibleStrips().empty());
    EXPECT_FALSE (meters().meteringEnabled.get());
}

TEST_F (MixerFixture, StripsAreLaidOutByPositionAndNineHideTheAddButton)
{
    // Active before the sources are enabled, so the strips have to follow the changes and not only
    // the state found on activation.
    panel->active.set (true);
    enableOnly ({{0, 0}, {5, 2}, {7, 1}});
    EXPECT_EQ (visibleStrips(), (std::vector<int>{0, 5, 7}));
    // gap = (1145 - 1080) / 10 = 6.5, to even 6.
    EXPECT_EQ (strip (0).getBounds(), juce::Rectangle<int> (0, 0, 120, 450));
    // A column is a strip plus a gap, 120 + 6 = 126. Source 7 stands in column 1 and source 5 in
    // column 2, inside the container's own coordinates.
    EXPECT_EQ (strip (7).getX(), 126);
    EXPECT_EQ (strip (5).getX(), 252);
    // Three strips and two gaps: 3 * 120 + 2 * 6 = 372.
    EXPECT_EQ (panel->getStripContainer().getBounds(), juce::Rectangle<int> (6, 58, 372, 450));
    EXPECT_TRUE (panel->newStripButton->isVisible());
    EXPECT_EQ (panel->newStripButton->getBounds(), juce::Rectangle<int> (6 + 372 + 6, 58, 120, 450));

    // Positions the switcher should not send: a strip without a column is not shown, but
    // still counts; nothing is echoed.
    const auto mark = this->mark();
    std::vector<std::pair<int, int>> nine;
    for (int i = 0; i < 8; ++i)
        nine.push_back ({i, i});
    // The ninth source has no column. It stays hidden, yet it makes nine enabled, which is what
    // removes the add button.
    nine.push_back ({20, -1});
    enableOnly (nine);
    EXPECT_FALSE (strip (20).isVisible());
    EXPECT_FALSE (panel->newStripButton->isVisible());
    for (int p : {99, -5})
    {
        juce::OSCMessage report ("/audioSource/1/position");
        report.addInt32 (p);
        const auto before = this->mark();
        rig->push (report);
        // The model keeps the odd position as reported. Only the panel leaves the strip out.
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return source (0).position.get() == p; }));
        EXPECT_FALSE (strip (0).isVisible()) << p;
        ASSERT_TRUE (rig->waitUntilDelivered()); // whatever the report made the panel send
        EXPECT_EQ (sentExceptMeters (before).size(), 0) << p;
    }
    // Back to eight enabled sources, although source 0 still has its column outside the range.
    source (20).enabled.set (false);
    EXPECT_TRUE (panel->newStripButton->isVisible());
    (void)mark;
}

/** The switcher reports how its output mix `mix` (its own number, HEADPHONE 1 is 1) is fed. */
static juce::OSCMessage mixerOutputMixReport (int mix, int selection)
{
    // The mix keeps the switcher's own number here. In the model the same mix is found one lower,
    // at mix - 1.
    juce::OSCMessage report ("/audio_settings/outputmix_selection");
    report.addInt32 (mix);
    report.addInt32 (selection);
    return report;
}

TEST_F (MixerFixture, TheMixDecidesTheOutputSelectorAndTheLock)
{
    enableOnly ({{0, 0}});
    // MONITOR and USB 1 CHAT fed their own way, USB 1 from the live mix, by the switcher's word.
    for (const auto& [mix, selection] : {std::pair{3, 2}, std::pair{6, 0}, std::pair{7, 2}})
        rig->push (mixerOutputMixReport (mix, selection));
    // Waits for all three values, because the panel activated next is to open on them and not on
    // the values the mixes start with.
    ASSERT_TRUE (rig->waitFor ([&]
                               { auto& m = model().audioSettings.outputMixSelections;
                                 return (int)m[2].get() == 2 && (int)m[5].get() == 0 && (int)m[6].get() == 2; }));
    panel->active.set (true);
    // The panel starts on the live mix, which is not fed from another mix and so has no selector.
    EXPECT_FALSE (panel->outputMixSelector->isVisible());

    // The shown value is 0 for LIVE MIX, 1 for MIX MINUS and 2 for CUSTOM. A mix is locked while
    // its selector is visible and shows anything but 2.
    struct Case
    {
        int mix;
        bool visible, mixMinus;
        int width;
        int shown;
        bool locked;
    };
    // RECORDING opens on what the switcher's mix 4 says (LIVE MIX), never on a choice it
    // has no button for; BLUETOOTH and USB 2 keep the MIX MINUS they start with.
    const std::vector<Case> cases{{3, true, false, 214, 2, false}, {4, true, false, 214, 0, true}, {5, true, true, 318, 1, true}, {6, true, true, 318, 0, true}, {7, true, true, 318, 2, false}, {8, true, true, 318, 1, true}, {9, true, false, 214, 0, true}, {0, false, false, -1, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mix);
        panel->mixType.set (ZantorInfo::MixType (c.mix));
        EXPECT_EQ (panel->outputMixSelector->isVisible(), c.visible);
        if (c.visible)
        {
            EXPECT_EQ (panel->outputMixSelector->mixMinusAvailable.get(), c.mixMinus);
            // The third button makes the selector 104 wider, 318 instead of 214. Its left edge
            // stays where it is.
            EXPECT_EQ (panel->outputMixSelector->getWidth(), c.width);
            EXPECT_EQ (panel->outputMixSelector->getX(), 6 + 253 + 37);
            EXPECT_EQ ((int)panel->outputMixSelector->selection.get(), c.shown);
        }
        EXPECT_EQ (panel->mixLocked.get(), c.locked);
        EXPECT_EQ (panel->lockCover.isVisible(), c.locked);
        // A locked mix also takes the colour out of its strips: same tone, saturation 0.
        EXPECT_EQ (strip (0).sourceButton.colour.get(), c.locked ? zantorMixColour (c.mix).withSaturation (0.0f) : zantorMixColour (c.mix));
    }

    // A selection the selector has no button for shows as LIVE MIX and is not sent back.
    rig->push (mixerOutputMixReport (5, 7));
    // The reported 7 is stored as 3, a value that none of the selector's three buttons stands for.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return (int)model().audioSettings.outputMixSelections[4].get() == 3; }));
    // Marked after the report has arrived, so that anything found below was caused by showing the
    // mix.
    const auto mark = this->mark();
    panel->mixType.set (ZantorInfo::MixType (5));
    EXPECT_EQ ((int)panel->outputMixSelector->selection.get(), 0);
    EXPECT_TRUE (panel->mixLocked.get());
    // Falling back to LIVE MIX is only for show. Sending it would overwrite the selection the
    // switcher reported.
    EXPECT_EQ (rig->quietSince (mark).joinIntoString (" ").contains ("/audio_settings"), false);
}

TEST_F (MixerFixture, EachChoiceOfEachMixReachesThatMixOfTheSwitcher)
{
    enableOnly ({{0, 0}});
    panel->active.set (true);
    auto& selector = *panel->outputMixSelector;
    const auto mark = this->mark();
    juce::StringArray expected;
    // Every mix but the live mix, each choice it offers; CUSTOM first, so that every click
    // is a change whatever the mix starts with.
    for (int mix = 1; mix <= 10; ++mix)
    {
        SCOPED_TRACE (mix);
        panel->mixType.set (ZantorInfo::MixType (mix));
        std::vector<std::pair<juce::TextButton*, int>> choices{{&selector.customButton, 2}, {&selector.liveMixButton, 0}};
        // Only mixes 5 to 8 offer MIX MINUS. That makes 4 mixes with three choices and 6 with two,
        // 24 messages in total.
        if (mix >= 5 && mix <= 8)
            choices.push_back ({&selector.mixMinusButton, 1});
        for (const auto& [button, value] : choices)
        {
            // The click is posted and handled later by the message loop. Without the wait below,
            // the next mix could be selected before this click took effect.
            button->triggerClick();
            expected.add ("/audio_settings/outputmix_selection i:" + juce::String (mix) + " i:" + juce::String (value));
            // The initialised capture is needed because a structured binding cannot portably be
            // captured by a lambda as it is.
            ASSERT_TRUE (rig->waitFor ([&, value = value]
                                       { return (int)selector.selection.get() == value; }));
            EXPECT_EQ (panel->mixLocked.get(), value != 2);
        }
    }
    // The whole list is compared in order, so a message for the wrong mix, a repeated one or a
    // missing one shows up here.
    EXPECT_EQ (sent (mark, (size_t)expected.size(), "/audio_settings"), lines (expected));
}

TEST_F (MixerFixture, AClickOpensAPageAndAHoldSwitchesTheMaster)
{
    panel->active.set (true);
    // Both start switched off, so that a hold is a change to on and sends a message.
    model().masterComp.on.set (false);
    model().masterDelay.on.set (false);
    struct Case
    {
        MixerPanel::Button* button;
        int page;
        Property_Base<bool>* on;
        const char* message;
    };
    const std::vector<Case> cases{{panel->masterLevorantButton.get(), 0, &model().masterComp.on, "/masterAudioProcessing/comp/on i:1"},
                                  {panel->delayButton.get(), 1, &model().masterDelay.on, "/masterAudioProcessing/delay/on i:1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        // 3 is none of the pages opened here, so a page that opens shows as a change of mode, and
        // one that does not leaves the 3.
        overlay().mode.set (ZantorAudioProcessingOverlay::ModeType (3));
        auto& b = *c.button;
        const juce::Point<float> mid (19.0f, 19.0f);
        b.mouseDown (event (b, mid, mid));
        b.mouseUp (event (b, mid, mid));
        EXPECT_EQ ((int)overlay().mode.get(), c.page);
        // A short press must open the page and leave the processor switched off.
        EXPECT_FALSE (c.on->get());

        overlay().mode.set (ZantorAudioProcessingOverlay::ModeType (3));
        const auto mark = this->mark();
        b.mouseDown (event (b, mid, mid));
        // Long enough to count as a hold. The message loop has to run meanwhile, or the hold would
        // not be noticed.
        pumpFor (650);
        b.mouseUp (event (b, mid, mid));
        EXPECT_TRUE (c.on->get());
        // The release that ends a hold must not open the page as a click would.
        EXPECT_EQ ((int)overlay().mode.get(), 3);
        EXPECT_EQ (sent (mark, 1, "/masterAudioProcessing"), lines ({c.message}));
    }
    EXPECT_TRUE (panel->masterLevorantButton->getToggleState());
}

TEST_F (MixerFixture, TheDelayLabelShowsFramesOrMilliseconds)
{
    panel->active.set (true);
    auto& delay = model().masterDelay;
    struct Case
    {
        int ms, unit, rate;
        const char* text;
        float alpha;
        bool toggled;
    };
    // Unit 0 is frames and 1 is milliseconds. 40 ms at 25 frames a second is 40 * 25 / 1000 = 1
    // frame, and 100 ms at 30 is 3. A rate of 27 gives 0 frames, yet the button stays lit, because
    // its state and the label's alpha follow the milliseconds and not the text.
    const std::vector<Case> cases{{40, 0, 25, "1 FRAMES", 1.0f, true}, {100, 0, 30, "3 FRAMES", 1.0f, true}, {40, 0, 27, "0 FRAMES", 1.0f, true}, {40, 1, 25, "40 MS", 1.0f, true}, {0, 1, 25, "0 MS", 0.5f, false}, {0, 0, 25, "0 FRAMES", 0.5f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        delay.valueMs.set (c.ms);
        delay.displayUnit.set (ZantorInfo::AudioDelayUnit (c.unit));
        model().frameRate.set (c.rate);
        EXPECT_EQ (panel->delayLabel.getText(), c.text);
        EXPECT_NEAR (panel->delayLabel.getAlpha(), c.alpha, 0.01f);
        EXPECT_EQ (panel->delayButton->getToggleState(), c.toggled);
    }
    // A press on the label opens the delay page.
    panel->mouseDown (event (panel->delayLabel, {5.0f, 5.0f}, {5.0f, 5.0f}));
    EXPECT_EQ ((int)overlay().mode.get(), 1);
}

TEST_F (MixerFixture, DraggingReordersAtOnceAndSendsPositionsOnRelease)
{
    enableOnly ({{0, 0}, {1, 1}, {2, 2}});
    panel->active.set (true);
    auto& dragged = strip (0);
    // The centre of the handle in the handle's own coordinates, as mouse events expect: its centre
    // in the strip minus its position there.
    const auto handle = dragged.dragHandle.getBounds().getCentre().toFloat() - dragged.dragHandle.getPosition().toFloat();

    const auto mark = this->mark();
    dragged.mouseDown (event (dragged.dragHandle, handle, handle));
    ASSERT_TRUE (panel->isDragging());
    // Moving 130 to the right passes the next column at 126, so strips 0 and 1 swap places. The
    // dragged strip stays under the mouse at 130 and does not snap yet.
    dragged.mouseDrag (event (dragged.dragHandle, handle.translated (130.0f, 0.0f), handle));
    EXPECT_EQ (dragged.getX(), 130);
    EXPECT_EQ (strip (0).position.get(), 1);
    EXPECT_EQ (strip (1).position.get(), 0);
    EXPECT_EQ (strip (2).position.get(), 2);
    EXPECT_EQ (strip (1).getX(), 0); // the neighbour moved over at once

    // The switcher's changes wait for the end of the drag.
    juce::OSCMessage off ("/audioSource/3/enable");
    off.addInt32 (0);
    rig->push (off);
    // The model already has source 2 disabled. The panel must still show its strip, so that the
    // columns do not shift under the drag.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !source (2).enabled.get(); }));
    EXPECT_TRUE (strip (2).isVisible());
    // Whatever was sent must have arrived before its absence is checked, or a position still on
    // its way would go unnoticed.
    ASSERT_TRUE (rig->waitUntilDelivered());
    EXPECT_FALSE (sentExceptMeters (mark).joinIntoString (" ").contains ("/position"));

    dragged.mouseUp (event (dragged.dragHandle, handle.translated (130.0f, 0.0f), handle));
    EXPECT_FALSE (panel->isDragging());
    // Only the two strips that changed places are sent. Source 2 kept its position.
    EXPECT_EQ (sent (mark, 2, "/audioSource"), lines ({"/audioSource/1/position i:1", "/audioSource/2/position i:0"}));
    EXPECT_EQ (source (0).position.get(), 1);
    // After the release the strip snaps from 130 to its column, and the disabling held back during
    // the drag takes effect.
    EXPECT_EQ (strip (0).getX(), 126);
    EXPECT_FALSE (strip (2).isVisible());
}

TEST_F (MixerFixture, ARunningRecordingOrStreamLocksEditingAPossibleOneDoesNot)
{
    enableOnly ({{0, 0}});
    panel->active.set (true);
    EXPECT_TRUE (panel->newStripButton->isEnabled());
    EXPECT_TRUE (strip (0).editable.get());
    auto& info = model();
    // The stored check tells when the report has reached the model. The panel is looked at only
    // after that.
    struct Step
    {
        const char* address;
        int value;
        std::function<bool()> stored;
        bool editable;
    };
    // The switcher's reports, in order: possible, then running, then stopped again.
    const std::vector<Step> steps{
        {"/show/recordEnabled", 1, [&]
         { return info.recordEnabled.get(); },
         true},
        {"/show/liveEnabled", 1, [&]
         { return info.liveEnabled.get(); },
         true},
        {"/show/record", 1, [&]
         { return info.record.get(); },
         false},
        {"/show/record", 0, [&]
         { return !info.record.get(); },
         true},
        {"/show/live", 1, [&]
         { return info.live.get(); },
         false},
        {"/show/live", 0, [&]
         { return !info.live.get(); },
         true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.address) + " " + juce::String (step.value));
        juce::OSCMessage report (step.address);
        report.addInt32 (step.value);
        rig->push (report);
        ASSERT_TRUE (rig->waitFor (step.stored));
        EXPECT_EQ (panel->newStripButton->isEnabled(), step.editable);
        EXPECT_EQ (strip (0).editable.get(), step.editable);
        // Strip 5 has no enabled source here, but its editing is locked as well, so it would be
        // right if it appeared during a recording.
        EXPECT_EQ (strip (5).editable.get(), step.editable);
    }
}

TEST_F (MixerFixture, MeterRepliesReachStripsMasterAndSourcePage)
{
    enableOnly ({{0, 0}, {5, 1}});
    panel->active.set (true);
    // Opens the source page on source 5, so that the reply for that page has somewhere to show.
    strip (5).sourceButtonClicked();
    EXPECT_EQ ((int)overlay().source.get(), 5);
    EXPECT_EQ ((int)overlay().mode.get(), 2);

    // The meters are numbered in one row: the master is 0, the strip of source i is 1 + i and its
    // source page 28 + i. For source 5 that is 6 and 33.
    rig->server.setMeterValue (0, 0, 0.5f);      // master
    rig->server.setMeterValue (1 + 5, 0, 0.5f);  // strip of source 5
    rig->server.setMeterValue (28 + 5, 0, 0.5f); // source page of source 5
    ASSERT_TRUE (rig->waitFor ([&]
                               { return meters().masterMeter().value (0) == 0.5f && meters().stripMeter (5).value (0) == 0.5f && meters().processingMeter (5).value (0) == 0.5f; }));
    // Called directly, so the test does not depend on when the panel's timer fires.
    panel->refreshMeters();
    // The meter's scale is not linear: a value of 0.5 shows above the middle. Strip 0 got no value
    // and has to stay at 0.
    EXPECT_GT (strip (5).meter.getLevelPositions().first, 0.5f);
    EXPECT_EQ (strip (0).meter.getLevelPositions().first, 0.0f);
    EXPECT_GT (panel->masterMeter.getLevelPositions().first, 0.5f);
    auto& page = overlay().getProcessingComponent().getSourcePanel();
    EXPECT_GT (page.meter.getLevelPositions().first, 0.5f);
    EXPECT_FLOAT_EQ (page.processingPanel.getActivePanelLevel(), 0.5f);
}

TEST_F (MixerFixture, TheAudioPanelPassesItsActiveStateToTheMixer)
{
    // The fixture's own mixer would use the same metering client, so it goes first. What the
    // client shows then comes from the audio panel's mixer.
    panel.reset();
    enableOnly ({{0, 0}});
    AudioPanel audio (*session, deviceUID, *dialogues);
    audio.setSize (1145, 518);
    auto& mixer = audio.getMixerPanel();
    EXPECT_EQ (mixer.getBounds(), audio.getLocalBounds());
    EXPECT_FALSE (mixer.isVisible());
    EXPECT_FALSE (mixer.active.get());
    EXPECT_FALSE (meters().meteringEnabled.get());

    int changes = 0;
    sigslot::scoped_connection count = mixer.active.changed.connect ([&] (bool)
                                                                     { ++changes; });
    audio.active.set (true);
    // Setting the same value again must not reach the mixer as a second change, which would make
    // it bind anew.
    audio.active.set (true);
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (mixer.isVisible());
    EXPECT_TRUE (meters().meteringEnabled.get());
    EXPECT_TRUE (mixer.getStrip (0).isVisible());

    audio.active.set (false);
    EXPECT_FALSE (mixer.isVisible());
    EXPECT_FALSE (mixer.active.get());
    EXPECT_FALSE (meters().meteringEnabled.get());
}

TEST_F (MixerFixture, ShortMeterRepliesAndADroppedConnectionKeepTheLastValues)
{
    enableOnly ({{3, 0}});
    source (3).mixes[0].level.set (0.5f);
    panel->active.set (true);
    rig->server.setMeterValue (1 + 3, 0, 0.5f);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return meters().stripMeter (3).value (0) == 0.5f; }));
    panel->refreshMeters();
    const auto shown = strip (3).meter.getLevelPositions();
    // Makes sure there is a level to keep. With an empty meter the comparison after the short
    // reply would prove nothing.
    ASSERT_GT (shown.first, 0.5f);

    // A reply too short for its masks is dropped whole; the meter keeps what it showed.
    juce::OSCMessage shortReply ("/meters/reply");
    // Six zero bytes. Were the reply read in part, it could reset the level to 0, which the check
    // below would notice.
    shortReply.addBlob (juce::MemoryBlock (6, true));
    ASSERT_TRUE (rig->pushAndWaitHandled (shortReply));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (meters().stripMeter (3).value (0), 0.5f);
    panel->refreshMeters();
    EXPECT_EQ (strip (3).meter.getLevelPositions(), shown);

    // The switcher goes away: the strip keeps its last level and name.
    const auto label = strip (3).levelLabel.getText();
    // The connection drops but the device key stays, so the strips remain. Setting the key to
    // emptySessionKey, as in an earlier test, hides them.
    rig->server.dropClients();
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !rig->slot().zantor->connected.get(); }));
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // what the drop made the panel do
    EXPECT_EQ (strip (3).levelLabel.getText(), label);
    EXPECT_TRUE (strip (3).isVisible());
}
