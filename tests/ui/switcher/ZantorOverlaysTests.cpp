/*
 * Drives the progress overlay, the progress spinner and the disconnected overlay and checks what
 * becomes visible, where it sits and which pixels are drawn. The progress overlay's active
 * property decides whether it shows at all, and finished picks between the bar and the CLOSE
 * button. The spinner tests hand in their own clock and call timerCallback themselves, so the
 * angles depend on chosen milliseconds and not on real time. Drawing is checked on rendered
 * images, either at chosen points or by scanning for bright rows.
 */
#include "ui/switcher/ZantorOverlays.h"

#include "ui/switcher/ZantorLookAndFeel.h"

#include "MessageLoop.h"
#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::coloursClose;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
// One row of a sequence played on a single overlay, so each row starts from the state the row
// before it left behind. For example, the third row clears finished while the overlay is still
// active from the second.
struct OverlayStep
{
    const char* label;
    bool setActive;
    bool setFinished;
    bool overlayVisible;
    bool barVisible;
    bool closeVisible;
};
} // namespace

TEST (ZantorProgressOverlay, ActiveAndFinishedChooseWhatIsShown)
{
    ZANTORProgressOverlay overlay;
    overlay.setSize (600, 400);
    const std::vector<OverlayStep> steps{
        {"finished while inactive", false, true, false, false, false},
        {"active after finishing shows CLOSE", true, true, true, false, true},
        {"not finished any more shows the bar", true, false, true, true, false},
        {"finished while active swaps the bar for CLOSE", true, true, true, false, true},
        {"inactive hides it", false, true, false, false, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.label);
        // finished goes in first, so when active turns on in the second row the overlay already
        // has to open on CLOSE.
        overlay.finished.set (step.setFinished);
        overlay.active.set (step.setActive);
        EXPECT_EQ (overlay.isVisible(), step.overlayVisible);
        if (step.overlayVisible)
        {
            EXPECT_EQ (overlay.getProgressBar().isVisible(), step.barVisible);
            EXPECT_EQ (overlay.getCloseButton().isVisible(), step.closeVisible);
        }
    }
}

TEST (ZantorProgressOverlay, CloseHidesAndActiveShowsTheFinishedStateAgain)
{
    ZANTORProgressOverlay overlay;
    overlay.setSize (600, 400);
    overlay.active.set (true);
    overlay.finished.set (true);
    ASSERT_TRUE (overlay.getCloseButton().isVisible());
    // At 600 by 400 the button's left edge is (600 - 172) / 2 = 214 and its top is 400 - 40 - 34 =
    // 326.
    EXPECT_EQ (overlay.getCloseButton().getBounds(), juce::Rectangle<int> (214, 326, 172, 34)) << "centred, 40 above the bottom";
    EXPECT_EQ (overlay.getProgressBar().getBounds(), juce::Rectangle<int> (20, 197, 560, 5));

    // triggerClick posts the click rather than running it here, so the message loop has to turn
    // before the overlay can hide.
    overlay.getCloseButton().triggerClick();
    testing_support::runMessageLoopUntil ([&]
                                          { return !overlay.isVisible(); },
                                          2000);
    EXPECT_FALSE (overlay.active.get());
    EXPECT_FALSE (overlay.isVisible());

    // Only active is set again; finished still holds from before the click, which is why CLOSE
    // returns and not the bar.
    overlay.active.set (true);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.getCloseButton().isVisible());
}

TEST (ZantorProgressOverlay, ProgressReachesTheBar)
{
    ZANTORProgressOverlay overlay;
    overlay.progress.set (0.25f);
    EXPECT_DOUBLE_EQ (overlay.getProgressValue(), 0.25);
    EXPECT_NEAR (overlay.getCloseButton().getProperties()[zantorFontSizeKey].operator double(), 14.0, 1e-9);
}

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

TEST (ProgressSpinner, AnglesFollowTheTicksItIsGiven)
{
    // The spinner reads this variable through the lambda, so it must outlive the spinner. Moving
    // it on and calling timerCallback stands for one timer tick.
    int64_t now = 1000;
    ProgressSpinner spinner (juce::Colour (0xFF0645BF), juce::Colours::transparentBlack, 0.15f, [&]
                             { return now; });
    spinner.spinning.set (true);
    EXPECT_TRUE (spinner.isVisible());
    EXPECT_TRUE (spinner.isTimerRunning());

    now += 1000;
    spinner.timerCallback();
    EXPECT_NEAR (spinner.getSweep(), pi / 4.0f, 1e-5f) << "a full ring in 8 s";
    EXPECT_NEAR (spinner.getRotation(), 2.0f * pi / 3.0f, 1e-5f) << "a turn in 3 s";

    // A long pause clamps the arc to a full ring and turns it back.
    now += 60000;
    spinner.timerCallback();
    EXPECT_FLOAT_EQ (spinner.getSweep(), 2.0f * pi);
    EXPECT_TRUE (spinner.isShrinking());
    // Shrinking runs at the same speed as growing: 2000 ms out of the 8000 for a full ring take
    // away pi / 2.
    now += 2000;
    spinner.timerCallback();
    EXPECT_NEAR (spinner.getSweep(), 2.0f * pi - pi / 2.0f, 1e-4f);

    now += 60000;
    spinner.timerCallback();
    EXPECT_FLOAT_EQ (spinner.getSweep(), 0.0f);
    EXPECT_FALSE (spinner.isShrinking()) << "empty again, it grows";
}

