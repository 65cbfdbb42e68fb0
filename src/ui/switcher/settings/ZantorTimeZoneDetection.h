#pragma once

// Choosing the switcher's time zone from the computer's own. The computer's zone name wins
// over its offset: many rows share an offset (Casablanca and Berlin both stand at UTC+1), and
// only the right zone changes its clock on the right days.
//
// Message thread only (the local-time rules are the process's; nothing here is cached).

#include "sync/Clock.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Returns the zone a TZ value names (":Europe/Berlin", "Europe/Berlin" or a path under a
    zoneinfo folder give "Europe/Berlin"; another absolute path is kept whole); with no TZ
    (nullptr), the zone the `localtimeLink` symbolic link points at; empty when neither names
    one (a POSIX rule names no file and simply matches no row). */
juce::String timeZoneNameFrom (const char* tz, const juce::File& localtimeLink);

/** Returns the computer's zone name: from `TZ`, else from the /etc/localtime link. */
juce::String systemTimeZoneName();

/** What the auto-detection reads of the computer. The system's clock and zone by default;
    tests give a fixed clock (and may give a zone). The present offset from UTC always comes
    from the process's own local-time rules, so a test sets `TZ` for a child process. */
struct ZantorComputerTime
{
    Clock* clock = &Clock::system();
    std::function<juce::String()> zoneName = systemTimeZoneName;
};

/** The computer's offset from UTC at one instant. */
struct ZantorLocalOffset
{
    /** East positive, in minutes. */
    int minutes = 0;
    bool daylightSaving = false;
};

/** Returns the computer's offset from UTC at `t`, as its local-time rules give it. */
ZantorLocalOffset localOffsetAt (juce::Time t);

/** Returns the table row whose zone file is the named zone's (the same name, or an alias
    linked to the same file), or -1. */
int zantorTimeZoneRowNamed (const juce::String& zoneName);

/** Returns the first table row whose standard offset is `standardMinutes`, or -1. */
int zantorTimeZoneRowWithOffset (int standardMinutes);

/** Returns the row the switcher is set to for a computer in `zoneName` at `t`: the row that
    names the zone; without one, the first row with the computer's standard offset (its
    offset at `t`, less an hour while daylight saving is in effect). The plain UTC row gives
    way to the row after it (London). -1 when no row fits. */
int detectZantorTimeZone (const juce::String& zoneName, juce::Time t);
