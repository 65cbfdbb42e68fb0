#include "transport/hid/ReadSyncReport.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/SyncReportFormat.h"

namespace
{
/** What HidDevices::readReport gives when the device has no open port. */
constexpr uint8_t noOpenPort = 0;
/** What it gives when nothing arrived (or the port is closing). */
constexpr uint8_t noReport = 255;
} // namespace

bool readSyncReport (uint8_t* buffer, int deviceId, HidDevices& devices, int windowMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    // Unsigned difference: correct across the counter's wrap.
    while (juce::Time::getMillisecondCounter() - start < (uint32_t)windowMs)
    {
        buffer[0] = 0;
        const auto readStart = juce::Time::getMillisecondCounterHiRes();
        const auto reportId = devices.readReport (deviceId, buffer, HidDevices::readReportTimeoutMs);
        if (reportId == SyncReportFormat::inputReportId)
            return true;

        if (!devices.getDeviceInfo (deviceId).has_value())
            return false;

        // A read that waited for a report, or took another one, is followed by the next at
        // once: a nap here delays every reply by a millisecond. Only a read that came back
        // empty without waiting (a port not open, or closing) is not repeated in a busy loop.
        const bool tookAnother = reportId != noReport && reportId != noOpenPort;
        const bool waited = juce::Time::getMillisecondCounterHiRes() - readStart >= HidDevices::readReportTimeoutMs;
        if (!tookAnother && !waited)
            juce::Thread::sleep (1);
    }

    return false;
}
