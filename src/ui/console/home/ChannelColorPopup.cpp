/*
 * Lets the user pick a source's colour with a stepped slider whose positions are entries of a
 * colour list. The channel property drives it: a change runs onChannelChanged, which looks up the
 * channel's source, and sliderValueChanged later writes to that source's record. The pop-up shares
 * the same property and sets it to -1 on a press outside the picker, which unbinds the picker
 * through the same path.
 */
#include "ui/console/home/ChannelColorPopup.h"

#include "ui/common/AppColours.h"

ChannelColorPicker::ChannelColorPicker (Property_Base<int>& popupChannel, ChannelRecords& channelRecords, SourceRecords& sourceRecords)
    : colourPopupChannel (popupChannel)
    , channels (channelRecords)
    , sources (sourceRecords)
    , lookAndFeel (makeColorsSliderLookAndFeel())
{
    setOpaque (false);
    slider.setLookAndFeel (lookAndFeel.get());
    slider.addListener (this);
    slider.setOpaque (false);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A provisional range; onChannelChanged replaces it at the end of the constructor.
    slider.setRange (0.0, 11.0, 1.0);
    addAndMakeVisible (slider);
    channelConnection = colourPopupChannel.changed.connect ([this] (int)
                                                            { onChannelChanged(); });
    // The signal reports later changes only, so the channel already named is picked up here.
    onChannelChanged();
}

ChannelColorPicker::~ChannelColorPicker()
{
    slider.removeListener (this);
    // The slider does not own its look-and-feel, so it lets go before that object is destroyed.
    slider.setLookAndFeel (nullptr);
}

void ChannelColorPicker::onChannelChanged()
{
    // A closed pop-up, or a channel without a known source, follows no source at all: a
    // record for -1 would stand for the first source and could give it another's colour.
    const int channel = colourPopupChannel.get();
    const int source = isKnownChannel (channel) ? (int)channels[(size_t)channel]->channelInputSource.get() : -1;
    watchedSource = isKnownSource (source) ? source : -1;

    lookAndFeel->setSelectedColour (watchedSource);
    const int entries = lookAndFeel->getNumColours();
    // Positions are list indices: 12 entries give 0 to 11.
    slider.setRange (0.0, (double)(entries - 1), 1.0);

    const int position = watchedSource >= 0 ? lookAndFeel->indexOfColour (sources[(size_t)watchedSource]->inputColour.get()) : 0;
    // Without dontSendNotification, following a channel would reach sliderValueChanged and could
    // write a colour.
    slider.setValue ((double)position, juce::dontSendNotification);
    resized();
    repaint();
}

void ChannelColorPicker::sliderValueChanged (juce::Slider* changed)
{
    if (changed != &slider || watchedSource < 0)
        return;

    const auto colour = lookAndFeel->getColourAt ((float)slider.getValue());
    auto& view = sources[(size_t)watchedSource]->inputColour;

    if (view.get().getARGB() != colour.getARGB())
        view.setAsync (colour);
}

void ChannelColorPicker::resized()
{
    slider.setBounds (getLocalBounds());
}

void ChannelColorPicker::paint (juce::Graphics& g)
{
    g.setGradientFill (AppColours::makeGradient (AppColours::getGradientColours (3), getLocalBounds().toFloat(), true));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
}

ChannelColorPopup::ChannelColorPopup (Property_Base<int>& popupChannel, ChannelRecords& channels, SourceRecords& sources)
    : juce::DialogWindow ("ColorPicker", AppColours::get (3), false, false)
    , colourPopupChannel (popupChannel)
    , picker (popupChannel, channels, sources)
{
    setOpaque (false);
    setDraggable (false);
    setResizable (false, false);
    // The pop-up lies over the strips: no title bar across them.
    setTitleBarHeight (0);
    // The picker is a member, so the window must not delete it.
    setContentNonOwned (&picker, false);
}

ChannelColorPopup::~ChannelColorPopup()
{
    // Members are destroyed before the base class, so the picker is detached while it still
    // exists.
    clearContentComponent();
}

void ChannelColorPopup::resized()
{
    // The base lays the content over the window, so the picker's own bounds must be set
    // afterwards. In an 800 by 300 window they become x 45, y 228, 424 wide and 35 high.
    juce::DialogWindow::resized();
    auto area = getLocalBounds();
    area.removeFromLeft (juce::jmin (area.getWidth(), 45));
    area.removeFromRight (juce::jmin (area.getWidth(), 331));
    area.removeFromBottom (juce::jmin (area.getHeight(), 37));
    picker.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), 35)));
}

void ChannelColorPopup::mouseDown (const juce::MouseEvent&)
{
    if (colourPopupChannel.get() != -1)
        colourPopupChannel.set (-1);
}

void ChannelColorPopup::closeButtonPressed()
{
    setVisible (false);
}
