#pragma once

// What a device's audio input needs of the computer: the volume control of the capture
// endpoint that belongs to a connected USB device. The Linux implementation drives the
// card's ALSA mixer from a thread of its own; tests use an in-process one.

#include "transport/hid/HidDeviceInfo.h"

#include <memory>
#include <optional>

namespace CaptureVolume
{
/** The volume range of a capture endpoint, in dB. */
struct Range
{
    float minDb = 0.0f;
    float maxDb = 0.0f;
    float stepDb = 0.0f;
};

namespace Platform
{
/** Where a volume control stands. */
enum class State
{
    opening,          ///< still being opened; ask again later
    open,             ///< the range and levels are known and levels can be set
    noHardwareVolume, ///< the endpoint exists but has no usable capture volume (it stays so)
    gone              ///< the endpoint went away or could not be opened
};

/** The volume control of one capture endpoint. Every member is called on the message thread
    and returns at once: whatever waits for the hardware happens elsewhere.
    Channel 0 is the whole input (every channel); 1 and up are single channels of a
    multichannel input, and a channel the endpoint lacks counts as the whole input. */
class Control
{
public:
    virtual ~Control() = default;

    /** Returns where the control stands now. */
    virtual State getState() = 0;

    /** Returns the volume range; meaningful while open. */
    virtual Range getRange() = 0;

    /** Returns the channel's current level in dB; nothing while not open. */
    virtual std::optional<float> getLevel (int channel) = 0;

    /** Sets the channel's level in dB (the endpoint rounds it to its steps); false while
        not open. */
    virtual bool setLevel (int channel, float dB) = 0;
};

/** The computer's capture endpoints. */
class Backend
{
public:
    virtual ~Backend() = default;

    /** Returns the volume control of the capture endpoint on the USB device that the HID
        interface belongs to; nullptr when that device has no capture endpoint. */
    virtual std::unique_ptr<Control> openControl (const HidDeviceInfo& device) = 0;

    /** Returns the backend of this computer (ALSA, at the standard paths). */
    static Backend& system();
};
} // namespace Platform
} // namespace CaptureVolume
