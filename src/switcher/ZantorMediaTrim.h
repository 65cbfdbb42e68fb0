#pragma once

// The four trim and fade points of a media-file slot (fractions of the clip, 0 to 1) are
// moved by MediaFileInfo's setters, defined beside this header: each moves one point and
// pushes or pulls the others so that start <= fade-in end <= fade-out start <= end holds
// whenever it held before.

#include "switcher/ZantorInfo.h"
