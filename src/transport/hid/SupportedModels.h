#pragma once

#include "sync/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

/** The maker's USB vendor id, which every supported model carries. */
constexpr uint16_t makerUsbVendorId = 0x1234;

/** What a model is to the rest of the program. */
enum class ModelRole : uint8_t
{
    other = 0, ///< a USB model with no device object of its own
    consoleFamily,
    receiver,
    transmitter,
    usbMicrophone,
    chargingCase,
    hub
};

/** The wireless product line a unit belongs to; the Varnel line also holds the Pellan3
    pair and the Dolvar transmitter, which share its units' protocol and gain modes. */
enum class WirelessLine : uint8_t
{
    none = 0,
    pellan2,
    ostrel,
    varnel,
    lumeo,
    galvo
};

/** The firmware updater that serves a model, in normal operation and in its bootloader. */
enum class UpdatePath : uint8_t
{
    none = 0,
    usbDefault, ///< the default updater over the model's own USB link
    usbOta,     ///< the OTA updater over the model's own USB link
    pellan2,
    pellan3,
    ostrel,
    varnel,
    dolvar,
    galvo,
    consoleOs, ///< the consoles' operating-system image
    lumeo
};

/** The set of processing defaults a microphone's blocks are reset to; the models of one
    voice share them (the model table's rows say which models have which). */
enum class ProcessingVoice : uint8_t
{
    none = 0, ///< the processing's generic defaults
    talvoPro,
    talvoGo2,
    rimbel,
    wendroLoud,
    wendroSoft,
    cantrel,
    belvix
};

/** Per-model capabilities, one bit each (SupportedModel::features). */
namespace ModelFeature
{
enum : uint64_t
{
    /** The consoles' second USB port knows it: name, picture and the hosted processing page. */
    hostedOnConsole = 1ull << 0,
    /** Hosted on a console or the switcher, it has an input pad. */
    hostedPad = 1ull << 1,
    /** Hosted on the switcher, it has a high-frequency boost. */
    hostedHfBoost = 1ull << 2,
    /** Hosted on a console, its processing page shows the advanced controls. */
    hostedAdvancedControls = 1ull << 3,
    /** The switcher's source page names it when it sits on a USB input. */
    hostedOnSwitcher = 1ull << 4,
    /** A transmitter whose storage the disk formatter's job formats. */
    formattedStorage = 1ull << 5,
    /** A receiver whose timecode can be switched off. */
    optionalTimecode = 1ull << 6,
    /** A receiver of the wireless update protocol's first generation (role of the OTA steps). */
    wirelessOtaUnit = 1ull << 7,
    /** A wireless unit whose firmware update runs through its receiver, not its own USB link. */
    updatesThroughReceiver = 1ull << 8,
    /** A unit that reports whether it sits in a charging case. */
    docksInCase = 1ull << 9,
    /** The sidebar tile shows the unit's "RX" or "TX" badge. */
    tileBadge = 1ull << 10,
    /** The sidebar tile shows a battery gauge. */
    tileBattery = 1ull << 11,
    /** The selected sidebar tile shows a settings button. */
    tileSettingsButton = 1ull << 12,
    /** The sidebar tile's picture is held while pressed. */
    tilePictureOnPress = 1ull << 13,
    /** The processing page edits depth, sparkle and punch. */
    toneAmounts = 1ull << 14,
    /** The microphone has the audio set-up overlay. */
    audioSetup = 1ull << 15,
    /** Hosted, its processing is edited in full (the console's and the switcher's own
        processors, no presets switch), not through the microphone's own switches. */
    hostedFullProcessing = 1ull << 16,
    /** Hosted on the switcher, it brings no processing at all. */
    hostedNoProcessing = 1ull << 17,
    /** The consoles' source page draws its own picture of it. */
    ownSourcePicture = 1ull << 18,
    /** The one transmitter without storage: nothing to back up, check or format. */
    withoutStorage = 1ull << 19,
    /** A transmitter whose mute button sets markers; its button mode is fixed. */
    muteButtonMarks = 1ull << 20,
    /** A transmitter whose firmware the known-firmware list names under its own id. */
    ownFirmwareListing = 1ull << 21,
    /** A receiver whose buttons the checker reads (the navigation and pairing receivers). */
    checkedButtons = 1ull << 22,
    /** Restarts without answering the restart command (default updater). */
    restartsSilently = 1ull << 23,
    /** The later hardware of its line, with a firmware package of its own. */
    laterHardware = 1ull << 24,
    /** Its bootloader is brought up to date with an image of its own first. */
    ownBootloaderImage = 1ull << 25,
    /** Its stored firmware is a wireless package (or a charging case's raw image) rather
        than a USB image with an alternate. */
    storedPackage = 1ull << 26,
    /** The update service lists firmware for it in normal operation. */
    onlineFirmware = 1ull << 27,
    /** The update service lists firmware for it in its bootloader too. */
    onlineFirmwareInBootloader = 1ull << 28,
    /** Its manifest names the release channel "master-version" rather than "main-version". */
    masterChannel = 1ull << 29,
    /** Its firmware is always taken as out of date (the first ids of a line that later firmware renamed). */
    alwaysOutOfDate = 1ull << 30,
    /** The unit answers whether its firmware update flag is set. */
    reportsUpdateFlag = 1ull << 31,
    /** Its picture shows for it in its bootloader too. */
    pictureInBootloader = 1ull << 32,
    /** Its picture stands for its device class on the tiles (one row of a class has it;
        a class without one shows the connected unit's own picture). */
    classPicture = 1ull << 33,
    /** Its control interface shows under the usage page 0x00FF as well as 0xFF00. */
    secondUsagePage = 1ull << 34,
    /** Hosted on a console's second USB port, its source has no strip in the USB
        microphone mix. */
    noMixStripOnSecondUsb = 1ull << 35,
};
} // namespace ModelFeature

