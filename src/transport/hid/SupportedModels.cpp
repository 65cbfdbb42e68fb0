#include "transport/hid/SupportedModels.h"

#include <algorithm>

namespace
{
// Every per-model answer of the program is a column here; adding a model is one row (and
// its own device class and page where it has them).
std::vector<SupportedModel> buildModelTable()
{
    using namespace ModelFeature;
    using R = ModelRole;
    using L = WirelessLine;

    struct Row
    {
        uint16_t productId;
        int16_t alternate;
        uint8_t category;
        const char* name;
        uint32_t deviceClass;
        ModelRole role;
        const char* familyName;
        WirelessLine line;
        uint32_t features;
        uint8_t hostedCorners;
        FirmwareVersion resetBelow{}; ///< 0.0.0 for none
        FirmwareVersion comparableFrom{}; ///< 0.0.0 for none
    };

    constexpr auto hostedMic = hostedOnConsole | hostedOnSwitcher;

    static constexpr Row rows[] = {
        // id, bootloader id, category, name, class, role, family name, wireless line, features,
        // hosted high-pass corners, post-update reset below, first comparable firmware
        {8, 9, 2, "Ebrel", 0, R::usbMicrophone, "", L::none, 0, 0},
        {10, 11, 2, "Trelmo", 0, R::usbMicrophone, "", L::none, hostedOnSwitcher, 0},
        {3, 4, 2, "Marven", 0, R::usbMicrophone, "", L::none, 0, 0},
        {21, 22, 2, "Marven Mini", 0, R::usbMicrophone, "", L::none, hostedMic | hostedAdvancedControls, 2},
        {26, 27, 2, "TalvoPro", 0, R::usbMicrophone, "", L::none, hostedMic | hostedAdvancedControls | hostedPad | hostedHfBoost, 2},
        {30, -1, 0, "Pellan II", 6, R::transmitter, "Pellan II", L::pellan2, wirelessStorage | wirelessOtaUnit | changesIdOnReset | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress, 0},
        {31, -1, 0, "Pellan II", 5, R::receiver, "Pellan II", L::pellan2, wirelessOtaUnit | changesIdOnReset | tileBadge | tileBattery, 0},
        {45, -1, 0, "Pellan II", 6, R::transmitter, "Pellan II", L::pellan2, wirelessStorage | wirelessOtaUnit | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress, 0},
        {46, -1, 0, "Pellan II", 5, R::receiver, "Pellan II", L::pellan2, wirelessOtaUnit | hostedOnSwitcher | tileBadge | tileBattery, 0},
        {41, -1, 0, "Pellan II", 6, R::transmitter, "Pellan II", L::pellan2, wirelessStorage | wirelessOtaUnit | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress, 0},
        {42, -1, 0, "Pellan II", 5, R::receiver, "Pellan II", L::pellan2, wirelessOtaUnit | hostedOnSwitcher | tileBadge | tileBattery, 0},
        {68, -1, 0, "Ostrel", 8, R::transmitter, "Ostrel", L::ostrel, wirelessOtaUnit | tileBadge | tileBattery | tilePictureOnPress, 0},
        {70, -1, 0, "Ostrel", 7, R::receiver, "Ostrel", L::ostrel, wirelessOtaUnit | hostedOnSwitcher | tileBadge | tileBattery, 0},
        {60, 61, 2, "Cantrel Digital", 0, R::usbMicrophone, "", L::none, 0, 0},
        {86, -1, 0, "Varnel", 11, R::transmitter, "Varnel", L::varnel, wirelessStorage | wirelessOtaUnit | docksInCase | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress, 0},
        {88, -1, 0, "Varnel", 10, R::receiver, "Varnel", L::varnel, wirelessOtaUnit | hostedOnSwitcher | docksInCase | tileBadge | tileBattery, 0},
        {95, -1, 0, "Pellan", 12, R::transmitter, "Pellan", L::varnel, wirelessStorage | wirelessOtaUnit | docksInCase | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress, 0},
        {97, -1, 0, "Pellan", 13, R::receiver, "Pellan", L::varnel, wirelessOtaUnit | optionalTimecode | docksInCase | tileBadge | tileBattery, 0},
        {99, -1, 0, "Dolvar", 14, R::transmitter, "Dolvar", L::varnel, wirelessStorage | wirelessOtaUnit | tileBadge | tileBattery | tileSettingsButton | tilePictureOnPress, 0},
        {105, -1, 0, "Lumeo", 16, R::transmitter, "Lumeo", L::lumeo, tileBattery | tileSettingsButton, 0, {}, {0, 3, 0}},
        {106, -1, 0, "Lumeo", 15, R::receiver, "Lumeo", L::lumeo, hostedOnSwitcher, 0, {}, {0, 3, 0}},
        {110, -1, 0, "Galvo", 18, R::transmitter, "Galvo", L::galvo, wirelessOtaUnit | tileBattery | tileSettingsButton | tilePictureOnPress, 0},
        {112, -1, 0, "Galvo", 17, R::receiver, "Galvo", L::galvo, wirelessOtaUnit | tileBadge | tileBattery, 0},
        {34, -1, 2, "TalvoLite", 0, R::usbMicrophone, "", L::none, 0, 0},
        {28, 29, 2, "TalvoGo2", 22, R::usbMicrophone, "", L::none, hostedMic | hostedAdvancedControls | hostedPad | tilePictureOnPress, 2},
        {35, -1, 2, "Rimbel", 21, R::usbMicrophone, "", L::none, hostedOnSwitcher, 0},
        {51, 52, 2, "Wendro3", 23, R::usbMicrophone, "", L::none, hostedMic | tilePictureOnPress, 2, {1, 0, 6}},
        {48, -1, 2, "Halvex", 1, R::consoleFamily, "", L::none, 0, 0},
        {55, -1, 2, "Halvex", 1, R::consoleFamily, "", L::none, 0, 0},
        {114, -1, 2, "Halvex", 1, R::consoleFamily, "", L::none, 0, 0},
        {120, -1, 2, "Halvex", 1, R::consoleFamily, "", L::none, 0, 0},
        {79, -1, 2, "Brisko", 2, R::consoleFamily, "", L::none, 0, 0},
        {80, -1, 2, "Brisko", 2, R::consoleFamily, "", L::none, 0, 0},
        {115, -1, 2, "Brisko", 2, R::consoleFamily, "", L::none, 0, 0},
        {121, -1, 2, "Brisko", 2, R::consoleFamily, "", L::none, 0, 0},
        {58, 59, 2, "Wendro2", 25, R::usbMicrophone, "", L::none, tilePictureOnPress, 0, {1, 0, 6}},
        {62, 63, 2, "Wendro1", 26, R::usbMicrophone, "", L::none, hostedMic | tilePictureOnPress, 2, {1, 0, 7}},
        {53, 54, 2, "Marven+", 24, R::usbMicrophone, "", L::none, hostedMic | hostedAdvancedControls | tilePictureOnPress, 2},
        {74, 75, 2, "Belvix USB", 27, R::usbMicrophone, "", L::none, hostedMic | tilePictureOnPress | toneAmounts | audioSetup, 1, {1, 1, 8}},
        {76, 77, 2, "Arvola 5th Gen", 28, R::usbMicrophone, "", L::none, toneAmounts | audioSetup, 0, {1, 1, 4}},
        {84, 77, 2, "Arvola 5th Gen", 28, R::usbMicrophone, "", L::none, toneAmounts | audioSetup, 0, {1, 1, 4}},
        {56, -1, 0, "Quelby", 3, R::consoleFamily, "", L::none, toneAmounts, 0},
        {85, -1, 0, "Quelby", 3, R::consoleFamily, "", L::none, toneAmounts, 0},
        {90, 91, 1, "Nestra (Varnel)", 9, R::chargingCase, "", L::varnel, 0, 0},
        {101, 103, 1, "Xandel", 30, R::hub, "", L::none, 0, 0},
        {122, 123, 1, "Nestra+", 9, R::chargingCase, "", L::varnel, 0, 0},
    };

    std::vector<SupportedModel> table;
    for (const auto& r : rows)
    {
        SupportedModel m;
        m.productId = r.productId;
        m.alternateProductId = r.alternate;
        m.category = r.category;
        m.name = juce::String (r.name);
        m.deviceClass = r.deviceClass;
        m.role = r.role;
        m.familyName = juce::String (r.familyName);
        m.wirelessLine = r.line;
        m.features = r.features;
        m.hostedHighPassCorners = r.hostedCorners;
        if (r.resetBelow.major + r.resetBelow.minor + r.resetBelow.patch != 0)
            m.postUpdateResetBelow = r.resetBelow;
        if (r.comparableFrom.major + r.comparableFrom.minor + r.comparableFrom.patch != 0)
            m.firstComparableFirmware = r.comparableFrom;
        table.push_back (std::move (m));
    }
    return table;
}

std::vector<SupportedModel>& currentList()
{
    static std::vector<SupportedModel> list = ModelTable();
    return list;
}
} // namespace

