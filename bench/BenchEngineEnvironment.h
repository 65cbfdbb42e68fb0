#pragma once

// What an engine over the virtual computer needs: settings in a folder of their own, the
// virtual HID and USB backends, the test audio system with one output, and the engine's
// other arguments. Benchmarks that start an engine build on it.

#if CORVANE_BENCH_HAS_EMULATORS

#include "core/ApplicationSettings.h"
#include "core/CorvaneEngine.h"
#include "core/OutputDeviceWatcher.h"
#include "devices/KnownFirmware.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "transport/hid/SupportedModels.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include <juce_core/juce_core.h>

#include <memory>

struct BenchEngineEnvironment
{
    BenchEngineEnvironment (const char* folderName, const char* appVersion)
        : appUpdater{"", "", appVersion}
    {
        setKnownFirmwareList ({});
        folder = juce::File::createTempFile (folderName);
        folder.createDirectory();
        audio->outputs = {{"Speakers"}};
        OutputDeviceWatcher::DeviceSource source{[s = audio]
                                                 { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                                                 {}};
        watcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek", "Zeltra"}, source, 0);
        settings = std::make_unique<ApplicationSettings> (*watcher, folder);
    }

    ~BenchEngineEnvironment()
    {
        settings.reset();
        watcher.reset();
        folder.deleteRecursively();
        // Installing a known-firmware list narrows the process-wide supported models: give the
        // benchmarks that run after this one every model back.
        SupportedModels::reset();
    }

    /** The virtual computer: no HID or USB device, the test device type's outputs. */
    CorvaneEngine::Environment virtualComputer()
    {
        CorvaneEngine::Environment env;
        env.hidBackend = &hid;
        env.usbBackend = &usb;
        env.makeAudioDeviceTypes = emulators::makeTestAudioDeviceTypes (audio);
        return env;
    }

    juce::File folder;
    std::shared_ptr<emulators::TestAudioSystem> audio = std::make_shared<emulators::TestAudioSystem>();
    emulators::VirtualHidBackend hid;
    emulators::VirtualUsbBackend usb;
    std::unique_ptr<OutputDeviceWatcher> watcher;
    std::unique_ptr<ApplicationSettings> settings;
    CorvaneAppUpdater appUpdater;
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    Property_Base<bool> suspended{false};
};

#endif
