#include "audio/export/AudioExporter.h"

namespace
{
constexpr int maxBlock = 32768;
}

AudioExporter::AudioExporter (juce::TimeSliceThread& timeSliceThread, juce::AudioFormatManager& formats)
    : thread (timeSliceThread)
    , formatManager (formats)
    , workBuffer (2, maxBlock)
    , interleaved ((size_t)maxBlock * 2, 0.0f)
{
}

AudioExporter::~AudioExporter()
{
    thread.removeTimeSliceClient (this);
}

int AudioExporter::useTimeSlice()
{
    if (step.load() == Idle)
        return -1;
    return 0;
}
