#include "devices/usbmic/BelvixUsb.h"

#include "devices/ProcessingModelDefaults.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>

BelvixUsb::BelvixUsb (HidDevices& d, bool processingActive, int heartbeat)
    : tone (d, commsTarget, processing, 1)
    , fx (d, 0)
    , devices (d)
    , heartbeatValue (heartbeat)
{
    connectHandlers();
    bindCompressorProperty (processing.compressor, fx.compressor, &connections);
    bindNoiseGateProperty (processing.noiseGate, fx.noiseGate, &connections);
    bindShimraExciterProperty (processing.exciter, fx.exciter, &connections);
    bindGrundelProperty (processing.bassEnhancer, fx.bassEnhancer, &connections);
    fx.active.set (processingActive);
}

BelvixUsb::~BelvixUsb()
{
    stopPolling();
    guard.invalidate();
    connections.clear();
    lease.reset();
}

void BelvixUsb::connectHandlers()
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) std::min<int> (v, 1)); }));
    connections.push_back (parameter5.changed.connect ([this] (bool v)
                                                       {
                                                           if (!refreshing)
                                                               writeParameter (5, v ? 1 : 0); }));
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
    connections.push_back (inputMute.changed.connect ([this] (bool v)
                                                      {
                                                          if (refreshing || applyingPolled)
                                                              return;
                                                          pendingLocalChange = true;
                                                          writeParameter (8, v ? 1 : 0); }));
}

bool BelvixUsb::writeParameter (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{}; // per call: the timer thread exchanges too
    return writeUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

bool BelvixUsb::readParameter (uint8_t id, uint8_t& value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return readUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

void BelvixUsb::attach (int id)
{
    exchangeTarget = id;
    fx.deviceId.forceSet (id);
    lease.reset();

    const auto info = devices.getDeviceInfo (id);
    if (!info.has_value() || info->productId != 74)
    {
        tone.connected.set (false);
        stopPolling();
        return;
    }

    lease = std::make_unique<HidDeviceLease> (devices, id);
    tone.connected.set (true);
    startPolling (pollPeriodMs);

    if (heartbeatValue != -1)
        writeParameter (6, (uint8_t)heartbeatValue);

    refresh();
}

void BelvixUsb::refresh()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);

    uint8_t mute = 0;
    if (!readParameter (8, mute))
        return;
    applyPolledInputMute (mute);

    uint8_t monitor = 0, level = 0;
    if (!readParameter (3, monitor) || !readParameter (4, level))
        return;
    directMonitor.set (monitor == 1);
    directMonitorLevel.set (level);

    uint8_t filter = 0;
    if (!readParameter (1, filter))
        return;
    highPassFilter.set ((HighPassFiltrable)std::min<int> (filter, 1));
    parameter5.set (false);
}

void BelvixUsb::applyPolledInputMute (uint8_t value)
{
    if (pendingLocalChange.exchange (false))
        return; // the value may predate the change just sent
    const juce::ScopedValueSetter<bool> guardApply (applyingPolled, true);
    inputMute.set (value == 1);
}

void BelvixUsb::hiResTimerCallback()
{
    if (heartbeatValue != -1)
        writeParameter (6, (uint8_t)heartbeatValue);

    uint8_t mute = 0;
    if (readParameter (8, mute))
        guard.post ([this, mute]
                    { applyPolledInputMute (mute); });
}
