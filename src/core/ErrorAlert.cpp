#include "core/ErrorAlert.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class SystemErrorAlert final : public ErrorAlert
{
public:
    void show (const juce::String& title, const juce::String& message, std::function<void()> onClosed) override
    {
        // Logged as well: someone who started the program from a terminal sees why it quit.
        juce::Logger::writeToLog (title + ": " + message);

        // Asynchronous, so start-up returns to the message loop instead of nesting one.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK", nullptr,
                                                juce::ModalCallbackFunction::create ([onClosed = std::move (onClosed)] (int)
                                                                                     {
                                                                                         if (onClosed)
                                                                                             onClosed(); }));
    }
};
} // namespace

ErrorAlert& ErrorAlert::system()
{
    static SystemErrorAlert alert;
    return alert;
}
