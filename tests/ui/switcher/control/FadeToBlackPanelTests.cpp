/*
 * Drives a FadeToBlackPanel against a rig that stands in for the switcher. Reports go in as
 * /show/FtbEnable messages, and toggle presses come out as messages the rig has received. Tests
 * that check traffic take a mark first, act, and then compare what has arrived since that mark.
 * SetUp gives the panel the first switcher's key but leaves it inactive, so a test that needs the
 * link has to set active itself.
 */
#include "ui/switcher/panels/control/FadeToBlackPanel.h"

#include "ControlPanelDrawing.h"
#include "ControlPanelPartsRig.h"
#include "RenderProbe.h"

#include <gtest/gtest.h>

using namespace control_parts_testing;

namespace fade_to_black_tests
{
struct FadeToBlackPanelTest : ControlPartsFixture
{
    std::unique_ptr<FadeToBlackPanel> panel;

    void SetUp() override
    {
        ControlPartsFixture::SetUp();
        panel = std::make_unique<FadeToBlackPanel> (*session);
        panel->setSize (214, 200);
        panel->deviceKey.set (rig->key);
    }

    void TearDown() override
    {
        // The panel was built on *session, so it is destroyed before the base fixture tears down.
        panel.reset();
        ControlPartsFixture::TearDown();
    }

    // Calls mouseDown alone, without a release: the tests rely on the toggle changing on the
    // press.
    void press() { panel->getToggle().mouseDown (pressOn (panel->getToggle())); }

    // The predicate looks at the model of `r`, not at the panel, so a true result says nothing yet
    // about the toggle; the tests check that separately.
    bool reportFtb (ZantorSessionRig& r, bool on)
    {
        return report (r, intMessage ("/show/FtbEnable", on ? 1 : 0), [&r, on]
                       { return r.model().ftbEnable.get() == on; });
    }
};
} // namespace fade_to_black_tests

using namespace fade_to_black_tests;

TEST_F (FadeToBlackPanelTest, ActivationShowsTheSwitchersValueAndSendsNothing)
{
    ASSERT_TRUE (reportFtb (*rig, true));
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (panel->getToggle().on.get()) << "unbound while inactive";
    // Taken after the report, so only traffic caused by the activation is counted.
    const auto mark = settledMark (*rig);
    panel->active.set (true);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (panel->getToggle().on.get());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{});
}

TEST_F (FadeToBlackPanelTest, TheToggleAndTheSwitchersFtbEnableFollowEachOther)
{
    ASSERT_TRUE (reportFtb (*rig, true));
    panel->active.set (true);

    auto mark = settledMark (*rig);
    press();
    EXPECT_FALSE (model().ftbEnable.get());
    // The toggle was on, so the press sends 0. The count is one above the single expected message,
    // so that a duplicate would show in the comparison.
    EXPECT_EQ (rig->receivedSince (mark, 2), juce::StringArray{"/show/FtbEnable i:0"});
    mark = rig->mark();
    press();
    EXPECT_EQ (rig->receivedSince (mark, 2), juce::StringArray{"/show/FtbEnable i:1"});

    // The switcher's own changes reach the toggle and are not sent back.
    mark = settledMark (*rig);
    ASSERT_TRUE (reportFtb (*rig, false));
    EXPECT_FALSE (panel->getToggle().on.get());
    ASSERT_TRUE (reportFtb (*rig, true));
    EXPECT_TRUE (panel->getToggle().on.get());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{});
}

