#include "switcher/MediaMetaDataBridge.h"

#include "switcher/ZantorNames.h"
#include "switcher/ZantorOscUtilities.h"
#include "sync/JsonTextLimits.h"

MediaMetaDataBridge::MediaMetaDataBridge (Property_Base<Map>* p, Osc::Connection* c)
    : property (p)
    , connection (c)
    , changeConnection (p->changed.connect ([this] (const Map& map)
                                            { sendMediaMeta (map); }))
{
}

juce::OSCMessage MediaMetaDataBridge::makeMessage (const Map& map)
{
    juce::OSCMessage message{juce::OSCAddressPattern (zantor_names::mediaMetaAddress)};
    for (const auto& [key, value] : map)
    {
        message.addString (key);
        message.addString (juce::JSON::toString (value, true, 15));
    }
    return message;
}

void MediaMetaDataBridge::sendMediaMeta (Map map)
{
    connection->send (makeMessage (map));
}

juce::var MediaMetaDataBridge::parseValue (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    // The framework's reader overflows on long digit runs and makes infinities of extreme
    // exponents: such values are refused with the deep ones.
    if (!jsonNestingWithin (utf8, size, maxValueNesting) || !jsonNumbersArePlain (utf8, size, maxValueNumberLength))
        return {};
    // Any JSON value, not only an object or array (void when the text is not JSON).
    return juce::JSON::fromString (text);
}

void MediaMetaDataBridge::handleMediaMeta (const juce::OSCMessage& message)
{
    const sigslot::connection_blocker block (changeConnection);
    Map map;
    // Pairs by position; a key without a value (an odd count) is dropped.
    for (int i = 0; i + 1 < message.size(); i += 2)
        map[getStringArgument (message, i)] = parseValue (getStringArgument (message, i + 1));
    property->set (map);
}
