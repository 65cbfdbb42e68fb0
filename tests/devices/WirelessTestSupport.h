#pragma once

#include "devices/WirelessDevice.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"

#include <deque>
#include <functional>
#include <memory>

namespace wireless_testing
{
/** A registry over the virtual backend with scans stepped by hand, and a queue standing in
    for the message thread's posted calls, so tests decide when poll results arrive. */
struct WirelessBench
{
    WirelessBench()
    {
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
    }

    /** Plugs an emulated unit and registers it. */
    std::unique_ptr<emulators::WirelessUnitEmulator> plug (uint16_t productId, uint16_t release = 0x0300,
                                                           juce::String serial = "WL-0001")
    {
        emulators::WirelessUnitDescription deviceDescription;
        deviceDescription.productId = productId;
        deviceDescription.releaseNumber = release;
        deviceDescription.serialNumber = serial;
        auto unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, deviceDescription);
        devices->scan();
        return unit;
    }

    /** Makes an object steppable: manual poll timer, exchanges made where they are asked,
        posted calls queued here, short waits. */
    void prepare (WirelessDevice& device)
    {
        device.setManualPollTimer (true);
        device.setInlineExchanges (true);
        device.setPoster ([this] (std::function<void()> call)
                          { posted.push_back (std::move (call)); });
        device.timeouts = {150, 150, 150};
    }

    /** Delivers every queued call, oldest first (calls may queue more). */
    void deliver()
    {
        while (!posted.empty())
        {
            auto call = std::move (posted.front());
            posted.pop_front();
            call();
        }
    }

    /** Drops the queued calls without running them. */
    void dropPosted() { posted.clear(); }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> devices;
    std::deque<std::function<void()>> posted;
};

/** A unit object of type D attached to an emulated unit, steppable by hand. */
template <typename D = WirelessDevice>
struct AttachedUnitOf
{
    template <typename... Args>
    explicit AttachedUnitOf (uint16_t productId, uint16_t release = 0x0300, Args&&... args)
        : unit (bench.plug (productId, release))
        , device (std::make_unique<D> (*bench.devices, std::forward<Args> (args)...))
    {
        bench.prepare (*device);
    }

    /** Attaches the object (no polling: no traffic of its own) and forgets the log. */
    void attachQuietly()
    {
        device->commsTarget = unit->deviceId();
        unit->clearLog();
    }

    /** Attaches and switches polling on (runs the first full update). */
    void attach()
    {
        device->commsTarget = unit->deviceId();
        device->pollingEnabled = true;
    }

    WirelessBench bench;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    std::unique_ptr<D> device;
};

/** The first count bytes of every write the unit received, oldest first. */
inline std::vector<std::vector<int>> writeHeads (const emulators::WirelessUnitEmulator& unit, size_t count)
{
    std::vector<std::vector<int>> heads;
    for (const auto& w : unit.parameterWrites())
        heads.push_back (w.head (count));
    return heads;
}

/** The first three bytes of every read the unit received, oldest first. */
inline std::vector<std::vector<int>> readHeads (const emulators::WirelessUnitEmulator& unit)
{
    std::vector<std::vector<int>> heads;
    for (const auto& r : unit.parameterReads())
        heads.push_back (r.head (3));
    return heads;
}
} // namespace wireless_testing
