/*
 * Measures the HID device layer on a made-up sysfs tree: the repeated scan, the first registration
 * and the opening of one port. The fixture writes the device entries, LinuxHidrawBackend lists
 * them from its root, and HidDevices or HidPort works on top of that backend. The lambda given to
 * the backend takes the place of opening a device node, so no hardware is needed.
 */
#include "../tests/emulators/hid/HidrawSysfsFixture.h"
#include "AllocationCounter.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidPort.h"
#include "transport/hid/LinuxHidrawBackend.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

namespace
{
/** A sysfs tree with ten of the maker's devices and five of other makers. */
void addTypicalDesk (emulators::HidrawSysfsFixture& sysfs)
{
    const uint16_t makerProducts[] = {48, 79, 31, 42, 46, 70, 88, 97, 53, 35};
    int n = 0;
    for (auto pid : makerProducts)
    {
        emulators::HidrawSysfsFixture::Device d;
        d.hidraw = n;
        d.productId = pid;
        d.serial = "SN" + juce::String (n);
        d.reportDescriptor = pid == 48 || pid == 79 ? emulators::descriptors::consolePage00FF() : emulators::descriptors::vendorNumbered();
        d.usbDevice = "1-" + juce::String (n + 1);
        d.sequence = n + 1;
        sysfs.add (d);
        ++n;
    }
    // n carries on from the first loop, so these take hidraw 10 to 14 and USB names 1-11 to 1-15,
    // clear of the maker's 0 to 9.
    for (int other = 0; other < 5; ++other, ++n)
    {
        emulators::HidrawSysfsFixture::Device d;
        d.hidraw = n;
        d.vendorId = 0x046D;
        d.productId = (uint16_t)(0xC500 + other);
        d.reportDescriptor = emulators::descriptors::consumerControl();
        d.usbDevice = "1-" + juce::String (n + 1);
        d.sequence = n + 1;
        sysfs.add (d);
    }
}
} // namespace

// One 250 ms scan in the steady state: ten maker devices present and registered.
static void BM_HidScanTenDevices (benchmark::State& state)
{
    emulators::HidrawSysfsFixture sysfs;
    addTypicalDesk (sysfs);
    // The opener answers -1, so this benchmark gets no open port; listing and registering work
    // from the sysfs tree.
    LinuxHidrawBackend backend (sysfs.root, juce::File ("/dev"), [] (const juce::String&)
                                { return -1; });
    HidDevices devices (backend);
    devices.stopTimer();
    // No scan() has been called yet, so the constructor must have registered the ten. After
    // SkipWithError the loop below runs no iteration.
    if (devices.getDeviceIds().size() != 10)
        state.SkipWithError ("the fixture did not register ten devices");

    for (auto _ : state)
        devices.scan();
}
BENCHMARK (BM_HidScanTenDevices)->Unit (benchmark::kMicrosecond);

// The first scan, which registers all ten (reads descriptors, serials, release numbers).
static void BM_HidRegisterTenDevices (benchmark::State& state)
{
    emulators::HidrawSysfsFixture sysfs;
    addTypicalDesk (sysfs);
    LinuxHidrawBackend backend (sysfs.root, juce::File ("/dev"), [] (const juce::String&)
                                { return -1; });
    for (auto _ : state)
    {
        // A new registry in each pass starts empty, so all ten are registered again; its
        // destruction is timed too.
        HidDevices devices (backend);
        devices.stopTimer();
        benchmark::DoNotOptimize (devices.getDeviceIds());
    }
}
BENCHMARK (BM_HidRegisterTenDevices)->Unit (benchmark::kMicrosecond);

// Opening and closing one port (the sync console's 255-byte output, 65-byte input reports),
// with the heap it takes while open.
static void BM_HidOpenPortMemory (benchmark::State& state)
{
    emulators::HidrawSysfsFixture sysfs;
    emulators::HidrawSysfsFixture::Device d;
    d.productId = 48;
    d.serial = "A1";
    d.reportDescriptor = emulators::descriptors::vendorNumbered();
    sysfs.add (d);

    // Declared before the backend because the opener captures it by reference.
    std::vector<int> peers;
    LinuxHidrawBackend backend (sysfs.root, juce::File ("/dev"), [&] (const juce::String&)
                                {
        int fds[2];
        // SOCK_SEQPACKET keeps message boundaries, as reports need. The caller gets one end; the
        // other stays in peers until the loop closes it.
        if (::socketpair (AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
            return -1;
        peers.push_back (fds[1]);
        return fds[0]; });
    const auto listed = backend.enumerateInterfaces();
    HidDeviceInfo info;
    info.path = listed.at (0).path;

    size_t bytes = 0, buffers = 0;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        auto port = std::make_unique<HidPort> (backend, info);
        bytes = allocation_counter::since (before).bytes;
        buffers = port->bufferMemoryBytes();
        // The port goes first, so it never sees its peer hang up while open. Clearing peers
        // afterwards keeps the next pass from closing old descriptor numbers again.
        port.reset();
        for (int fd : peers)
            ::close (fd);
        peers.clear();
    }
    state.counters["heapBytesPerPort"] = (double)bytes;
    state.counters["reportBufferBytes"] = (double)buffers;
}
BENCHMARK (BM_HidOpenPortMemory)->Unit (benchmark::kMicrosecond);
