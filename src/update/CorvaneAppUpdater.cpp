#include "update/CorvaneAppUpdater.h"

CorvaneAppUpdater::CorvaneAppUpdater (juce::String text, juce::String skipped, juce::String programVersion)
    : VelkAppUpdater (std::move (text), "corvane-manifest", std::move (programVersion))
    , skippedVersionText (std::move (skipped))
{
    updateAvailable = !meetsRequiredVersion() && !isVersionSkipped();
    if (updateAvailable)
    {
        readDownloadUrl();
        startThread();
    }
}

CorvaneAppUpdater::~CorvaneAppUpdater() = default;

bool CorvaneAppUpdater::isVersionSkipped() const
{
    return FirmwareVersion::fromString (skippedVersionText) >= manifestVersion;
}

void CorvaneAppUpdater::skipThisVersion (Property_Base<juce::String>& skipCorvaneUpdate) const
{
    skipCorvaneUpdate.set (formatVersion (manifestVersion));
}

void CorvaneAppUpdater::clearSkippedVersion (Property_Base<juce::String>& skipCorvaneUpdate) const
{
    skipCorvaneUpdate.set ({});
}
