#include "ui/shell/MainWindow.h"

MainWindow::MainWindow (const juce::String& name, CorvaneEngine& corvaneEngine, ApplicationSettings& applicationSettings,
                        sigslot::signal<>& restartSignal)
    : DocumentWindow (name, juce::Colours::black, DocumentWindow::allButtons)
    , engine (corvaneEngine)
    , settings (applicationSettings)
    , restart (restartSignal)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    setResizeLimits (800, 600, 10000, 10000);
    centreWithSize (1280, 800);
    setVisible (true);
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
