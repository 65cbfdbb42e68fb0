#pragma once

// Network discovery of video switchers: the list of switchers present, keyed by the
// 32-bit value of their IPv4 address, and the signals that report its changes.
//
// Threads: the "ZantorDevices" worker broadcasts, reads replies and pings the switchers'
// presence servers; it touches only the sockets, the cycle's replies and its times. The
// map and the signals belong to the message thread, which receives each cycle's replies
// and the live presence addresses as posted copies (applyReplies, applyLiveAddresses).
// The worker is a thread object of its own: one that does not stop in time is let go to
// the process's RetiredThreads, cut off from the map, and freed once it ends.
// The worker reads time from the given Clock, so tests can step it with a ManualClock.

#include "switcher/NetworkAdapters.h"
#include "sync/Clock.h"
#include "sync/Signals.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ZantorDevices
{
public:
    /** Where and how discovery looks for switchers. */
    struct Settings
    {
        /** The UDP port switchers answer the broadcast on (and reply from). */
        int discoveryPort = 9999;
        /** The TCP port of the switchers' presence servers. */
        int presencePort = 9998;
        /** Which adapters are used; loopback only unless the user chose otherwise. */
        AdapterScope adapters = AdapterScope::loopbackOnly;
    };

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

    /** Builds the service; nothing is sent until start. A null provider means the
        system's adapters. */
    explicit ZantorDevices (Clock& clock = Clock::system(), std::unique_ptr<NetworkAdapterProvider> provider = nullptr);
    /** Stops the worker (a wait in progress ends at once) and closes every socket; a
        worker held in a call that does not return is let go and closes them itself. */
    ~ZantorDevices();

    /** Sets the ports and adapters for the following steps; call before start, or
        between steps when stepping by hand. */
    void configure (const Settings& settings);

    /** Configures, then starts the worker thread (message thread, once). */
    void start (const Settings& settings);

    /** The worker's step: returns the milliseconds to wait before the next one: 1 after a
        broadcast, a reply or an unchanged adapter scan, 500 after a socket rebuild, and
        otherwise the time until the next broadcast, presence check, scan or the end of the
        cycle's reply window is due (at most 500). Within the window a step waits for
        replies itself, until the next of those is due. Tests call it themselves instead of
        starting the thread. */
    int useTimeSlice();

    /** A switcher entered the list (message thread, after the list changed). */
    sigslot::signal<uint32_t> deviceAdded;
    /** A switcher left the list. */
    sigslot::signal<uint32_t> deviceRemoved;
    /** A known switcher reported another name. */
    sigslot::signal<uint32_t> nameChanged;
    /** A known switcher reported another update mode. */
    sigslot::signal<uint32_t> updateModeChanged;
    /** A known switcher reported another software version, serial number, simulator flag
        or connection kind (the record holds the new ones). */
    sigslot::signal<uint32_t> detailsChanged;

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

    /** The discovery datagram's content. */
    static constexpr const char* broadcastText = "VelkBroadcast";
    /** The largest reply read. */
    static constexpr int maxReplySize = 3000;

private:
    struct BroadcastSocket;
    struct PresenceConnection;

    void addDevice (const DiscoveryReply& reply);
    void removeDevice (uint32_t key);

    std::unordered_map<uint32_t, Device> deviceMap;

    /** Cleared on destruction (message thread), so calls posted afterwards do nothing. */
    std::shared_ptr<ZantorDevices*> self;
    class Worker;
    std::unique_ptr<Worker> worker;
};
