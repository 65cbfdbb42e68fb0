// Report descriptors come from the devices themselves: whatever bytes a device hands over
// must parse without reading past their end.
#include "transport/hid/HidReportDescriptor.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto summary = parseHidReportDescriptor (data, size);
    return summary.numberedReports ? 0 : 0;
}
