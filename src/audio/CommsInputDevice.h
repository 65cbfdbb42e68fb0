#pragma once

// The audio input of a connected device (its USB capture endpoint), used for the device's
// input-level control and meters. The session keeps two per slot and points them at the
// slot's device with commsTarget.

#include "audio/CaptureVolumePlatform.h"
#include "devices/CommsTargeteable.h"
#include "sync/Property.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>

class HidDevices;

class CommsInputDevice : public juce::Timer,
                         public CommsTargeteable
{
public:
    /** Period of the opening retries and of following the level. */
    static constexpr int pollIntervalMs = 200;

    /** Follows commsTarget: every change closes the endpoint and clears the range; a new
        target is opened through the backend (the computer's own by default). */
    explicit CommsInputDevice (HidDevices& hidDevices,
                               CaptureVolume::Platform::Backend& backend = CaptureVolume::Platform::Backend::system());
    ~CommsInputDevice() override;

    /** The input channel the object serves: 0 the device's input, 1 and 2 the two inputs of
        a two-channel interface. */
    Property_Base<uint8_t> channel{0};
    /** The input volume level in dB; setting it while open sets the endpoint's volume. */
    Property_Base<float> levelDb{0.0f};
    /** The volume range in dB. */
    Property_Base<float> minDb{0.0f};
    Property_Base<float> maxDb{0.0f};
    /** The volume step in dB. */
    Property_Base<float> stepDb{1.0f};
    /** True while the volume control is open and the endpoint has hardware volume. */
    Property_Base<bool> available{false};

    /** Returns true when a target is set and its capture endpoint's volume control is open. */
    bool isOpen() const;

    /** Replaces the backend (as tests do): the endpoint is closed and, while a target is
        set, opened again through the new one. */
    void setBackend (CaptureVolume::Platform::Backend& backend);

    /** Opens the endpoint while it is not open, then follows its level. */
    void timerCallback() override;

private:
    class Impl;

    void onTargetChanged (int id);
    void refresh();

    HidDevices& hidDevices;
    std::unique_ptr<Impl> impl;
    sigslot::scoped_connection levelConnection;
    sigslot::scoped_connection targetConnection;
};
