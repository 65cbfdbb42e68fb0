#include "core/ApplicationSettings.h"

#include "core/OutputDeviceWatcher.h"
#include "switcher/Zantor.h"
#include "sync/DesktopOpener.h"

namespace
{
juce::var textOf (const juce::String& value)
{
    return value;
}

juce::var numberOf (int value)
{
    return value;
}

juce::var flagOf (bool value)
{
    return value;
}
} // namespace

juce::String ApplicationSettings::fileName()
{
    return juce::String (applicationName) + ".settings";
}

template <typename T, typename ToText>
void ApplicationSettings::connectSetter (Property_Base<T>& property, const char* key, ToText toText)
{
    // PropertySet::setValue leaves the file untouched when the text is unchanged.
    connections.emplace_back (property.changed.connect ([this, key, toText] (const T& value)
                                                        { file->setValue (key, toText (value)); }));
}

ApplicationSettings::ApplicationSettings (OutputDeviceWatcher& watcher, const juce::File& folder, FileWriter& writer, int saveDelayMs)
    : OutputDevice (watcher.defaultDevice.get())
{
    file = std::make_unique<SettingsFile> (folder.getChildFile (fileName()), saveDelayMs, writer);
    auto& stored = *file;

    Appearance.set (static_cast<AppearanceType> (stored.getIntValue ("Appearance", static_cast<int> (Appearance.get()))));
    connectSetter (Appearance, "Appearance", [] (AppearanceType value)
                   { return numberOf (static_cast<int> (value)); });

    Language.set ("en");

    // "OutputDevice": follow the system default from now on, forced, so that choosing the
    // current default again still reopens the device.
    OutputDevice.set (watcher.defaultDevice.get());
    // A choice stored in the file stands while its device exists: the default does not
    // replace it. While its device is missing the default is used, in memory only.
    connections.emplace_back (watcher.defaultDevice.changed.connect ([this, &watcher] (const juce::String& device)
                                                                     {
        const auto chosen = file->getValue ("OutputDevice", {});
        if (chosen.isEmpty())
        {
            OutputDevice.forceSet (device);
        }
        else if (!watcher.getOutputDeviceNames().contains (chosen))
        {
            const juce::ScopedValueSetter<bool> inMemory (outputStandsIn, true);
            OutputDevice.forceSet (device);
        } }));
    const auto storedDevice = stored.getValue ("OutputDevice", {});
    if (storedDevice.isNotEmpty() && watcher.getOutputDeviceNames().contains (storedDevice))
        OutputDevice.set (storedDevice);
    else
        OutputDevice.set (watcher.defaultDevice.get());
    connections.emplace_back (OutputDevice.changed.connect ([this] (const juce::String& device)
                                                            {
        if (!outputStandsIn)
            file->setValue ("OutputDevice", textOf (device)); }));
    // A stored device that was missing at start stands in memory for the default while the
    // file keeps it: it is taken again once it is among the devices.
    connections.emplace_back (watcher.devicesChanged.connect ([this, &watcher]
                                                              {
        const auto chosen = file->getValue ("OutputDevice", {});
        if (chosen.isNotEmpty() && chosen != OutputDevice.get() && watcher.getOutputDeviceNames().contains (chosen))
            OutputDevice.set (chosen); }));

    LocalContentsPath.set (stored.getValue ("LocalContentsPath", LocalContentsPath.get()));
    connectSetter (LocalContentsPath, "LocalContentsPath", textOf);

    // From here on each value is also written back at once, so a first start stores them.
    HalvexIp.set (stored.getValue ("HalvexIp", HalvexIp.get()));
    connectSetter (HalvexIp, "HalvexIp", textOf);
    stored.setValue ("HalvexIp", HalvexIp.get());

    HalvexPort.set (stored.getIntValue ("HalvexPort", 1234));
    connectSetter (HalvexPort, "HalvexPort", numberOf);
    stored.setValue ("HalvexPort", HalvexPort.get());

    SkipCorvaneUpdate.set (stored.getValue ("SkipCorvaneUpdate", {}));
    connectSetter (SkipCorvaneUpdate, "SkipCorvaneUpdate", textOf);
    stored.setValue ("SkipCorvaneUpdate", SkipCorvaneUpdate.get());

    for (auto [property, key] : {std::pair{&DontAskAutomount, "DontAskAutomount"},
                                 std::pair{&DontCheckManifest, "DontCheckManifest"},
                                 std::pair{&DontShowZantorAutoSwitching, "DontShowZantorAutoSwitching"}})
    {
        property->set (stored.getBoolValue (key, false));
        connectSetter (*property, key, flagOf);
        stored.setValue (key, flagOf (property->get()));
    }

    lastZantorMediaPath.set (stored.getValue ("lastZantorMediaPath", {}));
    connectSetter (lastZantorMediaPath, "lastZantorMediaPath", textOf);
    stored.setValue ("lastZantorMediaPath", lastZantorMediaPath.get());

    // Written back as well, so the key can be found in the file by whoever sets it.
    UpdateServiceUrl.set (stored.getValue ("UpdateServiceUrl", {}));
    connectSetter (UpdateServiceUrl, "UpdateServiceUrl", textOf);
    stored.setValue ("UpdateServiceUrl", UpdateServiceUrl.get());

    InformationSiteUrl.set (stored.getValue ("InformationSiteUrl", {}));
    connectSetter (InformationSiteUrl, "InformationSiteUrl", textOf);
    stored.setValue ("InformationSiteUrl", InformationSiteUrl.get());

    for (auto [property, key] : {std::pair{&ZantorOscPort, "ZantorOscPort"}, std::pair{&ZantorSshPort, "ZantorSshPort"},
                                 std::pair{&ZantorDiscoveryPort, "ZantorDiscoveryPort"},
                                 std::pair{&ZantorPresencePort, "ZantorPresencePort"}})
    {
        property->set (stored.getIntValue (key, property->get()));
        connectSetter (*property, key, numberOf);
    }
    for (auto [property, key] : {std::pair{&ZantorAccount, "ZantorAccount"}, std::pair{&ZantorPrivateKeyFile, "ZantorPrivateKeyFile"},
                                 std::pair{&ZantorKnownHostsFile, "ZantorKnownHostsFile"},
                                 std::pair{&ZantorDiscoveryAdapters, "ZantorDiscoveryAdapters"}})
    {
        property->set (stored.getValue (key, property->get()));
        connectSetter (*property, key, textOf);
    }

    // The preview port is read as a whole number of its own: "abc" or "80x" would otherwise
    // be read as 0 or 80.
    const auto storedPreviewPort = stored.getValue ("ZantorPreviewPort", {}).trim();
    const bool plainNumber = storedPreviewPort.isNotEmpty() && storedPreviewPort.length() <= 5 && storedPreviewPort.containsOnly ("0123456789");
    if (plainNumber && storedPreviewPort.getIntValue() >= 1 && storedPreviewPort.getIntValue() <= 65535)
        ZantorPreviewPort.set (storedPreviewPort.getIntValue());
    connectSetter (ZantorPreviewPort, "ZantorPreviewPort", numberOf);
    for (auto [property, key] : {std::pair{&ZantorPreviewUser, "ZantorPreviewUser"}, std::pair{&ZantorPreviewPassword, "ZantorPreviewPassword"}})
    {
        property->set (stored.getValue (key, property->get()));
        connectSetter (*property, key, textOf);
    }
}

