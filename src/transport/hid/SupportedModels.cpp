/*
 * Holds one table of supported models and answers questions about a product id from it. The rows
 * are turned into SupportedModel entries once, on the first use of ModelTable(), and that table
 * never changes afterwards. SupportedModels keeps a separate copy which restrictTo() narrows and
 * reset() restores; its lookups also compare the vendor id. The free functions below read the full
 * table, so a restriction does not affect them. Some match the main product id alone, others
 * accept the bootloader id too, and an id without a row gives a neutral answer such as null, zero,
 * none or an empty string.
 */
#include "transport/hid/SupportedModels.h"

#include "transport/hid/DeviceClassIds.h"

#include <algorithm>

namespace
{
// Every per-model answer of the program is a column here; adding a model is one row (and
// its own device class and page where it has them).
std::vector<SupportedModel> buildModelTable()
{
    using namespace ModelFeature;
    namespace C = DeviceClass;
    using R = ModelRole;
    using L = WirelessLine;
    using U = UpdatePath;
    using V = ProcessingVoice;

    // The columns of SupportedModel; a row names only what differs from these.
    struct Row
    {
        // Designated initialisers must follow the order of these members, so a new column goes in
        // at the same place here and in the rows that name it. It also has to be copied in the
        // loop below, or its value never reaches SupportedModel.
        uint16_t productId = 0;
        // Signed so that -1 can mean no bootloader id: lookups compare it with a 16-bit product id
        // widened to int, which is never negative. The highest id that fits here is 32767.
        int16_t bootloaderId = -1;
        uint8_t category = 0;
        // Plain pointers to literals keep Row usable in a constexpr array; they become
        // juce::String only when the table is built.
        const char* name = "";
        uint32_t deviceClass = DeviceClass::none;
        ModelRole role = ModelRole::other;
        const char* familyName = "";
        WirelessLine line = WirelessLine::none;
        // ModelFeature bits joined with |. Several answers depend on a single bit here, so a row
        // without the bit gets false even when a related column is filled in.
        uint64_t features = 0;
        uint8_t hostedCorners = 0;
        uint8_t switcherCorners = 0;
        FirmwareVersion resetBelow{};     ///< 0.0.0 for none
        FirmwareVersion comparableFrom{}; ///< 0.0.0 for none
        uint8_t controlsForm = 0;
        int8_t levelOffset = 0;
        // Names another row of the table where it is set: 30 leads to 45 and 31 to 46, each with
        // the same role and wireless line as the row it comes from. Zero means the row names no
        // such id.
        uint16_t idAfterReset = 0;
        UpdatePath update = UpdatePath::none;
        FirmwareVersion updatableFrom{}; ///< 0.0.0 for none
        ProcessingVoice voice = ProcessingVoice::none;
        // Separate from the manifest key, and rows may share either. Products 30 and 45 both use
        // the image key "pellan2", while 41 has "pellan25".
        const char* imageKey = "";
        const char* manifest = "";
        const char* picture = "";
        uint8_t parameterReport = 0;
        uint8_t sonvarReport = 0;
        // For the optional columns an empty value and 0.0.0 are different: leaving the column out
        // gives nullopt, while FirmwareVersion{} stores a real bound of 0.0.0. They therefore need
        // no zero test when they are copied below.
        std::optional<FirmwareVersion> sonvarFrom{};
        std::optional<FirmwareVersion> parameterFrom{};
        std::optional<FirmwareVersion> legacyBelow{};
        std::optional<FirmwareVersion> compressorFrom{};
        std::optional<FirmwareVersion> restartFrom{};
        uint8_t siblingInterface = 0;
    };

    // Shorthand for rows that carry both hosting bits. Rows hosted on the switcher alone, such as
    // 10 or 46, name hostedOnSwitcher by itself.
    constexpr auto hostedMic = hostedOnConsole | hostedOnSwitcher;

    // Row order matters, because lookups stop at the first match. Products 76 and 84 share
    // bootloader id 77, so 77 resolves to 76, and the first row of a device class answers for that
    // class in firstModelOfClass(). Insert or move rows with that in mind.
    static constexpr Row rows[] = {
        {.productId = 8, .bootloaderId = 9, .category = 2, .name = "Ebrel", .role = R::usbMicrophone, .features = restartsSilently | pictureInBootloader, .update = U::usbDefault, .imageKey = "ebrel", .picture = "Ebrel"},
        {.productId = 10, .bootloaderId = 11, .category = 2, .name = "Trelmo", .role = R::usbMicrophone, .features = hostedOnSwitcher | hostedNoProcessing | restartsSilently | pictureInBootloader, .update = U::usbDefault, .imageKey = "trelmo", .picture = "Trelmo"},
        {.productId = 3, .bootloaderId = 4, .category = 2, .name = "Marven", .role = R::usbMicrophone},
        {.productId = 21, .bootloaderId = 22, .category = 2, .name = "Marven Mini", .role = R::usbMicrophone, .features = hostedMic | hostedAdvancedControls | restartsSilently | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader, .hostedCorners = 2, .controlsForm = 21, .update = U::usbDefault, .imageKey = "marvenmini", .manifest = "marvenmini-manifest", .picture = "Marven Mini", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{1, 1, 9}, .parameterFrom = FirmwareVersion{2, 1, 3}, .legacyBelow = FirmwareVersion{2, 1, 3}, .compressorFrom = FirmwareVersion{2, 1, 3}, .restartFrom = FirmwareVersion{1, 1, 9}},
        {.productId = 26, .bootloaderId = 27, .category = 2, .name = "TalvoPro", .role = R::usbMicrophone, .features = hostedMic | hostedAdvancedControls | hostedPad | hostedHfBoost | ownBootloaderImage | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader, .hostedCorners = 2, .switcherCorners = 2, .controlsForm = 26, .update = U::usbDefault, .voice = V::talvoPro, .imageKey = "talvopro", .manifest = "talvopro-manifest", .picture = "TalvoPro", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{2, 0, 4}, .legacyBelow = FirmwareVersion{255, 255, 255}, .restartFrom = FirmwareVersion{2, 0, 2}},
        {.productId = 30, .name = "Pellan II", .deviceClass = C::pellan2Tx, .role = R::transmitter, .familyName = "Pellan II", .line = L::pellan2, .features = formattedStorage | wirelessOtaUnit | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress | storedPackage | alwaysOutOfDate, .idAfterReset = 45, .update = U::pellan2, .imageKey = "pellan2", .picture = "Pellan2 transmitter"},
        {.productId = 31, .name = "Pellan II", .deviceClass = C::pellan2Rx, .role = R::receiver, .familyName = "Pellan II", .line = L::pellan2, .features = wirelessOtaUnit | tileBadge | tileBattery | checkedButtons | storedPackage | alwaysOutOfDate, .idAfterReset = 46, .update = U::pellan2, .imageKey = "pellan2", .picture = "Pellan2 receiver", .siblingInterface = 1},
        {.productId = 45, .name = "Pellan II", .deviceClass = C::pellan2Tx, .role = R::transmitter, .familyName = "Pellan II", .line = L::pellan2, .features = formattedStorage | wirelessOtaUnit | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress | storedPackage | onlineFirmware | classPicture, .update = U::pellan2, .imageKey = "pellan2", .manifest = "pellan2-manifest", .picture = "Pellan2 transmitter"},
        {.productId = 46, .name = "Pellan II", .deviceClass = C::pellan2Rx, .role = R::receiver, .familyName = "Pellan II", .line = L::pellan2, .features = wirelessOtaUnit | hostedOnSwitcher | tileBadge | tileBattery | hostedNoProcessing | checkedButtons | storedPackage | onlineFirmware | classPicture, .update = U::pellan2, .imageKey = "pellan2", .manifest = "pellan2-manifest", .picture = "Pellan2 receiver", .siblingInterface = 1},
        {.productId = 41, .name = "Pellan II", .deviceClass = C::pellan2Tx, .role = R::transmitter, .familyName = "Pellan II", .line = L::pellan2, .features = formattedStorage | wirelessOtaUnit | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress | laterHardware | storedPackage | onlineFirmware, .update = U::pellan2, .imageKey = "pellan25", .manifest = "pellan2_5-manifest", .picture = "Pellan2 transmitter"},
        {.productId = 42, .name = "Pellan II", .deviceClass = C::pellan2Rx, .role = R::receiver, .familyName = "Pellan II", .line = L::pellan2, .features = wirelessOtaUnit | hostedOnSwitcher | tileBadge | tileBattery | hostedNoProcessing | checkedButtons | laterHardware | storedPackage | onlineFirmware, .update = U::pellan2, .imageKey = "pellan25", .manifest = "pellan2_5-manifest", .picture = "Pellan2 receiver", .siblingInterface = 1},
        {.productId = 68, .name = "Ostrel", .deviceClass = C::ostrelTx, .role = R::transmitter, .familyName = "Ostrel", .line = L::ostrel, .features = wirelessOtaUnit | tileBadge | tileBattery | tilePictureOnPress | withoutStorage | ownFirmwareListing | storedPackage | onlineFirmware | masterChannel | classPicture, .update = U::ostrel, .imageKey = "ostrel", .manifest = "ostrel-manifest", .picture = "Ostrel transmitter"},
        {.productId = 70, .name = "Ostrel", .deviceClass = C::ostrelRx, .role = R::receiver, .familyName = "Ostrel", .line = L::ostrel, .features = wirelessOtaUnit | hostedOnSwitcher | tileBadge | tileBattery | hostedNoProcessing | storedPackage | onlineFirmware | masterChannel | classPicture, .update = U::ostrel, .imageKey = "ostrel", .manifest = "ostrel-manifest", .picture = "Ostrel receiver", .siblingInterface = 1},
        {.productId = 60, .bootloaderId = 61, .category = 2, .name = "Cantrel Digital", .role = R::usbMicrophone, .features = restartsSilently, .update = U::usbDefault, .voice = V::cantrel, .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 86, .name = "Varnel", .deviceClass = C::varnelTx, .role = R::transmitter, .familyName = "Varnel", .line = L::varnel, .features = formattedStorage | wirelessOtaUnit | docksInCase | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress | ownFirmwareListing | storedPackage | onlineFirmware | masterChannel | classPicture, .update = U::varnel, .imageKey = "varnel", .manifest = "varnel-manifest", .picture = "Varnel transmitter; Galvo transmitter"},
        {.productId = 88, .name = "Varnel", .deviceClass = C::varnelRx, .role = R::receiver, .familyName = "Varnel", .line = L::varnel, .features = wirelessOtaUnit | hostedOnSwitcher | docksInCase | tileBadge | tileBattery | hostedNoProcessing | checkedButtons | storedPackage | onlineFirmware | masterChannel | classPicture, .update = U::varnel, .imageKey = "varnel", .manifest = "varnel-manifest", .picture = "Varnel receiver", .siblingInterface = 1},
        {.productId = 95, .name = "Pellan", .deviceClass = C::pellan3Tx, .role = R::transmitter, .familyName = "Pellan", .line = L::varnel, .features = formattedStorage | wirelessOtaUnit | docksInCase | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress | ownFirmwareListing | storedPackage | onlineFirmware | classPicture, .update = U::pellan3, .imageKey = "pellan3", .manifest = "pellan3-manifest", .picture = "Pellan3 transmitter; Galvo receiver"},
        {.productId = 97, .name = "Pellan", .deviceClass = C::pellan3Rx, .role = R::receiver, .familyName = "Pellan", .line = L::varnel, .features = wirelessOtaUnit | optionalTimecode | docksInCase | tileBadge | tileBattery | checkedButtons | storedPackage | onlineFirmware | classPicture, .update = U::pellan3, .imageKey = "pellan3", .manifest = "pellan3-manifest", .picture = "Pellan3 receiver", .siblingInterface = 1},
        {.productId = 99, .name = "Dolvar", .deviceClass = C::dolvar, .role = R::transmitter, .familyName = "Dolvar", .line = L::varnel, .features = formattedStorage | wirelessOtaUnit | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress | muteButtonMarks | ownFirmwareListing | storedPackage | onlineFirmware | masterChannel | reportsUpdateFlag | classPicture, .update = U::dolvar, .imageKey = "dolvar", .manifest = "dolvar-manifest", .picture = "Dolvar"},
        {.productId = 105, .name = "Lumeo", .deviceClass = C::lumeoTx, .role = R::transmitter, .familyName = "Lumeo", .line = L::lumeo, .features = tileBattery | tileSettingsButton | updatesThroughReceiver | ownFirmwareListing | onlineFirmware | classPicture, .comparableFrom = {0, 3, 0}, .update = U::lumeo, .imageKey = "lumeo", .manifest = "lumeo-manifest", .picture = "Lumeo transmitter"},
        {.productId = 106, .name = "Lumeo", .deviceClass = C::lumeoRx, .role = R::receiver, .familyName = "Lumeo", .line = L::lumeo, .features = hostedOnSwitcher | hostedNoProcessing | checkedButtons | storedPackage | onlineFirmware | classPicture, .comparableFrom = {0, 3, 0}, .update = U::lumeo, .imageKey = "lumeo", .manifest = "lumeo-manifest", .picture = "Lumeo receiver", .siblingInterface = 1},
        {.productId = 110, .name = "Galvo", .deviceClass = C::galvoTx, .role = R::transmitter, .familyName = "Galvo", .line = L::galvo, .features = wirelessOtaUnit | tileBattery | tileSettingsButton | tilePictureOnPress | storedPackage | onlineFirmware, .update = U::galvo, .imageKey = "galvo", .manifest = "galvo-manifest", .picture = "Varnel transmitter; Galvo transmitter"},
        {.productId = 112, .name = "Galvo", .deviceClass = C::galvoRx, .role = R::receiver, .familyName = "Galvo", .line = L::galvo, .features = wirelessOtaUnit | tileBadge | tileBattery | checkedButtons | storedPackage | onlineFirmware | classPicture, .update = U::galvo, .imageKey = "galvo", .manifest = "galvo-manifest", .picture = "Pellan3 transmitter; Galvo receiver", .siblingInterface = 1},
        {.productId = 34, .category = 2, .name = "TalvoLite", .role = R::usbMicrophone, .update = U::usbDefault},
        {.productId = 28, .bootloaderId = 29, .category = 2, .name = "TalvoGo2", .deviceClass = C::talvoGo2, .role = R::usbMicrophone, .features = hostedMic | hostedAdvancedControls | hostedPad | tilePictureOnPress | restartsSilently | onlineFirmware | onlineFirmwareInBootloader | classPicture, .hostedCorners = 2, .switcherCorners = 2, .controlsForm = 26, .update = U::usbDefault, .updatableFrom = {1, 0, 0}, .voice = V::talvoGo2, .imageKey = "talvogo2", .manifest = "talvogo2-manifest", .picture = "TalvoGo2", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{1, 0, 4}, .legacyBelow = FirmwareVersion{1, 0, 5}, .compressorFrom = FirmwareVersion{1, 0, 4}, .restartFrom = FirmwareVersion{}},
        {.productId = 35, .category = 2, .name = "Rimbel", .deviceClass = C::rimbel, .role = R::usbMicrophone, .features = hostedOnSwitcher | hostedNoProcessing | onlineFirmware | classPicture, .update = U::usbOta, .voice = V::rimbel, .imageKey = "rimbel", .manifest = "rimbel-manifest", .picture = "Rimbel", .parameterReport = 10, .sonvarReport = 6, .sonvarFrom = FirmwareVersion{}, .legacyBelow = FirmwareVersion{255, 255, 255}, .siblingInterface = 1},
        {.productId = 51, .bootloaderId = 52, .category = 2, .name = "Wendro3", .deviceClass = C::wendro3, .role = R::usbMicrophone, .features = hostedMic | tilePictureOnPress | restartsSilently | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader | classPicture, .hostedCorners = 2, .switcherCorners = 2, .resetBelow = {1, 0, 6}, .controlsForm = 51, .update = U::usbDefault, .voice = V::wendroLoud, .imageKey = "wendro3", .manifest = "wendro3-manifest", .picture = "Wendro3", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 48, .category = 2, .name = "Halvex", .deviceClass = C::halvex, .role = R::consoleFamily, .features = onlineFirmware | classPicture | secondUsagePage, .update = U::consoleOs, .picture = "Halvex", .siblingInterface = 3},
        {.productId = 55, .category = 2, .name = "Halvex", .deviceClass = C::halvex, .role = R::consoleFamily, .features = onlineFirmware, .update = U::consoleOs, .picture = "Halvex"},
        {.productId = 114, .category = 2, .name = "Halvex", .deviceClass = C::halvex, .role = R::consoleFamily, .features = onlineFirmware, .update = U::consoleOs, .picture = "Halvex"},
        {.productId = 120, .category = 2, .name = "Halvex", .deviceClass = C::halvex, .role = R::consoleFamily, .features = onlineFirmware, .update = U::consoleOs, .picture = "Halvex"},
        {.productId = 79, .category = 2, .name = "Brisko", .deviceClass = C::brisko, .role = R::consoleFamily, .features = onlineFirmware | classPicture | secondUsagePage, .update = U::consoleOs, .picture = "Brisko"},
        {.productId = 80, .category = 2, .name = "Brisko", .deviceClass = C::brisko, .role = R::consoleFamily, .features = onlineFirmware, .update = U::consoleOs, .picture = "Brisko"},
        {.productId = 115, .category = 2, .name = "Brisko", .deviceClass = C::brisko, .role = R::consoleFamily, .features = onlineFirmware, .update = U::consoleOs, .picture = "Brisko"},
        {.productId = 121, .category = 2, .name = "Brisko", .deviceClass = C::brisko, .role = R::consoleFamily, .features = onlineFirmware, .update = U::consoleOs, .picture = "Brisko"},
        {.productId = 58, .bootloaderId = 59, .category = 2, .name = "Wendro2", .deviceClass = C::wendro2, .role = R::usbMicrophone, .features = tilePictureOnPress | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader | classPicture, .resetBelow = {1, 0, 6}, .update = U::usbDefault, .voice = V::wendroSoft, .imageKey = "wendro2", .manifest = "wendro2-manifest", .picture = "Wendro2", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 62, .bootloaderId = 63, .category = 2, .name = "Wendro1", .deviceClass = C::wendro1, .role = R::usbMicrophone, .features = hostedMic | tilePictureOnPress | restartsSilently | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader | classPicture, .hostedCorners = 2, .switcherCorners = 2, .resetBelow = {1, 0, 7}, .controlsForm = 51, .update = U::usbDefault, .voice = V::wendroSoft, .imageKey = "wendro1", .manifest = "wendro1-manifest", .picture = "Wendro1", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 53, .bootloaderId = 54, .category = 2, .name = "Marven+", .deviceClass = C::marvenPlus, .role = R::usbMicrophone, .features = hostedMic | hostedAdvancedControls | tilePictureOnPress | restartsSilently | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader | classPicture | noMixStripOnSecondUsb, .hostedCorners = 2, .switcherCorners = 2, .controlsForm = 51, .update = U::usbDefault, .voice = V::wendroLoud, .imageKey = "marvenplus", .manifest = "marvenplus-manifest", .picture = "Marven+", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 74, .bootloaderId = 75, .category = 2, .name = "Belvix USB", .deviceClass = C::belvixUsb, .role = R::usbMicrophone, .features = hostedMic | tilePictureOnPress | toneAmounts | audioSetup | hostedFullProcessing | ownSourcePicture | restartsSilently | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader | classPicture, .hostedCorners = 1, .switcherCorners = 1, .resetBelow = {1, 1, 8}, .controlsForm = 51, .levelOffset = 22, .update = U::usbDefault, .voice = V::belvix, .imageKey = "belvix", .manifest = "belvix-usb-manifest", .picture = "Belvix USB", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 76, .bootloaderId = 77, .category = 2, .name = "Arvola 5th Gen", .deviceClass = C::arvolaFifthGen, .role = R::usbMicrophone, .features = toneAmounts | audioSetup | restartsSilently | pictureInBootloader | classPicture, .resetBelow = {1, 1, 4}, .update = U::usbDefault, .voice = V::cantrel, .imageKey = "arvola5", .manifest = "arvola_5-manifest", .picture = "Arvola 5th Gen", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 84, .bootloaderId = 77, .category = 2, .name = "Arvola 5th Gen", .deviceClass = C::arvolaFifthGen, .role = R::usbMicrophone, .features = toneAmounts | audioSetup | restartsSilently | pictureInBootloader, .resetBelow = {1, 1, 4}, .update = U::usbDefault, .voice = V::cantrel, .imageKey = "arvola5", .manifest = "arvola_5-manifest", .picture = "Arvola 5th Gen", .parameterReport = 8, .sonvarReport = 4, .sonvarFrom = FirmwareVersion{}, .parameterFrom = FirmwareVersion{}, .compressorFrom = FirmwareVersion{}, .restartFrom = FirmwareVersion{}},
        {.productId = 56, .name = "Quelby", .deviceClass = C::quelby, .role = R::consoleFamily, .features = toneAmounts | onlineFirmware | classPicture, .update = U::consoleOs, .manifest = "quelby-manifest", .picture = "Quelby", .compressorFrom = FirmwareVersion{}},
        {.productId = 85, .name = "Quelby", .deviceClass = C::quelby, .role = R::consoleFamily, .features = toneAmounts | onlineFirmware, .update = U::consoleOs, .manifest = "quelby-manifest", .picture = "Quelby", .compressorFrom = FirmwareVersion{}},
        {.productId = 90, .bootloaderId = 91, .category = 1, .name = "Nestra (Varnel)", .deviceClass = C::nestra, .role = R::chargingCase, .line = L::varnel, .features = restartsSilently | storedPackage | onlineFirmware | classPicture, .update = U::usbDefault, .imageKey = "nestra", .manifest = "varnelnestra-manifest", .picture = "Nestra charging cases", .restartFrom = FirmwareVersion{}},
        {.productId = 101, .bootloaderId = 103, .category = 1, .name = "Xandel", .deviceClass = C::xandelHub, .role = R::hub, .features = restartsSilently | onlineFirmware | onlineFirmwareInBootloader | pictureInBootloader, .update = U::usbDefault, .imageKey = "xandel", .manifest = "xandel-manifest", .picture = "Xandel hub", .restartFrom = FirmwareVersion{}},
        {.productId = 122, .bootloaderId = 123, .category = 1, .name = "Nestra+", .deviceClass = C::nestra, .role = R::chargingCase, .line = L::varnel, .features = restartsSilently | storedPackage | onlineFirmware, .update = U::usbDefault, .imageKey = "nestraplus", .manifest = "pellanplusnestra-manifest", .picture = "Nestra charging cases", .restartFrom = FirmwareVersion{}},
    };

    // Filled in row order, which keeps the first-match rules of the lookups.
    std::vector<SupportedModel> table;
    for (const auto& r : rows)
    {
        // Starts from SupportedModel's own defaults. Members that are not assigned here, such as
        // vendorId, keep them, and the SupportedModels lookups compare that vendorId.
        SupportedModel m;
        m.productId = r.productId;
        // The bootloader id becomes the alternate id, with -1 carried over for rows that have
        // none.
        m.alternateProductId = r.bootloaderId;
        m.category = r.category;
        m.name = juce::String (r.name);
        m.deviceClass = r.deviceClass;
        m.role = r.role;
        m.familyName = juce::String (r.familyName);
        m.wirelessLine = r.line;
        m.features = r.features;
        m.hostedHighPassCorners = r.hostedCorners;
        m.switcherHighPassCorners = r.switcherCorners;
        m.hostedControlsForm = r.controlsForm;
        m.hostedLevelOffset = r.levelOffset;
        m.productIdAfterReset = r.idAfterReset;
        m.updatePath = r.update;
        m.processingVoice = r.voice;
        m.firmwareImageKey = juce::String (r.imageKey);
        m.manifestKey = juce::String (r.manifest);
        m.pictureKey = juce::String (r.picture);
        m.parameterReportId = r.parameterReport;
        m.sonvarReportId = r.sonvarReport;
        // Copied as an optional, so the difference between no bound and a bound of 0.0.0 survives.
        m.sonvarAttachFrom = r.sonvarFrom;
        m.parameterCommandsFrom = r.parameterFrom;
        m.legacyLayoutBelow = r.legacyBelow;
        m.secondCompressorFrom = r.compressorFrom;
        m.restartReportFrom = r.restartFrom;
        m.siblingInterface = r.siblingInterface;
        // The sum is zero only for 0.0.0, the column's mark for none; in that case the member
        // keeps its default. The row for 28 gives 1 + 0 + 0 = 1, so its 1.0.0 is stored.
        if (r.updatableFrom.major + r.updatableFrom.minor + r.updatableFrom.patch != 0)
            m.firstUpdatableFirmware = r.updatableFrom;
        // Same zero test: {1, 0, 6} sums to 7 and is stored, while a row that leaves the column
        // out sums to 0 and is skipped.
        if (r.resetBelow.major + r.resetBelow.minor + r.resetBelow.patch != 0)
            m.postUpdateResetBelow = r.resetBelow;
        // All three parts have to count here. The Lumeo rows use {0, 3, 0}, which a test of the
        // major number alone would take for none.
        if (r.comparableFrom.major + r.comparableFrom.minor + r.comparableFrom.patch != 0)
            m.firstComparableFirmware = r.comparableFrom;
        // The entry is not used again in this pass, so its strings can be moved instead of copied.
        table.push_back (std::move (m));
    }
    return table;
}

// The one mutable list behind SupportedModels, handed out by reference so that restrictTo() and
// reset() change what find() and the others see. No lock guards it, so changes must not overlap
// with lookups on another thread.
std::vector<SupportedModel>& currentList()
{
    // Starts as a copy of the full table on first use; editing it leaves ModelTable() untouched.
    static std::vector<SupportedModel> list = ModelTable();
    return list;
}
} // namespace

