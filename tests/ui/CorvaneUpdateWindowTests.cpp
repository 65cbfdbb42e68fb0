#include "ui/shell/CorvaneUpdateWindow.h"

#include "ui/common/AppColours.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "update/CorvaneAppUpdater.h"

#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::deliverPostedMessages;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using Box = juce::Rectangle<int>;

const juce::Colour updateTestBackdrop (0x80000000u);
const juce::Colour updateTestBarBack (0xff000000u);
const juce::Colour updateTestBarFront (0xff0066ffu);

/** The update window over the whole of a main window (a headless desktop window, so mouse
    events go through JUCE's own dispatch), driven by an application updater's signals. No
    manifest is given, so the updater starts no thread: the tests emit its signals. */
struct UpdateWindowRig
{
    CorvaneLookAndFeel lookAndFeel;
    Property_Base<bool> interactionAllowed{true};
    CorvaneAppUpdater updater{{}, {}, "2.0.56"};
    testing_support::HeadlessWindow owner;
    CorvaneUpdateWindow window{updater, &interactionAllowed};

    explicit UpdateWindowRig (int width = 800, int height = 600)
    {
        owner.setLookAndFeel (&lookAndFeel);
        owner.setBounds (0, 0, width, height);
        owner.addChildComponent (window);
        window.setBounds (owner.getLocalBounds());
        owner.setVisible (true);
        owner.addToDesktop (0);
    }

    ~UpdateWindowRig()
    {
        owner.removeFromDesktop();
        owner.setLookAndFeel (nullptr);
    }

    CorvaneUpdateComponent& card() { return *window.component; }
    CorvaneUpdateComponent::UpdateButton& cancel() { return card().getCancelButton(); }

    /** Emits the updater's `started` and waits for the window to show. */
    bool start()
    {
        updater.started();
        return runMessageLoopUntil ([this]
                                    { return window.isVisible(); });
    }

    /** Emits the updater's `finished` and waits for the window to hide. */
    bool finish()
    {
        updater.finished();
        return runMessageLoopUntil ([this]
                                    { return !window.isVisible(); });
    }

    /** Returns the centre of the Cancel button in the main window's coordinates. */
    juce::Point<int> cancelCentre() { return owner.getLocalArea (&cancel(), cancel().getLocalBounds()).getCentre(); }

    /** Returns the bar's middle row point at `fraction` of its width, in the window's coordinates. */
    juce::Point<int> barPoint (double fraction)
    {
        const auto bar = window.getLocalArea (&card().getProgressBar(), card().getProgressBar().getLocalBounds());
        return {bar.getX() + juce::roundToInt (fraction * bar.getWidth()), bar.getCentreY()};
    }

    /** True when the rendered bar is filled at 20 % of its width and empty at 80 %. */
    bool barShowsAbout (double expected)
    {
        const auto image = renderComponent (window);
        const auto filledUpTo = [&] (double fraction)
        {
            const auto p = barPoint (fraction);
            return coloursClose (pixelAt (image, p.x, p.y), updateTestBarFront, 8);
        };
        return filledUpTo (expected - 0.1) && !filledUpTo (expected + 0.1);
    }

    /** True when the rendered bar shows no fill at all along its middle row. */
    bool barShowsEmpty()
    {
        const auto image = renderComponent (window);
        for (const double fraction : {0.05, 0.25, 0.5, 0.75, 0.95})
        {
            const auto p = barPoint (fraction);
            if (!coloursClose (pixelAt (image, p.x, p.y), updateTestBarBack, 8))
                return false;
        }
        return true;
    }
};

/** Counts the pixels of the image region within `tolerance` of `colour`. */
int updateTestCountNear (const juce::Image& image, Box region, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            count += coloursClose (pixelAt (image, x, y), colour, tolerance) ? 1 : 0;
    return count;
}

#define EXPECT_UPDATE_PIXEL(image, point, colour, tolerance)                                       \
    EXPECT_TRUE (coloursClose (pixelAt (image, (point).x, (point).y), colour, tolerance))          \
        << "at " << (point).toString() << ": " << argbText (pixelAt (image, (point).x, (point).y)) \
        << ", wanted " << argbText (colour)
} // namespace

//==============================================================================
// The updater's `started` shows a fixed card over a dimmed backdrop.