ApplicationSettings::~ApplicationSettings()
{
    connections.clear();
    file.reset();
}

ZantorConnectionSettings zantorConnectionSettings (ApplicationSettings& settings)
{
    const auto folder = settings.getSettingsFile().getFile().getParentDirectory();
    const auto fileIn = [&folder] (const juce::String& path, const char* fallback)
    { return folder.getChildFile (path.isNotEmpty() ? path : juce::String (fallback)); };

    ZantorConnectionSettings result;
    result.remoteControl.port = settings.ZantorOscPort.get();
    result.meters.port = settings.ZantorOscPort.get();
    result.sftp.port = settings.ZantorSshPort.get();
    result.sftp.privateKeyFile = fileIn (settings.ZantorPrivateKeyFile.get(), "ZantorKey");
    result.sftp.knownHostsFile = fileIn (settings.ZantorKnownHostsFile.get(), "ZantorKnownHosts");
    result.loginAccount = settings.ZantorAccount.get();
    result.preview.port = settings.ZantorPreviewPort.get();
    result.preview.user = settings.ZantorPreviewUser.get();
    result.preview.password = settings.ZantorPreviewPassword.get();
    return result;
}

juce::String informationPageAddress (const juce::String& site, const juce::String& path)
{
    auto base = site.trim();
    if (base.isEmpty())
        return {};
    if (!base.contains ("://"))
        base = "https://" + base;
    while (base.endsWithChar ('/'))
        base = base.dropLastCharacters (1);
    return path.startsWithChar ('/') ? base + path : base + "/" + path;
}

bool openInformationPage (const juce::String& site, const juce::String& path, DesktopOpener& opener)
{
    const auto address = informationPageAddress (site, path);
    // The opener takes http and https addresses with a host only.
    return address.isNotEmpty() && opener.openWebAddress (address);
}
