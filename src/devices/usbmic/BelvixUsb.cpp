#include "devices/usbmic/BelvixUsb.h"

#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>

BelvixUsb::BelvixUsb (HidDevices& d, bool processingActive, int heartbeat)
    : UsbParameterDevice (d, heartbeat)
    , tone (d, commsTarget, processing, 1, requestQueue(), guard, [this] (std::function<bool()> write)
            { queueUserExchange (std::move (write)); })
    , fx (d, 0)
{
    connectHandlers();
    bindProcessing (processing, fx, processingActive);
}

BelvixUsb::~BelvixUsb()
{
    shutDown();
}

void BelvixUsb::connectHandlers()
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) std::min<int> (v, 1)); }));
    sendOnChange (parameter5, 5);
    sendDirectMonitorOnChange (directMonitor, directMonitorLevel);
    connections.push_back (inputMute.changed.connect ([this] (bool v)
                                                      {
                                                          if (refreshing || applyingPolled)
                                                              return;
                                                          pendingLocalChange = true;
                                                          writeParameter (8, v ? 1 : 0); }));
}

void BelvixUsb::attach (int id)
{
    if (!attachTo (id, fx, {DeviceClass::belvixUsb}))
    {
        tone.connected.set (false);
        stopPolling();
        return;
    }

    tone.connected.set (true);
    startPolling (pollPeriodMs);
    queueHeartbeat();

    refresh();
}

void BelvixUsb::refresh()
{
    // Each group is applied once read: the mute, the monitoring, then the filter; the reads
    // stop at the first that fails.
    readOffMessageThread (
        {8, 3, 4, 1}, [this] (const std::vector<uint8_t>& values, const std::vector<bool>& userWrote)
        {
            const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
            if (!userWrote[0])
                applyPolledInputMute (values[0]);
            if (values.size() < 3)
                return;
            if (!userWrote[1])
                directMonitor.set (values[1] == 1);
            if (!userWrote[2])
                directMonitorLevel.set (values[2]);
            if (values.size() < 4)
                return;
            if (!userWrote[3])
                highPassFilter.set ((HighPassFiltrable)std::min<int> (values[3], 1));
            parameter5.set (false); },
        OnFailedRead::handOverThoseRead);
}

void BelvixUsb::applyPolledInputMute (uint8_t value)
{
    if (pendingLocalChange.exchange (false))
        return; // the value may predate the change just sent
    const juce::ScopedValueSetter<bool> guardApply (applyingPolled, true);
    inputMute.set (value == 1);
}

void BelvixUsb::poll()
{
    writeHeartbeat();

    uint8_t mute = 0;
    if (readParameter (8, mute))
        guard.post ([this, mute]
                    { applyPolledInputMute (mute); });
}
