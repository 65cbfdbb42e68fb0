#pragma once

#include "sync/ConsoleValueTypes.h"
#include "sync/ProcessingParameters.h"
#include "sync/SyncProperty.h"

#include <memory>

namespace TdSyncTypes
{
/** The typed views of one console channel: the twelve properties of CHANNEL[index] and its
    processing parameters on the same node. Index 0 to 8 are the console's channels, 9 the
    channel of the device hosted on its second USB port. Message thread. */
class Channel
{
public:
    /** Binds every member to CHANNEL child `index` (counted among CHANNEL nodes only). */
    Channel (SyncTree& tree, int index);

    /** Moves every member to CHANNEL child `index`; listeners stay registered and are told
        the values of the new channel when the tree has a root. */
    void setIndex (int index);

    /** Returns the channel number the members are bound to. */
    int getIndex() const noexcept { return channelIndex; }

    SyncProperty<bool> channelTalkbackEnable;
    SyncProperty<bool> channelOutputMute;
    SyncProperty<bool> channelWirelessMute;
    SyncProperty<bool> channelCueEnable;
    SyncProperty<InputSourceType> channelInputSource;
    SyncProperty<int> channelListenSource;
    SyncProperty<float> channelDepth;
    SyncProperty<float> channelSparkle;
    SyncProperty<float> channelPunch;
    SyncProperty<bool> channelBypassProcessing;
    SyncProperty<bool> channelAdvancedProcessing;
    SyncProperty<int> channelCurrentFxPreset;

    /** The channel's compressor, de-esser, noise gate, high-pass, equaliser, exciter and pan. */
    TdSyncEffects::ProcessingParameters effects;

private:
    int channelIndex;

    JUCE_DECLARE_NON_COPYABLE (Channel)
};

/** A channel record that always shows the channel the console has selected
    (SYSTEM systemChannelSelected). Message thread. */
class CurrentChannel : private SyncPropertyBase<int>::Listener
{
public:
    /** Builds the channel at index 0, then moves it to the selected channel. */
    explicit CurrentChannel (SyncTree& tree);
    ~CurrentChannel() override;

    /** The selected channel's views. */
    Channel channel;

    /** The console's channel selection. */
    SyncProperty<int> selected;

private:
    void syncPropertyChanged (SyncPropertyBase<int>&) override;

    JUCE_DECLARE_NON_COPYABLE (CurrentChannel)
};

/** Returns a new record following the selected channel of the tree. */
std::unique_ptr<CurrentChannel> makeCurrentChannel (SyncTree& tree);
} // namespace TdSyncTypes
