/*
 * Moves the trim points of a media slot. The two outer setters measure the fade beside their
 * point, move the point and then, when asked to keep the fade, pass the shifted inner point to the
 * matching inner setter. The inner setters clamp to the clip and drag the opposite fade point
 * along.
 */
#include "switcher/ZantorMediaTrim.h"

namespace
{
// Clamps to the end when above it, else to the start when below it (in that order).
float withinClip (const ZantorInfo::MediaFileInfo& file, float value)
{
    if (value > file.mediaOutEnd.get())
        return file.mediaOutEnd.get();
    if (value < file.mediaInStart.get())
        return file.mediaInStart.get();
    return value;
}
} // namespace

void ZantorInfo::MediaFileInfo::setMediaOutEnd (float value, bool keepFade)
{
    const float fadeOut = juce::jmax (0.0f, mediaOutEnd.get() - mediaOutStart.get());
    if (mediaInStart.get() > value)
        mediaInStart.set (value);
    mediaOutEnd.set (value);
    if (keepFade)
        setMediaOutStart (value - fadeOut);
}

void ZantorInfo::MediaFileInfo::setMediaOutStart (float value)
{
    const float point = withinClip (*this, value);
    mediaOutStart.set (point);
    if (mediaInEnd.get() > point)
        mediaInEnd.set (point);
}

void ZantorInfo::MediaFileInfo::setMediaInEnd (float value)
{
    const float point = withinClip (*this, value);
    mediaInEnd.set (point);
    if (point > mediaOutStart.get())
        mediaOutStart.set (point);
}

void ZantorInfo::MediaFileInfo::setMediaInStart (float value, bool keepFade)
{
    // Measured before anything moves, because setMediaOutEnd below can pull the fade-in end back
    // and so change this distance.
    const float fadeIn = juce::jmax (0.0f, mediaInEnd.get() - mediaInStart.get());
    if (value > mediaOutEnd.get())
        setMediaOutEnd (value, true);
    mediaInStart.set (value);
    if (keepFade)
        setMediaInEnd (value + fadeIn);
}
