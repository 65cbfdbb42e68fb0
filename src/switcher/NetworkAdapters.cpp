/*
 * Turns the system's address list into broadcast targets in two steps. listAdapters walks the
 * getifaddrs list and stores addresses and masks as dotted text, with a link type read from sysfs.
 * getBroadcastInterfaces parses those texts back into numbers, filters them by scope and derives
 * each broadcast address. The steps share nothing but the adapter vector, so a list from another
 * provider works as well.
 */
#include "switcher/NetworkAdapters.h"

#include "switcher/ZantorDevices.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

AdapterScope adapterScopeFromText (const juce::String& text)
{
    if (text == "off")
        return AdapterScope::off;
    if (text == "all")
        return AdapterScope::all;
    return AdapterScope::loopbackOnly;
}

LinuxNetworkAdapters::LinuxNetworkAdapters (juce::File folder)
    : sysClassNet (std::move (folder))
{
}

int LinuxNetworkAdapters::linkTypeOf (const juce::File& adapterFolder)
{
    // Must come before the type test: wireless adapters usually report type 1 too and would pass
    // as Ethernet.
    if (adapterFolder.getChildFile ("wireless").exists() || adapterFolder.getChildFile ("phy80211").exists())
        return 1;
    if (adapterFolder.getChildFile ("type").loadFileAsString().trim() == "1")
        return 0;
    return 2;
}

std::vector<NetworkAdapter> LinuxNetworkAdapters::listAdapters()
{
    std::vector<NetworkAdapter> adapters;
    ifaddrs* list = nullptr;
    if (::getifaddrs (&list) != 0)
        return adapters;

    juce::StringArray seen;
    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // The sockaddr_in casts below rely on this family test; skipped entries do not use up the
        // adapter's name.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_netmask == nullptr)
            continue;
        const juce::String name (entry->ifa_name);
        if (seen.contains (name))
            continue; // the first address of each adapter only
        seen.add (name);

        NetworkAdapter adapter;
        adapter.name = name;
        adapter.address = ipv4ToText (ntohl (((const sockaddr_in*)entry->ifa_addr)->sin_addr.s_addr));
        adapter.mask = ipv4ToText (ntohl (((const sockaddr_in*)entry->ifa_netmask)->sin_addr.s_addr));
        adapter.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        adapter.linkType = linkTypeOf (sysClassNet.getChildFile (name));
        adapters.push_back (adapter);
    }
    ::freeifaddrs (list);
    return adapters;
}

std::vector<BroadcastInterface> getBroadcastInterfaces (const std::vector<NetworkAdapter>& adapters, AdapterScope scope)
{
    std::vector<BroadcastInterface> result;
    if (scope == AdapterScope::off)
        return result;

    for (const auto& adapter : adapters)
    {
        const auto address = ZantorDevices::parseIpv4Address (adapter.address);
        if (adapter.address.isEmpty() || address == 0)
            continue;
        // Judged by the first octet, 127, not by the adapter's loopback flag.
        const bool isLoopback = (address >> 24) == 127;
        if (scope == AdapterScope::loopbackOnly && !isLoopback)
            continue;

        const auto broadcast = address | ~ZantorDevices::parseIpv4Address (adapter.mask);
        if (broadcast == 0 || broadcast == 0x7F000001u)
            continue;
        result.push_back ({address, broadcast, adapter.linkType});
    }
    return result;
}

juce::String ipv4ToText (uint32_t a)
{
    return juce::String ((a >> 24) & 0xFF) + "." + juce::String ((a >> 16) & 0xFF) + "." + juce::String ((a >> 8) & 0xFF) + "." + juce::String (a & 0xFF);
}
