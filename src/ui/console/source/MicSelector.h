#pragma once

// The microphone type chooser of the four- and two-channel consoles' source setup: a
// horizontally scrolling strip of twelve tiles, the current type highlighted in the channel
// colour. A click writes the tile's type into the microphone type property the page hands
// in, and nothing else. The wireless tile mirrors the console's transmitter linked to the
// channel's source (model, battery, signal, recording, remote mute) and blinks its signal
// mark while the console pairs; that state is only read. Message thread only.

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncEnums.h"
#include "sync/TdSyncInputSource.h"
#include "ui/console/source/LinkSignal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MicSelectButton : public juce::Button, private juce::Timer
{
public:
    /** The wireless tile's type. */
    static constexpr int wirelessType = 11;
    /** Farther than this (in pixels, on screen) between press and release is a drag. */
    static constexpr int dragThreshold = 6;

    /** Builds the tile of a microphone type; `wirelessModel` is the selector's. */
    MicSelectButton (int type, Property_Base<WirelessMicrophoneType>& wirelessModel);
    ~MicSelectButton() override;

    /** The wireless tile's status; the selector sets them. */
    Property_Base<bool> connected{false};
    Property_Base<bool> pairing{false};
    Property_Base<float> batteryLevel{0.0f};
    Property_Base<float> signalQuality{0.0f};
    Property_Base<bool> recording{false};
    Property_Base<bool> remoteMuted{false};

    /** Highlights the tile; the label turns dark on the yellow channel colour. */
    void setSelected (bool selected);
    /** Takes the channel colour as the highlight fill. */
    void setHighlightColour (juce::Colour colour);
    /** Shows a wireless model (the wireless tile's picture and label follow it). */
    void setWirelessType (WirelessMicrophoneType model);

    int getType() const noexcept { return type; }
    bool isSelected() const noexcept { return selected; }
    bool isDragged() const noexcept { return dragged; }
    juce::Colour getHighlightColour() const noexcept { return highlightColour; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    const juce::Drawable* getPicture() const noexcept { return picture.get(); }
    const LinkSignal& getLinkSignal() const noexcept { return linkSignal; }
    juce::Rectangle<float> getSignalArea() const noexcept { return signalArea; }
    juce::Rectangle<float> getBatteryFill() const noexcept { return batteryFill; }
    juce::Rectangle<float> getPictureArea() const noexcept { return pictureArea; }

    /** Returns the label of a type (a wireless tile's follows the model). */
    static juce::String getTypeName (int type, WirelessMicrophoneType model = noWirelessMicrophone);
    /** Returns the picture of a type (a wireless tile's follows the model); null for none. */
    static std::unique_ptr<juce::Drawable> getTypeImage (int type, WirelessMicrophoneType model = noWirelessMicrophone);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    /** One blink step (as the timer does). */
    void timerCallback() override;

private:
    void onBatteryChanged();
    void updateSignalIcon();
    void updateLinkAnimation();
    void reloadLook();

    const int type;
    Property_Base<WirelessMicrophoneType>& wirelessModel;
    /** The model the picture and label show. */
    WirelessMicrophoneType shownModel = noWirelessMicrophone;
    std::unique_ptr<juce::Drawable> picture;
    std::unique_ptr<juce::Drawable> muteBadge;
    juce::Label nameLabel;
    bool selected = false;
    bool dragged = false;
    juce::Colour highlightColour;
    juce::Point<int> pressPosition;
    LinkSignal linkSignal;
    juce::Rectangle<float> pictureArea, signalArea, recordingCircle, batteryFill;
    juce::Path batteryOutline;
    std::vector<sigslot::scoped_connection> statusConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicSelectButton)
};

class MicSelector : public juce::Component,
                    private juce::Button::Listener,
                    private juce::Timer,
                    private SyncPropertyBase<WirelessMicrophoneType>::Listener,
                    private SyncPropertyBase<bool>::Listener,
                    private SyncPropertyBase<juce::String>::Listener,
                    private SyncPropertyBase<int>::Listener
{
public:
    static constexpr int numTiles = 12;
    static constexpr int tileWidth = 127;
    static constexpr int tileStep = 132;
    static constexpr double scrollMs = 600.0;

    /** Everything given outlives the selector; `microphoneType` is the property linked to the
        selected source's `inputMicrophoneType`. */
    MicSelector (SyncTree& tree, Property_Base<int>& selectedChannel, TdSyncTypes::Radio& radio,
                 sigslot::signal<juce::Colour>& channelColourChanged, Property_Base<int>& microphoneType);
    ~MicSelector() override;

    /** Follows a channel (-1 is ignored): rebuilds its channel and source records. */
    void setChannel (int channel);
    /** Recomputes the wireless tile's status from the console's values. */
    void refreshWirelessState();
    /** Highlights the tile of a type and scrolls it into view. */
    void onMicrophoneTypeChanged (int type);
    /** Recolours every tile's highlight. */
    void onChannelColourChanged (juce::Colour colour);

    void resized() override;

    /** Returns tile `index` in strip order. */
    MicSelectButton& getTile (int index) { return *tiles[(size_t)index]; }
    /** Returns the tile of a type, or null. */
    MicSelectButton* findTile (int type);
    /** Returns the wireless tile. */
    MicSelectButton& getWirelessTile() { return *findTile (MicSelectButton::wirelessType); }
    juce::Viewport& getViewport() noexcept { return viewport; }
    /** Returns the x the scroll animation moves to. */
    int getScrollTarget() const noexcept { return targetX; }
    /** The channel followed (-1 before the first). */
    int getChannel() const noexcept { return watch.channel != nullptr ? watch.channel->getIndex() : -1; }
    /** Returns true while an input record is held. */
    bool hasSourceRecord() const noexcept { return watch.source != nullptr; }

    /** The tiles' types in strip order. */
    static constexpr std::array<int, numTiles> stripOrder{0, 1, 2, 3, 11, 4, 5, 6, 7, 8, 9, 10};

    /** The wireless model shown by the wireless tile (-1 none). */
    Property_Base<WirelessMicrophoneType> wirelessType{noWirelessMicrophone};

    /** Runs one animation step (as the timer does). */
    void timerCallback() override;

private:
    void buttonClicked (juce::Button* button) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>&) override { refreshWirelessState(); }
    void syncPropertyChanged (SyncPropertyBase<bool>&) override { refreshWirelessState(); }
    void syncPropertyChanged (SyncPropertyBase<juce::String>&) override { refreshWirelessState(); }
    void syncPropertyChanged (SyncPropertyBase<int>&) override { refreshWirelessState(); }
    void highlight (int type, bool animate);

    SyncTree& tree;
    TdSyncTypes::Radio& radio;
    Property_Base<int>& microphoneType;
    juce::Viewport viewport;
    juce::Component strip;
    std::array<std::unique_ptr<MicSelectButton>, numTiles> tiles;
    int targetX = 0, startX = 0;
    double startTime = 0.0;
    LinkWatch watch{*this, *this, *this, *this};
    sigslot::scoped_connection colourConnection, channelConnection, typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicSelector)
};
