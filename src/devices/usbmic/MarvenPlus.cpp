#include "devices/usbmic/MarvenPlus.h"

#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"

MarvenPlus::MarvenPlus (HidDevices& d, bool processingActive, int heartbeat, bool writable)
    : UsbParameterDevice (d, heartbeat)
    , fx (d, 0)
    , levelWritable (writable)
{
    connections.push_back (commsTarget.changed.connect ([this] (int id)
                                                        { attach (id); }));
    sendOnChange (parameter2, 2);
    sendOnChange (parameter5, 5);
    connections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v)
                                                           {
                                                               if (!refreshing)
                                                                   writeParameter (1, (uint8_t) v); }));
    sendDirectMonitorOnChange (directMonitor, directMonitorLevel, levelWritable);
    connections.push_back (deviceCommandRequested.connect ([this]
                                                           { writeParameter (10, 0); }));
    bindProcessing (processing, fx, processingActive);
}

MarvenPlus::~MarvenPlus()
{
    shutDown();
}

void MarvenPlus::attach (int id)
{
    if (attachWithHeartbeat (id, fx, {DeviceClass::marvenPlus}, pollPeriodMs))
        refresh();
}

void MarvenPlus::refresh()
{
    const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
    uint8_t filter = 0, monitor = 0, level = 0;
    if (!readParameter (1, filter) || !readParameter (3, monitor) || !readParameter (4, level))
        return;
    highPassFilter.set ((HighPassFiltrable)filter);
    directMonitor.set (monitor == 1);
    directMonitorLevel.set (level);
    parameter2.set (false);
    parameter5.set (false);
}

void MarvenPlus::hiResTimerCallback()
{
    writeHeartbeat();
}
