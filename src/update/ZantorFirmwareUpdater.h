#pragma once

// Firmware updates of network video switchers, and the version comparison the session and
// the switcher pages use to tell a switcher too old to be used.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "update/FirmwareUpdater.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class ZantorDevices;

/** The updater of network video switchers. The session builds one at start-up and keeps
    it for its lifetime; the update steps are driven by the firmware update window.

    Switcher updates (over the switcher's file transfer) are not built yet: this updater
    offers no version and ends every start at once with Failed, saying so in its status
    text. Message thread only. */
class ZantorFirmwareUpdater
{
public:
    using State = FirmwareUpdater::State;

    /** Keeps the discovery service the switchers are looked up in. */
    explicit ZantorFirmwareUpdater (ZantorDevices& devices);
    ~ZantorFirmwareUpdater();

    /** The discovery key of the switcher being updated; -1 for none. */
    Property_Base<int64_t> deviceId{-1};
    /** Progress of the current step, 0 to 1. */
    Property_Base<float> progress{0.0f};
    /** A status text for the update window. */
    Property_Base<juce::String> statusText;
    /** The public state while an update runs. */
    sigslot::signal<State> stateChanged;
    /** The final state, once at the end of every update (after deviceId is back to -1 and
        progress is 1). */
    sigslot::signal<State> finished;

    /** Returns the version an update in this update mode would install; empty while none
        is offered. */
    juce::String getAvailableVersionText (const juce::String& updateMode) const;
    /** Returns true when an update is offered for a switcher running this version in this
        update mode; never yet. */
    bool isUpdateAvailable (const juce::String& versionText, const juce::String& updateMode) const;
    /** Starts the update of the switcher in deviceId; ends, on a later turn of the message
        loop, with Failed and a status text saying switcher updates are not available. */
    void startUpdate (const juce::String& updateMode);

    /** The status text of every start while switcher updates are not available. */
    static juce::String notAvailableText();

private:
    ZantorDevices& devices;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZantorFirmwareUpdater)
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
