#pragma once

// The Wendro series of USB microphones: one base with virtual refresh operations and the
// model classes Wendro1 and Wendro3 (with input mute) and Wendro2 (with parameter 2).

#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterDevice.h"
#include "sync/Clock.h"
#include "sync/Signals.h"
#include "transport/hid/DeviceClassIds.h"

#include <array>
#include <atomic>

class HidDevices;

class Wendro : public UsbParameterDevice
{
public:
    static constexpr int pollPeriodMs = 500;
    static constexpr int heartbeatEveryMs = 1000;
    /** The device command: parameter 9 written with 0. */
    static constexpr uint8_t deviceCommandKey = 0x09;

    /** Builds the object detached; heartbeatValue -1 means no heartbeat and no timer. */
    Wendro (HidDevices& devices, bool processingActive, int heartbeatValue, Clock& clock = Clock::system());
    /** Stops the timer first. */
    ~Wendro() override;

    Property_Base<bool> parameter5;
    Property_Base<HighPassFiltrable> highPassFilter;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    MicProcessingParams processing;
    /** Sends the device command, then refreshes. */
    sigslot::signal<> deviceCommandRequested;
    /** When true as a device attaches, the device command is sent before the refresh;
        every attach handling resets it. */
    Property_Base<bool> commandOnAttach;
    SonvarFx fx;

    /** Reads the device's settings on its own request thread and applies them on the
        message thread once read (a value the user set meanwhile stands). Message thread. */
    virtual void refreshFromDevice();
    /** Reads input mute (models that have it) on the calling thread; applies it now or
        posts it. Returns false when the read failed. */
    virtual bool refreshInputMute (bool applyNow);

    /** Sends the device command (from the message thread: queued on the request thread);
        refreshes after it when asked and accepted. */
    void sendDeviceCommand (bool refreshAfter);
    /** Notes the time and writes parameter 6 with the heartbeat value. */
    void sendHeartbeat();

    /** Input mute poll and the heartbeat at most once a second. */
    void poll() override;

protected:
    /** Reads input mute (models that have it) as part of refreshFromDevice. */
    virtual void readInputMuteOffMessageThread();

    Clock& clock;
    bool applyingPolled = false;
    std::atomic<bool> pendingLocalChange{false};

private:
    void attach (int id);
    /** Sends the device command on the device's own request thread (the attach's). */
    void queueDeviceCommand();

    std::atomic<int64_t> lastHeartbeatMs{0};
};

/** A Wendro with input mute (parameter 8), polled while the timer runs. */
class WendroWithInputMute : public Wendro
{
public:
    WendroWithInputMute (HidDevices& devices, bool processingActive, int heartbeatValue, Clock& clock = Clock::system());
    ~WendroWithInputMute() override;

    Property_Base<bool> inputMute;

    bool refreshInputMute (bool applyNow) override;

protected:
    void readInputMuteOffMessageThread() override;

private:
    void applyPolledInputMute (uint8_t value);
};

/** Wendro 1 (products 62, 63). */
class Wendro1 : public WendroWithInputMute
{
public:
    using WendroWithInputMute::WendroWithInputMute;
    ~Wendro1() override;
};

/** Wendro 3 (products 51, 52). */
class Wendro3 : public WendroWithInputMute
{
public:
    using WendroWithInputMute::WendroWithInputMute;
    ~Wendro3() override;
};

/** Wendro 2 (products 58, 59): adds parameter 2. */
class Wendro2 : public Wendro
{
public:
    Wendro2 (HidDevices& devices, bool processingActive, int heartbeatValue, Clock& clock = Clock::system());
    ~Wendro2() override;

    Property_Base<bool> parameter2;

    void refreshFromDevice() override;
};

/** The session slot's mirror of a Wendro's two switches, one record per model: [0] the input
    mute of the Wendro1 and Wendro3, parameter 2 of the Wendro2; [1] parameter 5. */
template <uint32_t DeviceClassOfModel>
struct WendroSlotRecord
{
    static constexpr uint32_t deviceClass = DeviceClassOfModel;

    std::array<Property_Base<bool>, 2> switches;
};

using Wendro1SlotRecord = WendroSlotRecord<DeviceClass::wendro1>;
using Wendro2SlotRecord = WendroSlotRecord<DeviceClass::wendro2>;
using Wendro3SlotRecord = WendroSlotRecord<DeviceClass::wendro3>;
