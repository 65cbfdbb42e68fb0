/*
 * Shows and edits the colour of the source that feeds the selected channel. A change of channel
 * makes both controls look up the channel's source and read its colour; the button also does so
 * when the source alone changes. A user's move of the slider writes the colour to the source's
 * record and then emits the shared colour signal, from which the button repaints its swatch.
 * Neither control reads a channel at construction, so both stay without a source until a signal
 * brings a channel of 0 or more.
 */
#include "ui/console/channel/ChanColourSelector.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/console/home/AudioSetupTypes.h"

namespace
{
// An eyedropper over a segmented ring.
const char* const pickerIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="17" viewBox="0 0 17 17">
<defs><linearGradient id="g" x1="0" y1="0" x2="17" y2="0" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#FFFFFF"/><stop offset="0.5" stop-color="#E3E3E3"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient></defs>
<path fill="url(#g)" d="M8.5 0.5a8 8 0 0 1 5.6 2.3l-1.1 1.1A6.4 6.4 0 0 0 8.5 2.1zM14.9 3.6a8 8 0 0 1 1.6 4.9h-1.6a6.4 6.4 0 0 0-1.1-3.8zM16.5 9.3a8 8 0 0 1-2.3 5.2l-1.1-1.1a6.4 6.4 0 0 0 1.8-4.1zM13.4 15.2a8 8 0 0 1-4.9 1.3v-1.6a6.4 6.4 0 0 0 3.8-0.8zM7.7 16.5a8 8 0 0 1-5.2-2.3l1.1-1.1a6.4 6.4 0 0 0 4.1 1.8zM1.8 13.4A8 8 0 0 1 0.5 8.5h1.6a6.4 6.4 0 0 0 0.8 3.8zM0.5 7.7a8 8 0 0 1 2.3-5.2l1.1 1.1A6.4 6.4 0 0 0 2.1 7.7zM3.6 1.8A8 8 0 0 1 7.7 0.5v1.6a6.4 6.4 0 0 0-3 0.8z"/>
<path fill="url(#g)" d="M11.6 4.2l1.2 1.2-1.3 1.3 0.5 0.5-0.8 0.8-0.5-0.5-4.6 4.6H4.9v-1.2l4.6-4.6-0.5-0.5 0.8-0.8 0.5 0.5z"/>
</svg>)svg";

constexpr int boxSize = 23;
} // namespace

