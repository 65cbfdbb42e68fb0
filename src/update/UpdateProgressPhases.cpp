#include "update/UpdateProgressPhases.h"

#include "sync/ThreadChecks.h"

#include <cmath>

namespace
{
// The transfer is what the user waits for on a real device; preparing holds the download
// and the updater's waits, seconds that must not look like a bar that stands still.
constexpr double preparingShare = 0.2;
constexpr double transferShare = 0.65;
constexpr double restartShare = 0.15;
// Full is kept for the update's success: a phase that reports all of its work done (a
// unit that has installed, yet not come back) is not the end.
constexpr double mostBeforeTheEnd = 0.99;
} // namespace

double phaseStart (UpdatePhase phase)
{
    switch (phase)
    {
    case UpdatePhase::preparing:
        return 0.0;
    case UpdatePhase::transfer:
        return preparingShare;
    case UpdatePhase::restart:
        return preparingShare + transferShare;
    }
    return 0.0;
}

double phaseShare (UpdatePhase phase)
{
    switch (phase)
    {
    case UpdatePhase::preparing:
        return preparingShare;
    case UpdatePhase::transfer:
        return transferShare;
    case UpdatePhase::restart:
        return restartShare;
    }
    return 0.0;
}

double waitedFraction (double elapsedMs, double boundMs)
{
    if (!(elapsedMs > 0.0) || !(boundMs > 0.0))
        return 0.0;
    // Kept below 1: a wait that runs to its bound has not finished its phase.
    return juce::jmin (0.98, 1.0 - std::exp (-6.0 * elapsedMs / boundMs));
}

double wholeUpdateFraction (UpdatePhase phase, double withinPhase)
{
    return phaseStart (phase) + phaseShare (phase) * juce::jlimit (0.0, 1.0, withinPhase);
}

UpdatePhaseProgress::UpdatePhaseProgress (Clock& c, Property_Base<double>& s)
    : clock (c)
    , shown (s)
{
}

UpdatePhaseProgress::~UpdatePhaseProgress()
{
    stopTimer();
}

void UpdatePhaseProgress::begin (UpdatePhase first, double bound)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    running = true;
    shown.set (0.0);
    enter (first, bound);
    startTimer (tickMs);
}

void UpdatePhaseProgress::enter (UpdatePhase next, double bound)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!running)
        return;
    phase = next;
    enteredMs = clock.monotonicMs();
    boundMs = bound;
    work = 0.0;
    show();
}

void UpdatePhaseProgress::workDone (double fraction)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!running || !(fraction >= 0.0 && fraction <= 1.0))
        return;
    work = juce::jmax (work, fraction);
    show();
}

void UpdatePhaseProgress::end()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    running = false;
    stopTimer();
}

void UpdatePhaseProgress::timerCallback()
{
    show();
}

void UpdatePhaseProgress::show()
{
    if (!running)
        return;
    const auto waited = waitedFraction (clock.monotonicMs() - enteredMs, boundMs);
    const auto value = juce::jmin (mostBeforeTheEnd, wholeUpdateFraction (phase, juce::jmax (work, waited)));
    // A phase entered again (another pass, a retried transfer) does not take the bar back.
    if (value > shown.get())
        shown.set (value);
}
