/*
 * Puts one lasting updater in front of short-lived ones built for the selected device. A change of
 * deviceId runs onDeviceSelected, which drops the previous concrete updater, builds the next
 * through createUpdaterFor, wires its signals to this object's own and finally hands it the id.
 * Control comes back through imagesReady into startUpdate, and a finish arrives by a posted call
 * to onConcreteFinished. concreteRunning tells a selection change whether it cuts an update short
 * and so owes the owner a Failed report. The concrete updaters work on the thread owned here, so
 * they have to go before it does.
 */
#include "update/GenericFirmwareUpdater.h"
#include "update/IdleWorker.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/DefaultFirmwareUpdater.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"
#include "update/HalvexFirmwareUpdater.h"
#include "update/LumeoFirmwareUpdater.h"
#include "update/OtaFirmwareUpdater.h"
#include "update/WirelessUpdaterModels.h"

GenericFirmwareUpdater::GenericFirmwareUpdater (HidDevices& hid, FirmwareDataOTA& data, FirmwareUpdaterTiming t, ConsoleDriveAccess d)
    : FirmwareUpdater (data)
    , hidDevices (hid)
    , timing (t)
    , drives (std::move (d))
    , thread (std::make_unique<juce::TimeSliceThread> ("Firmware Updater"))
{
    deviceSelection = deviceId.changed.connect ([this] (int id)
                                                { onDeviceSelected (id); });
    pausedConnection = paused.changed.connect ([this] (bool p)
                                               { onPausedChanged (p); });
    thread->startThread();
}

// Stops the catalogue's calls first, then the work, then destroys the updater, and the thread
// last, because the concrete updater was given a reference to that thread. The updater is dropped
// directly, not through deviceId, so no Failed report is emitted from here.
GenericFirmwareUpdater::~GenericFirmwareUpdater()
{
    for (auto& c : catalogueConnections)
        c.disconnect();
    // The removal waits for a running time slice to return, so no slice outlives its updater.
    thread->removeAllClients();
    dropConcreteUpdater();
    deviceSelection.disconnect();
    pausedConnection.disconnect();
    stopIdleWorker (thread);
    thread.reset();
}

// A nullptr result is a regular answer, which onDeviceSelected turns into a failed selection. Only
// the console updater is also given the drive access.
std::unique_ptr<FirmwareUpdater> GenericFirmwareUpdater::createUpdaterFor (const HidDeviceInfo& info)
{
    // The model table names each model's updater; a type without one gets none.
    switch (updatePathOf (info.productId))
    {
    case UpdatePath::usbDefault:
        return std::make_unique<DefaultFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::usbOta:
        return std::make_unique<OtaFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::pellan2:
        return std::make_unique<Pellan2FirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::pellan3:
        return std::make_unique<Pellan3FirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::ostrel:
        return std::make_unique<OstrelFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::varnel:
        return std::make_unique<VarnelFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::dolvar:
        return std::make_unique<DolvarFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::galvo:
        return std::make_unique<GalvoFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::consoleOs:
        return std::make_unique<HalvexFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing, drives);
    case UpdatePath::lumeo:
        return std::make_unique<LumeoFirmwareUpdater> (hidDevices, *thread, getFirmwareData(), timing);
    case UpdatePath::none:
        break;
    }
    return nullptr;
}

void GenericFirmwareUpdater::startUpdate()
{
    if (concreteUpdater == nullptr)
    {
        statusText.set (SteppedFirmwareUpdater::failureText ("no updater serves this device", false));
        finished (State::Failed);
        return;
    }
    // Set before the call, because a finish emitted from inside startUpdate clears the flag, and
    // setting it afterwards would leave it stuck at true.
    concreteRunning = true;
    concreteUpdater->flashMode.set (flashMode.get());
    concreteUpdater->startUpdate();
}

void GenericFirmwareUpdater::selectDevice (int id)
{
    if (concreteUpdater != nullptr)
        concreteUpdater->selectDevice (id);
}

void GenericFirmwareUpdater::reset()
{
    if (concreteUpdater != nullptr)
        concreteUpdater->reset();
}

void GenericFirmwareUpdater::dropConcreteUpdater()
{
    for (auto& c : updaterConnections)
        c.disconnect();
    if (concreteUpdater == nullptr)
        return;
    // This connection is not kept in updaterConnections, so it has to be cut by hand.
    concreteUpdater->imagesReady.disconnect_all_slots();
    // The downloadStarted slot holds a reference to the updater and must be gone before the
    // updater is.
    for (auto& c : catalogueConnections)
        c.disconnect();
    concreteUpdater.reset();
}

void GenericFirmwareUpdater::endSelectionFailed (const juce::String& why)
{
    // Posted: the owner hears of it after its own change of deviceId has returned.
    juce::WeakReference<GenericFirmwareUpdater> self (this);
    const auto text = SteppedFirmwareUpdater::failureText (why, false);
    // The id is remembered so that a late message cannot end a newer selection: if 7 fails and 9
    // is chosen before the message runs, 9 differs from 7 and the message does nothing.
    const int selected = deviceId.get();
    juce::MessageManager::callAsync ([self, text, selected]
                                     {
                                         auto* owner = self.get();
                                         if (owner == nullptr || owner->deviceId.get() != selected)
                                             return; // another device has been selected meanwhile
                                         owner->statusText.set (text);
                                         owner->deviceId.set (-1);
                                         owner->flashMode.set (FlashMode::Normal);
                                         owner->progress.set (1.0);
                                         owner->finished (State::Failed); });
}