// Alpha passes through unscaled, so a fully transparent swatch stays transparent at both ends of
// its gradient.
juce::Colour darkerSwatchColour (juce::Colour c) noexcept
{
    // Multiplying before dividing matters in whole numbers: 255 gives 1275 / 6 = 212 and 100 gives
    // 83, whereas 5 / 6 taken first would be 0.
    auto scale = [] (juce::uint8 v)
    { return (juce::uint8) ((int)v * 5 / 6); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

//==============================================================================
ChanConfigCompBase::ColorPickSlider::ColorPickSlider (SyncTree& syncTree, Property_Base<int>& selectedChannel,
                                                      sigslot::signal<juce::Colour>& colourChanged)
    : tree (syncTree)
    , channelColourChanged (colourChanged)
    , lookAndFeel (makeColorsSliderLookAndFeel())
{
    setOpaque (false);
    slider.setOpaque (false);
    // The slider does not own the look and feel; the member does, so the destructor has to unset
    // it.
    slider.setLookAndFeel (lookAndFeel.get());
    slider.addListener (this);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    // Twelve positions until a channel is selected, which sets the range from its source's colour
    // list.
    slider.setRange (0.0, 11.0, 1.0);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (slider);
    channelConnection = selectedChannel.changed.connect ([this] (int c)
                                                         { onSelectedChannelChanged (c); });
}

ChanConfigCompBase::ColorPickSlider::~ColorPickSlider()
{
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
}

void ChanConfigCompBase::ColorPickSlider::onSelectedChannelChanged (int c)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (c < 0)
        return;

    // The source number is read once here. If the channel later moves to another source, `source`
    // stays on the old one, and sliderValueChanged notices by comparing the channel's present
    // source with boundSource.
    channel = std::make_unique<TdSyncTypes::Channel> (tree, c);
    const int s = (int)channel->channelInputSource.get();
    source = std::make_unique<TdSyncTypes::InputSource> (tree, s);
    // A source record is built even for an unknown number, so boundSource, not a null `source`,
    // tells whether there is a source to colour.
    boundSource = isKnownSource (s) ? s : -1;

    lookAndFeel->setSelectedColour (s);
    // Positions run from 0 to count - 1 in whole steps, so 12 colours give 0 to 11. The list has
    // to be chosen before this line and the thumb placed after it, because the slider limits a
    // value to its current range.
    slider.setRange (0.0, (double)(lookAndFeel->getNumColours() - 1), 1.0);
    setColour (source->inputColour.get());
    repaint();
}

void ChanConfigCompBase::ColorPickSlider::setColour (juce::Colour colour)
{
    // With a notification, placing the thumb would come back through sliderValueChanged and count
    // as a user's move.
    slider.setValue ((double)lookAndFeel->indexOfColour (colour), juce::dontSendNotification);
}

void ChanConfigCompBase::ColorPickSlider::sliderValueChanged (juce::Slider* changed)
{
    // Only the user's moves reach here: the thumb is placed without notification. A record
    // made for "no source" stands for the first source node, and one made before the console
    // moved another source onto the channel for the old one: neither may be coloured.
    if (changed != &slider || source == nullptr || boundSource < 0 || (int)channel->channelInputSource.get() != boundSource)
        return;

    const auto current = source->inputColour.get();
    const auto colour = lookAndFeel->getColourAt ((float)slider.getValue());
    // Landing on the colour the source already has neither writes nor emits.
    if (colour.getARGB() == current.getARGB())
        return;

    // The signal carries the chosen colour itself, so its listeners do not depend on when the
    // asynchronous write lands.
    source->inputColour.setAsync (colour);
    channelColourChanged (colour);
}

void ChanConfigCompBase::ColorPickSlider::resized()
{
    slider.setBounds (getLocalBounds());
}

void ChanConfigCompBase::ColorPickSlider::paint (juce::Graphics& g)
{
    g.setGradientFill (AppColours::makeGradient (AppColours::getGradientColours (3), getLocalBounds().toFloat(), true));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
}

//==============================================================================
ChanConfigCompBase::ColorPickButton::ColorPickButton (SyncTree& syncTree, Property_Base<int>& selectedChannel,
                                                      sigslot::signal<juce::Colour>& colourChanged, sigslot::signal<int>& sourceChanged)
    : juce::Button ({})
    , tree (syncTree)
    , icon (juce::Drawable::createFromSVG (*juce::parseXML (pickerIconSvg)))
    , swatchColour (AppColours::get (2))
{
    setOpaque (false);
    connections.emplace_back (selectedChannel.changed.connect ([this] (int c)
                                                               { onChannelChanged (c); }));
    // A new source on the same channel leaves the selected channel's number unchanged, so the
    // swatch needs this second signal to be looked up again.
    connections.emplace_back (sourceChanged.connect ([this] (int c)
                                                     { onChannelChanged (c); }));
    connections.emplace_back (colourChanged.connect ([this] (juce::Colour c)
                                                     { onChannelColourChanged (c); }));
}

ChanConfigCompBase::ColorPickButton::~ColorPickButton() = default;

void ChanConfigCompBase::ColorPickButton::onChannelChanged (int c)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (c < 0)
        return;

    // A channel without a source has nothing to colour: its swatch stays empty, not the
    // colour of whichever source a record for "none" would land on.
    const TdSyncTypes::Channel channelRecord (tree, c);
    const int s = (int)channelRecord.channelInputSource.get();
    // Resetting first keeps the previous channel's colour from staying on a channel without a
    // known source.
    swatchColour = AppColours::get (2);
    if (isKnownSource (s))
    {
        // Both records last only for this call, so the button keeps a copy of the colour and does
        // not watch the source.
        const TdSyncTypes::InputSource sourceRecord (tree, s);
        swatchColour = sourceRecord.inputColour.get();
    }
    repaint();
}

void ChanConfigCompBase::ColorPickButton::onChannelColourChanged (juce::Colour colour)
{
    swatchColour = colour;
    repaint();
}

void ChanConfigCompBase::ColorPickButton::resized()
{
    auto area = getLocalBounds();
    // This cuts `area` down to the right half, where the swatch goes. In the page's 62 x 34 button
    // each half is 31 wide, y is (34 - 23) / 2 = 5, and the boxes start at x 4 and x 35.
    const auto left = area.removeFromLeft (juce::jmin (area.getWidth(), area.getWidth() / 2));
    const int y = (getHeight() - boxSize) / 2;
    iconBox = juce::Rectangle<int> (boxSize, boxSize).withCentre (left.getCentre()).withY (y);
    swatchBox = juce::Rectangle<int> (boxSize, boxSize).withCentre (area.getCentre()).withY (y);
}

void ChanConfigCompBase::ColorPickButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (AppColours::makeGradient (AppColours::getGradientColours (3), bounds, true));
    g.fillRoundedRectangle (bounds, 8.0f);

    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const auto swatch = swatchBox.toFloat();
    g.setGradientFill (juce::ColourGradient (swatchColour, swatch.getX(), swatch.getY(), darkerSwatchColour (swatchColour), swatch.getX(),
                                             swatch.getBottom(), false));
    g.fillRoundedRectangle (swatch, 4.5f);

    if (down)
    {
        // Alpha 0x33 is 51 of 255, a fifth. The tint is drawn last so that it covers the icon and
        // the swatch while both still show through.
        g.setColour (AppColours::get (0).withAlpha ((juce::uint8)0x33));
        g.fillRoundedRectangle (bounds, 8.0f);
    }
}
