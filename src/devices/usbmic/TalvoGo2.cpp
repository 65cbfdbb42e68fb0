#include "devices/usbmic/TalvoGo2.h"

#include "devices/ProcessingModelDefaults.h"
#include "transport/hid/HidDevices.h"

TalvoGo2::TalvoGo2 (HidDevices& d, bool processingActive, int heartbeat)
    : fx (d, 0)
    , devices (d)
    , heartbeatValue (heartbeat)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    auto sendBool = [this] (Property_Base<bool>& p, uint8_t id)
    {
        connections.push_back (p.changed.connect ([this, id] (bool v)
                                                  {
                                                      if (!refreshing)
                                                          writeParameter (id, v ? 1 : 0); }));
    };
    sendBool (pad, 0);
    sendBool (hfBoost, 2);
    sendBool (parameter5, 5);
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
    bindCompressorProperty (processing.compressor, fx.compressor, &connections);
    bindNoiseGateProperty (processing.noiseGate, fx.noiseGate, &connections);
    bindShimraExciterProperty (processing.exciter, fx.exciter, &connections);
    bindGrundelProperty (processing.bassEnhancer, fx.bassEnhancer, &connections);
    fx.active.set (processingActive);
}

TalvoGo2::~TalvoGo2()
{
    stopPolling();
    connections.clear();
    lease.reset();
}

bool TalvoGo2::writeParameter (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return writeUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

bool TalvoGo2::readParameter (uint8_t id, uint8_t& value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return readUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

void TalvoGo2::attach (int id)
{
    exchangeTarget = id;
    fx.deviceId.forceSet (id);
    lease.reset();

    const auto info = devices.getDeviceInfo (id);
    if (!info.has_value() || info->productId != 28)
    {
        if (heartbeatValue != -1)
            stopPolling();
        return;
    }

    lease = std::make_unique<HidDeviceLease> (devices, id);
    if (heartbeatValue != -1)
    {
        startPolling (pollPeriodMs);
        writeParameter (6, (uint8_t)heartbeatValue);
    }
    refresh();
}

void TalvoGo2::refresh()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    uint8_t v[5] = {};
    for (uint8_t id = 0; id < 5; ++id)
        if (!readParameter (id, v[id]))
            return;
    pad.set (v[0] == 1);
    highPassFilter.set ((HighPassFiltrable)v[1]);
    hfBoost.set (v[2] == 1);
    directMonitor.set (v[3] == 1);
    directMonitorLevel.set (v[4]);
    parameter5.set (false);
}

void TalvoGo2::hiResTimerCallback()
{
    if (heartbeatValue != -1)
        writeParameter (6, (uint8_t)heartbeatValue);
}
