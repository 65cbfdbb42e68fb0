#include "ui/shell/MainWindow.h"

MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name, juce::Colours::black, DocumentWindow::allButtons)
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