// Runs for changes of deviceId, except those forwarded from the concrete updater. A failure before
// the wiring goes through endSelectionFailed and leaves no concrete updater behind.
void GenericFirmwareUpdater::onDeviceSelected (int id)
{
    const bool droppedRunning = concreteUpdater != nullptr && concreteRunning;
    // Asked before it goes: stopped during its download, the device was never changed.
    const bool touched = droppedRunning && concreteUpdater->hasTouchedDevice();
    // The old updater and the flag are cleared before the owner is told, since its slot may set
    // deviceId again and run this method inside itself; that inner run must not see the dropped
    // update as still running.
    dropConcreteUpdater();
    concreteRunning = false;

    if (droppedRunning)
    {
        // Its final report will never come: the owner still hears that it ended.
        statusText.set (SteppedFirmwareUpdater::failureText ("the update was stopped because another device was selected", touched));
        progress.set (1.0);
        finished (State::Failed);
        if (deviceId.get() != id)
            return; // the owner selected again from its slot; that selection has run
    }

    if (id == -1)
        return;

    auto info = hidDevices.getDeviceInfo (id);
    if (!info || info->vendorId != makerUsbVendorId)
    {
        endSelectionFailed ("the device is not connected or not one of ours");
        return;
    }

    concreteUpdater = createUpdaterFor (*info);
    if (concreteUpdater == nullptr)
    {
        endSelectionFailed ("no updater serves this device");
        return;
    }

    auto& updater = *concreteUpdater;
    auto& data = getFirmwareData();

    // Through the virtual call, so flashMode is copied before the concrete updater starts.
    updater.imagesReady.connect ([this]
                                 { startUpdate(); });
    // A download counts as running, so choosing another device meanwhile is reported as a stopped
    // update.
    catalogueConnections[0] = data.downloadStarted.connect ([this, &updater]
                                                            {
                                                                concreteRunning = true;
                                                                updater.stageChanged (State::Downloading); });
    // Both outcomes of the catalogue ask the updater to select again; in the console updater,
    // whether an image is there by then decides between imagesReady and a failure.
    catalogueConnections[1] = data.downloadFinished.connect ([this, id]
                                                             { selectDevice (id); });
    catalogueConnections[2] = data.noDownload.connect ([this, id]
                                                       { selectDevice (id); });

    updaterConnections[0] = updater.stageChanged.connect ([this] (State s)
                                                          { stageChanged (s); });
    updaterConnections[1] = updater.progress.changed.connect ([this] (double p)
                                                              { progress.set (p); });
    updaterConnections[2] = updater.statusText.changed.connect ([this] (const juce::String& t)
                                                                { statusText.set (t); });
    // The concrete updater's own id changes (its device re-enumerating, its final -1) are
    // stored without running this selection again, which would drop the updater mid-update.
    updaterConnections[3] = updater.deviceId.changed.connect ([this] (int newId)
                                                              {
                                                                  sigslot::connection_blocker block (deviceSelection);
                                                                  deviceId.set (newId); });
    updaterConnections[4] = updater.stateChanged.connect ([this] (State s)
                                                          { stateChanged (s); });
    // Only the flag changes at once. The rest is posted because the owner's finished slot may
    // select another device, which destroys the concrete updater, and that must not happen while
    // the updater is still emitting. The weak reference covers an owner deleted before the message
    // runs.
    updaterConnections[5] = updater.finished.connect ([this] (State s)
                                                      {
                                                          concreteRunning = false;
                                                          juce::WeakReference<GenericFirmwareUpdater> self (this);
                                                          juce::MessageManager::callAsync ([self, s]
                                                                                           {
                                                                                               if (auto* owner = self.get())
                                                                                                   owner->onConcreteFinished (s);
                                                                                           }); });
    updaterConnections[6] = updater.wholeProgress.changed.connect ([this] (double p)
                                                                   { wholeProgress.set (p); });

    // The forwarding slots hear changes only, so the starting values are copied once by hand;
    // otherwise the values of the previous device would stay on show.
    progress.set (updater.progress.get());
    wholeProgress.set (updater.wholeProgress.get());
    statusText.set (updater.statusText.get());
    updater.flashMode.set (flashMode.get());
    // A selection made while paused starts paused.
    updater.paused.set (paused.get());
    // The id goes last, so that whatever the updater does on hearing it finds the slots, flashMode
    // and paused in place. The forwarding slot writes the same id back here, which changes
    // nothing.
    updater.deviceId.set (deviceId.get());
}

void GenericFirmwareUpdater::onConcreteFinished (State finalState)
{
    // Cleared before deviceId is touched: that change runs onDeviceSelected, which would otherwise
    // report the ended update as stopped and emit a second finish.
    concreteRunning = false;
    // After reportFinished the concrete updater's own -1 has already been forwarded, so this finds
    // nothing to change, and the updater object stays until the next selection.
    if (deviceId.get() != -1)
        deviceId.set (-1);
    if (flashMode.get() != FlashMode::Normal)
        flashMode.set (FlashMode::Normal);
    finished (finalState);
}

void GenericFirmwareUpdater::onPausedChanged (bool isPaused)
{
    if (concreteUpdater != nullptr && concreteUpdater->paused.get() != isPaused)
        concreteUpdater->paused.set (isPaused);
}

bool GenericFirmwareUpdater::canSupplyImageFor (uint16_t deviceType)
{
    return getFirmwareData().canSupplyImage (deviceType);
}
