// The streaming console's quick setup band on an emulated console: the mode buttons write
// only a different preset, "Custom" also opens the audio setup page, and what shows follows
// the console's preset and presentation mode.

#include "ui/console/quelby/QuelbyQuickSetup.h"

#include "QuelbyAudioRig.h"

#include <gtest/gtest.h>

namespace quelby_audio_tests
{
namespace
{
// The console starts first, then the misc system and the band are built on its tree. From there a
// test either clicks the band and reads the changes the emulated console received, or changes the
// console and reads what the band shows. The band is constructed from the page mode, the signal
// and *misc, so those members stand before it.
struct QuickSetup : QuelbyAudioRig
{
    Property_Base<HalvexUIMode> pageMode{HalvexUIMode::Home};
    sigslot::signal<bool> showPresentationInfo;
    std::unique_ptr<TdSyncTypes::MiscSystem> misc;
    std::unique_ptr<QuelbyQuickSetup> band;

    // Takes down in the reverse order of build(): the band was made from *misc, and both were made
    // from the rig's console tree, so the base class comes last.
    void TearDown() override
    {
        band.reset();
        misc.reset();
        QuelbyAudioRig::TearDown();
    }

    // Presenter mode is set before the band exists, so the band has to pick it up from the
    // console's state while it is built. The 800 by 278 size is what the layout numbers in these
    // tests are worked out from.
    void build (int preset, bool presenterOn = false)
    {
        startConsole (evenInputs(), preset);
        if (presenterOn)
            consoleChanges ({"SYSTEM"}, -1, "presenterMode", true);
        misc = std::make_unique<TdSyncTypes::MiscSystem> (consoleTree());
        band = std::make_unique<QuelbyQuickSetup> (consoleTree(), pageMode, showPresentationInfo, *misc);
        band->setSize (800, 278);
    }

