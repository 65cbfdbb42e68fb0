#pragma once

// The device configuration panel's page tabs and configuration entries. The shell holds the
// selection as two int properties (`configTab`, `configButton`); these name their values.

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The page tab of the configuration panel. */
enum class ConfigTabType : int
{
    outputs = 0,
    display = 1,
    system = 2
};

/** The configuration entry, and so the page, of the configuration panel. 3, 8, 13 and 14
    have no entry and no page. */
enum class ConfigButtonType : int
{
    headphones = 0,
    monitor = 1,
    routing = 2,
    recording = 3,
    listen = 4,
    multitrack = 5,
    processing = 6,
    brightness = 7,
    noEntry = 8,
    metering = 9,
    haptics = 10,
    recButton = 11,
    midi = 12,
    dateTime = 13,
    language = 14,
    information = 15,
    network = 16
};

/** Number of ConfigButtonType values (0 to 16). */
constexpr int numConfigButtonTypes = 17;

/** Returns the entries of a page tab in row order; none for a value outside 0 to 2. */
std::vector<ConfigButtonType> configGroupEntries (int tab);

/** Returns the first entry of a page tab (what choosing the tab opens), or -1 for a value
    outside 0 to 2. */
int firstConfigEntryOf (int tab);

/** Returns the entry's label (untranslated); empty for 8 and values outside 0 to 16. */
juce::String configEntryLabel (int button);

/** Returns the entry's icon box size; empty for 8 and values outside 0 to 16. */
juce::Rectangle<int> configEntryIconBox (int button);
