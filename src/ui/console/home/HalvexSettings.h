#pragma once

// The console page container (classes 1 to 3), as the settings container holds it: it
// covers the settings area while a console is selected and is told through `shown`.
//
// On every change of the selected device it drops the model's pages (home, audio setup,
// pads editor) and builds each again when it is first shown or asked for, so a selection
// costs only the page it shows; it shows the page of the engine's console page mode, relays the title bar's Back to
// the open page and lays the busy lockouts over everything while the console records,
// imports or exports a show. Pages of other parts of the program that are not built yet
// have their places here as PageSlots, named after the page that belongs in them.
//
// It writes nothing to the console: only the slot flags (the console link of the selected
// slot, the transfer-mode request), its own flags and signals.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "core/HalvexUIMode.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/home/PageSlot.h"
#include "ui/console/pads/EffectType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace juce
{
class AudioFormatManager;
}

enum class PadsEditorKind;

class AudioSetupPanel;
class DeviceConfigPanel;
class QuelbyDeviceSettings;
class ConsoleSyncRecords;
class CustomizePadsPage;
class DirectoryChooser;
class FilePlayer;
class HalvexHomePanel;
class HidDevices;
class LockoutOverlays;
class PadAssigner;
class QuelbyAudioSetup;
class Session;
class ShowControlProperties;

