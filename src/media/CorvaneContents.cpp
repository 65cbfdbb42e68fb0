#include "media/CorvaneContents.h"

CorvaneContents::CorvaneContents (juce::AudioFormatManager& formats)
    : juce::Thread ("Corvane Contents")
    , formatManager (formats)
{
}

CorvaneContents::~CorvaneContents()
{
    stopThread (2000);
}

std::vector<RecordingEntry> CorvaneContents::getEntries() const
{
    std::lock_guard<std::mutex> guard (entriesMutex);
    return entries;
}

void CorvaneContents::run()
{
}