// Maps a release channel number to its key text. releaseChannelNumber() searches the same map
// backwards, so the texts must stay distinct for that answer to be unique.
const std::unordered_map<int, juce::String>& releaseChannelKeys()
{
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const std::unordered_map<int, juce::String> keys{
        {0, "master-version"},
        {1, "beta-version"},
        {2, "testing-version"},
        {3, "development-version"},
        {4, "developmentTesting-version"},
    };
    return keys;
}

// Finds the number by comparing the whole text, so "beta-version" gives 1 but "beta" gives
// nothing. An unknown key yields nullopt rather than 0, since 0 is itself a channel number.
std::optional<int> releaseChannelNumber (const juce::String& key)
{
    // The map is unordered, but with distinct texts the order of the walk cannot change the
    // result.
    for (const auto& [number, text] : releaseChannelKeys())
        if (text == key)
            return number;
    return std::nullopt;
}

// The full table, unaffected by restrictTo(). Pointers into it, as returned by findModel() and
// firstModelOfClass(), stay valid while the program runs because the vector is never changed after
// it is built.
const std::vector<SupportedModel>& ModelTable()
{
    // Initialisation of a local static runs once even when several threads make the first call
    // together.
    static const std::vector<SupportedModel> table = buildModelTable();
    return table;
}

