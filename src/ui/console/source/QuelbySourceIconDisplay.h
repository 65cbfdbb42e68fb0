#pragma once

// The picture of what feeds the streaming console's selected channel, in the display area of
// its source setup page: a microphone or an instrument jack for the combo input (channel 0),
// a headset for channel 1, and for the wireless channel 2 the linked transmitter with its
// battery, signal, recording and remote-mute marks, blinking its signal mark while the
// console pairs. It only reads. Message thread only.

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncEnums.h"
#include "sync/TdSyncInputSource.h"
#include "ui/console/source/LinkSignal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class QuelbySourceIconDisplay : public juce::Component,
                                public juce::Timer,
                                private SyncPropertyBase<bool>::Listener,
                                private SyncPropertyBase<int>::Listener,
                                private SyncPropertyBase<juce::String>::Listener,
                                private SyncPropertyBase<WirelessMicrophoneType>::Listener
{
public:
    /** Everything given outlives the display. */
    QuelbySourceIconDisplay (SyncTree& tree, TdSyncTypes::Radio& radio, Property_Base<int>& selectedChannel,
                             Property_Base<int>& microphoneType, sigslot::signal<juce::Colour>& channelColourChanged,
                             Property_Base<juce::Colour>& inputColour);
    ~QuelbySourceIconDisplay() override;

    Property_Base<float> batteryLevel{0.0f};
    Property_Base<bool> connected{false};
    Property_Base<bool> pairing{false};
    Property_Base<float> signalLevel{0.0f};
    Property_Base<bool> recording{false};
    Property_Base<bool> remoteMuted{false};

    /** Follows a channel (-1 is ignored). */
    void bindChannel (int channel);
    /** Picks the picture and the wireless marks from the console's values. */
    void refresh();

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** One blink step. */
    void timerCallback() override;

    const juce::Drawable* getSourceIcon() const noexcept { return sourceIcon.get(); }
    int getTransmitterType() const noexcept { return transmitterType; }
    const LinkSignal& getLinkSignal() const noexcept { return linkSignal; }
    juce::Rectangle<float> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<float> getSignalArea() const noexcept { return signalArea; }
    juce::Rectangle<float> getRecordArea() const noexcept { return recordArea; }
    const juce::Path& getBatteryLevelPath() const noexcept { return batteryLevelPath; }
    /** Which picture is shown: 0 none, 1 instrument jack, 2 microphone, 3 headset, 4 transmitter. */
    int getIconKind() const noexcept { return iconKind; }

private:
    void syncPropertyChanged (SyncPropertyBase<bool>&) override { refresh(); }
    void syncPropertyChanged (SyncPropertyBase<juce::String>&) override { refresh(); }
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>&) override { refresh(); }
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void updateBlink();
    /** Shows the picture of a kind (a transmitter's by its model) in a colour. */
    void showIcon (int kind, int model, juce::Colour colour);

    SyncTree& tree;
    TdSyncTypes::Radio& radio;
    Property_Base<int>& selectedChannel;
    Property_Base<int>& microphoneType;
    Property_Base<juce::Colour>& inputColour;
    std::unique_ptr<juce::Drawable> sourceIcon;
    std::unique_ptr<juce::Drawable> muteBadge;
    int iconKind = 0;
    int iconModel = 0;
    juce::Colour iconColour;
    int transmitterType = -1;
    LinkSignal linkSignal;
    juce::Rectangle<float> iconArea, signalArea, recordArea;
    juce::Path batteryOutline, batteryLevelPath;
    LinkWatch watch{*this, *this, *this, *this};
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbySourceIconDisplay)
};
