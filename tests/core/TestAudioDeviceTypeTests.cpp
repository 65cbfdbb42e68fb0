#include "emulators/audio/TestAudioDeviceType.h"

#include <gtest/gtest.h>

// The engine's open path relies on these behaviours of the test device type.
TEST (TestAudioDeviceType, ADeviceThatListsARateButRefusesItFailsTheManagersOpenAtThatRate)
{
    auto system = std::make_shared<emulators::TestAudioSystem>();
    system->outputs = {{"Speakers", {44100.0, 48000.0}, {44100.0}}};

    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<emulators::TestAudioDeviceType> (system));

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "Speakers";
    setup.bufferSize = 1024;
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;

    setup.sampleRate = 48000.0;
    EXPECT_NE (manager.initialise (0, 2, nullptr, false, {}, &setup), juce::String());
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);

    setup.sampleRate = 44100.0;
    EXPECT_EQ (manager.initialise (0, 2, nullptr, false, {}, &setup), juce::String());
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (system->openLog, (juce::StringArray{"Speakers@48000 refused", "Speakers@44100 ok"}));
}

TEST (TestAudioDeviceType, AnAbsentDeviceFailsTheManagersOpen)
{
    auto system = std::make_shared<emulators::TestAudioSystem>();
    system->outputs = {{"Speakers"}};

    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<emulators::TestAudioDeviceType> (system));

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "USB Interface";
    setup.sampleRate = 48000.0;
    setup.useDefaultOutputChannels = true;
    EXPECT_NE (manager.initialise (0, 2, nullptr, false, {}, &setup), juce::String());
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (system->openLog.isEmpty());
}
