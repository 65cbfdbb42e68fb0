// A USB stick's boot sector is whatever its last writer put there, and mount points are
// named by whoever mounted the volume: reading either must never crash or read out of bounds.
#include "transport/usb/MountTable.h"
#include "transport/usb/VolumeSerial.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The sector read exactly as the device gave it, and as a short read.
    std::vector<uint8_t> sector (data, data + size);
    (void)volumeSerialFromBootSector (sector.data(), sector.size());
    if (size >= 512)
        (void)volumeSerialFromBootSector (sector.data(), 512);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int)size);
    for (const auto& entry : parseMountInfo (text))
        (void)isNetworkFileSystem (entry.fileSystem, entry.source);
    (void)decodeMountField (text);
    (void)volumeSerialFromUuid (text);
    return 0;
}
