#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Shows the messages that stop the application's start, and warnings that need the
    user's action (a device this user may not open). The application shows them through
    this seam so that tests read the text without a modal loop and a display. */
class ErrorAlert
{
public:
    virtual ~ErrorAlert() = default;

    /** Shows a message box with one "OK" button without waiting for it; calls `onClosed`
        (when given) once the user closed it. */
    virtual void show (const juce::String& title, const juce::String& message, std::function<void()> onClosed) = 0;

    /** Returns the alert that shows a real message box (and logs the text to stderr). */
    static ErrorAlert& system();
};
