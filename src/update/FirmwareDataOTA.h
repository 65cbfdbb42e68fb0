#pragma once

#include "sync/FirmwareVersion.h"
#include "sync/Signals.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

/** The program's catalogue of device firmware: the texts of the three update manifests
    fetched at start-up and, for any device-type id (a model's USB product id), which
    manifest entry and release channel describe it and which version an update would
    install, the online one or the one stored in the program.

    Created once by the application before the engine; updaters and windows hold a
    pointer. The manifest texts and channel flags are fixed at construction. Message
    thread only. (Downloading and handing images to updaters come with the downloader.) */
class FirmwareDataOTA
{
public:
    /** Stores the manifest texts (empty when they could not be fetched) and the flags. */
    FirmwareDataOTA (bool onlineAllowed, juce::String devicesManifest, juce::String consoleManifest,
                     juce::String miniConsoleManifest, bool betaChannel, bool testingChannel);

    /** Posted when a download starts. */
    sigslot::signal<> downloadStarted;
    /** Posted when a download has ended, with or without success. */
    sigslot::signal<> downloadFinished;
    /** Emitted at once when a requested download is not needed. */
    sigslot::signal<> noDownload;

    /** Online firmware may be offered for the models that take firmware images. */
    const bool onlineAllowed;
    /** "velk-devices-manifest.json": one member per model family. */
    const juce::String devicesManifest;
    /** "manifest.json": the four-channel consoles. */
    const juce::String consoleManifest;
    /** "halvex-mini-manifest.json": the two-channel consoles. */
    const juce::String miniConsoleManifest;
    /** The beta release channel is wanted. */
    const bool betaChannel;
    /** The testing release channel is wanted. */
    const bool testingChannel;

    /** Per device type: true when the stored image is newer than the online one, so an
        update uses the stored image. Filled by getAvailableVersion; absent reads as false. */
    std::map<uint16_t, bool> useStoredImage;

    /** Returns the version an update of this model would install (the online version when
        online use applies and it is not older than the stored image, else the stored
        image's) and records in useStoredImage which image that is. 0.0.0 when online use
        applies but the manifest is missing or unreadable. */
    FirmwareVersion getAvailableVersion (uint16_t deviceType);

    /** Returns true when useStoredImage holds true for the type. */
    bool usesStoredImage (uint16_t deviceType) const;

private:
    const juce::var devicesManifestJson;
    const juce::var consoleManifestJson;
    const juce::var miniConsoleManifestJson;

    JUCE_DECLARE_NON_COPYABLE (FirmwareDataOTA)
};

/** Returns the devices-manifest member that describes the type ("pellan2-manifest"...),
    empty for a type without one. */
juce::String getManifestName (uint16_t deviceType);

/** Returns the release-channel key of the type for the catalogue's channel flags. */
juce::String getReleaseChannelKey (uint16_t deviceType, bool testing, bool beta);

/** Returns "os-version" for the operating-system models, else "update-version". */
juce::String getVersionKey (uint16_t deviceType);

/** Returns "os-URL" for the operating-system models, else "firmware-URL". */
juce::String getUrlKey (uint16_t deviceType);

/** Returns "os-md5" for the operating-system models, else "firmware-md5". */
juce::String getChecksumKey (uint16_t deviceType);

/** Returns true for the consoles, which take operating-system images. */
bool usesOsImage (uint16_t deviceType);

/** Returns true for the models for which online firmware exists. */
bool hasOnlineFirmware (uint16_t deviceType);

/** Returns the console operating-system version a manifest gives: for type 56 the
    devices manifest's "quelby-manifest" entry, for the other consoles the console
    manifest's own top level; "master-version" ("main-version" for 56) or, when beta,
    "beta-version". 0.0.0 for an empty, unreadable or incomplete manifest. */
FirmwareVersion parseConsoleOsManifest (bool beta, uint16_t deviceType, const juce::String& manifestText);

/** Parses a manifest text; a void var when it is empty, not JSON, nested deeper than any
    manifest is (the parser recurses, and the text comes from the network), or holds a
    number with an exponent or more than 18 characters (the parser overflows on them). */
juce::var parseManifestJson (const juce::String& manifestText);
