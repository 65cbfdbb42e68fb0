#pragma once

// The colour pop-up of the audio set-up page: a row of swatches for the source that the
// channel named by `colourPopupChannel` plays. Only a position the user picks writes a
// colour; following the channel writes nothing. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "ui/common/FaderLookAndFeels.h"
#include "ui/console/home/AudioSetupTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChannelColorPicker final : public juce::Component, private juce::Slider::Listener
{
public:
    /** Follows `colourPopupChannel` over the page's records (all outlive it). */
    ChannelColorPicker (Property_Base<int>& colourPopupChannel, ChannelRecords& channels, SourceRecords& sources);
    ~ChannelColorPicker() override;

    /** Rebinds to the source of the channel `colourPopupChannel` names; writes nothing. */
    void onChannelChanged();

    /** Returns the source whose colour the picker sets; -1 while none. */
    int getWatchedSource() const noexcept { return watchedSource; }

    /** The swatch slider and the list it offers. */
    juce::Slider& getSlider() noexcept { return slider; }
    const ColorsSliderLookAndFeel& getColours() const noexcept { return *lookAndFeel; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sliderValueChanged (juce::Slider* changed) override;

    Property_Base<int>& colourPopupChannel;
    ChannelRecords& channels;
    SourceRecords& sources;
    int watchedSource = -1;
    std::unique_ptr<ColorsSliderLookAndFeel> lookAndFeel;
    juce::Slider slider;
    sigslot::scoped_connection channelConnection;
};

class ChannelColorPopup final : public juce::DialogWindow
{
public:
    /** A hidden pop-up named "ColorPicker" holding its picker. */
    ChannelColorPopup (Property_Base<int>& colourPopupChannel, ChannelRecords& channels, SourceRecords& sources);
    ~ChannelColorPopup() override;

    ChannelColorPicker& getPicker() noexcept { return picker; }

    /** The picker sits in the bottom left: 45 in, 331 short of the right, 37 above the bottom, 35 high. */
    void resized() override;
    /** A press outside the picker closes the pop-up. */
    void mouseDown (const juce::MouseEvent& e) override;
    void closeButtonPressed() override;

private:
    Property_Base<int>& colourPopupChannel;
    ChannelColorPicker picker;
};
