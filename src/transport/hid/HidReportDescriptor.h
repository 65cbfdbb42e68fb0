#pragma once

#include <cstddef>
#include <cstdint>

/** What the HID layer needs to know from a report descriptor. */
struct HidReportDescriptorSummary
{
    /** Usage page of the first top-level collection; 0xFFFF when there is none. */
    uint16_t usagePage = 0xFFFF;
    /** True when the descriptor declares report ids, so every report starts with one. */
    bool numberedReports = false;
    /** Longest output report in bytes plus the report id byte; 0 when there are none. */
    uint32_t outputReportLength = 0;
    /** Longest input report in bytes plus the report id byte; 0 when there are none. */
    uint32_t inputReportLength = 0;
};

/** Parses a raw HID report descriptor; a truncated descriptor yields what was read so far. */
HidReportDescriptorSummary parseHidReportDescriptor (const uint8_t* data, size_t size);
