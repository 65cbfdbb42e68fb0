#pragma once

// This program's application updater: the "corvane-manifest" entry of the devices manifest,
// and the version the user chose to skip (the settings' "SkipCorvaneUpdate"). Created by the
// application at start-up and kept until shutdown; the engine keeps a pointer for the pages.

#include "update/VelkAppUpdater.h"

class CorvaneAppUpdater : public VelkAppUpdater
{
public:
    /** Reads the manifest and decides once whether an update is offered: when the manifest
        publishes a version newer than the program's and newer than `skippedVersionText`
        (an empty or unreadable text counts as 0.0.0). */
    CorvaneAppUpdater (juce::String manifestText, juce::String skippedVersionText, juce::String programVersionText);
    ~CorvaneAppUpdater() override;

    /** Returns true when the skipped version is the published one or newer. */
    bool isVersionSkipped() const;
    /** Returns the skipped version as given at construction. */
    const juce::String& getSkippedVersionText() const { return skippedVersionText; }

    /** Stores the published version as the one to skip ("SkipCorvaneUpdate"). */
    void skipThisVersion (Property_Base<juce::String>& skipCorvaneUpdate) const;
    /** Clears the skipped version, so a later start offers the update again. */
    void clearSkippedVersion (Property_Base<juce::String>& skipCorvaneUpdate) const;

private:
    const juce::String skippedVersionText;
};
