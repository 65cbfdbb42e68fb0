// The framework's X declarations come with its own header only when asked for first; this
// file is alone in its folder, so no other source is built after them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "ui/shell/x11/QueuedInputWatch.h"

#include "sync/ThreadChecks.h"

namespace
{
/** Returns the framework's X connection, nullptr without one. */
::Display* frameworkDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
} // namespace

QueuedInputWatch::QueuedInputWatch()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (frameworkDisplay() != nullptr)
        startTimer (checkIntervalMs);
}

QueuedInputWatch::~QueuedInputWatch()
{
    stopTimer();
}

void QueuedInputWatch::timerCallback()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;
    int queued = 0, connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto& x = *juce::X11Symbols::getInstance();
        // Only what Xlib holds already: looking must not read the socket itself.
        queued = x.xEventsQueued (display, QueuedAlready);
        connection = x.xConnectionNumber (display);
    }
    if (queued <= 0)
        return;
    ++handOvers;
    // The handler the framework runs when the socket is readable: it takes every queued event.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
}
