#pragma once

// A session over the virtual HID backend: plug and unplug devices, then let the registry
// scan, as the 250 ms timer would.

#include "core/Session.h"
#include "devices/KnownFirmware.h"
#include "emulators/audio/VirtualCaptureBackend.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include "MessageLoop.h"
#include "SessionArrivals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct SessionFixture : ::testing::Test
{
    emulators::VirtualHidBackend backend;
    /** The capture endpoints of the devices' USB audio, plugged by siblingOf (serial). */
    emulators::VirtualCaptureBackend captureBackend;
    std::unique_ptr<HidDevices> hid;
    Property_Base<bool> suspended{false};
    std::unique_ptr<Session> session;
    std::vector<BaseSessionInfo::UID> listChanges;
    std::vector<BaseSessionInfo::UID> updatesRequired;
    std::vector<sigslot::scoped_connection> watches;

    void SetUp() override
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        hid = std::make_unique<HidDevices> (backend);
        hid->stopTimer(); // the tests scan when they want the registry to look
        makeSession();
    }

    void TearDown() override
    {
        watches.clear();
        session.reset();
        hid.reset();
        // Both lists are process-wide (installing a known-firmware list narrows the supported
        // models): leave the defaults for the next test.
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    void makeSession (Session::AvailableFirmware available = {})
    {
        watches.clear();
        session.reset();
        session = std::make_unique<Session> (*hid, suspended, std::move (available), 1);
        session->setCaptureVolumePlatform (&captureBackend);
        testing_support::deliverPostedMessages(); // the first suspension step is posted
        watches.emplace_back (session->deviceListChanged.connect ([this] (BaseSessionInfo::UID k)
                                                                  { listChanges.push_back (k); }));
        watches.emplace_back (session->updateRequired.connect ([this] (BaseSessionInfo::UID k)
                                                               { updatesRequired.push_back (k); }));
    }

    static juce::String pathOf (const juce::String& serial) { return "hid-" + serial; }
    /** The USB interface beside a device's HID interface. */
    static juce::String siblingOf (const juce::String& serial) { return "usb-" + serial + ":1.1"; }

    /** Plugs a device in without scanning; returns its registry id. */
    int plugOnly (uint16_t productId, const juce::String& serial, uint16_t release = 0x0100)
    {
        emulators::VirtualHidDeviceDescription deviceDescription;
        deviceDescription.path = pathOf (serial);
        deviceDescription.productId = productId;
        deviceDescription.serialNumber = serial;
        deviceDescription.releaseNumber = release;
        deviceDescription.siblingInterface = siblingOf (serial);
        auto device = backend.plug (deviceDescription);
        // Device objects built for the slot talk to their unit at once: answer every request
        // with an empty acceptance, so no exchange waits out its time-out.
        device->setOutputHandler ([] (emulators::VirtualHidDevice& d, const std::vector<uint8_t>& report)
                                  {
                                      if (report.size() > 1)
                                          d.sendInputReport (report[0], {report[1], 0x41}); });
        return HidDevices::makeDeviceId (makerUsbVendorId, productId, serial);
    }

    /** Plugs a device in and scans; returns its registry id once the session has its
        answer to whether the unit waits for an update. */
    int plug (uint16_t productId, const juce::String& serial, uint16_t release = 0x0100)
    {
        auto id = plugOnly (productId, serial, release);
        scanAndSettle();
        return id;
    }

    /** Lets the registry look, then waits, bounded, until the session has asked every unit
        that arrived whether it waits for an update and has gone on with its arrival. */
    void scanAndSettle()
    {
        hid->scan();
        settleArrivals();
    }

    /** Waits, bounded, until no unit that arrived is still being asked about an update. */
    void settleArrivals() { testing_support::settleSessionArrivals (session.get()); }

    void unplug (const juce::String& serial)
    {
        backend.unplug (pathOf (serial));
        scanAndSettle();
    }

    /** Returns the slot index of a key, -1 when no slot has it. */
    int slotIndexOf (BaseSessionInfo::UID key) const { return session->findSlotIndex (key); }
};
