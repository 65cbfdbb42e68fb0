#pragma once

// The settings container of the page area: it builds each device page once, when first
// shown (or asked for), and shows the page of the selected device's class, giving it the
// device's key while it is shown and the no-device key while it is hidden. Above the page it
// draws a header with the device's model name (and an RX or TX badge), below it the device's
// firmware version with an update notice and an "Update Now" button; for a microphone that
// stores its settings on request it also shows "SAVE_TO_MICROPHONE" in its top right corner.
// The microphone pages come from their table (MicrophonePages.h). The consoles, the video
// switcher and some microphones have pages that cover the whole area, header included.
//
// The page never talks to a device: it reads the session's slot for the key, the device's
// HID description and the catalogue's newest firmware for its type.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/OnFirstUse.h"
#include "ui/common/ZantorUIMode.h"
#include "ui/settings/MicrophonePages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ApplicationSettings;
class DesktopOpener;
class FillComponent;
class FirmwareDataOTA;
class HalvexSettings;
class HidDevices;
class LumeoSettings;
class OstrelSettings;
class Pellan2DiskFormatter;
class Pellan2Settings;
class Session;
class VarnelSettings;
class WirelessTxPairing;
class ZantorSettings;

class SettingsPage : public juce::Component,
                     public juce::ComponentListener
{
public:
    using UID = BaseSessionInfo::UID;

    /** The header's height. */
    static constexpr int headerHeight = 90;

    /** None of the arguments is owned; all outlive the page. `openFirmwareWindow` asks the
        shell for the firmware update window; `audioSetupOpen` is the audio set-up overlay's
        `open`, which the microphone pages whose settings live there set. `startDiagnostics` asks the
        shell for the wireless diagnostics window; the disk formatter erases a transmitter's
        recordings. The switcher's page follows and writes `zantorUIMode` (the main component's)
        and hands `settings` on to its sub-pages. */
    SettingsPage (Session& session, HidDevices& hidDevices, FirmwareDataOTA& firmwareData, sigslot::signal<>& openFirmwareWindow,
                  Property_Base<bool>& audioSetupOpen, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter,
                  Property_Base<ZantorUIMode>& zantorUIMode, ApplicationSettings& settings);
    ~SettingsPage() override;

    /** The selected device; the no-device key at first. */
    Property_Base<UID> deviceKey{emptySessionKey};
    /** The device whose power toggle the user last switched. */
    Property_Base<UID> powerTargetKey{emptySessionKey};
    /** True while the shown wireless page is hidden. */
    Property_Base<bool> pageHidden{true};

    /** Shows the page of the key's class, hands out the keys and fills the firmware block. */
    void showDevice (UID key);
    /** Shows a model name in the header and the up-to-date text. */
    void updateHeader (const juce::String& name);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** The maker's information site (its setting) whose pages the wireless pages link to,
        and the opener they hand them to. */
    void setInformationSite (Property_Base<juce::String>& site, DesktopOpener& opener);

    const juce::String& getModelName() const noexcept { return modelName; }
    bool hasHeaderIcon() const noexcept { return headerIcon != nullptr; }
    /** Returns true when the last shown device has a newer firmware available. */
    bool isUpdateAvailable() const noexcept { return updateAvailable; }
    /** Returns true when newer firmware than the last shown device's exists but no image of
        it can be had here, so that the page says so in place of the up-to-date line. */
    bool isNewerFirmwareUnsupplied() const noexcept { return newerFirmwareUnsupplied; }

    // Each device page is built when first shown or first asked for here.
    Pellan2Settings& getPellan2Page();
    /** Returns the microphone page of a class that has one (nullptr for another class). */
    juce::Component* getMicrophonePage (uint32_t deviceClass);
    /** Returns the microphone page of a class, of its page type. */
    template <typename Page>
    Page& getMicrophonePage (uint32_t deviceClass)
    {
        auto* page = dynamic_cast<Page*> (getMicrophonePage (deviceClass));
        jassert (page != nullptr);
        return *page;
    }
    OstrelSettings& getOstrelPage();
    LumeoSettings& getLumeoPage();
    VarnelSettings& getVarnelPage();
    WirelessTxPairing& getTxPairingRow (int i) noexcept { return *txPairingRows[(size_t)i]; }
    HalvexSettings& getConsolePage();
    ZantorSettings& getZantorPage();
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }

    juce::Label firmwareLabel, versionLabel, upToDateLabel, updateAvailableLabel;
    /** Newer firmware exists that this installation cannot supply, and how to get it. */
    juce::Label unsuppliedFirmwareLabel;
    juce::TextButton updateNowButton, saveToMicrophoneButton;
    std::unique_ptr<FillComponent> firmwareBand, contentBackground;

private:
    void dropNameConnection();
    void updateHeaderIcon();
    void applyLookAndFeel();

    Session& session;
    HidDevices& hidDevices;
    FirmwareDataOTA& firmwareData;
    sigslot::signal<>& openFirmwareWindow;
    juce::String modelName;
    std::unique_ptr<juce::Drawable> headerIcon;
    bool updateAvailable = false;
    bool newerFirmwareUnsupplied = false;

    /** Adds a page that covers the whole area, hidden, at full size, under the other children. */
    void addFullPage (juce::Component& page);
    /** Adds a page that lies in the scrolled content above the firmware block, hidden. */
    void addContentPage (juce::Component& page);

    Property_Base<juce::String>* informationSite = nullptr;
    DesktopOpener* informationOpener = nullptr;

    /** One microphone page per row of the table, in its order. */
    struct MicrophonePageEntry
    {
        uint32_t deviceClass;
        OnFirstUse<MicrophonePage> page;
    };
    /** Builds and hooks up the page of a table row. */
    std::unique_ptr<MicrophonePage> buildMicrophonePage (const MicrophonePageRow& row);

    std::vector<MicrophonePageEntry> microphonePages;
    /** The shown page's save request; null while the shown page has none. */
    sigslot::signal<>* shownSaveRequest = nullptr;
    Property_Base<bool>& audioSetupOpen;
    OnFirstUse<HalvexSettings> consolePage;
    OnFirstUse<Pellan2Settings> pellan2Page;
    OnFirstUse<OstrelSettings> ostrelPage;
    OnFirstUse<LumeoSettings> lumeoPage;
    OnFirstUse<VarnelSettings> varnelPage;
    std::array<std::unique_ptr<WirelessTxPairing>, 2> txPairingRows;
    OnFirstUse<ZantorSettings> zantorPage;
    juce::Viewport viewport;
    juce::Component content;
    sigslot::scoped_connection nameConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPage)
};