namespace SupportedModels
{
// Returns a reference to the live list, not a snapshot: a later restrictTo() or reset() changes
// its contents and invalidates iterators and pointers into it.
const std::vector<SupportedModel>& list()
{
    return currentList();
}

// Replaces the current list with the rows of the given main product ids, in the order given. Ids
// without a row are skipped, bootloader ids do not match, an id given twice is added twice, and an
// empty argument leaves nothing supported.
void restrictTo (const std::vector<uint16_t>& productIds)
{
    auto& models = currentList();
    // Cleared first, so the call replaces an earlier restriction instead of adding to it. Pointers
    // returned by find() before this are no longer valid.
    models.clear();
    for (auto productId : productIds)
    {
        // Rows come from the full table, not the current list, so a second call can bring back
        // models the first one left out: {8} followed by {10} ends with product 10.
        const auto& table = ModelTable();
        const auto row = std::find_if (table.begin(), table.end(), [&] (const SupportedModel& m)
                                       { return m.productId == productId; });
        // Copies the row, since the full table has to keep its own.
        if (row != table.end())
            models.push_back (*row);
    }
}

// Undoes restrictTo() by copying the full table back. Pointers from earlier find() calls must not
// be used afterwards.
void reset()
{
    currentList() = ModelTable();
}

// Looks in the current, possibly restricted, list and accepts either the main or the bootloader
// id. With the full list and a matching vendor, 8 and 9 both give the row of product 8. Returns
// null when nothing matches; keep the pointer only until the list next changes.
const SupportedModel* find (uint16_t vendorId, uint16_t productId)
{
    // The alternate id is compared as int, so the -1 of rows without a bootloader cannot match any
    // 16-bit id.
    for (const auto& m : currentList())
        if (m.vendorId == vendorId && (m.productId == productId || m.alternateProductId == (int)productId))
            return &m;
    return nullptr;
}

// True for bootloader ids as well, since find() accepts them; containsAlternate() tells the two
// apart.
bool contains (uint16_t vendorId, uint16_t productId)
{
    return find (vendorId, productId) != nullptr;
}

// A device in its bootloader gets its model's name too, whereas modelNameOf() gives an empty
// string for a bootloader id.
juce::String nameOf (uint16_t vendorId, uint16_t productId)
{
    const auto* m = find (vendorId, productId);
    return m != nullptr ? m->name : juce::String();
}

// Goes from the main id to the bootloader id only: 8 gives 9, but 9 gives 0 because it is no row's
// main id. Two results mean there is none: 0 when the current list has no such model, and the
// row's -1 when the model has no bootloader id.
int alternatePid (uint16_t vendorId, uint16_t productId)
{
    for (const auto& m : currentList())
        if (m.vendorId == vendorId && m.productId == productId)
            return m.alternateProductId;
    return 0;
}

// True only when the id is a bootloader id in the current list, so 9 passes and 8 does not.
bool containsAlternate (uint16_t vendorId, uint16_t productId)
{
    for (const auto& m : currentList())
        if (m.vendorId == vendorId && m.alternateProductId == (int)productId)
            return true;
    return false;
}
} // namespace SupportedModels

