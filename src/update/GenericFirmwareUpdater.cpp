#include "update/GenericFirmwareUpdater.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/FirmwareDataOTA.h"

GenericFirmwareUpdater::GenericFirmwareUpdater (HidDevices& hid, FirmwareDataOTA& data)
    : FirmwareUpdater (data)
    , hidDevices (hid)
    , thread (std::make_unique<juce::TimeSliceThread> ("Firmware Updater"))
{
    deviceSelection = deviceId.changed.connect ([this] (int id)
                                                { onDeviceSelected (id); });
    pausedConnection = paused.changed.connect ([this] (bool p)
                                               { onPausedChanged (p); });
    thread->startThread();
}

GenericFirmwareUpdater::~GenericFirmwareUpdater()
{
    for (auto& c : catalogueConnections)
        c.disconnect();
    // The removal waits for a running time slice to return, so no slice outlives its updater.
    thread->removeAllClients();
    dropConcreteUpdater();
    deviceSelection.disconnect();
    pausedConnection.disconnect();
    thread->stopThread (2000);
    thread.reset();
}

std::unique_ptr<FirmwareUpdater> GenericFirmwareUpdater::createUpdaterFor (const HidDeviceInfo&)
{
    // The device-type table of the concrete updaters grows here as they are built; a type
    // without one gets none, so startUpdate reports Failed for it.
    return nullptr;
}

void GenericFirmwareUpdater::startUpdate()
{
    if (concreteUpdater == nullptr)
    {
        finished (State::Failed);
        return;
    }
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
    concreteUpdater->imagesReady.disconnect_all_slots();
    for (auto& c : catalogueConnections)
        c.disconnect();
    concreteUpdater.reset();
}

void GenericFirmwareUpdater::onDeviceSelected (int id)
{
    dropConcreteUpdater();

    auto info = hidDevices.getDeviceInfo (id);
    if (!info || info->vendorId != makerUsbVendorId)
        return;

    concreteUpdater = createUpdaterFor (*info);
    if (concreteUpdater == nullptr)
        return;

    auto& updater = *concreteUpdater;
    auto& data = getFirmwareData();

    // Through the virtual call, so flashMode is copied before the concrete updater starts.
    updater.imagesReady.connect ([this]
                                 { startUpdate(); });
    catalogueConnections[0] = data.downloadStarted.connect ([&updater]
                                                            { updater.stageChanged (State::Downloading); });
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
    updaterConnections[5] = updater.finished.connect ([this] (State s)
                                                      {
                                                          juce::WeakReference<GenericFirmwareUpdater> self (this);
                                                          juce::MessageManager::callAsync ([self, s]
                                                                                           {
                                                                                               if (auto* owner = self.get())
                                                                                                   owner->onConcreteFinished (s);
                                                                                           }); });

    progress.set (updater.progress.get());
    statusText.set (updater.statusText.get());
    updater.flashMode.set (flashMode.get());
    updater.deviceId.set (deviceId.get());
}

void GenericFirmwareUpdater::onConcreteFinished (State finalState)
{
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
