#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <vector>

class FirmwareDataOTA;
class GenericFirmwareUpdater;
class HidBackend;
class HidDevices;
namespace Usb::Platform
{
class Backend;
}

/** What the engine reaches of the computer; tests replace it. Nothing here is owned. */
struct CorvaneEngineEnvironment
{
    /** The HID interfaces; nullptr: the computer's. */
    HidBackend* hidBackend = nullptr;
    /** The USB devices the watch sees; nullptr: the computer's. */
    Usb::Platform::Backend* usbBackend = nullptr;
    /** Makes fresh audio device types for each round of open attempts; empty: the
        framework's types for this platform. */
    std::function<std::vector<std::unique_ptr<juce::AudioIODeviceType>>()> makeAudioDeviceTypes;
    /** Builds the firmware updater facade over the HID layer and the catalogue; empty: the
        standard one. */
    std::function<std::unique_ptr<GenericFirmwareUpdater> (HidDevices&, FirmwareDataOTA&)> makeFirmwareUpdater;
    /** How long shut-down waits for a console to be sent the end of its transfer mode. */
    int consoleSendWaitMs = 2000;
    /** Told the name of each service right after it is made and right after it is deleted. */
    std::function<void (const char* step)> trace;
};
