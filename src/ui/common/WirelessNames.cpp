#include "ui/common/WirelessNames.h"
#include "core/DeviceClasses.h"

juce::String getWirelessFamilyName (const juce::String& name, uint32_t deviceClass)
{
    if (name.isNotEmpty())
        return name;

    using namespace DeviceClass;
    switch (deviceClass)
    {
    case pellan2Rx:
    case pellan2Tx:
        return "Pellan II";
    case ostrelRx:
    case ostrelTx:
        return "Ostrel";
    case varnelRx:
    case varnelTx:
        return "Varnel";
    case pellan3Tx:
    case pellan3Rx:
        return "Pellan";
    case dolvar:
        return "Dolvar";
    case lumeoRx:
    case lumeoTx:
        return "Lumeo";
    case galvoRx:
    case galvoTx:
        return "Galvo";
    case zantor:
        return "Zantor";
    default:
        return {};
    }
}

juce::String getWirelessRoleText (uint32_t deviceClass)
{
    if (DeviceClass::showsReceiverBadge (deviceClass))
        return "RX";
    if (DeviceClass::showsTransmitterBadge (deviceClass))
        return "TX";
    return {};
}
