#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterDevice.h"
#include "transport/hid/DeviceClassIds.h"

#include <array>
#include <atomic>

class HidDevices;

/** The Talvo Go 2 microphone (product 28): pad, filter, HF boost, direct monitoring and a
    heartbeat when one is given. The pad and the boost are switches on the microphone, so
    they are polled every 1000 ms while attached (with the heartbeat on the same tick).
    Properties are touched on the message thread only; the poll reads on the timer thread
    and posts what it read. */
class TalvoGo2 : public UsbParameterDevice
{
public:
    static constexpr int pollPeriodMs = 1000;

    /** Builds the object detached. */
    TalvoGo2 (HidDevices& devices, bool processingActive, int heartbeatValue);
    /** Stops the timer first. */
    ~TalvoGo2() override;

    Property_Base<bool> pad;
    Property_Base<bool> hfBoost;
    Property_Base<bool> parameter5;
    Property_Base<HighPassFiltrable> highPassFilter;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    MicProcessingParams processing;
    SonvarFx fx;

    /** The poll: heartbeat, then the two switches read and posted to the message thread. */
    void poll() override;

private:
    void attach (int id);
    void refresh();
    /** Queues a switch changed here for the microphone and counts the change. */
    void connectSwitch (Property_Base<bool>& property, std::atomic<uint32_t>& localChanges, uint8_t id);
    /** Applies a poll's values; a switch changed here since the poll began keeps its value,
        as the poll may have read it before the change reached the microphone. */
    void applyPolledSwitches (uint8_t padValue, uint32_t padChangesSeen, uint8_t boostValue, uint32_t boostChangesSeen);

    bool applyingPolled = false;
    std::atomic<uint32_t> padChanges{0};
    std::atomic<uint32_t> boostChanges{0};
};

/** The session slot's mirror of a TalvoGo2's three switches: [0] the -6 dB pad, [1] the
    high-frequency boost, [2] the switch of parameter 5. */
struct TalvoGo2SlotRecord : std::array<Property_Base<bool>, 3>
{
    static constexpr uint32_t deviceClass = DeviceClass::talvoGo2;
};
