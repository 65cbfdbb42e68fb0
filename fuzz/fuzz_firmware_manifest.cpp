// The update manifests come over the network. Reading them must neither crash nor recurse
// without bound, whatever the text.
#include "update/FirmwareDataOTA.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int)size);

    FirmwareDataOTA catalogue (true, text, text, text, (size & 1) != 0, (size & 2) != 0);
    for (uint16_t type : {21, 46, 48, 56, 68, 79, 84, 99, 105, 120})
        (void)catalogue.getAvailableVersion (type);

    (void)parseConsoleOsManifest (false, 48, text);
    (void)parseConsoleOsManifest (true, 56, text);
    return 0;
}
