#pragma once

#include <cstdint>

/** The high-pass filter parameter: 0 off, 1 and 2 the two filter settings. */
enum HighPassFiltrable : int32_t
{
    highPassOff = 0,
    highPass1 = 1,
    highPass2 = 2
};
