#include "audio/CommsInputDevice.h"

CommsInputDevice::CommsInputDevice (HidDevices& hid)
    : hidDevices (hid)
{
    targetConnection = commsTarget.changed.connect ([this] (int id)
                                                    { onTargetChanged (id); });
}

CommsInputDevice::~CommsInputDevice()
{
    stopTimer();
}

bool CommsInputDevice::isOpen() const
{
    return false;
}

void CommsInputDevice::timerCallback()
{
    // Without an endpoint back end there is nothing to open: stop retrying until the
    // target changes again.
    stopTimer();
}

void CommsInputDevice::onTargetChanged (int id)
{
    juce::ignoreUnused (hidDevices);
    available.set (false);
    minDb.set (0.0f);
    maxDb.set (0.0f);

    if (id == -1)
        stopTimer();
}
