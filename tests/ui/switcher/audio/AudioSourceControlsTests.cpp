/*
 * Checks the small controls of an audio source page without any switcher: the level panel, the
 * input type selector and the link buttons. The panel and the selector hold their state in
 * properties, so the tests set a property or work a button and then record which changes come out.
 * What counts is as much the number of changes as their value, since a change made by the model
 * must not come back as a user's choice. The link buttons are checked by their caption, by colour
 * and by rendered pixels.
 */
#include "ui/switcher/audio/InputComboTypeSelector.h"
#include "ui/switcher/audio/InputLevelPanel.h"
#include "ui/switcher/audio/ZantorLinkButtons.h"

#include "MessageLoop.h"
#include "RenderProbe.h"
#include "SwitcherAudioWidgetsRig.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::coloursClose;
using testing_support::pixelAt;
using testing_support::renderComponent;

// ---- InputLevelPanel ----

namespace
{
// The member order matters. The panel is constructed with keepOpen, so that comes first, and the
// watch on keepOpen is connected before the panel exists, so it also sees changes made during
// construction. The watches are declared after the vectors they fill and therefore disconnect
// before those go.
struct LevelPanelFixture : ::testing::Test
{
    Property_Base<bool> keepOpen{false};
    std::vector<bool> keepOpenChanges;
    sigslot::scoped_connection keepOpenWatch = keepOpen.changed.connect ([this] (bool v)
                                                                         { keepOpenChanges.push_back (v); });
    InputLevelPanel panel{keepOpen};
    std::vector<int> values;
    sigslot::scoped_connection watch = panel.value.changed.connect ([this] (int v)
                                                                    { values.push_back (v); });

    LevelPanelFixture() { panel.setSize (176, 100); }
};
} // namespace

TEST_F (LevelPanelFixture, ButtonsAreEnabledOnlyWhileAStepIsPossible)
{
    struct Case
    {
        const char* what;
        std::pair<int, int> range;
        int value;
        bool minus, plus;
    };
    // Minus needs a value above the lower end, plus a value below the upper end. In the last case
    // 30 > 0 allows minus and 30 < 10 is false, so plus is off; the range does not pull the value
    // in.
    const std::vector<Case> cases{
        {"inside the range", {0, 60}, 30, true, true},
        {"at the top", {0, 60}, 60, true, false},
        {"at the bottom", {0, 60}, 0, false, true},
        {"an empty range", {0, 0}, 0, false, false},
        {"value above a range that excludes it", {0, 10}, 30, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        panel.range.set (c.range);
        panel.value.set (c.value);
        EXPECT_EQ (panel.getMinusButton().isEnabled(), c.minus);
        EXPECT_EQ (panel.getPlusButton().isEnabled(), c.plus);
    }
    // Each enablement change was wrapped in the overlay's keep-open flag.
    ASSERT_FALSE (keepOpenChanges.empty());
    // The flag has to be up before a button's enablement changes and down again afterwards, hence
    // the first recorded change is true and the final state false.
    EXPECT_FALSE (keepOpen.get());
    EXPECT_TRUE (keepOpenChanges.front());
}

TEST_F (LevelPanelFixture, ClicksStepByOneAndClampIntoTheRange)
{
    panel.range.set ({0, 60});
    panel.value.set (59);
    values.clear();
    // triggerClick() posts its click, so it takes a delivery before the value moves. The later
    // steps call buttonClicked() directly, which acts at once and also reaches a button that is
    // disabled.
    panel.getPlusButton().triggerClick();
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // the posted click
    EXPECT_EQ (values, std::vector<int>{60});

    // A range that no longer holds the value leaves it; the next click clamps into it.
    panel.range.set ({0, 40});
    EXPECT_EQ (panel.value.get(), 60);
    values.clear();
    // One step down from 60 is 59, which is clamped to 40. The value is set once, to the clamped
    // result, and 59 is never seen.
    panel.buttonClicked (&panel.getMinusButton());
    EXPECT_EQ (values, std::vector<int>{40});

    panel.range.set ({50, 55});
    values.clear();
    // 40 + 1 = 41 lies below the new range and is clamped up to 50.
    panel.buttonClicked (&panel.getPlusButton());
    EXPECT_EQ (values, std::vector<int>{50});

    // At the top a click sets nothing.
    panel.value.set (55);
    values.clear();
    // 55 + 1 is clamped back to 55, which is no change, so no signal goes out.
    panel.buttonClicked (&panel.getPlusButton());
    EXPECT_TRUE (values.empty());
}

TEST_F (LevelPanelFixture, OffsetShowsOnlyInTheText)
{
    panel.range.set ({0, 40});
    // The text shows value plus offset, 0 + 22. The value itself stays unshifted, so listeners
    // hear nothing.
    panel.offset.set (22);
    EXPECT_EQ (panel.getShownValue(), "22");
    EXPECT_EQ (panel.value.get(), 0);
    EXPECT_TRUE (values.empty());
}

TEST_F (LevelPanelFixture, LayoutInTheSourcePageAndRepeatFlag)
{
    EXPECT_EQ (panel.getMinusButton().getBounds(), juce::Rectangle<int> (0, 44, 27, 27));
    // The plus button sits at the right edge: 176 - 27 = 149.
    EXPECT_EQ (panel.getPlusButton().getBounds(), juce::Rectangle<int> (149, 44, 27, 27));
    EXPECT_TRUE (panel.getMinusButton().autoRepeat.get());
    EXPECT_TRUE (panel.getPlusButton().autoRepeat.get());

    const auto image = renderComponent (panel);
    EXPECT_TRUE (coloursClose (pixelAt (image, 44, 33), juce::Colours::black));

    panel.setSize (20, 100);
    // A panel narrower than one button puts both at the same place, centred: (20 - 27) / 2 is -3
    // in whole numbers.
    EXPECT_EQ (panel.getMinusButton().getX(), -3);
    EXPECT_EQ (panel.getPlusButton().getX(), -3);
}

// ---- InputComboTypeSelector ----

TEST (InputComboTypeSelectorList, OffersLineInToSM7BUpperCased)
{
    InputComboTypeSelector selector;
    auto& box = selector.getComboBox();
    ASSERT_EQ (box.getNumItems(), 11);
    EXPECT_EQ (box.getItemText (0), "LINE-IN");
    // Item ids are the type plus one, because a JUCE combo box uses id 0 for "nothing selected".
    // Type 0 has id 1 and type 10 has id 11.
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (10), "SM7B");
    EXPECT_EQ (box.getSelectedId(), 1);

    // lastType is inclusive: types 0 to 11 make 12 entries.
    selector.lastType.set (InputComboType (11));
    EXPECT_EQ (box.getNumItems(), 12);
    EXPECT_EQ (box.getItemText (11), "WIRELESS");

    // Past the table's end no empty entries are added.
    selector.lastType.set (InputComboType (30));
    EXPECT_EQ (box.getNumItems(), 12);
}

