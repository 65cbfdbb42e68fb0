#include "devices/usbmic/BelvixUsb.h"

#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>

BelvixUsb::BelvixUsb (HidDevices& d, bool processingActive, int heartbeat)
    : UsbParameterDevice (d, heartbeat)
    , tone (d, commsTarget, processing, 1)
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
    writeHeartbeat();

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
    writeHeartbeat();

    uint8_t mute = 0;
    if (readParameter (8, mute))
        guard.post ([this, mute]
                    { applyPolledInputMute (mute); });
}
