#include "devices/usbmic/Wendro.h"

#include "devices/ProcessingModelDefaults.h"
#include "transport/hid/HidDevices.h"

namespace
{
int64_t wallMs (Clock& clock)
{
    return clock.wallTime().toMilliseconds();
}
} // namespace

Wendro::Wendro (HidDevices& d, bool processingActive, int heartbeat, Clock& c)
    : fx (d, 0)
    , devices (d)
    , clock (c)
    , heartbeatValue (heartbeat)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    sendOnChange (parameter5, 5);
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) v); }));
    connections.push_back (directMonitor.changed.connect ([this] (bool v)
                                                          {
                                                              if (refreshing)
                                                                  return;
                                                              if (v)
                                                                  writeParameter (4, directMonitorLevel.get());
                                                              writeParameter (3, v ? 1 : 0); }));
    connections.push_back (directMonitorLevel.changed.connect ([this] (uint8_t v)
                                                               {
                                                                   if (!refreshing)
                                                                       writeParameter (4, v); }));
    connections.push_back (deviceCommandRequested.connect ([this]
                                                           { sendDeviceCommand (true); }));
    bindCompressorProperty (processing.compressor, fx.compressor, &connections);
    bindNoiseGateProperty (processing.noiseGate, fx.noiseGate, &connections);
    bindShimraExciterProperty (processing.exciter, fx.exciter, &connections);
    bindGrundelProperty (processing.bassEnhancer, fx.bassEnhancer, &connections);
    fx.active.set (processingActive);
}

Wendro::~Wendro()
{
    stopPolling();
    guard.invalidate();
    connections.clear();
    lease.reset();
}

void Wendro::sendOnChange (Property_Base<bool>& property, uint8_t id)
{
    connections.push_back (property.changed.connect ([this, id] (bool v)
                                                     {
                                                         if (!refreshing)
                                                             writeParameter (id, v ? 1 : 0); }));
}

bool Wendro::writeParameter (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return writeUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

bool Wendro::readParameter (uint8_t id, uint8_t& value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return readUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

void Wendro::attach (int id)
{
    exchangeTarget = id;
    fx.deviceId.forceSet (id);
    lease.reset();

    const auto info = devices.getDeviceInfo (id);
    const bool matches = info.has_value() && (info->productId == 51 || info->productId == 58 || info->productId == 62);
    if (matches)
    {
        lease = std::make_unique<HidDeviceLease> (devices, id);
        if (heartbeatValue != -1)
        {
            startPolling (pollPeriodMs);
            sendHeartbeat();
        }
        if (commandOnAttach.get())
            sendDeviceCommand (false);
        refreshFromDevice();
    }
    else if (heartbeatValue != -1)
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
