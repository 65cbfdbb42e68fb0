#pragma once

// The firmware update window: a top-level window of its own, built once by the main
// component and brought up on demand, that lists every device the program can update now
// (one row each: installed and offered firmware, per-row actions) and updates one of them
// or all. The main component follows its two flags: `isOpen` (the window is up: the main
// window dims and plays nothing) and `busy` (an update, backup or reset run from here is
// going on: the device list is not rebuilt, and the session takes no arriving device in).
//
// How a request becomes work: a row's button or "Update All" makes a queue of device keys;
// each key in turn is handed to its worker (the firmware updater for USB and wireless
// devices, the switcher updater, the wireless backup and factory reset jobs); the window
// follows the worker's signals, retries a failed update up to three times, backs up before
// an erasing update when asked, resets a device after a required update and marks the
// result on the row.
//
// Message thread only; the constructors, the destructors and the slots assert it. The
// workers post their signals to the message thread. The questions to units (whether one
// waits for an update, a battery) are asked on threads of their own and their answers
// posted back; a row waits for them showing that it checks, and offers nothing meanwhile.

#include "core/BaseSessionInfo.h"
#include "devices/UnitQuestions.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ToolWindows.h"
#include "update/FirmwareUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class FirmwareDataOTA;
class GenericFirmwareUpdater;
class HidDevices;
class Pellan2BackUp;
class Pellan2FactoryResetter;
class Session;
class ZantorFirmwareUpdater;

/** The window's content: title, subtitle, the list of rows, "Update All" and "Close", the
    wireless warning over all of it, and the update sequencing. */
class FirmwareUpdateComponent final : public juce::Component,
                                      private juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;
    using State = FirmwareUpdater::State;

    class Item;
    class ItemWithBattery;
    class ItemWithBuildN;
    class ItemWireless;
    class Tick;
    class LookAndFeel;
    class WirelessWarning;

    static constexpr int standardWidth = 445;
    static constexpr int standardHeight = 350;
    static constexpr int rowWidth = 363;
    static constexpr int rowHeight = 55;
    /** The key of an Update All request in the wireless warning. */
    static constexpr UID allDevicesKey{-1, 0};
    /** Automatic retries of a failed update of a device still present. */
    static constexpr int maxRetries = 3;

    /** Builds the content over the services (none owned) and the window's two flags. */
    FirmwareUpdateComponent (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& firmwareUpdater,
                             Pellan2BackUp& backUp, Pellan2FactoryResetter& factoryResetter,
                             Property_Base<bool>& isOpen, Property_Base<bool>& busy, FirmwareDataOTA& firmwareData);
    ~FirmwareUpdateComponent() override;

    /** Emitted by the Close button. */
    sigslot::signal<> closeRequested;

    /** The update service newer firmware is looked for on (the "UpdateServiceUrl" setting);
        empty: none is set. */
    Property_Base<juce::String> updateService;
    /** Returns true when any manifest came from the update service, so that what the rows
        offer is known; without, no row shows up to date and the subtitle says why. */
    bool offersAreKnown() const;
    /** Returns the idle subtitle: the service's state when it gave nothing, else the hint. */
    juce::String getIdleSubtitle() const;

    /** Rebuilds the rows from the devices present, unless a worker holds a device. */
    void refresh();
    /** The USB devices' rows. */
    void refreshItems();
    /** The rows of transmitters seen through a receiver, right after their receiver. */
    void refreshTransmitterItems();
    /** The rows of the discovered switchers. */
    void refreshSwitcherItems();
    /** "Update All" needs an eligible row and an idle window; "Close" an idle window. */
    void updateButtons();

    /** Opening rebuilds the rows and follows the devices and workers; closing drops both. */
    void onWindowOpenChanged (bool open);
    /** Title, subtitle, the rows' buttons, the session's arrivals and the two buttons follow. */
    void onBusyChanged (bool isBusy);

    /** A request for one device: the wireless warning first for a wireless key. */
    void requestUpdate (UID key);
    /** "Update All": the wireless warning first when any row is wireless. */
    void requestUpdateAll();
    /** Queues one key and starts it. */
    void updateOne (UID key);
    /** Queues every eligible row (charging cases last) and starts the first. */
    void updateAll();
    /** Hands the next queued key to its worker. */
    void startNext();
    /** The wireless warning's "go on". */
    void onWarningConfirmed();
    /** Asks before the update that erases the device's recordings. */
    void confirmEraseAndUpdate (UID key);
    /** Asks before backing up the recordings, then erasing and updating. */
    void confirmBackupAndUpdate (UID key);

    /** The rows in display order. */
    const std::vector<std::unique_ptr<Item>>& getRows() const noexcept { return rows; }
    /** Returns the row of a key (both halves), nullptr when none. */
    Item* findRow (UID key) const;
    /** Returns the keys still queued. */
    const std::vector<UID>& getQueue() const noexcept { return updateQueue; }
    /** Returns true while a key has been handed to a worker and its end has not come. */
    bool isWorking() const noexcept { return phase != Phase::none; }
    /** Returns true while a row's question to its unit (its battery) is still out. */
    bool isAskingUnits() const noexcept { return unitQuestions.isAsking(); }
    /** Returns the id of the device being worked on, -1 when none. */
    int getCurrentDeviceId() const noexcept { return currentDeviceId; }
    WirelessWarning& getWarning() noexcept { return *warning; }
    LookAndFeel& getPageLookAndFeel() noexcept { return *pageLookAndFeel; }

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label title, subtitle;
    juce::Viewport viewport;
    juce::TextButton updateAllButton{"Update All"}, closeButton{"Close"};

