#include "transport/hid/SupportedModels.h"

#include <algorithm>

namespace
{
std::vector<SupportedModel> buildModelTable()
{
    struct Row
    {
        uint16_t productId;
        int16_t alternate;
        uint8_t category;
        const char* name;
    };

    static constexpr Row rows[] = {
        {8, 9, 2, "Ebrel"},
        {10, 11, 2, "Trelmo"},
        {3, 4, 2, "Marven"},
        {21, 22, 2, "Marven Mini"},
        {26, 27, 2, "TalvoPro"},
        {30, -1, 0, "Pellan II"},
        {31, -1, 0, "Pellan II"},
        {45, -1, 0, "Pellan II"},
        {46, -1, 0, "Pellan II"},
        {41, -1, 0, "Pellan II"},
        {42, -1, 0, "Pellan II"},
        {68, -1, 0, "Ostrel"},
        {70, -1, 0, "Ostrel"},
        {60, 61, 2, "Cantrel Digital"},
        {86, -1, 0, "Varnel"},
        {88, -1, 0, "Varnel"},
        {95, -1, 0, "Pellan"},
        {97, -1, 0, "Pellan"},
        {99, -1, 0, "Dolvar"},
        {105, -1, 0, "Lumeo"},
        {106, -1, 0, "Lumeo"},
        {110, -1, 0, "Galvo"},
        {112, -1, 0, "Galvo"},
        {34, -1, 2, "TalvoLite"},
        {28, 29, 2, "TalvoGo2"},
        {35, -1, 2, "Rimbel"},
        {51, 52, 2, "Wendro3"},
        {48, -1, 2, "Halvex"},
        {55, -1, 2, "Halvex"},
        {114, -1, 2, "Halvex"},
        {120, -1, 2, "Halvex"},
        {79, -1, 2, "Brisko"},
        {80, -1, 2, "Brisko"},
        {115, -1, 2, "Brisko"},
        {121, -1, 2, "Brisko"},
        {58, 59, 2, "Wendro2"},
        {62, 63, 2, "Wendro1"},
        {53, 54, 2, "Marven+"},
        {74, 75, 2, "Belvix USB"},
        {76, 77, 2, "Arvola 5th Gen"},
        {84, 77, 2, "Arvola 5th Gen"},
        {56, -1, 0, "Quelby"},
        {85, -1, 0, "Quelby"},
        {90, 91, 1, "Nestra (Varnel)"},
        {101, 103, 1, "Xandel"},
        {122, 123, 1, "Nestra+"},
    };

    std::vector<SupportedModel> table;
    for (const auto& r : rows)
        table.push_back ({makerUsbVendorId, r.productId, r.alternate, r.category, juce::String (r.name)});
    return table;
}

std::vector<SupportedModel>& currentList()
{
    static std::vector<SupportedModel> list = ModelTable();
    return list;
}

bool isIn (uint16_t productId, std::initializer_list<uint16_t> ids)
{
    return std::find (ids.begin(), ids.end(), productId) != ids.end();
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

bool isReceiverProductId (uint16_t productId)
{
    return isIn (productId, {31, 42, 46, 70, 88, 97, 106, 112});
}

bool isTransmitterProductId (uint16_t productId)
{
    return isIn (productId, {30, 41, 45, 68, 86, 95, 99, 105, 110});
}

int hostedHighPassCorners (uint16_t productId) noexcept
{
    if (productId == 74)
        return 1;
    return isIn (productId, {21, 26, 28, 51, 53, 62}) ? 2 : 0;
}

ConsoleFamily consoleFamilyOf (uint16_t productId) noexcept
{
    switch (productId)
    {
    case 48:
    case 55:
    case 114:
    case 120:
        return ConsoleFamily::halvex;
    case 79:
    case 80:
    case 115:
    case 121:
        return ConsoleFamily::brisko;
    case 56:
    case 85:
        return ConsoleFamily::quelby;
    default:
        return ConsoleFamily::none;
    }
}
