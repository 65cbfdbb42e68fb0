/*
 * Turns one entry of the shared link modes into a fill colour and a corner radius, which
 * paintButton then reads. The constructor subscribes to mode changes but does not read the current
 * modes, so the first look comes from the defaults.
 */
#include "ui/console/home/LinkButton.h"

#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"
#include "ui/console/home/AudioSetupIcons.h"

LinkButton::LinkButton (int pairIndex, Property_Base<LinkModes>& linkModes)
    : juce::Button ({})
    , index (pairIndex)
    , fillColour (AppColours::get (126))
    , icon (makeAudioSetupIcon (AudioSetupIcon::chain))
{
    setOpaque (false);
    setDescription (juce::translate ("Link inputs ") + juce::String (index + 1) + juce::translate (" and ") + juce::String (index + 2));
    modesConnection = linkModes.changed.connect ([this] (const LinkModes& modes)
                                                 { onLinkModesChanged (modes); });
}

void LinkButton::onLinkModesChanged (const LinkModes& modes)
{
    // A list too short to hold this pair leaves the look unchanged.
    if (index < 0 || (size_t)index >= modes.size())
        return;

    switch (modes[(size_t)index])
    {
    case unlinked:
        fillColour = AppColours::get (126);
        cornerRadius = 4.0f;
        break;
    case linked:
        fillColour = AppColours::get (127);
        cornerRadius = 0.0f;
        break;
    // An unrecognised mode resets only the radius; the fill keeps its last colour.
    default:
        cornerRadius = 4.0f;
        break;
    }
}

void LinkButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (down ? ColourShading::scaled (fillColour, ColourShading::pressed) : fillColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerRadius);

    if (icon != nullptr)
    {
        const auto size = icon->getDrawableBounds();
        // Centres a box of the drawing's natural size, so the chain is not stretched to the
        // button.
        const auto area = juce::Rectangle<float> (size.getWidth(), size.getHeight()).withCentre (getLocalBounds().toFloat().getCentre());
        icon->drawWithin (g, area, juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
    }
}
