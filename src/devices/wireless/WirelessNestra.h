#pragma once

#include "devices/WirelessDevice.h"

#include <atomic>

/** Whether a unit sits in its charging case, and the case's serial number (parameter 32:
    byte 0 = 1 in a case, bytes 1 to 4 the case serial, little-endian). The case does not
    change while the unit is connected, so only the first ten successful reads are made. */
class WirelessNestra
{
public:
    static constexpr uint8_t parameterId = 32;
    static constexpr int64_t readsWanted = 10;

    explicit WirelessNestra (WirelessDevice* unit);

    Property_Base<bool> nestraConnected{false};
    /** Eight upper-case hexadecimal digits; empty when not in a case or the case reports 0. */
    Property_Base<juce::String> nestraSerial;
    std::atomic<int64_t> nestraReadCount{0};

    /** Reads parameter 32 into connected and serial; false when the read failed. */
    bool readNestraInfo (bool& connected, juce::String& serial);
    /** Reads and delivers (posted unless synchronous) during the first ten successful
        reads; afterwards true without traffic. */
    bool refreshNestra (bool synchronous);

private:
    void deliver (bool connected, const juce::String& serial);

    WirelessDevice* unit;
};
