/*
 * Keeps a row for each updatable device in step with the USB device list, the receivers'
 * transmitters and the discovered switchers, and runs the updates the rows request, one device at
 * a time. A request passes through a warning where one is due into updateQueue; startNext hands
 * the front entry to the switcher updater, the backup job or the firmware updater. The phase names
 * the worker in charge, so signals that belong to another phase are ignored, and currentDeviceId
 * ties progress and status to a row. When a worker finishes, either the next phase starts or
 * continueQueue clears both, refreshes the rows and takes the next entry. While a run lasts
 * refresh leaves the rows alone, and the busy flag shared with the window pauses the session's
 * devices and disables the buttons.
 */
#include "ui/update/FirmwareUpdateWindow.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/DeviceImages.h"
#include "core/Session.h"
#include "core/SessionWirelessBindings.h"
#include "core/wireless/Pellan2BackUp.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "devices/FirmwareNeedAnswers.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessTxThruDevice.h"
#include "switcher/ZantorDevices.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FirmwareNotices.h"
#include "ui/update/FirmwareUpdateArt.h"
#include "ui/update/FirmwareUpdateLookAndFeel.h"
#include "ui/update/FirmwareUpdateRows.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"
#include "update/ZantorFirmwareUpdater.h"

#include <algorithm>

namespace
{
using UID = BaseSessionInfo::UID;

/** Where the list of rows sits in the content (the white panel is drawn around it). */
juce::Rectangle<int> firmwareListArea (juce::Rectangle<int> bounds)
{
    // The top 62 pixels are kept for the title and subtitle. In bounds of 400 by 350 at the
    // origin, 288 remain, the centre lies at y 62 + 108 = 170 and the list spans y 62 to 278, x 16
    // to 384. The size is fixed, so less room moves the list up instead of shrinking it: with 100
    // left it spans y 4 to 220.
    auto rest = bounds.withTrimmedTop (juce::jmin (bounds.getHeight(), 62));
    return juce::Rectangle<int> (368, 216).withCentre ({bounds.getCentreX(), rest.getY() + juce::jmin (rest.getHeight(), 216) / 2});
}

// True for the wireless units that refreshItems gives a plain row, without the battery check that
// other receivers and transmitters get.
bool isCompactWireless (uint16_t productId)
{
    return wirelessLineOf (productId) == WirelessLine::lumeo;
}

template <typename T>
void setIfDifferent (Property_Base<T>& p, const T& value)
{
    // Written with == alone, so T needs no != operator. Skipping equal values lets refresh run
    // often over unchanged rows without writing their properties again.
    if (!(p.get() == value))
        p.set (value);
}

/** Returns the version a row shows on offer: the catalogue's, else the known-firmware
    list's; with neither, the installed version (nothing on offer, never an offer of 0.0.0). */
FirmwareVersion offeredVersion (FirmwareDataOTA& catalogue, uint16_t productId, FirmwareVersion current)
{
    // A version key of 0 means that no version is known. With nothing in the catalogue and 2.1.0
    // in the known list the row offers 2.1.0; with neither, a unit on 1.4.2 gets 1.4.2 back, which
    // compares as nothing newer.
    auto available = catalogue.getAvailableVersion (productId);
    if (available.key() == 0)
    {
        HidDeviceInfo model;
        model.productId = productId; // the look-up reads the product id only
        if (const auto known = findKnownFirmware (model))
            available = known->latestVersion;
    }
    return available.key() != 0 ? available : current;
}

/** Returns what a device's row says of firmware no image of which can be had here: that
    the update the unit needs cannot be done, or that newer firmware than what it runs and
    than what is offered exists; empty when neither holds. */
juce::String unsuppliedNoteFor (GenericFirmwareUpdater& updater, uint16_t productId, FirmwareVersion current, bool updateNeeded,
                                FirmwareVersion offered)
{
    // A needed update is settled here alone: either its image can be had and there is no note, or
    // the note says it cannot. Whether still newer firmware exists is looked at only for units
    // that need nothing.
    if (updateNeeded)
        return updater.canSupplyImageFor (productId) ? juce::String() : juce::translate ("update needed, not available here");
    const auto newest = updater.getFirmwareData().getNewestKnownVersion (productId);
    // Any offer above the installed version keeps the note away. Installed 1.0.0 with 1.2.0 the
    // newest known: an offer of 1.0.0 gives the note "1.2.0 exists, not available here", an offer
    // of 1.1.0 gives none.
    if (current < newest && !(current < offered))
        return formatVersion (newest) + " " + juce::translate ("exists, not available here");
    return {};
}

/** Shows on a switcher's row what an update in its update mode would install. */
void showOfferedSwitcherVersion (FirmwareUpdateComponent::ItemWithBuildN& row, const ZantorDevices::Device& device,
                                 const ZantorFirmwareUpdater& updater)
{
    // A switcher without an update mode has no version to look up, so its offered text is left
    // empty.
    setIfDifferent (row.availableBuildText, device.updateMode.isNotEmpty() ? updater.getAvailableVersionText (device.updateMode) : juce::String());
    // Either test is enough: the updater's comparison for this update mode, or the check of the
    // installed software alone, which can mark the row even when the first test says no.
    setIfDifferent (row.updateAvailable, updater.isUpdateAvailable (device.softwareVersion, device.updateMode) || isZantorFirmwareOutdated (device.softwareVersion));
}
} // namespace

