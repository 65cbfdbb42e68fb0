#pragma once

#include "ui/common/ShowingWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include <memory>

/** A progress bar that animates only while it is on screen. The framework's bar runs its
    30 Hz timer whenever the bar itself is visible, also inside a hidden page or a window that
    is off the desktop; a handful of those kept the idle application waking over a hundred
    times a second. A bar that comes on screen shows its current value at once. */
class OnScreenProgressBar : public juce::ProgressBar
{
public:
    /** Shows `progress` as the framework's bar does (a negative value spins). */
    explicit OnScreenProgressBar (double& progress);
    ~OnScreenProgressBar() override;

    /** True while the bar's animation runs: exactly while it is showing. */
    bool isAnimating() const;

protected:
    void visibilityChanged() override;

private:
    struct Recheck final : juce::Timer
    {
        explicit Recheck (std::function<void()> f)
            : tick (std::move (f))
        {
        }
        void timerCallback() override { tick(); }
        std::function<void()> tick;
    };

    void follow();

    Recheck recheck;
    std::unique_ptr<ShowingWatch> watch;
};
