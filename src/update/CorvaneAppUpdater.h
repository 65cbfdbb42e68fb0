#pragma once

// This program's application updater: the "corvane-manifest" entry of the devices manifest,
// and the version the user chose to skip (the settings' "SkipCorvaneUpdate"). Created by the
// application at start-up and kept until shutdown; the engine keeps a pointer for the pages.
//
// An update stores the package in the Desktop folder under "Corvane Windows v<version>.zip",
// unpacks it into a new folder of its own there and shows that folder to the user: the
// package is a Windows installer, and nothing in it is run here.

#include "update/VelkAppUpdater.h"

#include <juce_core/juce_core.h>

#include <mutex>

/** Returns true when the package has entries and each unpacks to a plain file or folder
    inside the unpack folder: no link, no absolute path and no ".." step. */
bool isSafeAppPackage (juce::ZipFile& package);

/** Extracts every entry of a package that isSafeAppPackage accepted into folder, never
    following links; false when one could not be written. */
bool extractAppPackage (juce::ZipFile& package, const juce::File& folder);

class CorvaneAppUpdater : public VelkAppUpdater
{
public:
    /** Reads the manifest and decides once whether an update is offered: when the manifest
        publishes a version newer than the program's and newer than `skippedVersionText`
        (an empty or unreadable text counts as 0.0.0). */
    CorvaneAppUpdater (juce::String manifestText, juce::String skippedVersionText, juce::String programVersionText,
                       AppUpdaterEnvironment environment = {});
    ~CorvaneAppUpdater() override;

    /** Emitted on the message thread when takeManifest has decided again. */
    sigslot::signal<> manifestTaken;

    /** Reads a manifest fetched after construction and decides again whether an update is
        offered, as the constructor does, then emits manifestTaken. Message thread, before
        any update was started. */
    void takeManifest (juce::String manifestText);

    /** Returns true when the skipped version is the published one or newer. */
    bool isVersionSkipped() const;
    /** Returns the skipped version as given at construction. */
    const juce::String& getSkippedVersionText() const { return skippedVersionText; }

    /** Stores the published version as the one to skip ("SkipCorvaneUpdate"). */
    void skipThisVersion (Property_Base<juce::String>& skipCorvaneUpdate) const;
    /** Clears the skipped version, so a later start offers the update again. */
    void clearSkippedVersion (Property_Base<juce::String>& skipCorvaneUpdate) const;

    /** Returns the folder the package is stored and unpacked in. */
    const juce::File& getDesktopFolder() const noexcept { return desktopFolder; }

    /** One step of a running update; returns the time until the next. Worker thread. */
    int useTimeSlice() override;
    /** Returns the Desktop folder's "Corvane Windows v<published version>.zip". */
    juce::String getPackagePath() const override;
    /** Returns the package's first entry in this run's unpack folder; empty before the
        unpack, and when the package has no entries or cannot be read. */
    juce::String getInstallerPath() const override;
    /** Returns what the last finished update left for the user: where the Windows package
        was stored and unpacked (and, when the folder could not be shown, that it could
        not), and that this build has no installer of its own; for a failure that left
        nothing, what failed (the download, the package check, the unpack); empty while
        running and after a cancel. Any thread. */
    juce::String getStoredPackageReport() const;

private:
    /** Decides from the manifest whether an update is offered. */
    void decideOffer();
    /** `Unpack`: checks every entry, then extracts them all into a new folder; on a failure
        moves to `Failed` with its reason and returns false. */
    bool unpackPackage();
    /** `LaunchInstaller`: shows the unpack folder when the installer is in it; false when
        the folder could not be shown (the report still says where everything is). */
    bool launchInstaller();
    /** Removes what this run wrote: the package and the unpack folder. Returns true when
        nothing of it is left. */
    bool removeThisRunsFiles();
    void setStoredPackageReport (const juce::String& text);

    const juce::String skippedVersionText;
    const juce::File desktopFolder;
    DesktopOpener& opener;
    // The current run's record (worker only).
    juce::File unpackFolder;
    bool unpacked = false;
    mutable std::mutex reportLock;
    juce::String storedPackageReport;
};
