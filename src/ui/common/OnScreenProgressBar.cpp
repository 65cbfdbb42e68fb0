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

/** Tells the bar when it or any of its parents is shown or hidden, or its window joins the
    desktop; while it animates, it also looks again now and then (see recheckPeriodMs). */
class OnScreenProgressBar::ShowingWatch final : public juce::ComponentMovementWatcher
{
public:
    explicit ShowingWatch (OnScreenProgressBar& b)
        : juce::ComponentMovementWatcher (&b)
        , bar (b)
        , recheck (b)
    {
    }

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { bar.follow(); }
    void componentVisibilityChanged() override { bar.follow(); }

    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    /** Runs while the bar animates. */
    struct Recheck final : juce::Timer
    {
        explicit Recheck (OnScreenProgressBar& b)
            : bar (b)
        {
        }
        void timerCallback() override { bar.follow(); }
        OnScreenProgressBar& bar;
    };
    OnScreenProgressBar& bar;
    Recheck recheck;
};

OnScreenProgressBar::OnScreenProgressBar (double& progress)
    : juce::ProgressBar (progress)
    , watch (std::make_unique<ShowingWatch> (*this))
{
    follow();
}

OnScreenProgressBar::~OnScreenProgressBar()
{
    watch.reset();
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
        if (!watch->recheck.isTimerRunning())
            watch->recheck.startTimer (recheckPeriodMs);
    }
    else
    {
        animation.stopTimer();
        watch->recheck.stopTimer();
    }
}
