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

void setMediaOutEnd (ZantorInfo::MediaFileInfo& file, float value, bool keepFade)
{
    const float fadeOut = juce::jmax (0.0f, file.mediaOutEnd.get() - file.mediaOutStart.get());
    if (file.mediaInStart.get() > value)
        file.mediaInStart.set (value);
    file.mediaOutEnd.set (value);
    if (keepFade)
        setMediaOutStart (file, value - fadeOut);
}

void setMediaOutStart (ZantorInfo::MediaFileInfo& file, float value)
{
    const float point = withinClip (file, value);
    file.mediaOutStart.set (point);
    if (file.mediaInEnd.get() > point)
        file.mediaInEnd.set (point);
}

void setMediaInEnd (ZantorInfo::MediaFileInfo& file, float value)
{
    const float point = withinClip (file, value);
    file.mediaInEnd.set (point);
    if (point > file.mediaOutStart.get())
        file.mediaOutStart.set (point);
}

void setMediaInStart (ZantorInfo::MediaFileInfo& file, float value, bool keepFade)
{
    const float fadeIn = juce::jmax (0.0f, file.mediaInEnd.get() - file.mediaInStart.get());
    if (value > file.mediaOutEnd.get())
        setMediaOutEnd (file, value, true);
    file.mediaInStart.set (value);
    if (keepFade)
        setMediaInEnd (file, value + fadeIn);
}
