#include "switcher/ZantorInfo.h"

ZantorInfo::ZantorInfo()
{
    for (int i = 0; i < numAudioSources; ++i)
        audioSources[(size_t)i].index.set (i);
}

namespace
{
template <typename... Args>
void forwardTo (RecordSignal<Args...>& from, RecordSignal<Args...>& to, std::vector<sigslot::scoped_connection>& connections)
{
    connections.emplace_back (from.connect ([target = &to] (const Args&... args)
                                            { (*target) (args...); }));
}
} // namespace

void ZantorInfo::linkAllWith (ZantorInfo& switcher, ZantorInfo& slot, std::vector<sigslot::scoped_connection>& connections)
{
    auto& s = switcher.device;
    auto& m = slot.device;
    linkProperty (s.deviceName, m.deviceName, &connections);
    linkProperty (s.language, m.language, &connections);
    linkProperty (s.timeDateTime, m.timeDateTime, &connections);
    linkProperty (s.time24H, m.time24H, &connections);
    linkProperty (s.timeZone, m.timeZone, &connections);
    linkProperty (s.brightness, m.brightness, &connections);
    linkProperty (s.pipLayoutType, m.pipLayoutType, &connections);
    linkProperty (s.pipLayoutElements, m.pipLayoutElements, &connections);
    linkProperty (s.fan, m.fan, &connections);
    linkProperty (s.updateMode, m.updateMode, &connections);
    linkProperty (s.usb1Role, m.usb1Role, &connections);
    forwardTo (m.timeGet, s.timeGet, connections);
    forwardTo (m.refresh, s.refresh, connections);

    for (size_t i = 0; i < (size_t)numAudioSources; ++i)
    {
        auto& a = switcher.audioSources[i];
        auto& b = slot.audioSources[i];
        linkProperty (a.enabled, b.enabled, &connections);
        linkProperty (a.position, b.position, &connections);
        linkProperty (a.name, b.name, &connections);
        linkProperty (a.level, b.level, &connections);
        linkProperty (a.listen, b.listen, &connections);
        linkProperty (a.p48, b.p48, &connections);
        linkProperty (a.index, b.index, &connections);
        linkProperty (a.txRfId, b.txRfId, &connections);
        forwardTo (b.link, a.link, connections);
        forwardTo (b.unlink, a.unlink, connections);
        forwardTo (b.reset, a.reset, connections);
    }

    linkProperty (switcher.menuSelected, slot.menuSelected, &connections);
    linkProperty (switcher.logsEnabled, slot.logsEnabled, &connections);
    linkProperty (switcher.diskPresent, slot.diskPresent, &connections);
    linkProperty (switcher.diskName, slot.diskName, &connections);
    linkProperty (switcher.diskTotal, slot.diskTotal, &connections);
    linkProperty (switcher.diskUsed, slot.diskUsed, &connections);
    linkProperty (switcher.wiredStatus, slot.wiredStatus, &connections);
    linkProperty (switcher.wiredIpAddress, slot.wiredIpAddress, &connections);
    linkProperty (switcher.wiredSubnetMask, slot.wiredSubnetMask, &connections);
    linkProperty (switcher.wiredGateway, slot.wiredGateway, &connections);
    linkProperty (switcher.wifiEnabled, slot.wifiEnabled, &connections);
    linkProperty (switcher.wifiStatus, slot.wifiStatus, &connections);
    linkProperty (switcher.wifiSsid, slot.wifiSsid, &connections);
    linkProperty (switcher.wifiIpAddress, slot.wifiIpAddress, &connections);
    linkProperty (switcher.wifiAccessPoints, slot.wifiAccessPoints, &connections);
    linkProperty (switcher.btDiscover, slot.btDiscover, &connections);
    linkProperty (switcher.btDeviceName, slot.btDeviceName, &connections);
    linkProperty (switcher.btDeviceAddress, slot.btDeviceAddress, &connections);

    // Requests travel from the pages' model to the switcher's; notifications come back.
    forwardTo (slot.wifiScan, switcher.wifiScan, connections);
    forwardTo (switcher.wifiScanComplete, slot.wifiScanComplete, connections);
    forwardTo (slot.wifiConnect, switcher.wifiConnect, connections);
    forwardTo (slot.wifiDelete, switcher.wifiDelete, connections);
    forwardTo (slot.btUnpair, switcher.btUnpair, connections);
}
