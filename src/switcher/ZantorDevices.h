#pragma once

// Network discovery of video switchers: the list of switchers present, keyed by the
// 32-bit value of their IPv4 address, and the signals that report its changes.
//
// This is the message-thread half: it applies what a discovery cycle found (the replies
// of the cycle, the addresses whose presence connection is alive). The worker that
// broadcasts and pings feeds it through applyReplies and applyLiveAddresses.

#include "sync/Signals.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class ZantorDevices
{
public:
    /** How a reply reached the computer: 0 wired, 1 wireless, 2 wired link-local, 3 other. */
    enum ConnectionKind : int32_t
    {
        wired = 0,
        wireless = 1,
        wiredLinkLocal = 2,
        otherConnection = 3
    };

    /** What discovery knows of one switcher. */
    struct Device
    {
        juce::String name;
        juce::String address;
        juce::String serialNumber;
        juce::String softwareVersion;
        juce::String updateMode;
        bool simulator = false;
        ConnectionKind connectionKind = otherConnection;
    };

    /** One answer to the discovery broadcast. */
    struct DiscoveryReply
    {
        juce::String address;
        juce::String text;
        ConnectionKind connectionKind = otherConnection;
    };

    ZantorDevices();
    ~ZantorDevices();

    /** A switcher entered the list (message thread, after the list changed). */
    sigslot::signal<uint32_t> deviceAdded;
    /** A switcher left the list. */
    sigslot::signal<uint32_t> deviceRemoved;
    /** A known switcher reported another name. */
    sigslot::signal<uint32_t> nameChanged;
    /** A known switcher reported another update mode. */
    sigslot::signal<uint32_t> updateModeChanged;

    /** Returns a copy of the record of a key; empty when the key is unknown. */
    std::optional<Device> getDevice (uint32_t key) const;

    /** Returns the keys of all known switchers. */
    std::vector<uint32_t> getDeviceAddresses() const;

    /** Applies the replies of one discovery cycle in the order they were received. */
    void applyReplies (const std::vector<DiscoveryReply>& replies);

    /** Removes every real (not simulated) switcher whose address is not in the list. */
    void applyLiveAddresses (const juce::StringArray& liveAddresses);

    /** Returns the key of a dotted IPv4 text (each number taken modulo 256); 0 when the
        text does not hold four numbers. */
    static uint32_t parseIpv4Address (const juce::String& text);

    /** Reads a reply into a record; a text that is not XML leaves the record at its
        defaults (address included), except for the connection kind. */
    static Device parseDeviceReply (const DiscoveryReply& reply);

private:
    void addDevice (const DiscoveryReply& reply);
    void removeDevice (uint32_t key);

    std::unordered_map<uint32_t, Device> deviceMap;
};
