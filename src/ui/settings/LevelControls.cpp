#include "ui/settings/LevelControls.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/common/SettingsGlyphs.h"

#include <cmath>

namespace
{
/** Gives a call-out slider the pages' range and colours. */
void setUpLevelSlider (juce::Slider& slider)
{
    slider.setRange (0.0, 100.0, 1.0);
    slider.setColour (juce::Slider::backgroundColourId, AppColours::get (29));
    slider.setColour (juce::Slider::trackColourId, AppColours::get (44));
    slider.setColour (juce::Slider::thumbColourId, AppColours::get (29));
}

/** Opens a call-out box on the desktop holding `callout` in a plain component, pointing at
    `control`; first closes any box that holds the call-out already. */
void launchLevelCallOut (juce::Component& control, juce::Component& callout, int width)
{
    dismissEnclosingCallOutBox (callout);
    callout.sendLookAndFeelChange();
    callout.setBounds (0, 0, width, 40);
    auto holder = std::make_unique<juce::Component>();
    holder->setSize (width, 40);
    holder->addAndMakeVisible (callout);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), control.getScreenBounds(), nullptr);
    box.setArrowSize (10.0f);
}

/** Draws the face, the level wedge and the glyph of a level control. */
void paintLevelControl (juce::Graphics& g, juce::Button& button, int level, float wedgeAlpha, juce::Drawable* glyph, bool highlighted)
{
    const int w = button.getWidth(), h = button.getHeight();
    const bool enabled = button.isEnabled() && (button.getParentComponent() == nullptr || button.getParentComponent()->isEnabled());
    const float alpha = enabled ? 1.0f : 0.5f;
    auto shade = [highlighted] (juce::Colour c)
    {
        if (!highlighted)
            return c;
        return juce::Colour ((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7), (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
    };
    g.fillAll (AppColours::get (14));
    g.setColour (shade (AppColours::get (22)).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (0.0f, 0.0f, (float)w, (float)h, 0.08f * (float)h);
    g.setColour (shade (AppColours::get (14)).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (1.0f, 1.0f, (float)juce::jmax (0, w - 2), (float)juce::jmax (0, h - 2), 0.08f * (float)h);

    const int top = juce::jmin (h, 10);
    const int v = juce::jmin (h - top, 17);
    const int d = w > 30 ? w - 30 : 0;
    juce::Path wedge;
    wedge.startNewSubPath (15.0f, (float)(top + v));
    wedge.lineTo ((float)(15 + d), (float)top);
    wedge.lineTo ((float)(15 + d), (float)(top + v));
    wedge.closeSubPath();
    const auto colour = AppColours::get (24).withMultipliedAlpha (wedgeAlpha);
    g.setColour (colour);
    g.strokePath (wedge, juce::PathStrokeType (1.0f));
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (15, top, juce::jmin (d, level * d / 100), v);
        g.fillPath (wedge);
    }

    if (glyph != nullptr)
    {
        const int r = h - top - v;
        const int gap = juce::jmin (r, 5);
        const int rest = r - gap;
        const int height = rest - juce::jmin (rest, 10);
        glyph->drawWithin (g, juce::Rectangle<float> (0.0f, (float)(top + v + gap), (float)w, (float)height), juce::RectanglePlacement::centred, 1.0f);
    }
}
} // namespace

int percentFromInputLevel (float value, float minimum, float maximum)
{
    if (!(maximum != minimum))
        return 0;
    const double p = (double)(value - minimum) / (double)(maximum - minimum) * 100.0;
    if (!std::isfinite (p))
        return 0;
    return juce::jlimit (0, 100, (int)p);
}

std::optional<float> inputLevelFromPercent (int percent, float minimum, float maximum)
{
    if (!(maximum != minimum) || !std::isfinite (minimum) || !std::isfinite (maximum))
        return std::nullopt;
    return (float)std::round ((double)percent / 100.0 * (double)(maximum - minimum) + (double)minimum);
}

//==============================================================================
InputLevelCallout::InputLevelCallout (Property_Base<uint8_t>& level)
{
    setUpLevelSlider (slider);
    slider.setValue (level.get(), juce::dontSendNotification);
    addAndMakeVisible (slider);
    levelConnection = level.changed.connect ([this] (uint8_t v)
                                             { slider.setValue (v, juce::dontSendNotification); });
}

void InputLevelCallout::resized()
{
    slider.setBounds (0, (getHeight() - 30) / 2, getWidth(), 30);
}

InputLevelControl::InputLevelControl (int glyphStyle)
    : juce::Button ({})
{
    using G = SettingsGlyphs::Glyph;
    const auto g = glyphStyle == 1 ? G::microphone1 : glyphStyle == 2 ? G::microphone2
                                                                      : G::microphone;
    glyph = SettingsGlyphs::makeRecoloured (g, AppColours::get (0), AppColours::get (64));
    repaintConnection = level.changed.connect ([this] (uint8_t)
                                               { repaint(); });
}

void InputLevelControl::clicked()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    launchLevelCallOut (*this, callout, 200);
}

void InputLevelControl::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    paintLevelControl (g, *this, level.get(), 1.0f, glyph.get(), highlighted);
}

