/*
 * Rebuilds whole messages from fixed-size reports by counting bytes. While expectedLength is zero,
 * the next report is taken as the start of a message; addReport then collects data until the count
 * is met and deliver hands it over.
 */
#include "transport/hid/SyncReportAssembler.h"

#include <algorithm>
#include <cstdint>

SyncReportAssembler::SyncReportAssembler (size_t maxLength)
    : maxMessageLength (maxLength)
    , message (256)
{
}

void SyncReportAssembler::reset()
{
    expectedLength = 0;
    message.reset();
}

void SyncReportAssembler::addReport (const void* data, size_t size)
{
    using namespace SyncReportFormat;

    uint8_t report[reportSize] = {};
    std::copy_n (static_cast<const uint8_t*> (data), std::min (size, reportSize), report);

    size_t readPosition = 0;

    if (expectedLength == 0)
    {
        const auto announced = (uint32_t)report[0] | ((uint32_t)report[1] << 8) | ((uint32_t)report[2] << 16) | ((uint32_t)report[3] << 24);

        if (announced > maxMessageLength)
        {
            reset();
            if (onOversized != nullptr)
                onOversized (announced);
            return;
        }

        message.reset();
        message.preallocate (announced);
        readPosition = lengthFieldSize;

        if (announced == 0)
        {
            deliver();
            return;
        }

        expectedLength = announced;
    }

    // Capping at the bytes still wanted drops the zero padding: a 300-byte message takes 251 bytes
    // from its first report and 49 from its second.
    const auto wanted = expectedLength - message.getDataSize();
    const auto chunk = std::min (wanted, reportSize - readPosition);
    message.write (report + readPosition, chunk);

    if (message.getDataSize() == expectedLength)
        deliver();
}

void SyncReportAssembler::deliver()
{
    // The bytes are copied out and the state cleared before the callback, so onMessage can call
    // addReport or reset without disturbing this message.
    juce::MemoryBlock whole (message.getData(), message.getDataSize());
    expectedLength = 0;
    message.reset();

    if (onMessage != nullptr)
        onMessage (std::move (whole));
}
