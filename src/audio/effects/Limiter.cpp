/*
 * Limits audio in place with one gain shared by all channels, so their balance is kept. Property
 * changes reach the setters through the connections made in the constructor, and the setters
 * refresh the derived values that processing reads. For each sample, process stores the input in
 * the delay lines, passes the largest magnitude to computeGain and applies the result to older
 * audio. The envelope and write position carry over from one buffer to the next.
 */
#include "audio/effects/Limiter.h"

#include <algorithm>
#include <cmath>

Limiter::Limiter()
{
    paramsConnection = params.changed.connect ([this] (const Params& p)
                                               { setParams (p); });
    rateConnection = sampleRate.changed.connect ([this] (double fs)
                                                 { setSampleRate (fs); });
    channelsConnection = numChannels.changed.connect ([this] (uint64_t n)
                                                      { setNumChannels (n); });
    // setSampleRate is not called here: the property starts at 0, which would make releaseSamples
    // 0 and fallPerSample infinite.
    setParams (params.get());
    setNumChannels (numChannels.get());
}

void Limiter::updateAttack()
{
    const float seconds = std::pow (10.0f, 2.0f * attackNormalised) * 0.0001f;
    attackCoefficient = std::min (1.0f, 8.0f / (seconds * attackRate));
}

void Limiter::updateRelease()
{
    const float releaseSamples = std::pow (10.0f, std::log10 (40.0f) * releaseNormalised) * 0.05f * releaseRate;
    releaseSmoothing = 0.5f;
    // The held level falls 7 dB per release time: at 48000 Hz and release 0, 7 / 2400 or about
    // 0.003 dB a sample.
    fallPerSample = 7.0f / releaseSamples;
}

void Limiter::setParams (const Params& p)
{
    attackNormalised = p.attack;
    updateAttack();
    releaseNormalised = p.release;
    updateRelease();
    inputGainNormalised = p.inputGain;
    inputGainDb = p.inputGain * inputGainSpan + inputGainOffset;
    ceilingNormalised = p.ceiling;
    ceilingDb = p.ceiling * ceilingSpan + ceilingOffset;
}

void Limiter::setSampleRate (double fs)
{
    attackRate = releaseRate = (float)fs;
    updateAttack();
    updateRelease();
}

void Limiter::setNumChannels (uint64_t channels)
{
    delayLines.assign ((size_t)channels, std::array<float, 64>{});
}

float Limiter::computeGain (float peak) noexcept
{
    const float level = peak < 1.0e-5f ? -100.0f : 20.0f * std::log10 (peak);
    // Counts from 1 dB under full scale. With inputGainDb 0, ceilingDb 0 and an attack coefficient
    // of 1, a peak of 1.0 gives over = 1 and a gain of -1 dB, about 0.89.
    const float over = std::max (0.0f, level + inputGainDb + 1.0f);

    if (over >= averageDb)
        averageDb = averageDb * 0.9999f + over * 0.0001f;
    else
        averageDb = averageDb * 0.99995f + over * 0.00005f;

    if (over >= envelopeDb)
    {
        envelopeDb = (1.0f - attackCoefficient) * envelopeDb + attackCoefficient * over;
        holdDb = envelopeDb;
    }
    else
    {
        // The envelope closes half its distance to holdDb, which then falls in a straight line but
        // not below the slow average, so sustained loud passages recover less far.
        envelopeDb = (1.0f - releaseSmoothing) * envelopeDb + releaseSmoothing * holdDb;
        holdDb -= fallPerSample;
        if (averageDb > holdDb)
            holdDb = averageDb;
    }
    return std::pow (10.0f, (ceilingDb - envelopeDb) / 20.0f);
}

void Limiter::process (juce::AudioBuffer<float>& buffer)
{
    const int channels = std::min (buffer.getNumChannels(), (int)delayLines.size());
    const int n = buffer.getNumSamples();
    auto* const* data = buffer.getArrayOfWritePointers();

    for (int i = 0; i < n; ++i)
    {
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c)
        {
            const float x = data[c][i];
            delayLines[(size_t)c][writeIndex] = x;
            peak = std::max (peak, std::abs (x));
        }
        const float g = computeGain (peak);
        // The mask wraps within the 64 slots: writeIndex 5 gives -27 & 63 = 37, the slot written
        // 32 samples ago.
        const uint8_t readIndex = (uint8_t)((writeIndex - lookAhead) & 63);
        for (int c = 0; c < channels; ++c)
            data[c][i] = g * delayLines[(size_t)c][readIndex];
        writeIndex = (uint8_t)((writeIndex + 1) & 63);
    }
    buffer.setNotClear();
}