//==============================================================================
FirmwareUpdateComponent::FirmwareUpdateComponent (Session& s, HidDevices& hid, GenericFirmwareUpdater& updater,
                                                  Pellan2BackUp& backUpJob, Pellan2FactoryResetter& resetJob,
                                                  Property_Base<bool>& openFlag, Property_Base<bool>& busyFlag, FirmwareDataOTA& data)
    : session (s)
    , hidDevices (hid)
    , firmwareUpdater (updater)
    , switcherUpdater (s.getZantorFirmwareUpdater())
    , backUp (backUpJob)
    , factoryResetter (resetJob)
    , isOpen (openFlag)
    , busy (busyFlag)
    , firmwareData (data)
    , unitQuestions (hid)
    , warning (std::make_unique<WirelessWarning>())
    , pageLookAndFeel (std::make_unique<LookAndFeel>())
{
    // openFlag and busyFlag belong to the owner and are shared with it: the owner opens and closes
    // the page through the first, and the page reports a run through the second. Both must outlive
    // this component.
    CORVANE_ASSERT_MESSAGE_THREAD();
    setSize (standardWidth, standardHeight);

    for (auto* label : {&title, &subtitle})
    {
        label->setFont (AppFonts::getFontWithPointHeight (14.0f, label == &title ? 1 : 0));
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    // The false keeps the viewport from deleting rowList, which is a member of this component.
    viewport.setViewedComponent (&rowList, false);
    viewport.setScrollBarThickness (5);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    viewport.getVerticalScrollBar().setLookAndFeel (pageLookAndFeel.get());
    addAndMakeVisible (viewport);

    updateAllButton.setColour (juce::TextButton::buttonColourId, juce::Colour (LookAndFeel::blue));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (LookAndFeel::buttonGrey));
    for (auto* b : {&updateAllButton, &closeButton})
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    warning->setLookAndFeel (pageLookAndFeel.get());
    // Added after the other children, so it lies above them, and left hidden until a wireless
    // update is requested.
    addChildComponent (*warning);

    // The connections in lifeConnections last as long as the component. Those needed only while
    // the window is open go to openConnections, which onWindowOpenChanged clears and fills again.
    lifeConnections.emplace_back (isOpen.changed.connect ([this] (bool o)
                                                          { onWindowOpenChanged (o); }));
    lifeConnections.emplace_back (busy.changed.connect ([this] (bool b)
                                                        { onBusyChanged (b); }));
    lifeConnections.emplace_back (warning->proceed.connect ([this]
                                                            { onWarningConfirmed(); }));
    lifeConnections.emplace_back (firmwareUpdater.statusText.changed.connect ([this] (const juce::String& t)
                                                                              {
                                                                                  if (phase == Phase::firmware)
                                                                                      onStatusText (t); }));
    // A change of the service alters the explanation in the idle subtitle. During a run the
    // subtitle holds the warning not to unplug, which must stay.
    lifeConnections.emplace_back (updateService.changed.connect ([this] (const juce::String&)
                                                                 {
                                                                     if (!busy.get())
                                                                         subtitle.setText (getIdleSubtitle(), juce::dontSendNotification); }));
    // Called by hand once, since no change signal has come yet: it sets the title, the subtitle
    // and the buttons for the flag's present value.
    onBusyChanged (busy.get());
    setLookAndFeel (pageLookAndFeel.get());
}

FirmwareUpdateComponent::~FirmwareUpdateComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The components must let go of the look-and-feel before it is destroyed at the end of this
    // destructor; JUCE components do not own the one they are given.
    viewport.getVerticalScrollBar().setLookAndFeel (nullptr);
    warning->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    // Signals are cut before the rows go, so that no worker or device list can call into a page
    // that is half taken down.
    openConnections.clear();
    lifeConnections.clear();
    for (auto* b : {&updateAllButton, &closeButton})
        b->removeListener (this);
    rows.clear();
    warning.reset();
    pageLookAndFeel.reset();
}

//==============================================================================
void FirmwareUpdateComponent::onBusyChanged (bool isBusy)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The session's devices are paused for exactly as long as the busy flag is set, so the page
    // does not share a device with the session during a run.
    setIfDifferent (session.devicesPaused, isBusy);
    if (isBusy)
    {
        // The title follows the worker that holds a device, with -1 meaning none. The backup is
        // tested first, then the reset; anything else counts as an update, which also covers the
        // switcher.
        const auto* activity = backUp.deviceId.get() != -1            ? "Backup"
                               : factoryResetter.deviceId.get() != -1 ? "Factory Reset"
                                                                      : "Update";
        title.setText (juce::translate (juce::String (activity) + " in Progress"), juce::dontSendNotification);
        subtitle.setText (juce::translate ("Please do not unplug any of your devices"), juce::dontSendNotification);
    }
    else
    {
        title.setText (juce::translate ("Available Firmware Updates"), juce::dontSendNotification);
        subtitle.setText (getIdleSubtitle(), juce::dontSendNotification);
    }
    // Rows made during a run do not need this loop: the refresh passes give new rows the current
    // flag themselves.
    for (auto& row : rows)
        setIfDifferent (row->pageBusy, isBusy);
    updateButtons();
}

