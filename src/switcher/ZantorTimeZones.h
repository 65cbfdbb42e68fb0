#pragma once

// The time zones the switcher's clock can be set to. The switcher takes the 0-based row
// number; the table is built on first use and never changed, so any thread may read it.

#include <juce_core/juce_core.h>

#include <vector>

/** One row of the time-zone chooser. */
struct ZantorTimeZone
{
    /** The text shown: the offset in parentheses and the region. */
    juce::String displayText;
    /** The switcher's zone file, under "/usr/share/zoneinfo/". */
    juce::String zonePath;
    /** Signed hour part of the offset (negative west of UTC). */
    int hours = 0;
    /** Minute part of the offset: 0, 30 or 45, never negative. */
    int minutes = 0;
    /** True for the rows whose offset is negative. */
    bool westOfUtc = false;

    /** Returns the row's offset from UTC in minutes. */
    int offsetMinutes() const;
};

/** Returns the 137 rows, in the order of the switcher's numbering. */
const std::vector<ZantorTimeZone>& zantorTimeZones();

/** Returns the row with that number, or nullptr outside the table. */
const ZantorTimeZone* findZantorTimeZone (int row);
