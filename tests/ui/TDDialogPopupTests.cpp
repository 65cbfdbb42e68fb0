/*
 * Drives a modal message dialog through its card and checks layout, clicks, texts and painting for
 * four card designs chosen by a type number, plus unknown numbers. Most tests build a rig that
 * holds an owner, a bool property and the dialog, then change the card's texts, buttons or
 * callbacks and read the result back. The property runs opposite to visibility: false while the
 * dialog is up, true once it is hidden. Clicks arrive through the message loop, so a test has to
 * wait for an effect before checking it. Painting tests render a component to an image and compare
 * single pixels or pixel counts.
 */
#include "ui/common/TDDialogPopup.h"

#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using Box = juce::Rectangle<int>;

/** A message dialog over an 800 x 600 owner, as a page keeps it. */
struct MessageDialogRig
{
    // Declared before the dialog, which is given its address: members are destroyed in reverse
    // order, so the flag and the owner both outlive the dialog.
    Property_Base<bool> flag{true};
    juce::Component owner;
    TDDialogPopup dialog;

    explicit MessageDialogRig (int type)
        : dialog (type, &flag)
    {
        owner.setSize (800, 600);
        // Adds the dialog without making it visible, so it stays hidden until a test calls
        // visibility (true). Layout and text tests never need to show it.
        owner.addChildComponent (dialog);
        dialog.setBounds (owner.getLocalBounds());
    }

    TDDialogComponent& card() { return *dialog.content; }

    /** Clicks a card button the way the framework does and waits for the click to arrive. */
    bool click (int number, const std::function<bool()>& arrived)
    {
        // triggerClick only posts the click, so no callback has run when it returns. The loop has
        // to run until `arrived` holds; the result is false if it never does.
        card().getButton (number).triggerClick();
        return runMessageLoopUntil (arrived);
    }
};

/** Counts the pixels of the image within `tolerance` of `colour`. */
int messageDialogCountNear (const juce::Image& image, juce::Colour colour, int tolerance)
{
    // Every pixel is visited, so a full match on the 800 x 600 dialog gives 480000.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += coloursClose (pixelAt (image, x, y), colour, tolerance) ? 1 : 0;
    return count;
}

/** A drawable whose deletion can be watched through a SafePointer. */
std::unique_ptr<juce::Drawable> messageDialogSquareIcon()
{
    auto square = std::make_unique<juce::DrawableRectangle>();
    square->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 10, 10)));
    square->setFill (juce::Colours::red);
    return square;
}

// A macro, so that a failure is reported at the line of the check itself. The image, position and
// colour are evaluated more than once, so pass expressions without side effects.
#define EXPECT_DIALOG_PIXEL(image, x, y, colour, tolerance)                          \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour, tolerance))            \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)
} // namespace

//==============================================================================
// Card sizes and button places of the four designs.

TEST (MessageDialogLayout, ButtonsSitWhereEachTypePutsThem)
{
    // Button places are relative to the card. Type 0 stacks its buttons, and a lone button 1 moves
    // down from y 199 to 224 and grows from 28 to 34 high. Types 1 and 3 number theirs from right
    // to left. An empty box marks a button that the row does not show and the loop does not
    // compare.
    const struct
    {
        int type, buttons;
        Box card, button1, button2, button3;
    } cases[] = {
        {0, 2, {337, 284}, {29, 199, 278, 28}, {29, 235, 278, 34}, {}},
        {0, 1, {337, 284}, {29, 224, 278, 34}, {}, {}},
        {1, 2, {760, 422}, {386, 294, 209, 69}, {165, 294, 209, 69}, {}},
        {3, 3, {760, 422}, {497, 294, 209, 69}, {275, 294, 210, 69}, {54, 294, 209, 69}},
        {2, 1, {337, 180}, {76, 129, 185, 37}, {}, {}},
        {2, 2, {337, 180}, {76, 84, 185, 37}, {76, 129, 185, 37}, {}},
    };

    for (const auto& c : cases)
    {
        MessageDialogRig rig (c.type);
        rig.card().setButtonCount (c.buttons);
        const auto where = "type " + std::to_string (c.type) + ", " + std::to_string (c.buttons) + " buttons";

        // The dialog fills the owner, so the card's centre is (400, 300). For 337 x 284 the
        // integer halves are 168 and 142, which puts the corner at (232, 158).
        EXPECT_EQ (rig.card().getBounds(), c.card.withCentre ({400, 300})) << where;
        EXPECT_EQ (rig.card().getButton (1).getBounds(), c.button1) << where;
        if (c.buttons >= 2)
        {
            EXPECT_EQ (rig.card().getButton (2).getBounds(), c.button2) << where;
        }
        if (c.buttons == 3)
        {
            EXPECT_EQ (rig.card().getButton (3).getBounds(), c.button3) << where;
        }
    }
}

