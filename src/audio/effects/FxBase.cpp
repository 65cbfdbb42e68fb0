/*
 * Gives an effect its bypass switch, its fade target and default processing hooks. A change of
 * parameter 0 sets bypass, whose signal calls updateBypass, and that moves the smoother's target;
 * the fade itself is left to the effect's processing.
 */
#include "audio/effects/FxBase.h"

Bypassable::Bypassable()
{
    bypassConnection = bypass.changed.connect ([this] (bool)
                                               { updateBypass(); });
}

void Bypassable::updateBypass()
{
    const float goal = bypass.get() ? 1.0f : 0.0f;
    if (smoother.target.get() != goal)
        smoother.target.set (goal);
}

FxBase::FxBase (juce::String effectName)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::mono(), true)
                                .withOutput ("Output", juce::AudioChannelSet::mono(), true))
    , name (std::move (effectName))
{
    addParameter (new FxParameter ("Bypass", [this] (float x)
                                   { bypass.set (x > 0.5f); }));
}

void FxBase::process (juce::AudioBuffer<float>&, juce::AudioBuffer<float>&)
{
}

void FxBase::setSampleRate (double fs)
{
    if (fs != 0.0)
        smoother.setSampleRate (fs);
}

void FxBase::setBlockSize (int32_t)
{
}

void FxBase::prepareToPlay (double fs, int blockSize)
{
    setSampleRate (fs);
    setBlockSize (blockSize);
}

void FxBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Input and output are the same buffer, so an override of process must work in place.
    process (buffer, buffer);
}

juce::AudioProcessorParameter* FxBase::getBypassParameter() const
{
    const auto& parameters = getParameters();
    // Index 0 holds because the constructor registers the bypass before a subclass can add its own
    // parameters.
    return parameters.isEmpty() ? nullptr : parameters.getUnchecked (0);
}
