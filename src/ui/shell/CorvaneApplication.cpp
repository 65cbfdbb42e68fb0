#include "ui/shell/CorvaneApplication.h"

#include "core/ApplicationFolders.h"
#include "ui/common/TypefaceRegistry.h"
#include "ui/shell/TypefaceCheck.h"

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
    // A second copy waits here, without a window, until the first one has quit.
    if (!enterSingleInstanceLock())
    {
        quit();
        return;
    }

    if (stopIfSiblingRunning())
        return;

    if (stopIfTypefacesMissing (TypefaceRegistry::system(), TypefaceRegistry::getApplicationFontFolders(),
                                *environment.errorAlert, getApplicationName(), environment.quit))
        return;

    // The sibling applications' virtual audio devices are never offered for playback.
    outputDeviceWatcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{siblingAppName (3), siblingAppName (4)});
    settings = std::make_unique<ApplicationSettings> (*outputDeviceWatcher);

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void CorvaneApplication::shutdown()
{
    mainWindow.reset();
    settings.reset();
    outputDeviceWatcher.reset();
}

void CorvaneApplication::systemRequestedQuit()
{
    quit();
}

void CorvaneApplication::anotherInstanceStarted (const juce::String&)
{
}
