#include "sync/TdSyncInputSource.h"

namespace TdSyncTypes
{
namespace
{
const SyncNodePath mixPath{"MIX"};
const SyncNodePath inputSourcePath{"INPUTSOURCE"};
} // namespace

SourceMixSend::SourceMixSend (SyncTree& tree, int source, int mix)
    : mixLevelWithAnchor (tree, nodeIndexOf (source, mix), mixPath, "mixLevelWithAnchor", Mix::LevelWithAnchorT{})
    , mixLink (tree, nodeIndexOf (source, mix), mixPath, "mixLink", false)
    , mixLinkRequest (tree, nodeIndexOf (source, mix), mixPath, "mixLinkRequest", false)
    , mixUnlinkRequest (tree, nodeIndexOf (source, mix), mixPath, "mixUnlinkRequest", false)
    , mixMute (tree, nodeIndexOf (source, mix), mixPath, "mixMute", false)
    , mixDisabled (tree, nodeIndexOf (source, mix), mixPath, "mixDisabled", false)
{
}

InputSource::InputSource (SyncTree& tree, int source)
    : inputColour (tree, source, inputSourcePath, "inputColour", juce::Colour())
    , inputDigitalGain (tree, source, inputSourcePath, "inputDigitalGain", 0)
    , inputInstrumentGain (tree, source, inputSourcePath, "inputInstrumentGain", 0)
    , inputMicrophoneGain (tree, source, inputSourcePath, "inputMicrophoneGain", 0)
    , inputPower (tree, source, inputSourcePath, "inputPower", 0)
    , inputPhaseFlip (tree, source, inputSourcePath, "inputPhaseFlip", false)
    , inputType (tree, source, inputSourcePath, "inputType", InputModeType (0))
    , inputMicrophoneType (tree, source, inputSourcePath, "inputMicrophoneType", InputComboType (0))
    , inputWirelessSN (tree, source, inputSourcePath, "inputWirelessSN", juce::String())
{
    for (int mix = 0; mix < numMixSends; ++mix)
        mixSends[(size_t)mix] = std::make_unique<SourceMixSend> (tree, source, mix);
}

InputSource::~InputSource()
{
    for (auto i = mixSends.size(); i-- > 0;)
        mixSends[i].reset();
}
} // namespace TdSyncTypes
