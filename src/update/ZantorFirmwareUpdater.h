#pragma once

// Firmware updates of network video switchers, and the version comparison the session and
// the switcher pages use to tell a switcher too old to be used.

#include "sync/Property.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class ZantorDevices;

/** The updater of network video switchers. The session builds one at start-up and keeps
    it for its lifetime; the update steps are driven by the firmware update window. */
class ZantorFirmwareUpdater
{
public:
    /** Keeps the discovery service the switchers are looked up in. */
    explicit ZantorFirmwareUpdater (ZantorDevices& devices);
    ~ZantorFirmwareUpdater();

    /** The discovery key of the switcher being updated; -1 for none. */
    Property_Base<int64_t> deviceId{-1};
    /** Progress of the current step, 0 to 1. */
    Property_Base<float> progress{0.0f};

private:
    ZantorDevices& devices;
};

/** A switcher version: major, minor and patch (each kept to 8 bits) and a build number. */
struct ZantorVersion
{
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t patch = 0;
    int build = 0;
};

/** Reads "major.minor.patch[.build]"; false (and `version` untouched) with fewer than three parts. */
bool parseVersionAndBuild (const juce::String& text, ZantorVersion& version);

/** Returns the lowest switcher software the application works with ("1.0.03.650" unless set). */
juce::String getMinimumZantorFirmware();

/** Replaces the lowest switcher software the application works with. */
void setMinimumZantorFirmware (const juce::String& versionText);

/** Returns true when the switcher's version text is older than the minimum; false when
    either text does not parse. */
bool isZantorFirmwareOutdated (const juce::String& switcherVersionText);

/** Returns true when `version` is older than `reference`: a lower major.minor.patch, or the
    same with a non-zero build below the reference build; false when either does not parse. */
bool isZantorVersionOlder (const juce::String& version, const juce::String& reference);
