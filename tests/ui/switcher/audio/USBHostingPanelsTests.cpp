/*
 * Checks the USB hosting widgets by setting their properties or clicking them, then reading back
 * text, toggle state, bounds or rendered pixels. Each test builds its own widget, so no state
 * passes from one test to the next. Clicks go through the `click` helper straight into the panel's
 * mouse callbacks, so no window is needed.
 */
#include "ui/switcher/audio/USBHostingPanels.h"

#include "RenderProbe.h"
#include "SwitcherAudioWidgetsRig.h"

#include <gtest/gtest.h>

#include <vector>

using switcher_audio_testing::click;

TEST (USBHostingTypePanelNames, ByDeviceTypeId)
{
    USBHostingTypePanel panel;
    // One panel takes the ids in turn, so an old name must also be cleared: 0 comes after 106 and
    // has to give an empty text. 10 after 0xFFFF then has to bring a name back.
    const std::vector<std::pair<uint16_t, const char*>> cases{
        {42, "Pellan II"},
        {46, "Pellan II"},
        {74, "Belvix USB"},
        {106, "Lumeo"},
        {0, ""},
        {27, ""},
        {0xFFFF, ""},
        {10, "Trelmo"},
    };
    for (const auto& [pid, name] : cases)
    {
        SCOPED_TRACE (pid);
        panel.pid.set (pid);
        EXPECT_EQ (panel.getModelName(), name);
    }
}

TEST (USBHostingHPFPanelCycle, ByTheSettingsTheDeviceHas)
{
    struct Case
    {
        bool has150Hz, sixtyHz;
        std::vector<const char*> texts; // after each click, starting from OFF
        std::vector<int> filters;
    };
    // With 150Hz a click steps the filter 0, 1, 2, 0. Without it 2 is left out, so the second
    // click is already back at OFF and the third starts again at 75Hz.
    const std::vector<Case> cases{
        {true, false, {"75Hz", "150Hz", "OFF"}, {1, 2, 0}},
        {false, false, {"75Hz", "OFF", "75Hz"}, {1, 0, 1}},
        {false, true, {"60Hz", "OFF"}, {1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.has150Hz << c.sixtyHz);
        USBHostingHPFPanel panel;
        panel.setSize (174, 22);
        panel.has150Hz.set (c.has150Hz);
        panel.sixtyHz.set (c.sixtyHz);
        EXPECT_EQ (panel.getValueLabel().getText(), "OFF");
        EXPECT_FALSE (panel.getToggle().getToggleState());
        for (size_t i = 0; i < c.texts.size(); ++i)
        {
            click (panel);
            EXPECT_EQ ((int)panel.filter.get(), c.filters[i]);
            EXPECT_EQ (panel.getValueLabel().getText(), c.texts[i]);
            EXPECT_EQ (panel.getToggle().getToggleState(), c.filters[i] != 0);
        }
    }
}

TEST (USBHostingHPFPanelCycle, OutsideValuesAndTheLowSettingsText)
{
    USBHostingHPFPanel panel;
    panel.setSize (174, 22);
    panel.filter.set (highPass1);
    EXPECT_EQ (panel.getValueLabel().getText(), "75Hz");
    // The filter is not touched here: a change of sixtyHz alone has to rewrite the text.
    panel.sixtyHz.set (true);
    EXPECT_EQ (panel.getValueLabel().getText(), "60Hz");

    // A value outside the table keeps the last text; the next click turns it off.
    panel.filter.set (HighPassFiltrable (3));
    EXPECT_EQ (panel.getValueLabel().getText(), "60Hz");
    EXPECT_TRUE (panel.getToggle().getToggleState());
    click (panel);
    EXPECT_EQ ((int)panel.filter.get(), 0);
}

TEST (USBHostingHPFPanelLayout, ChildrenLeaveEveryClickToThePanel)
{
    USBHostingHPFPanel panel;
    panel.setSize (174, 22);
    // getComponentAt returns null for an invisible component, so the hit checks below need this.
    panel.setVisible (true);
    // The children are 6 apart and fill the width: 22 + 6 = 28, 28 + 29 + 6 = 63, 63 + 111 = 174.
    EXPECT_EQ (panel.getToggle().getBounds(), juce::Rectangle<int> (0, 0, 22, 22));
    EXPECT_EQ (panel.getTitleLabel().getBounds(), juce::Rectangle<int> (28, 0, 29, 22));
    EXPECT_EQ (panel.getValueLabel().getBounds(), juce::Rectangle<int> (63, 0, 111, 22));
    // One point inside each child's bounds: toggle, title, value.
    for (const juce::Point<int> at : {juce::Point<int> (10, 10), juce::Point<int> (40, 10), juce::Point<int> (100, 10)})
    {
        SCOPED_TRACE (at.toString());
        EXPECT_EQ (panel.getComponentAt (at), &panel);
    }
}

TEST (USBHostUpdateRequiredOverlayDrawing, BackgroundAndWarningIcon)
{
    USBHostUpdateRequiredOverlay overlay;
    overlay.setSize (400, 300);
    const auto image = testing_support::renderComponent (overlay);
    EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 5, 5), juce::Colour (0xff171717)));
    // The triangle's lower part, left of the exclamation mark, is the warning yellow.
    EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 180, 112), juce::Colour (0xfff4c10d), 10));
    // Centred across the width: (400 - 70) / 2 = 165.
    EXPECT_EQ (USBHostUpdateRequiredOverlay::iconSquare (400), juce::Rectangle<int> (165, 50, 70, 70));
}
