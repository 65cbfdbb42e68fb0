#pragma once

// The one firmware updater the rest of the application sees. The engine creates it once;
// the update window and the session select a device on it (its deviceId) and start, watch
// and retry updates. Behind it, per selected device, stands the concrete updater that suits
// the device, whose signals and properties are forwarded to this object's own; selecting
// another device drops it. It also owns the background thread every concrete updater runs on.

#include "update/ConsoleDriveAccess.h"
#include "update/SteppedFirmwareUpdater.h"

#include <juce_events/juce_events.h>

#include <array>
#include <memory>

class HidDevices;
struct HidDeviceInfo;

class GenericFirmwareUpdater : public FirmwareUpdater
{
public:
    /** Keeps the HID layer and the catalogue (neither owned) and starts the
        "Firmware Updater" thread. */
    GenericFirmwareUpdater (HidDevices& hidDevices, FirmwareDataOTA& firmwareData, FirmwareUpdaterTiming timing = {},
                            ConsoleDriveAccess drives = {});
    ~GenericFirmwareUpdater() override;

    /** Starts the concrete updater (after copying flashMode to it); without one, emits
        `finished` with Failed at once. */
    void startUpdate() override;
    /** Passed on to the concrete updater; nothing without one. */
    void selectDevice (int id) override;
    /** Passed on to the concrete updater; nothing without one. */
    void reset() override;

    /** Returns the concrete updater of the selected device, nullptr when there is none. */
    FirmwareUpdater* getConcreteUpdater() const { return concreteUpdater.get(); }
    /** Returns the thread the concrete updaters do their device work on. */
    juce::TimeSliceThread& getThread() { return *thread; }

    /** Returns true when an update of a device of this type could get the image it writes
        (the catalogue's answer); an update that could not is not offered. Message thread. */
    virtual bool canSupplyImageFor (uint16_t deviceType);

protected:
    /** Builds the updater that suits a device of the maker's vendor id, by its device-type
        id (its USB product id); nullptr for a type that takes no firmware from here. */
    virtual std::unique_ptr<FirmwareUpdater> createUpdaterFor (const HidDeviceInfo& info);

private:
    void onDeviceSelected (int id);
    void onPausedChanged (bool isPaused);
    void dropConcreteUpdater();
    void onConcreteFinished (State finalState);
    void endSelectionFailed (const juce::String& why);

    HidDevices& hidDevices;
    const FirmwareUpdaterTiming timing;
    const ConsoleDriveAccess drives;
    std::unique_ptr<juce::TimeSliceThread> thread;
    // From the concrete updater's start (or its download) to its final report.
    bool concreteRunning = false;
    std::unique_ptr<FirmwareUpdater> concreteUpdater;

    /** Download started, download finished, no download. */
    std::array<sigslot::scoped_connection, 3> catalogueConnections;
    /** stageChanged, progress, statusText, deviceId, stateChanged, finished, wholeProgress of
        the concrete updater. */
    std::array<sigslot::scoped_connection, 7> updaterConnections;
    sigslot::scoped_connection deviceSelection;
    sigslot::scoped_connection pausedConnection;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GenericFirmwareUpdater)
};