TEST (UpdateWindowShow, StartedShowsTheCardOverTheDimmedBackdrop)
{
    UpdateWindowRig rig;
    EXPECT_FALSE (rig.window.isVisible()) << "created hidden";
    EXPECT_TRUE (rig.interactionAllowed.get());

    ASSERT_TRUE (rig.start());
    EXPECT_FALSE (rig.interactionAllowed.get()) << "the cover holds the main component's flag";

    const Box card{154, 215, 492, 169};
    EXPECT_EQ (rig.card().getBounds(), card);
    EXPECT_EQ (rig.card().getLabel().getBounds(), Box (0, 0, 492, 56));
    EXPECT_EQ (rig.card().getProgressBar().getBounds(), Box (44, 72, 403, 24));
    EXPECT_EQ (rig.cancel().getBounds(), Box (106, 116, 280, 49));
    EXPECT_EQ (rig.cancel().getLabel().getBounds(), rig.cancel().getLocalBounds());

    const auto image = renderComponent (rig.window);
    KeepRenderOnFailure keep (image);
    for (const auto p : {juce::Point<int> (2, 2), juce::Point<int> (797, 597), juce::Point<int> (153, 300)})
        EXPECT_UPDATE_PIXEL (image, p, updateTestBackdrop, 2);

    const auto cardColour = AppColours::get (46);
    EXPECT_UPDATE_PIXEL (image, card.getPosition() + juce::Point<int> (1, 1), cardColour, 2);
    EXPECT_UPDATE_PIXEL (image, card.getBottomRight() - juce::Point<int> (2, 2), cardColour, 2);
    EXPECT_UPDATE_PIXEL (image, card.getPosition() + juce::Point<int> (5, 106), cardColour, 2);
    // An idle Cancel button has no background of its own.
    EXPECT_UPDATE_PIXEL (image, card.getPosition() + juce::Point<int> (106 + 6, 116 + 24), cardColour, 2);
    // The bar starts empty.
    EXPECT_UPDATE_PIXEL (image, rig.barPoint (0.02), updateTestBarBack, 8);
    EXPECT_UPDATE_PIXEL (image, rig.barPoint (0.5), updateTestBarBack, 8);

    // White text in the label's third and on the button.
    const auto white = AppColours::get (64);
    EXPECT_GT (updateTestCountNear (image, Box (154, 215, 492, 56), white, 40), 20) << "\"Downloading...\" drawn";
    EXPECT_GT (updateTestCountNear (image, Box (154 + 106, 215 + 116, 280, 49), white, 40), 10) << "\"Cancel\" drawn";
}

TEST (UpdateWindowShow, TextsAreTranslated)
{
    for (const bool withTable : {false, true})
    {
        if (withTable)
            juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
                "language: Test\n\"Downloading...\" = \"Wird geladen...\"\n\"Cancel\" = \"Abbrechen\"\n", false));

        UpdateWindowRig rig;
        EXPECT_EQ (rig.card().getLabel().getText(), withTable ? "Wird geladen..." : "Downloading...");
        EXPECT_EQ (rig.cancel().getLabel().getText(), withTable ? "Abbrechen" : "Cancel");
        bool labelTakesClicks = true, labelChildrenTakeClicks = true;
        rig.cancel().getLabel().getInterceptsMouseClicks (labelTakesClicks, labelChildrenTakeClicks);
        EXPECT_FALSE (labelTakesClicks) << "the button takes the clicks";

        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
}

TEST (UpdateWindowShow, CardStaysCentredAtItsSizeAndIsCutByASmallWindow)
{
    const struct
    {
        int width, height;
        Box card;
    } cases[] = {
        {800, 600, {154, 215, 492, 169}},
        {492, 169, {0, 0, 492, 169}},
        {1201, 700, {354, 265, 492, 169}},
        {300, 100, {-96, -34, 492, 169}}, // smaller than the card: cut at every edge
    };

    for (const auto& c : cases)
    {
        UpdateWindowRig rig (c.width, c.height);
        ASSERT_TRUE (rig.start());
        EXPECT_EQ (rig.card().getBounds(), c.card) << c.width << " x " << c.height;
        EXPECT_EQ (rig.cancel().getBounds(), Box (106, 116, 280, 49)) << "the card's layout does not follow the window";
    }

    // Resizing the main window re-centres the card.
    UpdateWindowRig rig;
    rig.window.setBounds (0, 0, 600, 400);
    EXPECT_EQ (rig.card().getBounds(), Box (54, 115, 492, 169));
}

