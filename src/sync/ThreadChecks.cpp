/*
 * Decides whether the caller is on the message thread, and ends the process with a message naming
 * the function and thread when the check has failed.
 */
#include "sync/ThreadChecks.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace threadChecks
{
namespace
{
bool isMainThread() noexcept
{
#if JUCE_LINUX
    // On Linux the main thread's id equals the process id.
    return static_cast<pid_t> (::syscall (SYS_gettid)) == ::getpid();
#else
    return true; // no portable test: accept rather than fail a correct program
#endif
}
} // namespace

bool isMessageThreadOrNoneYet() noexcept
{
    // Looks the manager up without creating it, so that the check itself never brings one into
    // being.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        return mm->isThisTheMessageThread();
    return isMainThread();
}

void failMessageThreadCheck (const char* function) noexcept
{
    juce::String threadName = "an unnamed thread";
    if (auto* thread = juce::Thread::getCurrentThread())
        threadName = "thread \"" + thread->getThreadName() + "\"";

    std::fprintf (stderr, "Message thread only: %s was called on %s\n", function, threadName.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}
} // namespace threadChecks
