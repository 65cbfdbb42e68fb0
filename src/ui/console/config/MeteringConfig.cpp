/*
 * Builds two picture buttons that share one choice binding over the console's metering value. A
 * click goes through the binding and leaves the button's look alone; the binding's change callback
 * then calls update() on both buttons, which reread their selection and repaint. Name, picture and
 * explanation are fixed at construction, so later refreshes touch just the selection, colour and
 * layout. The callback holds raw access to the buttons, so it is set after they exist and removed
 * before they go.
 */
#include "ui/console/config/MeteringConfig.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/config/ConfigPagePictures.h"

namespace
{
constexpr int meteringLabelHeight = 30;
constexpr int meteringPictureHeight = 130;
constexpr int meteringTextWidth = 150;
constexpr int meteringTopMargin = 81;

juce::String meteringName (MeteringType value)
{
    // Anything other than broadcastMetering is named "Default", whereas meteringExplanation gives
    // an unknown value an empty text.
    return value == broadcastMetering ? juce::translate ("Broadcast") : juce::translate ("Default");
}

juce::String meteringExplanation (MeteringType value)
{
    if (value == defaultMetering)
        return juce::translate ("Level meters will include markers at regular intervals and will indicate unity level.");
    if (value == broadcastMetering)
        return juce::translate ("Level meters will include dBFS markers on each channel. Gain reduction meter will be visible for each channel.");
    return {};
}
} // namespace

MeteringConfig::MeteringStyleButton::MeteringStyleButton (ConfigChoiceBinding<MeteringType>& b, int choice)
    : juce::Button ({})
    , binding (b)
    , index (choice)
{
    const auto value = binding.getValue (index);
    setOpaque (false);
    picture = makeConfigPagePicture (value == broadcastMetering ? ConfigPagePicture::broadcastMeters : ConfigPagePicture::defaultMeters);

    nameLabel.setText (meteringName (value), juce::dontSendNotification);
    nameLabel.setFont (AppFonts::getFontWithPointHeight (18.0f, 1));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setEditable (false);
    nameLabel.setAccessible (false);
    // The label covers the button's top 30 pixels; without this it would take the clicks meant for
    // the button.
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    explanation = meteringExplanation (value);
    setDescription (nameLabel.getText() + juce::translate (" metering. ") + explanation);
    onClick = [this]
    { binding.choose (index); };
    update();
}

void MeteringConfig::MeteringStyleButton::update()
{
    selected = binding.isSelected (index);
    colour = AppColours::get (64).withAlpha (selected ? 1.0f : 0.4f);
    nameLabel.setColour (juce::Label::textColourId, colour);
    resized();
    repaint();
}

void MeteringConfig::MeteringStyleButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    nameLabel.setBounds (0, 0, w, juce::jmin (h, meteringLabelHeight));
    // At a height of 400 the picture gets 130 and the text starts at 160 with 240 left; at 100 the
    // picture shrinks to 70 and the text height is 0.
    const int pictureHeight = juce::jmax (0, juce::jmin (h - meteringLabelHeight, meteringPictureHeight));
    pictureArea = {0, meteringLabelHeight, w, pictureHeight};
    const int spare = w - meteringTextWidth;
    // The odd pixel goes into the width so both margins stay equal: for w = 213, spare is 63,
    // giving x = 31, width 151 and 31 left on the right.
    textArea = {spare / 2, meteringLabelHeight + pictureHeight, meteringTextWidth + spare % 2,
                juce::jmax (0, h - meteringLabelHeight - meteringPictureHeight)};
}

void MeteringConfig::MeteringStyleButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.setColour (colour);
    g.drawFittedText (explanation, textArea, juce::Justification::centredTop, 6);

    if (picture != nullptr && !pictureArea.isEmpty())
    {
        // At its own size, never scaled.
        const auto bounds = picture->getDrawableBounds();
        // Subtracting the drawable's own centre allows for bounds that do not start at zero: area
        // centre (100, 95) minus bounds centre (50, 40) gives an origin of (50, 55).
        const auto at = pictureArea.toFloat().getCentre() - bounds.getCentre();
        picture->drawAt (g, at.x, at.y, selected ? 1.0f : 0.4f);
    }
}

MeteringConfig::MeteringConfig (SyncTree& tree)
    : metering (tree, {"GUI"}, "metering", defaultMetering)
    , binding (metering, {defaultMetering, broadcastMetering}, AppColours::get (64), AppColours::get (64).withAlpha (0.4f))
{
    broadcastButton = std::make_unique<MeteringStyleButton> (binding, broadcastChoice);
    defaultButton = std::make_unique<MeteringStyleButton> (binding, defaultChoice);
    setOpaque (false);
    addAndMakeVisible (*defaultButton);
    addAndMakeVisible (*broadcastButton);
    binding.onChange = [this]
    {
        // Both are refreshed because a new choice lights one button and dims the other.
        defaultButton->update();
        broadcastButton->update();
    };
}

MeteringConfig::~MeteringConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The callback dereferences both buttons, so it must be gone before they are reset.
    binding.onChange = nullptr;
    defaultButton.reset();
    broadcastButton.reset();
}

void MeteringConfig::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int top = juce::jmin (h, meteringTopMargin);
    // The margins are a sixth and the buttons a third: w = 600 puts them at 100 to 300 and 300 to
    // 500.
    const int x0 = w / 6;
    const int third = w / 3;
    defaultButton->setBounds (x0, top, juce::jmax (0, juce::jmin (third, w - x0)), h - top);
    broadcastButton->setBounds (x0 + third, top, juce::jmax (0, juce::jmin (third, w - x0 - third)), h - top);
}
