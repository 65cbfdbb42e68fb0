/*
 * Routes announcements through one process-wide sink, which starts as the framework forwarder. A
 * scope swaps in its own sink and later puts the old one back, so nested scopes must end in
 * reverse order.
 */
#include "ui/common/AccessibilityAnnouncer.h"

#include "sync/ThreadChecks.h"

#include <utility>

namespace AccessibilityAnnouncer
{
namespace
{
Sink& currentAnnouncementSink()
{
    // Built on first use, so it exists however early it is needed.
    static Sink sink = &postToFramework;
    return sink;
}
} // namespace

void announce (const juce::String& text, Priority priority)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (const auto& sink = currentAnnouncementSink())
        sink (text, priority);
}

void postToFramework (const juce::String& text, Priority priority)
{
    juce::AccessibilityHandler::postAnnouncement (text, priority);
}

ScopedSink::ScopedSink (Sink sinkToUse)
    : previous (std::exchange (currentAnnouncementSink(), std::move (sinkToUse)))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

ScopedSink::~ScopedSink()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    currentAnnouncementSink() = std::move (previous);
}
} // namespace AccessibilityAnnouncer