/** One USB model of the maker that the application talks to, with everything the
    program asks about a model. */
struct SupportedModel
{
    uint16_t vendorId = makerUsbVendorId;
    /** Product id in normal operation; also the device-type id of the rest of the program. */
    uint16_t productId = 0;
    /** Product id of the same model in its bootloader; -1 when it has none. */
    int16_t alternateProductId = -1;
    /** 0, 1 or 2; carried with the row, not interpreted by the HID layer. */
    uint8_t category = 0;
    juce::String name;

    /** The session's device class (the high half of a device key); 0 for none. */
    uint32_t deviceClass = 0;
    ModelRole role = ModelRole::other;
    /** The name a wireless unit shows while the user has not named it; empty for others. */
    juce::String familyName;
    WirelessLine wirelessLine = WirelessLine::none;
    /** ModelFeature bits. */
    uint64_t features = 0;
    /** Fixed high-pass corners when hosted on a console: 0 none, 1 (60 Hz) or 2 (75/150 Hz). */
    uint8_t hostedHighPassCorners = 0;
    /** The same corners on the switcher's source page, which offers them to fewer models
        than the consoles do: 0 none, 1 (60 Hz) or 2 (75/150 Hz). */
    uint8_t switcherHighPassCorners = 0;
    /** The form of the hosted processing page's advanced controls, named by the model that
        first had it (21, 51 or 26); 0 for the console's own eight. */
    uint8_t hostedControlsForm = 0;
    /** dB added to the level the switcher shows for it when hosted. */
    int8_t hostedLevelOffset = 0;
    /** The product id a unit comes back under after a factory reset; 0 when it keeps its own. */
    uint16_t productIdAfterReset = 0;
    /** An update from a firmware below this version is followed by a settings reset; none
        for models that are never reset. */
    std::optional<FirmwareVersion> postUpdateResetBelow;
    /** Versions below this one come before the model's first real firmware and are not
        compared with the available one; none when every version compares. */
    std::optional<FirmwareVersion> firstComparableFirmware;
    /** Versions below this one are too old to be updated here; none when all can be. */
    std::optional<FirmwareVersion> firstUpdatableFirmware;
    UpdatePath updatePath = UpdatePath::none;
    ProcessingVoice processingVoice = ProcessingVoice::none;
    /** The report id of its USB parameter exchange; 0 for a model without one. */
    uint8_t parameterReportId = 0;
    /** The report id of its Sonvar processing block; 0 for a model without one. */
    uint8_t sonvarReportId = 0;
    /** The firmware from which the Sonvar block can attach; none when it never does. */
    std::optional<FirmwareVersion> sonvarAttachFrom;
    /** The firmware from which it takes the parameter commands; none when it never does. */
    std::optional<FirmwareVersion> parameterCommandsFrom;
    /** The firmware below which it has the legacy parameter layout (255.255.255: every
        firmware); none when it never has. */
    std::optional<FirmwareVersion> legacyLayoutBelow;
    /** The firmware from which its compressor is of the second kind; none when never. */
    std::optional<FirmwareVersion> secondCompressorFrom;
    /** The firmware from which its restart command goes in report 2 rather than 0 (0.0.0:
        every firmware); none when it always goes in report 0. In its bootloader every model
        takes report 2. */
    std::optional<FirmwareVersion> restartReportFrom;
    /** The number of the interface beside its HID interface on the composite USB device
        (its name's "MI_nn"); 0 for the first. */
    uint8_t siblingInterface = 0;
    /** The key of the stored firmware image (the models that share one image share it);
        empty for none. */
    juce::String firmwareImageKey;
    /** The update service's manifest key; empty for models it does not list that way. */
    juce::String manifestKey;
    /** The name of its picture (the models that look alike share one); empty for none. */
    juce::String pictureKey;

