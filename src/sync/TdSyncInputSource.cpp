/*
 * Binds typed views to one INPUTSOURCE node and to the MIX nodes that carry that source's sends.
 * The sends are not children of the source here: nodeIndexOf turns a source and mix number into a
 * position among MIX nodes. Moving to another source therefore moves the source's own views
 * directly and has each send work out its position again.
 */
#include "sync/TdSyncInputSource.h"

#include <tuple>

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

void SourceMixSend::setIndex (int source, int mix)
{
    // Worked out once, so all six views land on the same MIX node.
    const auto index = nodeIndexOf (source, mix);
    std::apply ([index] (auto&... view)
                { (view.moveToIndex (index), ...); },
                std::tie (mixLevelWithAnchor, mixLink, mixLinkRequest, mixUnlinkRequest, mixMute, mixDisabled));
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
    , sourceIndex (source)
{
    // Every slot below numMixSends is filled here, and setIndex relies on that when it
    // dereferences them without a check.
    for (int mix = 0; mix < numMixSends; ++mix)
        mixSends[(size_t)mix] = std::make_unique<SourceMixSend> (tree, source, mix);
}

InputSource::~InputSource()
{
    // Destroys the sends last to first. The test comes before the decrement, so with three slots
    // the body sees 2, 1, 0, and the unsigned index never wraps inside it.
    for (auto i = mixSends.size(); i-- > 0;)
        mixSends[i].reset();
}

void InputSource::setIndex (int source)
{
    sourceIndex = source;

    std::apply ([source] (auto&... view)
                { (view.moveToIndex (source), ...); },
                std::tie (inputColour, inputDigitalGain, inputInstrumentGain, inputMicrophoneGain, inputPower, inputPhaseFlip,
                          inputType, inputMicrophoneType, inputWirelessSN));

    // Each send keeps its mix number and only the source changes: going from source 0 to 3, send 2
    // moves from the node of (0, 2) to that of (3, 2).
    for (int mix = 0; mix < numMixSends; ++mix)
        mixSends[(size_t)mix]->setIndex (source, mix);
}
} // namespace TdSyncTypes
