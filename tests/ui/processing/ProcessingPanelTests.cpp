/*
 * Drives the processing panels through the state model they mirror and checks the knobs, graphs,
 * layout and traffic that result. A value set on a model block crosses the link into the panel's
 * record, and reaches knobs and graph once the panel is active. The way back has two steps: a
 * turned knob keeps its value until pullRotaryValues writes it to the record, from where the link
 * carries it to the model. Most tests therefore build the rig first, then the panel, host it, and
 * set active last. Signal counters attached to a block reveal writes that go back unasked.
 */
#include "ui/processing/SonvarDSPPanel.h"
#include "ui/processing/SonvarDynamicsPanels.h"
#include "ui/processing/SonvarFilterPanels.h"

#include "emulators/hid/VirtualHidBackend.h"
#include "support/MessageLoop.h"
#include "support/RenderProbe.h"
#include "switcher/Zantor.h"
#include "transport/hid/HidDevices.h"
#include "ui/common/AppFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
/** The host side of the panels: the switcher's device object, whose state model the
    panels' records are linked with, over a virtual HID layer that no test touches. */
struct PanelHostRig
{
    // The order of these members matters: hid is built on backend and zantor on hid. Destruction
    // runs the other way, so links disconnects its slots while the model in zantor still exists.
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    Zantor zantor{hid, nullptr};
    std::vector<sigslot::scoped_connection> links;
    juce::Font font = AppFonts::getFont (16.0f, 0);

    // With the timer stopped, its callback cannot run in the tests that pump the message loop, so
    // it cannot mix with the changes a test makes itself.
    PanelHostRig() { hid.stopTimer(); }

    ZantorInfo::AudioSource& source() { return zantor.audioSources[0]; }

    /** Links a panel's record with a model block, as a host does, and lays the panel out. */
    template <typename Block>
    void host (juce::Component& panel, Block& model, Block& record)
    {
        // The connections go into the rig's list, so the link lasts as long as the rig and not
        // just for this call.
        linkPropertyGroup (model, record, &links);
        // The expected rectangles below rest on this size: the controls area starts at (236, 75),
        // which leaves it 464 by 225.
        panel.setBounds (0, 0, 700, 300);
    }
};

/** Counts every changed signal of a block's members. */
struct PanelSignalCounter
{
    int count = 0;
    // The slots capture this, so a counter has to stay where it was built. The scoped connections
    // cut them off when the counter goes, before count could be written after its lifetime.
    std::vector<sigslot::scoped_connection> connections;

    template <typename Block>
    explicit PanelSignalCounter (Block& block)
    {
        // Unpacks the block's tuple of member references and connects one slot to each. The slot
        // takes const auto& because the members' value types differ.
        std::apply ([this] (auto&... member)
                    { (connections.emplace_back (member.changed.connect ([this] (const auto&)
                                                                         { ++count; })),
                       ...); },
                    block.linkedProperties());
    }
};

/** Sets every member of a model block to a new value from the model side; returns how
    many sets were made. Floats get values off the knobs' steps. */
template <typename Block>
int panelSetEveryMember (Block& block, int round)
{
    int sets = 0;
    // The comma fold runs the inner lambda once per member, from left to right. The lambda is
    // there because a fold takes an expression, while the choice by type needs statements.
    std::apply ([&] (auto&... member)
                { ((
                       [&]
                       {
                           using T = std::decay_t<decltype (member.get())>;
                           // The new value differs from the old one for rounds 1 to 3. A flag
                           // flips; a byte steps by 7, 14 or 21 and wraps within 0 to 100, so 98
                           // in round 1 becomes 105 % 101 = 4; the sum is made in int and cannot
                           // overflow the byte. Other types grow by 1.37 per round number, with no
                           // clamp to a knob's range.
                           if constexpr (std::is_same_v<T, bool>)
                               member.set (!member.get());
                           else if constexpr (std::is_same_v<T, uint8_t>)
                               member.set ((uint8_t)((member.get() + 7 * round) % 101));
                           else
                               member.set (member.get() + 1.37f * (float)round);
                           // Counts calls to set, not changes: a round of 0 would leave the
                           // numbers as they are and still be counted.
                           ++sets;
                       }()),
                   ...); },
                block.linkedProperties());
    return sets;
}

