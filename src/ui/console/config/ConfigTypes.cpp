#include "ui/console/config/ConfigTypes.h"

namespace
{
struct EntryLook
{
    const char* label;
    int iconWidth, iconHeight;
};

// By ConfigButtonType value.
constexpr EntryLook entryLooks[numConfigButtonTypes] = {
    {"Headphones", 23, 22},
    {"Monitor", 14, 22},
    {"Routing", 25, 20},
    {"Recording", 21, 21},
    {"Listen", 24, 24},
    {"Multitrack", 24, 25},
    {"Processing", 24, 24},
    {"Brightness", 29, 29},
    {"", 0, 0},
    {"Metering", 24, 23},
    {"Haptics", 26, 18},
    {"REC Button", 24, 24},
    {"MIDI", 24, 9},
    {"Date & Time", 21, 23},
    {"Language", 21, 21},
    {"Information", 23, 23},
    {"Network", 23, 23},
};

bool isConfigButtonValue (int button)
{
    return button >= 0 && button < numConfigButtonTypes;
}
} // namespace

std::vector<ConfigButtonType> configGroupEntries (int tab)
{
    using B = ConfigButtonType;
    switch (tab)
    {
    case (int)ConfigTabType::outputs:
        return {B::headphones, B::monitor, B::routing, B::listen, B::multitrack, B::processing};
    case (int)ConfigTabType::display:
        return {B::brightness, B::metering, B::haptics, B::recButton};
    case (int)ConfigTabType::system:
        return {B::midi, B::information, B::network};
    default:
        return {};
    }
}

int firstConfigEntryOf (int tab)
{
    const auto entries = configGroupEntries (tab);
    return entries.empty() ? -1 : (int)entries.front();
}

juce::String configEntryLabel (int button)
{
    return isConfigButtonValue (button) ? juce::String (entryLooks[button].label) : juce::String();
}

juce::Rectangle<int> configEntryIconBox (int button)
{
    if (!isConfigButtonValue (button))
        return {};
    return {0, 0, entryLooks[button].iconWidth, entryLooks[button].iconHeight};
}