TEST (ProgressSpinner, AStopResetsSoTheNextStartBeginsEmpty)
{
    int64_t now = 0;
    ProgressSpinner spinner (juce::Colour (0xFF0645BF), juce::Colours::transparentBlack, 0.15f, [&]
                             { return now; });
    spinner.spinning.set (true);
    now = 5000;
    spinner.timerCallback();
    spinner.spinning.set (false);
    EXPECT_FALSE (spinner.isVisible());
    EXPECT_FALSE (spinner.isTimerRunning());

    // If the tick time of 5000 were carried over, the next tick would count 85100 ms and not 100.
    // The right sweep is 100 * pi / 4000 = pi / 40.
    now = 90000;
    spinner.spinning.set (true);
    EXPECT_FLOAT_EQ (spinner.getSweep(), 0.0f);
    EXPECT_FLOAT_EQ (spinner.getRotation(), 0.0f);
    now += 100;
    spinner.timerCallback();
    EXPECT_NEAR (spinner.getSweep(), 100.0f * pi / 4000.0f, 1e-5f) << "the pause while stopped does not count";
}

TEST (ProgressSpinner, TransparentTrackDrawsOnlyTheArc)
{
    int64_t now = 0;
    const juce::Colour arc (0xFF0645BF);
    const juce::Colour track (0xFF00FF00);
    for (const bool withTrack : {false, true})
    {
        SCOPED_TRACE (withTrack ? "with a track" : "without a track");
        ProgressSpinner spinner (arc, withTrack ? track : juce::Colours::transparentBlack, 0.15f, [&]
                                 { return now; });
        spinner.setSize (100, 100);
        // Both passes share the clock and the first leaves it at 2000, so it goes back to 0 before
        // the spinner starts.
        now = 0;
        spinner.spinning.set (true);
        now = 2000; // sweep pi / 2: the quarter from 12 to 3 o'clock, turned by 4 pi / 3
        spinner.timerCallback();
        const auto image = renderComponent (spinner);
        testing_support::KeepRenderOnFailure keep (image, withTrack ? "track" : "arc");

        // The arc's middle (at 1.5 o'clock) turned by 240 degrees: 45 + 240 = 285 degrees.
        const auto onArc = juce::Point<float> (50.0f, 50.0f).getPointOnCircumference (42.5f, juce::degreesToRadians (285.0f)).toInt();
        EXPECT_TRUE (coloursClose (pixelAt (image, onArc.x, onArc.y), arc)) << testing_support::argbText (pixelAt (image, onArc.x, onArc.y));
        // 105 is 285 - 180, the point opposite the arc's middle; the arc itself covers 240 to 330
        // degrees.
        const auto offArc = juce::Point<float> (50.0f, 50.0f).getPointOnCircumference (42.5f, juce::degreesToRadians (105.0f)).toInt();
        if (withTrack)
            EXPECT_TRUE (coloursClose (pixelAt (image, offArc.x, offArc.y), track));
        else
            EXPECT_EQ (pixelAt (image, offArc.x, offArc.y).getAlpha(), 0);
        EXPECT_EQ (pixelAt (image, 50, 50).getAlpha(), 0) << "a ring, empty inside";
    }
}

TEST (DisconnectedOverlay, ConnectionLostStaysOnOneLine)
{
    for (const int width : {1197, 120})
    {
        SCOPED_TRACE (width);
        DisconnectedOverlay overlay;
        overlay.setSize (width, 300);
        const auto image = renderComponent (overlay);
        testing_support::KeepRenderOnFailure keep (image, juce::String (width));

        // top keeps the first bright row and bottom the last. -1 stands for none found, which the
        // assertion below catches before the height is compared.
        int top = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        ASSERT_GE (top, 0) << "the text is drawn";
        const auto lineHeight = getZantorFontWithPointHeight (26.0f).getHeight();
        EXPECT_LT (bottom - top, lineHeight) << "one line, not wrapped";
        EXPECT_TRUE (coloursClose (pixelAt (image, 2, 2), juce::Colour (0xCC000000), 3));
    }
}
