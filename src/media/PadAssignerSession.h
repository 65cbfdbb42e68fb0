#pragma once

#include "sync/Property.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class SyncMultiClient;

/** What the pad assigner uses of the device session, declared here so that this layer
    needs nothing from the application core: the session implements it. */
class PadAssignerSession
{
public:
    virtual ~PadAssignerSession() = default;

    /** Returns the session's one console sync client; its tree is the console's state. */
    virtual SyncMultiClient& getSyncClient() = 0;

    /** Returns the property holding the path of a console's mounted storage (empty while
        none is mounted), for a device key in its 64-bit form; a static empty one for an
        unknown key. */
    virtual Property_Base<juce::String>& getConsoleDrivePath (uint64_t deviceKey) = 0;

    /** Returns the bytes free on the volume holding the folder (0 when unknown); a seam so
        that tests can make a volume full. */
    virtual juce::int64 getFreeSpace (const juce::File& folder) { return folder.getBytesFreeOnVolume(); }
};