    /** Returns true when the row has every bit of `feature`. */
    bool has (uint64_t feature) const noexcept { return (features & feature) == feature; }
};

/** Returns the ModelTable row of a product id in normal operation, nullptr when none. */
const SupportedModel* findModel (uint16_t productId) noexcept;

/** Returns the ModelTable row of a product id in normal operation or in its bootloader,
    nullptr when none. */
const SupportedModel* findModelOrBootloader (uint16_t productId) noexcept;

/** Returns the row of a device-type id as the records hold it (any int: one outside the
    16-bit range, such as the "none" of -1, has no row); nullptr when none. */
const SupportedModel* modelOfDeviceType (int deviceType) noexcept;

/** Returns true when the model of a device-type id as the records hold it has the feature. */
bool deviceTypeHas (int deviceType, uint64_t feature) noexcept;

/** Returns true when the model of this product id (normal operation) has the feature. */
bool modelHas (uint16_t productId, uint64_t feature) noexcept;

/** Returns the role of a product id (normal operation); other for an unknown one. */
ModelRole modelRoleOf (uint16_t productId) noexcept;

/** Returns the wireless line of a product id; none for an unknown one. */
WirelessLine wirelessLineOf (uint16_t productId) noexcept;

/** Returns the device class of a product id in normal operation only; 0 for none. */
uint32_t modelClassOf (uint16_t productId) noexcept;

/** Returns the device class of a product id (normal operation or bootloader); 0 for none. */
uint32_t deviceClassOfProduct (uint16_t productId) noexcept;

/** Returns the model name of a product id (normal operation), empty when none. */
juce::String modelNameOf (uint16_t productId);

/** Returns the family name of a product id (normal operation), empty when none. */
juce::String familyNameOf (uint16_t productId);

/** Returns the family name of the first row of this device class, empty when none. */
juce::String familyNameOfClass (uint32_t deviceClass);

/** Returns the first ModelTable row of a device class, nullptr for a class no row has. */
const SupportedModel* firstModelOfClass (uint32_t deviceClass) noexcept;

/** Returns the product id of the row whose picture stands for a device class, 0 for none. */
uint16_t classPictureProductId (uint32_t deviceClass) noexcept;

/** Returns the product id of the first row of a device class, 0 for a class no row has. */
uint16_t firstProductIdOfClass (uint32_t deviceClass) noexcept;

/** Returns the product ids (normal operation) of every row of a device class, in table order. */
std::vector<uint16_t> productIdsOfClass (uint32_t deviceClass);

/** Returns the constant table of every model, in its fixed order (46 rows). */
const std::vector<SupportedModel>& ModelTable();

/** Returns the release channels of the switcher's update manifest: number to manifest key
    (0 "master-version" to 4 "developmentTesting-version"). */
