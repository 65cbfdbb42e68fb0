#include "../tests/emulators/usb/UsbSysfsFixture.h"
#include "core/UsbDetector.h"
#include "transport/usb/LinuxUsbBackend.h"
#include "transport/usb/UsbDriveMatcher.h"

#include <benchmark/benchmark.h>

namespace
{
/** A busy desk: two controllers' root hubs, a seven-port hub and a monitor hub, a console
    behind its own hub with its card reader, microphones, receivers, a keyboard, a mouse, a
    webcam, two sticks; 24 USB devices in all, and a mount table of 40 lines. */
void addBusyDesk (emulators::UsbSysfsFixture& tree)
{
    tree.addUsbDevice ({"1-1", 0x2109, 0x2817, 0x0100, "", "USB2.0 Hub"});
    tree.addUsbDevice ({"1-2", 0x0451, 0x8142, 0x0100, "", "Monitor Hub"});
    tree.addUsbDevice ({"1-3", 0x2109, 0x2812, 0x0100, "", "Console Hub"});
    tree.addUsbDevice ({"1-3.1", 0x0fff, 0x0030, 0x0123, "CONSOLE01", "Console"});
    tree.addUsbDevice ({"1-3.2", 0x05e3, 0x0764, 0x1532, "000000001532", "Card Reader"});
    for (int port = 1; port <= 7; ++port)
        tree.addUsbDevice ({"1-1." + juce::String (port), 0x0fff, (uint16_t)(0x0040 + port), 0x0100, "MIC" + juce::String (port), "Microphone"});
    tree.addUsbDevice ({"1-2.1", 0x046d, 0xc52b, 0x1211, "", "USB Receiver"});
    tree.addUsbDevice ({"1-2.2", 0x046d, 0x085e, 0x0016, "9F3A21", "Webcam"});
    tree.addUsbDevice ({"1-2.3", 0x04d9, 0x0169, 0x0100, "", "Keyboard"});
    tree.addUsbDevice ({"1-4", 0x0fff, 0x006d, 0x0100, "SW-1", "Switcher Link"});
    tree.addUsbDevice ({"1-5", 0x0781, 0x5567, 0x0100, "4C530001", "Cruzer Blade"});
    tree.addUsbDevice ({"2-1", 0x0bda, 0x8153, 0x3100, "000001", "USB 10/100/1000 LAN"});
    tree.addUsbDevice ({"2-2", 0x0781, 0x5581, 0x0100, "4C530002", "Ultra"});
    tree.addUsbDevice ({"2-3", 0x8087, 0x0026, 0x0100, "", "Bluetooth"});

    tree.addPartition (tree.addDisk ({"sdb", 8, 16, "1-3.2", true}), "sdb1", 8, 17);
    tree.addPartition (tree.addDisk ({"sdc", 8, 32, "1-5", true}), "sdc1", 8, 33);
    tree.addPartition (tree.addDisk ({"sdd", 8, 48, "2-2", true}), "sdd1", 8, 49);
    tree.addMount (8, 17, "/media/ann/CONSOLE", "exfat", "/dev/sdb1");
    tree.addMount (8, 33, "/media/ann/My Stick", "vfat", "/dev/sdc1");
    tree.addMount (8, 49, "/media/ann/ULTRA", "exfat", "/dev/sdd1");
    for (int i = 0; i < 34; ++i)
        tree.addMount (0, 100 + i, "/sys/fs/cgroup/unit" + juce::String (i), "cgroup2", "cgroup2");
    tree.addUuidLink ("1A2B-3C4D", "sdb1");
    tree.addUuidLink ("5E6F-7081", "sdc1");
    tree.addUuidLink ("9A0B-1C2D", "sdd1");
}
} // namespace

// One detection step with nothing plugged in or out: what the message thread pays each second.
static void BM_UsbDetectionStepUnchanged (benchmark::State& state)
{
    emulators::UsbSysfsFixture tree;
    addBusyDesk (tree);
    Usb::Platform::LinuxUsbBackend backend (tree.paths());
    Usb::Detector detector (backend);
    detector.stopTimer();
    for (auto _ : state)
        detector.timerCallback();
    state.counters["devices"] = (double)detector.getDevices().size();
}
BENCHMARK (BM_UsbDetectionStepUnchanged)->Unit (benchmark::kMicrosecond);

// One look at the removable volumes with their serial numbers (the drive watch's list).
static void BM_RemovableVolumesWithSerials (benchmark::State& state)
{
    emulators::UsbSysfsFixture tree;
    addBusyDesk (tree);
    Usb::Platform::LinuxUsbBackend backend (tree.paths());
    for (auto _ : state)
    {
        int found = 0;
        for (const auto& v : backend.listRemovableVolumes())
            found += backend.readVolumeSerial (v).has_value() ? 1 : 0;
        benchmark::DoNotOptimize (found);
    }
}
BENCHMARK (BM_RemovableVolumesWithSerials)->Unit (benchmark::kMicrosecond);

// Matching the console's drive through its card reader (asked once per drive change).
static void BM_MatchConsoleDrive (benchmark::State& state)
{
    emulators::UsbSysfsFixture tree;
    addBusyDesk (tree);
    Usb::Platform::LinuxUsbBackend backend (tree.paths());
    for (auto _ : state)
    {
        bool matched = false;
        benchmark::DoNotOptimize (Usb::matchVolumeToDevicePath (backend, "/media/ann/CONSOLE", "CONSOLE01", matched));
        if (!matched)
            state.SkipWithError ("the console's drive was not matched");
    }
}
BENCHMARK (BM_MatchConsoleDrive)->Unit (benchmark::kMicrosecond);
