#include "ui/console/source/SourceProcessingButtons.h"

#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"

#include <gtest/gtest.h>

TEST (SourceProcessingButtonsTests, TheAdvancedToggleKeepsItsTextCentredAndShowsTheFlag)
{
    struct Case
    {
        int width;
        juce::Rectangle<int> square, label;
    };
    // Height 46: the square is 10 high at y 18; 32 pixels of margin, 10 of gap, 52 on the left.
    const Case cases[] = {
        {200, {158, 18, 10, 10}, {52, 0, 96, 46}},
        {104, {62, 18, 10, 10}, {52, 0, 0, 46}},
        {40, {0, 18, 8, 10}, {0, 0, 0, 46}},
        {20, {0, 18, 0, 10}, {0, 0, 0, 46}},
    };
    Property_Base<bool> advanced{false};

    for (const auto& k : cases)
    {
        AdvancedToggleButton toggle (advanced, false);
        toggle.setSize (k.width, 46);
        EXPECT_EQ (toggle.getStateSquare(), k.square) << k.width;
        EXPECT_EQ (toggle.getLabel().getBounds(), k.label) << k.width;
    }

    AdvancedToggleButton toggle (advanced, false);
    EXPECT_EQ (toggle.getStateColour(), AppColours::get (106));
    EXPECT_EQ (toggle.getDescription(), "Advanced Processing Toggle: Basic Processing Mode Active");
    advanced.set (true);
    EXPECT_EQ (toggle.getStateColour(), AppColours::get (104));
    EXPECT_EQ (toggle.getDescription(), "Advanced Processing Toggle: Advanced Processing Mode Active");
}

TEST (SourceProcessingButtonsTests, TabsAndThePresetsToggleFollowTheMode)
{
    Property_Base<SrcProcMode> mode{SrcProcMode::Processing};
    ProcessingModeButton processing (SrcProcMode::Processing, mode);
    ProcessingModeButton effects (SrcProcMode::Effects, mode);
    PresetsToggleButton presets (mode);

    EXPECT_TRUE (processing.isShownSelected());
    EXPECT_FALSE (effects.isShownSelected());
    EXPECT_EQ (processing.getTopColour(), AppColours::get (112));
    EXPECT_EQ (presets.getDescription(), "Presets");

    mode.set (SrcProcMode::Effects);
    EXPECT_FALSE (processing.isShownSelected());
    EXPECT_TRUE (effects.isShownSelected());

    mode.set (SrcProcMode::Presets);
    EXPECT_TRUE (presets.isShowingBackArrow());
    EXPECT_EQ (presets.getDescription(), "Back to processing");
    EXPECT_FALSE (presets.getLabel().isVisible());

    // Alone (no effects for the source), the Processing tab never shows as chosen.
    mode.set (SrcProcMode::Processing);
    processing.setTopCorners (true);
    EXPECT_TRUE (processing.roundsTopLeft());
    EXPECT_TRUE (processing.roundsTopRight());
    EXPECT_FALSE (processing.isShownSelected());

    // A text wider than the tab is centred and clipped.
    processing.setSize (20, 46);
    EXPECT_LT (processing.getLabel().getX(), 0);
    EXPECT_EQ (processing.getLabel().getBounds().getCentreX(), 10);
}

TEST (SourceProcessingButtonsTests, TheSwitchRowTogglesActiveAndAnnouncesOnlyWhileShowing)
{
    std::vector<juce::String> said;
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, AccessibilityAnnouncer::Priority)
                                             { said.push_back (text); });
    sigslot::signal<> close;
    int closes = 0;
    auto c = close.connect ([&]
                            { ++closes; });
    ProcessingBypassButton row (close);
    row.setSize (130, 46);
    EXPECT_EQ (row.getSwitch().getBounds(), juce::Rectangle<int> (0, 0, 29, 46));

    row.active.set (true);
    EXPECT_TRUE (said.empty()) << "not on screen";
    EXPECT_TRUE (row.getSwitch().isSelected());

    testing_support::HeadlessWindow window;
    window.setSize (130, 46);
    window.addAndMakeVisible (row);
    window.addToDesktop (0);
    window.setVisible (true);

    row.getSwitch().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (row.active.get());
    EXPECT_EQ (said, std::vector<juce::String>{"Processing Bypassed"});

    const auto centre = row.getSwitch().getBounds().getCentre();
    window.sendMouse (centre, false);
    window.sendMouse (centre, true);
    window.sendMouse (centre, false);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (closes, 1) << "a press on the switch closes the colour selector";
    EXPECT_TRUE (row.active.get());
    EXPECT_EQ (said.back(), "Processing Active");
    window.removeChildComponent (&row);
}