/** Counts the pixels near the "DEACTIVATED" grey inside the graph area. */
int panelNoticePixels (const juce::Image& image)
{
    // The loops cover x 14 to 209 and y 70 to 274, the 196 by 205 graph area of a panel laid out
    // at 700 by 300. An image of another size would need other bounds.
    int count = 0;
    for (int y = 70; y < 275; ++y)
        for (int x = 14; x < 210; ++x)
            if (coloursClose (pixelAt (image, x, y), juce::Colour (0xff707070u), 6))
                ++count;
    return count;
}
} // namespace

//==============================================================================
// Binding: only an active panel follows its record, and pulling sends only what was turned.

TEST (ProcessingPanelBinding, ARecordChangeReachesTheKnobsOnlyOnceActive)
{
    PanelHostRig rig;
    SonvarCompressorPanel panel (rig.font);
    rig.host (panel, rig.source().comp, panel.settings);
    EXPECT_FALSE (panel.isVisible());

    // The link works without an active panel: the record takes -30 at once while the knob stays at
    // 0.
    rig.source().comp.threshold.set (-30.0f);
    EXPECT_EQ (panel.settings.threshold.get(), -30.0f);
    EXPECT_EQ (panel.threshold->value.get(), 0.0f);

    // Activation loads the whole record into the knobs, so ratio and gain show the block's
    // starting values although nothing here sets them.
    panel.active.set (true);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.threshold->value.get(), -30.0f);
    EXPECT_EQ (panel.ratio->value.get(), 2.0f);
    EXPECT_EQ (panel.gain->value.get(), 2.0f);

    rig.source().comp.attack.set (3.0f);
    EXPECT_EQ (panel.attack->value.get(), 3.0f);

    panel.active.set (false);
    EXPECT_FALSE (panel.isVisible());
    // The record still moves to 4 while the knob keeps 3. The difference is picked up by the next
    // activation, checked after the rebinding loop.
    rig.source().comp.attack.set (4.0f);
    EXPECT_EQ (panel.attack->value.get(), 3.0f);

    // Rebinding many times holds one set of connections.
    panel.active.set (true);
    // Two signals serve as samples. If a rebind connected again without dropping the old slots,
    // the sum would grow with each of the five passes.
    const auto slotsOnce = panel.settings.release.changed.num_slots() + panel.settings.on.changed.num_slots();
    for (int i = 0; i < 5; ++i)
    {
        panel.active.set (false);
        panel.active.set (true);
    }
    EXPECT_EQ (panel.settings.release.changed.num_slots() + panel.settings.on.changed.num_slots(), slotsOnce);
    EXPECT_EQ (panel.attack->value.get(), 4.0f);
    // Attached after the slot comparison, since its own slots would raise the numbers compared
    // there. A count of 1 then means that the knob took 50 without writing it to the record a
    // second time.
    PanelSignalCounter rotarySignals (panel.settings);
    rig.source().comp.release.set (50.0f);
    EXPECT_EQ (panel.release->value.get(), 50.0f);
    EXPECT_EQ (rotarySignals.count, 1);
}

TEST (ProcessingPanelBinding, PullingSendsOnlyTurnedKnobs)
{
    PanelHostRig rig;
    SonvarNoiseGatePanel panel (rig.font);
    rig.host (panel, rig.source().gate, panel.settings);
    // Both counters are in place before activation, so writes made while binding would be counted
    // too.
    PanelSignalCounter model (rig.source().gate);
    PanelSignalCounter record (panel.settings);

    panel.active.set (true);
    panel.pullRotaryValues();
    EXPECT_EQ (model.count, 0);
    EXPECT_EQ (record.count, 0);

    // The argument is the rotary's own position, not the plain value. The synchronous notification
    // runs the listeners before setValue returns, so the unchanged count that follows shows that a
    // turn by itself sends nothing.
    panel.range->setValue (0.81, juce::sendNotificationSync); // a user's turn: plain range 90
    EXPECT_EQ (model.count, 0);
    panel.pullRotaryValues();
    EXPECT_EQ (rig.source().gate.range.get(), 90.0f);
    EXPECT_EQ (model.count, 1);
    // The first pull used up the turn; a second one without a new turn has nothing to send.
    panel.pullRotaryValues();
    EXPECT_EQ (model.count, 1);
}

