#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <vector>

namespace emulators
{
/** The audio devices of a simulated computer. Tests change it between scans; every
    TestAudioDeviceType made from it sees the state of its own latest scan. */
struct TestAudioSystem
{
    struct Output
    {
        juce::String name;
        /** Rates the device offers. */
        juce::Array<double> listedRates{44100.0, 48000.0};
        /** Rates at which it actually opens (a device may offer a rate and then refuse it). */
        juce::Array<double> acceptedRates{44100.0, 48000.0};
    };

    std::vector<Output> outputs;
    juce::StringArray inputs;
    int defaultOutput = 0;
    int defaultInput = 0;

    /** Scans made by all types of this system. */
    int scans = 0;
    /** Every open attempt, as "name@rate" followed by " ok" or " refused". */
    juce::StringArray openLog;

    /** Returns the output of this name, or null. */
    Output* findOutput (const juce::String& name);
};

/** An output device of a TestAudioSystem. start() announces the device to the callback
    at once; renderBlock() runs one device period on the calling thread. */
class TestAudioDevice final : public juce::AudioIODevice
{
public:
    TestAudioDevice (std::shared_ptr<TestAudioSystem> system, const juce::String& name, const juce::String& typeName);
    ~TestAudioDevice() override;

    /** Runs one period: hands the callback `numOutputChannels` output buffers filled with
        `fill` and returns what the callback left in them. */
    std::vector<std::vector<float>> renderBlock (float fill = 0.5f);

    juce::StringArray getOutputChannelNames() override { return {"Left", "Right"}; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override { return {256, 512, 1024}; }
    int getDefaultBufferSize() override { return 1024; }
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return lastError; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    std::shared_ptr<TestAudioSystem> system;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeOutputs;
    juce::String lastError;
    double sampleRate = 0.0;
    int bufferSize = 0;
    bool opened = false;
};

/** A device type over a TestAudioSystem, registered by tests in place of the platform's
    (no sound card exists on the test machines). */
class TestAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    explicit TestAudioDeviceType (std::shared_ptr<TestAudioSystem> system, const juce::String& typeName = "Test Audio");

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    std::shared_ptr<TestAudioSystem> system;
    juce::StringArray outputNames, inputNames;
    int defaultOutput = 0, defaultInput = 0;
};

/** Returns a factory of the device-type list an engine scans: this system's type alone. */
inline std::function<std::vector<std::unique_ptr<juce::AudioIODeviceType>>()> makeTestAudioDeviceTypes (std::shared_ptr<TestAudioSystem> system)
{
    return [system]
    {
        std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
        types.push_back (std::make_unique<TestAudioDeviceType> (system));
        return types;
    };
}
} // namespace emulators
