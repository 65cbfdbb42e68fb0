#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/DepthSparklePunch.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterDevice.h"
#include "transport/hid/DeviceClassIds.h"

class HidDevices;

/** The Arvola 5th Gen microphone (products 76 and 84): high-pass filter, the 32-bit float
    mode queried every 100 ms, its processing block and tone worker. Its first read (the
    tone's, then the filter) runs on its own request thread. */
class ArvolaFifthGen : public UsbParameterDevice
{
public:
    static constexpr int pollPeriodMs = 100;
    /** Report and key of the float-mode query. */
    static constexpr uint8_t floatModeReportId = 2;
    static constexpr uint8_t floatModeKey = 0x4E;

    /** Builds the object detached. */
    ArvolaFifthGen (HidDevices& devices, bool processingActive);
    /** Stops the timer first. */
    ~ArvolaFifthGen() override;

    Property_Base<HighPassFiltrable> highPassFilter;
    /** True while the device runs in 32-bit floating-point mode (read only). */
    Property_Base<bool> floatMode;
    MicProcessingParams processing;
    DepthSparklePunch tone;
    SonvarFx fx;

    /** Asks the device for its float mode; false when the exchange failed. */
    bool queryFloatMode();

    /** The poll: float-mode query posted to the message thread. */
    void poll() override;

private:
    void attach (int id);
};

/** The session slot's mirror of an Arvola 5th Gen's float mode. */
struct ArvolaFifthGenSlotRecord
{
    static constexpr uint32_t deviceClass = DeviceClass::arvolaFifthGen;

    Property_Base<bool> floatMode;
};
