#include "devices/usbmic/UsbParameterDevice.h"

#include "devices/HidRequests.h"
#include "devices/ProcessingModelDefaults.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>

UsbParameterDevice::UsbParameterDevice (HidDevices& d, int heartbeat)
    : devices (d)
    , heartbeatValue (heartbeat)
{
}

void UsbParameterDevice::shutDown()
{
    endPolling();
    // The reads use this object: one that a quiet microphone holds past the finish's wait
    // gives up, the rest are dropped. What they post is dropped.
    reads.finish();
    guard.invalidate();
    connections.clear();
    lease.reset();
}

bool UsbParameterDevice::writeParameter (uint8_t id, uint8_t value)
{
    // The heartbeat writes from the timer thread; only the message thread's writes are the user's.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        ++userWriteCounts[id];
        queueUserExchange ([&d = devices, target = exchangeTarget.load(), id, value, timeoutMs = exchangeTimeoutMs]
                           {
                               std::array<uint8_t, usbParameterMessageLength> buffer{};
                               return writeUsbParameter (d, target, id, value, buffer, timeoutMs); });
        return true;
    }
    return writeParameterHere (id, value);
}

bool UsbParameterDevice::writeParameterHere (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{}; // per call: the timer thread exchanges too
    return writeUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

void UsbParameterDevice::queueUserExchange (std::function<bool()> exchange, std::function<void()> onAccepted)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    ++resultsToCome;
    reads.addForOwner ([this, attach = attachCount, exchange = std::move (exchange), onAccepted = std::move (onAccepted)]
                       {
                           const bool accepted = exchange();
                           guard.post ([this, attach, accepted, onAccepted]
                                       {
                                           --resultsToCome;
                                           if (attach != attachCount)
                                               return;
                                           writeFailed.set (!accepted);
                                           if (accepted && onAccepted)
                                               onAccepted(); }); });
}

void UsbParameterDevice::hiResTimerCallback()
{
    // A queued write goes first: the poll would otherwise take the device's lock again at
    // once after each of its waits, and a quiet unit would keep the user's changes out.
    runPollTick (
        going, [this]
        { return requestsWaiting(); },
        [this]
        { poll(); });
}

bool UsbParameterDevice::requestsWaiting() const
{
    return !reads.isIdle() || (processingBlock != nullptr && processingBlock->hasQueuedExchanges());
}

void UsbParameterDevice::endPolling()
{
    going = true;
    stopPolling();
}

bool UsbParameterDevice::readParameter (uint8_t id, uint8_t& value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return readUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

void UsbParameterDevice::readOffMessageThread (std::vector<uint8_t> ids, ReadResult apply, OnFailedRead onFailure)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    std::vector<uint32_t> writesBefore;
    for (auto id : ids)
        writesBefore.push_back (userWriteCounts[id]);

    reads.addForOwner ([this, target = exchangeTarget.load(), attach = attachCount, timeoutMs = exchangeTimeoutMs,
                        ids = std::move (ids), writesBefore = std::move (writesBefore), apply = std::move (apply), onFailure]
                       {
                   std::vector<uint8_t> values;
                   std::array<uint8_t, usbParameterMessageLength> buffer{};
                   for (auto id : ids)
                   {
                       uint8_t value = 0;
                       if (!readUsbParameter (devices, target, id, value, buffer, timeoutMs))
                           break;
                       values.push_back (value);
                   }
                   if (values.size() < ids.size() && (onFailure == OnFailedRead::handOverNothing || values.empty()))
                       return;
                   guard.post ([this, attach, ids, writesBefore, values, apply]
                               {
                                   if (attach != attachCount)
                                       return;
                                   std::vector<bool> userWrote;
                                   for (size_t i = 0; i < values.size(); ++i)
                                       userWrote.push_back (userWriteCounts[ids[i]] != writesBefore[i]);
                                   apply (values, userWrote);
                               }); });
}

void UsbParameterDevice::queueHeartbeat()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!hasHeartbeat())
        return;
    reads.addForOwner ([this, target = exchangeTarget.load(), value = (uint8_t)heartbeatValue, timeoutMs = exchangeTimeoutMs]
                       {
                           // One the unit missed is sent again by the poll timer, like every heartbeat.
                           std::array<uint8_t, usbParameterMessageLength> buffer{};
                           writeUsbParameter (devices, target, 6, value, buffer, timeoutMs); });
}

bool UsbParameterDevice::attachTo (int id, SonvarFx& fx, std::initializer_list<uint32_t> deviceClasses)
{
    ++attachCount;
    exchangeTarget = id;
    writeFailed.set (false); // what an earlier attachment's writes found says nothing of this one
    fx.deviceId.forceSet (id);
    lease.reset();

    const auto info = devices.getDeviceInfo (id);
    if (!info.has_value() || std::find (deviceClasses.begin(), deviceClasses.end(), modelClassOf (info->productId)) == deviceClasses.end())
        return false;

    lease = std::make_unique<HidDeviceLease> (devices, id);
    return true;
}

bool UsbParameterDevice::attachWithHeartbeat (int id, SonvarFx& fx, std::initializer_list<uint32_t> deviceClasses, int periodMs)
{
    if (!attachTo (id, fx, deviceClasses))
    {
        if (hasHeartbeat())
            stopPolling();
        return false;
    }

    if (hasHeartbeat())
    {
        startPolling (periodMs);
        queueHeartbeat();
    }
    return true;
}

void UsbParameterDevice::writeHeartbeat()
{
    if (hasHeartbeat())
        writeParameterHere (6, (uint8_t)heartbeatValue);
}

void UsbParameterDevice::sendOnChange (Property_Base<bool>& property, uint8_t id)
{
    connections.push_back (property.changed.connect ([this, id] (bool v)
                                                     {
                                                         if (!refreshing)
                                                             writeParameter (id, v ? 1 : 0); }));
}

void UsbParameterDevice::sendDirectMonitorOnChange (Property_Base<bool>& monitor, Property_Base<uint8_t>& level, bool levelWritable)
{
    connections.push_back (monitor.changed.connect ([this, &level, levelWritable] (bool v)
                                                    {
                                                        if (refreshing)
                                                            return;
                                                        if (v && levelWritable)
                                                            writeParameter (4, level.get());
                                                        writeParameter (3, v ? 1 : 0); }));
    connections.push_back (level.changed.connect ([this, levelWritable] (uint8_t v)
                                                  {
                                                      if (!refreshing && levelWritable)
                                                          writeParameter (4, v); }));
}

void UsbParameterDevice::bindProcessing (MicProcessingParams& processing, SonvarFx& fx, bool processingActive)
{
    processingBlock = &fx;
    connections.push_back (fx.writeFailed.changed.connect ([this] (bool failed)
                                                           { writeFailed.set (failed); }));
    bindCompressorProperty (processing.compressor, fx.compressor, &connections);
    bindNoiseGateProperty (processing.noiseGate, fx.noiseGate, &connections);
    bindShimraExciterProperty (processing.exciter, fx.exciter, &connections);
    bindGrundelProperty (processing.bassEnhancer, fx.bassEnhancer, &connections);
    fx.active.set (processingActive);
}