TEST (MessageDialogLayout, InitialCountsAndClampedCountsShowTheirButtons)
{
    // Without a call, types 0 to 3 start with 2, 2, 1 and 3 buttons, and the unknown type 7 with
    // one. Requested counts are held to 1 to 3 whatever the type: 0 becomes 1 and 7 becomes 3.
    const struct
    {
        int type, count; // count < 0: as constructed
        int expected;
    } cases[] = {
        {0, -1, 2},
        {1, -1, 2},
        {2, -1, 1},
        {3, -1, 3},
        {7, -1, 1},
        {0, 0, 1},
        {0, -5, 1},
        {0, 1, 1},
        {2, 2, 2},
        {2, 3, 3},
        {1, 7, 3},
    };

    for (const auto& c : cases)
    {
        MessageDialogRig rig (c.type);
        // Only -1 skips the setter. The row with -5 does reach it and shows that a negative count
        // is raised to 1.
        if (c.count != -1)
            rig.card().setButtonCount (c.count);
        const auto where = "type " + std::to_string (c.type) + ", count " + std::to_string (c.count);

        EXPECT_EQ (rig.card().getButtonCount(), c.expected) << where;
        // isVisible reads the button's own flag and not its parents', so this works while the
        // dialog is still hidden.
        EXPECT_TRUE (rig.card().getButton (1).isVisible()) << where;
        EXPECT_EQ (rig.card().getButton (2).isVisible(), c.expected > 1) << where;
        EXPECT_EQ (rig.card().getButton (3).isVisible(), c.expected == 3) << where;
    }
}

// Types 1 and 2 have no place for a third button: it shows with no size.
TEST (MessageDialogLayout, AThirdButtonOutsideTypeThreeHasNoBounds)
{
    for (const int type : {1, 2})
    {
        MessageDialogRig rig (type);
        rig.card().setButtonCount (3);
        EXPECT_TRUE (rig.card().getButton (3).isVisible());
        EXPECT_TRUE (rig.card().getButton (3).getBounds().isEmpty()) << "type " << type;
    }
}

TEST (MessageDialogLayout, LineLimitsFollowTheTexts)
{
    MessageDialogRig rig (0);
    EXPECT_EQ (rig.card().getTitleLines(), 0) << "an empty title gets no line";

    rig.card().setTitle ("Update");
    EXPECT_EQ (rig.card().getTitleLines(), 1);

    // 174 characters, far too wide for a 337 pixel card. Only "more than one" is checked, since
    // the exact count depends on the font's metrics.
    rig.card().setTitle (juce::String::repeatedString ("A long title that cannot fit ", 6));
    EXPECT_GT (rig.card().getTitleLines(), 1);

    rig.card().setMessage (juce::String::repeatedString ("message ", 40));
    EXPECT_GT (rig.card().getMessageLines(), 1);

    // A card laid out at no size counts no lines rather than dividing by zero.
    rig.card().setSize (0, 0);
    // Title and message are still set here, so the counts belong to the layout and must be worked
    // out again when the card is resized.
    EXPECT_EQ (rig.card().getTitleLines(), 0);
    EXPECT_EQ (rig.card().getMessageLines(), 0);
}

//==============================================================================
// A click runs the button's callback, then hides the dialog.

