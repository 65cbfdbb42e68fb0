/*
 * Answers yes-or-no questions about a device class from the first model row of that class. Role
 * questions compare the row's role, feature questions test one of its flags, and some combine the
 * two. Relayed transmitters have no row, so the sets that include them name them explicitly.
 */
#include "core/DeviceClasses.h"

#include "transport/hid/SupportedModels.h"

namespace DeviceClass
{
namespace
{
// A class without a row gets the role other, so the role tests below are false for it instead of
// failing.
ModelRole roleOf (uint32_t c)
{
    const auto* m = firstModelOfClass (c);
    return m != nullptr ? m->role : ModelRole::other;
}

bool classHas (uint32_t c, uint32_t feature)
{
    const auto* m = firstModelOfClass (c);
    return m != nullptr && m->has (feature);
}
} // namespace

bool isConsole (uint32_t c)
{
    return roleOf (c) == ModelRole::consoleFamily;
}

bool isReceiver (uint32_t c)
{
    return roleOf (c) == ModelRole::receiver;
}

bool isTransmitter (uint32_t c)
{
    return roleOf (c) == ModelRole::transmitter;
}

bool isWireless (uint32_t c)
{
    return isReceiver (c) || isTransmitter (c) || isRelayedTransmitter (c);
}

bool isUsbMicrophone (uint32_t c)
{
    return roleOf (c) == ModelRole::usbMicrophone;
}

bool hasToneAmounts (uint32_t c)
{
    return classHas (c, ModelFeature::toneAmounts);
}

bool hasAudioSetup (uint32_t c)
{
    return classHas (c, ModelFeature::audioSetup);
}

bool showsTileBattery (uint32_t c)
{
    return isRelayedTransmitter (c) || classHas (c, ModelFeature::tileBattery);
}

// Receivers and transmitters share one badge flag; the role decides between "RX" and "TX".
bool showsReceiverBadge (uint32_t c)
{
    return isReceiver (c) && classHas (c, ModelFeature::tileBadge);
}

bool showsTransmitterBadge (uint32_t c)
{
    return isTransmitter (c) && classHas (c, ModelFeature::tileBadge);
}

bool showsTileSettingsButton (uint32_t c)
{
    return classHas (c, ModelFeature::tileSettingsButton);
}

bool holdsTilePictureOnPress (uint32_t c)
{
    return isRelayedTransmitter (c) || classHas (c, ModelFeature::tilePictureOnPress);
}

bool forwardsTilePictureToTransmitter (uint32_t c)
{
    return isTransmitter (c);
}

// The flag marks the exception: a transmitter row counts as having storage unless it carries
// withoutStorage. The role test comes first, so a class without a row has none.
bool hasStorage (uint32_t c)
{
    return isTransmitter (c) && !classHas (c, ModelFeature::withoutStorage);
}

bool docksInCase (uint32_t c)
{
    return classHas (c, ModelFeature::docksInCase);
}

bool docksAsCaseReceiver (uint32_t c)
{
    return docksInCase (c) && isReceiver (c);
}

bool docksAsCaseTransmitter (uint32_t c)
{
    return docksInCase (c) && isTransmitter (c);
}

// Being a negation, this is also true for the charging case and for classes without a row, such as
// the switcher.
bool waitsForTileReadiness (uint32_t c)
{
    return !isWireless (c);
}

juce::String familyNameFor (const juce::String& name, uint32_t c)
{
    if (name.isNotEmpty())
        return name;
    // The switcher has no row to take a family name from: an empty name with class 29 gives
    // "Zantor".
    if (c == zantor)
        return "Zantor";
    return familyNameOfClass (c);
}
} // namespace DeviceClass
