#include "ui/switcher/panels/AudioSourceButtons.h"

#include "ui/switcher/ZantorLookAndFeel.h"

int audioSourceChannelCount (int sourceType)
{
    switch (sourceType)
    {
    case 0:
    case 1:
    case 3:
    case 4:
    case 7:
    case 8:
    case 10:
    case 11:
    case 13:
    case 14:
    case 16:
    case 17:
        return 1;
    default:
        return sourceType >= 0 && sourceType <= 25 ? 2 : 0;
    }
}

juce::Colour zantorMixColour (int mix)
{
    switch (mix)
    {
    case 0:
        return juce::Colour (0xFFEC78FF);
    case 1:
        return juce::Colour (0xFF1FEF81);
    case 2:
        return juce::Colour (0xFFFFDF37);
    case 3:
        return juce::Colour (0xFFFB4C41);
    case 4:
        return juce::Colour (0xFFFF0055);
    case 6:
    case 7:
    case 8:
        return juce::Colour (0xFF2F6FD0);
    case 12:
        return juce::Colour (0xFF000000);
    default:
        return juce::Colour (0xFF1FD6EF);
    }
}

ZantorAudioSourceButton::ZantorAudioSourceButton()
{
    connections.emplace_back (sourceType.changed.connect ([this] (ZantorInfo::AudioSourceType)
                                                          { repaint(); }));
    connections.emplace_back (colour.changed.connect ([this] (juce::Colour)
                                                      { repaint(); }));
}

ZantorAudioSourceButton::~ZantorAudioSourceButton() = default;

juce::String ZantorAudioSourceButton::captionOf (int s)
{
    if (s == 0 || s == 1)
        return "C" + juce::String (s + 1);
    if (s == 2)
        return "C1+2";
    if (s == 3 || s == 4)
        return "W" + juce::String (s - 2);
    if (s == 5)
        return "CLIP";
    if (s == 6)
        return "SND";
    if (s >= 7 && s <= 18)
    {
        const auto input = juce::String ("H") + juce::String ((s - 7) / 3 + 1);
        const char* side[] = {"L", "R", ""};
        return input + side[(s - 7) % 3];
    }
    switch (s)
    {
    case 19:
        return "BT";
    case 20:
        return "U1";
    case 21:
        return "U1C";
    case 22:
        return "U2";
    case 23:
        return "U4";
    case 24:
        return "U5";
    case 25:
        return "APP";
    default:
        return {};
    }
}

void ZantorAudioSourceButton::paint (juce::Graphics& g)
{
    const auto caption = captionOf ((int)sourceType.get());
    if (caption.isEmpty())
        return;
    const auto side = (float)juce::jmin (getWidth(), getHeight());
    const auto disc = juce::Rectangle<float> (side, side).withCentre (getLocalBounds().toFloat().getCentre());
    g.setColour (colour.get());
    g.drawEllipse (disc.reduced (1.0f), 2.0f);
    g.setFont (getZantorFontWithPointHeight (12.0f));
    g.drawText (caption, disc, juce::Justification::centred, true);
}
