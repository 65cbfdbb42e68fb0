#include "ui/console/config/MasterProcessingConfig.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"

MasterProcessingConfig::ProcButton::ProcButton (int type)
    : juce::Button ({})
{
    setOpaque (false);
    label.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    label.setOpaque (false);
    label.setInterceptsMouseClicks (false, false);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setAccessible (false);
    label.setJustificationType (juce::Justification::centred);

    if (type == 0)
        label.setText (juce::translate ("Master Levorant"), juce::dontSendNotification);
    else if (type == 1)
        label.setText (juce::translate ("Output Delay"), juce::dontSendNotification);

    setDescription (label.getText());
    addAndMakeVisible (label);
}

juce::Colour MasterProcessingConfig::ProcButton::faceColour (bool down)
{
    const auto face = AppColours::get (111);
    return down ? ColourShading::scaled (face, ColourShading::pressed) : face;
}

void MasterProcessingConfig::ProcButton::resized()
{
    label.setBounds (getLocalBounds());
}

void MasterProcessingConfig::ProcButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setColour (AppColours::get (120));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);

    const auto c = faceColour (down);
    g.setGradientFill (juce::ColourGradient (c, 0.0f, 2.0f, ColourShading::scaled (c, ColourShading::pressed), 0.0f, h - 2.0f, false));
    g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), 8.0f);
}

//==============================================================================
MasterProcessingConfig::MasterProcessingConfig (sigslot::signal<MasterProcType>& openProcessor, Property_Base<bool>& mainViewAccessible)
{
    for (int t = 0; t < 2; ++t)
        buttons[(size_t)t] = std::make_unique<ProcButton> (t);

    setOpaque (false);

    for (int t = 0; t < 2; ++t)
    {
        buttons[(size_t)t]->onClick = [&openProcessor, t]
        { openProcessor ((MasterProcType)t); };
        addAndMakeVisible (*buttons[(size_t)t]);
    }

    accessibleConnection = mainViewAccessible.changed.connect ([this] (bool v)
                                                               { accessibilityChanged (v); });
}

void MasterProcessingConfig::accessibilityChanged (bool accessible)
{
    for (auto& b : buttons)
    {
        b->setAccessible (accessible);

        if (!accessible)
            b->invalidateAccessibilityHandler();
    }
}

void MasterProcessingConfig::resized()
{
    const int w = getWidth();
    const int x = (w - 287) / 2;
    const int width = 287 + (w - 287) % 2;
    auto area = getLocalBounds();
    area.removeFromTop (83);
    buttons[0]->setBounds (x, area.getY(), width, juce::jmin (53, area.getHeight()));
    area.removeFromTop (53);
    area.removeFromTop (37);
    buttons[1]->setBounds (x, area.getY(), width, juce::jmax (0, juce::jmin (53, area.getHeight())));
}