// Matches the main product id alone and ignores both the vendor and any restriction. Answers built
// on it treat a bootloader id as unknown.
const SupportedModel* findModel (uint16_t productId) noexcept
{
    for (const auto& m : ModelTable())
        if (m.productId == productId)
            return &m;
    return nullptr;
}

// Tries main ids across the whole table before any bootloader id, so a main id would win wherever
// it stands. For 77 the first pass finds nothing and the second stops at the row of product 76,
// though 84 names the same bootloader.
const SupportedModel* findModelOrBootloader (uint16_t productId) noexcept
{
    if (const auto* m = findModel (productId))
        return m;
    for (const auto& m : ModelTable())
        if (m.alternateProductId == (int)productId)
            return &m;
    return nullptr;
}

// Accepts a wider int and checks the range before narrowing. Without the check 65544 would wrap to
// 8 and -1 to 65535, and a value that is no product id could pick up a model.
const SupportedModel* modelOfDeviceType (int deviceType) noexcept
{
    return deviceType >= 0 && deviceType <= 0xFFFF ? findModel ((uint16_t)deviceType) : nullptr;
}

// False both for a type that is no known product and for a model without the feature.
bool deviceTypeHas (int deviceType, uint64_t feature) noexcept
{
    const auto* m = modelOfDeviceType (deviceType);
    return m != nullptr && m->has (feature);
}

