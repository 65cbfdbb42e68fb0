// Firmware images in Intel HEX text come inside downloaded packages. Reading any text must
// neither crash nor read past a line, and the runs it builds must stay consistent.
#include "update/IntelHexFile.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::istringstream in (std::string (reinterpret_cast<const char*> (data), size));
    IntelHexFile file;
    in >> file;

    size_t held = 0;
    uint64_t lastEnd = 0;
    bool first = true;
    for (const auto& [start, bytes] : file.segments())
    {
        // Runs are ordered, never empty, never overlapping and never touching.
        if (bytes.empty() || (!first && (uint64_t)start <= lastEnd))
            __builtin_trap();
        first = false;
        lastEnd = (uint64_t)start + bytes.size();
        held += bytes.size();
    }
    if (held != file.size())
        __builtin_trap();
    if (file.errorCount != (uint32_t)file.errors.size() || file.warningCount != (uint32_t)file.warnings.size())
        __builtin_trap();
    return 0;
}
