#pragma once

#include "MessageLoop.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidSyncMultiClientConnection.h"

#include <gtest/gtest.h>

#include <memory>

namespace hid_sync_testing
{
/** Short protocol waits, so that tests never wait out a real one. */
inline HidSyncMultiClientConnection::Timing quickTiming()
{
    HidSyncMultiClientConnection::Timing t;
    t.transmitWaitMs = 20;
    t.previousRunEndWaitMs = 2500;
    return t;
}

/** An emulated console behind the virtual HID backend, found by a registry whose scans are
    stepped by hand, and the application's client with one HID sync connection to it. */
struct ConsoleOverHid
{
    explicit ConsoleOverHid (HidSyncMultiClientConnection::Timing timing = quickTiming(),
                             emulators::HidConsoleEmulator::Options options = {},
                             juce::ValueTree state = {})
    {
        console = state.isValid() ? std::make_unique<emulators::ConsoleEmulator> (state)
                                  : emulators::ConsoleEmulator::fromFixture();
        hidConsole = std::make_unique<emulators::HidConsoleEmulator> (backend, *console, options);
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
        id = hidConsole->deviceId();
        lease = std::make_unique<HidDeviceLease> (*devices, id);
        connection = std::make_shared<HidSyncMultiClientConnection> (*devices, id, timing);
        client = std::make_unique<SyncMultiClient>();
        client->addConnection (connection);
    }

    ~ConsoleOverHid()
    {
        client.reset();
        connection.reset();
        lease.reset();
        hidConsole.reset();
        devices.reset();
    }

    /** Starts the link and waits until the mirror holds the console's state. */
    bool startAndSync (int timeoutMs = 5000)
    {
        connection->start();
        return testing_support::runMessageLoopUntil ([this]
                                                     { return client->isSynced(); },
                                                     timeoutMs);
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<emulators::HidConsoleEmulator> hidConsole;
    std::unique_ptr<HidDevices> devices;
    int id = 0;
    std::unique_ptr<HidDeviceLease> lease;
    std::shared_ptr<HidSyncMultiClientConnection> connection;
    std::unique_ptr<SyncMultiClient> client;
};
} // namespace hid_sync_testing
