#include "ui/common/HpfControl.h"

#include "ui/common/AppColours.h"
#include "ui/common/SettingsGlyphs.h"

HpfControl::HpfControl (int s)
    : ColouredDrawableButton (roundedShape)
    , style (s)
{
    setButtonStyle (juce::DrawableButton::ImageAboveTextLabel);
    setClickingTogglesState (false);
    setToggleable (true);
    using G = SettingsGlyphs::Glyph;
    const auto g = style == firstInput ? G::microphone1 : style == secondInput ? G::microphone2
                                                                               : G::microphone;
    glyph = SettingsGlyphs::makeRecoloured (g, AppColours::get (0), AppColours::get (64));
}

void HpfControl::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton (g, highlighted, down);
    if (glyph == nullptr)
        return;
    // The filter image fills the upper part; the glyph sits in the lower third.
    const auto area = getLocalBounds().toFloat().reduced (getWidth() * 0.2f, 0.0f).withTrimmedTop (getHeight() * 0.58f).withTrimmedBottom (getHeight() * 0.12f);
    glyph->drawWithin (g, area, juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.5f);
}

juce::String hpfModeName (HighPassFiltrable value)
{
    switch (value)
    {
    case 0:
        return juce::translate ("Disabled");
    case 1:
        return "75Hz";
    case 2:
        return "150Hz";
    default:
        return {};
    }
}
