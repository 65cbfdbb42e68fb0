#pragma once

#include "sync/Property.h"

#include <cstdint>

/** Tone shaping of a microphone or console channel: three amounts from 0 to 100 and two
    switches. Moved, never copied: the new record's properties start without connections. */
struct DepthSparklePunchInfo
{
    int32_t version = 1;
    Property_Base<uint8_t> depth;
    Property_Base<uint8_t> sparkle;
    Property_Base<uint8_t> punch;
    Property_Base<bool> advanced;
    Property_Base<bool> enabled;

    DepthSparklePunchInfo() = default;
    DepthSparklePunchInfo (DepthSparklePunchInfo&&) = default;
    DepthSparklePunchInfo (const DepthSparklePunchInfo&) = delete;
    DepthSparklePunchInfo& operator= (const DepthSparklePunchInfo&) = delete;
};
