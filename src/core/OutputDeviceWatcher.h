#pragma once

#include "sync/Property.h"
#include "sync/Signals.h"
#include "transport/ChangeWatch.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

/** Follows the system's audio output devices and its default output device.

    ALSA announces no device changes itself: the watcher looks again whenever the kernel
    reports a sound device event or an ALSA configuration file changes, and where those
    cannot be followed it polls about every two seconds. Looks run on the message thread
    (ALSA keeps process-wide state that another thread's scan could free under the engine's
    own device) and report what changed. Devices whose names contain one of the excluded
    texts, in any letter case, are ignored everywhere.
*/
class OutputDeviceWatcher final : private juce::Timer, private juce::AsyncUpdater
{
public:
    /** Makes a fresh device type to scan; the framework's types scan only once each. */
    using DeviceTypeFactory = std::function<std::unique_ptr<juce::AudioIODeviceType>()>;

    /** Where the devices come from. */
    struct DeviceSource
    {
        /** Makes the device type to scan. */
        DeviceTypeFactory makeType;
        /** Returns a cheap text that changes whenever the device list may have changed; a
            poll skips the scan while it is unchanged. Without it every poll scans. */
        std::function<juce::String()> fingerprint;
        /** Starts telling (on any thread) when the device list may have changed; without it,
            or when it gives no watch, the watcher polls. */
        std::function<std::unique_ptr<ChangeWatch> (ChangeWatch::Notice)> watch = {};

        /** Returns the platform's source: ALSA, fingerprinted by the sound cards and the
            ALSA configuration files, watched through the kernel's sound device events and
            those files' folders. */
        static DeviceSource system();
    };

    /** Stores the excluded texts, starts following the source's notices, reads the default
        output device and, without notices, starts polling every `pollIntervalMs` (0: never;
        tests call pollDevices). When the source makes no type, nothing is watched and
        defaultDevice stays empty. */
    explicit OutputDeviceWatcher (const juce::StringArray& excludedNames,
                                  DeviceSource source = DeviceSource::system(),
                                  int pollIntervalMs = 2000);

    ~OutputDeviceWatcher() override;

    /** The name of the system's default output device; empty until one is known. */
    Property_Base<juce::String> defaultDevice;

    /** Emitted when output devices were added or removed. */
    sigslot::signal<> devicesChanged;

    /** Texts whose devices are ignored (the sibling applications' virtual devices). */
    const juce::StringArray excludedNames;

    /** Reads the system's default output device and takes its name unless it is empty or
        excluded. */
    void refreshDefaultDevice();

    /** Returns the names of the output devices found by the latest scan, in the system's
        order, leaving out empty and excluded names. */
    juce::StringArray getOutputDeviceNames() const { return outputNames; }

    /** One poll: scans the devices, emits devicesChanged when the list differs from the
        last scan's, then follows a change of the default device. */
    void pollDevices();

    /** Returns true when the source's notices drive the polls instead of a timer. */
    bool followsNotices() const noexcept { return changeWatch != nullptr; }

private:
    struct Scan
    {
        bool ok = false;
        juce::StringArray names;
        juce::String defaultName;
    };

    Scan scan() const;
    bool isExcluded (const juce::String& name) const;
    void takeDefault (const juce::String& name);
    void timerCallback() override;
    void handleAsyncUpdate() override;

    DeviceSource source;
    std::unique_ptr<ChangeWatch> changeWatch;
    juce::String lastFingerprint;
    juce::StringArray outputNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputDeviceWatcher)
};
