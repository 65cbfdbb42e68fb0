#include "ui/shell/CorvaneApplication.h"

#include "core/ApplicationFolders.h"

const juce::String CorvaneApplication::getApplicationName()
{
    return applicationName;
}

const juce::String CorvaneApplication::getApplicationVersion()
{
    return "0.1.0";
}

bool CorvaneApplication::moreThanOneInstanceAllowed()
{
    // A second copy waits on the application's own named lock instead.
    return true;
}

void CorvaneApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void CorvaneApplication::shutdown()
{
    mainWindow.reset();
}

void CorvaneApplication::systemRequestedQuit()
{
    quit();
}

void CorvaneApplication::anotherInstanceStarted (const juce::String&)
{
}
