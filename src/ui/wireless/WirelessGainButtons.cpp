/*
 * Draws and drives the two gain tiles. In the stepper the tile itself takes the mouse and passes a
 * press to one of two child buttons; their clicks come back through buttonClicked, which writes
 * value, and its change signal runs showValue to refresh text, enabling, description and layout.
 * Setting value from outside therefore refreshes the tile in the same way. The preset button draws
 * its text over the inherited face and places the image below it.
 */
#include "ui/wireless/WirelessGainButtons.h"

#include "devices/CameraGainTable.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/WirelessIcons.h"

#include <cmath>

namespace
{
void fineGainLabel (juce::Label& label, const juce::Font& font, juce::Justification justification)
{
    label.setFont (font);
    label.setColour (juce::Label::textColourId, AppColours::get (24));
    label.setJustificationType (justification);
    // Clicks must pass through the labels to the tile, which picks a half by position. The labels
    // stay out of accessibility because the tile's own description covers them.
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
}
} // namespace

WirelessFineGainButton::WirelessFineGainButton()
    : minusButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape))
    , plusButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape))
{
    auto big = AppFonts::getFont (1.0f, 0);
    big.setHeight (20.0f);
    fineGainLabel (valueLabel, big, juce::Justification::centred);
    addAndMakeVisible (valueLabel);
    signLabel.setText ("-", juce::dontSendNotification);
    fineGainLabel (signLabel, big, juce::Justification::centredRight);
    addAndMakeVisible (signLabel);
    unitLabel.setText ("dB", juce::dontSendNotification);
    fineGainLabel (unitLabel, AppFonts::getFontWithPointHeight (10.0f, 0), juce::Justification::centred);
    addAndMakeVisible (unitLabel);

    for (auto* b : {minusButton.get(), plusButton.get()})
    {
        b->autoRepeat.set (true);
        // The buttons take no mouse events themselves, so a press anywhere on the tile reaches its
        // mouseDown and the whole half responds, not just the small icon.
        b->setInterceptsMouseClicks (false, false);
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    minusButton->setDescription ("Fine Gain Minus");
    plusButton->setDescription ("Fine Gain Plus");

    valueConnection = value.changed.connect ([this] (WirelessDevice::OutputFineGain v)
                                             { showValue (v); });
    // Connecting does not show the starting value, so it is shown by hand.
    showValue (value.get());
    lookAndFeelChanged();
}

WirelessFineGainButton::~WirelessFineGainButton()
{
    valueConnection.disconnect();
}

void WirelessFineGainButton::mouseDown (const juce::MouseEvent& e)
{
    // At a width of 60, x = 30 still goes to minus and x = 31 to plus.
    auto* target = e.x > getWidth() / 2 ? plusButton.get() : minusButton.get();
    if (target->isEnabled())
        target->mouseDown (e.getEventRelativeTo (target));
}

void WirelessFineGainButton::mouseUp (const juce::MouseEvent& e)
{
    // The pointer may have crossed the middle since the press, so both halves are released;
    // otherwise the pressed one could stay down and go on repeating.
    for (auto* b : {minusButton.get(), plusButton.get()})
        b->mouseUp (e.getEventRelativeTo (b));
}

void WirelessFineGainButton::buttonClicked (juce::Button* b)
{
    int v = (int)value.get();
    if (b == minusButton.get())
        --v;
    else if (b == plusButton.get())
        ++v;
    // A further plus step at 10 gives 11, which is clamped back to 10.
    value.set (WirelessDevice::OutputFineGain (juce::jlimit (0, 10, v)));
}

void WirelessFineGainButton::showValue (WirelessDevice::OutputFineGain v)
{
    const int index = (int)v;
    const auto text = outputCoarseGainText (index).removeCharacters ("-");
    valueLabel.setText (text, juce::dontSendNotification);
    signLabel.setVisible (index != 10);
    minusButton->setEnabled (index > 0);
    plusButton->setEnabled (index < 10);

    auto description = juce::translate ("Output Gain Fine") + " ";
    if (index != 10)
        description += juce::translate ("Negative") + " ";
    description += text + " " + juce::translate ("decibels");
    setDescription (description);
    // Nothing is spoken while the tile is not on screen, as during construction, but the
    // description is stored all the same.
    if (isShowing())
        AccessibilityAnnouncer::announce (description);
    // The sign's place depends on the width of the new text, so the layout runs again.
    resized();
}

void WirelessFineGainButton::resized()
{
    const int w = getWidth(), h = getHeight();
    const int tw = (int)std::ceil (valueLabel.getFont().getStringWidthFloat (valueLabel.getText()));
    valueLabel.setBounds (0, 12, w, 18);
    // The sign is right-aligned against the centred number. With w = 60 and tw = 20 the box ends
    // at 25; the label's default 5-pixel border brings the sign back to 20, where the number
    // starts.
    signLabel.setBounds (0, 12, (w - tw) / 2 + 5, 18);
    unitLabel.setBounds (0, 32, w, 12);
    const juce::Rectangle<int> inner (3, 3, juce::jmax (w - 6, 0), juce::jmax (h - 6, 0));
    const int side = juce::jmin (10, inner.getWidth(), inner.getHeight());
    minusButton->setBounds (inner.getX(), inner.getBottom() - side, side, side);
    plusButton->setBounds (inner.getRight() - side, inner.getBottom() - side, side, side);
}

void WirelessFineGainButton::paint (juce::Graphics& g)
{
    const auto corner = 0.08f * (float)getHeight();
    g.setColour (AppColours::get (22));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    g.setColour (AppColours::get (14));
    g.fillRoundedRectangle (getLocalBounds().reduced (1).toFloat(), corner);
}

void WirelessFineGainButton::lookAndFeelChanged()
{
    const auto c24 = AppColours::get (24);
    // Each colour channel drops to about 5/7 and is cut to a whole number (255 becomes 182); alpha
    // is kept.
    const auto pressed = juce::Colour ((juce::uint8) (c24.getRed() * 0.71428573f), (juce::uint8) (c24.getGreen() * 0.71428573f),
                                       (juce::uint8) (c24.getBlue() * 0.71428573f), c24.getAlpha());
    setRecolouredButtonImages (*minusButton, WirelessIcons::make (WirelessIcons::Icon::minus), WirelessIcons::make (WirelessIcons::Icon::minus),
                               c24, c24, pressed);
    setRecolouredButtonImages (*plusButton, WirelessIcons::make (WirelessIcons::Icon::plus), WirelessIcons::make (WirelessIcons::Icon::plus),
                               c24, c24, pressed);
}

//==============================================================================
WirelessPresetGainButton::WirelessPresetGainButton()
    : ColouredDrawableButton (roundedShape)
{
}

void WirelessPresetGainButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton (g, highlighted, down);
    const auto font = AppFonts::getFontWithPointHeight (10.0f, 0);
    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    g.setFont (font);
    g.setColour (AppColours::get (64).withAlpha (enabled ? 1.0f : 0.5f));
    g.drawText (getButtonText(), juce::Rectangle<float> (0.0f, 15.0f, (float)getWidth(), font.getHeight()), juce::Justification::centred,
                true);
}

juce::Rectangle<float> WirelessPresetGainButton::getImageBounds() const
{
    // A width of 60 gives x = 24, so the box's centre lies at 29, one pixel left of the middle.
    return {(float)(getWidth() - 12) / 2.0f, 33.0f, 10.0f, 10.0f};
}
