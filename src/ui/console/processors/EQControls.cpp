/*
 * Edits three equaliser bands, each with a frequency rotary and one further place shared by gain
 * and Q. The nine values are linked to the equaliser's properties, while a mode per band decides
 * which of gain and Q is visible. A double click or a long press on the visible one sets the
 * band's other mode, and the mode's change signal then calls the show method that swaps the
 * rotaries. The hold is timed by a timer that a drag or the release cancels.
 */
#include "ui/console/processors/EQControls.h"

#include "ui/console/processors/ProcessorPanelLook.h"

#include <tuple>

using namespace ProcessorPanels;

namespace
{
// The values index `modes`, so the order is high, mid, low and not the low-to-high order in which
// the constructor builds the rotaries.
enum Band
{
    highBand = 0,
    midBand = 1,
    lowBand = 2
};
} // namespace

EQControls::EQControls (EqualiserProperties& eq, BandModes& eqBandModes)
    : lowBellRotary (std::make_unique<FrequencyRotary> (rotaryName ("LOW BELL"), 20.0f, 200.0f, "Hz"))
    , lowGainRotary (std::make_unique<ParameterRotaryWithHold> (rotaryName ("LOW GAIN"), -12.0f, 12.0f, "dB"))
    , lowQRotary (std::make_unique<ParameterRotaryWithHold> (rotaryName ("LOW Q"), 0.1f, 10.0f, ""))
    , midBellRotary (std::make_unique<FrequencyRotary> (rotaryName ("MID BELL"), 200.0f, 2000.0f, "Hz"))
    , midGainRotary (std::make_unique<ParameterRotaryWithHold> (rotaryName ("MID GAIN"), -12.0f, 12.0f, "dB"))
    , midQRotary (std::make_unique<ParameterRotaryWithHold> (rotaryName ("MID Q"), 0.1f, 10.0f, ""))
    , highBellRotary (std::make_unique<FrequencyRotary> (rotaryName ("HIGH BELL"), 2000.0f, 12000.0f, "Hz"))
    , highGainRotary (std::make_unique<ParameterRotaryWithHold> (rotaryName ("HIGH GAIN"), -12.0f, 12.0f, "dB"))
    , highQRotary (std::make_unique<ParameterRotaryWithHold> (rotaryName ("HIGH Q"), 0.1f, 10.0f, ""))
    , equaliser (eq)
    , modes (eqBandModes)
{
    setOpaque (false);
    for (ParameterRotary* r : std::initializer_list<ParameterRotary*>{lowBellRotary.get(), lowGainRotary.get(), lowQRotary.get(), midBellRotary.get(), midGainRotary.get(),
                                                                      midQRotary.get(), highBellRotary.get(), highGainRotary.get(), highQRotary.get()})
        styleProcessorRotary (*r);

    // Gain and Q take part in the mode change and the bell rotaries do not, so those get no
    // listener. `true` includes presses on components inside a rotary.
    for (ParameterRotary* r : std::initializer_list<ParameterRotary*>{lowGainRotary.get(), lowQRotary.get(), midGainRotary.get(), midQRotary.get(), highGainRotary.get(), highQRotary.get()})
        r->addMouseListener (this, true);

    addAndMakeVisible (*lowBellRotary);
    addAndMakeVisible (*midBellRotary);
    addAndMakeVisible (*highBellRotary);
    for (ParameterRotary* r : std::initializer_list<ParameterRotary*>{lowGainRotary.get(), lowQRotary.get(), midGainRotary.get(), midQRotary.get(), highGainRotary.get(), highQRotary.get()})
        addChildComponent (*r);

    applyBandStates();
    showHighMode (modes[highBand].get());
    showMidMode (modes[midBand].get());
    showLowMode (modes[lowBand].get());

    binding.link (equaliser.lowFrequency, lowBellRotary->value);
    binding.link (equaliser.lowGain, lowGainRotary->value);
    binding.link (equaliser.lowQ, lowQRotary->value);
    binding.link (equaliser.midFrequency, midBellRotary->value);
    binding.link (equaliser.midGain, midGainRotary->value);
    binding.link (equaliser.midQ, midQRotary->value);
    binding.link (equaliser.highFrequency, highBellRotary->value);
    binding.link (equaliser.highGain, highGainRotary->value);
    binding.link (equaliser.highQ, highQRotary->value);

    const auto bandStates = [this] (bool)
    { applyBandStates(); };
    connections[0] = equaliser.on.changed.connect (bandStates);
    connections[1] = equaliser.lowOn.changed.connect (bandStates);
    connections[2] = equaliser.midOn.changed.connect (bandStates);
    connections[3] = equaliser.highOn.changed.connect (bandStates);
    connections[4] = modes[highBand].changed.connect ([this] (EQParamMode m)
                                                      { showHighMode (m); });
    connections[5] = modes[midBand].changed.connect ([this] (EQParamMode m)
                                                     { showMidMode (m); });
    connections[6] = modes[lowBand].changed.connect ([this] (EQParamMode m)
                                                     { showLowMode (m); });
}

