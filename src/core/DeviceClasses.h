#pragma once

// The class sets the session and the pages switch on; the class numbers themselves are
// the model table's (transport/hid/DeviceClassIds.h).

#include "transport/hid/DeviceClassIds.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace DeviceClass
{

// The class sets are reads of the model table (transport/hid/SupportedModels): a class
// answers as its first model row does. The classes 19, 20 (transmitters seen through a
// receiver) and 29 (the switcher) have no USB row and are named here.

/** Returns true for the consoles 1 to 3. */
bool isConsole (uint32_t c);

/** Returns true for the receivers 5, 7, 10, 13, 15 and 17. */
bool isReceiver (uint32_t c);

/** Returns true for the transmitters 6, 8, 11, 12, 14, 16 and 18 (not those seen through a receiver). */
bool isTransmitter (uint32_t c);

/** Returns true for the transmitters seen through a receiver, 19 and 20. */
constexpr bool isRelayedTransmitter (uint32_t c)
{
    return c == relayedTx1 || c == relayedTx2;
}

/** Returns true for the wireless classes 5 to 20 except the charging case 9. */
bool isWireless (uint32_t c);

/** Returns true for the USB microphones and interfaces 21 to 28. */
bool isUsbMicrophone (uint32_t c);

/** Returns true for the devices whose processing page edits depth, sparkle and punch: 3, 27 and 28. */
bool hasToneAmounts (uint32_t c);

/** Returns true for the microphones with the audio set-up overlay: 27 and 28. */
bool hasAudioSetup (uint32_t c);

// The sidebar tiles' own sets: each is its own column of the table, even where two look
// alike, so that changing one rule never moves another.

/** Returns true for the tiles with a battery gauge: the wireless classes but the Lumeo receiver. */
bool showsTileBattery (uint32_t c);

/** Returns true for the tiles with the "RX" badge: the receivers 5, 7, 10, 13 and 17 (not
    the Lumeo receiver). */
bool showsReceiverBadge (uint32_t c);

/** Returns true for the tiles with the "TX" badge: the transmitters 6, 8, 11, 12 and 14
    (not the Lumeo and Galvo transmitters). */
bool showsTransmitterBadge (uint32_t c);

/** Returns true for the tiles whose selection shows a settings button: 6, 11, 12, 14, 16 and 18. */
bool showsTileSettingsButton (uint32_t c);

/** Returns true for the tiles whose picture is held while pressed: 6, 8, 11, 12, 14, 18,
    19, 20 and 22 to 27. */
bool holdsTilePictureOnPress (uint32_t c);

/** Returns true for the tiles that forward a held picture to a transmitter: 6, 8, 11, 12,
    14, 16 and 18. */
bool forwardsTilePictureToTransmitter (uint32_t c);

/** Returns true for the transmitters with storage, whose mass-storage state the session
    follows: every transmitter class but the Ostrel's (8). */
bool hasStorage (uint32_t c);

/** Returns true for the units that report whether they sit in a charging case: 10 to 13. */
bool docksInCase (uint32_t c);

/** Returns true for the receivers among the units that dock in a charging case: 10 and 13. */
bool docksAsCaseReceiver (uint32_t c);

/** Returns true for the transmitters among the units that dock in a charging case: 11 and 12. */
bool docksAsCaseTransmitter (uint32_t c);

/** Returns true for the tiles that wait for their device to be ready: every class but the
    wireless ones (the product ids of the charging cases and the hub are excluded apart). */
bool waitsForTileReadiness (uint32_t c);

/** Returns the name a device of this class shows: `name` unless it is empty, then the
    class's family name (the wireless families and the switcher), else empty. */
juce::String familyNameFor (const juce::String& name, uint32_t c);
} // namespace DeviceClass
