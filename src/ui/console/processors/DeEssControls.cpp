/*
 * Links six rotaries with the de-esser's float properties and dims the panel when the de-esser is
 * off. Values flow through `binding`, one link per rotary; the on/off state has its own
 * connection, which leads to applyEnabled().
 */
#include "ui/console/processors/DeEssControls.h"

#include "ui/console/processors/ProcessorPanelLook.h"

using namespace ProcessorPanels;

DeEssControls::DeEssControls (DeEsserProperties& d)
    : thresholdRotary (std::make_unique<ParameterRotary> (rotaryName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight))
    , ratioRotary (std::make_unique<RatioRotary> (rotaryName ("RATIO"), 1.0f, 10.0f, ":1"))
    , attackRotary (std::make_unique<AttackRotary> (rotaryName ("ATTACK"), 0.1f, 10.0f, "ms"))
    , releaseRotary (std::make_unique<AttackRotary> (rotaryName ("RELEASE"), 50.0f, 2000.0f, "ms"))
    , gainRotary (std::make_unique<ParameterRotary> (rotaryName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight))
    , frequencyRotary (std::make_unique<AttackRotary> (rotaryName ("FREQUENCY"), 1000.0f, 8000.0f, "Hz"))
    , deEsser (d)
{
    setOpaque (false);
    // The table keeps each rotary beside its property. The properties share one type, so a wrong
    // pairing here would tie a knob to another parameter without a compile error.
    const std::pair<ParameterRotary*, Property_Base<float>*> bound[] = {
        {thresholdRotary.get(), &deEsser.threshold}, {ratioRotary.get(), &deEsser.ratio}, {attackRotary.get(), &deEsser.attack}, {releaseRotary.get(), &deEsser.release}, {gainRotary.get(), &deEsser.gain}, {frequencyRotary.get(), &deEsser.frequency}};
    for (auto& [rotary, member] : bound)
    {
        styleProcessorRotary (*rotary);
        addAndMakeVisible (*rotary);
    }
    for (auto& [rotary, member] : bound)
        binding.link (*member, rotary->value);

    enabledConnection = deEsser.on.changed.connect ([this] (bool on)
                                                    { applyEnabled (on); });
    // The signal reports changes only; a de-esser that is already off has to dim the panel now.
    applyEnabled (deEsser.on.get());
}

DeEssControls::~DeEssControls()
{
    // Both hold on to this panel or its rotaries, so they are cut while the rotaries still exist.
    enabledConnection.disconnect();
    binding.clear();
}

void DeEssControls::applyEnabled (bool on)
{
    // The whole panel dims, not each rotary.
    applySwitchedOff (on, {thresholdRotary.get(), ratioRotary.get(), attackRotary.get(), releaseRotary.get(), gainRotary.get(), frequencyRotary.get()}, {this});
}

void DeEssControls::resized()
{
    placeOnGrid (getWidth(), getHeight(), {thresholdRotary.get(), attackRotary.get(), gainRotary.get()},
                 {ratioRotary.get(), releaseRotary.get(), frequencyRotary.get()});
}
