#include "core/CorvaneAudioCallback.h"
#include "emulators/audio/TestAudioDeviceType.h"

#include <gtest/gtest.h>

namespace
{
/** Stands in for the file player's render path: adds a constant when it has a recording. */
struct TonePlayer
{
    float level = 0.0f;
    int calls = 0;
    int channels = 0, samples = 0;

    void renderAudio (juce::AudioBuffer<float>& buffer)
    {
        ++calls;
        channels = buffer.getNumChannels();
        samples = buffer.getNumSamples();
        if (level != 0.0f)
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < samples; ++i)
                    buffer.addSample (ch, i, level);
    }
};

class CorvaneAudioCallbackTest : public ::testing::Test
{
protected:
    CorvaneAudioCallbackTest()
    {
        system->outputs = {{"Speakers"}};
        manager.addAudioDeviceType (std::make_unique<emulators::TestAudioDeviceType> (system));

        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = "Speakers";
        setup.sampleRate = 48000.0;
        setup.bufferSize = 512;
        setup.outputChannels.setRange (0, 2, true);
        setup.useDefaultOutputChannels = true;
        setup.useDefaultInputChannels = true;
        EXPECT_EQ (manager.initialise (0, 2, nullptr, false, {}, &setup), juce::String());
    }

    ~CorvaneAudioCallbackTest() override { manager.removeAudioCallback (&callback); }

    emulators::TestAudioDevice& device() { return *dynamic_cast<emulators::TestAudioDevice*> (manager.getCurrentAudioDevice()); }

    std::shared_ptr<emulators::TestAudioSystem> system = std::make_shared<emulators::TestAudioSystem>();
    juce::AudioDeviceManager manager;
    OutputDeviceInfo info;
    TonePlayer player;
    CorvaneAudioCallback<TonePlayer> callback{info, player};
};
} // namespace

TEST_F (CorvaneAudioCallbackTest, StartingDeviceHandsItsRateAndBufferSizeToTheDeviceFigures)
{
    int rateChanges = 0;
    sigslot::scoped_connection c = info.sampleRate.changed.connect ([&] (double)
                                                                    { ++rateChanges; });

    manager.addAudioCallback (&callback);
    EXPECT_EQ (info.sampleRate.get(), 48000.0);
    EXPECT_EQ (info.bufferSize.get(), 512);

    // Restarting at the same figures announces nothing.
    manager.removeAudioCallback (&callback);
    manager.addAudioCallback (&callback);
    EXPECT_EQ (rateChanges, 1);
}

TEST_F (CorvaneAudioCallbackTest, WithoutARecordingTheDevicePlaysSilence)
{
    manager.addAudioCallback (&callback);
    for (const auto& channel : device().renderBlock (0.75f))
        for (float sample : channel)
            ASSERT_EQ (sample, 0.0f) << "what the buffers held before must not be played";

    EXPECT_EQ (player.calls, 1);
    EXPECT_EQ (player.channels, 2);
    EXPECT_EQ (player.samples, 512);
}

TEST_F (CorvaneAudioCallbackTest, ThePlayersAudioReachesEveryOutputChannelInPlace)
{
    player.level = 0.25f;
    manager.addAudioCallback (&callback);
    const auto block = device().renderBlock (0.75f);

    ASSERT_EQ (block.size(), 2u);
    for (const auto& channel : block)
    {
        EXPECT_EQ (channel.front(), 0.25f);
        EXPECT_EQ (channel.back(), 0.25f);
    }
}
