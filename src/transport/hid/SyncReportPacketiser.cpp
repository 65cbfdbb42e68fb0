/*
 * Splits a message into full-size reports, the first led by the length, and gives onReport its own
 * copy of each, because the one buffer is rewritten on the next pass.
 */
#include "transport/hid/SyncReportPacketiser.h"

#include <algorithm>
#include <cstdint>

SyncReportPacketiser::SyncReportPacketiser()
    : report (SyncReportFormat::reportSize)
{
}

void SyncReportPacketiser::write (const void* data, size_t size)
{
    using namespace SyncReportFormat;

    if (size == 0 || data == nullptr || (uint64_t)size > 0xFFFFFFFFull)
        return;

    const auto* bytes = static_cast<const uint8_t*> (data);
    size_t offset = 0;

    while (offset < size)
    {
        report.reset();

        size_t room = reportSize;
        if (offset == 0)
        {
            report.writeInt ((int)(uint32_t)size); // little-endian
            room = firstReportPayload;
        }

        const auto chunk = std::min (room, size - offset);
        report.write (bytes + offset, chunk);
        offset += chunk;

        // A 252-byte message leaves one byte for its second report, which gets 254 zeros here.
        report.writeRepeatedByte (0, reportSize - report.getDataSize());

        if (onReport != nullptr)
            onReport (juce::MemoryBlock (report.getData(), report.getDataSize()));
    }
}
