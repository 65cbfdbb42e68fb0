#pragma once

#include "sync/Signals.h"
#include "transport/usb/UsbPlatform.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace Usb
{
namespace Platform
{
/** A detector of present USB devices: reports each device that arrives or leaves. */
class DetectorImpl
{
public:
    sigslot::signal<const Device&> deviceAdded;
    sigslot::signal<const Device&> deviceRemoved;

    virtual ~DetectorImpl() = default;

    /** Returns the devices present at the last look, in enumeration order. */
    virtual const std::vector<Device>& getDevices() const = 0;
};
} // namespace Platform

/** Looks at the present USB devices every second and reports the differences. Devices
    present at construction are listed but never reported as added. When the platform
    announces USB device changes, it looks only when told and never polls. */
class Detector final : public Platform::DetectorImpl, public juce::Timer, private juce::AsyncUpdater
{
public:
    /** Follows the backend's change notices, lists the present devices through backend (which
        must outlive the detector) and, when there are no notices, starts looking every periodMs. */
    explicit Detector (Platform::Backend& backend = Platform::Backend::system(), int periodMs = 1000);
    ~Detector() override;

    /** Returns true when the platform's notices drive the detection instead of the timer. */
    bool followsNotices() const noexcept { return changeWatch != nullptr; }

    const std::vector<Device>& getDevices() const override { return devices; }

    /** One detection step: all removals of the step, then all arrivals, each after the list
        has been replaced; nothing when the same devices come in the same order. */
    void timerCallback() override;

private:
    /** A change notice: one detection step. */
    void handleAsyncUpdate() override { timerCallback(); }

    Platform::Backend& backend;
    std::unique_ptr<ChangeWatch> changeWatch;
    std::vector<Device> devices;
};
} // namespace Usb