// Reads main ids only, so a device in its bootloader reports no features here. Answers that must
// cover the bootloader go through findModelOrBootloader() instead.
bool modelHas (uint16_t productId, uint64_t feature) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr && m->has (feature);
}

// An unknown id, which includes every bootloader id, has the role other; that is why
// isReceiverProductId() and isTransmitterProductId() need no null test.
ModelRole modelRoleOf (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->role : ModelRole::other;
}

// Charging cases can have a line too: 90 and 122 are on varnel. A line alone therefore does not
// prove a transmitter or receiver.
WirelessLine wirelessLineOf (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->wirelessLine : WirelessLine::none;
}

// Accepts the bootloader id, so 8 and 9 both give "ebrel". The string is also empty for a known
// model whose row names no image, such as 60.
juce::String firmwareImageKeyOf (uint16_t productId)
{
    const auto* m = findModelOrBootloader (productId);
    return m != nullptr ? m->firmwareImageKey : juce::String();
}

// A main id always gets its row's picture, but a bootloader id gets one only if the row has
// pictureInBootloader. So 28 gives "TalvoGo2" while its bootloader 29 gives an empty string, and 9
// gives "Ebrel".
juce::String pictureKeyOf (uint16_t productId)
{
    if (const auto* m = findModel (productId))
        return m->pictureKey;
    // Reached only when no main id matched, so a row found here was matched by its bootloader id.
    const auto* m = findModelOrBootloader (productId);
    return m != nullptr && m->has (ModelFeature::pictureInBootloader) ? m->pictureKey : juce::String();
}