//==============================================================================
DirectMonitorCallout::DirectMonitorCallout (Property_Base<bool>& on, Property_Base<uint8_t>& lvl)
    : enabled (on)
    , level (lvl)
{
    setUpLevelSlider (slider);
    slider.addListener (this);
    addAndMakeVisible (slider);

    toggle.setButtonStyle (juce::DrawableButton::ImageFitted);
    toggle.setClickingTogglesState (false);
    toggle.setToggleable (true);
    using G = SettingsGlyphs::Glyph;
    setRecolouredButtonImages (toggle, SettingsGlyphs::makeRecoloured (G::headphones, AppColours::get (0), AppColours::get (64)),
                               SettingsGlyphs::makeRecoloured (G::directMonitor, AppColours::get (0), AppColours::get (24)),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    toggle.setColours (AppColours::get (2), AppColours::get (2), AppColours::get (2), AppColours::get (14));
    toggle.addListener (this);
    addAndMakeVisible (toggle);

    enabledConnection = enabled.changed.connect ([this] (bool v)
                                                 { showEnabled (v); });
    levelConnection = level.changed.connect ([this] (uint8_t v)
                                             {
        if (!dragging)
            slider.setValue (v, juce::dontSendNotification); });
    showEnabled (enabled.get());
    slider.setValue (level.get(), juce::dontSendNotification);
}

DirectMonitorCallout::~DirectMonitorCallout()
{
    slider.removeListener (this);
    toggle.removeListener (this);
}

void DirectMonitorCallout::applySliderValue()
{
    if (!enabled.get())
        return;
    level.set ((uint8_t)juce::jlimit (0, 100, (int)slider.getValue()));
}

void DirectMonitorCallout::resized()
{
    const int t = juce::jmin (getWidth(), 40);
    toggle.setBounds (0, 0, t, getHeight());
    slider.setBounds (t, (getHeight() - 30) / 2, getWidth() - t, 30);
}

void DirectMonitorCallout::showEnabled (bool on)
{
    toggle.setToggleState (on, juce::dontSendNotification);
    slider.setEnabled (on);
    slider.setAlpha (on ? 1.0f : 0.5f);
}

void DirectMonitorCallout::sliderDragStarted (juce::Slider*)
{
    dragging = true;
}

void DirectMonitorCallout::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    applySliderValue();
}

void DirectMonitorCallout::buttonClicked (juce::Button*)
{
    enabled.set (!enabled.get());
}

DirectMonitorControl::DirectMonitorControl()
    : juce::Button ({})
{
    enabledConnection = enabled.changed.connect ([this] (bool)
                                                 { updateGlyph(); });
    repaintConnection = level.changed.connect ([this] (uint8_t)
                                               { repaint(); });
    updateGlyph();
}

void DirectMonitorControl::updateGlyph()
{
    using G = SettingsGlyphs::Glyph;
    glyph = enabled.get() ? SettingsGlyphs::makeRecoloured (G::directMonitor, AppColours::get (0), AppColours::get (24))
                          : SettingsGlyphs::makeRecoloured (G::headphones, AppColours::get (0), AppColours::get (64));
    repaint();
}

void DirectMonitorControl::clicked()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    launchLevelCallOut (*this, callout, 240);
}

void DirectMonitorControl::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    paintLevelControl (g, *this, level.get(), enabled.get() ? 1.0f : 0.5f, glyph.get(), highlighted);
}
