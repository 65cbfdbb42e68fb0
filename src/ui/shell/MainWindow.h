#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The application's top-level window; closing it quits the application. */
class MainWindow final : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name);

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
