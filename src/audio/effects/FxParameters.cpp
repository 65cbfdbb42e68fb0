/*
 * Turns normalised values from 0 to 1 into the figures that audio code reads: decibels, linear
 * gain, ratio slope and per-sample coefficients. A setValue stores x for getValue, then passes it
 * to a callback or writes the derived figures through references, whose targets must outlive the
 * parameter. Constructors only bind those references, so the derived figures follow with the first
 * setValue. x is used as given, without clamping.
 */
#include "audio/effects/FxParameters.h"

#include <cmath>

float gainToDecibels (float magnitude) noexcept
{
    // The branches meet without a step, as 1.0e-5 is itself -100 dB; a magnitude of 0 never
    // reaches log10.
    return magnitude < 1.0e-5f ? -100.0f : 20.0f * std::log10 (magnitude);
}

void setDecibelControl (DecibelControl& c, float x) noexcept
{
    c.normalised = x;
    c.dB = c.minDb + x * c.rangeDb;
    c.linear = std::pow (10.0f, c.dB / 20.0f);
}

void setRatioControl (RatioControl& c, float x) noexcept
{
    c.normalised = x;
    // x = 0 gives slope 0, x = 1/3 gives ratio 2 and slope 0.5, x = 1 gives ratio 10 and slope
    // 0.9.
    c.slope = 1.0f - 1.0f / (1.0f + 9.0f * x * x);
}

void updateAttackControl (AttackControl& c) noexcept
{
    const float seconds = 0.0001f * std::pow (100.0f, c.normalised);
    // At 48000 Hz, x = 0 is 4.8 samples and 8 / 4.8 is capped at 1; x = 1 is 480 samples, about
    // 0.017.
    c.coefficient = std::min (8.0f / (seconds * c.sampleRate), 1.0f);
}

void updateReleaseControl (ReleaseControl& c) noexcept
{
    const float samples = 0.05f * std::pow (40.0f, c.normalised) * c.sampleRate;
    // Makes (1 - coefficient)^samples equal 0.01, so 1% of a step is left after the release time.
    c.coefficient = 1.0f - std::pow (10.0f, -2.0f / samples);
    c.stepDb = 0.01f;
}

FxParameterBase::FxParameterBase (juce::String parameterName, float defaultNormalised)
    : name (std::move (parameterName))
    , defaultValue (defaultNormalised)
    , value (defaultNormalised)
{
}

FxParameter::FxParameter (juce::String parameterName, std::function<void (float)> onChange)
    : FxParameterBase (std::move (parameterName), 0.0f)
    , callback (std::move (onChange))
{
}

void FxParameter::setValue (float x)
{
    value = x;
    if (callback)
        callback (x);
}

DecibelControlParameter::DecibelControlParameter (juce::String parameterName, DecibelControl& control, float defaultNormalised)
    : FxParameterBase (std::move (parameterName), defaultNormalised)
    , record (control)
{
}

void DecibelControlParameter::setValue (float x)
{
    value = x;
    setDecibelControl (record, x);
}

RatioParameter::RatioParameter (RatioControl& control)
    : FxParameterBase ("Ratio", 0.0f)
    , record (control)
{
}

void RatioParameter::setValue (float x)
{
    value = x;
    setRatioControl (record, x);
}

AttackParameter::AttackParameter (AttackControl& control)
    : FxParameterBase ("Attack", 0.0f)
    , record (control)
{
}

void AttackParameter::setValue (float x)
{
    value = x;
    record.normalised = x;
    updateAttackControl (record);
}

ReleaseParameter::ReleaseParameter (ReleaseControl& control)
    : FxParameterBase ("Release", 0.0f)
    , record (control)
{
}

void ReleaseParameter::setValue (float x)
{
    value = x;
    record.normalised = x;
    updateReleaseControl (record);
}

CompressorKneeParameter::CompressorKneeParameter (bool& softKnee, float& kneeWidthDb)
    : FxParameterBase ("Knee", 0.0f)
    , soft (softKnee)
    , widthDb (kneeWidthDb)
{
}

void CompressorKneeParameter::setValue (float x)
{
    value = x;
    // Exactly 0.5 is still the hard knee.
    soft = x > 0.5f;
    widthDb = soft ? 10.0f : 1.0f;
}