TEST (ProcessingPanelBinding, NoPanelEchoesTheModelsOwnChanges)
{
    PanelHostRig rig;
    auto& source = rig.source();

    // A bare link of two records, with no panel, shows what the model's own sets announce.
    const auto check = [&rig] (auto& panel, auto& model, auto& activate, auto&& pull, const char* what)
    {
        using Block = std::decay_t<decltype (model)>;
        // The twins get the same rounds of sets as the real model. Comparing with their count, and
        // not with the number of sets, allows for a link on which a set is not announced exactly
        // once.
        Block twinModel, twinRecord;
        std::vector<sigslot::scoped_connection> twinLink;
        linkPropertyGroup (twinModel, twinRecord, &twinLink);
        PanelSignalCounter bare (twinModel);

        rig.host (panel, model, panel.settings);
        // Attached after linking and before activation, so the check that follows sees what
        // binding does and nothing from the link's setup.
        PanelSignalCounter counter (model);
        activate.set (true);
        EXPECT_EQ (counter.count, 0) << what << ": binding wrote to the model";
        for (int round = 1; round <= 3; ++round)
        {
            panelSetEveryMember (model, round);
            panelSetEveryMember (twinModel, round);
            // Read before the posted messages are delivered, so a write-back that a panel puts off
            // to the message loop is caught as well as one made by the pull. The floats lie
            // between knob steps, so a knob returning its rounded value would show up here.
            const int afterSets = counter.count;
            testing_support::deliverPostedMessages();
            pull();
            EXPECT_EQ (counter.count, afterSets) << what << ", round " << round << ": the pull sent something back";
        }
        // Catches what the check in the loop cannot: an echo sent from inside a set is already
        // part of afterSets, but the bare twins have no panel to cause it.
        EXPECT_EQ (counter.count, bare.count) << what << ": the panel added announcements";
        // Rebinding reloads the knobs, which must not count as a turn for the next pull.
        activate.set (false);
        activate.set (true);
        pull();
        EXPECT_EQ (counter.count, bare.count) << what << " after rebinding";
    };

    // Linked with a block of zantor itself; the panels after it use blocks of the first audio
    // source. Each panel gets a block of its own, so the counts of one check stay out of the next.
    SonvarLevorantPanel levorant (rig.font);
    check (
        levorant, rig.zantor.masterComp, levorant.active, [&]
        { levorant.pullRotaryValues(); },
        "levorant");
    SonvarCompressorPanel compressor (rig.font);
    check (
        compressor, source.comp, compressor.active, [&]
        { compressor.pullRotaryValues(); },
        "compressor");
    SonvarDeesserPanel deesser (rig.font);
    check (
        deesser, source.deesser, deesser.active, [&]
        { deesser.pullRotaryValues(); },
        "de-esser");
    SonvarNoiseGatePanel gate (rig.font);
    check (
        gate, source.gate, gate.active, [&]
        { gate.pullRotaryValues(); },
        "noise gate");
    SonvarEQPanel eq (rig.font);
    check (
        eq, source.eq, eq.active, [&]
        { eq.pullRotaryValues(); },
        "equaliser");
    SonvarExciterPanel exciter (rig.font);
    check (
        exciter, source.exciter, exciter.active, [&]
        { exciter.pullRotaryValues(); },
        "exciter");
    SonvarHPFPanel hpf (rig.font);
    check (
        hpf, source.hpf, hpf.active, [&]
        { hpf.pullRotaryValues(); },
        "high-pass");
    SonvarPanningPanel panning (rig.font);
    check (
        panning, source.pan, panning.active, [&]
        { panning.pullRotaryValues(); },
        "panning");
    SonvarDSPPanel dsp (rig.font);
    check (
        dsp, source.dsp, dsp.active, [&]
        { dsp.pullRotaryValues(); },
        "depth, sparkle and punch");
}