// A key does not imply an online listing, nor the reverse: 76 has a manifest key without
// onlineFirmware, and 48 has onlineFirmware with no key. Use hasOnlineFirmwareListing() for that
// question.
juce::String manifestKeyOf (uint16_t productId)
{
    const auto* m = findModelOrBootloader (productId);
    return m != nullptr ? m->manifestKey : juce::String();
}

// Two separate bits decide, one for the main id and one for the bootloader id. Product 101 and its
// bootloader 103 both give true, while 90 gives true and its bootloader 91 false.
bool hasOnlineFirmwareListing (uint16_t productId) noexcept
{
    if (const auto* m = findModel (productId))
        return m->has (ModelFeature::onlineFirmware);
    // The main ids are already ruled out, so only the bootloader bit counts from here on.
    const auto* m = findModelOrBootloader (productId);
    return m != nullptr && m->has (ModelFeature::onlineFirmwareInBootloader);
}

// The voice stays the same while a device is in its bootloader: 76 and 77 both give cantrel. None
// covers unknown ids and rows without a voice alike.
ProcessingVoice processingVoiceOf (uint16_t productId) noexcept
{
    const auto* m = findModelOrBootloader (productId);
    return m != nullptr ? m->processingVoice : ProcessingVoice::none;
}

// Works from the bootloader id as well, so the path can still be found when a device shows up
// under that id. Product 3 is known but names no path, and gives none just as an unknown id does.
UpdatePath updatePathOf (uint16_t productId) noexcept
{
    const auto* m = findModelOrBootloader (productId);
    return m != nullptr ? m->updatePath : UpdatePath::none;
}

