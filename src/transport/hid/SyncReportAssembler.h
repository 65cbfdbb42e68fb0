#pragma once

#include "transport/hid/SyncReportFormat.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Joins incoming 255-byte sync reports into whole messages (see SyncReportFormat). Used on
    one thread only.

    The only start marker is the assembler's own count, so a report that begins a message
    is recognised only because no message is in progress. The announced length comes from
    the device: above maxMessageLength the report is dropped, the assembler starts afresh
    and onOversized is told, so that the caller can ask for the whole state again. */
class SyncReportAssembler
{
public:
    /** Largest message accepted by default: far above a whole console state. */
    static constexpr size_t defaultMaxMessageLength = 16u * 1024u * 1024u;

    /** Makes an assembler that refuses messages longer than maxLength bytes. */
    explicit SyncReportAssembler (size_t maxLength = defaultMaxMessageLength);

    /** Receives each whole message (a copy), in order. */
    std::function<void (juce::MemoryBlock)> onMessage;

    /** Told when a report announced a message longer than the limit; the report was dropped. */
    std::function<void (uint32_t announcedLength)> onOversized;

    /** Joins one report. A report shorter than 255 bytes counts as zero-padded. */
    void addReport (const void* data, size_t size);

    /** Joins one report. */
    void addReport (const juce::MemoryBlock& report) { addReport (report.getData(), report.getSize()); }

    /** Forgets the message in progress. */
    void reset();

    /** The length announced for the message in progress; 0 while none is in progress. */
    size_t expectedLength = 0;

    /** Returns the bytes joined so far of the message in progress. */
    size_t bytesJoined() const noexcept { return message.getDataSize(); }

    /** Returns the largest accepted message length. */
    size_t getMaxMessageLength() const noexcept { return maxMessageLength; }

private:
    void deliver();

    const size_t maxMessageLength;
    juce::MemoryOutputStream message;
};
