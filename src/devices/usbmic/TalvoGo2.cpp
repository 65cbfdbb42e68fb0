#include "devices/usbmic/TalvoGo2.h"

#include "transport/hid/DeviceClassIds.h"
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
    connectSwitch (pad, padChanges, padParameter);
    connectSwitch (hfBoost, boostChanges, boostParameter);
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

void TalvoGo2::connectSwitch (Property_Base<bool>& property, std::atomic<uint32_t>& localChanges, uint8_t id)
{
    connections.push_back (property.changed.connect ([this, &localChanges, id] (bool v)
                                                     {
                                                         if (refreshing || applyingPolled)
                                                             return;
                                                         writeParameter (id, v ? 1 : 0);
                                                         ++localChanges; }));
}

void TalvoGo2::attach (int id)
{
    // A poll of the device before this one, still on its way, is not applied.
    ++padChanges;
    ++boostChanges;
    if (!attachTo (id, fx, {DeviceClass::talvoGo2}))
    {
        stopPolling();
        return;
    }

    startPolling (pollPeriodMs);
    queueHeartbeat();
    refresh();
}

void TalvoGo2::refresh()
{
    readOffMessageThread ({0, 1, 2, 3, 4}, [this] (const std::vector<uint8_t>& v, const std::vector<bool>& userWrote)
                          {
                              const juce::ScopedValueSetter<bool> guardRefresh (refreshing, true);
                              if (!userWrote[padParameter])
                                  pad.set (v[padParameter] == 1);
                              if (!userWrote[1])
                                  highPassFilter.set ((HighPassFiltrable)v[1]);
                              if (!userWrote[boostParameter])
                                  hfBoost.set (v[boostParameter] == 1);
                              if (!userWrote[3])
                                  directMonitor.set (v[3] == 1);
                              if (!userWrote[4])
                                  directMonitorLevel.set (v[4]);
                              parameter5.set (false); });
}

void TalvoGo2::applyPolledSwitches (uint8_t padValue, uint32_t padChangesSeen, uint8_t boostValue, uint32_t boostChangesSeen)
{
    const juce::ScopedValueSetter<bool> guardApply (applyingPolled, true);
    if (padChanges.load() == padChangesSeen)
        pad.set (padValue == 1);
    if (boostChanges.load() == boostChangesSeen)
        hfBoost.set (boostValue == 1);
}

void TalvoGo2::poll()
{
    writeHeartbeat();

    const auto padSeen = padChanges.load(), boostSeen = boostChanges.load();
    // Looked at again after the counts were taken: a switch queued since is counted after
    // its write was queued, so either the write is seen waiting here or the count is newer.
    if (requestsWaiting())
        return;
    uint8_t padValue = 0, boostValue = 0;
    if (readParameter (padParameter, padValue) && readParameter (boostParameter, boostValue))
        guard.post ([this, padValue, padSeen, boostValue, boostSeen]
                    { applyPolledSwitches (padValue, padSeen, boostValue, boostSeen); });
}