const std::unordered_map<int, juce::String>& releaseChannelKeys()
{
    static const std::unordered_map<int, juce::String> keys{
        {0, "master-version"},
        {1, "beta-version"},
        {2, "testing-version"},
        {3, "development-version"},
        {4, "developmentTesting-version"},
    };
    return keys;
}

std::optional<int> releaseChannelNumber (const juce::String& key)
{
    for (const auto& [number, text] : releaseChannelKeys())
        if (text == key)
            return number;
    return std::nullopt;
}

const std::vector<SupportedModel>& ModelTable()
{
    static const std::vector<SupportedModel> table = buildModelTable();
    return table;
}

namespace SupportedModels
{
const std::vector<SupportedModel>& list()
{
    return currentList();
}

void restrictTo (const std::vector<uint16_t>& productIds)
{
    auto& models = currentList();
    models.clear();
    for (auto productId : productIds)
    {
        const auto& table = ModelTable();
        const auto row = std::find_if (table.begin(), table.end(), [&] (const SupportedModel& m)
                                       { return m.productId == productId; });
        if (row != table.end())
            models.push_back (*row);
    }
}

void reset()
{
    currentList() = ModelTable();
}

const SupportedModel* find (uint16_t vendorId, uint16_t productId)
{
    for (const auto& m : currentList())
        if (m.vendorId == vendorId && (m.productId == productId || m.alternateProductId == (int)productId))
            return &m;
    return nullptr;
}

bool contains (uint16_t vendorId, uint16_t productId)
{
    return find (vendorId, productId) != nullptr;
}

juce::String nameOf (uint16_t vendorId, uint16_t productId)
{
    const auto* m = find (vendorId, productId);
    return m != nullptr ? m->name : juce::String();
}

int alternatePid (uint16_t vendorId, uint16_t productId)
{
    for (const auto& m : currentList())
        if (m.vendorId == vendorId && m.productId == productId)
            return m.alternateProductId;
    return 0;
}

bool containsAlternate (uint16_t vendorId, uint16_t productId)
{
    for (const auto& m : currentList())
        if (m.vendorId == vendorId && m.alternateProductId == (int)productId)
            return true;
    return false;
}
} // namespace SupportedModels

