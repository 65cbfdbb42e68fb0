#include "devices/Rimbel.h"

#include "devices/HidRequests.h"
#include "devices/ProcessingModelDefaults.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

namespace
{
constexpr uint8_t rimbelReportId = 10;

bool readRimbelParameter (HidDevices& devices, int target, uint8_t id, uint8_t& value, uint32_t timeoutMs)
{
    std::array<uint8_t, usbParameterMessageLength> request{}, reply{};
    request[0] = id;
    request[1] = 1;
    if (!usbParameterTransact (devices, target, request, reply, timeoutMs, rimbelReportId))
        return false;
    value = reply[2];
    return true;
}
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
                                                                   if (refreshing)
                                                                       return;
                                                                   ++userChanges[2];
                                                                   pendingDirectMonitorLevel = v; }));
    connections.push_back (parameter6.changed.connect ([this] (uint8_t v)
                                                       {
                                                           if (refreshing)
                                                               return;
                                                           ++userChanges[6];
                                                           pendingParameter6 = v; }));

    for (auto [processing, fx] : {std::pair{&processing1, &fx1}, std::pair{&processing2, &fx2}})
    {
        bindCompressorProperty (processing->compressor, fx->compressor, &connections);
        bindNoiseGateProperty (processing->noiseGate, fx->noiseGate, &connections);
        bindShimraExciterProperty (processing->exciter, fx->exciter, &connections);
        bindGrundelProperty (processing->bassEnhancer, fx->bassEnhancer, &connections);
        fx->active.set (processingActive);
        connections.push_back (fx->writeFailed.changed.connect ([this] (bool failed)
                                                                { writeFailed.set (failed); }));
    }
}

Rimbel::~Rimbel()
{
    going = true;
    stopPolling();
    // A read that a quiet unit holds past the finish's wait gives up; what it posts is dropped.
    reads.finish();
    guard.invalidate();
    connections.clear();
    lease.reset();
}

bool Rimbel::writeParameter (uint8_t id, uint8_t value)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return sendParameter (id, value);
    // The message thread's writes are the user's.
    std::array<uint8_t, usbParameterMessageLength> request{};
    request[0] = id;
    request[2] = value;
    queueUserWrite (id, [&d = devices, target = exchangeTarget.load(), request, timeoutMs = writeTimeoutMs]
                    {
                        std::array<uint8_t, usbParameterMessageLength> reply{};
                        return usbParameterTransact (d, target, request, reply, timeoutMs, rimbelReportId); });
    return true;
}

bool Rimbel::sendParameter (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> request{}, reply{};
    request[0] = id;
    request[2] = value;
    return usbParameterTransact (devices, exchangeTarget.load(), request, reply, writeTimeoutMs, rimbelReportId);
}

void Rimbel::queueUserWrite (uint8_t id, std::function<bool()> exchange)
{
    if (id < userChanges.size())
        ++userChanges[id];
    reads.addForOwner ([this, attach = attachCount, exchange = std::move (exchange)]
                       {
                           const bool accepted = exchange();
                           guard.post ([this, attach, accepted]
                                       {
                                           if (attach == attachCount)
                                               writeFailed.set (!accepted); }); });
}

bool Rimbel::readParameter (uint8_t id, uint8_t& value)
{
    return readRimbelParameter (devices, exchangeTarget.load(), id, value, readTimeoutMs);
}

void Rimbel::attach (int id)
{
    ++attachCount;
    exchangeTarget = id;
    writeFailed.set (false); // what an earlier attachment's writes found says nothing of this one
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
    CORVANE_ASSERT_MESSAGE_THREAD();
    reads.addForOwner ([this, target = exchangeTarget.load(), attach = attachCount, timeoutMs = readTimeoutMs, changesBefore = userChanges]
                       {
                           std::array<uint8_t, 7> v{};
                           for (const uint8_t id : {0, 1, 2, 5, 6, 3, 4})
                               if (!readRimbelParameter (devices, target, id, v[id], timeoutMs))
                                   return;
                           guard.post ([this, attach, changesBefore, v]
                                       {
                                           // A read of an earlier attach is not this unit's state.
                                           if (attach != attachCount)
                                               return;
                                           const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
                                           const auto untouched = [&] (uint8_t id)
                                           { return userChanges[id] == changesBefore[id]; };
                                           if (untouched (0))
                                               channelMode.set ((ChannelModeType)v[0]);
                                           if (untouched (3))
                                               highPassFilter1.set ((HighPassFiltrable)v[3]);
                                           if (untouched (4))
                                               highPassFilter2.set ((HighPassFiltrable)v[4]);
                                           if (untouched (1))
                                               directMonitor.set (v[1] == 1);
                                           if (untouched (2))
                                               directMonitorLevel.set (v[2]);
                                           if (untouched (5))
                                               parameter5.set (v[5] == 1);
                                           if (untouched (6))
                                               parameter6.set (v[6]);
                                       }); });
}

void Rimbel::hiResTimerCallback()
{
    // The user's queued writes go first: this tick would otherwise take the unit's lock again
    // at once after each of its waits.
    runPollTick (
        going, [this]
        { return !reads.isIdle() || fx1.hasQueuedExchanges() || fx2.hasQueuedExchanges(); },
        [this]
        { sendPending(); });
}

void Rimbel::sendPending()
{
    if (const auto level = pendingDirectMonitorLevel.exchange (noPendingLevel); level != noPendingLevel)
        sendParameter (2, level);
    if (const auto level = pendingParameter6.exchange (noPendingLevel); level != noPendingLevel)
        sendParameter (6, level);

    const auto now = clock.wallTime().toMilliseconds();
    if (heartbeatValue != -1 && now - lastHeartbeatMs.load() >= heartbeatEveryMs)
    {
        sendParameter (7, (uint8_t)heartbeatValue);
        lastHeartbeatMs = now;
    }
}
