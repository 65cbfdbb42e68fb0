#include "update/VelkAppUpdater.h"

#include "update/FirmwareDataOTA.h"

VelkAppUpdater::VelkAppUpdater (juce::String text, juce::String name, juce::String programVersion)
    : manifestText (std::move (text))
    , manifestName (std::move (name))
    , lastActivityMs (juce::Time::getMillisecondCounter())
    , thread (std::make_unique<juce::TimeSliceThread> ("App Update Thread"))
    , programVersionText (std::move (programVersion))
    // The manifest comes from the network: parsed once, with the same checks as the
    // firmware manifests (valid UTF-8, bounded nesting).
    , manifest (parseManifestJson (manifestText))
{
    readManifestVersion();
    cancelRequested.connect ([this]
                             { onCancelRequested(); });
}

VelkAppUpdater::~VelkAppUpdater()
{
    thread->removeAllClients();
    thread->stopThread (2000);
    thread.reset();
}

void VelkAppUpdater::onCancelRequested()
{
    // Exchanged, not stored: the worker may move the step on meanwhile. A request that
    // arrives when no update runs (after it finished) is dropped, so Idle keeps meaning
    // that nothing is registered with the thread.
    auto current = step.load();
    while (current != Step::Idle && !step.compare_exchange_weak (current, Step::Cancel))
    {
    }
}

juce::String VelkAppUpdater::readManifestText (const juce::String& key) const
{
    const juce::var* node = &manifest;
    for (const auto& member : {manifestName, platformKey, channelKey})
    {
        auto* object = node->getDynamicObject();
        if (object == nullptr || !object->hasProperty (member))
            return {};
        node = &object->getProperty (member);
    }
    auto* object = node->getDynamicObject();
    if (object == nullptr)
        return {};
    const auto& value = object->getProperty (key);
    return value.isString() ? value.toString() : juce::String();
}

void VelkAppUpdater::readManifestVersion()
{
    if (manifest.isVoid())
        return;
    manifestVersion = FirmwareVersion::fromString (readManifestText (versionKey));
}

void VelkAppUpdater::readDownloadUrl()
{
    if (manifest.isVoid())
        return;
    appDownloadUrl = "http://" + readManifestText (urlKey);
}

void VelkAppUpdater::startThread()
{
    if (!thread->isThreadRunning())
        thread->startThread();
}

FirmwareVersion VelkAppUpdater::getProgramVersion() const
{
    return FirmwareVersion::fromString (programVersionText);
}

bool VelkAppUpdater::meetsRequiredVersion() const
{
    if (manifestVersion == FirmwareVersion{})
        return false;
    return getProgramVersion() >= manifestVersion;
}
