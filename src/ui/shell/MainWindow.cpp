#include "ui/shell/MainWindow.h"

#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/shell/MainComponent.h"

CorvaneApplication::MainWindow::MainWindow (const juce::String& title, CorvaneEngine& corvaneEngine, OutputDeviceWatcher& outputDeviceWatcher,
                                            ApplicationSettings& applicationSettings, sigslot::signal<>& restart, std::function<void()> quitAction)
    : DocumentWindow (title, AppColours::get (2), DocumentWindow::allButtons, true)
    , engine (corvaneEngine)
    , settings (applicationSettings)
    , quit (std::move (quitAction))
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // The title bar's own look-and-feel (drawn in frameColour, with the back, settings and
    // show buttons) becomes this window's here; until then the application's default draws it.

    setWantsKeyboardFocus (false);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);

    auto& session = engine.getSession();
    mainComponent = new MainComponent (engine, session, settings, outputDeviceWatcher, modalWindowShown, restart,
                                       engine.getConsoleRecords(), frameColour);
    setContentOwned (mainComponent, true);

    centreWithSize (getWidth(), getHeight());
    setVisible (true);

    frameColourConnection = frameColour.changed.connect ([this] (juce::Colour)
                                                         { repaint(); });
}

CorvaneApplication::MainWindow::~MainWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    frameColourConnection.disconnect();
    clearContentComponent();
    mainComponent = nullptr;
}

void CorvaneApplication::MainWindow::closeButtonPressed()
{
    if (quit)
        quit();
    else if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}