// Answers for main ids only; deviceClassOfProduct() is the variant that also takes bootloader ids.
// For 29 this gives 0 and the other gives the class of product 28.
uint32_t modelClassOf (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->deviceClass : 0;
}

// Bootloader id 77 belongs to two rows, but both have the same class, so taking the first does not
// change the answer.
uint32_t deviceClassOfProduct (uint16_t productId) noexcept
{
    const auto* m = findModelOrBootloader (productId);
    return m != nullptr ? m->deviceClass : 0;
}

juce::String modelNameOf (uint16_t productId)
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->name : juce::String();
}

// Filled in for the wireless transmitters and receivers; microphones, consoles, cases and the hub
// leave it empty, so an empty result does not mean the id is unknown. Product 48 gives an empty
// string here but "Halvex" from modelNameOf().
juce::String familyNameOf (uint16_t productId)
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->familyName : juce::String();
}

// The first row in table order stands for the whole class, so for pellan2Tx this is product 30,
// not 45 or 41.
const SupportedModel* firstModelOfClass (uint32_t deviceClass) noexcept
{
    // Zero is what the class lookups return for an unknown id, so it must not match a row.
    if (deviceClass == 0)
        return nullptr;
    for (const auto& m : ModelTable())
        if (m.deviceClass == deviceClass)
            return &m;
    return nullptr;
}