const SupportedModel* findModel (uint16_t productId) noexcept
{
    for (const auto& m : ModelTable())
        if (m.productId == productId)
            return &m;
    return nullptr;
}

const SupportedModel* findModelOrBootloader (uint16_t productId) noexcept
{
    if (const auto* m = findModel (productId))
        return m;
    for (const auto& m : ModelTable())
        if (m.alternateProductId == (int)productId)
            return &m;
    return nullptr;
}

bool modelHas (uint16_t productId, uint32_t feature) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr && m->has (feature);
}

ModelRole modelRoleOf (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->role : ModelRole::other;
}

WirelessLine wirelessLineOf (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->wirelessLine : WirelessLine::none;
}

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

const SupportedModel* firstModelOfClass (uint32_t deviceClass) noexcept
{
    if (deviceClass == 0)
        return nullptr;
    for (const auto& m : ModelTable())
        if (m.deviceClass == deviceClass)
            return &m;
    return nullptr;
}

juce::String familyNameOfClass (uint32_t deviceClass)
{
    const auto* m = firstModelOfClass (deviceClass);
    return m != nullptr ? m->familyName : juce::String();
}

std::vector<uint16_t> productIdsOfClass (uint32_t deviceClass)
{
    std::vector<uint16_t> ids;
    for (const auto& m : ModelTable())
        if (m.deviceClass == deviceClass)
            ids.push_back (m.productId);
    return ids;
}

bool isReceiverProductId (uint16_t productId)
{
    return modelRoleOf (productId) == ModelRole::receiver;
}

bool isTransmitterProductId (uint16_t productId)
{
    return modelRoleOf (productId) == ModelRole::transmitter;
}

int hostedHighPassCorners (uint16_t productId) noexcept
{
    const auto* m = findModel (productId);
    return m != nullptr ? m->hostedHighPassCorners : 0;
}

ConsoleFamily consoleFamilyOf (uint16_t productId) noexcept
{
    // The console families' device classes are their family numbers.
    const auto* m = findModel (productId);
    if (m == nullptr || m->role != ModelRole::consoleFamily)
        return ConsoleFamily::none;
    return (ConsoleFamily)m->deviceClass;
}