const std::unordered_map<int, juce::String>& releaseChannelKeys();

/** Returns the number of the channel whose key is `key`, nothing when no channel has it. */
std::optional<int> releaseChannelNumber (const juce::String& key);

/** The current supported-model list: a copy of ModelTable, narrowed at start-up to the
    products of the known-firmware list. Changed only on the message thread before the
    registry exists; read without a lock afterwards. */
namespace SupportedModels
{
/** Returns the current list. */
const std::vector<SupportedModel>& list();

/** Replaces the list by the first ModelTable row of each product id, in the given order
    (a repeated id adds its row again, an unknown one adds nothing). */
void restrictTo (const std::vector<uint16_t>& productIds);

/** Puts every row of ModelTable back into the list. */
void reset();

/** Returns the first row whose vendor id matches and whose product id or alternate id is
    productId, or nullptr. */
const SupportedModel* find (uint16_t vendorId, uint16_t productId);

/** Returns true when a row matches as find() does. */
bool contains (uint16_t vendorId, uint16_t productId);

/** Returns the name of the first matching row, empty when none. */
juce::String nameOf (uint16_t vendorId, uint16_t productId);

/** Returns the alternate id of the first row with this product id (0 when none). */
int alternatePid (uint16_t vendorId, uint16_t productId);

/** Returns true when a row has this vendor id and this value as its alternate product id,
    that is when a unit shows itself in its bootloader. */
bool containsAlternate (uint16_t vendorId, uint16_t productId);
} // namespace SupportedModels

/** Returns the processing voice of a product id (normal operation or bootloader). */
ProcessingVoice processingVoiceOf (uint16_t productId) noexcept;

/** Returns the updater that serves a product id (normal operation or bootloader). */
UpdatePath updatePathOf (uint16_t productId) noexcept;

/** Returns the stored firmware image key of a product id (normal operation or bootloader),
    empty when none. */
juce::String firmwareImageKeyOf (uint16_t productId);

/** Returns the picture key of a product id (in its bootloader only for the models whose
    picture shows there too), empty when none. */
juce::String pictureKeyOf (uint16_t productId);

/** Returns the manifest key of a product id (normal operation or bootloader), empty when none. */
juce::String manifestKeyOf (uint16_t productId);

/** Returns true when the update service lists firmware for this product id. */
bool hasOnlineFirmwareListing (uint16_t productId) noexcept;

/** Returns true for a transmitter of the given wireless line. */
bool isLineTransmitter (uint16_t productId, WirelessLine line) noexcept;

/** Returns true for a receiver of the given wireless line. */
bool isLineReceiver (uint16_t productId, WirelessLine line) noexcept;

/** Returns the product id a transmitter's firmware is listed under: its own for the models
    the list names, the Pellan2 transmitter's otherwise. */
uint16_t firmwareListingIdOf (uint16_t transmitterType) noexcept;

/** Returns true for the product ids of the wireless receivers. */
bool isReceiverProductId (uint16_t productId);

/** Returns true for the product ids of the wireless transmitters. */
bool isTransmitterProductId (uint16_t productId);

/** How many fixed high-pass corners a USB microphone hosted on a console offers in place of
    the console's own filter: 1 (a single 60 Hz corner), 2 (75 Hz and 150 Hz) or 0 (none:
    the console's filter applies). */
int hostedHighPassCorners (uint16_t productId) noexcept;

/** How many fixed high-pass corners the switcher's source page offers for a USB microphone
    on its USB input: 1 (60 Hz), 2 (75 Hz and 150 Hz) or 0 (no filter row). */
int switcherHighPassCorners (uint16_t productId) noexcept;

/** The console family of a product id, valued as the session's device class of it. */
enum class ConsoleFamily : int
{
    none = 0,
    halvex = 1, ///< four-channel consoles
    brisko = 2, ///< two-channel consoles
    quelby = 3  ///< streaming consoles
};

/** Returns the console family of a product id: 48, 55, 114, 120 the four-channel consoles,
    79, 80, 115, 121 the two-channel ones, 56, 85 the streaming ones, none for any other. */
ConsoleFamily consoleFamilyOf (uint16_t productId) noexcept;
