#include "devices/usbmic/DepthSparklePunch.h"

#include "devices/ProcessingModelDefaults.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include "sync/RetiredThreads.h"

#include <juce_events/juce_events.h>

namespace
{
/** How long the object's end waits for its worker, which never blocks: only a starved
    machine makes it wait at all. */
constexpr int workerStopWaitMs = 500;

/** Reads one tone amount slot with a buffer of the caller's (the first read runs off the
    message thread, beside the handlers' writes). */
bool readToneAmountOf (HidDevices& devices, int target, uint8_t slot, uint8_t& amount, std::array<uint8_t, usbParameterMessageLength>& reply,
                       uint32_t timeoutMs)
{
    std::array<uint8_t, usbParameterMessageLength> request{};
    request[0] = DepthSparklePunch::toneAmountKey;
    request[1] = 1;
    request[2] = slot;
    if (!usbParameterTransact (devices, target, request, reply, timeoutMs))
        return false;
    amount = reply[3];
    return true;
}
} // namespace

/** Takes the newest amounts and has the message thread apply them; holds only what it shares
    with its object, so it can be let go. */
class DepthSparklePunch::Worker final : public juce::Thread
{
public:
    explicit Worker (std::shared_ptr<Amounts> a)
        : juce::Thread ("DepthSparkle")
        , amounts (std::move (a))
    {
    }

private:
    void run() override
    {
        while (!threadShouldExit())
        {
            // Take the newest amounts; a burst of changes is converted once. The conversion
            // itself runs on the message thread, in the order depth, sparkle, punch.
            bool any = false;
            auto& a = *amounts;
            for (auto [pending, taken] : {std::pair{&a.pendingDepth, &a.takenDepth}, std::pair{&a.pendingSparkle, &a.takenSparkle}, std::pair{&a.pendingPunch, &a.takenPunch}})
            {
                const auto v = pending->exchange (noPendingAmount);
                if (v != noPendingAmount)
                {
                    taken->store (v);
                    any = true;
                }
            }
            if (any)
                juce::MessageManager::callAsync ([shared = amounts]
                                                 {
                                                     if (auto* owner = shared->owner.load())
                                                         owner->applyPending(); });

            wait (-1);
        }
    }

    const std::shared_ptr<Amounts> amounts;
};

DepthSparklePunch::DepthSparklePunch (HidDevices& d, Property_Base<int>& target, MicProcessingParams& p, int gateOff, UnitExchangeQueue& q,
                                      const PostedCallGuard& g, WriteQueue w)
    : devices (d)
    , commsTarget (target)
    , processing (p)
    , requests (q)
    , posts (g)
    , queueWrite (std::move (w))
    , keepGateOff (gateOff)
{
    amounts->owner = this;
    connectedWatch = connected.changed.connect ([this] (bool v)
                                                { onConnectedChanged (v); });
    worker = std::make_unique<Worker> (amounts);
    worker->startThread();
}

DepthSparklePunch::~DepthSparklePunch()
{
    amounts->owner = nullptr;
    disconnectHandlers();
    connectedWatch.disconnect();
    stopOrLetGo (worker, workerStopWaitMs);
}

void DepthSparklePunch::onConnectedChanged (bool isConnected)
{
    if (isConnected)
    {
        refresh();
        connectHandlers();
    }
    else
        disconnectHandlers();
}

void DepthSparklePunch::connectHandlers()
{
    // The first read's values are the device's own: neither written back nor converted.
    depthWatch = depth.changed.connect ([this] (uint8_t v)
                                        { if (!applyingRead) onAmountChanged (depthSlot, v, amounts->pendingDepth); });
    sparkleWatch = sparkle.changed.connect ([this] (uint8_t v)
                                            { if (!applyingRead) onAmountChanged (sparkleSlot, v, amounts->pendingSparkle); });
    punchWatch = punch.changed.connect ([this] (uint8_t v)
                                        { if (!applyingRead) onAmountChanged (punchSlot, v, amounts->pendingPunch); });
    enabledWatch = enabled.changed.connect ([this] (bool v)
                                            {
                                                if (applyingRead)
                                                    return;
                                                ++userChanges[4];
                                                writeSwitch (enabledParameter, v); });
    advancedWatch = advanced.changed.connect ([this] (bool v)
                                              {
                                                  if (applyingRead)
                                                      return;
                                                  ++userChanges[3];
                                                  onAdvancedChanged (v); });
}

void DepthSparklePunch::disconnectHandlers()
{
    depthWatch.disconnect();
    sparkleWatch.disconnect();
    punchWatch.disconnect();
    advancedWatch.disconnect();
    enabledWatch.disconnect();
}

void DepthSparklePunch::writeToneAmount (uint8_t slot, uint8_t amount)
{
    std::array<uint8_t, usbParameterMessageLength> request{};
    request[0] = toneAmountKey;
    request[1] = 0;
    request[2] = slot;
    request[3] = amount;
    queueWrite ([&d = devices, target = commsTarget.get(), request, timeoutMs = exchangeTimeoutMs]
                {
                    std::array<uint8_t, usbParameterMessageLength> reply{};
                    return usbParameterTransact (d, target, request, reply, timeoutMs); });
}