class HalvexSettings : public juce::Component,
                       private SyncPropertyBase<int>::Listener,
                       private SyncPropertyBase<bool>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** What the container is given by the shell, all outliving it. */
    struct ConsoleLinks
    {
        ConsoleSyncRecords& records;
        HidDevices& hidDevices;
        Property_Base<UID>& selectedDevice;
        Property_Base<HalvexUIMode>& uiMode;
        Property_Base<bool>& uiEnabled;
        /** The title bar's Back; the container connects before the main component does. */
        sigslot::signal<>& backRequested;
        /** The channel configuration pop-up's show request. */
        sigslot::signal<bool>& channelConfigShowRequest;
        /** The main component's request to configure a channel (0 to 8). */
        sigslot::signal<int>& configureChannelRequest;
        /** The recordings page's Back. */
        sigslot::signal<>& recordingsBackRequest;
        /** The device configuration's section tab and page. */
        Property_Base<int>& configTab;
        Property_Base<int>& configButton;
        /** The routing page's output mix, the console to select again once it reconnects,
            and the reset confirmation's show request, for the device configuration. */
        Property_Base<int>& mixType;
        Property_Base<std::pair<UID, bool>>& reconnectSelection;
        sigslot::signal<bool>& showResetTreeDevice;
        /** The streaming console's information window's show request. */
        sigslot::signal<bool>& showQuelbyInfo;
        /** The shell's request to show the presentation help window. */
        sigslot::signal<bool>& showPresentInfo;
    };

    /** What the pads editor takes beyond the console links, all outliving the container. */
    struct PadsLinks
    {
        PadAssigner& padAssigner;
        juce::AudioFormatManager& formats;
        /** The effect chooser's effect; the editor closes it when the transfer mode changes. */
        Property_Base<EffectType>& effectRequest;
        /** The selected pad, shared with the effect chooser. */
        Property_Base<int>& selectedPad;
        /** The presentation help's show request; while it carries true the editor is hidden
            from accessibility clients. */
        sigslot::signal<bool>& accessBlocked;
        DirectoryChooser& chooser;
        /** The application's player, for the pads' sound previews. */
        FilePlayer& player;
        /** Stops those previews; the main component hands in the container's own padsBackRequest. */
        sigslot::signal<>& stopPreview;
    };

    /** An empty container: it shows nothing until connectConsole. */
    explicit HalvexSettings (Session& session);
    ~HalvexSettings() override;

    /** Builds the fixed children, registers the listeners and applies the selected device;
        once only. */
    void connectConsole (const ConsoleLinks& links);
    /** Lets the container build the model's pads editor into the pads place; call before
        connectConsole. Without it the place stays empty. */
    void connectPads (const PadsLinks& links);

    /** Follows the container's visibility, set after it is shown or hidden. */
    Property_Base<bool> shown{false};
    /** Emitted on Back while the pads page is open. */
    sigslot::signal<> padsBackRequest;
    /** The device configuration page's and the streaming console's audio setup's shown flags. */
    Property_Base<bool> deviceConfigShown{false};
    Property_Base<bool> quelbyAudioSetupShown{false};

    /** Rebuilds the model pages for a key. */
    void onDeviceSelected (UID key);
    /** Shows the page of a mode. */
    void applyUIMode (HalvexUIMode mode);
    /** The Back step of the open page. */
    void onBackRequested();
    /** Shows or hides the recording lockout; closes the channel configuration while recording. */
    void updateRecordingLockout();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The device-type id of the last build; 65535 before the first. */
    int getDeviceTypeId() const noexcept { return deviceTypeId; }
    ConsoleFamily getFamily() const noexcept { return consoleFamilyOf ((uint16_t)deviceTypeId); }

    /** The selected model's home page, built first if it is not yet; null without a model. */
    HalvexHomePanel* getHomePanel();
    /** The mixing consoles' audio setup, built first if it is not yet; null for other models. */
    AudioSetupPanel* getAudioSetupPanel();
    /** The streaming console's audio setup, built first if it is not yet; null for other models. */
    QuelbyAudioSetup* getQuelbyAudioSetup();
    /** The pads page's place, named after the pads page the model takes. */
    PageSlot* getPadsPage() const noexcept { return padsPage.get(); }
    /** The pads editor in the pads place, built first if it is not yet, or null. */
    CustomizePadsPage* getPadsEditor();
    PageSlot& getDeviceConfigPanel() noexcept { return deviceConfigPanel; }
    /** The device configuration panel in that place; null before connectConsole. */
    DeviceConfigPanel* getConfigPanel() const noexcept { return configPanel.get(); }
    PageSlot& getQuelbyDeviceSettings() noexcept { return quelbyDeviceSettings; }
    /** The streaming console's settings page in that place; null before connectConsole. */
    QuelbyDeviceSettings* getQuelbySettingsPage() const noexcept { return quelbySettingsPage.get(); }
    LockoutOverlays& getRecordingLockout() noexcept { return *lockouts[0]; }
    LockoutOverlays& getShowImportLockout() noexcept { return *lockouts[1]; }
    LockoutOverlays& getShowExportLockout() noexcept { return *lockouts[2]; }
    LockoutOverlays& getShowCreationLockout() noexcept { return *lockouts[3]; }

    /** Returns the name of the pads page a model takes: the streaming console's firmware
        above 1.1.4 (as major * 65536 + minor * 256 + patch) takes the current page. */
    static juce::String padsPageNameFor (ConsoleFamily family, int firmwareNumber);

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void removeModelPages();
    void onSlotSyncedChanged (bool synced);
    /** Puts a freshly built page under the device configuration and the lockouts, hidden. */
    void placeModelPage (juce::Component& page);

    Session& session;
    std::unique_ptr<ConsoleLinks> links;
    std::unique_ptr<PadsLinks> padsLinks;
    std::unique_ptr<ShowControlProperties> showControl;
    int deviceTypeId = 65535;
    UID selectedKey;
    /** Whether the selected key is a known device; its pages may be built only then. */
    bool modelSelected = false;
    std::optional<PadsEditorKind> padsKind;

    std::unique_ptr<HalvexHomePanel> homePanel;
    std::unique_ptr<AudioSetupPanel> audioSetupPanel;
    std::unique_ptr<QuelbyAudioSetup> quelbyAudioSetup;
    std::unique_ptr<PageSlot> padsPage;
    std::unique_ptr<CustomizePadsPage> padsEditor;
    PageSlot deviceConfigPanel{"DeviceConfigPanel"};
    std::unique_ptr<DeviceConfigPanel> configPanel;
    PageSlot quelbyDeviceSettings{"QuelbyDeviceSettings"};
    std::unique_ptr<QuelbyDeviceSettings> quelbySettingsPage;
    std::vector<std::unique_ptr<LockoutOverlays>> lockouts;

    RecordBinding intListeners;
    RecordBinding boolListeners;
    sigslot::scoped_connection backConnection, configShownConnection;
    RecordBinding selectionBinding; // the selected console and what the page follows for it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvexSettings)
};
