#include "devices/usbmic/MarvenPlus.h"

#include "devices/ProcessingModelDefaults.h"
#include "transport/hid/HidDevices.h"

MarvenPlus::MarvenPlus (HidDevices& d, bool processingActive, int heartbeat, bool writable)
    : fx (d, 0)
    , devices (d)
    , heartbeatValue (heartbeat)
    , levelWritable (writable)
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
    sendBool (parameter2, 2);
    sendBool (parameter5, 5);
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) v); }));
    connections.push_back (directMonitor.changed.connect ([this] (bool v)
                                                          {
                                                              if (refreshing)
                                                                  return;
                                                              if (v && levelWritable)
                                                                  writeParameter (4, directMonitorLevel.get());
                                                              writeParameter (3, v ? 1 : 0); }));
    connections.push_back (directMonitorLevel.changed.connect ([this] (uint8_t v)
                                                               {
                                                                   if (!refreshing && levelWritable)
                                                                       writeParameter (4, v); }));
    connections.push_back (deviceCommandRequested.connect ([this]
                                                           { writeParameter (10, 0); }));
    bindCompressorProperty (processing.compressor, fx.compressor, &connections);
    bindNoiseGateProperty (processing.noiseGate, fx.noiseGate, &connections);
    bindShimraExciterProperty (processing.exciter, fx.exciter, &connections);
    bindGrundelProperty (processing.bassEnhancer, fx.bassEnhancer, &connections);
    fx.active.set (processingActive);
}

MarvenPlus::~MarvenPlus()
{
    stopPolling();
    connections.clear();
    lease.reset();
}

bool MarvenPlus::writeParameter (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return writeUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

bool MarvenPlus::readParameter (uint8_t id, uint8_t& value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return readUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

void MarvenPlus::attach (int id)
{
    exchangeTarget = id;
    fx.deviceId.forceSet (id);
    lease.reset();

    const auto info = devices.getDeviceInfo (id);
    if (!info.has_value() || info->productId != 53)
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

void MarvenPlus::refresh()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    uint8_t filter = 0, monitor = 0, level = 0;
    if (!readParameter (1, filter) || !readParameter (3, monitor) || !readParameter (4, level))
        return;
    highPassFilter.set ((HighPassFiltrable)filter);
    directMonitor.set (monitor == 1);
    directMonitorLevel.set (level);
    parameter2.set (false);
    parameter5.set (false);
}

void MarvenPlus::hiResTimerCallback()
{
    if (heartbeatValue != -1)
        writeParameter (6, (uint8_t)heartbeatValue);
}