//==============================================================================
// The processor's on/off flag: notice, knobs and graph.

TEST (ProcessingPanelOnOff, AnOffProcessorShowsTheNoticeDisabledKnobsAndNoGraph)
{
    PanelHostRig rig;
    SonvarDeesserPanel panel (rig.font);
    rig.host (panel, rig.source().deesser, panel.settings);
    panel.active.set (true);

    auto image = renderComponent (panel);
    {
        // The inner scope ends this keeper before image is replaced by the second render.
        KeepRenderOnFailure keep (image, "off");
        // A lower bound and not an exact number, because how many pixels a text covers depends on
        // how its glyphs are rendered.
        EXPECT_GT (panelNoticePixels (image), 20);
        // This point lies 6 px right of and 10 px below the graph area's corner at (14, 70), on
        // the background beside the notice.
        EXPECT_TRUE (coloursClose (pixelAt (image, 20, 80), juce::Colours::black));
        EXPECT_FALSE (panel.graph->isVisible());
        // The casts give the braced list one element type, which the loop needs when the two
        // knobs' classes differ.
        for (auto* rotary : {(ParameterRotary*)panel.threshold.get(), (ParameterRotary*)panel.frequency.get()})
        {
            EXPECT_FALSE (rotary->isEnabled());
            EXPECT_NEAR (rotary->getAlpha(), 0.5f, 0.01f);
        }
    }

    // The flag travels through link, record and panel within this call, so the next render can
    // follow without running the message loop.
    rig.source().deesser.on.set (true);
    image = renderComponent (panel);
    KeepRenderOnFailure keep (image, "on");
    EXPECT_EQ (panelNoticePixels (image), 0);
    EXPECT_TRUE (panel.graph->isVisible());
    EXPECT_FALSE (panel.graph->getCurve().isEmpty());
    EXPECT_TRUE (panel.threshold->isEnabled());
}

TEST (ProcessingPanelOnOff, TheGateScrollsOnlyWhileItsProcessorIsOn)
{
    PanelHostRig rig;
    SonvarNoiseGatePanel panel (rig.font);
    rig.host (panel, rig.source().gate, panel.settings);
    panel.active.set (true);
    // Being active is not enough to start the scrolling; the processor's flag has to be on as
    // well.
    EXPECT_FALSE (panel.graph->isTimerRunning());
    rig.source().gate.on.set (true);
    EXPECT_TRUE (panel.graph->isTimerRunning());
    // The history has its full length as soon as the graph starts, before the first tick. The 196
    // px wide graph area gives 65 points.
    EXPECT_EQ (panel.graph->getHistory().size(), 65u);
    panel.level.set (0.5f);
    EXPECT_EQ (panel.graph->level.get(), 0.5f);
    rig.source().gate.on.set (false);
    EXPECT_FALSE (panel.graph->isTimerRunning());
}

TEST (ProcessingPanelLayout, SmallPanelsClipEveryPlaceToWhatIsLeft)
{
    PanelHostRig rig;
    SonvarCompressorPanel panel (rig.font);
    // Places are cut to the panel, and an origin outside moves to its edge. At 200 by 100 the
    // graph keeps 200 - 14 = 186 by 100 - 70 = 30; the knob's column at 236 lies beyond the edge,
    // so it lands at x 200 with width 0, and its height shrinks from 45 to 100 - 75 = 25. At 10 by
    // 10 both collapse to empty rectangles at the corner.
    const struct
    {
        int width, height;
        juce::Rectangle<int> graph, firstKnob;
    } cases[] = {
        {700, 300, {14, 70, 196, 205}, {236, 75, 163, 45}},
        {200, 100, {14, 70, 186, 30}, {200, 75, 0, 25}},
        {236, 75, {14, 70, 196, 5}, {236, 75, 0, 0}},
        {10, 10, {10, 10, 0, 0}, {10, 10, 0, 0}},
    };
    for (const auto& c : cases)
    {
        // The panel is neither linked nor active here: the layout depends on its size alone.
        panel.setSize (c.width, c.height);
        EXPECT_EQ (panel.getGraphArea(), c.graph) << c.width << "x" << c.height;
        EXPECT_EQ (panel.graph->getBounds(), c.graph) << c.width << "x" << c.height;
        EXPECT_EQ (panel.threshold->getBounds(), c.firstKnob) << c.width << "x" << c.height;
    }
    panel.setSize (700, 300);
    // Knob rows are 71 px apart and columns 210 px, so the third row starts at 75 + 142 = 217 and
    // the second column at 446.
    EXPECT_EQ (panel.gain->getBounds(), juce::Rectangle<int> (236, 75 + 2 * 71, 163, 45)); // alone in the third row
    EXPECT_EQ (panel.ratio->getBounds(), juce::Rectangle<int> (236 + 210, 75, 163, 45));
}