// Picks the class's first row marked classPicture, which need not be its first row: pellan2Tx
// gives 45 here but 30 from firstProductIdOfClass(). Returns 0 when the class is 0 or has no
// marked row. A new class needs the mark on one row to get an answer.
uint16_t classPictureProductId (uint32_t deviceClass) noexcept
{
    for (const auto& m : ModelTable())
        if (deviceClass != 0 && m.deviceClass == deviceClass && m.has (ModelFeature::classPicture))
            return m.productId;
    return 0;
}

uint16_t firstProductIdOfClass (uint32_t deviceClass) noexcept
{
    const auto* m = firstModelOfClass (deviceClass);
    return m != nullptr ? m->productId : 0;
}

// Takes the name from the class's first row, so rows of one class should agree on their family
// name.
juce::String familyNameOfClass (uint32_t deviceClass)
{
    const auto* m = firstModelOfClass (deviceClass);
    return m != nullptr ? m->familyName : juce::String();
}

// Lists main ids in table order, without bootloader ids: halvex gives 48, 55, 114, 120. There is
// no special case for DeviceClass::none, which gives the products that name no class, such as 8
// and 10. An unknown class gives an empty vector.
std::vector<uint16_t> productIdsOfClass (uint32_t deviceClass)
{
    std::vector<uint16_t> ids;
    for (const auto& m : ModelTable())
        if (m.deviceClass == deviceClass)
            ids.push_back (m.productId);
    return ids;
}

// Role and line must both match. The line is not the family name: product 95 is named Pellan but
// counts as a transmitter of the varnel line.
bool isLineTransmitter (uint16_t productId, WirelessLine line) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr && m->role == ModelRole::transmitter && m->wirelessLine == line;
}

// The role test keeps out other members of a line, such as charging case 90 on varnel.
bool isLineReceiver (uint16_t productId, WirelessLine line) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr && m->role == ModelRole::receiver && m->wirelessLine == line;
}

// Transmitters with ownFirmwareListing are listed under their own id, the others under 45: 86
// gives 86, while 30 and 110 give 45. An unknown id also gives 45, so the result does not show
// that the type is known.
uint16_t firmwareListingIdOf (uint16_t transmitterType) noexcept
{
    constexpr uint16_t pellan2TransmitterListing = 45;
    return modelHas (transmitterType, ModelFeature::ownFirmwareListing) ? transmitterType : pellan2TransmitterListing;
}

bool isReceiverProductId (uint16_t productId)
{
    return modelRoleOf (productId) == ModelRole::receiver;
}

bool isTransmitterProductId (uint16_t productId)
{
    return modelRoleOf (productId) == ModelRole::transmitter;
}

// Zero covers both an unknown id and a model without corners. The console and switcher counts are
// separate columns and can differ: product 21 has 2 here and 0 in switcherHighPassCorners().
int hostedHighPassCorners (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->hostedHighPassCorners : 0;
}

int switcherHighPassCorners (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->switcherHighPassCorners : 0;
}

// Gives none for unknown ids and for models of any other role.
ConsoleFamily consoleFamilyOf (uint16_t productId) noexcept
{
    // The console families' device classes are their family numbers.
    const auto* m = findModel (productId);
    // The role is tested before the cast because other rows hold device classes that are no family
    // number; casting one would give a ConsoleFamily value with no meaning.
    if (m == nullptr || m->role != ModelRole::consoleFamily)
        return ConsoleFamily::none;
    // Relies on DeviceClass and ConsoleFamily using the same numbers for the consoles, so a new
    // console family needs the same value in both.
    return (ConsoleFamily)m->deviceClass;
}
