#pragma once

#include "core/OutputDeviceInfo.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** The output device's callback: pulls the player's audio into the device's buffers.

    PlayerType is the engine's file player; anything with renderAudio (juce::AudioBuffer<float>&)
    that adds its audio into a cleared buffer on the audio thread. The callback allocates
    nothing and takes no lock of its own.
*/
template <typename PlayerType>
class CorvaneAudioCallback final : public juce::AudioIODeviceCallback
{
public:
    /** Refers to the engine's device figures and player; owns neither. */
    CorvaneAudioCallback (OutputDeviceInfo& info, PlayerType& filePlayer)
        : deviceInfo (info)
        , player (filePlayer)
    {
    }

    /** Clears every output channel, then lets the player add its audio; input is ignored. */
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData, int numOutputChannels,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        juce::AudioBuffer<float> buffer (outputChannelData, numOutputChannels, numSamples);
        buffer.clear();
        player.renderAudio (buffer);
    }

    /** Takes the starting device's sample rate and buffer size. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        if (device == nullptr)
            return;
        deviceInfo.sampleRate.set (device->getCurrentSampleRate());
        deviceInfo.bufferSize.set (static_cast<int64_t> (device->getCurrentBufferSizeSamples()));
    }

    void audioDeviceStopped() override {}

private:
    OutputDeviceInfo& deviceInfo;
    PlayerType& player;
};
