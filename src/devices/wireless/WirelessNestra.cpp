#include "devices/wireless/WirelessNestra.h"

WirelessNestra::WirelessNestra (WirelessDevice* unit_)
    : unit (unit_)
{
}

bool WirelessNestra::readNestraInfo (bool& connected, juce::String& serial)
{
    uint8_t bytes[5] = {};
    if (!unit->readParameter (parameterId, bytes, 5))
        return false;
    connected = bytes[0] == 1;
    const auto number = (uint32_t)juce::ByteOrder::littleEndianInt (bytes + 1);
    serial = connected && number != 0 ? juce::String::toHexString ((juce::int64)number).paddedLeft ('0', 8).toUpperCase()
                                      : juce::String();
    return true;
}

bool WirelessNestra::refreshNestra (bool synchronous)
{
    if (nestraReadCount.load() >= readsWanted)
        return true;

    bool connected = false;
    juce::String serial;
    if (!readNestraInfo (connected, serial))
        return false;

    if (synchronous)
        unit->applyUnitValue ([this, connected, serial]
                              { deliver (connected, serial); });
    else
        unit->postToMessageThread ([this, connected, serial]
                                   { deliver (connected, serial); });
    ++nestraReadCount;
    return true;
}

void WirelessNestra::deliver (bool connected, const juce::String& serial)
{
    nestraConnected.set (connected);
    nestraSerial.set (serial);
}
