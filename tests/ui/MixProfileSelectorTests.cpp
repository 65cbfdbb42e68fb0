// The mix profile row and the preset table on an emulated streaming console: clicks write
// only a different preset, the outline and the table follow the console's value.

#include "ui/console/quelby/MixProfileTable.h"

#include "QuelbyAudioRig.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

namespace quelby_audio_tests
{
namespace
{
// Drives the mix profile buttons and the preset table against the rig's emulated console and
// compares what they show and what they write. A click travels from a button to the console as a
// write, and the outline changes only once posted messages deliver the console's value back.
// Changes made on the console side reach the same widgets through the tree. Each test therefore
// starts the console with a known preset first, then builds the widget on the console's tree.
struct MixProfileWidgets : QuelbyAudioRig
{
};

// Collects the selected flags in button order, so one comparison checks both which button is lit
// and that no other is.
std::vector<bool> outlines (MixProfileSelector& selector)
{
    std::vector<bool> selected;
    for (size_t i = 0; i < MixProfileSelector::profileOrder.size(); ++i)
        selected.push_back (selector.getButton (i).selected.get());
    return selected;
}
} // namespace

TEST_F (MixProfileWidgets, TheOutlineMovesOnTheConsolesEchoAndTheActiveButtonWritesNothing)
{
    startConsole (evenInputs(), 0);
    MixProfileSelector selector (consoleTree());
    selector.setSize (835, 49);
    EXPECT_EQ (outlines (selector), (std::vector<bool>{true, false, false, false, false}));

    // Drops what the console has received so far, so that the list below holds only what the click
    // wrote.
    forgetReceivedChanges();
    selector.getButton (3).triggerClick();
    // The click only writes: the outline waits for the tree.
    EXPECT_TRUE (selector.getButton (0).selected.get());
    testing_support::deliverPostedMessages();
    EXPECT_EQ (receivedChanges(), (std::vector<juce::String>{"AUDIO[0].activeQuelbyMixPreset=3"}));
    EXPECT_EQ (outlines (selector), (std::vector<bool>{false, false, false, true, false}));

    expectNoWrites ([&]
                    {
        selector.getButton (3).triggerClick();
        testing_support::deliverPostedMessages(); });

    // The last button stands for preset -1, not 4, so the written value and the button index are
    // not always the same number.
    consoleChanges ({"AUDIO"}, -1, "activeQuelbyMixPreset", -1);
    EXPECT_EQ (outlines (selector), (std::vector<bool>{false, false, false, false, true}));
    // A value that belongs to no button must clear the outline instead of leaving the previous one
    // lit.
    consoleChanges ({"AUDIO"}, -1, "activeQuelbyMixPreset", 9);
    EXPECT_EQ (outlines (selector), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F (MixProfileWidgets, ButtonsNamesColoursAndLayout)
{
    startConsole (evenInputs(), 0);
    MixProfileSelector selector (consoleTree());
    const std::vector<std::pair<juce::String, juce::uint32>> expected{
        {"Streaming", 0xff9146ff}, {"Presentation", 0xffebab07}, {"Video Call", 0xff2d8cff}, {"Gaming", 0xffe40000}, {"Custom", 0xff34c700}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto& button = selector.getButton (i);
        EXPECT_EQ (button.getLabel().getText(), expected[i].first);
        EXPECT_EQ (button.getColour(), juce::Colour (expected[i].second));
        EXPECT_EQ (button.getDescription(), expected[i].first + " Mix Profile");
    }
    // For a preset without a button the colour id falls back to 2 and the name is empty.
    EXPECT_EQ (mixProfileColourId (7), 2);
    EXPECT_TRUE (mixProfileDisplayName (7).isEmpty());

    // Buttons are 159 wide and start 169 apart, so button 3 sits at 3 * 169 = 507. The fifth
    // starts at 676 and gets only the 700 - 676 = 24 that are left; at 835 all five fit.
    selector.setSize (700, 49);
    EXPECT_EQ (selector.getButton (3).getBounds(), juce::Rectangle<int> (507, 0, 159, 49));
    EXPECT_EQ (selector.getButton (4).getBounds(), juce::Rectangle<int> (676, 0, 24, 49));
}

TEST_F (MixProfileWidgets, TheSelectedButtonIsOutlinedInWhite)
{
    startConsole (evenInputs(), 2);
    MixProfileSelector selector (consoleTree());
    selector.setSize (835, 49);
    auto& videoCall = selector.getButton (2);
    const auto image = videoCall.createComponentSnapshot (videoCall.getLocalBounds());
    // The point lies near the middle of the top edge, where the outline runs. Alpha is forced to
    // full so that only the colour is compared.
    EXPECT_EQ (image.getPixelAt (80, 2).withAlpha ((juce::uint8)0xff), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (6, 24), juce::Colour (0xff2d8cffu));
    const auto plain = selector.getButton (0).createComponentSnapshot (selector.getButton (0).getLocalBounds());
    // The same point on an unselected button shows the button's own colour, which ties the white
    // above to the selection.
    EXPECT_EQ (plain.getPixelAt (80, 2), juce::Colour (0xff9146ffu));
}

TEST_F (MixProfileWidgets, TheTableShowsEachPresetsGroups)
{
    // Stream row, then headphone row: microphones, sound pads, HDMI, USB 1, USB 2.
    const std::vector<std::pair<int, std::array<bool, 10>>> table{
        {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {1, {1, 0, 1, 1, 1, 1, 0, 1, 1, 1}},
        {2, {1, 1, 0, 0, 0, 1, 1, 0, 1, 0}},
        {3, {1, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
        {-1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    startConsole (evenInputs(), 2);
    MixProfileTable grid (consoleTree());
    // Checked before any change arrives, so the table must have read preset 2 while it was built.
    EXPECT_EQ (grid.getCellOn(), table[2].second);
    for (const auto& [preset, flags] : table)
    {
        SCOPED_TRACE (preset);
        // Flags 0 to 4 are the stream row and 5 to 9 the headphone row. Preset 2 thus lights
        // microphones and sound pads for the stream, and microphones, sound pads and USB 1 for the
        // headphones.
        consoleChanges ({"AUDIO"}, -1, "activeQuelbyMixPreset", preset);
        EXPECT_EQ (grid.getCellOn(), flags);
    }
    bool takesClicks = true, childrenTakeClicks = true;
    grid.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);
}

TEST_F (MixProfileWidgets, TableCellsAndIconBoxes)
{
    startConsole (evenInputs(), 0);
    MixProfileTable grid (consoleTree());
    grid.setSize (251, 126);
    // Grid 247 x 122: columns of 41, rows of 40.
    EXPECT_EQ (grid.getCell (0, 0), juce::Rectangle<float> (2.0f, 2.0f, 41.0f, 40.0f));
    // Arguments are row, then column: x = 2 + 5 * 41 = 207 and y = 2 + 2 * 40 = 82.
    EXPECT_EQ (grid.getCell (2, 5), juce::Rectangle<float> (207.0f, 82.0f, 41.0f, 40.0f));
    // Icon 0 is centred in row 0, column 1, whose left edge is 2 + 41 = 43. Icon 6 is centred in
    // row 2, column 0.
    EXPECT_EQ (grid.getIconBox (0), juce::Rectangle<float> (43.0f + 20.5f - 8.0f, 2.0f + 20.0f - 11.5f, 16.0f, 23.0f));
    EXPECT_EQ (grid.getIconBox (6), juce::Rectangle<float> (2.0f + 20.5f - 8.0f, 82.0f + 20.0f - 7.5f, 16.0f, 15.0f));

    // Too small a grid: the boxes keep their sizes.
    grid.setSize (20, 10);
    EXPECT_EQ (grid.getIconBox (1).getWidth(), 23.0f);
}
} // namespace quelby_audio_tests