TEST (InputComboTypeSelectorChoice, ModelSetsSelectSilentlyAndAUserChoiceSetsOnce)
{
    InputComboTypeSelector selector;
    auto& box = selector.getComboBox();
    std::vector<int> types;
    sigslot::scoped_connection watch = selector.type.changed.connect ([&] (InputComboType t)
                                                                      { types.push_back ((int)t); });

    selector.type.set (InputComboType (3));
    EXPECT_EQ (box.getSelectedId(), 4);
    EXPECT_EQ (box.getText(), "CONDENSER");

    types.clear();
    // Id 4 is selected already, so choosing it again must not set the type.
    box.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_TRUE (types.empty());
    // Id 7 is type 7 - 1 = 6. A single entry shows that the selection does not echo back through
    // the model.
    box.setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (types, std::vector<int>{6});

    // An unknown type selects nothing and a later choice still works.
    selector.type.set (InputComboType (99));
    EXPECT_EQ (box.getSelectedId(), 0);
    types.clear();
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (types, std::vector<int>{0});
}

TEST (InputComboTypeTable, PhantomPowerOnlyForMicrophoneTypes)
{
    // The range goes one past both ends of the table, which holds types 0 to 11, so invalid types
    // are asked as well.
    for (int t = -1; t <= 12; ++t)
    {
        SCOPED_TRACE (t);
        EXPECT_EQ (inputComboTypeTakesPhantomPower (t), t >= 2 && t <= 10);
    }
    EXPECT_EQ (inputComboTypeText (-1), "");
    EXPECT_EQ (inputComboTypeText (12), "");
}

// ---- Link buttons ----

TEST (ZantorLinkButtonsDrawing, CaptionWithSuffixAndColours)
{
    ZantorLinkButton link;
    ZantorUnlinkButton unlink;
    // The suffix is appended as it is, so it has to bring its own leading space.
    link.suffix.set (" HDMI");
    EXPECT_EQ (link.getShownCaption(), "LINK HDMI");
    EXPECT_EQ (unlink.getShownCaption(), "UNLINK");
    // The channels are 62, 139 and 255 in decimal. Divided by 1.4 they give the 44, 99 and 182
    // expected below for the pressed button.
    EXPECT_EQ (link.getDrawnColour (false), juce::Colour (0xff3e8bff));
    EXPECT_EQ (unlink.getDrawnColour (false), juce::Colour (0xffff4747));
    // Darkened while down: each channel divided by 1.4, alpha kept.
    EXPECT_EQ (link.getDrawnColour (true), juce::Colour ((juce::uint8)44, (juce::uint8)99, (juce::uint8)182, (juce::uint8)255));
}

TEST (ZantorLinkButtonsDrawing, DisabledDrawsOutlineIconAndTextInHalfGreyAndIgnoresPresses)
{
    juce::Component parent;
    ZantorLinkButton link;
    parent.addAndMakeVisible (link);
    link.setBounds (0, 0, 120, 30);
    int clicks = 0;
    link.onClick = [&]
    { ++clicks; };

    auto enabledImage = renderComponent (link);
    // The middle of the top edge lies on the outline. The wide tolerance allows for the blending
    // of an antialiased line.
    EXPECT_TRUE (coloursClose (pixelAt (enabledImage, 60, 0), juce::Colour (0xff3e8bff), 60));

    // Disabled through the parent: a JUCE component counts as disabled when its parent is, and the
    // drawing has to follow that too.
    parent.setEnabled (false);
    EXPECT_EQ (link.getDrawnColour (false), juce::Colour (0x80808080));
    const auto image = renderComponent (link);
    // Scans the whole image, because icon and text have no fixed pixel to ask. Blue means that
    // blue exceeds red by more than 60 (the enabled colour has 255 against 62); grey means the two
    // are nearly equal. The alpha limits leave out faint edge pixels.
    bool sawBlue = false, sawGrey = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = pixelAt (image, x, y);
            sawBlue = sawBlue || (p.getAlpha() > 100 && p.getBlue() > p.getRed() + 60);
            sawGrey = sawGrey || (p.getAlpha() > 40 && std::abs (p.getRed() - p.getBlue()) < 8);
        }
    EXPECT_FALSE (sawBlue);
    EXPECT_TRUE (sawGrey);
    switcher_audio_testing::click (link);
    EXPECT_EQ (clicks, 0);
}
