#pragma once

#include "devices/WirelessDevice.h"

/** Program-side object of the Varnel and Pellan3 receivers. */
class VarnelRx : public WirelessDevice
{
public:
    /** Output routing: 0 split, 1 merged, 2 safety channel, 3 to 7 the timecode variants. */
    enum RoutingType : int32_t
    {
        routingSplit = 0,
        routingMerged = 1,
        routingSafetyChannel = 2
    };

    /** Timecode frame rate: 23.976, 24, 25, 29.97 drop-frame, 29.97, 30 fps. */
    enum FrameRate : int32_t
    {
        fps23976 = 0,
        fps24 = 1,
        fps25 = 2,
        fps2997Drop = 3,
        fps2997 = 4,
        fps30 = 5
    };
};
