// The update manifests come over the network. Reading them must neither crash nor recurse
// without bound, whatever the text.
#include "sync/BoundedXml.h"
#include "update/FirmwareDataOTA.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The manifests are read as UTF-8 text; the framework asserts on other bytes, and its
    // report on each input would drown the run.
    const auto* chars = reinterpret_cast<const char*> (data);
    if (std::memchr (chars, 0, size) != nullptr || !isValidUtf8 (chars, size))
        return 0;
    const auto text = juce::String::fromUTF8 (chars, (int)size);

    FirmwareDataOTA catalogue (true, text, text, text, (size & 1) != 0, (size & 2) != 0);
    for (uint16_t type : {21, 46, 48, 56, 68, 79, 84, 99, 105, 120})
        (void)catalogue.getAvailableVersion (type);

    (void)parseConsoleOsManifest (false, 48, text);
    (void)parseConsoleOsManifest (true, 56, text);
    return 0;
}
