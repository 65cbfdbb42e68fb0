#include "update/ZantorFirmwareUpdater.h"

#include "switcher/ZantorDevices.h"

#include <juce_events/juce_events.h>

ZantorFirmwareUpdater::ZantorFirmwareUpdater (ZantorDevices& d)
    : devices (d)
{
    juce::ignoreUnused (devices);
}

ZantorFirmwareUpdater::~ZantorFirmwareUpdater() = default;

juce::String ZantorFirmwareUpdater::notAvailableText()
{
    return "Update failed: switcher firmware updates are not available yet. The switcher was not changed.";
}

juce::String ZantorFirmwareUpdater::getAvailableVersionText (const juce::String&) const
{
    return {};
}

bool ZantorFirmwareUpdater::isUpdateAvailable (const juce::String&, const juce::String&) const
{
    return false;
}

void ZantorFirmwareUpdater::startUpdate (const juce::String&)
{
    // Posted, so the caller has finished handing the switcher over before the end arrives.
    juce::WeakReference<ZantorFirmwareUpdater> self (this);
    juce::MessageManager::callAsync ([self]
                                     {
                                         auto* u = self.get();
                                         if (u == nullptr)
                                             return;
                                         u->statusText.set (notAvailableText());
                                         u->deviceId.set (-1);
                                         u->progress.set (1.0f);
                                         u->finished (State::Failed); });
}

bool parseVersionAndBuild (const juce::String& text, ZantorVersion& version)
{
    auto parts = juce::StringArray::fromTokens (text, ".", "");
    if (parts.size() < 3)
        return false;

    version.major = (uint8_t)(parts[0].getIntValue() & 0xFF);
    version.minor = (uint8_t)(parts[1].getIntValue() & 0xFF);
    version.patch = (uint8_t)(parts[2].getIntValue() & 0xFF);
    version.build = parts.size() > 3 ? parts[3].getIntValue() : 0;
    return true;
}

namespace
{
juce::String& minimumZantorFirmware()
{
    static juce::String text ("1.0.03.650");
    return text;
}

uint32_t key (const ZantorVersion& v)
{
    return ((uint32_t)v.major << 16) | ((uint32_t)v.minor << 8) | v.patch;
}
} // namespace

juce::String getMinimumZantorFirmware()
{
    return minimumZantorFirmware();
}

void setMinimumZantorFirmware (const juce::String& versionText)
{
    minimumZantorFirmware() = versionText;
}

bool isZantorVersionOlder (const juce::String& version, const juce::String& reference)
{
    ZantorVersion v, r;
    if (!parseVersionAndBuild (version, v) || !parseVersionAndBuild (reference, r))
        return false;

    if (key (v) == key (r))
        return v.build != 0 && v.build < r.build;
    return key (v) < key (r);
}

bool isZantorFirmwareOutdated (const juce::String& switcherVersionText)
{
    return isZantorVersionOlder (switcherVersionText, minimumZantorFirmware());
}
