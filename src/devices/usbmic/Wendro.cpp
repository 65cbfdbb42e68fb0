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
        // Everything the attach sends waits on the device's own request thread, in order.
        if (hasHeartbeat())
        {
            startPolling (pollPeriodMs);
            lastHeartbeatMs = wallMs (clock);
            queueHeartbeat();
        }
        if (commandOnAttach.get())
            queueDeviceCommand();
        refreshFromDevice();
    }
    else if (hasHeartbeat())
        stopPolling();

    commandOnAttach.set (false);
}

void Wendro::refreshFromDevice()
{
    fx.readAllFromDevice();
    readInputMuteOffMessageThread();
    readOffMessageThread ({1, 3, 4}, [this] (const std::vector<uint8_t>& values, const std::vector<bool>& userWrote)
                          {
                              const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
                              if (!userWrote[0])
                                  highPassFilter.set ((HighPassFiltrable)values[0]);
                              if (!userWrote[1])
                                  directMonitor.set (values[1] == 1);
                              if (!userWrote[2])
                                  directMonitorLevel.set (values[2]);
                              parameter5.set (false); });
}

bool Wendro::refreshInputMute (bool)
{
    return true;
}

void Wendro::readInputMuteOffMessageThread()
{
}

void Wendro::sendDeviceCommand (bool refreshAfter)
{
    if (!devices.getDeviceInfo (exchangeTarget.load()).has_value())
        return;
    auto send = [&d = devices, target = exchangeTarget.load(), timeoutMs = exchangeTimeoutMs]
    {
        std::array<uint8_t, usbParameterMessageLength> request{}, buffer{};
        request[0] = deviceCommandKey;
        return usbParameterTransact (d, target, request, buffer, timeoutMs);
    };
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        if (send() && refreshAfter)
            refreshFromDevice();
        return;
    }
    // The user's command: once the device has accepted it, the refresh reads what it did.
    queueUserExchange (std::move (send), refreshAfter ? std::function<void()> ([this]
                                                                               { refreshFromDevice(); })
                                                      : std::function<void()>());
}

void Wendro::queueDeviceCommand()
{
    if (!devices.getDeviceInfo (exchangeTarget.load()).has_value())
        return;
    requestQueue().addForOwner ([this, target = exchangeTarget.load(), timeoutMs = exchangeTimeoutMs]
                                {
                                    // As on a user's request, a command the device refused changes nothing here.
                                    std::array<uint8_t, usbParameterMessageLength> request{}, buffer{};
                                    request[0] = deviceCommandKey;
                                    usbParameterTransact (devices, target, request, buffer, timeoutMs); });
}

void Wendro::sendHeartbeat()
{
    lastHeartbeatMs = wallMs (clock);
    writeParameterHere (6, (uint8_t)heartbeatValue);
}

void Wendro::poll()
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
    endPolling(); // before inputMute goes: a running poll may still post for it
    guard.invalidate();
}

// The poll's timer calls into the object on its own thread: it ends before the first
// destructor of the chain changes what the object is.
Wendro1::~Wendro1()
{
    endPolling();
}

Wendro3::~Wendro3()
{
    endPolling();
}

void WendroWithInputMute::readInputMuteOffMessageThread()
{
    readOffMessageThread ({8}, [this] (const std::vector<uint8_t>& values, const std::vector<bool>& userWrote)
                          {
                              if (!userWrote[0])
                                  applyPolledInputMute (values[0]); });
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
    endPolling();
}

void Wendro2::refreshFromDevice()
{
    Wendro::refreshFromDevice();
    readOffMessageThread ({2}, [this] (const std::vector<uint8_t>& values, const std::vector<bool>& userWrote)
                          {
                              const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
                              if (!userWrote[0])
                                  parameter2.set (values[0] == 1); });
}
