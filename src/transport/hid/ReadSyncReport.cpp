#include "transport/hid/ReadSyncReport.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/SyncReportFormat.h"

bool readSyncReport (uint8_t* buffer, int deviceId, HidDevices& devices, int windowMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    // Unsigned difference: correct across the counter's wrap.
    while (juce::Time::getMillisecondCounter() - start < (uint32_t)windowMs)
    {
        buffer[0] = 0;
        if (devices.readReport (deviceId, buffer, HidDevices::readReportTimeoutMs) == SyncReportFormat::inputReportId)
            return true;

        if (!devices.getDeviceInfo (deviceId).has_value())
            return false;

        juce::Thread::sleep (1);
    }

    return false;
}