TEST (MessageDialogClick, EachButtonRunsItsOwnCallbackWhileTheDialogIsStillUp)
{
    for (const int number : {1, 2, 3})
    {
        MessageDialogRig rig (3);
        std::vector<int> ran;
        // Both start at the opposite of the expected value, so a callback that never runs cannot
        // pass the checks below.
        bool visibleDuringCallback = false, flagDuringCallback = true;
        const auto record = [&] (int which)
        {
            // `which` is copied because the parameter is gone by the time the click runs this. The
            // locals taken by reference are still alive then.
            return [&, which]
            {
                ran.push_back (which);
                visibleDuringCallback = rig.dialog.isVisible();
                flagDuringCallback = rig.flag.get();
            };
        };
        rig.card().onButton1 (record (1));
        rig.card().onButton2 (record (2));
        rig.card().onButton3 (record (3));

        rig.dialog.visibility (true);
        // Waits for the hiding, which comes after the callback, so both have happened when the
        // checks start.
        ASSERT_TRUE (rig.click (number, [&]
                                { return !rig.dialog.isVisible(); }))
            << "button " << number;

        // Comparing the whole list also rules out a second run and a run of another button's
        // callback.
        EXPECT_EQ (ran, std::vector<int>{number});
        EXPECT_TRUE (visibleDuringCallback);
        EXPECT_FALSE (flagDuringCallback);
        EXPECT_TRUE (rig.flag.get());
    }
}

TEST (MessageDialogClick, ACallbackThatShowsTheDialogAgainIsOverruled)
{
    MessageDialogRig rig (0);
    int runs = 0;
    rig.card().onButton2 ([&]
                          { ++runs; rig.dialog.visibility (true); });

    rig.dialog.visibility (true);
    // Waits for the callback, not for the dialog to hide, so the checks below judge whatever state
    // the click leaves behind.
    ASSERT_TRUE (rig.click (2, [&]
                            { return runs == 1; }));
    EXPECT_FALSE (rig.dialog.isVisible());
    EXPECT_TRUE (rig.flag.get());
}

TEST (MessageDialogClick, ClearedCallbacksStillHide)
{
    MessageDialogRig rig (0);
    int runs = 0;
    rig.card().onButton1 ([&]
                          { ++runs; });
    rig.card().onButton2 ([&]
                          { ++runs; });
    rig.card().clearButtonCallbacks();

    for (const int number : {1, 2})
    {
        rig.dialog.visibility (true);
        ASSERT_TRUE (rig.click (number, [&]
                                { return !rig.dialog.isVisible(); }));
    }
    // The first part cleared both callbacks together; this part sets one again and clears it
    // alone. `runs` must stay 0 over all three clicks.
    rig.card().onButton1 ([&]
                          { ++runs; });
    rig.card().clearButton1Callback();
    rig.dialog.visibility (true);
    ASSERT_TRUE (rig.click (1, [&]
                            { return !rig.dialog.isVisible(); }));
    EXPECT_EQ (runs, 0);
}

// An owner reusing the dialog sets up the next request from inside the current callback.
TEST (MessageDialogClick, ACallbackMayReplaceItsOwnCallback)
{
    MessageDialogRig rig (2);
    std::vector<std::string> answers;
    // Too long for the string's internal buffer, so the callback's copy owns heap memory, and
    // reading it after an early destruction would touch freed memory.
    const std::string first = "first question, answered with a text long enough to live on the heap";
    rig.card().onButton1 ([&rig, &answers, first]
                          {
                              // Drops the callback that is running now. The click has to keep that
                              // function alive until it returns, because `first` is read from its
                              // capture afterwards.
                              rig.card().clearButtonCallbacks();
                              rig.card().onButton1 ([&answers] { answers.push_back ("second"); });
                              // reads the running callback's own capture
                              answers.push_back (first); });

    rig.dialog.visibility (true);
    ASSERT_TRUE (rig.click (1, [&]
                            { return answers.size() == 1; }));
    // The first click hid the dialog, so it is shown again before the replacement callback is
    // tried.
    rig.dialog.visibility (true);
    ASSERT_TRUE (rig.click (1, [&]
                            { return answers.size() == 2; }));
    EXPECT_EQ (answers, (std::vector<std::string>{first, "second"}));
}

