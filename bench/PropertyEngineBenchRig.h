/*
 * Pumps the console's state into the session's sync client by hand, then builds the shared records
 * and the engine on that client and selects a device last. Members are declared so that whatever a
 * later one refers to already exists.
 */
#pragma once

// A mirror of a console-sized state over an emulated link, with the engine's shared console
// records and the property engine on it, a Halvex console selected.

#include "core/ConsoleSyncRecords.h"
#include "core/CorvanePropertyEngine.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"

#include <memory>

struct PropertyEngineBenchRig
{
    PropertyEngineBenchRig()
    {
        // With the timer stopped, no periodic device scan runs beside the code being timed.
        hid.stopTimer();
        client.addConnection (link);
        link->connect();
        link->deliverPending();
        client.dispatchPendingMessages();
        records = std::make_unique<ConsoleSyncRecords> (client);
        engine = std::make_unique<CorvanePropertyEngine> (client, session, selectedDevice);
        // The engine is built while the default UID is still selected, so this reaches it as a
        // change.
        selectedDevice.set ({1, DeviceClass::halvex});
    }

    ~PropertyEngineBenchRig()
    {
        // The engine goes before the records, and both while the client still exists.
        engine.reset();
        records.reset();
    }

    emulators::ConsoleEmulator console{emulators::ConsoleEmulator::realisticState()};
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    Property_Base<bool> suspended{false};
    Session session{hid, suspended};
    SyncMultiClient& client = session.getSyncClient();
    std::shared_ptr<emulators::EmulatedSyncLink> link = console.openLink();
    Property_Base<BaseSessionInfo::UID> selectedDevice{BaseSessionInfo::UID{}};
    std::unique_ptr<ConsoleSyncRecords> records;
    std::unique_ptr<CorvanePropertyEngine> engine;
};
