/*
 * Binds typed views to one CHANNEL node and can move them together to another. The views are not
 * rebuilt on a move, so references to them stay usable. CurrentChannel drives this from the tree:
 * a change of the selection property calls back, and the callback moves its channel to the new
 * index.
 */
#include "sync/TdSyncChannel.h"

#include <tuple>

namespace TdSyncTypes
{
namespace
{
const SyncNodePath channelPath{"CHANNEL"};
} // namespace

Channel::Channel (SyncTree& tree, int index)
    : channelTalkbackEnable (tree, index, channelPath, "channelTalkbackEnable", false)
    , channelOutputMute (tree, index, channelPath, "channelOutputMute", false)
    , channelWirelessMute (tree, index, channelPath, "channelWirelessMute", false)
    , channelCueEnable (tree, index, channelPath, "channelCueEnable", false)
    , channelInputSource (tree, index, channelPath, "channelInputSource", InputSourceType (0))
    , channelListenSource (tree, index, channelPath, "channelListenSource", 0)
    , channelDepth (tree, index, channelPath, "channelDepth", 0.0f)
    , channelSparkle (tree, index, channelPath, "channelSparkle", 0.0f)
    , channelPunch (tree, index, channelPath, "channelPunch", 0.0f)
    , channelBypassProcessing (tree, index, channelPath, "channelBypassProcessing", false)
    , channelAdvancedProcessing (tree, index, channelPath, "channelAdvancedProcessing", false)
    , channelCurrentFxPreset (tree, index, channelPath, "channelCurrentFxPreset", 0)
    , effects (tree, index)
    , channelIndex (index)
{
}

void Channel::setIndex (int index)
{
    // Stored before the views move, so code that runs during a move already gets the new number
    // from getIndex.
    channelIndex = index;

    // std::tie holds references, so the members themselves are moved, one after another in the
    // listed order. A view missing from this list would stay on the old channel.
    std::apply ([index] (auto&... view)
                { (view.moveToIndex (index), ...); },
                std::tie (channelTalkbackEnable, channelOutputMute, channelWirelessMute, channelCueEnable, channelInputSource,
                          channelListenSource, channelDepth, channelSparkle, channelPunch, channelBypassProcessing,
                          channelAdvancedProcessing, channelCurrentFxPreset));

    // The outer apply walks the effect blocks and the inner one the views of each block, all
    // taking the same index as the views above.
    std::apply ([index] (auto&... block)
                { (std::apply ([index] (auto&... view)
                               { (view.moveToIndex (index), ...); },
                               block.properties()),
                   ...); },
                effects.blocks());
}

CurrentChannel::CurrentChannel (SyncTree& tree)
    : channel (tree, 0)
    , selected (tree, -1, {"SYSTEM"}, "systemChannelSelected", 0)
{
    selected.addListener (this);
    // The channel was built at index 0, so the current selection is applied here rather than at
    // the next change.
    channel.setIndex (selected.get());
}

CurrentChannel::~CurrentChannel()
{
    // This body runs before the members are destroyed, so the callback is detached while both
    // selected and channel still exist.
    selected.removeListener (this);
}

void CurrentChannel::syncPropertyChanged (SyncPropertyBase<int>&)
{
    channel.setIndex (selected.get());
}

std::unique_ptr<CurrentChannel> makeCurrentChannel (SyncTree& tree)
{
    return std::make_unique<CurrentChannel> (tree);
}
} // namespace TdSyncTypes
