#include "ui/console/processors/MasterProcessorRotary.h"

#include "ui/console/processors/VoiceEffectEditor.h"

#include <cmath>

void setUpMasterRotary (juce::Component& parent, juce::Slider& slider, TdSyncEffects::ParameterProperty<>& property,
                        juce::LookAndFeel& look, RecordBinding& binding,
                        SyncPropertyBase<float>::Listener& listener)
{
    binding.listen (property, listener);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRotaryParameters (juce::MathConstants<float>::pi, 3.0f * juce::MathConstants<float>::pi, true);
    // The float step (0.01f is 0.0099999998) would leave the top of the range unreachable.
    slider.setRange (0.0, 1.0, 1.0 / std::round (1.0 / (double)property.step));
    slider.setOpaque (false);
    slider.setLookAndFeel (&look);
    parent.addAndMakeVisible (slider);

    // Only a gesture notifies: showing a console value never comes back here.
    slider.onValueChange = [&slider, &property]
    {
        const auto value = (float)slider.getValue();
        if (value != property.get())
            property.setAsync (value);
    };
}

void showMasterRotary (juce::Slider& slider, const TdSyncEffects::ParameterProperty<>& property)
{
    showOnRotary (slider, property.get());
}
