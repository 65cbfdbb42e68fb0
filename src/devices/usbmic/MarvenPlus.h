#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterDevice.h"
#include "sync/RecordSignal.h"
#include "sync/Signals.h"
#include "transport/hid/DeviceClassIds.h"

class HidDevices;

/** The Marven Plus microphone (product 53): filter, direct monitoring (its level sent only
    when the model lets it be written), two send-only switches, a device command, and a
    heartbeat every 100 ms when one is given. Nothing is polled. */
class MarvenPlus : public UsbParameterDevice
{
public:
    static constexpr int pollPeriodMs = 100;

    /** Builds the object detached. */
    MarvenPlus (HidDevices& devices, bool processingActive, int heartbeatValue, bool levelWritable);
    /** Stops the timer first. */
    ~MarvenPlus() override;

    Property_Base<bool> parameter2;
    Property_Base<bool> parameter5;
    Property_Base<HighPassFiltrable> highPassFilter;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    MicProcessingParams processing;
    /** Sends the device command (parameter 10 with 0). */
    sigslot::signal<> deviceCommandRequested;
    SonvarFx fx;

    /** The heartbeat. */
    void poll() override;

private:
    void attach (int id);
    void refresh();

    const bool levelWritable;
};

/** The session slot's mirror of a Marven+: its two switches, and the page's "save to
    microphone" request with its forwarding to the device object (held while bound). */
struct MarvenPlusSlotRecord
{
    static constexpr uint32_t deviceClass = DeviceClass::marvenPlus;

    Property_Base<bool> parameter2;
    Property_Base<bool> parameter5;
    /** The page's "SAVE_TO_MICROPHONE"; forwarded to the device object. */
    RecordSignal<> saveToMicrophone;
    sigslot::scoped_connection saveToMicrophoneConnection;
};
