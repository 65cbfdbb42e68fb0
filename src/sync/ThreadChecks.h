#pragma once

// "Message thread only" as a check in code. A member that must run on the message thread
// starts with CORVANE_ASSERT_MESSAGE_THREAD(); in a build configured with
// CORVANE_ASSERT_THREADS (Debug, sanitizer and fuzz builds by default) a call from any
// other thread prints the function and the calling thread's name, then aborts. Elsewhere
// the macro compiles to nothing.
//
// This is deliberately not jassert: on Linux JUCE's debugger break is kill (0, SIGTRAP),
// which stops the whole process group (ctest, the other tests) instead of this process.
//
// Before the MessageManager exists and after it is gone there is no message thread yet;
// then the process's main thread is accepted (JUCE makes it the message thread, and static
// set-up and tear-down run there) and any other thread fails.

namespace threadChecks
{
/** Returns true on the message thread, or on the main thread while no MessageManager exists. */
bool isMessageThreadOrNoneYet() noexcept;

/** Prints that `function` ran on the wrong thread and aborts the process. */
[[noreturn]] void failMessageThreadCheck (const char* function) noexcept;
} // namespace threadChecks

#if defined(CORVANE_ASSERT_THREADS) && CORVANE_ASSERT_THREADS
#define CORVANE_THREAD_CHECKS_ENABLED 1
#define CORVANE_ASSERT_MESSAGE_THREAD()                                   \
    do                                                                    \
    {                                                                     \
        if (!::threadChecks::isMessageThreadOrNoneYet())                  \
            ::threadChecks::failMessageThreadCheck (__PRETTY_FUNCTION__); \
    } while (false)
#else
#define CORVANE_THREAD_CHECKS_ENABLED 0
#define CORVANE_ASSERT_MESSAGE_THREAD() \
    do                                  \
    {                                   \
    } while (false)
#endif
