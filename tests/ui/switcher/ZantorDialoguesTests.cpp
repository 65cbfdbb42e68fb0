/*
 * Shows one dialogue at a fixed size of 1197 x 644 and checks what the user gets from it: where
 * the panel, message and buttons sit, how the icon and the veil are drawn, and when it hides. The
 * tests go through show(), which picks one or two buttons and an optional icon. Clicks triggered
 * in code arrive through the message loop, so those tests run the loop until the effect appears.
 * The veil test puts the dialogue in a window, because mouse input has to find the topmost
 * component.
 */
#include "ui/switcher/ZantorDialogues.h"

#include "HeadlessWindow.h"
#include "MessageLoop.h"
#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::HeadlessWindow;

namespace
{
/** A square drawable of one colour, for the icon. */
std::unique_ptr<juce::Drawable> squareIcon (juce::Colour colour)
{
    auto square = std::make_unique<juce::DrawableRectangle>();
    square->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 64.0f, 64.0f)));
    square->setFill (colour);
    return square;
}

// secondaryBounds stays empty for the layouts with one button and is not compared there.
struct DialogueLayoutCase
{
    const char* label;
    bool secondary;
    bool withIcon;
    juce::Rectangle<int> panel;
    juce::Rectangle<int> message;
    juce::Rectangle<int> primary;
    juce::Rectangle<int> secondaryBounds;
};

class ZantorDialoguesTest : public ::testing::Test
{
protected:
    void SetUp() override { dialogues.setSize (1197, 644); }

    // An empty second label is what asks for a single button. Without an icon, both the drawable
    // and its size are left empty.
    void show (bool secondary, bool withIcon, std::function<void()> primaryAction = {}, std::function<void()> secondaryAction = {})
    {
        dialogues.showDialogue ("SCENE SETUP IS ACTIVE", "REPLACE", secondary ? "CANCEL" : "", std::move (primaryAction), std::move (secondaryAction),
                                juce::Colour (0xFF1FEF81), juce::Colour (0xFFFF0055), withIcon ? squareIcon (juce::Colours::orange) : nullptr,
                                withIcon ? std::pair<int, int> (64, 64) : std::pair<int, int>());
    }

    ZantorDialogues dialogues;
};
} // namespace

// The panel is centred: (1197 - 461) / 2 = 368, and (644 - 183) / 2 rounds down to 230. The
// message ends where the buttons start, at 250 + 81 = 331. Two buttons of 172 with a gap of 8 fill
// the same 352 pixels that a single button takes.
TEST_F (ZantorDialoguesTest, LayoutFollowsTheButtonsAndTheIcon)
{
    // At 1197 x 644 the panel sits at x 368; without an icon it is 183 high (y 230), with a
    // 64 x 64 icon 245 high (y 199), leaving 79 pixels for the message.
    const std::vector<DialogueLayoutCase> cases{
        {"two buttons", true, false, {368, 230, 461, 183}, {373, 250, 451, 81}, {602, 331, 172, 42}, {422, 331, 172, 42}},
        {"one button", false, false, {368, 230, 461, 183}, {373, 250, 451, 81}, {422, 331, 352, 42}, {}},
        {"two buttons and an icon", true, true, {368, 199, 461, 245}, {373, 283, 451, 79}, {602, 362, 172, 42}, {422, 362, 172, 42}},
        {"one button and an icon", false, true, {368, 199, 461, 245}, {373, 283, 451, 79}, {422, 362, 352, 42}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The same dialogue is reused from row to row, so each call must also undo the last one,
        // such as bringing the second button back after a layout without it.
        show (c.secondary, c.withIcon);
        EXPECT_TRUE (dialogues.isVisible());
        EXPECT_EQ (dialogues.getPanel().getBounds(), c.panel);
        EXPECT_EQ (dialogues.getMessageEditor().getBounds(), c.message);
        EXPECT_EQ (dialogues.getPrimaryButton().getBounds(), c.primary);
        EXPECT_EQ (dialogues.getSecondaryButton().isVisible(), c.secondary);
        if (c.secondary)
        {
            EXPECT_EQ (dialogues.getSecondaryButton().getBounds(), c.secondaryBounds);
        }
        EXPECT_EQ (dialogues.getMessageEditor().getText(), "SCENE SETUP IS ACTIVE");
    }
}

TEST_F (ZantorDialoguesTest, IconIsDrawnCentredTwentyPixelsBelowThePanelTop)
{
    show (true, true);
    // The x comes from 368 + (461 - 64) / 2, rounded down to 566, and the y from 199 + 20. The
    // pixel checked below, (598, 251), is the middle of that square.
    EXPECT_EQ (dialogues.getIconArea(), juce::Rectangle<int> (566, 219, 64, 64));
    const auto image = testing_support::renderComponent (dialogues);
    testing_support::KeepRenderOnFailure keep (image);
    EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 598, 251), juce::Colours::orange));
    EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 20, 20), juce::Colour (0x802E2E2E), 3)) << "the veil";
}

TEST_F (ZantorDialoguesTest, AButtonRunsItsActionThenHides)
{
    std::vector<std::string> log;
    // The action notes whether the dialogue is still visible, which is how the test tells that it
    // runs before the hiding.
    show (
        true, false, [&]
        { log.push_back (dialogues.isVisible() ? "primary while shown" : "primary after hiding"); },
        [&]
        { log.push_back ("secondary"); });

    dialogues.getPrimaryButton().triggerClick();
    // triggerClick() only posts the click, so nothing has happened until the loop runs.
    testing_support::runMessageLoopUntil ([&]
                                          { return !log.empty(); },
                                          2000);
    EXPECT_EQ (log, std::vector<std::string>{"primary while shown"});
    EXPECT_FALSE (dialogues.isVisible());

    // An empty action only hides; texts and colours stay until the next call.
    show (false, false);
    dialogues.getPrimaryButton().triggerClick();
    testing_support::runMessageLoopUntil ([&]
                                          { return !dialogues.isVisible(); },
                                          2000);
    EXPECT_FALSE (dialogues.isVisible());
    EXPECT_EQ (dialogues.getPrimaryButton().getButtonText(), "REPLACE");
}

TEST_F (ZantorDialoguesTest, TheVeilTakesClicksAndIgnoresThem)
{
    HeadlessWindow window;
    window.setSize (1197, 644);
    juce::TextButton underneath ("under");
    int underneathClicks = 0;
    underneath.onClick = [&]
    { ++underneathClicks; };
    underneath.setBounds (10, 10, 100, 40);
    window.addAndMakeVisible (underneath);
    // Added after the button, so it lies in front of it, and left hidden until show() is called.
    window.addChildComponent (dialogues);
    window.addToDesktop (0);
    window.setVisible (true);

    show (true, false);
    // The point (50, 30) is inside the button but far left of the panel, which starts at x 368.
    // Only the veil lies between them.
    window.sendMouse ({50, 30}, true);
    window.sendMouse ({50, 30}, false);
    // Posted messages are delivered first, since a click still waiting in the queue would make the
    // zero count below meaningless.
    ASSERT_TRUE (testing_support::deliverPostedMessages());

    EXPECT_EQ (underneathClicks, 0) << "the veil blocks what lies under it";
    EXPECT_TRUE (dialogues.isVisible()) << "a click outside the panel does not dismiss";
    window.removeFromDesktop();
}
