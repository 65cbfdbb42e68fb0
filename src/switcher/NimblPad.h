#pragma once

#include <cstdint>

/** A media pad of the switcher: the behaviours its media slots can be played with. */
struct NimblPad
{
    /** How a pad plays its media when pressed. */
    enum PressModeType : int32_t
    {
        toggle = 0,
        hold = 1,
        oneshot = 2
    };
};
