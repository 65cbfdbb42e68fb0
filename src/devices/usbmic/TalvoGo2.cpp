#include "devices/usbmic/TalvoGo2.h"

#include "transport/hid/HidDevices.h"

namespace
{
constexpr uint8_t padParameter = 0;
constexpr uint8_t boostParameter = 2;
} // namespace

TalvoGo2::TalvoGo2 (HidDevices& d, bool processingActive, int heartbeat)
    : UsbParameterDevice (d, heartbeat)
    , fx (d, 0)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    connectSwitch (pad, pendingLocalPad, padParameter);
    connectSwitch (hfBoost, pendingLocalBoost, boostParameter);
    sendOnChange (parameter5, 5);
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) v); }));
    sendDirectMonitorOnChange (directMonitor, directMonitorLevel);
    bindProcessing (processing, fx, processingActive);
}

TalvoGo2::~TalvoGo2()
{
    shutDown();
}

void TalvoGo2::connectSwitch (Property_Base<bool>& property, std::atomic<bool>& pendingLocalChange, uint8_t id)
{
    connections.push_back (property.changed.connect ([this, &pendingLocalChange, id] (bool v)
                                                     {
                                                         if (refreshing || applyingPolled)
                                                             return;
                                                         pendingLocalChange = true;
                                                         writeParameter (id, v ? 1 : 0); }));
}

void TalvoGo2::attach (int id)
{
    if (!attachTo (id, fx, {28}))
    {
        stopPolling();
        return;
    }

    pendingLocalPad = false;
    pendingLocalBoost = false;
    startPolling (pollPeriodMs);
    writeHeartbeat();
    refresh();
}

void TalvoGo2::refresh()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    uint8_t v[5] = {};
    for (uint8_t id = 0; id < 5; ++id)
        if (!readParameter (id, v[id]))
            return;
    pad.set (v[padParameter] == 1);
    highPassFilter.set ((HighPassFiltrable)v[1]);
    hfBoost.set (v[boostParameter] == 1);
    directMonitor.set (v[3] == 1);
    directMonitorLevel.set (v[4]);
    parameter5.set (false);
}

void TalvoGo2::applyPolledSwitches (uint8_t padValue, uint8_t boostValue)
{
    const juce::ScopedValueSetter<bool> guardApply (applyingPolled, true);
    // A switch changed here since the read may have been read before its write arrived.
    if (!pendingLocalPad.exchange (false))
        pad.set (padValue == 1);
    if (!pendingLocalBoost.exchange (false))
        hfBoost.set (boostValue == 1);
}

void TalvoGo2::hiResTimerCallback()
{
    writeHeartbeat();

    uint8_t padValue = 0, boostValue = 0;
    if (readParameter (padParameter, padValue) && readParameter (boostParameter, boostValue))
        guard.post ([this, padValue, boostValue]
                    { applyPolledSwitches (padValue, boostValue); });
}