// The dialog is on the heap and not in a rig, so the callback can delete it. Code that runs after
// the callback must not touch the dialog or its card.
TEST (MessageDialogClick, ACallbackMayDeleteTheDialog)
{
    Property_Base<bool> flag{true};
    auto dialog = std::make_unique<TDDialogPopup> (2, &flag);
    bool ran = false;
    // `ran` is set before the reset, since deleting the dialog may destroy this closure's stored
    // copy too.
    dialog->content->onButton1 ([&]
                                { ran = true; dialog.reset(); });

    dialog->visibility (true);
    dialog->content->getButton (1).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ran; }));
    EXPECT_EQ (dialog, nullptr);
    // Showing the dialog turned the flag false. It must be true again even though the dialog did
    // not live to the end of its click.
    EXPECT_TRUE (flag.get());
}

//==============================================================================
// Texts, icon and accessible description.

TEST (MessageDialogTexts, TitleAndMessageMakeTheDescription)
{
    MessageDialogRig rig (0);
    int changes = 0;
    // Declared after the counter, so it disconnects before the counter goes out of scope.
    sigslot::scoped_connection counting = rig.dialog.textChanged.connect ([&]
                                                                          { ++changes; });

    rig.card().setTitle ("Delete all recordings?");
    rig.card().setMessage ("You can't undo this action.");
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (rig.dialog.getDescription(), "Delete all recordings? You can't undo this action.");
    EXPECT_EQ (rig.card().getText(), rig.dialog.getDescription());

    rig.card().setButtonTexts ("Cancel", "Delete", "unused");
    EXPECT_EQ (rig.card().getButton (2).getText(), "Delete");
    EXPECT_EQ (rig.card().getButton (2).getDescription(), "Delete");
}

TEST (MessageDialogTexts, TypeOneHasNoMessageAndTypeThreeKeepsItUnseen)
{
    MessageDialogRig large (1), triple (3);
    int changes = 0;
    sigslot::scoped_connection counting = large.dialog.textChanged.connect ([&]
                                                                            { ++changes; });

    large.card().setTitle ("T");
    large.card().setMessage ("ignored");
    EXPECT_EQ (changes, 1);
    // The ignored message raises no signal and leaves no text, but the space that joins title and
    // message remains.
    EXPECT_EQ (large.card().getText(), "T ");

    triple.card().setTitle ("T");
    triple.card().setMessage ("kept");
    EXPECT_EQ (triple.dialog.getDescription(), "T kept");
}

TEST (MessageDialogTexts, TypeTwoRefusesAnIconAndDeletesIt)
{
    MessageDialogRig compact (2), standard (0);

    auto refused = messageDialogSquareIcon();
    // Taken before the move, which empties `refused`. A SafePointer turns null when its component
    // is deleted, so it shows whether setIcon kept the drawable.
    juce::Component::SafePointer<juce::Component> refusedAlive (refused.get());
    compact.card().setIcon (std::move (refused));
    EXPECT_EQ (refusedAlive, nullptr);
    EXPECT_FALSE (compact.card().hasIcon());

    auto kept = messageDialogSquareIcon();
    juce::Component::SafePointer<juce::Component> keptAlive (kept.get());
    standard.card().setIcon (std::move (kept));
    EXPECT_NE (keptAlive, nullptr);
    standard.card().setIcon (messageDialogSquareIcon());
    EXPECT_EQ (keptAlive, nullptr) << "a new icon deletes the old one";
    EXPECT_TRUE (standard.card().hasIcon());
}

//==============================================================================
// Painting.