void DepthSparklePunch::writeSwitch (uint8_t parameter, bool on)
{
    queueWrite ([&d = devices, target = commsTarget.get(), parameter, on, timeoutMs = exchangeTimeoutMs]
                {
                    std::array<uint8_t, usbParameterMessageLength> reply{};
                    return writeUsbParameter (d, target, parameter, on ? 1 : 0, reply, timeoutMs); });
}

void DepthSparklePunch::refresh()
{
    const auto connection = ++connectionCount;
    requests.addForOwner ([this, target = commsTarget.get(), timeoutMs = exchangeTimeoutMs, connection, changesBefore = userChanges]
                          {
                              // All five or nothing: a read that fails leaves what the page shows.
                              ReadValues values{};
                              std::array<uint8_t, usbParameterMessageLength> buffer{};
                              for (uint8_t slot = 0; slot < 3; ++slot)
                                  if (!readToneAmountOf (devices, target, slot, values[slot], buffer, timeoutMs))
                                      return;
                              if (!readUsbParameter (devices, target, advancedParameter, values[3], buffer, timeoutMs)
                                  || !readUsbParameter (devices, target, enabledParameter, values[4], buffer, timeoutMs))
                                  return;
                              posts.post ([this, connection, changesBefore, values]
                                          { applyRead (connection, changesBefore, values); }); });
}

void DepthSparklePunch::applyRead (uint32_t connection, const UserChanges& changesBefore, const ReadValues& values)
{
    // A read of an earlier connection is not this device's state any more.
    if (connection != connectionCount || !connected.get())
        return;
    const juce::ScopedValueSetter<bool> applying (applyingRead, true);
    // What the user changed while the read was out stands, and has reached the device.
    const auto untouched = [&] (size_t i)
    { return userChanges[i] == changesBefore[i]; };
    if (untouched (depthSlot))
        depth.set (values[depthSlot]);
    if (untouched (sparkleSlot))
        sparkle.set (values[sparkleSlot]);
    if (untouched (punchSlot))
        punch.set (values[punchSlot]);
    if (untouched (3))
        advanced.set (values[3] == 1);
    if (untouched (4))
        enabled.set (values[4] == 1);
}

void DepthSparklePunch::onAmountChanged (Slot slot, uint8_t value, std::atomic<uint8_t>& pending)
{
    ++userChanges[slot];
    writeToneAmount (slot, value);
    if (!advanced.get())
    {
        pending.exchange (value);
        worker->notify();
    }
}

void DepthSparklePunch::onAdvancedChanged (bool isAdvanced)
{
    writeSwitch (advancedParameter, isAdvanced);
    if (isAdvanced)
        return;

    const auto info = devices.getDeviceInfo (commsTarget.get());
    if (!info.has_value())
        return;

    resetToModelDefaults (processing, info->productId);

    const auto modelClass = modelClassOf (info->productId);
    if (modelClass == DeviceClass::belvixUsb)
    {
        depth.set (75);
        sparkle.set (80);
        punch.set (70);
    }
    else if (modelClass == DeviceClass::arvolaFifthGen)
    {
        depth.set (70);
        sparkle.set (74);
        punch.set (70);
    }
    else
    {
        amounts->pendingDepth.exchange (depth.get());
        amounts->pendingSparkle.exchange (sparkle.get());
        amounts->pendingPunch.exchange (punch.get());
    }
    worker->notify();
}

void DepthSparklePunch::applyPending()
{
    if (const auto v = amounts->takenDepth.exchange (noPendingAmount); v != noPendingAmount)
        processing.bassEnhancer.set (depthToBassEnhancer (processing.bassEnhancer.get(), v));
    if (const auto v = amounts->takenSparkle.exchange (noPendingAmount); v != noPendingAmount)
        processing.exciter.set (sparkleToExciter (processing.exciter.get(), v));
    if (const auto v = amounts->takenPunch.exchange (noPendingAmount); v != noPendingAmount)
    {
        processing.compressor.set (punchToCompressor (processing.compressor.get(), v));
        processing.noiseGate.set (punchToNoiseGate (processing.noiseGate.get(), v, keepGateOff != 0));
    }
}

GrundelParams DepthSparklePunch::depthToBassEnhancer (GrundelParams r, uint8_t amount)
{
    r.enabled = true;
    r.drive = (float)(amount / 100.0 * 90.0);
    return r;
}

ShimraExciterParams DepthSparklePunch::sparkleToExciter (ShimraExciterParams r, uint8_t amount)
{
    r.enabled = true;
    r.harmonics = (float)(amount / 100.0 * 90.0);
    return r;
}

CompressorParams DepthSparklePunch::punchToCompressor (CompressorParams r, uint8_t amount)
{
    const double x = amount / 100.0;
    r.enabled = true;
    r.threshold = (float)(-14.0 - 16.0 * x);
    r.gain = (float)(3.0 * x);
    return r;
}

NoiseGateParams DepthSparklePunch::punchToNoiseGate (NoiseGateParams r, uint8_t amount, bool gateOff)
{
    const double x = amount / 100.0;
    r.enabled = !gateOff;
    r.threshold = (float)(10.0 * x - 45.0);
    r.range = (float)(-13.0 * x);
    return r;
}
