#pragma once

// An engine over the virtual computer with every slot of the session in use, and the main
// component over it: the rig of the main component's and the sidebar's benchmarks.

#include "WirelessPageBenchRig.h"
#include "core/ApplicationSettings.h"
#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "core/DeviceFactoryTable.h"
#include "core/OutputDeviceWatcher.h"
#include "core/UsbDeviceWatch.h"
#include "devices/KnownFirmware.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/shell/MainComponent.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include <memory>
#include <vector>

/** An engine over the virtual computer with 24 USB microphones and 8 wireless receivers
    plugged in (every slot of the session in use), and the main component over it. */
struct MainComponentBenchRig : BenchEngineRig
{
    /** Plugs `micCount` microphones and `unitCount` receivers (by default every slot in use). */
    explicit MainComponentBenchRig (int micCount = 24, int unitCount = 8)
        : BenchEngineRig ("corvane-main-bench")
    {
        const uint16_t micProducts[] = {35, 28, 51, 53, 58, 62, 74, 76};
        for (int i = 0; i < micCount; ++i)
            mics.push_back (std::make_unique<emulators::UsbMicEmulator> (hid, micProducts[i % 8], 0x0100, "BM-" + juce::String (i)));
        for (int i = 0; i < unitCount; ++i)
        {
            emulators::WirelessUnitDescription unit;
            unit.productId = i % 2 == 0 ? 88 : 46;
            unit.serialNumber = "BW-" + juce::String (i);
            units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (hid, unit));
        }
        engine->getHidDevices().scan();

        component = std::make_unique<MainComponent> (*engine, engine->getSession(), *settings, *watcher, modalWindowShown, restart,
                                                     engine->getConsoleRecords(), frameColour);
    }

    ~MainComponentBenchRig()
    {
        component.reset();
        engine.reset();
        mics.clear();
    }

    int listed() { return (int)getConnectedDeviceList (engine->getSession(), engine->getHidDevices(), engine->getUsbWatch()).size(); }

    std::vector<std::unique_ptr<emulators::UsbMicEmulator>> mics;
    Property_Base<bool> modalWindowShown{false};
    Property_Base<juce::Colour> frameColour;
    sigslot::signal<> restart;
    std::unique_ptr<MainComponent> component;
};
