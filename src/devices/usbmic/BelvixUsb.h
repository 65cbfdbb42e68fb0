#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/DepthSparklePunch.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterDevice.h"
#include "transport/hid/DeviceClassIds.h"

#include <atomic>

class HidDevices;

/** The Belvix USB microphone (product 74): high-pass filter, direct monitoring, input
    mute polled every 500 ms, an optional heartbeat, its processing block and tone worker. */
class BelvixUsb : public UsbParameterDevice
{
public:
    /** Poll period. */
    static constexpr int pollPeriodMs = 500;

    /** Builds the object detached; processingActive starts the processing block's exchange,
        heartbeatValue -1 sends no heartbeat. */
    BelvixUsb (HidDevices& devices, bool processingActive, int heartbeatValue);
    /** Stops the timer first, then drops everything else. */
    ~BelvixUsb() override;

    Property_Base<HighPassFiltrable> highPassFilter;
    Property_Base<bool> parameter5;
    Property_Base<bool> inputMute;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    MicProcessingParams processing;
    DepthSparklePunch tone;
    SonvarFx fx;

    /** The poll: heartbeat, then input mute read and posted to the message thread. */
    void poll() override;

private:
    void attach (int id);
    void refresh();
    void applyPolledInputMute (uint8_t value);
    void connectHandlers();

    bool applyingPolled = false;
    std::atomic<bool> pendingLocalChange{false};
};

/** The session slot's mirror of a Belvix USB's two switches. */
struct BelvixUsbSlotRecord
{
    static constexpr uint32_t deviceClass = DeviceClass::belvixUsb;

    Property_Base<bool> parameter5;
    Property_Base<bool> inputMute;
};
