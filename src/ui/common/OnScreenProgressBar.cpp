#include "ui/common/OnScreenProgressBar.h"

namespace
{
constexpr int animationPeriodMs = 30; // the framework's own period
// A window leaving the desktop tells its children nothing: while animating, the bar looks
// again at this pace.
constexpr int recheckPeriodMs = 1000;

// The framework keeps the bar's timer as a private base; the cast reaches it as the
// framework's own visibilityChanged does.
juce::Timer& animationOf (juce::ProgressBar& bar)
{
    return (juce::Timer&)bar;
}
} // namespace

OnScreenProgressBar::OnScreenProgressBar (double& progress)
    : juce::ProgressBar (progress)
    , recheck ([this]
               { follow(); })
    , watch (std::make_unique<ShowingWatch> (*this, [this]
                                             { follow(); }))
{
    follow();
}

OnScreenProgressBar::~OnScreenProgressBar()
{
    watch.reset();
    recheck.stopTimer();
}

bool OnScreenProgressBar::isAnimating() const
{
    return animationOf (const_cast<OnScreenProgressBar&> (*this)).isTimerRunning();
}

void OnScreenProgressBar::visibilityChanged()
{
    // Instead of the framework's rule (run while visible).
    follow();
}

void OnScreenProgressBar::follow()
{
    if (watch == nullptr)
        return;
    auto& animation = animationOf (*this);
    if (isShowing())
    {
        if (!animation.isTimerRunning())
        {
            // What changed while it was off screen shows in its first frame.
            animation.timerCallback();
            animation.startTimer (animationPeriodMs);
        }
        if (!recheck.isTimerRunning())
            recheck.startTimer (recheckPeriodMs);
    }
    else
    {
        animation.stopTimer();
        recheck.stopTimer();
    }
}
