#pragma once

// The observable surface every device firmware updater shares: which device is selected,
// how its image is chosen, whether the work is paused, the public state of a running update,
// its progress and a status text. The update window and the session see only this surface
// (through GenericFirmwareUpdater), whatever kind of device is being written.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class FirmwareDataOTA;

/** Abstract base of the device firmware updaters. Message thread only: every signal and
    property change happens there; concrete updaters do their device work on the shared
    "Firmware Updater" thread and hand results back through posted calls. */
class FirmwareUpdater
{
public:
    /** The public state of an update. */
    enum class State : int32_t
    {
        Idle = 0,        ///< no update running
        Downloading = 1, ///< the firmware package is being downloaded
        Updating = 2,    ///< the device is being prepared or written
        Installing = 3,  ///< the device applies the update and restarts (consoles only)
        Failed = 4,      ///< the update ended without success
        Succeeded = 5    ///< the update ended with success
    };

    /** How the image to write is chosen. */
    enum class FlashMode : int32_t
    {
        Normal = 0,         ///< the image the catalogue offers (downloaded or stored)
        StoredAlternate = 1 ///< the alternate image stored in the program, no download
    };

    /** Keeps the catalogue (not owned; it outlives every updater). */
    explicit FirmwareUpdater (FirmwareDataOTA& firmwareData);
    virtual ~FirmwareUpdater();

    /** HID id of the device to update; -1 for none. */
    Property_Base<int> deviceId{-1};
    /** How the image is chosen for the next update. */
    Property_Base<FlashMode> flashMode{FlashMode::Normal};
    /** While true the update makes no progress and its inactivity limit does not run. */
    Property_Base<bool> paused{false};
    /** The public state while an update runs. */
    sigslot::signal<State> stateChanged;
    /** The final state (Failed or Succeeded), once at the end of every update. */
    sigslot::signal<State> finished;
    /** Side stages: a firmware download starting, and the console updater's stages. */
    sigslot::signal<State> stageChanged;
    /** Fraction 0..1 of the running step's work as the updater counts it (a negative value
        while it only waits); 1 at every end. */
    Property_Base<double> progress{0.0};
    /** Fraction 0..1 of the whole update, as a window shows it: every phase has its share
        (UpdateProgressPhases.h). It never falls back during an update, and is 1 only once
        the update has succeeded: a failure leaves it where the update stopped. */
    Property_Base<double> wholeProgress{0.0};
    /** A status text for the update window. */
    Property_Base<juce::String> statusText;
    /** The images of the selected device are loaded and checked; the update may start. */
    sigslot::signal<> imagesReady;

    /** Begins the update of the selected device. */
    virtual void startUpdate() = 0;
    /** Loads and checks the image(s) for a HID id; emits imagesReady when they are usable. */
    virtual void selectDevice (int id) = 0;
    /** Clears bookkeeping kept between attempts. */
    virtual void reset() = 0;
    /** Returns whether the update has restarted or written its device, so that stopping it
        now may leave the device in its bootloader; an updater that cannot tell says true. */
    virtual bool hasTouchedDevice() const { return true; }

    /** Returns the firmware catalogue this updater asks for versions and images. */
    FirmwareDataOTA& getFirmwareData() const { return *firmwareData; }

    /** Returns the state's name ("Idle", "Downloading"...), for logs and texts. */
    static juce::String toString (State state);

protected:
    /** Ends an update on the message thread: deviceId back to -1 and flashMode back to
        Normal (each with its signals, only when different), progress 1 (wholeProgress 1 on
        success only), the updater's own clean-up, then `finished` with the final state. */
    void reportFinished (State finalState);

    /** The updater's own clean-up between the property resets and `finished`. */
    virtual void clearAfterUpdate() {}

    FirmwareDataOTA* const firmwareData;

private:
    JUCE_DECLARE_NON_COPYABLE (FirmwareUpdater)
};
