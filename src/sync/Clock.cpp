/*
 * Supplies the process-wide clock from JUCE's timers.
 */
#include "sync/Clock.h"

namespace
{
class SystemClock final : public Clock
{
public:
    double monotonicMs() const override { return juce::Time::getMillisecondCounterHiRes(); }
    juce::Time wallTime() const override { return juce::Time::getCurrentTime(); }
};
} // namespace

Clock& Clock::system()
{
    // Built on the first call, once even when threads race here.
    static SystemClock clock;
    return clock;
}
