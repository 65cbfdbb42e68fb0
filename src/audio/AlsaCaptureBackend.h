#pragma once

#include "audio/CaptureVolumePlatform.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace CaptureVolume::Platform
{
/** Where the Linux backend looks for sound cards. */
struct AlsaPaths
{
    juce::File procAsound{"/proc/asound"};
    juce::File sysfs{"/sys"};
};

/** Returns the number of the ALSA card that captures for the USB device of a HID interface:
    among <procAsound>/cardN in card order, the first whose usbid is the device's vendor and
    product, that has a capture device (a pcm...c entry) and, when the device's sibling
    interface is known, that sits on the same USB device (<sysfs>/class/sound/cardN leads to
    an interface of it), so that two units of one model each find their own card. */
std::optional<int> findCaptureCard (const AlsaPaths& paths, const HidDeviceInfo& device);

/** The Linux backend: finds the card with findCaptureCard and drives the capture volume of
    its mixer (the first active element with a capture volume in dB) from a thread of its own. */
class AlsaBackend final : public Backend
{
public:
    /** Uses the standard paths. */
    AlsaBackend() = default;
    /** Uses the given paths. */
    explicit AlsaBackend (AlsaPaths paths);

    std::unique_ptr<Control> openControl (const HidDeviceInfo& device) override;

private:
    AlsaPaths paths;
};
} // namespace CaptureVolume::Platform