    // Reads each component's own visible flag, which JUCE keeps even with no window on the
    // desktop. Index n belongs to preset n, and index 4 to the custom mix, preset -1.
    std::vector<bool> visibleDescriptors()
    {
        std::vector<bool> shown;
        for (size_t i = 0; i < QuelbyQuickSetup::descriptorNumbers.size(); ++i)
            shown.push_back (band->getDescriptor (i).isVisible());
        return shown;
    }
};
} // namespace

TEST_F (QuickSetup, BuildingWritesNothingAndModeButtonsWriteOnlyAnotherPreset)
{
    // Does the steps of build() by hand, because the band's construction itself has to run inside
    // expectNoWrites.
    startConsole (evenInputs(), 3);
    misc = std::make_unique<TdSyncTypes::MiscSystem> (consoleTree());
    expectNoWrites ([&]
                    { band = std::make_unique<QuelbyQuickSetup> (consoleTree(), pageMode, showPresentationInfo, *misc); });
    EXPECT_TRUE (band->getModeButton (3).selected.get());

    expectNoWrites ([&]
                    { click (band->getModeButton (3)); });
    click (band->getModeButton (0));
    // The whole list is compared, so a second write from the same click would fail here too.
    EXPECT_EQ (receivedChanges(), (std::vector<juce::String>{"AUDIO[0].activeQuelbyMixPreset=0"}));
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (band->getModeButton (0).selected.get());
    EXPECT_FALSE (band->getModeButton (3).selected.get());
    EXPECT_EQ (pageMode.get(), HalvexUIMode::Home);
}

TEST_F (QuickSetup, CustomChoosesTheCustomMixOnceAndAlwaysOpensTheAudioSetup)
{
    // Starts on preset 2 so that choosing the custom mix is a real change, which the console
    // receives as -1.
    build (2);
    click (band->getCustomButton());
    EXPECT_EQ (pageMode.get(), HalvexUIMode::AudioSetup);
    EXPECT_EQ (receivedChanges(), (std::vector<juce::String>{"AUDIO[0].activeQuelbyMixPreset=-1"}));

    // Back to Home first; otherwise the page mode left by the first click would satisfy the check
    // after the second.
    pageMode.set (HalvexUIMode::Home);
    testing_support::deliverPostedMessages();
    expectNoWrites ([&]
                    { click (band->getCustomButton()); });
    EXPECT_EQ (pageMode.get(), HalvexUIMode::AudioSetup);
    EXPECT_FALSE (band->getTable().isVisible());
    EXPECT_EQ (visibleDescriptors(), (std::vector<bool>{false, false, false, false, true}));
}

TEST_F (QuickSetup, WhatShowsFollowsThePreset)
{
    build (0);
    const int y0 = 278 - 248;
    struct Case
    {
        int preset;
        std::vector<bool> descriptors;
        bool table, presentation;
    };
    // The console is already on 0 after build(), so 0 is tried last and each case is a change from
    // the one before. Preset 7 matches no mode button and no descriptor yet keeps the table, while
    // -1 is the case that hides it.
    for (const auto& c : {Case{1, {false, true, false, false, false}, true, true}, Case{2, {false, false, true, false, false}, true, false},
                          Case{-1, {false, false, false, false, true}, false, false}, Case{7, {false, false, false, false, false}, true, false},
                          Case{0, {true, false, false, false, false}, true, false}})
    {
        SCOPED_TRACE (c.preset);
        consoleChanges ({"AUDIO"}, -1, "activeQuelbyMixPreset", c.preset);
        EXPECT_EQ (visibleDescriptors(), c.descriptors);
        EXPECT_EQ (band->getTable().isVisible(), c.table);
        EXPECT_EQ (band->getPresentationLabel().isVisible(), c.presentation);
        EXPECT_EQ (band->getOnButton().isVisible(), c.presentation);
        EXPECT_EQ (band->getInfoButton().isVisible(), c.presentation);
        // For -1 and 7 no index matches, so all four buttons must be unselected.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (band->getModeButton (i).selected.get(), c.preset == i);
    }

    // Presentation moves its text 30 pixels up and shows its controls below it.
    consoleChanges ({"AUDIO"}, -1, "activeQuelbyMixPreset", 1);
    EXPECT_EQ (band->getDescriptor (1).getY(), y0 + 42);
    EXPECT_EQ (band->getPresentationLabel().getBounds(), juce::Rectangle<int> (209, y0 + 148, 230, 24));
    // The button begins 2 pixels after the label (209 + 230 = 439) and is centred on its height:
    // 148 + (24 - 20) / 2 = 150.
    EXPECT_EQ (band->getInfoButton().getBounds(), juce::Rectangle<int> (441, y0 + 150, 20, 20));
    EXPECT_EQ (band->getOffButton().getBounds(), juce::Rectangle<int> (209, y0 + 186, 99, 32));
    EXPECT_EQ (band->getOnButton().getBounds(), juce::Rectangle<int> (318, y0 + 186, 99, 32));
    consoleChanges ({"AUDIO"}, -1, "activeQuelbyMixPreset", 3);
    // Leaving presentation has to undo the shift, from 42 back to 72.
    EXPECT_EQ (band->getDescriptor (3).getY(), y0 + 72);
}

TEST_F (QuickSetup, PresentationModeControls)
{
    build (1, true);
    EXPECT_TRUE (band->getOnButton().isSelected());
    EXPECT_FALSE (band->getOffButton().isSelected());

    click (band->getOffButton());
    EXPECT_EQ (receivedChanges(), (std::vector<juce::String>{"SYSTEM[0].presenterMode=0"}));
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (band->getOffButton().isSelected());

    std::vector<bool> asked;
    // Declared after the vector its slot fills, so it disconnects before that vector is destroyed.
    sigslot::scoped_connection c = showPresentationInfo.connect ([&] (bool shown)
                                                                 { asked.push_back (shown); });
    expectNoWrites ([&]
                    { click (band->getInfoButton()); });
    EXPECT_EQ (asked, std::vector<bool>{true});
}

TEST_F (QuickSetup, Layout)
{
    build (0);
    const int y0 = 30;
    EXPECT_EQ (band->getBand(), juce::Rectangle<int> (0, y0, 800, 248));
    EXPECT_EQ (band->getModeButton (0).getBounds(), juce::Rectangle<int> (17, y0 + 11, 152, 47));
    EXPECT_EQ (band->getModeButton (3).getBounds(), juce::Rectangle<int> (17, y0 + 191, 152, 46));
    // The table keeps 20 pixels from the right edge: 800 - 20 - 251 = 529.
    EXPECT_EQ (band->getTable().getBounds(), juce::Rectangle<int> (800 - 20 - 251, y0 + 61, 251, 126));
    // Centred under the table: (251 - 127) / 2 = 62.
    EXPECT_EQ (band->getCustomButton().getBounds(), juce::Rectangle<int> (529 + 62, y0 + 202, 127, 27));
    EXPECT_EQ (band->getDescriptor (0).getBounds(), juce::Rectangle<int> (209, y0 + 72, 295, 106));
    EXPECT_EQ (band->getTitle().getBounds().getBottom(), y0);
    EXPECT_TRUE (band->getDescriptor (0).getDescription().startsWith ("The Streaming preset for the Quelby"));
}
} // namespace quelby_audio_tests
