#pragma once

// "Message thread only" as a check in code. A member that must run on the message thread
// starts with CORVANE_ASSERT_MESSAGE_THREAD(); in a program that checks, a call from any
// other thread prints the function and the calling thread's name, then aborts.
//
// Whether a program checks is chosen when it is linked, not when the libraries are
// compiled: every program links one of corvane_thread_checks_on and _off, as the tree's
// CORVANE_ASSERT_THREADS says (Debug, sanitizer and fuzz trees by default). So turning the
// checks on or off relinks the programs and recompiles nothing: the application a user
// runs without them starts within a link from the tree the tests built with them.
//
// This is deliberately not jassert: on Linux JUCE's debugger break is kill (0, SIGTRAP),
// which stops the whole process group (ctest, the other tests) instead of this process.
//
// Before the MessageManager exists and after it is gone there is no message thread yet;
// then the process's main thread is accepted (JUCE makes it the message thread, and static
// set-up and tear-down run there) and any other thread fails.

namespace threadChecks
{
/** Defined by corvane_thread_checks_on (true) or corvane_thread_checks_off (false). */
extern const bool enabled;

/** Returns true on the message thread, or on the main thread while no MessageManager exists. */
bool isMessageThreadOrNoneYet() noexcept;

/** Prints that `function` ran on the wrong thread and aborts the process. */
[[noreturn]] void failMessageThreadCheck (const char* function) noexcept;
} // namespace threadChecks

#define CORVANE_ASSERT_MESSAGE_THREAD()                                             \
    do                                                                              \
    {                                                                               \
        if (::threadChecks::enabled && !::threadChecks::isMessageThreadOrNoneYet()) \
            ::threadChecks::failMessageThreadCheck (__PRETTY_FUNCTION__);           \
    } while (false)