//==============================================================================
// Panel by panel.

TEST (ProcessingPanelKinds, TheLevorantGraphAlwaysDrawsRatioThree)
{
    PanelHostRig rig;
    // A value other than 3, set before linking, so a graph that took its ratio from the record at
    // activation would fail.
    rig.zantor.masterComp.ratio.set (10.0f);
    SonvarLevorantPanel panel (rig.font);
    rig.host (panel, rig.zantor.masterComp, panel.settings);
    panel.active.set (true);
    EXPECT_EQ (panel.graph->ratio.get(), 3.0f);
    rig.zantor.masterComp.ratio.set (1.5f);
    EXPECT_EQ (panel.graph->ratio.get(), 3.0f);
    // Shows that the graph does follow the record in other respects, so the constant ratio is not
    // the effect of a missing binding.
    rig.zantor.masterComp.threshold.set (-12.0f);
    EXPECT_EQ (panel.graph->threshold.get(), -12.0f);
}

TEST (ProcessingPanelKinds, EqualiserBandsFollowTheProcessorAndTheirOwnFlags)
{
    PanelHostRig rig;
    auto& eq = rig.source().eq;
    SonvarEQPanel panel (rig.font);
    rig.host (panel, eq, panel.settings);
    // The mid band's own flag is on while the processor is off, which proves that the processor's
    // flag overrides it.
    eq.midOn.set (true);
    panel.active.set (true);

    // Off: every switch disabled and dimmed, no knob usable.
    for (auto& band : panel.bands)
    {
        EXPECT_FALSE (band.toggle->isEnabled());
        EXPECT_NEAR (band.toggle->getAlpha(), 0.5f, 0.01f);
        EXPECT_NEAR (band.letter.getAlpha(), 0.5f, 0.01f);
        EXPECT_FALSE (band.frequency->isEnabled());
        EXPECT_FALSE (band.gain->isEnabled());
    }
    EXPECT_FALSE (panel.graph->isVisible());

    eq.on.set (true);
    EXPECT_TRUE (panel.graph->isVisible());
    // In the order low, mid, high: with the processor on, each band's own flag decides over its
    // knobs, while the switches are usable in all three.
    const bool expected[] = {false, true, false};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (panel.bands[i].toggle->isEnabled());
        EXPECT_EQ (panel.bands[i].toggle->getToggleState(), expected[i]) << i;
        EXPECT_EQ (panel.bands[i].frequency->isEnabled(), expected[i]) << i;
        EXPECT_EQ (panel.bands[i].q->isEnabled(), expected[i]) << i;
    }

    // A click on the low switch turns the band on in the model; the switch follows the model.
    panel.bands[0].toggle->triggerClick();
    // JUCE's triggerClick posts the click instead of performing it, so the loop has to run until
    // the flag arrives in the model. ASSERT ends the test if it does not, as the checks after it
    // depend on the flag.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return eq.lowOn.get(); }));
    EXPECT_TRUE (panel.bands[0].toggle->getToggleState());
    EXPECT_TRUE (panel.bands[0].gain->isEnabled());
    EXPECT_TRUE (panel.graph->lowEnabled.get());
}

