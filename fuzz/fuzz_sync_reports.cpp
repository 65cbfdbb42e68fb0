// A console's input reports are joined into messages by the assembler, whose only start
// marker is its own count and whose length field comes from the device. Whatever the
// reports, joining must neither crash nor reserve more than its limit, and every message
// it delivers must have exactly the announced length.
#include "transport/hid/SyncReportAssembler.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A small limit keeps the run's memory low; the logic is the same at 16 MiB.
    SyncReportAssembler assembler (64 * 1024);
    size_t announced = 0;

    assembler.onMessage = [&] (juce::MemoryBlock message)
    {
        if (message.getSize() != announced)
            std::abort();
    };

    for (size_t offset = 0; offset < size; offset += SyncReportFormat::reportSize)
    {
        const auto chunk = std::min (SyncReportFormat::reportSize, size - offset);
        if (assembler.expectedLength == 0)
        {
            // A short report counts as zero-padded, its length bytes included.
            uint8_t header[4] = {};
            std::copy_n (data + offset, std::min<size_t> (chunk, 4), header);
            announced = (size_t)header[0] | ((size_t)header[1] << 8) | ((size_t)header[2] << 16) | ((size_t)header[3] << 24);
        }
        assembler.addReport (data + offset, chunk);
        if (assembler.bytesJoined() > assembler.getMaxMessageLength())
            std::abort();
    }
    return 0;
}
