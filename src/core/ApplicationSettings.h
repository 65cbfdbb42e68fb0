#pragma once

#include "core/ApplicationFolders.h"
#include "core/SettingsFile.h"
#include "switcher/ZantorPreviewSettings.h"
#include "sync/FileWriter.h"
#include "sync/Property.h"

#include <cstdint>
#include <memory>
#include <vector>

class DesktopOpener;
class OutputDeviceWatcher;

/** The program's persistent user settings: one observable property per setting, loaded
    from the settings file; every later change of a persisted property is stored in the
    file, which is written 3000 ms after the last change and when this object goes.

    The file is "Corvane.settings" in the settings folder (~/.config/Velk). Message thread
    only. Member names are the settings' keys. */
class ApplicationSettings final
{
public:
    /** The appearance choice of the settings page; stored as its integer value. */
    enum class AppearanceType : int32_t
    {
        followSystem = 0,
        light = 1,
        dark = 2
    };

    /** Opens the file in `folder` and loads every setting; "OutputDevice" then follows the
        watcher's default output device. `saveDelayMs` is the delayed save's wait. */
    explicit ApplicationSettings (OutputDeviceWatcher& watcher,
                                  const juce::File& folder = getApplicationDataFolder(),
                                  FileWriter& writer = FileWriter::system(),
                                  int saveDelayMs = 3000);

    /** Stops storing changes, then writes pending changes. */
    ~ApplicationSettings();

    Property_Base<AppearanceType> Appearance{AppearanceType::followSystem};
    /** Never read from nor written to the file: the language is "en" unless set during a run. */
    Property_Base<juce::String> Language{"en"};
    Property_Base<juce::String> OutputDevice;
    Property_Base<juce::String> LocalContentsPath;
    Property_Base<juce::String> HalvexIp;
    Property_Base<int> HalvexPort{1234};
    /** The version the user chose to skip; empty when none (read as 0.0.0). */
    Property_Base<juce::String> SkipCorvaneUpdate{"0.0.0"};
    Property_Base<bool> DontAskAutomount{false};
    Property_Base<bool> DontCheckManifest{false};
    Property_Base<bool> DontShowZantorAutoSwitching{false};
    Property_Base<juce::String> lastZantorMediaPath;
    /** The update service that holds the manifests: a base URL, or a bare host reached over
        https. Empty: no manifest is fetched. */
    Property_Base<juce::String> UpdateServiceUrl;
    /** The maker's information site, whose explainer and support pages the device pages
        link to: a base URL, or a bare host reached over https. Empty: those links open
        nothing. */
    Property_Base<juce::String> InformationSiteUrl;

    /** The switchers' ports: OSC remote control, SSH file transfer, discovery replies and
        presence pings. */
    Property_Base<int> ZantorOscPort{10024};
    Property_Base<int> ZantorSshPort{22};
    Property_Base<int> ZantorDiscoveryPort{9999};
    Property_Base<int> ZantorPresencePort{9998};
    /** The switchers' login account for file transfer. */
    Property_Base<juce::String> ZantorAccount{"zantor"};
    /** The file that holds the login account's private key (read, never copied); empty:
        "ZantorKey" in the settings folder. */
    Property_Base<juce::String> ZantorPrivateKeyFile;
    /** The switchers' recorded host keys; empty: "ZantorKnownHosts" in the settings folder. */
    Property_Base<juce::String> ZantorKnownHostsFile;
    /** The adapters switcher discovery uses: "loopback" (the default), "all" or "off". */
    Property_Base<juce::String> ZantorDiscoveryAdapters{"loopback"};
    /** The switchers' live preview stream: its RTSP port (a stored value that is not a port
        1 to 65535 gives the default) and its account. The password is never logged or shown. */
    Property_Base<int> ZantorPreviewPort{PreviewStreamSettings{}.port};
    Property_Base<juce::String> ZantorPreviewUser{PreviewStreamSettings{}.user};
    Property_Base<juce::String> ZantorPreviewPassword{PreviewStreamSettings{}.password};

    /** Returns the settings file. */
    SettingsFile& getSettingsFile() noexcept { return *file; }

    /** Returns the settings file's name inside the settings folder. */
    static juce::String fileName();

private:
    template <typename T, typename ToText>
    void connectSetter (Property_Base<T>& property, const char* key, ToText toText);

    std::unique_ptr<SettingsFile> file;
    std::vector<sigslot::scoped_connection> connections;
    /** True while the default device stands in for a stored choice whose device is missing:
        that change is not stored, so the choice is taken again when its device returns. */
    bool outputStandsIn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationSettings)
};

struct ZantorConnectionSettings;

/** The switchers' connection settings as the application's settings give them: the OSC port
    (remote control and meters), the SSH port, the login account and the key and known-hosts
    files (an empty path is "ZantorKey" or "ZantorKnownHosts" beside the settings file; a
    relative one is taken from there too) and the preview stream's port and account. */
ZantorConnectionSettings zantorConnectionSettings (ApplicationSettings& settings);

/** Returns the address of `path` (such as "/support/contact") on the information site
    `site` (a base URL, or a bare host taken as https); empty while `site` is empty. */
juce::String informationPageAddress (const juce::String& site, const juce::String& path);

/** Hands the address of `path` on the information site to the opener; opens nothing and
    returns false while `site` is empty, or when the opener refuses the address. */
bool openInformationPage (const juce::String& site, const juce::String& path, DesktopOpener& opener);
