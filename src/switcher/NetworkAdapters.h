#pragma once

// The computer's IPv4 network adapters, as switcher discovery broadcasts on them. The
// Linux provider reads getifaddrs for the addresses and /sys/class/net for the link
// types; tests inject their own provider or a fixture sysfs tree.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

/** One adapter address as the system lists it. */
struct NetworkAdapter
{
    juce::String name;
    /** Dotted IPv4 texts. */
    juce::String address;
    juce::String mask;
    /** 0 Ethernet, 1 IEEE 802.11 wireless, 2 any other adapter type. */
    int linkType = 2;
    bool loopback = false;
};

/** One adapter discovery can broadcast on. */
struct BroadcastInterface
{
    uint32_t address = 0;
    uint32_t broadcastAddress = 0;
    int linkType = 2;

    bool operator== (const BroadcastInterface& o) const
    {
        return address == o.address && broadcastAddress == o.broadcastAddress && linkType == o.linkType;
    }
    bool operator!= (const BroadcastInterface& o) const { return !(*this == o); }
};

/** Which adapters discovery may use. */
enum class AdapterScope
{
    off,
    loopbackOnly,
    all
};

/** Returns the scope named by the setting text "off", "loopback" or "all"; loopback for
    anything else. */
AdapterScope adapterScopeFromText (const juce::String& text);

/** Where the adapter list comes from. */
class NetworkAdapterProvider
{
public:
    virtual ~NetworkAdapterProvider() = default;

    /** Returns the IPv4 adapters, first address of each; empty when listing fails. */
    virtual std::vector<NetworkAdapter> listAdapters() = 0;
};

/** The system's adapters: getifaddrs, with link types read from sysfs. */
class LinuxNetworkAdapters final : public NetworkAdapterProvider
{
public:
    explicit LinuxNetworkAdapters (juce::File sysClassNet = juce::File ("/sys/class/net"));
    std::vector<NetworkAdapter> listAdapters() override;

    /** Returns an adapter's link type from its sysfs folder: 1 for wireless (a "wireless"
        or "phy80211" entry), 0 for Ethernet (type 1), 2 otherwise. */
    static int linkTypeOf (const juce::File& adapterFolder);

private:
    juce::File sysClassNet;
};

/** Returns the adapters usable for broadcasts within the scope, in the list's order. */
std::vector<BroadcastInterface> getBroadcastInterfaces (const std::vector<NetworkAdapter>& adapters, AdapterScope scope);

/** Returns the dotted text of a 32-bit IPv4 value. */
juce::String ipv4ToText (uint32_t address);