void FirmwareUpdateComponent::onWindowOpenChanged (bool open)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Rows do not survive closing or reopening. A mark such as a failed update therefore lasts
    // only until the window's open state changes.
    rows.clear();
    openConnections.clear();
    // With the rows gone this shrinks rowList to height 0, so the viewport has nothing left to
    // scroll.
    layoutRows();
    if (!open)
    {
        updateButtons();
        return;
    }

    auto& c = openConnections;
    c.emplace_back (hidDevices.deviceAdded.connect ([this] (int)
                                                    { refresh(); }));
    c.emplace_back (hidDevices.deviceRemoved.connect ([this] (int)
                                                      { refresh(); }));
    // This fires for each state the updater passes through, not just the first; onUpdateStarted
    // tells the first report from the later ones.
    c.emplace_back (firmwareUpdater.stateChanged.connect ([this] (State)
                                                          { onUpdateStarted (false); }));
    c.emplace_back (firmwareUpdater.finished.connect ([this] (State st)
                                                      { onUpdateFinished (st, false); }));
    // The whole update, every phase with its share: the transfer alone is over in moments.
    c.emplace_back (firmwareUpdater.wholeProgress.changed.connect ([this] (double v)
                                                                   {
                                                                       if (phase == Phase::firmware)
                                                                           onProgress (v); }));
    c.emplace_back (factoryResetter.started.connect ([this] (Pellan2FactoryResetter::State)
                                                     { onFactoryResetStarted(); }));
    c.emplace_back (factoryResetter.finished.connect ([this] (Pellan2FactoryResetter::State st)
                                                      { onFactoryResetFinished ((int)st); }));
    c.emplace_back (factoryResetter.progress.changed.connect ([this] (double v)
                                                              {
                                                                  if (phase == Phase::reset)
                                                                      onProgress (v); }));
    c.emplace_back (backUp.started.connect ([this]
                                            { onBackupStarted(); }));
    c.emplace_back (backUp.finished.connect ([this] (Pellan2BackUp::State st)
                                             { onBackupFinished ((int)st); }));
    auto& switchers = session.getZantorDevices();
    c.emplace_back (switchers.deviceAdded.connect ([this] (uint32_t)
                                                   { refresh(); }));
    c.emplace_back (switchers.deviceRemoved.connect ([this] (uint32_t)
                                                     { refresh(); }));
    c.emplace_back (switchers.updateModeChanged.connect ([this] (uint32_t)
                                                         { refresh(); }));
    c.emplace_back (switcherUpdater.stateChanged.connect ([this] (State)
                                                          { onUpdateStarted (true); }));
    c.emplace_back (switcherUpdater.finished.connect ([this] (State st)
                                                      { onUpdateFinished (st, true); }));
    // The switcher manifest arrives after start-up: the rows of idle switchers follow it.
    c.emplace_back (switcherUpdater.versionsChanged.connect ([this]
                                                             {
                                                                // During a run the rows must keep what they show,
                                                                // and the switcher updater may still hold its device
                                                                // after the phase has ended. The refresh at the end
                                                                // of the run does not need this signal.
                                                                if (phase != Phase::none || switcherUpdater.deviceId.get() != -1)
                                                                    return;
                                                                for (auto& row : rows)
                                                                    if (auto* r = dynamic_cast<ItemWithBuildN*> (row.get()); r != nullptr && r->deviceKey.deviceClass == DeviceClass::zantor)
                                                                        if (const auto device = session.getZantorDevices().getDevice ((uint32_t)r->deviceKey.id))
                                                                            showOfferedSwitcherVersion (*r, *device, switcherUpdater);
                                                                // A changed offer can make a row eligible for Update
                                                                // All, or stop it from being so.
                                                                updateButtons(); }));
    c.emplace_back (switcherUpdater.wholeProgress.changed.connect ([this] (double v)
                                                                   {
                                                                       if (phase == Phase::switcher)
                                                                           onProgress (v); }));
    c.emplace_back (switcherUpdater.statusText.changed.connect ([this] (const juce::String& t)
                                                                {
                                                                    if (phase == Phase::switcher)
                                                                        onStatusText (t); }));
    c.emplace_back (session.getFirmwareNeedAnswers().answered.connect ([this] (int id)
                                                                       {
                                                                           // Answers about units that have no row, or whose row
                                                                           // is not waiting, change nothing here.
                                                                           for (auto& row : rows)
                                                                               if (row->deviceKey.id == id && row->askingUnit.get())
                                                                               {
                                                                                   // One refresh takes in the answers of all waiting
                                                                                   // rows. The return is needed as well: refresh erases
                                                                                   // from and rebuilds the rows vector, so going on
                                                                                   // with this loop would use invalid iterators.
                                                                                   refresh();
                                                                                   return;
                                                                               } }));
    c.emplace_back (session.transmitterAdded.connect ([this] (UID)
                                                      { refresh(); }));
    c.emplace_back (session.transmitterRemoved.connect ([this] (UID)
                                                        { refresh(); }));
    // The signals above report changes only; this fills the list with what is already connected.
    refresh();
}

//==============================================================================
FirmwareUpdateComponent::Item* FirmwareUpdateComponent::findRow (UID key) const
{
    // Compares the whole key. A receiver and its transmitters share one id and differ only in
    // device class, so the id alone would not tell their rows apart.
    for (auto& row : rows)
        if (row->deviceKey == key)
            return row.get();
    return nullptr;
}

FirmwareUpdateComponent::Item* FirmwareUpdateComponent::currentRow() const
{
    if (currentDeviceId == -1)
        return nullptr;
    // Matches by id alone and takes the first row. Where a receiver and its transmitters share the
    // id that is the receiver's row, because refreshTransmitterItems places it ahead of them.
    for (auto& row : rows)
        if (row->deviceKey.id == currentDeviceId)
            return row.get();
    return nullptr;
}

bool FirmwareUpdateComponent::offersAreKnown() const
{
    // One manifest of the three is enough to count as an answer from the service.
    return firmwareData.devicesManifest.isNotEmpty() || firmwareData.consoleManifest.isNotEmpty() || firmwareData.miniConsoleManifest.isNotEmpty();
}

juce::String FirmwareUpdateComponent::getIdleSubtitle() const
{
    // A row marked "not here" is explained first, with what the user can do about it.
    bool anyUnsupplied = false, aUnitWaits = false;
    for (const auto& row : rows)
        if (row->unsuppliedNote.get().isNotEmpty())
        {
            // The hint differs when at least one of the marked units itself waits for an update,
            // as opposed to newer firmware merely existing.
            anyUnsupplied = true;
            aUnitWaits = aUnitWaits || row->updateAvailable.get() || row->updateRequired.get();
        }
    if (anyUnsupplied)
        return unsuppliedFirmwareHint (aUnitWaits);

    // Without a service's answer the window cannot tell a device that is up to date.
    if (!offersAreKnown())
        return updateService.get().trim().isEmpty() ? juce::translate ("No update service is set, so newer firmware cannot be found.")
                                                    : juce::translate ("The update service could not be reached, so newer firmware cannot be found.");
    return juce::translate ("You may connect additional devices to check for updates.");
}

void FirmwareUpdateComponent::connectRow (Item& row)
{
    row.offersKnown.set (offersAreKnown());
    // The row owns the signals and dies before this component: plain connections suffice.
    row.updateRequested.connect ([this] (UID k)
                                 { requestUpdate (k); });
    row.requiredUpdateRequested.connect ([this] (UID k)
                                         { confirmEraseAndUpdate (k); });
    row.backupAndUpdateRequested.connect ([this] (UID k)
                                          { confirmBackupAndUpdate (k); });
    // The battery result arrives long after the row was made and decides whether Update All may
    // take it, so the buttons are worked out again.
    row.batteryLow.changed.connect ([this] (bool)
                                    { updateButtons(); });
}

