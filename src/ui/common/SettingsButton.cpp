/*
 * Draws a rounded image button and adds its own caption in a fixed row 37 pixels from the top, at
 * half opacity while disabled.
 */
#include "ui/common/SettingsButton.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

SettingsButton::SettingsButton()
    : ColouredDrawableButton (roundedShape)
{
    setButtonStyle (juce::DrawableButton::ImageAboveTextLabel);
    // Clicks leave the toggle state alone; the button can show one, but other code has to set it.
    setClickingTogglesState (false);
    setToggleable (true);
}

void SettingsButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton (g, highlighted, down);

    const auto font = AppFonts::getFontWithPointHeight (10.0f, 0);
    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    g.setFont (font);
    g.setColour (AppColours::get (64).withAlpha (enabled ? 1.0f : 0.5f));
    g.drawText (getButtonText(), juce::Rectangle<float> (0.0f, 37.0f, (float)getWidth(), font.getHeight()),
                juce::Justification::centred, true);
}
