#pragma once

// Screen-reader announcements ("30dB" after a gain step, and the like). Widgets announce
// through here rather than calling the framework: the framework has no accessibility backend
// on Linux, so nothing there would hear them, and tests need to hear them everywhere. The
// sink is process-wide (an announcement comes from deep inside a page, with no owner to
// pass a sink down); the product's sink forwards to the framework, and a test puts its own
// in place for a scope with ScopedSink. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace AccessibilityAnnouncer
{
/** How urgently an assistive technology should speak an announcement. */
using Priority = juce::AccessibilityHandler::AnnouncementPriority;

/** Receives every announcement: the text and its priority. */
using Sink = std::function<void (const juce::String& text, Priority priority)>;

/** Hands the text to the current sink. */
void announce (const juce::String& text, Priority priority = Priority::medium);

/** The product's sink: posts the text through the framework's accessibility handler. */
void postToFramework (const juce::String& text, Priority priority);

/** Puts a sink in place for as long as it lives, then restores the one it replaced.
    Scopes nest; an empty sink swallows announcements. */
class ScopedSink
{
public:
    explicit ScopedSink (Sink sinkToUse);
    ~ScopedSink();

    ScopedSink (const ScopedSink&) = delete;
    ScopedSink& operator= (const ScopedSink&) = delete;

private:
    Sink previous;
};
} // namespace AccessibilityAnnouncer
