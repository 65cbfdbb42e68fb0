// Version texts from a switcher (its "sw_version", its update manifest's "full-version")
// and the update manifest itself come over the network. Two texts, split at the first line
// end: reading and comparing them must neither crash nor order them both ways.
#include "sync/BoundedXml.h"
#include "update/FirmwareDataOTA.h"
#include "update/ZantorFirmwareUpdater.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Texts from a peer are UTF-8 (the framework asserts on other bytes).
    const auto* chars = reinterpret_cast<const char*> (data);
    if (std::memchr (chars, 0, size) != nullptr || !isValidUtf8 (chars, size))
        return 0;
    const auto text = juce::String::fromUTF8 (chars, (int)size);
    const auto a = text.upToFirstOccurrenceOf ("\n", false, false);
    const auto b = text.fromFirstOccurrenceOf ("\n", false, false);

    ZantorVersion version;
    if (parseVersionAndBuild (a, version) && juce::StringArray::fromTokens (a, ".", "").size() < 3)
        __builtin_trap();
    if (isZantorVersionOlder (a, a))
        __builtin_trap(); // nothing is older than itself
    if (isZantorVersionOlder (a, b) && isZantorVersionOlder (b, a))
        __builtin_trap();
    (void)isLegacyZantorVersion (a);
    (void)isZantorFirmwareOutdated (b);

    // The manifest reader: a JSON object or nothing.
    const auto json = parseManifestJson (text);
    (void)json.isObject();
    return 0;
}
