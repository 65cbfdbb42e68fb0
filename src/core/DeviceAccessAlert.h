#pragma once

#include "sync/Signals.h"

#include <juce_core/juce_core.h>

class ErrorAlert;
class HidDevices;

/** Tells the user, without blocking, about each device the registry reports as refused to
    this user: which device it is and how to install the udev rule that gives access. The
    registry reports an interface once while it stays plugged in, so the message does not
    come back with every scan. Message thread only. */
class DeviceAccessAlert
{
public:
    /** Listens to the registry until destroyed; neither argument is owned. */
    DeviceAccessAlert (HidDevices& devices, ErrorAlert& alert);

    /** Returns the title of the message. */
    static juce::String title();

    /** Returns the message shown for a device of this model name. */
    static juce::String messageFor (const juce::String& deviceName);

private:
    ErrorAlert& alert;
    sigslot::scoped_connection refused;
};
