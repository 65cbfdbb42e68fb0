#include "switcher/Zantor.h"

Zantor::Zantor (HidDevices& hid, ZantorDevices* d)
    : hidDevices (hid)
    , devices (d)
{
    juce::ignoreUnused (hidDevices, timeoutReported);
    connectionReady.connect ([this]
                             { connected.set (true); });
    connectionFailed.connect ([this] (const juce::String&)
                              { connected.set (false); });
}

Zantor::~Zantor() = default;
