#include "devices/usbmic/TalvoGo2.h"

#include "transport/hid/HidDevices.h"

TalvoGo2::TalvoGo2 (HidDevices& d, bool processingActive, int heartbeat)
    : UsbParameterDevice (d, heartbeat)
    , fx (d, 0)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    sendOnChange (pad, 0);
    sendOnChange (hfBoost, 2);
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

void TalvoGo2::attach (int id)
{
    if (attachWithHeartbeat (id, fx, {28}, pollPeriodMs))
        refresh();
}

void TalvoGo2::refresh()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    uint8_t v[5] = {};
    for (uint8_t id = 0; id < 5; ++id)
        if (!readParameter (id, v[id]))
            return;
    pad.set (v[0] == 1);
    highPassFilter.set ((HighPassFiltrable)v[1]);
    hfBoost.set (v[2] == 1);
    directMonitor.set (v[3] == 1);
    directMonitorLevel.set (v[4]);
    parameter5.set (false);
}

void TalvoGo2::hiResTimerCallback()
{
    writeHeartbeat();
}
