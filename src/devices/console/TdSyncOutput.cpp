#include "devices/console/TdSyncOutput.h"

#include <utility>

namespace TdSyncTypes
{
namespace
{
const SyncNodePath outputPath{"OUTPUT"};

// The views cannot move, so each array element is built in place from a prvalue.
template <size_t... Is>
std::array<Output::Headphone, sizeof...(Is)> makeHeadphones (SyncTree& tree, std::index_sequence<Is...>)
{
    return {{Output::Headphone (tree, (int)Is)...}};
}

template <size_t... Is>
std::array<SyncProperty<MixMinusType>, sizeof...(Is)> makeMixMinuses (SyncTree& tree, std::index_sequence<Is...>)
{
    return {{SyncProperty<MixMinusType> (tree, (int)Is, {"MIXMINUSES"}, "outputMixMinus", MixMinusType (0))...}};
}
} // namespace

Output::Headphone::Headphone (SyncTree& tree, int index)
    : headphoneType (tree, index, {"HEADPHONE"}, "headphoneType", HeadphonesType (0))
    , headphoneColour (tree, index, {"HEADPHONE"}, "headphoneColour", juce::Colour())
{
}

Output::Output (SyncTree& tree)
    : headphones (makeHeadphones (tree, std::make_index_sequence<numHeadphones>()))
    , mixMinuses (makeMixMinuses (tree, std::make_index_sequence<numMixMinuses>()))
    , outputMonAutoMute (tree, outputPath, "outputMonAutoMute", false)
    , outputMonAutoMuteActive (tree, outputPath, "outputMonAutoMuteActive", false)
    , outputMonMute (tree, outputPath, "outputMonMute", false)
    , outputMonFixed (tree, outputPath, "outputMonFixed", false)
    , outputMonLevel (tree, outputPath, "outputMonLevel", 0.0f)
    , outputBTAutoMute (tree, outputPath, "outputBTAutoMute", false)
    , outputBTAutoMuteActive (tree, outputPath, "outputBTAutoMuteActive", false)
    , outputBTMute (tree, outputPath, "outputBTMute", false)
    , outputBTLevel (tree, outputPath, "outputBTLevel", 0.0f)
    , outputMultiMode (tree, outputPath, "outputMultiMode", OutputMultiModeType (0))
    , outputMultiBypass (tree, outputPath, "outputMultiBypass", false)
    , recordingMultitrackMode (tree, outputPath, "recordingMultitrackMode", OutputMultiModeType (0))
    , recordingProcessingBypass (tree, outputPath, "recordingProcessingBypass", false)
    , outputPrefader (tree, outputPath, "outputPrefader", false)
    , recordingCompressionQuality (tree, outputPath, "recordingCompressionQuality", CompressionQualityType (0))
{
}
} // namespace TdSyncTypes
