/*
 * Assembles the top-level window in a fixed order: the title bar's look-and-feel first, then the
 * main component as owned content, then position, visibility and the repaint on a colour change.
 * The title bar, the content and the window share frameColour, so one change to it reaches all
 * three. Teardown cuts the signal first, then drops the content and last the look-and-feel. The
 * close button goes to the quit callback or, without one, to the running application.
 */
#include "ui/shell/MainWindow.h"

#include "core/ConsoleSyncRecords.h"
#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/shell/CorvaneLookAndFeelWithTitlebar.h"
#include "ui/shell/MainComponent.h"

CorvaneApplication::MainWindow::MainWindow (const juce::String& title, CorvaneEngine& corvaneEngine, OutputDeviceWatcher& outputDeviceWatcher,
                                            ApplicationSettings& applicationSettings, sigslot::signal<>& restart, std::function<void()> quitAction)
    : DocumentWindow (title, AppColours::get (2), DocumentWindow::allButtons, true)
    , engine (corvaneEngine)
    , settings (applicationSettings)
    , quit (std::move (quitAction))
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    titleBarLookAndFeel = std::make_unique<CorvaneLookAndFeelWithTitlebar> (frameColour, engine.backRequested, engine.appSettingsShown,
                                                                            engine.halvexUIMode, engine.getConsoleRecords().currentShow,
                                                                            engine.selectedDevice, engine.pageDevice, engine.interfaceEnabled);
    setLookAndFeel (titleBarLookAndFeel.get());

    setWantsKeyboardFocus (false);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);

    auto& session = engine.getSession();
    mainComponent = new MainComponent (engine, session, settings, outputDeviceWatcher, modalWindowShown, restart,
                                       engine.getConsoleRecords(), frameColour);
    // With true the window takes its size from the content, so the width and height used for
    // centring below are already the final ones.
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
    // Deletes the content now. Left to the base class destructor it would go after frameColour and
    // modalWindowShown, which it uses.
    clearContentComponent();
    mainComponent = nullptr;

    // The title bar's panel goes with the look-and-feel that made it.
    if (&getLookAndFeel() == titleBarLookAndFeel.get())
        setLookAndFeel (nullptr);
    titleBarLookAndFeel.reset();
}

void CorvaneApplication::MainWindow::closeButtonPressed()
{
    if (quit)
        quit();
    else if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}
