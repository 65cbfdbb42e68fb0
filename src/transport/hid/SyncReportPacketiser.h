#pragma once

#include "transport/hid/SyncReportFormat.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Cuts outgoing sync messages into 255-byte reports (see SyncReportFormat). Used on one
    thread only; reuses one report buffer. */
class SyncReportPacketiser
{
public:
    SyncReportPacketiser();

    /** Receives each finished report, exactly 255 bytes, in order. */
    std::function<void (juce::MemoryBlock)> onReport;

    /** Cuts one message into reports; an empty message, or one whose length does not fit
        the 32-bit length field, produces nothing. */
    void write (const void* data, size_t size);

    /** Cuts one message into reports. */
    void write (const juce::MemoryBlock& message) { write (message.getData(), message.getSize()); }

private:
    juce::MemoryOutputStream report;
};
