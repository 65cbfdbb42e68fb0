/*
 * Shows the voice disguise effect of a pad as artwork with one large lever switch. A click toggles
 * the effect in the bound set, and the switch moves only when the property's callback reports the
 * new state. The layout code computes the shapes and the background gradient that the paint code
 * then uses. The switch's thumb position is part of its layout, so a change of state must lay it
 * out again before repainting.
 */
#include "ui/console/processors/VoiceDisguiseInterface.h"

#include "ui/common/AppColours.h"
#include "ui/console/processors/EffectArtwork.h"

namespace
{
// Builds a top-to-bottom gradient over `area`. The list needs at least one stop, in order from top
// to bottom, since its first and last colours become the ends.
juce::ColourGradient verticalOver (juce::Rectangle<float> area, std::initializer_list<std::pair<double, juce::uint32>> stops)
{
    const auto first = *stops.begin(), last = *(stops.end() - 1);
    juce::ColourGradient g (juce::Colour (first.second), 0.0f, area.getY(), juce::Colour (last.second), 0.0f, area.getBottom(), false);
    for (const auto& [position, colour] : stops)
        if (position > 0.0 && position < 1.0)
            g.addColour (position, juce::Colour (colour));
    return g;
}

/** Fills a lamp with its radial gradient from the centre to the middle of its bottom edge. */
void fillLamp (juce::Graphics& g, const juce::Path& lamp, juce::Colour inner, juce::Colour outer)
{
    const auto area = lamp.getBounds();
    g.setGradientFill (juce::ColourGradient (inner, area.getCentre(), outer, {area.getCentreX(), area.getBottom()}, true));
    g.fillPath (lamp);
}
} // namespace

// ---- PowerSwitch ---------------------------------------------------------------------------

VoiceDisguiseInterface::PowerSwitch::PowerSwitch()
{
    for (auto* label : {&onLabel, &offLabel})
        setUpEffectLabel (*this, *label, juce::translate (label == &onLabel ? "ON" : "OFF"), 20.0f, 1, juce::Colour (0xffdbdbdb), false);
}

// The thumb's rectangle depends on isOn(), and a change of state does not alter the size, so
// resized() has to be called by hand before the repaint.
void VoiceDisguiseInterface::PowerSwitch::stateShown()
{
    resized();
    repaint();
}

void VoiceDisguiseInterface::PowerSwitch::resized()
{
    const int w = getWidth(), h = getHeight();
    // The two caps and the slot form a plate 140 pixels tall, and the labels share what is left
    // above and below. At a height of 300, d is 80: the top cap spans 80 to 91, the slot 91 to 209
    // and the bottom cap 209 to 220.
    const int d = (h - 140) / 2;
    onLabel.setBounds (77, 0, 80, d);
    offLabel.setBounds (77, h - d, 80, d);

    topCap.clear();
    topCap.addRoundedRectangle (77.0f, (float)d, 80.0f, 11.0f, 3.6f, 3.6f, true, true, false, false);
    slot = {77.0f, (float)(d + 11), 80.0f, (float)(h - 2 * d - 22)};
    bottomCap.clear();
    bottomCap.addRoundedRectangle (77.0f, (float)(h - d - 11), 80.0f, 11.0f, 3.6f, 3.6f, false, false, true, true);

    const auto c = slot.getCentre();
    const juce::Rectangle<float> grooveArea (c.x - 2.95f, c.y - 48.85f, 5.9f, 97.7f);
    groove.clear();
    groove.addRectangle (grooveArea);

    // 13.29 is half the thumb's height, so the thumb ends flush with the groove. With a slot
    // centre of 150 the groove spans 101.15 to 198.85, and the thumb 101.15 to 127.73 when on or
    // 172.27 to 198.85 when off.
    const float thumbCentre = isOn() ? grooveArea.getY() + 13.29f : grooveArea.getBottom() - 13.29f;
    thumb = {c.x - 36.84f, thumbCentre - 13.29f, 73.68f, 26.58f};

    // Centres the lamps in the strip right of the plate, of which at most 53 pixels count: a width
    // of 272 gives 157 + 26 - 11 = 172. Their heights are measured from the top edge, not from
    // `d`.
    const float lampX = (float)(157 + juce::jmin (w - 157, 53) / 2 - 11);
    onLamp.clear();
    onLamp.addEllipse (lampX, 73.0f, 23.0f, 23.0f);
    offLamp.clear();
    offLamp.addEllipse (lampX, 137.0f, 23.0f, 23.0f);
}

