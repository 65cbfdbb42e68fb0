#include "devices/usbmic/Wendro.h"

#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"

namespace
{
int64_t wallMs (Clock& clock)
{
    return clock.wallTime().toMilliseconds();
}
} // namespace

Wendro::Wendro (HidDevices& d, bool processingActive, int heartbeat, Clock& c)
    : UsbParameterDevice (d, heartbeat)
    , fx (d, 0)
    , clock (c)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    sendOnChange (parameter5, 5);
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) v); }));
    sendDirectMonitorOnChange (directMonitor, directMonitorLevel);
    connections.push_back (deviceCommandRequested.connect ([this]
                                                           { sendDeviceCommand (true); }));
    bindProcessing (processing, fx, processingActive);
}

Wendro::~Wendro()
{
    shutDown();
}

void Wendro::attach (int id)
{
    if (attachTo (id, fx, {DeviceClass::wendro3, DeviceClass::wendro2, DeviceClass::wendro1}))
    {
        if (hasHeartbeat())
        {
            startPolling (pollPeriodMs);
            sendHeartbeat();
        }
        if (commandOnAttach.get())
            sendDeviceCommand (false);
        refreshFromDevice();
    }
    else if (hasHeartbeat())
        stopPolling();

    commandOnAttach.set (false);
}

void Wendro::refreshFromDevice()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    fx.readAllFromDevice();
    refreshInputMute (true);

    uint8_t filter = 0, monitor = 0, level = 0;
    if (!readParameter (1, filter) || !readParameter (3, monitor) || !readParameter (4, level))
        return;
    highPassFilter.set ((HighPassFiltrable)filter);
    directMonitor.set (monitor == 1);
    directMonitorLevel.set (level);
    parameter5.set (false);
}

bool Wendro::refreshInputMute (bool)
{
    return true;
}

void Wendro::sendDeviceCommand (bool refreshAfter)
{
    if (!devices.getDeviceInfo (exchangeTarget.load()).has_value())
        return;
    std::array<uint8_t, usbParameterMessageLength> request{}, buffer{};
    request[0] = deviceCommandKey;
    if (usbParameterTransact (devices, exchangeTarget.load(), request, buffer, exchangeTimeoutMs) && refreshAfter)
        refreshFromDevice();
}

void Wendro::sendHeartbeat()
{
    lastHeartbeatMs = wallMs (clock);
    writeParameter (6, (uint8_t)heartbeatValue);
}

void Wendro::hiResTimerCallback()
{
    refreshInputMute (false);
    const auto now = wallMs (clock);
    if (now - lastHeartbeatMs.load() >= heartbeatEveryMs)
    {
        sendHeartbeat();
        lastHeartbeatMs = now;
    }
}

WendroWithInputMute::WendroWithInputMute (HidDevices& d, bool processingActive, int heartbeat, Clock& c)
    : Wendro (d, processingActive, heartbeat, c)
{
    connections.push_back (inputMute.changed.connect ([this] (bool v)
                                                      {
                                                          if (refreshing || applyingPolled)
                                                              return;
                                                          pendingLocalChange = true;
                                                          writeParameter (8, v ? 1 : 0); }));
}

WendroWithInputMute::~WendroWithInputMute()
{
    stopPolling(); // before inputMute goes: a running poll may still post for it
    guard.invalidate();
}

bool WendroWithInputMute::refreshInputMute (bool applyNow)
{
    uint8_t value = 0;
    if (!readParameter (8, value))
        return false;
    if (applyNow)
        applyPolledInputMute (value);
    else
        guard.post ([this, value]
                    { applyPolledInputMute (value); });
    return true;
}

void WendroWithInputMute::applyPolledInputMute (uint8_t value)
{
    if (pendingLocalChange.exchange (false))
        return;
    const juce::ScopedValueSetter<bool> guardApply (applyingPolled, true);
    inputMute.set (value == 1);
}

Wendro2::Wendro2 (HidDevices& d, bool processingActive, int heartbeat, Clock& c)
    : Wendro (d, processingActive, heartbeat, c)
{
    sendOnChange (parameter2, 2);
}

Wendro2::~Wendro2()
{
    stopPolling();
}

void Wendro2::refreshFromDevice()
{
    Wendro::refreshFromDevice();
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    uint8_t value = 0;
    if (readParameter (2, value))
        parameter2.set (value == 1);
}
