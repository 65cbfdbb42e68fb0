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
    readOffMessageThread ({1, 3, 4}, [this] (const std::vector<uint8_t>& values, const std::vector<bool>& userWrote)
                          {
                              const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
                              if (!userWrote[0])
                                  highPassFilter.set ((HighPassFiltrable)values[0]);
                              if (!userWrote[1])
                                  directMonitor.set (values[1] == 1);
                              if (!userWrote[2])
                                  directMonitorLevel.set (values[2]);
                              parameter2.set (false);
                              parameter5.set (false); });
}

void MarvenPlus::poll()
{
    writeHeartbeat();
}