EQControls::~EQControls()
{
    for (auto& c : connections)
        c.disconnect();
    binding.clear();
    cancelHold();
    for (ParameterRotary* r : std::initializer_list<ParameterRotary*>{lowGainRotary.get(), lowQRotary.get(), midGainRotary.get(), midQRotary.get(), highGainRotary.get(), highQRotary.get()})
        r->removeMouseListener (this);
    stopTimer();
}

// A band counts as on when both the whole equaliser and the band are on; with the equaliser off, a
// band left on is still shown as switched off.
void EQControls::applyBandStates()
{
    const auto whole = equaliser.on.get();
    applySwitchedOff (whole && equaliser.lowOn.get(), {lowBellRotary.get(), lowGainRotary.get(), lowQRotary.get()});
    applySwitchedOff (whole && equaliser.midOn.get(), {midBellRotary.get(), midGainRotary.get(), midQRotary.get()});
    applySwitchedOff (whole && equaliser.highOn.get(), {highBellRotary.get(), highGainRotary.get(), highQRotary.get()});
}

// Mode 0 shows the gain and mode 1 the Q; the mid and high bands work alike.
void EQControls::showLowMode (EQParamMode m)
{
    lowGainRotary->setVisible (m == 0);
    lowQRotary->setVisible (m == 1);
}

void EQControls::showMidMode (EQParamMode m)
{
    midGainRotary->setVisible (m == 0);
    midQRotary->setVisible (m == 1);
}

void EQControls::showHighMode (EQParamMode m)
{
    highGainRotary->setVisible (m == 0);
    highQRotary->setVisible (m == 1);
}

// Finds the rotary that is `c` or contains it and returns a function that sets the opposite mode:
// a press on the low gain gives mode 1, on the low Q mode 0. An empty function comes back when `c`
// belongs to none of the six.
std::function<void()> EQControls::modeChangeFor (const juce::Component* c)
{
    const std::tuple<juce::Component*, int, EQParamMode> table[] = {
        {lowGainRotary.get(), lowBand, EQParamMode (1)}, {lowQRotary.get(), lowBand, EQParamMode (0)}, {midGainRotary.get(), midBand, EQParamMode (1)}, {midQRotary.get(), midBand, EQParamMode (0)}, {highGainRotary.get(), highBand, EQParamMode (1)}, {highQRotary.get(), highBand, EQParamMode (0)}};
    for (const auto& [rotary, band, mode] : table)
        if (c == rotary || rotary->isParentOf (c))
            return [this, b = band, m = mode]
            { modes[(size_t)b].set (m); };
    return {};
}

void EQControls::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto change = modeChangeFor (e.originalComponent))
        change();
}

void EQControls::mouseDown (const juce::MouseEvent& e)
{
    if (auto change = modeChangeFor (e.originalComponent))
        holdAction = std::move (change);
    holdElapsed = 0;
    startTimer (holdTickMs);
}

void EQControls::mouseDrag (const juce::MouseEvent& e)
{
    // A slight tremor of up to 5 pixels keeps the hold alive; at 6 the press counts as turning the
    // rotary.
    if (juce::roundToInt (e.getDistanceFromDragStart()) > 5)
        cancelHold();
}

void EQControls::mouseUp (const juce::MouseEvent&)
{
    cancelHold();
}

void EQControls::timerCallback()
{
    // The test comes before the addition, so the limit has to be exceeded by earlier ticks: with
    // ticks of 100 and a limit of 500, say, the seventh tick sees 600 and fires.
    if (holdElapsed > holdMs)
    {
        // Stopped before the action runs, so one press changes the mode once.
        stopTimer();
        holdElapsed = 0;
        // The action stays set until the release cancels the hold.
        holdAction();
        return;
    }
    holdElapsed += holdTickMs;
}

void EQControls::cancelHold()
{
    if (isTimerRunning())
        stopTimer();
    holdElapsed = 0;
    // An action that does nothing, not an empty function: timerCallback() calls it unchecked, and
    // an empty std::function would throw.
    holdAction = [] {};
}

void EQControls::resized()
{
    // Gain and Q of a band share one cell; only one of them shows.
    const int W = getWidth(), H = getHeight();
    // The second call passes no first group and lists the Qs in the same high, mid, low order as
    // the gains, which puts each Q on its band's gain.
    placeOnGrid (W, H, {highBellRotary.get(), midBellRotary.get(), lowBellRotary.get()}, {highGainRotary.get(), midGainRotary.get(), lowGainRotary.get()});
    placeOnGrid (W, H, {}, {highQRotary.get(), midQRotary.get(), lowQRotary.get()});
}
