#pragma once

#include "transport/hid/DriveMatcher.h"
#include "transport/usb/UsbPlatform.h"

namespace Usb
{
/** The card-reader chip many devices put their storage behind: its serial number is its
    own, not the device's. */
constexpr uint16_t cardReaderVendorId = 0x05E3;
constexpr uint16_t cardReaderProductId = 0x0764;

/** Returns false when the volume mounted at drive cannot be examined; otherwise true, with
    matched telling whether it belongs to the USB device whose serial number is expected:
    its own serial number equals it, or it sits behind the card-reader chip on the same hub
    as that device. A drive where nothing is mounted gives true with matched false. */
bool matchVolumeToDevicePath (Platform::Backend& backend, const juce::String& drive, const juce::String& expected, bool& matched);
} // namespace Usb

/** The drive matcher over a platform backend (the computer's by default). */
class UsbDriveMatcher final : public DriveMatcher
{
public:
    /** Matches through backend, which must outlive the matcher. */
    explicit UsbDriveMatcher (Usb::Platform::Backend& backend = Usb::Platform::Backend::system());

    bool matchVolumeToDevicePath (const juce::String& drive, const juce::String& expectedSerial, bool& matched) override;

    /** Returns the matcher of this computer. */
    static UsbDriveMatcher& system();

private:
    Usb::Platform::Backend& backend;
};
