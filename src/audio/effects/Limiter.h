#pragma once

#include "sync/Property.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <tuple>
#include <vector>

/** A sample-by-sample peak limiter with a look-ahead of 32 samples: the gain for each
    output sample comes from the input 32 samples ahead, so it is down before a peak
    arrives. The output is therefore 32 samples late; the first 32 samples of a fresh
    limiter are zeros.

    One thread: the exporter creates, configures and runs it on its worker thread (hence
    the locking property form). Processing allocates nothing.
*/
class Limiter
{
public:
    /** Four normalised values from 0 to 1. */
    struct Params
    {
        float inputGain = 0.5f; ///< detection gain: -12 dB + 24 dB × value
        float ceiling = 1.0f;   ///< output ceiling: -20 dB + 20 dB × value
        float attack = 0.0f;    ///< 10^(2 × value) × 0.1 ms
        float release = 0.0f;   ///< 40^value × 50 ms

        auto tie() const { return std::tie (inputGain, ceiling, attack, release); }
    };

    /** The samples the output lags behind the input. */
    static constexpr int lookAhead = 32;

    Limiter();

    /** The parameters; a change recomputes the derived values. */
    Property_Base<std::recursive_mutex, Params> params;
    /** The sample rate; 0 until set (the derived values use 48000 until then). */
    Property_Base<std::recursive_mutex, double> sampleRate{0.0};
    /** The channel count; a change makes fresh delay lines. */
    Property_Base<std::recursive_mutex, uint64_t> numChannels{uint64_t{0}};

    /** Limits the buffer in place; it must have numChannels channels (extra ones are left
        alone, missing ones are not read). */
    void process (juce::AudioBuffer<float>& buffer);

    /** Returns the gain for one peak value and advances the envelope (one sample). */
    float computeGain (float peak) noexcept;

    /** Derived values, for checks. */
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getFallPerSample() const noexcept { return fallPerSample; }
    float getInputGainDb() const noexcept { return inputGainDb; }
    float getCeilingDb() const noexcept { return ceilingDb; }
    float getEnvelopeDb() const noexcept { return envelopeDb; }
    float getAverageDb() const noexcept { return averageDb; }

private:
    void setParams (const Params& p);
    void setSampleRate (double fs);
    void setNumChannels (uint64_t channels);
    void updateAttack();
    void updateRelease();

    float inputGainNormalised = 0.5f, inputGainOffset = -12.0f, inputGainSpan = 24.0f, inputGainDb = 0.0f;
    float attackRate = 48000.0f, attackCoefficient = 1.0f, attackNormalised = 0.0f;
    int32_t releaseFormula = 1;
    float releaseRate = 48000.0f, releaseNormalised = 0.0f, releaseSmoothing = 0.5f, fallPerSample = 0.0f;
    float ceilingNormalised = 1.0f, ceilingOffset = -20.0f, ceilingSpan = 20.0f, ceilingDb = 0.0f;
    float envelopeDb = 0.0f;
    float averageDb = 0.0f;
    float holdDb = 0.0f;
    uint8_t writeIndex = 0;
    std::vector<std::array<float, 64>> delayLines;

    sigslot::scoped_connection paramsConnection, rateConnection, channelsConnection;
};