TEST (ProcessingPanelKinds, HoldingGainBringsUpQInTheSameCellAndBack)
{
    PanelHostRig rig;
    SonvarEQPanel panel (rig.font);
    rig.host (panel, rig.source().eq, panel.settings);
    panel.active.set (true);
    auto& low = panel.bands[0];
    EXPECT_TRUE (low.gain->isVisible());
    EXPECT_FALSE (low.q->isVisible());
    // Gain and Q occupy the same rectangle, so exactly one of them may be visible at a time.
    EXPECT_EQ (low.gain->getBounds(), low.q->getBounds());
    EXPECT_EQ (low.gain->getBounds(), juce::Rectangle<int> (236 + 210, 75 + 2 * 71, 163, 45)); // bottom row

    // Calls the hold handler directly, with no mouse press or waiting time. The swap concerns this
    // band alone, and it works although the processor is off.
    low.gain->held();
    EXPECT_FALSE (low.gain->isVisible());
    EXPECT_TRUE (low.q->isVisible());
    for (size_t i = 1; i < 3; ++i)
        EXPECT_TRUE (panel.bands[i].gain->isVisible());

    low.q->held();
    EXPECT_TRUE (low.gain->isVisible());
    EXPECT_FALSE (low.q->isVisible());
}

TEST (ProcessingPanelKinds, ExciterTunesReachTheGraphAsShares)
{
    PanelHostRig rig;
    auto& exciter = rig.source().exciter;
    exciter.hxTune.set (600.0f);
    exciter.lxTune.set (312.0f);
    SonvarExciterPanel panel (rig.font);
    rig.host (panel, exciter, panel.settings);
    panel.active.set (true);
    // The graph takes a tune as its place within the range, from 0 to 1: 600 is the bottom for
    // hxTune and 312 the top for lxTune. The amount comes from the block's starting value.
    EXPECT_FLOAT_EQ (panel.graph->exciterTune.get(), 0.0f);
    EXPECT_FLOAT_EQ (panel.graph->bassTune.get(), 1.0f);
    EXPECT_FLOAT_EQ (panel.graph->exciterAmount.get(), 0.55f);

    // One flag of the processor switches both regions of the graph.
    exciter.on.set (true);
    EXPECT_TRUE (panel.graph->exciterEnabled.get());
    EXPECT_TRUE (panel.graph->bassEnabled.get());
    EXPECT_TRUE (panel.harmonics->isEnabled());
}

TEST (ProcessingPanelKinds, PanningShowsOneKnobForMonoAndTwoForStereo)
{
    PanelHostRig rig;
    SonvarPanningPanel panel (rig.font);
    rig.host (panel, rig.source().pan, panel.settings);
    EXPECT_TRUE (panel.pan->isVisible());
    EXPECT_FALSE (panel.left->isVisible());
    EXPECT_EQ (panel.pan->nameLabel.getText(), "PAN");

    panel.isStereo.set (true); // works while inactive too
    EXPECT_FALSE (panel.pan->isVisible());
    EXPECT_TRUE (panel.left->isVisible());
    EXPECT_TRUE (panel.right->isVisible());
    EXPECT_EQ (panel.left->nameLabel.getText(), "LEFT");
    EXPECT_EQ (panel.right->nameLabel.getText(), "RIGHT");
    EXPECT_TRUE (panel.graph->stereo.get());

    panel.active.set (true);
    // The model holds 0 to 100 and the graph shows -100 to 100 with the centre at 50: panl 0 gives
    // -100 and panr 100 gives 100. The label turns the sign into a side, so -100 reads "L: 100%".
    EXPECT_EQ (panel.graph->getLeftPercentage(), -100);
    EXPECT_EQ (panel.graph->getRightPercentage(), 100);
    EXPECT_EQ (panel.left->valueLabel.getText(), "L: 100%");

    panel.isStereo.set (false);
    EXPECT_TRUE (panel.pan->isVisible());
    EXPECT_FALSE (panel.right->isVisible());
    // Switching between mono and stereo changes which knobs are shown and leaves all three model
    // values alone.
    EXPECT_EQ (rig.source().pan.panl.get(), 0.0f);
    EXPECT_EQ (rig.source().pan.panr.get(), 100.0f);
    EXPECT_EQ (rig.source().pan.pan.get(), 50.0f);

    // "LEFT" at the span's left end, "RIGHT" ending 60 px before the right edge.
    EXPECT_EQ (panel.left->getBounds(), juce::Rectangle<int> (236 + 30, 75 + 50, 70, 110));
    EXPECT_EQ (panel.right->getBounds(), juce::Rectangle<int> (700 - 60 - 70, 75 + 50, 70, 110));
}

