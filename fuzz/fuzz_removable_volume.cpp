// A USB stick's boot sector is whatever its last writer put there, and mount points are
// named by whoever mounted the volume: reading either must never crash or read out of bounds.
#include "sync/BoundedXml.h"
#include "transport/usb/MountTable.h"
#include "transport/usb/VolumeSerial.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The sector read exactly as the device gave it, and as a short read.
    std::vector<uint8_t> sector (data, data + size);
    (void)volumeSerialFromBootSector (sector.data(), sector.size());
    if (size >= 512)
        (void)volumeSerialFromBootSector (sector.data(), 512);

    // Texts are read as the program reads them, from UTF-8: the framework asserts on other
    // bytes, and its report on each input would drown the run.
    const auto* chars = reinterpret_cast<const char*> (data);
    if (std::memchr (chars, 0, size) != nullptr || !isValidUtf8 (chars, size))
        return 0;
    const auto text = juce::String::fromUTF8 (chars, (int)size);
    for (const auto& entry : parseMountInfo (text))
        (void)isNetworkFileSystem (entry.fileSystem, entry.source);
    (void)decodeMountField (text);
    (void)volumeSerialFromUuid (text);
    return 0;
}
