#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>

// Effects hold their parameters as normalised values from 0 to 1; the parameter classes
// below turn them into the engineering values (dB, ratio, time constants) that the
// processing reads from these small records.

/** A level in dB over a range: normalised x gives minDb + x × rangeDb. */
struct DecibelControl
{
    float normalised = 0.0f;
    float minDb = 0.0f;
    float rangeDb = 0.0f;
    float dB = 0.0f;
    float linear = 1.0f;
};

/** A ratio of 1 to 10 (1 + 9x²) held as the slope 1 − 1/ratio. */
struct RatioControl
{
    float normalised = 0.0f;
    float slope = 0.0f;
};

/** An attack of 0.1 ms to 10 ms as a per-sample coefficient. */
struct AttackControl
{
    float sampleRate = 48000.0f;
    float coefficient = 1.0f;
    float normalised = 0.0f;
};

/** A release of 50 ms to 2 s as a per-sample coefficient and a fall per sample. */
struct ReleaseControl
{
    int32_t mode = 2;
    float sampleRate = 48000.0f;
    float normalised = 0.0f;
    float coefficient = 0.0f;
    float stepDb = 0.01f;
};

/** Returns -100 below 10^-5, else 20 log10 of the magnitude. */
float gainToDecibels (float magnitude) noexcept;

/** Applies a normalised value to a dB record (dB and linear follow). */
void setDecibelControl (DecibelControl& control, float normalised) noexcept;
/** Applies a normalised value to a ratio record (slope follows). */
void setRatioControl (RatioControl& control, float normalised) noexcept;
/** Recomputes the attack coefficient from the normalised time and the record's rate. */
void updateAttackControl (AttackControl& control) noexcept;
/** Recomputes the release coefficient from the normalised time and the record's rate. */
void updateReleaseControl (ReleaseControl& control) noexcept;

/** Common answers of the effect parameters: a name cut to the asked length, no label. */
class FxParameterBase : public juce::AudioProcessorParameter
{
public:
    /** Keeps the name and the default; the value starts at the default. */
    FxParameterBase (juce::String parameterName, float defaultNormalised);

    /** Returns the current normalised value. */
    float getValue() const override { return value; }
    /** Returns the default normalised value. */
    float getDefaultValue() const override { return defaultValue; }
    /** Returns the name cut to at most maximumLength characters. */
    juce::String getName (int maximumLength) const override { return name.substring (0, maximumLength); }
    /** Returns an empty label. */
    juce::String getLabel() const override { return {}; }
    /** Returns 0: texts are not parsed. */
    float getValueForText (const juce::String&) const override { return 0.0f; }

protected:
    juce::String name;
    float defaultValue = 0.0f;
    float value = 0.0f;
};

/** A parameter that hands each new value to a callback ("Bypass"). */
class FxParameter : public FxParameterBase
{
public:
    FxParameter (juce::String parameterName, std::function<void (float)> onChange);
    /** Stores x, then calls the callback with it. */
    void setValue (float x) override;

private:
    std::function<void (float)> callback;
};

/** A dB parameter over a DecibelControl ("Threshold", "Gain"). */
class DecibelControlParameter : public FxParameterBase
{
public:
    DecibelControlParameter (juce::String parameterName, DecibelControl& control, float defaultNormalised);
    void setValue (float x) override;

private:
    DecibelControl& record;
};

/** "Ratio" over a RatioControl. */
class RatioParameter : public FxParameterBase
{
public:
    explicit RatioParameter (RatioControl& control);
    void setValue (float x) override;

private:
    RatioControl& record;
};

/** "Attack" over an AttackControl. */
class AttackParameter : public FxParameterBase
{
public:
    explicit AttackParameter (AttackControl& control);
    void setValue (float x) override;

private:
    AttackControl& record;
};

/** "Release" over a ReleaseControl. */
class ReleaseParameter : public FxParameterBase
{
public:
    explicit ReleaseParameter (ReleaseControl& control);
    void setValue (float x) override;

private:
    ReleaseControl& record;
};

/** "Knee": above 0.5 a soft knee of 10 dB, else a hard knee of 1 dB. */
class CompressorKneeParameter : public FxParameterBase
{
public:
    CompressorKneeParameter (bool& softKnee, float& kneeWidthDb);
    void setValue (float x) override;

private:
    bool& soft;
    float& widthDb;
};
