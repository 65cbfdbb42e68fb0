/*
 * Checks the control panel's messages: where ring, word and arrow go, what is drawn there, and how
 * long the saved and deleted messages stay up. The areas come from functions that need only sizes,
 * so they are tested without a panel and then reused to choose where to search a render. `drawnIn`
 * is satisfied by one nearly opaque pixel of about the right colour, so the checks do not depend
 * on exact glyph shapes. Time is read from a clock moved by hand, but the last hiding goes through
 * the real message loop.
 */
#include "ui/switcher/panels/control/ControlPanelMessages.h"

#include "ControlPanelDrawing.h"
#include "MessageLoop.h"
#include "RenderProbe.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <gtest/gtest.h>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace control_messages_tests
{
constexpr juce::uint32 red = 0xffff0055, green = 0xff1fef81, cyan = 0xff1fd6ef;
} // namespace control_messages_tests

using namespace control_messages_tests;
using control_parts_testing::drawnIn;

TEST (ControlPanelMessages, TheRingSitsAt183AndMovesUpByHalfTheShortfall)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> ring;
    };
    // The ring needs 183 + 103 = 286 of height. At 250 it is 36 short and moves up by 18, to 165;
    // at 100 it is 186 short and moves up by 93, to 90. Across, it is centred with the half
    // dropped towards zero: (232 - 103) / 2 gives 64, and (100 - 103) / 2 gives -1, so a narrow
    // panel cuts the ring at both sides.
    const Case cases[] = {
        {232, 544, {64, 183, 103, 103}},
        {232, 286, {64, 183, 103, 103}}, // exactly enough room
        {232, 250, {64, 165, 103, 103}}, // 67 left: 36 short
        {100, 100, {-1, 90, 103, 103}},  // 83 above the bottom: 186 short
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ringMessageRingArea (c.width, c.height), c.ring) << c.width << "x" << c.height;
        // The word's row hangs on the ring, not on the panel's height, so it moves up together
        // with the ring.
        EXPECT_EQ (ringMessageWordArea (c.ring, c.width), juce::Rectangle<int> (0, c.ring.getBottom() + 19, c.width, 30));
    }
}

TEST (ControlPanelMessages, DeletedAndSavedDrawTheirRingPictureAndWord)
{
    ZantorLookAndFeel lookAndFeel;
    ControlPanel::DeletedPanel deleted;
    ControlPanel::SavedPanel saved;
    EXPECT_EQ (deleted.getWord(), "DELETED");
    EXPECT_EQ (saved.getWord(), "SAVED");
    for (auto* panel : {static_cast<juce::Component*> (&deleted), static_cast<juce::Component*> (&saved)})
    {
        panel->setLookAndFeel (&lookAndFeel);
        panel->setSize (232, 544);
    }
    // Both panels have the same size, so this ring area serves for the saved panel's checks too.
    const auto ring = deleted.getRingArea();

    const auto deletedImage = renderComponent (deleted);
    KeepRenderOnFailure keepDeleted (deletedImage, "deleted");
    EXPECT_TRUE (coloursClose (pixelAt (deletedImage, 5, 5), juce::Colour (0xff000000))) << "filled black";
    // A 4 by 4 probe that starts one pixel above the ring's top edge, so the stroke is met even if
    // it is smoothed or slightly offset.
    EXPECT_TRUE (drawnIn (deletedImage, {ring.getCentreX() - 2, ring.getY() - 1, 4, 4}, juce::Colour (red))) << "ring top";
    EXPECT_TRUE (drawnIn (deletedImage, ControlPanel::DeletedPanel::binArea (ring).toNearestInt(), juce::Colour (red))) << "the bin, recoloured";
    // This patch lies inside the ring, between its stroke and the bin. Red here would mean that
    // the picture is too large or sits too high.
    EXPECT_FALSE (drawnIn (deletedImage, juce::Rectangle<int> (ring.getCentreX() - 10, ring.getY() + 8, 20, 18), juce::Colour (red))) << "nothing above the bin";
    EXPECT_TRUE (drawnIn (deletedImage, ringMessageWordArea (ring, 232), juce::Colour (0xffffffff))) << "the word";

    const auto savedImage = renderComponent (saved);
    KeepRenderOnFailure keepSaved (savedImage, "saved");
    EXPECT_TRUE (drawnIn (savedImage, {ring.getCentreX() - 2, ring.getY() - 1, 4, 4}, juce::Colour (green))) << "ring top";
    EXPECT_TRUE (drawnIn (savedImage, ControlPanel::SavedPanel::tickArea (ring).toNearestInt(), juce::Colour (green))) << "the tick";
    EXPECT_FALSE (drawnIn (savedImage, ControlPanel::DeletedPanel::binArea (ring).toNearestInt(), juce::Colour (red)));
    EXPECT_TRUE (drawnIn (savedImage, ringMessageWordArea (ring, 232), juce::Colour (0xffffffff))) << "the word";

    // setLookAndFeel does not take ownership, so the panels let go of the local object before the
    // test ends.
    for (auto* panel : {static_cast<juce::Component*> (&deleted), static_cast<juce::Component*> (&saved)})
        panel->setLookAndFeel (nullptr);
}

TEST (ControlPanelMessages, AVeryLongWordStaysInItsRow)
{
    ControlPanel::DeletedPanel deleted;
    deleted.setSize (60, 300);
    const auto image = renderComponent (deleted);
    const auto row = ringMessageWordArea (deleted.getRingArea(), 60);
    EXPECT_FALSE (drawnIn (image, {0, row.getBottom(), 60, 300 - row.getBottom()}, juce::Colour (0xffffffff)));
}