//==============================================================================
// Progress fills the bar; `finished` hides the window; each show starts the bar at 0.

TEST (UpdateWindowProgress, ValuesReachTheBarAndEveryShowStartsAtZero)
{
    UpdateWindowRig rig;
    ASSERT_TRUE (rig.start());

    rig.updater.progress.set (0.5);
    EXPECT_EQ (rig.card().getProgressValue(), 0.0) << "handed over through the message loop, not set in the slot";
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return rig.barShowsAbout (0.5); }))
        << "the bar follows the updater's progress";
    EXPECT_EQ (rig.card().getProgressValue(), 0.5);

    ASSERT_TRUE (rig.finish());
    EXPECT_EQ (rig.card().getProgressValue(), 0.0);
    EXPECT_TRUE (rig.interactionAllowed.get());

    ASSERT_TRUE (rig.start());
    EXPECT_EQ (rig.card().getProgressValue(), 0.0);
    EXPECT_TRUE (rig.barShowsEmpty()) << "a second show starts at 0, from its first frame";

    // A value left over from an earlier update does not survive a new start either.
    rig.card().setProgressValue (0.8);
    ASSERT_TRUE (rig.finish());
    rig.updater.progress.set (0.9); // late, while hidden
    deliverPostedMessages();
    ASSERT_TRUE (rig.start());
    EXPECT_EQ (rig.card().getProgressValue(), 0.0);
}

TEST (UpdateWindowProgress, AValueOutsideZeroToOneShowsTheBusyBar)
{
    UpdateWindowRig rig;
    ASSERT_TRUE (rig.start());
    rig.updater.progress.set (-1.0); // the updater's cancel step

    // The framework's busy animation: stripes of the bar colour across the whole width.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          const auto image = renderComponent (rig.window);
                                          const auto bar = rig.window.getLocalArea (&rig.card().getProgressBar(), rig.card().getProgressBar().getLocalBounds());
                                          int left = 0, right = 0;
                                          for (int x = bar.getX() + 12; x < bar.getRight() - 12; ++x)
                                          {
                                              const bool front = pixelAt (image, x, bar.getCentreY()).getBlue() > 120;
                                              (x < bar.getCentreX() ? left : right) += front ? 1 : 0;
                                          }
                                          return left > 10 && right > 10; }));
}

//==============================================================================
// Cancel asks the updater to cancel; nothing else closes the window.

TEST (UpdateWindowCancel, AClickOnCancelRequestsCancellingOnTheMessageThread)
{
    UpdateWindowRig rig;
    std::vector<bool> requestsOnMessageThread;
    sigslot::scoped_connection watch = rig.updater.cancelRequested.connect ([&]
                                                                            { requestsOnMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread()); });
    ASSERT_TRUE (rig.start());

    const auto at = rig.cancelCentre();
    rig.owner.sendMouse (at, false);
    rig.owner.sendMouse (at, true);
    rig.owner.sendMouse (at, false);
    EXPECT_TRUE (requestsOnMessageThread.empty()) << "the click posts the request, it does not emit it";

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !requestsOnMessageThread.empty(); }));
    deliverPostedMessages();
    EXPECT_EQ (requestsOnMessageThread, std::vector<bool>{true});
    EXPECT_TRUE (rig.window.isVisible()) << "the window waits for the updater's finished";
}

TEST (UpdateWindowCancel, ReleasingOutsideTheButtonSendsNothing)
{
    UpdateWindowRig rig;
    int requests = 0;
    sigslot::scoped_connection watch = rig.updater.cancelRequested.connect ([&]
                                                                            { ++requests; });
    ASSERT_TRUE (rig.start());

    const auto at = rig.cancelCentre();
    for (const auto releaseAt : {juce::Point<int> (5, 5), at + juce::Point<int> (0, 60), at - juce::Point<int> (150, 0)})
    {
        rig.owner.sendMouse (at, false);
        rig.owner.sendMouse (at, true);
        rig.owner.sendMouse (releaseAt, true);
        rig.owner.sendMouse (releaseAt, false);
        deliverPostedMessages();
        EXPECT_EQ (requests, 0) << "released at " << releaseAt.toString();
    }
}

