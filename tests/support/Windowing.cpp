#include "Windowing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
namespace
{
juce::JUCEApplicationBase* noApplicationInstance()
{
    return nullptr;
}
} // namespace

void startWindowingAsAnApplication()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return;

    // JUCE installs the handlers only when its windowing starts inside an application.
    juce::JUCEApplicationBase::createInstance = &noApplicationInstance;
    juce::Desktop::getInstance().getDisplays();
    juce::JUCEApplicationBase::createInstance = nullptr;
}
} // namespace testing_support