void FirmwareUpdateComponent::addRow (std::unique_ptr<Item> row)
{
    // rowList only displays the row; the rows vector owns it. Erasing it from the vector destroys
    // it, and a JUCE component leaves its parent when destroyed.
    rowList.addAndMakeVisible (*row);
    rows.push_back (std::move (row));
}

void FirmwareUpdateComponent::refresh()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Rows keep their state while a worker holds a device; the end of the work refreshes.
    if (phase != Phase::none || firmwareUpdater.deviceId.get() != -1 || backUp.deviceId.get() != -1 || factoryResetter.deviceId.get() != -1 || switcherUpdater.deviceId.get() != -1)
        return;
    // The order matters. The transmitter pass places its rows behind the receivers' rows, so those
    // must exist first; new switcher rows are then appended at the end.
    refreshItems();
    refreshTransmitterItems();
    refreshSwitcherItems();
    updateButtons();
    // Set after the passes, because the text depends on the notes they have just written to the
    // rows.
    if (!busy.get())
        subtitle.setText (getIdleSubtitle(), juce::dontSendNotification);
    resized();
}

void FirmwareUpdateComponent::refreshItems()
{
    // A transmitter's row carries its receiver's id, so this also answers for it: when the
    // receiver is unplugged, the transmitter rows count as gone too.
    auto present = [this] (int id)
    { return hidDevices.getDeviceInfo (id).has_value(); };

    // Gone devices lose their rows, unless their last update failed (shown as not connected).
    // Switcher rows are the switcher pass's.
    rows.erase (std::remove_if (rows.begin(), rows.end(), [&] (const std::unique_ptr<Item>& row)
                                { return row->deviceKey.deviceClass != DeviceClass::zantor && !row->updateFailed.get() && !present (row->deviceKey.id); }),
                rows.end());

    auto ids = hidDevices.getDeviceIds();
    // Sorted, so that devices found in the same pass get their rows in a fixed order. Rows already
    // there keep their place and new ones are appended.
    std::sort (ids.begin(), ids.end());
    for (const int id : ids)
    {
        // A device may go between the listing and this look-up; it is then skipped.
        const auto info = hidDevices.getDeviceInfo (id);
        if (!info.has_value())
            continue;
        const auto productId = info->productId;

        const auto current = firmwareVersionOf (*info);
        const auto available = offeredVersion (firmwareData, productId, current);

        // Found by id: a device that came back under another product id keeps its row.
        const auto key = makeDeviceKey (productId, id);
        // Relayed transmitters are passed over because they bear the receiver's id: without that
        // test a receiver could take over its transmitter's row. Switchers are passed over because
        // their ids are network addresses, unrelated to USB ids.
        Item* row = nullptr;
        for (auto& r : rows)
            if (r->deviceKey.id == id && !DeviceClass::isRelayedTransmitter (r->deviceKey.deviceClass) && r->deviceKey.deviceClass != DeviceClass::zantor)
                row = r.get();
        const bool isNew = row == nullptr;
        if (isNew)
        {
            // Receivers and transmitters get the row that checks the battery first, except the
            // compact system. The plain row's last arguments mean no battery check, buttons
            // allowed and no indent.
            std::unique_ptr<Item> made;
            if ((isReceiverProductId (productId) || isTransmitterProductId (productId)) && !isCompactWireless (productId))
                made = std::make_unique<ItemWithBattery> (hidDevices, unitQuestions, key, info->serialNumber, getDeviceTypeImage (productId));
            else
                made = std::make_unique<Item> (key, info->serialNumber, getDeviceTypeImage (productId), 0, true, 0);
            connectRow (*made);
            // Taken before the move. Moving the unique_ptr hands over ownership but leaves the
            // object where it is, so the pointer stays good for the rest of the pass.
            row = made.get();
            addRow (std::move (made));
        }
        // The id was matched, but the class in the key follows the product id, which may have
        // changed since the row was made.
        row->deviceKey = key;

        // The unit is asked about a pending update only when its row is new, its firmware
        // changed or its answer is still out: the answer depends on nothing else. The
        // session's answers serve (a unit is asked once, off the message thread); the row
        // offers nothing until the unit has answered, and the answer refreshes the rows.
        const bool required = isBelowFirmwareThreshold (id, hidDevices);
        // Recovers the unit's earlier answer from the row. If the last pass stored required false
        // and needs true, updateAvailable is true and needs comes back as true. For a row that was
        // marked required it comes back false, and the required flag alone keeps the update on
        // offer.
        bool needs = row->updateAvailable.get() && !row->updateRequired.get();
        if (isNew || !(row->currentVersion.get() == current) || row->askingUnit.get())
        {
            auto& answers = session.getFirmwareNeedAnswers();
            const auto known = answers.known (id);
            // Without an answer the unit is asked, needs counts as false and askingUnit is set.
            // When the answered signal comes, refresh enters this block again through askingUnit
            // and finds the answer.
            if (!known.has_value())
                answers.ask (id);
            needs = known.value_or (false);
            setIfDifferent (row->askingUnit, !known.has_value());
        }

        auto name = info->name;
        const auto& sessionName = session.getDeviceState (key).name.get();
        // The session's own name for the device is used only when no update is pending; otherwise
        // the name from the USB information stays.
        if (!required && !needs && sessionName.isNotEmpty())
            name = sessionName;

        setIfDifferent (row->deviceName, name);
        setIfDifferent (row->updateRequired, required);
        // Only a required update erases recordings, and a model without storage has none to lose,
        // so both conditions must hold for the backup to be offered.
        setIfDifferent (row->needsBackup, required && !modelHas (productId, ModelFeature::withoutStorage));
        setIfDifferent (row->updateAvailable, required || needs);
        setIfDifferent (row->currentVersion, current);
        setIfDifferent (row->availableVersion, available);
        setIfDifferent (row->unsuppliedNote, unsuppliedNoteFor (firmwareUpdater, productId, current, required || needs, available));
        setIfDifferent (row->pageBusy, busy.get());
        if (isReceiverProductId (productId))
            setIfDifferent (row->statusText, juce::String());
    }

    // Run over the rows, not the ids, so that it also reaches a row kept for its failed update
    // after the device has gone; that row turns to not connected here.
    for (auto& row : rows)
        if (row->deviceKey.deviceClass != DeviceClass::zantor)
            setIfDifferent (row->connected, present (row->deviceKey.id));
}

