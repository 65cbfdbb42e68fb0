#pragma once

#include "core/ApplicationWithLifeCycleSupport.h"
#include "ui/shell/MainWindow.h"

#include <memory>

/** The application object: builds the application's long-lived objects on start and
    deletes them in reverse order on quit. */
class CorvaneApplication final : public ApplicationWithLifeCycleSupport
{
public:
    CorvaneApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

private:
    std::unique_ptr<MainWindow> mainWindow;
};
