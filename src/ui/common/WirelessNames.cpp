/*
 * Forwards a wireless device's family name and its RX or TX badge to the DeviceClass rules, so no
 * class numbers are kept here.
 */
#include "ui/common/WirelessNames.h"
#include "core/DeviceClasses.h"

juce::String getWirelessFamilyName (const juce::String& name, uint32_t deviceClass)
{
    return DeviceClass::familyNameFor (name, deviceClass);
}

juce::String getWirelessRoleText (uint32_t deviceClass)
{
    if (DeviceClass::showsReceiverBadge (deviceClass))
        return "RX";
    if (DeviceClass::showsTransmitterBadge (deviceClass))
        return "TX";
    return {};
}
