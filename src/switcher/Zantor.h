#pragma once

// The program-side object of one video switcher found on the network. Its commsTarget is
// the switcher's discovery key. It carries the switcher's state model; the session mirrors
// that model into the slot's copy, which the pages edit.
//
// Built here: the session-facing part (state model, connection flag, the request and
// report signals). The OSC remote control, SFTP and meters clients join as bases when
// they are built.

#include "devices/CommsTargeteable.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorLayouts.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_core/juce_core.h>

class HidDevices;
class ZantorDevices;

class Zantor : public CommsTargeteable,
               public ZantorInfo,
               public ZantorLayouts
{
public:
    /** Builds the object; the session then sets commsTarget to the discovery key. */
    Zantor (HidDevices& hid, ZantorDevices* devices);
    ~Zantor() override;

    /** A request to open the connection to the switcher. */
    sigslot::signal<> connectRequested;
    /** A request to close it. */
    sigslot::signal<> disconnectRequested;
    /** The switcher has answered. */
    sigslot::signal<> connectionReady;
    /** No answer came; carries the message text. */
    sigslot::signal<juce::String> connectionFailed;
    /** True from connectionReady until connectionFailed or a disconnect. */
    Property_Base<bool> connected{false};

    /** Returns the discovery service the switcher's address is read from. */
    ZantorDevices* getDevices() const { return devices; }

private:
    HidDevices& hidDevices;
    ZantorDevices* devices;
    bool timeoutReported = false;
};
