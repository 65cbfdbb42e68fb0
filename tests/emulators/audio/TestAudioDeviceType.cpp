/*
 * Simulates a computer's sound hardware on top of a shared TestAudioSystem. A scan copies names
 * and default indices into the device type, while a device looks itself up by name in the live
 * system whenever it is opened or asked for its rates. An output removed after a scan can
 * therefore still be created, but its open() is refused. Once a device is open and started, blocks
 * run only when renderBlock() is called.
 */
#include "emulators/audio/TestAudioDeviceType.h"

namespace emulators
{
// The pointer goes into the outputs vector, so adding or removing outputs can invalidate it; with
// duplicate names the first wins.
TestAudioSystem::Output* TestAudioSystem::findOutput (const juce::String& name)
{
    for (auto& output : outputs)
        if (output.name == name)
            return &output;
    return nullptr;
}

TestAudioDevice::TestAudioDevice (std::shared_ptr<TestAudioSystem> s, const juce::String& name, const juce::String& typeName)
    : juce::AudioIODevice (name, typeName)
    , system (std::move (s))
{
}

TestAudioDevice::~TestAudioDevice()
{
    close();
}

juce::Array<double> TestAudioDevice::getAvailableSampleRates()
{
    if (auto* output = system->findOutput (getName()))
        return output->listedRates;
    return {};
}

juce::String TestAudioDevice::open (const juce::BigInteger&, const juce::BigInteger& outputChannels, double rate, int bufferSizeSamples)
{
    // Closing first means a refused open leaves the device closed and its former callback stopped.
    close();
    auto* output = system->findOutput (getName());
    const auto attempt = getName() + "@" + juce::String (juce::roundToInt (rate));

    if (output == nullptr || !output->acceptedRates.contains (rate))
    {
        system->openLog.add (attempt + " refused");
        lastError = "The device refused " + juce::String (rate) + " Hz";
        return lastError;
    }

    system->openLog.add (attempt + " ok");
    lastError = {};
    sampleRate = rate;
    bufferSize = bufferSizeSamples > 0 ? bufferSizeSamples : getDefaultBufferSize();
    activeOutputs = outputChannels;
    // Keeps only the two channels the device names: with bits 0 to 3 requested, bits 2 and up are
    // cleared and 0 and 1 stay.
    activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
    opened = true;
    return {};
}

void TestAudioDevice::close()
{
    stop();
    opened = false;
}

void TestAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (!opened || newCallback == nullptr || newCallback == callback)
        return;

    stop();
    // The callback is stored only after this returns, so isPlaying() is still false during the
    // announcement.
    newCallback->audioDeviceAboutToStart (this);
    callback = newCallback;
}

void TestAudioDevice::stop()
{
    // The member is cleared before the notification, so a nested or repeated stop() does not
    // notify twice.
    if (auto* previous = std::exchange (callback, nullptr))
        previous->audioDeviceStopped();
}

std::vector<std::vector<float>> TestAudioDevice::renderBlock (float fill)
{
    // With no active channel, one buffer is still handed over.
    const int channels = juce::jmax (1, activeOutputs.countNumberOfSetBits());
    std::vector<std::vector<float>> data ((size_t)channels, std::vector<float> ((size_t)bufferSize, fill));
    std::vector<float*> pointers;
    for (auto& channel : data)
        pointers.push_back (channel.data());

    // Without a callback the buffers come back holding `fill`, which tells an idle device from one
    // rendering silence.
    if (callback != nullptr)
        callback->audioDeviceIOCallbackWithContext (nullptr, 0, pointers.data(), channels, bufferSize, {});

    return data;
}

TestAudioDeviceType::TestAudioDeviceType (std::shared_ptr<TestAudioSystem> s, const juce::String& typeName)
    : juce::AudioIODeviceType (typeName)
    , system (std::move (s))
{
}

void TestAudioDeviceType::scanForDevices()
{
    ++system->scans;
    outputNames.clear();
    for (const auto& output : system->outputs)
        outputNames.add (output.name);
    inputNames = system->inputs;
    defaultOutput = system->defaultOutput;
    defaultInput = system->defaultInput;
}

juce::StringArray TestAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? inputNames : outputNames;
}

int TestAudioDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return forInput ? defaultInput : defaultOutput;
}

int TestAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    if (device == nullptr)
        return -1;
    return (asInput ? inputNames : outputNames).indexOf (device->getName());
}

juce::AudioIODevice* TestAudioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    if (outputNames.contains (outputDeviceName))
        return new TestAudioDevice (system, outputDeviceName, getTypeName());
    if (inputDeviceName.isNotEmpty() && inputNames.contains (inputDeviceName))
        return new TestAudioDevice (system, inputDeviceName, getTypeName());
    return nullptr;
}
} // namespace emulators