private:
    void buttonClicked (juce::Button*) override;

    void connectRow (Item& row);
    void addRow (std::unique_ptr<Item> row);
    Item* currentRow() const;
    void setBusy (bool value);
    void markStarted();
    void continueQueue();
    bool startFirmwareUpdateOf (int id);
    bool reidentifyItem (Item& row);
    void confirmThenUpdate (UID key, const juce::String& message, bool backUpFirst);
    void layoutRows();

    void onUpdateStarted (bool fromSwitcher);
    void onUpdateFinished (State state, bool fromSwitcher);
    void onBackupStarted();
    void onBackupFinished (int state);
    void onFactoryResetStarted();
    void onFactoryResetFinished (int state);
    void onProgress (double value);
    void onStatusText (const juce::String& text);

    Session& session;
    HidDevices& hidDevices;
    GenericFirmwareUpdater& firmwareUpdater;
    ZantorFirmwareUpdater& switcherUpdater;
    Pellan2BackUp& backUp;
    Pellan2FactoryResetter& factoryResetter;
    Property_Base<bool>& isOpen;
    Property_Base<bool>& busy;
    FirmwareDataOTA& firmwareData;

    // Before the rows: the battery rows ask here, and the answers of rows gone are dropped.
    UnitQuestions unitQuestions;
    std::vector<std::unique_ptr<Item>> rows;
    juce::Component rowList;
    std::unique_ptr<WirelessWarning> warning;
    std::unique_ptr<LookAndFeel> pageLookAndFeel;

    std::vector<UID> updateQueue;
    int currentDeviceId = -1;
    int retryCount = 0;
    bool skipWirelessWarning = false;
    bool backupBeforeUpdate = false;
    /** The current key's worker has reported since it was handed over. */
    bool workerReported = false;
    /** Which worker the component follows now: only that worker's signals count. */
    enum class Phase
    {
        none,
        firmware,
        switcher,
        backup,
        reset
    };
    Phase phase = Phase::none;

    std::vector<sigslot::scoped_connection> lifeConnections;
    std::vector<sigslot::scoped_connection> openConnections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FirmwareUpdateComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateComponent)
};

/** The document window around FirmwareUpdateComponent: no native frame or title bar, no
    title-bar buttons, a 21-pixel title bar drawn by the look-and-feel. */
class FirmwareUpdateWindow final : public ToolWindow
{
public:
    static constexpr int titleBarHeight = 21;

    /** Builds the window and its content, hidden, off the desktop; nothing is owned. */
    FirmwareUpdateWindow (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& firmwareUpdater,
                          Pellan2BackUp& backUp, Pellan2FactoryResetter& factoryResetter, FirmwareDataOTA& firmwareData);
    /** Deletes the content, then the flags. */
    ~FirmwareUpdateWindow() override;

    /** True while the window is up. */
    Property_Base<bool> isOpen{false};
    /** True while an update, backup or factory reset run from the window is going on. */
    Property_Base<bool> busy{false};

    /** Brings the window up centred over `parent` (only to the front when it is up already)
        and sets isOpen. */
    void open (juce::Component& parent);

    FirmwareUpdateComponent& getContent() noexcept { return *content; }

    /** The window closes through its own Close button only. */
    void closeButtonPressed() override {}

private:
    void close();

    std::unique_ptr<FirmwareUpdateComponent> content;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateWindow)
};
