#pragma once

// Keeps the switcher's media metadata map and the model's copy in step through one address,
// "/mediameta", both ways: a received message replaces the whole map (stored without being
// sent back), and a change of the map that did not come from the switcher sends the whole
// map. On the wire the map is pairs of strings: a key, then its value as one-line JSON.
//
// The values are the peer's text: each is checked against the JSON limits before the
// framework's recursive reader sees it, and a refused value is stored void.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "transport/osc/Connection.h"

#include <juce_core/juce_core.h>
#include <juce_osc/juce_osc.h>

#include <unordered_map>

class MediaMetaDataBridge
{
public:
    using Map = std::unordered_map<juce::String, juce::var>;

    /** Deepest nesting of objects and arrays accepted in one received value. */
    static constexpr int maxValueNesting = 32;
    /** Longest number accepted in a received value (the framework's reader overflows past it). */
    static constexpr size_t maxValueNumberLength = 18;

    /** Connects the map's changes to sendMediaMeta; sends nothing. */
    MediaMetaDataBridge (Property_Base<Map>* property, Osc::Connection* connection);

    /** Sends the whole map: each key, then its value's JSON text (nothing queued). */
    void sendMediaMeta (Map map);

    /** Replaces the map with a received message's pairs, without sending it back. */
    void handleMediaMeta (const juce::OSCMessage& message);

    /** Returns the message that carries the map. */
    static juce::OSCMessage makeMessage (const Map& map);

    /** Returns a received value text as a value: void when it is not JSON, nests deeper
        than maxValueNesting, or holds a number with an exponent or longer than
        maxValueNumberLength. */
    static juce::var parseValue (const juce::String& text);

private:
    Property_Base<Map>* property;
    Osc::Connection* connection;
    sigslot::scoped_connection changeConnection;

    JUCE_DECLARE_NON_COPYABLE (MediaMetaDataBridge)
};