void FirmwareUpdateComponent::refreshTransmitterItems()
{
    // Gives the live transmitter behind a row, or null when the receiver has none in that place or
    // it is not connected. The first relayed class stands for index 0, the other for index 1.
    auto transmitterOf = [this] (const Item& row) -> WirelessTxThruDevice*
    {
        auto* t = findRelayedTransmitter (session, row.deviceKey.id, row.deviceKey.deviceClass == DeviceClass::relayedTx1 ? 0 : 1);
        return t != nullptr && t->connected.get() ? t : nullptr;
    };

    // The rows are split so they can be put back with each transmitter directly under its
    // receiver. A transmitter row whose transmitter is no longer connected goes into neither
    // vector.
    std::vector<std::unique_ptr<Item>> relayed, ordered;
    for (auto& row : rows)
    {
        if (DeviceClass::isRelayedTransmitter (row->deviceKey.deviceClass))
        {
            if (transmitterOf (*row) != nullptr)
                relayed.push_back (std::move (row));
        }
        else
            ordered.push_back (std::move (row));
    }
    // What is left in rows are empty pointers and the transmitter rows that were not moved;
    // clearing destroys the latter.
    rows.clear();

    for (auto& row : ordered)
    {
        // Copied before the row is moved into rows; afterwards the local pointer is empty and its
        // key can no longer be read.
        const UID receiverKey = row->deviceKey;
        const auto info = hidDevices.getDeviceInfo (receiverKey.id);
        const bool isReceiver = receiverKey.deviceClass != DeviceClass::zantor && info.has_value() && isReceiverProductId (info->productId);
        rows.push_back (std::move (row));
        if (!isReceiver)
            continue;

        // Rebuilds in a fixed order. With a receiver R, a USB device S and only R's first
        // transmitter connected, rows becomes R, the transmitter, S.
        for (const auto relayedClass : {DeviceClass::relayedTx1, DeviceClass::relayedTx2})
        {
            const UID key{receiverKey.id, relayedClass};
            auto* transmitter = findRelayedTransmitter (session, key.id, relayedClass == DeviceClass::relayedTx1 ? 0 : 1);
            if (transmitter == nullptr || !transmitter->connected.get())
                continue;
            const auto type = transmitter->transmitterType.get();
            const auto version = transmitter->firmwareVersion.get();
            const auto available = offeredVersion (firmwareData, type, version);

            // The null test is needed because a row found earlier was moved out of relayed,
            // leaving an empty pointer in its place.
            auto existing = std::find_if (relayed.begin(), relayed.end(), [&] (const std::unique_ptr<Item>& r)
                                          { return r != nullptr && r->deviceKey == key; });
            const auto note = unsuppliedNoteFor (firmwareUpdater, type, version, session.isTransmitterUpdateAvailable (key), available);
            // A reused row keeps its other state, such as a failure mark, and gets only the
            // versions and the note anew.
            if (existing != relayed.end())
            {
                setIfDifferent ((*existing)->currentVersion, version);
                setIfDifferent ((*existing)->availableVersion, available);
                setIfDifferent ((*existing)->unsuppliedNote, note);
                rows.push_back (std::move (*existing));
                continue;
            }

            auto made = std::make_unique<ItemWireless> (key, getDeviceTypeImage (type), type);
            made->deviceName.set (SupportedModels::nameOf (makerUsbVendorId, type));
            made->currentVersion.set (version);
            made->availableVersion.set (available);
            made->updateAvailable.set (session.isTransmitterUpdateAvailable (key));
            made->unsuppliedNote.set (note);
            made->pageBusy.set (busy.get());
            made->connected.set (true);
            // The request is connected only for models that can be updated through their receiver.
            // For other models the row still shows the transmitter and its versions.
            if (modelHas (type, ModelFeature::updatesThroughReceiver))
            {
                made->updateRequested.connect ([this] (UID k)
                                               { requestUpdate (k); });
                made->updateRequired.set (false);
                made->updatesThroughHost.set (true);
            }
            rowList.addAndMakeVisible (*made);
            rows.push_back (std::move (made));
        }
    }
}

void FirmwareUpdateComponent::refreshSwitcherItems()
{
    auto& switchers = session.getZantorDevices();
    rows.erase (std::remove_if (rows.begin(), rows.end(), [&] (const std::unique_ptr<Item>& row)
                                { return row->deviceKey.deviceClass == DeviceClass::zantor && !switchers.getDevice ((uint32_t)row->deviceKey.id).has_value(); }),
                rows.end());

    for (const auto address : switchers.getDeviceAddresses())
    {
        // The address is stored as a signed id and cast back for look-ups. An address of
        // 4000000000 becomes the id -294967296, and the cast to uint32_t restores it, so nothing
        // is lost; ids of switchers may simply be negative.
        const UID key{(int32_t)address, DeviceClass::zantor};
        const auto device = switchers.getDevice (address);
        // A switcher that already has a row is left as it is; versionsChanged brings its offer up
        // to date while it is idle.
        if (!device.has_value() || findRow (key) != nullptr)
            continue;

        auto made = std::make_unique<ItemWithBuildN> (key, device->serialNumber, FirmwareUpdateArt::makeSwitcherPicture());
        made->updateRequested.connect ([this] (UID k)
                                       { requestUpdate (k); });
        made->deviceName.set (device->name);
        made->currentBuildText.set (device->softwareVersion);
        showOfferedSwitcherVersion (*made, *device, switcherUpdater);
        made->connected.set (true);
        made->pageBusy.set (busy.get());
        addRow (std::move (made));
    }
}