void VoiceDisguiseInterface::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    g.setGradientFill (verticalOver (topCap.getBounds(), {{0.0, 0xff606060}, {1.0, 0xff646464}}));
    g.fillPath (topCap);
    g.setGradientFill (verticalOver (bottomCap.getBounds(), {{0.0, 0xff6d6d6d}, {1.0, 0xff828282}}));
    g.fillPath (bottomCap);

    g.setGradientFill (verticalOver (slot, {{0.0, 0xff464646}, {0.497, 0xffbababa}, {1.0, 0xff7b7b7b}}));
    g.fillRect (slot);

    g.setColour (AppColours::get (0));
    // One groove path is drawn three times: its width of 5.9 plus a gap of 13.98 gives a step of
    // 19.88 to each side of the middle.
    const float step = groove.getBounds().getWidth() + 13.98f;
    for (float dx : {-step, 0.0f, step})
        g.fillPath (groove, juce::AffineTransform::translation (dx, 0.0f));

    // Painted after the grooves so that the thumb covers them.
    g.setGradientFill (verticalOver (thumb, {{0.0, 0xffff0f00}, {0.256, 0xffb82100}, {0.724, 0xffdf5e00}, {1.0, 0xffa73c00}}));
    g.fillRect (thumb);

    // Half the lamp's width, 11 for 23 pixels, serves as the glow's radius. Only the lit lamp
    // glows, and the glow is painted after it, so it tints the lamp as well as its surroundings.
    const int glow = (int)onLamp.getBounds().getWidth() / 2;
    if (isOn())
    {
        fillLamp (g, onLamp, AppColours::get (1), juce::Colour (0xffd6ffcf));
        juce::DropShadow (juce::Colour (0xffd6ffcf), glow, {}).drawForPath (g, onLamp);
        fillLamp (g, offLamp, juce::Colour (0xff510000), AppColours::get (0));
    }
    else
    {
        fillLamp (g, onLamp, juce::Colour (0xff0b5100), AppColours::get (0));
        fillLamp (g, offLamp, AppColours::get (1), juce::Colour (0xffe8caca));
        juce::DropShadow (juce::Colour (0xffe8caca), glow, {}).drawForPath (g, offLamp);
    }
}

// ---- VoiceDisguiseInterface ----------------------------------------------------------------

VoiceDisguiseInterface::VoiceDisguiseInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : VoiceEffectEditor (tree, selectedPad, pads)
    , disc (EffectArtwork::make (EffectArtwork::disguiseDisc))
    , picture (EffectArtwork::make (EffectArtwork::disguisePicture))
    , titleArt (EffectArtwork::make (EffectArtwork::disguiseTitle))
{
    powerSwitch.addListener (this);
    addAndMakeVisible (powerSwitch);
    // Following starts once the switch is set up, because the callbacks it leads to act on the
    // switch.
    startFollowing();
}

void VoiceDisguiseInterface::attachSet (PadSet& set)
{
    // The effect has no float property to follow, hence the empty second list.
    listenTo ({&set.voiceDisguise.voiceDisguiseOn}, {});
}

void VoiceDisguiseInterface::buttonClicked (juce::Button* button)
{
    // Only the set is changed here; syncPropertyChanged() moves the switch.
    if (auto* set = getParameters(); set != nullptr && button == &powerSwitch)
        toggleVoiceEffect (*set, EffectType::disguise);
}

void VoiceDisguiseInterface::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // The address check ignores notices that do not come from the currently bound set's switch.
    if (auto* set = getParameters(); set != nullptr && &property == &set->voiceDisguise.voiceDisguiseOn)
    {
        powerSwitch.setOn (property.get());
        resized();
        repaint();
    }
}

void VoiceDisguiseInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    // Depends on the height, so it is rebuilt with each layout and merely reused by paint().
    background = verticalOver ({0.0f, 0.0f, (float)W, (float)H}, {{0.0, 0xff000000}, {0.0312, 0xff414141}, {0.9635, 0xff717171}, {1.0, 0xff000000}});
    discBox = {W / 2 - 99, H / 2 - 99, 199, 199};
    // The width left beside the 199-pixel disc is split into two columns. At W = 743 each is 272
    // wide: the picture and title are centred in the left one, the disc spans 272 to 471, and the
    // switch takes the rest.
    const int S = juce::jmin ((W - 199) / 2, W);
    pictureBox = {S / 2 - 51, H / 2 - 64, 102, 68};
    titleBox = {S / 2 - 119, H / 2 + 18, 239, 24};
    const int side = juce::jmin (W - S, (W - 199) / 2);
    // Below a width of 199 `side` can become negative, so the switch's width is held at 0.
    powerSwitch.setBounds (W - side, 0, juce::jmax (0, side), H);
}

void VoiceDisguiseInterface::paint (juce::Graphics& g)
{
    g.setGradientFill (background);
    g.fillAll();

    // Artwork that is null is skipped, and the rest is still drawn.
    for (const auto& [drawable, box] : {std::pair{disc.get(), discBox}, std::pair{picture.get(), pictureBox}, std::pair{titleArt.get(), titleBox}})
        if (drawable != nullptr)
            drawable->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