TEST (MessageDialogPainting, BackdropDimsAndTheStandardCardShowsItsSeparators)
{
    MessageDialogRig rig (0);
    rig.dialog.visibility (true);
    const auto image = renderComponent (rig.dialog);
    KeepRenderOnFailure keep (image);

    // Black at alpha 128 of 255. The image keeps its alpha, so the backdrop can be compared
    // directly without an owner painted beneath it.
    const auto dim = juce::Colour (0x80000000u);
    EXPECT_DIALOG_PIXEL (image, 5, 5, dim, 2);
    EXPECT_DIALOG_PIXEL (image, 795, 595, dim, 2);

    const auto card = rig.card().getBounds(); // (232, 158) at this size
    // The card's corner is at (232, 158), so this reads (237, 225), just above the separator, and
    // the next check reads (237, 227), on it.
    EXPECT_DIALOG_PIXEL (image, card.getX() + 5, card.getY() + 67, juce::Colour (0xff2b2b2bu), 2);
    EXPECT_DIALOG_PIXEL (image, card.getX() + 5, card.getY() + 69, juce::Colour (0xff505050u), 2);
    EXPECT_DIALOG_PIXEL (image, card.getCentreX(), card.getY() + 1, juce::Colour (0xff424242u), 2);
    EXPECT_DIALOG_PIXEL (image, card.getCentreX(), card.getBottom() - 2, juce::Colour (0xff2d2d2du), 2);
    // The rounded corner lets the backdrop through.
    EXPECT_DIALOG_PIXEL (image, card.getX(), card.getY(), dim, 8);
}

TEST (MessageDialogPainting, LargeCardsAreBlackAndUnknownTypesDrawNothing)
{
    MessageDialogRig large (3), unknown (9);

    const auto largeImage = renderComponent (large.card());
    KeepRenderOnFailure keepLarge (largeImage, "large");
    // A point between the middle of the 760 x 422 card and the buttons, which start at y 294.
    EXPECT_DIALOG_PIXEL (largeImage, 380, 250, juce::Colours::black, 0);

    EXPECT_TRUE (unknown.card().getBounds().isEmpty());
    const auto unknownImage = renderComponent (unknown.dialog);
    KeepRenderOnFailure keepUnknown (unknownImage, "unknown");
    // The card is empty, so all 480000 pixels must be backdrop; a single stray pixel fails the
    // check.
    EXPECT_EQ (messageDialogCountNear (unknownImage, juce::Colour (0x80000000u), 1), 800 * 600);
}

TEST (MessageDialogPainting, AnEmptyTitleDrawsNoText)
{
    MessageDialogRig rig (2);
    const auto white = juce::Colours::white;

    const auto empty = renderComponent (rig.card());
    KeepRenderOnFailure keepEmpty (empty, "empty");
    // The wide tolerance of 80 also catches the softened edges of glyphs. The check relies on
    // nothing else on the card, its button included, coming near white.
    EXPECT_EQ (messageDialogCountNear (empty, white, 80), 0);

    rig.card().setTitle ("Done");
    const auto titled = renderComponent (rig.card());
    KeepRenderOnFailure keepTitled (titled, "titled");
    EXPECT_GT (messageDialogCountNear (titled, white, 80), 0);
}

TEST (MessageDialogPainting, ButtonsFadeFromTheirColourAndDarkenWhenPressed)
{
    MessageDialogRig rig (2);
    auto& button = rig.card().getButton (1);
    rig.card().setButton1Colour (juce::Colour (0xff4080c0u));

    // Each step divides the channels by 1.4 and drops the fraction: green goes from 0x80 (128) to
    // 91 (0x5b), then to 65 (0x41).
    const juce::Colour fill (0xff4080c0u), darker (0xff2d5b89u), darkest (0xff204161u);
    const int cx = 20; // left of the text

    const auto up = renderComponent (button);
    KeepRenderOnFailure keepUp (up, "up");
    EXPECT_DIALOG_PIXEL (up, cx, 0, fill, 3);
    EXPECT_DIALOG_PIXEL (up, cx, button.getHeight() - 1, darker, 3);

    // Changes only the button's state, without a click. The pressed gradient starts at the colour
    // where the released one ended, so `darker` moves from the bottom row to the top.
    button.setState (juce::Button::buttonDown);
    const auto down = renderComponent (button);
    KeepRenderOnFailure keepDown (down, "down");
    EXPECT_DIALOG_PIXEL (down, cx, 0, darker, 3);
    EXPECT_DIALOG_PIXEL (down, cx, button.getHeight() - 1, darkest, 3);

    // Until a colour is set a button shows only its text.
    const auto plain = renderComponent (rig.card().getButton (2));
    EXPECT_EQ (pixelAt (plain, cx, 5).getAlpha(), 0);
}