namespace
{
/** The rows Update All takes, and the test of its enabling: an update offered that erases
    nothing and whose image can be had, a device at hand, no battery check running and no
    low battery. */
bool isEligibleForUpdateAll (const FirmwareUpdateComponent::Item& row)
{
    // A row that would erase recordings is left out even though an update is available, because it
    // needs its own confirmation. A wireless row with battery state 1 is left out too and becomes
    // eligible when its check ends with enough charge.
    return row.updateAvailable.get() && !row.updateRequired.get() && !row.needsBackup.get() && !row.batteryLow.get() && row.canUpdate() && (row.connected.get() || row.updatesThroughHost.get()) && row.getBatteryCheckState() != 1 && !row.updating.get() && row.unsuppliedNote.get().isEmpty();
}
} // namespace

void FirmwareUpdateComponent::updateButtons()
{
    const bool idle = !busy.get();
    const bool any = std::any_of (rows.begin(), rows.end(), [] (const std::unique_ptr<Item>& row)
                                  { return isEligibleForUpdateAll (*row); });
    // Enabled only if updateAll would find at least one row, as both use the same test.
    updateAllButton.setEnabled (idle && any);
    closeButton.setEnabled (idle);
}

//==============================================================================
void FirmwareUpdateComponent::buttonClicked (juce::Button* button)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (button == &updateAllButton)
        requestUpdateAll();
    else if (button == &closeButton)
        closeRequested();
}

void FirmwareUpdateComponent::requestUpdate (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The request is parked in the warning, which carries the key. Nothing is queued until proceed
    // brings it back through onWarningConfirmed; skipWirelessWarning lets a request that was
    // already confirmed pass.
    if (DeviceClass::isWireless (key.deviceClass) && !skipWirelessWarning)
    {
        warning->deviceKey.set (key);
        warning->shown.set (true);
        return;
    }
    updateOne (key);
}

void FirmwareUpdateComponent::requestUpdateAll()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Any wireless row in the list brings up the warning, whether or not Update All would take
    // that row.
    const bool anyWireless = std::any_of (rows.begin(), rows.end(), [] (const std::unique_ptr<Item>& row)
                                          { return DeviceClass::isWireless (row->deviceKey.deviceClass); });
    if (anyWireless)
    {
        // allDevicesKey marks the warning as one for the whole list; onWarningConfirmed tells by
        // it whether to run updateAll or a single update.
        warning->deviceKey.set (allDevicesKey);
        warning->shown.set (true);
        return;
    }
    updateAll();
}

void FirmwareUpdateComponent::onWarningConfirmed()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    warning->shown.set (false);
    const auto key = warning->deviceKey.get();
    if (key == allDevicesKey)
        updateAll();
    else
        updateOne (key);
}

void FirmwareUpdateComponent::confirmEraseAndUpdate (UID key)
{
    confirmThenUpdate (key, juce::translate ("This will permanently delete all recordings saved on the device."), false);
}

void FirmwareUpdateComponent::confirmBackupAndUpdate (UID key)
{
    confirmThenUpdate (key, juce::translate ("This will backup recordings to the desktop and then delete all recordings saved on the device."), true);
}

void FirmwareUpdateComponent::confirmThenUpdate (UID key, const juce::String& message, bool backUpFirst)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The dialog is asynchronous, so the page may be gone when the answer comes; the weak
    // reference then yields null.
    juce::WeakReference<FirmwareUpdateComponent> self (this);
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withTitle (juce::translate ("Are you sure?"))
                                      .withMessage (message)
                                      .withButton (juce::translate ("No"))
                                      .withButton (juce::translate ("Yes"))
                                      .withAssociatedComponent (this),
                                  [self, key, backUpFirst] (int result)
                                  {
                                      // Only result 1 goes on. isWorking is asked again because a
                                      // run may have started while the dialog was open, and the
                                      // backup flag set below must not leak into that run.
                                      auto* c = self.get();
                                      if (c == nullptr || result != 1 || c->isWorking())
                                          return;
                                      if (backUpFirst)
                                          c->backupBeforeUpdate = true;
                                      // The user has just confirmed this device, so the wireless
                                      // warning is passed over for this one call. requestUpdate
                                      // reads the flag before it returns, so the old value can be
                                      // put back right after.
                                      const bool remembered = c->skipWirelessWarning;
                                      c->skipWirelessWarning = true;
                                      c->requestUpdate (key);
                                      c->skipWirelessWarning = remembered;
                                  });
}

void FirmwareUpdateComponent::updateOne (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isWorking())
        return; // one run at a time
    updateQueue.clear();
    updateQueue.push_back (key);
    startNext();
}

void FirmwareUpdateComponent::updateAll()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isWorking())
        return;
    updateQueue.clear();
    // Devices of this class are gathered apart and queued last. Rows A, case C, B give the queue
    // A, B, C.
    std::vector<UID> cases;
    for (auto& row : rows)
    {
        if (!isEligibleForUpdateAll (*row))
            continue;
        if (row->deviceKey.deviceClass == DeviceClass::nestra)
            cases.push_back (row->deviceKey);
        else
            updateQueue.push_back (row->deviceKey);
    }
    updateQueue.insert (updateQueue.end(), cases.begin(), cases.end());
    startNext();
}

void FirmwareUpdateComponent::setBusy (bool value)
{
    // forceSet and not set: when a backup passes into the update the flag is already true, yet
    // onBusyChanged must run again to change the title.
    busy.forceSet (value);
}

void FirmwareUpdateComponent::markStarted()
{
    // Matches by id, so a receiver's transmitter rows are marked as updating along with it. Rows
    // of other devices are cleared, which leaves one device marked at a time.
    for (auto& row : rows)
    {
        const bool isCurrent = row->deviceKey.id == currentDeviceId;
        if (isCurrent)
        {
            row->updateProgress.set (0.0f);
            row->backupFailed.set (false);
        }
        setIfDifferent (row->updating, isCurrent);
    }
}