TEST (UpdateWindowCancel, OnlyAHeldButtonShowsTheFaintFill)
{
    UpdateWindowRig rig;
    ASSERT_TRUE (rig.start());
    const auto at = rig.cancelCentre();
    const juce::Point<int> inside (8, 24); // left of the text, clear of the rounded corners

    const struct
    {
        const char* state;
        bool move, press;
        juce::Colour fill;
    } cases[] = {
        {"idle", false, false, juce::Colour (0x00000000u)},
        {"hovered", true, false, juce::Colour (0x00000000u)},
        {"held", true, true, juce::Colour (0x1a000000u)},
    };

    for (const auto& c : cases)
    {
        rig.owner.sendMouse (c.move ? at : juce::Point<int> (5, 5), false);
        if (c.press)
            rig.owner.sendMouse (at, true);

        const auto image = renderComponent (rig.cancel());
        KeepRenderOnFailure keep (image, c.state);
        EXPECT_TRUE (coloursClose (pixelAt (image, inside.x, inside.y), c.fill, 1))
            << c.state << ": " << argbText (pixelAt (image, inside.x, inside.y));
        EXPECT_TRUE (coloursClose (pixelAt (image, 0, 0), juce::Colour (0x00000000u), 1)) << c.state << ": rounded corner";

        // Let go away from the button, so nothing is clicked.
        rig.owner.sendMouse ({5, 5}, c.press);
        rig.owner.sendMouse ({5, 5}, false);
    }
}

TEST (UpdateWindowCancel, AStoredPackageIsReportedUntilTheUserClosesIt)
{
    UpdateWindowRig rig;
    ASSERT_TRUE (rig.start());
    const juce::String report ("The Windows package of Corvane 2.1.0 was stored as \"/home/u/Desktop/Corvane Windows v2.1.0.zip\"");
    rig.card().showOutcome (report);

    EXPECT_TRUE (rig.window.isVisible()) << "the user has to read where the package is";
    EXPECT_EQ (rig.card().getLabel().getText(), report);
    EXPECT_FALSE (rig.card().getProgressBar().isVisible());
    EXPECT_EQ (rig.cancel().getLabel().getText(), "Close");
    EXPECT_FALSE (rig.interactionAllowed.get());

    // Close hides it and asks the updater for nothing.
    int cancels = 0;
    sigslot::scoped_connection watch = rig.updater.cancelRequested.connect ([&cancels]
                                                                            { ++cancels; });
    rig.cancel().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&rig]
                                      { return !rig.window.isVisible(); }));
    EXPECT_EQ (cancels, 0);
    EXPECT_TRUE (rig.interactionAllowed.get());

    // The next update starts with the running card again.
    ASSERT_TRUE (rig.start());
    EXPECT_EQ (rig.card().getLabel().getText(), "Downloading...");
    EXPECT_TRUE (rig.card().getProgressBar().isVisible());
    EXPECT_EQ (rig.cancel().getLabel().getText(), "Cancel");
    ASSERT_TRUE (rig.finish()) << "an update that stored nothing hides the window at its end";
}

// An update that fails says what failed, with a Close button, instead of closing without a
// word: here the updater's own run, which has no address to download from.
TEST (UpdateWindowCancel, AFailedUpdateSaysWhatFailedUntilTheUserClosesIt)
{
    UpdateWindowRig rig;
    rig.updater.startUpdate();
    ASSERT_TRUE (runMessageLoopUntil ([&rig]
                                      { return rig.card().isShowingOutcome(); }));
    EXPECT_TRUE (rig.window.isVisible());
    EXPECT_EQ (rig.card().getLabel().getText(), "The update could not be downloaded: no download address is published for it.");
    EXPECT_FALSE (rig.card().getProgressBar().isVisible());
    EXPECT_EQ (rig.cancel().getLabel().getText(), "Close");
    rig.cancel().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&rig]
                                      { return !rig.window.isVisible(); }));
}

TEST (UpdateWindowCancel, EscapeAndTheCloseButtonLeaveTheWindowUp)
{
    UpdateWindowRig rig;
    ASSERT_TRUE (rig.start());

    rig.window.closeButtonPressed();
    rig.window.userTriedToCloseWindow();
    static_cast<juce::Component&> (rig.window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    rig.window.escapeKeyPressed();
    deliverPostedMessages();

    EXPECT_TRUE (rig.window.isVisible());
    EXPECT_FALSE (rig.interactionAllowed.get());
    EXPECT_EQ (rig.window.getCloseButton(), nullptr) << "no title bar button to press";

    ASSERT_TRUE (rig.finish()) << "only the updater's finished hides it";
}
