#include "ui/settings/BelvixUsbSettings.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/SettingsGlyphs.h"

namespace
{
/** Red, green and blue at 5/7 while pressed, alpha kept. */
juce::Colour belvixPressedShade (juce::Colour c, bool down)
{
    if (!down)
        return c;
    return juce::Colour ((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7), (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
}
} // namespace

BelvixUsbSettings::Button::Button (std::unique_ptr<juce::Drawable> p)
    : juce::Button ({})
    , picture (std::move (p))
{
}

void BelvixUsbSettings::Button::paintButton (juce::Graphics& g, bool, bool down)
{
    const int w = getWidth(), h = getHeight();
    const int b = h < 1 ? 0 : juce::jmin (h, 34);
    const int y = h - juce::jmin (h, 34);
    const int d = w < 3 ? 0 : w - 2;
    g.setGradientFill (juce::ColourGradient (belvixPressedShade (AppColours::get (121), down), 0.0f, (float)y,
                                             belvixPressedShade (AppColours::get (120), down), 0.0f, (float)(y + b), false));
    g.fillRect (1, y, d, b);

    g.setColour (belvixPressedShade (juce::Colours::white, down));
    g.setFont (AppFonts::getFontWithPointHeight (18.7f, 0));
    g.drawText (juce::translate ("Audio Setup"), juce::Rectangle<int> (1, y - 2, d, b), juce::Justification::centred, true);

    if (picture != nullptr)
        picture->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float)w, (float)y), juce::RectanglePlacement::centred, 1.0f);
}

BelvixUsbSettings::BelvixUsbSettings (Property_Base<bool>& open, const juce::String& label, std::unique_ptr<juce::Drawable> picture)
    : openProperty (open)
    , modelLabel (label)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    pageIcon = SettingsGlyphs::makeAudioSetupPageIcon();
    audioSetupButton = std::make_unique<Button> (std::move (picture));
    audioSetupButton->setDescription (juce::translate ("Audio Setup"));
    audioSetupButton->onClick = [this]
    { openProperty.set (true); };
    addAndMakeVisible (*audioSetupButton);
}

void BelvixUsbSettings::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (AppColours::get (131));
    const int x0 = juce::jmin (w, 18), y0 = juce::jmin (h, 21);
    const int s = juce::jmin (w - x0, 82), t = juce::jmin (h - y0, 82);
    if (pageIcon != nullptr)
        pageIcon->drawWithin (g, juce::Rectangle<int> (x0, y0, s, t).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    const int a = w - x0 - s;
    const int gap = juce::jmin (a, 15);
    if (a - gap <= 0)
        return;
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (29.0f, 0));
    g.drawText (modelLabel, juce::Rectangle<int> (x0 + s + gap, y0, a - gap, t), juce::Justification::centredLeft, true);
}

void BelvixUsbSettings::resized()
{
    audioSetupButton->setBounds (buttonX, buttonY, buttonWidth, buttonHeight);
}
