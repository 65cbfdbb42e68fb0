#pragma once

// The audio input of a connected device (its USB capture endpoint), used for the device's
// input-level control and meters. The session keeps two per slot and points them at the
// slot's device with commsTarget.

#include "devices/CommsTargeteable.h"
#include "sync/Property.h"

#include <juce_events/juce_events.h>

#include <cstdint>

class HidDevices;

class CommsInputDevice : public juce::Timer,
                         public CommsTargeteable
{
public:
    /** Follows commsTarget: every change closes the endpoint and clears the range. */
    explicit CommsInputDevice (HidDevices& hidDevices);
    ~CommsInputDevice() override;

    /** The input channel the object serves: 0 the device's input, 1 and 2 the two inputs of
        a two-channel interface. */
    Property_Base<uint8_t> channel{0};
    /** The input volume level in dB. */
    Property_Base<float> levelDb{0.0f};
    /** The volume range in dB. */
    Property_Base<float> minDb{0.0f};
    Property_Base<float> maxDb{0.0f};
    /** The volume step in dB. */
    Property_Base<float> stepDb{1.0f};
    /** True while the volume control is open and the endpoint has hardware volume. */
    Property_Base<bool> available{false};

    /** Returns true when a target is set and its capture endpoint's volume control is open.
        This platform has no capture-endpoint volume back end yet, so it is never open. */
    bool isOpen() const;

    /** Retries opening the endpoint while a target is set. */
    void timerCallback() override;

private:
    void onTargetChanged (int id);

    HidDevices& hidDevices;
    sigslot::scoped_connection targetConnection;
};
