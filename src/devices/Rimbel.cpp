#include "devices/Rimbel.h"

#include "devices/ProcessingModelDefaults.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

namespace
{
constexpr uint8_t rimbelReportId = 10;
} // namespace

Rimbel::Rimbel (HidDevices& d, bool processingActive, int heartbeat, Clock& c)
    : fx1 (d, 0)
    , fx2 (d, 1)
    , devices (d)
    , clock (c)
    , heartbeatValue (heartbeat)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    connections.push_back (channelMode.changed.connect ([this] (ChannelModeType v)
                                                        {
                                                            if (!refreshing)
                                                                writeParameter (0, (uint8_t) v); }));
    connections.push_back (highPassFilter1.changed.connect ([this] (HighPassFiltrable v)
                                                            {
                                                                if (!refreshing)
                                                                    writeParameter (3, (uint8_t) v); }));
    connections.push_back (highPassFilter2.changed.connect ([this] (HighPassFiltrable v)
                                                            {
                                                                if (!refreshing)
                                                                    writeParameter (4, (uint8_t) v); }));
    connections.push_back (directMonitor.changed.connect ([this] (bool v)
                                                          {
                                                              if (refreshing)
                                                                  return;
                                                              if (v)
                                                                  writeParameter (2, directMonitorLevel.get());
                                                              writeParameter (1, v ? 1 : 0); }));
    connections.push_back (parameter5.changed.connect ([this] (bool v)
                                                       {
                                                           if (refreshing)
                                                               return;
                                                           if (v)
                                                               writeParameter (6, parameter6.get());
                                                           writeParameter (5, v ? 1 : 0); }));
    connections.push_back (directMonitorLevel.changed.connect ([this] (uint8_t v)
                                                               {
                                                                   if (!refreshing)
                                                                       pendingDirectMonitorLevel = v; }));
    connections.push_back (parameter6.changed.connect ([this] (uint8_t v)
                                                       {
                                                           if (!refreshing)
                                                               pendingParameter6 = v; }));

    for (auto [processing, fx] : {std::pair{&processing1, &fx1}, std::pair{&processing2, &fx2}})
    {
        bindCompressorProperty (processing->compressor, fx->compressor, &connections);
        bindNoiseGateProperty (processing->noiseGate, fx->noiseGate, &connections);
        bindShimraExciterProperty (processing->exciter, fx->exciter, &connections);
        bindGrundelProperty (processing->bassEnhancer, fx->bassEnhancer, &connections);
        fx->active.set (processingActive);
    }
}

Rimbel::~Rimbel()
{
    stopPolling();
    connections.clear();
    lease.reset();
}

bool Rimbel::writeParameter (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> request{}, reply{};
    request[0] = id;
    request[2] = value;
    return usbParameterTransact (devices, exchangeTarget.load(), request, reply, writeTimeoutMs, rimbelReportId);
}

bool Rimbel::readParameter (uint8_t id, uint8_t& value)
{
    std::array<uint8_t, usbParameterMessageLength> request{}, reply{};
    request[0] = id;
    request[1] = 1;
    if (!usbParameterTransact (devices, exchangeTarget.load(), request, reply, readTimeoutMs, rimbelReportId))
        return false;
    value = reply[2];
    return true;
}

void Rimbel::attach (int id)
{
    exchangeTarget = id;
    fx1.deviceId.forceSet (id);
    fx2.deviceId.forceSet (id);
    lease.reset();

    const auto info = devices.getDeviceInfo (id);
    if (!info.has_value() || modelClassOf (info->productId) != DeviceClass::rimbel)
    {
        stopPolling();
        return;
    }

    lease = std::make_unique<HidDeviceLease> (devices, id);
    refreshFromDevice();
    lastHeartbeatMs = clock.wallTime().toMilliseconds() - heartbeatEveryMs;
    pendingDirectMonitorLevel = noPendingLevel;
    pendingParameter6 = noPendingLevel;
    startPolling (pollPeriodMs);
}

void Rimbel::refreshFromDevice()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    const uint8_t order[] = {0, 1, 2, 5, 6, 3, 4};
    uint8_t v[7] = {};
    for (auto id : order)
        if (!readParameter (id, v[id]))
            return;

    channelMode.set ((ChannelModeType)v[0]);
    highPassFilter1.set ((HighPassFiltrable)v[3]);
    highPassFilter2.set ((HighPassFiltrable)v[4]);
    directMonitor.set (v[1] == 1);
    directMonitorLevel.set (v[2]);
    parameter5.set (v[5] == 1);
    parameter6.set (v[6]);
}

void Rimbel::hiResTimerCallback()
{
    if (const auto level = pendingDirectMonitorLevel.exchange (noPendingLevel); level != noPendingLevel)
        writeParameter (2, level);
    if (const auto level = pendingParameter6.exchange (noPendingLevel); level != noPendingLevel)
        writeParameter (6, level);

    const auto now = clock.wallTime().toMilliseconds();
    if (heartbeatValue != -1 && now - lastHeartbeatMs.load() >= heartbeatEveryMs)
    {
        writeParameter (7, (uint8_t)heartbeatValue);
        lastHeartbeatMs = now;
    }
}
