#include "switcher/ZantorDevices.h"

#include <algorithm>

namespace
{
const juce::String defaultUpdateMode ("master-version");

/** Parses a reply's root element; nullptr when the text is not XML. */
std::unique_ptr<juce::XmlElement> parseReply (const juce::String& text)
{
    return juce::XmlDocument::parse (text);
}
} // namespace

ZantorDevices::ZantorDevices() = default;

ZantorDevices::~ZantorDevices() = default;

std::optional<ZantorDevices::Device> ZantorDevices::getDevice (uint32_t key) const
{
    auto it = deviceMap.find (key);
    if (it == deviceMap.end())
        return std::nullopt;
    return it->second;
}

std::vector<uint32_t> ZantorDevices::getDeviceAddresses() const
{
    std::vector<uint32_t> keys;
    keys.reserve (deviceMap.size());
    for (const auto& entry : deviceMap)
        keys.push_back (entry.first);
    return keys;
}

uint32_t ZantorDevices::parseIpv4Address (const juce::String& text)
{
    auto parts = juce::StringArray::fromTokens (text, ".", "");
    if (parts.size() < 4)
        return 0;

    uint32_t key = 0;
    for (int i = 0; i < 4; ++i)
    {
        auto part = parts[i].trim();
        auto digits = part.startsWithChar ('-') ? part.substring (1) : part;
        if (digits.isEmpty() || !digits.containsOnly ("0123456789"))
            return 0;
        key = (key << 8) | ((uint32_t)part.getIntValue() & 0xFFu);
    }
    return key;
}

ZantorDevices::Device ZantorDevices::parseDeviceReply (const DiscoveryReply& reply)
{
    Device device;
    device.connectionKind = reply.connectionKind;

    auto root = parseReply (reply.text);
    if (root == nullptr)
        return device;

    device.name = root->getStringAttribute ("name");
    device.address = reply.address;
    device.serialNumber = root->getStringAttribute ("serial_no");
    device.softwareVersion = root->getStringAttribute ("sw_version");
    device.updateMode = root->getStringAttribute ("updateMode");
    if (device.updateMode.isEmpty())
        device.updateMode = defaultUpdateMode;
    device.simulator = root->hasAttribute ("simulator");
    return device;
}

void ZantorDevices::addDevice (const DiscoveryReply& reply)
{
    auto key = parseIpv4Address (reply.address);
    deviceMap[key] = parseDeviceReply (reply);
    deviceAdded (key);
}

void ZantorDevices::removeDevice (uint32_t key)
{
    deviceMap.erase (key);
    deviceRemoved (key);
}

void ZantorDevices::applyReplies (const std::vector<DiscoveryReply>& replies)
{
    for (const auto& reply : replies)
    {
        if (deviceMap.empty())
        {
            addDevice (reply);
            continue;
        }

        bool done = false;
        for (auto& [key, record] : deviceMap)
        {
            if (record.address == reply.address)
            {
                auto root = parseReply (reply.text);
                auto name = root != nullptr ? root->getStringAttribute ("name") : juce::String();
                auto mode = root != nullptr ? root->getStringAttribute ("updateMode") : defaultUpdateMode;
                const auto recordKey = key;

                if (name != record.name)
                {
                    record.name = name;
                    nameChanged (recordKey);
                }
                // A listener may have changed the map: find the record again.
                auto again = deviceMap.find (recordKey);
                if (again != deviceMap.end() && mode != again->second.updateMode)
                {
                    again->second.updateMode = mode;
                    updateModeChanged (recordKey);
                }
                done = true;
                break;
            }

            if (parseDeviceReply (reply).serialNumber == record.serialNumber)
            {
                done = true; // the switcher is known under another address
                break;
            }
        }

        if (!done)
            addDevice (reply);
    }

    // Simulators vanish with the first cycle they miss.
    std::vector<uint32_t> gone;
    for (const auto& entry : deviceMap)
    {
        // A named reference, not a structured binding: lambdas may not capture those in C++20.
        const auto& address = entry.second.address;
        if (entry.second.simulator && std::none_of (replies.begin(), replies.end(), [&] (const DiscoveryReply& r)
                                                    { return r.address == address; }))
            gone.push_back (entry.first);
    }

    for (auto key : gone)
        removeDevice (key);
}

void ZantorDevices::applyLiveAddresses (const juce::StringArray& liveAddresses)
{
    std::vector<uint32_t> gone;
    for (const auto& [key, record] : deviceMap)
        if (!record.simulator && !liveAddresses.contains (record.address))
            gone.push_back (key);

    for (auto key : gone)
        removeDevice (key);
}