TEST (ControlPanelMessages, TheMovePromptShowsItsArrowAndFollowsItsText)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> arrow;
    };
    // The same rule as for the ring, with the arrow's own numbers: 117 + 75 = 192 just fits. At
    // 150 the arrow is 42 short and moves up by 21, to 96. Across, (214 - 74) / 2 = 70.
    const Case cases[] = {
        {214, 400, {70.0f, 117.0f, 74.0f, 75.0f}},
        {214, 192, {70.0f, 117.0f, 74.0f, 75.0f}},
        {214, 150, {70.0f, 96.0f, 74.0f, 75.0f}}, // 33 left: 42 short
    };
    for (const auto& c : cases)
        EXPECT_EQ (ControlPanel::MovePanel::arrowArea (c.width, c.height), c.arrow) << c.height;

    ControlPanel::MovePanel move;
    move.setSize (214, 400);
    ASSERT_NE (move.getArrow(), nullptr);
    const auto blank = renderComponent (move);
    // Rendered before any text is set, this shows that cyan found in these rows later comes from
    // the text and not from the arrow or the background.
    EXPECT_FALSE (drawnIn (blank, {0, 220, 214, 60}, juce::Colour (cyan))) << "no text yet";
    EXPECT_TRUE (drawnIn (blank, ControlPanel::MovePanel::arrowArea (214, 400).toNearestInt(), juce::Colour (0xffffffff))) << "the arrow";

    move.text.set ("SELECT A SCENE BUTTON TO\nMOVE AND SWAP.");
    const auto image = renderComponent (move);
    KeepRenderOnFailure keep (image);
    EXPECT_TRUE (drawnIn (image, {0, 222, 214, 16}, juce::Colour (cyan))) << "the first line on its baseline";
    EXPECT_TRUE (drawnIn (image, {0, 240, 214, 16}, juce::Colour (cyan))) << "the second line";
}

TEST (ControlPanelMessages, TheNewSceneMessageIsGreenThenCyan)
{
    ControlPanel::NewSceneMessage message;
    EXPECT_EQ (message.getText().getText(), "SCENE CREATED.\nPRESS AND HOLD EMPTY\nSCENE BUTTON TO SAVE");
    message.setSize (214, 90);
    const auto image = renderComponent (message);
    KeepRenderOnFailure keep (image);
    EXPECT_TRUE (drawnIn (image, {0, 0, 214, 35}, juce::Colour (green)));
    // The rows from 30 to 40 are left out of both cyan checks, as the colour changes from the
    // first line to the second around there.
    EXPECT_FALSE (drawnIn (image, {0, 0, 214, 30}, juce::Colour (cyan)));
    EXPECT_TRUE (drawnIn (image, {0, 40, 214, 50}, juce::Colour (cyan)));
}

namespace control_messages_tests
{
/** Counts how often a component was shown. */
struct ShowCounter : juce::ComponentListener
{
    int shown = 0;
    // The callback comes for hiding as well as for showing; only a change that leaves the
    // component visible is counted.
    void componentVisibilityChanged (juce::Component& c) override { shown += c.isVisible() ? 1 : 0; }
};
} // namespace control_messages_tests

TEST (ControlPanelMessages, SavedAndDeletedShowForOneAndAHalfSecondsOnceForRepeatedNews)
{
    ManualClock clock (1000.0);
    ControlPanel::SavedPanel saved (clock);
    ControlPanel::DeletedPanel deleted (clock);
    // Both messages share the clock, and the second pass starts where the first one ended, at
    // 4000. The checks therefore rest on time elapsed since showBriefly, not on absolute values.
    for (auto* message : {static_cast<ControlPanelRingMessage*> (&saved), static_cast<ControlPanelRingMessage*> (&deleted)})
    {
        SCOPED_TRACE (message->getWord().toStdString());
        ShowCounter counter;
        message->addComponentListener (&counter);
        ASSERT_FALSE (message->isVisible());

        message->showBriefly();
        EXPECT_TRUE (message->isVisible());
        clock.advanceMs (1000.0);
        // In the first pass the message appears at 1000 and is due at 2500. This call comes at
        // 2000 and must not restart the wait: otherwise the message would stay until 3500 and the
        // check at 2500 would fail.
        message->showBriefly(); // news again within the time: nothing new
        clock.advanceMs (499.0);
        message->hideIfDue();
        EXPECT_TRUE (message->isVisible()) << "1499 ms after the first news";
        clock.advanceMs (1.0);
        // Called directly, so the exact limit is tested without waiting for a timer: still visible
        // at 1499 ms, gone at 1500 ms.
        message->hideIfDue();
        EXPECT_FALSE (message->isVisible()) << "1500 ms after the first news";
        EXPECT_EQ (counter.shown, 1);

        // Later news shows it again; its own timer hides it once the time is up.
        message->showBriefly();
        EXPECT_EQ (counter.shown, 2);
        // Real time passes here while the manual clock stands still, so a timer check that runs
        // now must leave the message up.
        ASSERT_TRUE (testing_support::runTimersDueWithin (ControlPanelRingMessage::hideCheckMs));
        EXPECT_TRUE (message->isVisible()) << "the clock has not moved";
        clock.advanceMs (1500.0);
        // Nobody calls hideIfDue this time. The message has to hide through its own timer, for
        // which the loop is given up to 2000 ms of real time.
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([message]
                                                           { return !message->isVisible(); },
                                                           2000));
        // The counter ends with this pass of the loop while the message lives on, so it must be
        // unregistered first.
        message->removeComponentListener (&counter);
    }
}
