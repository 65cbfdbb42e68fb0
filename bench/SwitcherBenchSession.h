#pragma once

// A session over the virtual HID backend for the switcher page benchmarks, with a device key
// that names no slot: the session's default switcher model and meters, which cost the pages
// the same work as a connected switcher's, without a device.

#include "core/Session.h"
#include "devices/KnownFirmware.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include "../tests/emulators/hid/VirtualHidBackend.h"

struct SwitcherBenchSession
{
    /** The process-wide model lists back at their defaults before the devices are built. */
    struct Defaults
    {
        Defaults()
        {
            setKnownFirmwareList ({});
            SupportedModels::reset();
        }
    };

    SwitcherBenchSession() { hid.stopTimer(); }

    Defaults defaults;
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    Property_Base<bool> suspended{false};
    Session session{hid, suspended, {}, 1};
    Property_Base<BaseSessionInfo::UID> deviceUID{BaseSessionInfo::UID{7, 1}};
};
