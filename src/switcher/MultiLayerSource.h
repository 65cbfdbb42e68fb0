#pragma once

#include <cstdint>

/** What feeds a scene layer, a video input's keyed-out area or a layout element. */
struct MultiLayerSource
{
    /** The kind of source; travels as the layer-source text. */
    enum Type : int32_t
    {
        none = 0,
        videoInput = 1,
        mediaButton = 2,
        mediaFile = 3
    };
};