bool FirmwareUpdateComponent::startFirmwareUpdateOf (int id)
{
    // The mode must be right before the device is selected, because the selection itself starts
    // the work. On a retry the device can still be selected, and then startUpdate is called
    // directly.
    if (firmwareUpdater.flashMode.get() != FirmwareUpdater::FlashMode::Normal)
        firmwareUpdater.flashMode.set (FirmwareUpdater::FlashMode::Normal);
    // Selecting the device is enough: the updater prepares its image and starts by itself.
    if (firmwareUpdater.deviceId.get() != id)
        firmwareUpdater.deviceId.set (id);
    else
        firmwareUpdater.startUpdate();
    return true;
}

void FirmwareUpdateComponent::startNext()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The loop goes round again only for a switcher that has vanished; each branch that hands over
    // a device returns.
    while (!updateQueue.empty() && phase == Phase::none)
    {
        const auto key = updateQueue.front();
        // Taken off before any worker is started, so that a worker that finishes at once finds
        // only the devices still to do.
        updateQueue.erase (updateQueue.begin());
        const int id = key.id;

        if (key.deviceClass == DeviceClass::zantor)
        {
            const auto device = session.getZantorDevices().getDevice ((uint32_t)id);
            if (!device.has_value())
                continue; // no longer discovered: the queue goes on
            // Phase, id and row marks are set before the updater is touched: its signals are
            // dropped unless the phase matches, and they may come during the calls below.
            phase = Phase::switcher;
            currentDeviceId = id;
            workerReported = false;
            markStarted();
            setBusy (true);
            if (switcherUpdater.deviceId.get() != (int64_t)id)
                switcherUpdater.deviceId.set ((int64_t)id);
            switcherUpdater.startUpdate (device->updateMode);
            return;
        }

        if (backupBeforeUpdate)
        {
            // Must be set before start(), since onBackupStarted runs during that call and returns
            // early in any other phase. The busy flag and the row's marks are set there.
            phase = Phase::backup;
            currentDeviceId = id;
            if (backUp.deviceId.get() != id)
                backUp.deviceId.set (id);
            backUp.start(); // started comes at once
            return;
        }

        // Busy from the hand-over on, so the window cannot be closed before the worker's first report.
        phase = Phase::firmware;
        currentDeviceId = id;
        // Retries are counted per device, so an earlier device's failures do not use up this
        // one's.
        retryCount = 0;
        workerReported = false;
        markStarted();
        setBusy (true);
        startFirmwareUpdateOf (id);
        return;
    }
}

void FirmwareUpdateComponent::onUpdateStarted (bool fromSwitcher)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (phase != (fromSwitcher ? Phase::switcher : Phase::firmware))
        return; // not started from here
    if (!busy.get())
        setBusy (true);
    // Later states of the same attempt must not get here, as markStarted would throw the progress
    // bar back to 0. startNext and each retry clear the flag.
    if (!workerReported)
    {
        workerReported = true;
        markStarted();
    }
}

void FirmwareUpdateComponent::onUpdateFinished (State state, bool fromSwitcher)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (phase != (fromSwitcher ? Phase::switcher : Phase::firmware))
        return;
    const bool failed = state == State::Failed;
    // The pointer stays valid through this method up to continueQueue, whose refresh may destroy
    // the row.
    auto* row = currentRow();

    // The device may be back under another id (its bootloader, a new product id): follow it.
    if (!fromSwitcher && row != nullptr)
        reidentifyItem (*row);

    // Another attempt needs the device to be present, under the id just followed. The phase and
    // the queue stay as they are, so to the rest of the page the run simply goes on.
    if (!fromSwitcher && failed && retryCount < maxRetries && hidDevices.getDeviceInfo (currentDeviceId).has_value())
    {
        ++retryCount;
        workerReported = false;
        startFirmwareUpdateOf (currentDeviceId);
        return;
    }

    // A required update is followed by a factory reset. The flag still holds its value from before
    // the update, because refresh does nothing while a phase is set.
    if (!failed && row != nullptr && row->updateRequired.get())
    {
        onProgress (0.0);
        // The phase changes before start(), so that onFactoryResetStarted, which runs during that
        // call, is not turned away.
        phase = Phase::reset;
        if (factoryResetter.deviceId.get() != currentDeviceId)
            factoryResetter.deviceId.set (currentDeviceId);
        factoryResetter.start(); // started comes at once
        return;
    }

    // All rows with the id are cleared, since markStarted marked a receiver's transmitter rows
    // too.
    for (auto& r : rows)
        if (r->deviceKey.id == currentDeviceId)
            setIfDifferent (r->updating, false);
    if (row != nullptr)
    {
        // Stored before continueQueue refreshes: a failed mark is what keeps the row of a device
        // that did not come back.
        row->updateFailed.set (failed);
        row->statusText.set ({});
    }
    continueQueue();
}

void FirmwareUpdateComponent::continueQueue()
{
    // Both are reset first, as refresh returns early and startNext does nothing unless the phase
    // is none.
    currentDeviceId = -1;
    phase = Phase::none;
    refresh();
    if (!updateQueue.empty())
        startNext();
    // startNext may have dropped each entry left, so the flag is taken from what really runs.
    // Coming after refresh, it also lets the idle subtitle reflect the new rows.
    setBusy (isWorking());
}

bool FirmwareUpdateComponent::reidentifyItem (Item& row)
{
    // An empty serial number could match some other device that reports none, so such a row is not
    // followed.
    if (row.serialNumber.isEmpty())
        return false;
    for (const int id : hidDevices.getDeviceIds())
    {
        const auto info = hidDevices.getDeviceInfo (id);
        if (!info.has_value() || info->serialNumber != row.serialNumber)
            continue;
        // The id is made from vendor, product id and serial number, so a device that returns with
        // another product id has another id although its serial number is the same.
        const int newId = HidDevices::makeDeviceId (makerUsbVendorId, info->productId, info->serialNumber);
        if (newId != row.deviceKey.id)
        {
            // Every row of the device moves with it (a receiver's transmitter rows too).
            for (auto& r : rows)
                if (r->deviceKey.id == currentDeviceId && r.get() != &row)
                    r->deviceKey.id = newId;
            row.deviceKey.id = newId;
        }
        // Changed only after the loop above, which still finds the rows by the old id. From here
        // on the retry, the reset and currentRow use the new one.
        currentDeviceId = newId;
        return true;
    }
    return false;
}

