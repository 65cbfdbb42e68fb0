#pragma once

#include <cstdint>

/** Program-side object of the two-channel Rimbel interface. */
class Rimbel
{
public:
    /** Channel mode (parameter 0): 0 merged, 1 split, 2 stereo on input 1. */
    enum ChannelModeType : uint32_t
    {
        channelsMerged = 0,
        channelsSplit = 1,
        stereoInput1 = 2
    };
};
