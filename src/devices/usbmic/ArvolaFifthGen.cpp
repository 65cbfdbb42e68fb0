#include "devices/usbmic/ArvolaFifthGen.h"

#include "devices/ProcessingModelDefaults.h"
#include "transport/hid/HidDevices.h"

ArvolaFifthGen::ArvolaFifthGen (HidDevices& d, bool processingActive)
    : tone (d, commsTarget, processing, 0)
    , fx (d, 0)
    , devices (d)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) v); }));
    bindCompressorProperty (processing.compressor, fx.compressor, &connections);
    bindNoiseGateProperty (processing.noiseGate, fx.noiseGate, &connections);
    bindShimraExciterProperty (processing.exciter, fx.exciter, &connections);
    bindGrundelProperty (processing.bassEnhancer, fx.bassEnhancer, &connections);
    fx.active.set (processingActive);
}

ArvolaFifthGen::~ArvolaFifthGen()
{
    stopPolling();
    guard.invalidate();
    connections.clear();
    lease.reset();
}

bool ArvolaFifthGen::writeParameter (uint8_t id, uint8_t value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return writeUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

bool ArvolaFifthGen::readParameter (uint8_t id, uint8_t& value)
{
    std::array<uint8_t, usbParameterMessageLength> buffer{};
    return readUsbParameter (devices, exchangeTarget.load(), id, value, buffer, exchangeTimeoutMs);
}

bool ArvolaFifthGen::queryFloatMode()
{
    std::array<uint8_t, usbParameterMessageLength> request{}, buffer{};
    request[0] = floatModeKey;
    request[1] = 0x01;
    return usbParameterTransact (devices, exchangeTarget.load(), request, buffer, exchangeTimeoutMs, floatModeReportId) && buffer[2] == 1;
}

void ArvolaFifthGen::attach (int id)
{
    exchangeTarget = id;
    fx.deviceId.forceSet (id);
    lease.reset();

    const auto info = devices.getDeviceInfo (id);
    if (!info.has_value() || (info->productId != 76 && info->productId != 84))
    {
        tone.connected.set (false);
        stopPolling();
        return;
    }

    lease = std::make_unique<HidDeviceLease> (devices, id);
    tone.connected.set (true);
    startPolling (pollPeriodMs);

    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    uint8_t filter = 0;
    if (readParameter (1, filter))
        highPassFilter.set ((HighPassFiltrable)filter);
}

void ArvolaFifthGen::hiResTimerCallback()
{
    const bool on = queryFloatMode();
    guard.post ([this, on]
                { floatMode.set (on); });
}
