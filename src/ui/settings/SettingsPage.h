#pragma once

// The settings container of the page area: it builds each device page once and shows the
// page of the selected device's class, giving it the device's key while it is shown and the
// no-device key while it is hidden. Each visible page keeps the height it gives itself and
// gets the container's width; the pages scroll when they are taller than the area.
//
// The Pellan2, Ostrel and Lumeo pages stand here so far, with the two transmitter pairing rows of
// the receivers above them; the other families' pages, the header with the model name and
// the firmware block join them as they are built.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class DesktopOpener;
class LumeoSettings;
class OstrelSettings;
class Pellan2DiskFormatter;
class Pellan2Settings;
class Session;
class WirelessTxPairing;

class SettingsPage : public juce::Component,
                     public juce::ComponentListener
{
public:
    using UID = BaseSessionInfo::UID;

    /** None of the arguments is owned. `startDiagnostics` asks the shell for the wireless
        diagnostics window; the disk formatter erases a transmitter's recordings. */
    SettingsPage (Session& session, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter);
    ~SettingsPage() override;

    /** The selected device; the no-device key at first. */
    Property_Base<UID> deviceKey{emptySessionKey};
    /** The device whose power toggle the user last switched. */
    Property_Base<UID> powerTargetKey{emptySessionKey};
    /** True while the shown wireless page is hidden. */
    Property_Base<bool> pageHidden{true};

    /** Shows the page of the key's class and hands out the keys. */
    void showDevice (UID key);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** The maker's information site (its setting) whose pages the wireless pages link to,
        and the opener they hand them to. */
    void setInformationSite (Property_Base<juce::String>& site, DesktopOpener& opener);

    /** The height of the pairing rows' strip above the pages. */
    static constexpr int pairingRowHeight = 90;

    Pellan2Settings& getPellan2Page() noexcept { return *pellan2Page; }
    OstrelSettings& getOstrelPage() noexcept { return *ostrelPage; }
    LumeoSettings& getLumeoPage() noexcept { return *lumeoPage; }
    WirelessTxPairing& getTxPairingRow (int i) noexcept { return *txPairingRows[(size_t)i]; }
    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    Session& session;
    juce::Viewport viewport;
    juce::Component content;
    std::unique_ptr<Pellan2Settings> pellan2Page;
    std::unique_ptr<OstrelSettings> ostrelPage;
    std::unique_ptr<LumeoSettings> lumeoPage;
    std::array<std::unique_ptr<WirelessTxPairing>, 2> txPairingRows;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPage)
};
