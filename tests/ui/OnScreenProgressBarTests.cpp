#include "ui/common/OnScreenProgressBar.h"

#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
/** A bar in a page in a window, each step of the way shown or hidden by the test. */
struct BarInAWindow
{
    double progress = -1.0; // spinning: the framework's bar repaints on every tick
    testing_support::HeadlessWindow window;
    juce::Component page;
    OnScreenProgressBar bar{progress};

    BarInAWindow()
    {
        window.setBounds (0, 0, 200, 100);
        page.setBounds (window.getLocalBounds());
        bar.setBounds (10, 10, 100, 20);
        page.addAndMakeVisible (bar);
        window.addAndMakeVisible (page);
    }

    ~BarInAWindow()
    {
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    void putOnDesktop()
    {
        window.addToDesktop (0);
        window.setVisible (true);
    }
};
} // namespace

// The framework's bar ticks 33 times a second whenever the bar itself is visible, also in a
// hidden page or a window off the desktop: the idle application woke for them all the time.
TEST (OnScreenProgressBar, AnimatesExactlyWhileItIsOnScreen)
{
    BarInAWindow rig;
    EXPECT_FALSE (rig.bar.isAnimating()) << "built visible, in a window not on the desktop";

    rig.putOnDesktop();
    EXPECT_TRUE (rig.bar.isAnimating()) << "the window joined the desktop";

    rig.page.setVisible (false);
    EXPECT_FALSE (rig.bar.isAnimating()) << "its page hidden";
    rig.page.setVisible (true);
    EXPECT_TRUE (rig.bar.isAnimating()) << "its page shown again";

    rig.bar.setVisible (false);
    EXPECT_FALSE (rig.bar.isAnimating()) << "the bar itself hidden";
    rig.bar.setVisible (true);
    EXPECT_TRUE (rig.bar.isAnimating());

    rig.window.setVisible (false);
    EXPECT_FALSE (rig.bar.isAnimating()) << "the window hidden, still on the desktop";
    rig.window.setVisible (true);
    EXPECT_TRUE (rig.bar.isAnimating());

    // Leaving the desktop tells the window's children nothing; the bar finds out itself.
    rig.window.removeFromDesktop();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !rig.bar.isAnimating(); },
                                                       5000))
        << "the window left the desktop";
}

TEST (OnScreenProgressBar, MovedIntoAShownPageItStartsAndTakenOutItStops)
{
    BarInAWindow rig;
    rig.putOnDesktop();
    juce::Component elsewhere;
    elsewhere.addAndMakeVisible (rig.bar);
    EXPECT_FALSE (rig.bar.isAnimating()) << "in a component that is on no desktop";

    rig.page.addAndMakeVisible (rig.bar);
    EXPECT_TRUE (rig.bar.isAnimating());

    rig.page.removeChildComponent (&rig.bar);
    EXPECT_FALSE (rig.bar.isAnimating());
}
