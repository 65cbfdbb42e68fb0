#pragma once

// What a channel configuration page shows in its editor area, shared by the page and the
// controls that open the editors.

#include "ui/console/channel/ChannelViewTypes.h"

#include <cstdint>

/** What the source processing page shows; basic or advanced is a flag of its own. */
enum class SrcProcMode : int32_t
{
    Processing = 0,
    Effects = 1,
    Presets = 2
};
