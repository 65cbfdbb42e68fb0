#pragma once

// The four trim and fade points of a media-file slot (fractions of the clip, 0 to 1) and
// the setters the envelope editors call while a handle is dragged: each moves one point
// and pushes or pulls the others so that start <= fade-in end <= fade-out start <= end
// holds whenever it held before.

#include "switcher/ZantorInfo.h"

/** Moves the end; with keepFade the fade-out keeps its length. Pulls the start down to it. */
void setMediaOutEnd (ZantorInfo::MediaFileInfo& file, float value, bool keepFade);

/** Moves the fade-out start, kept between the start and the end; pulls the fade-in end. */
void setMediaOutStart (ZantorInfo::MediaFileInfo& file, float value);

/** Moves the fade-in end, kept between the start and the end; pushes the fade-out start. */
void setMediaInEnd (ZantorInfo::MediaFileInfo& file, float value);

/** Moves the start (pushing the end when it passes it); with keepFade the fade-in keeps
    its length. */
void setMediaInStart (ZantorInfo::MediaFileInfo& file, float value, bool keepFade);
