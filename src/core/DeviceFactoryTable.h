#pragma once

// The device key of a product and the arguments the session's device factory passes after
// the HID layer, by device class (read from the class's registration, core/DeviceRegistry.h;
// the class of a product is the model table's). Also the firmware thresholds below which a
// device that is being updated has its settings reset when it comes back.

#include "core/BaseSessionInfo.h"
#include "sync/FirmwareVersion.h"

#include <cstdint>
#include <optional>
#include <vector>

/** The construction of one device class's object. Unset arguments are not passed. */
struct DeviceConstruction
{
    /** Consoles: the session's SyncMultiClient comes first, then the HID layer. */
    bool takesSyncClient = false;
    /** Pellan2, Varnel and Pellan3 receivers: the session's camera gain table. */
    bool takesCameraGainTable = false;
    std::optional<bool> timecodeOptional;
    std::optional<int> skipInitialUpdate;
    std::optional<bool> processingActive;
    std::optional<int> heartbeatValue;
    std::optional<bool> levelWritable;
};

/** Returns the device class of a USB product id (normal operation or bootloader), read from
    the model table; 0 for a product the table does not list. */
uint32_t deviceClassForProduct (uint16_t productId);

/** Returns the key of a HID device: {device id, class of its product id}. */
BaseSessionInfo::UID makeDeviceKey (uint16_t productId, int deviceId);

/** Returns the arguments the object of a device class is built with; a class without an
    object gives an empty construction. */
const DeviceConstruction& deviceConstructionFor (uint32_t deviceClass);

/** What is put back after an update from an old firmware, by device class. */
enum class PostUpdateReset
{
    none,
    /** Wendro1, 2 and 3: the device command is sent when the object attaches. */
    commandOnAttach,
    /** Belvix USB: processing and tone to the defaults of product 74, noise gate off. */
    belvixDefaults,
    /** Arvola 5th Gen: processing and tone to the defaults of product 76, first input level 24 dB. */
    arvolaDefaults
};

/** Returns the reset applied to a device class when its id is in the post-update list. */
PostUpdateReset postUpdateResetFor (uint32_t deviceClass);

/** Returns the version below which an update of this product puts the device into the
    post-update list; none for products that are never reset. */
std::optional<FirmwareVersion> postUpdateResetBelow (uint16_t productId);

/** Returns true when an update of a device of this product and version must be followed
    by a settings reset. */
bool needsPostUpdateReset (uint16_t productId, FirmwareVersion version);

/** Returns the id under which a device's post-update reset is listed: the Arvola 5th Gen
    under the id its product 76 interface has (the same serial), every other class under
    its own device id. */
int postUpdateResetLookupId (uint32_t deviceClass, int deviceId, const juce::String& serialNumber);
