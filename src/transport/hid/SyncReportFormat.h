#pragma once

#include <cstddef>
#include <cstdint>

/** The framing of console sync messages in HID reports: each report carries 255 data bytes
    (the report id travels separately); the first report of a message starts with the
    message length as an unsigned 32-bit little-endian number, the rest is message data,
    and the last report of a message is padded with zeros. */
namespace SyncReportFormat
{
/** Data bytes of every report. */
constexpr size_t reportSize = 255;
/** Bytes of the length field at the start of a message's first report. */
constexpr size_t lengthFieldSize = 4;
/** Message bytes a first report can carry. */
constexpr size_t firstReportPayload = reportSize - lengthFieldSize;
/** Report id of reports from the application to the console. */
constexpr uint8_t outputReportId = 3;
/** Report id of reports from the console to the application. */
constexpr uint8_t inputReportId = 4;

/** Returns the number of reports a message of this length takes (0 for an empty one). */
constexpr size_t reportsForMessage (size_t length) noexcept
{
    if (length == 0)
        return 0;
    if (length <= firstReportPayload)
        return 1;
    return 1 + (length - firstReportPayload + reportSize - 1) / reportSize;
}
} // namespace SyncReportFormat
