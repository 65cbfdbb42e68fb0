#include "devices/usbmic/ArvolaFifthGen.h"

#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"

ArvolaFifthGen::ArvolaFifthGen (HidDevices& d, bool processingActive)
    : UsbParameterDevice (d, -1)
    , tone (d, commsTarget, processing, 0, requestQueue(), guard, [this] (std::function<bool()> write)
            { queueUserExchange (std::move (write)); })
    , fx (d, 0)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) v); }));
    bindProcessing (processing, fx, processingActive);
}

ArvolaFifthGen::~ArvolaFifthGen()
{
    shutDown();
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
    if (!attachTo (id, fx, {DeviceClass::arvolaFifthGen}))
    {
        tone.connected.set (false);
        stopPolling();
        return;
    }

    tone.connected.set (true);
    startPolling (pollPeriodMs);

    readOffMessageThread ({1}, [this] (const std::vector<uint8_t>& values, const std::vector<bool>& userWrote)
                          {
                              const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
                              if (!userWrote[0])
                                  highPassFilter.set ((HighPassFiltrable)values[0]); });
}

void ArvolaFifthGen::poll()
{
    const bool on = queryFloatMode();
    guard.post ([this, on]
                { floatMode.set (on); });
}
