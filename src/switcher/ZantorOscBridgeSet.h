#pragma once

// A group of bridges that the switcher's remote control owns for its whole life (the audio
// sources, the audio settings, the auto-switching list). The remote control offers each
// received message to its sets in the order they were added, before its other families.

#include <juce_osc/juce_osc.h>

class ZantorOscBridgeSet
{
public:
    virtual ~ZantorOscBridgeSet() = default;

    /** Applies a received message through the set's bridges; false when it is not the set's. */
    virtual bool handleMessage (const juce::String& address, const juce::OSCMessage& message)
    {
        juce::ignoreUnused (address, message);
        return false;
    }
};