TEST_F (FadeToBlackPanelTest, AChangedKeyMovesTheLinkAndTheNoneKeyLinksNothing)
{
    // The two switchers report opposite values, so the toggle's state tells which of them it is
    // bound to.
    auto& booth = useSecondSwitcher();
    ASSERT_TRUE (reportFtb (*rig, true));
    ASSERT_TRUE (reportFtb (booth, false));
    panel->active.set (true);
    ASSERT_TRUE (panel->getToggle().on.get());

    auto stageMark = settledMark (*rig);
    auto boothMark = settledMark (booth);
    panel->deviceKey.set (booth.key);
    EXPECT_FALSE (panel->getToggle().on.get()) << "takes the new switcher's value";
    press();
    // The toggle took false from the second switcher, so this press turns it on there, while the
    // first switcher hears nothing and keeps its own true.
    EXPECT_EQ (booth.receivedSince (boothMark, 2), juce::StringArray{"/show/FtbEnable i:1"});
    EXPECT_EQ (rig->quietSince (stageMark), juce::StringArray{});
    EXPECT_TRUE (model().ftbEnable.get());

    stageMark = settledMark (*rig);
    boothMark = booth.mark();
    // With the none key the toggle still reacts to a press, but only locally: it goes from true to
    // false while the second switcher's model stays true.
    panel->deviceKey.set (emptySessionKey);
    EXPECT_TRUE (panel->getToggle().on.get()) << "keeps its last state";
    press();
    EXPECT_FALSE (panel->getToggle().on.get());
    EXPECT_EQ (rig->quietSince (stageMark), juce::StringArray{});
    EXPECT_EQ (booth.quietSince (boothMark), juce::StringArray{});
    EXPECT_TRUE (booth.model().ftbEnable.get());
}

TEST_F (FadeToBlackPanelTest, DeactivationHidesAndBreaksTheLink)
{
    ASSERT_TRUE (reportFtb (*rig, true));
    panel->active.set (true);
    panel->active.set (false);
    EXPECT_FALSE (panel->isVisible());

    const auto mark = settledMark (*rig);
    ASSERT_TRUE (reportFtb (*rig, false));
    EXPECT_TRUE (panel->getToggle().on.get()) << "no longer follows";
    press();
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{});
    EXPECT_FALSE (model().ftbEnable.get());

    // Activated again, it binds again to the switcher's value.
    panel->active.set (true);
    EXPECT_FALSE (panel->getToggle().on.get());
}

TEST_F (FadeToBlackPanelTest, LayoutClipsItsRowsToTheHeight)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> label, divider, toggle;
    };
    // The rows keep their y position and lose only height. At 45 the toggle starts at 37 and keeps
    // 45 - 37 = 8 of its 18 pixels; at 20 the divider and toggle start below the edge and get
    // height 0, not a negative one.
    const Case cases[] = {
        {200, {0, 0, 214, 26}, {0, 26, 214, 1}, {0, 37, 214, 18}},
        {45, {0, 0, 214, 26}, {0, 26, 214, 1}, {0, 37, 214, 8}},
        {20, {0, 0, 214, 20}, {0, 26, 214, 0}, {0, 37, 214, 0}},
    };
    for (const auto& c : cases)
    {
        panel->setSize (214, c.height);
        EXPECT_EQ (panel->getLabel().getBounds(), c.label) << c.height;
        EXPECT_EQ (panel->getDivider().getBounds(), c.divider) << c.height;
        EXPECT_EQ (panel->getToggle().getBounds(), c.toggle) << c.height;
    }
    EXPECT_EQ (panel->getLabel().getText(), "SETTINGS");
    EXPECT_EQ (panel->getToggle().text.get(), "FTB BUTTON");
}

TEST_F (FadeToBlackPanelTest, TheNoteAndIconAreDrawnInGreyBelowTheSwitch)
{
    // An inactive panel is hidden, so it is activated before it is rendered.
    panel->active.set (true);
    const auto image = testing_support::renderComponent (*panel);
    testing_support::KeepRenderOnFailure keep (image);
    auto greyIn = [&] (juce::Rectangle<int> area)
    { return drawnIn (image, area, juce::Colour (0xff6c6c6c), 8); };
    ASSERT_NE (panel->getIcon(), nullptr);
    EXPECT_TRUE (greyIn ({0, 82, 17, 17})) << "the icon";
    EXPECT_TRUE (greyIn ({0, 103, 214, 60})) << "the note";
    // Nothing is drawn between the switch and the icon, nor beside the icon.
    EXPECT_FALSE (greyIn ({0, 60, 214, 20}));
    EXPECT_FALSE (greyIn ({20, 82, 194, 17}));
}