TEST (ProcessingPanelKinds, AHighPassPanelWithoutRoomForItsRowShowsNoKnob)
{
    PanelHostRig rig;
    SonvarHPFPanel panel (rig.font);
    // The knobs sit in the second row, 71 px below the top of the area, and get at most 45 px of
    // what remains: a height of 70 leaves 0, and 91 leaves 20.
    const struct
    {
        int controlsHeight, knobHeight;
    } cases[] = {{70, 0}, {0, 0}, {71 + 45, 45}, {71 + 20, 20}};
    for (const auto& c : cases)
    {
        // Called directly so that the height of the area can vary without the panel's size.
        panel.layoutControls ({236, 75, 464, c.controlsHeight});
        EXPECT_EQ (panel.frequency->getHeight(), c.knobHeight) << c.controlsHeight;
        EXPECT_EQ (panel.slope->getHeight(), c.knobHeight) << c.controlsHeight;
    }
    panel.setSize (700, 145); // a 70 px controls area
    EXPECT_EQ (panel.frequency->getHeight(), 0);
    // The row would start at 75 + 71 = 146, past the panel's bottom, so the knob is held at 145
    // with no height.
    EXPECT_EQ (panel.slope->getY(), 145);
}

TEST (ProcessingPanelKinds, TheDepthPanelGreysItsKnobsWhileProcessingIsOff)
{
    PanelHostRig rig;
    auto& dsp = rig.source().dsp;
    SonvarDSPPanel panel (rig.font);
    rig.host (panel, dsp, panel.settings);

    dsp.depth.set (40);
    panel.active.set (true);
    // These knobs work in the model's plain units, so 40 arrives as 40.0 and not as a position
    // between 0 and 1.
    EXPECT_EQ (panel.depth->getValue(), 40.0);
    for (auto* knob : {panel.depth.get(), panel.sparkle.get(), panel.punch.get()})
    {
        EXPECT_FALSE (knob->isEnabled());
        EXPECT_NEAR (knob->getAlpha(), 0.5f, 0.01f);
    }

    dsp.processing.set (true);
    EXPECT_TRUE (panel.punch->isEnabled());
    EXPECT_FLOAT_EQ (panel.punch->getAlpha(), 1.0f);

    panel.active.set (false);
    dsp.sparkle.set (70);
    // The change made while inactive reaches the record but not the knob, which catches up on the
    // next activation.
    EXPECT_EQ (panel.sparkle->getValue(), 0.0);
    panel.active.set (true);
    EXPECT_EQ (panel.sparkle->getValue(), 70.0);

    panel.punch->setValue (33.0, juce::sendNotificationSync);
    panel.pullRotaryValues();
    EXPECT_EQ (dsp.punch.get(), 33);

    // Knobs 68 wide at 0, 141 and 282; an empty arc at 0, a full ring at 100.
    panel.setSize (400, 92);
    EXPECT_EQ (panel.sparkle->getBounds(), juce::Rectangle<int> (141, 0, 68, 92));
    dsp.depth.set (0);
    // Renders the knob by itself, so the pixel coordinates count from its own corner.
    auto image = renderComponent (*panel.depth);
    KeepRenderOnFailure keepEmpty (image, "depth 0");
    const juce::Colour lime (0xffbdff00u);
    EXPECT_FALSE (coloursClose (pixelAt (image, 2, 34), lime, 24));
    dsp.depth.set (100);
    image = renderComponent (*panel.depth);
    KeepRenderOnFailure keepFull (image, "depth 100");
    // The middles of the left, top, right and bottom sides of a 68 px ring, 34 being half its
    // width. The left one is the point that had to be free of lime at 0.
    for (auto [x, y] : {std::pair{2, 34}, {34, 2}, {65, 34}, {34, 65}})
        EXPECT_TRUE (coloursClose (pixelAt (image, x, y), lime, 24)) << x << "," << y;
}