void FirmwareUpdateComponent::onBackupStarted()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (phase != Phase::backup)
        return;
    currentDeviceId = backUp.deviceId.get();
    if (auto* row = currentRow())
    {
        row->updating.set (true);
        row->backupFailed.set (false);
        // A value outside 0 to 1 makes the bar indeterminate: the backup's progress is not passed
        // to the row.
        row->updateProgress.set (-1.0f);
    }
    setBusy (true);
}

void FirmwareUpdateComponent::onBackupFinished (int state)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (phase != Phase::backup)
        return;
    auto* row = currentRow();
    // Cleared whatever the outcome, so that the next update does not start with a backup nobody
    // asked for.
    backupBeforeUpdate = false;
    if (state == Pellan2BackUp::failed)
    {
        if (row != nullptr)
        {
            row->updating.set (false);
            row->backupFailed.set (true);
        }
        updateQueue.clear(); // the update is not started and nothing else follows
        continueQueue();
        return;
    }
    // The same device goes straight on to its update, without passing through the queue. The phase
    // is set first, and the cleared workerReported lets the updater's first state replace the
    // indeterminate bar with 0.
    phase = Phase::firmware;
    retryCount = 0;
    workerReported = false;
    startFirmwareUpdateOf (currentDeviceId);
    // The backup is over: the title says what runs now.
    setBusy (true);
}

void FirmwareUpdateComponent::onFactoryResetStarted()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (phase != Phase::reset)
        return;
    if (auto* row = currentRow())
    {
        row->updating.set (true);
        row->backupFailed.set (false);
        // The bar starts again from 0, because the reset reports a progress of its own after the
        // update's.
        row->updateProgress.set (0.0f);
    }
    setBusy (true);
}

void FirmwareUpdateComponent::onFactoryResetFinished (int state)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (phase != Phase::reset)
        return;
    for (auto& r : rows)
        if (r->deviceKey.id == currentDeviceId)
            setIfDifferent (r->updating, false);
    if (auto* row = currentRow())
    {
        // A reset that fails counts as a failed update, though the firmware itself was installed,
        // and so the row stays even if the device goes.
        row->updateFailed.set (state == Pellan2FactoryResetter::failed);
        row->statusText.set ({});
    }
    continueQueue();
}

void FirmwareUpdateComponent::onProgress (double value)
{
    // A value that comes when no device is current, or whose row is gone, is dropped.
    if (auto* row = currentRow())
        row->updateProgress.set ((float)value);
}

void FirmwareUpdateComponent::onStatusText (const juce::String& text)
{
    if (auto* row = currentRow())
        row->statusText.set (text);
}

//==============================================================================
void FirmwareUpdateComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (LookAndFeel::pageGrey));
    const auto list = firmwareListArea (getLocalBounds()).toFloat();
    g.setColour (juce::Colour (LookAndFeel::pageGrey));
    g.fillRoundedRectangle (list.expanded (5.0f), 4.0f);
    g.setColour (juce::Colours::white);
    // The white panel reaches 4 pixels beyond the list on each side: 368 by 216 becomes 376 by
    // 224.
    g.fillRoundedRectangle (list.expanded (4.0f), 4.0f);
}

void FirmwareUpdateComponent::layoutRows()
{
    // Rows are stacked in vector order without gaps. The height set on rowList is the sum, which
    // tells the viewport how far it can scroll.
    int y = 0;
    for (auto& row : rows)
    {
        row->setBounds (0, y, rowWidth, rowHeight);
        y += rowHeight;
    }
    rowList.setSize (rowWidth, y);
}

void FirmwareUpdateComponent::resized()
{
    const int w = getWidth();
    // Covers the whole page, so that while the warning is shown the rows and buttons beneath it
    // cannot be clicked.
    warning->setBounds (getLocalBounds());
    title.setBounds (0, 6, w, 20);
    // Two lines: what a row marked "not here" means takes both.
    subtitle.setBounds (10, 22, juce::jmax (0, w - 20), 40);

    // Needed here as well as for a new size: refresh calls resized to place rows that were added,
    // dropped or moved.
    layoutRows();
    const auto list = firmwareListArea (getLocalBounds());
    viewport.setBounds (list);

    // The buttons' strip: "Update All" on its left, then Close.
    const juce::Rectangle<int> strip ((w - 285) / 2, list.getBottom() + 19, 285, 33);
    // Two buttons of 138 with a gap of 9 fill the strip: 138 + 9 + 138 = 285.
    updateAllButton.setBounds (strip.withWidth (138));
    closeButton.setBounds (strip.withTrimmedLeft (138 + 9).withWidth (138));
}

//==============================================================================
FirmwareUpdateWindow::FirmwareUpdateWindow (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& firmwareUpdater,
                                            Pellan2BackUp& backUp, Pellan2FactoryResetter& factoryResetter, FirmwareDataOTA& firmwareData)
    : ToolWindow (juce::Colour (0x00000000), titleBarHeight)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The content works on this window's own isOpen and busy, so it must be destroyed before them;
    // the destructor sees to that.
    content = std::make_unique<FirmwareUpdateComponent> (session, hidDevices, firmwareUpdater, backUp, factoryResetter,
                                                         isOpen, busy, firmwareData);
    holdContent (*content);

    closeConnection = content->closeRequested.connect ([this]
                                                       { close(); });
}

FirmwareUpdateWindow::~FirmwareUpdateWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    closeConnection.disconnect();
    // The window drops its pointer to the content before the content is destroyed, so it is not
    // left pointing at a dead component.
    clearContentComponent();
    content.reset();
}

void FirmwareUpdateWindow::open (juce::Component& parent)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bringUpToolWindow (*this, parent);
    // A window that is already open is just brought to the front. Setting the flag only on a
    // change keeps its rows, which onWindowOpenChanged would otherwise rebuild.
    if (!isOpen.get())
        isOpen.set (true);
}

void FirmwareUpdateWindow::close()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    removeFromDesktop();
    // Clearing the flag makes the content drop its rows and the connections it holds only while
    // open.
    if (isOpen.get())
        isOpen.set (false);
}
