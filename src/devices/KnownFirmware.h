#pragma once

#include "sync/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class HidDevices;
struct HidDeviceInfo;

/** What the application knows of one product's firmware: the newest version when the list
    was built, and for a few products a threshold below which a unit is treated specially. */
struct KnownFirmware
{
    uint16_t productId = 0;
    FirmwareVersion latestVersion;
    /** Carried and copied, never read. */
    juce::String name;
    FirmwareVersion thresholdVersion;
    /** thresholdVersion counts only when this is set. */
    bool thresholdActive = false;
};

/** Replaces the process-wide known-firmware list and narrows the HID layer's supported
    models to its products, in list order. Runs at start-up on the message thread before
    HidDevices exists. */
void setKnownFirmwareList (std::vector<KnownFirmware> list);

/** Replaces the list's versions once the manifests that give them have arrived, leaving
    the supported models as they are (the list's products are the same). The list is
    swapped whole: a reader on any thread sees the old list or the new one. */
void updateKnownFirmwareList (std::vector<KnownFirmware> list);

/** Returns a copy of the process-wide list, in the order it was given. Any thread. */
std::vector<KnownFirmware> knownFirmwareList();

/** Returns a copy of the first entry for the record's product id (only that field is read). */
std::optional<KnownFirmware> findKnownFirmware (const HidDeviceInfo& info);

/** Returns the firmware version a registry record reports (255.255.255 until read). */
FirmwareVersion firmwareVersionOf (const HidDeviceInfo& info);

/** Returns true when the unit must be updated before use: it shows itself under a model's
    bootloader id, its version is below its entry's latest version, it is a first-generation
    wireless unit (30, 31), or (for the wireless products that can say so) the unit reports
    a pending update or a running over-the-air update. The last step asks the unit over HID
    and blocks for up to replyTimeoutMs per question (up to four questions). */
bool checkDeviceNeedsFirmwareUpdate (int deviceId, HidDevices& devices, uint32_t replyTimeoutMs = 2000);

/** The steps of checkDeviceNeedsFirmwareUpdate that read only the registry's record: the
    answer, or nothing when only the unit itself can tell (the wireless products that say
    whether they wait for an update). Never talks to the unit. */
std::optional<bool> firmwareNeedFromRecord (int deviceId, HidDevices& devices);

/** The unit's own answer (the last step of checkDeviceNeedsFirmwareUpdate): asks whether it
    waits for an update or runs one over the air; blocks up to replyTimeoutMs per question. */
bool askUnitWhetherItWaitsForFirmware (int deviceId, HidDevices& devices, uint32_t replyTimeoutMs = 2000);

/** Returns true when the unit's version is below the active threshold of its entry. */
bool isBelowFirmwareThreshold (int deviceId, HidDevices& devices);

/** Where the default list takes its newest versions from. The device layer cannot see the
    firmware catalogue, which lives above it; the catalogue fills this in (see
    makeDefaultKnownFirmwareList in update/). */
struct KnownFirmwareSources
{
    /** The catalogue's newest version for a product id. */
    std::function<FirmwareVersion (uint16_t productId)> catalogueVersion;
    /** Whether an image for a product id can be had; the fixed versions count only where
        it can (a unit is never held for an update that cannot be done). Unset: always. */
    std::function<bool (uint16_t productId)> imageObtainable;
    /** The operating-system versions of the console manifests. */
    FirmwareVersion fourChannelConsole; ///< product 48's manifest
    FirmwareVersion streamingConsole;   ///< product 56's manifest
    FirmwareVersion twoChannelConsole;  ///< product 79's manifest
};

/** Builds the application's default list (41 entries, in their fixed order), asking the
    catalogue once per catalogue entry, in list order. */
std::vector<KnownFirmware> defaultKnownFirmwareList (const KnownFirmwareSources& sources);
