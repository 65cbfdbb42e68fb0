#pragma once

#include "sync/ConsoleValueTypes.h"
#include "sync/LevelWithAnchorT.h"
#include "sync/SyncColourTraits.h"
#include "sync/SyncProperty.h"
#include "sync/SyncSignal.h"

#include <array>
#include <memory>

namespace TdSyncTypes
{
/** One send of an input source to one of the console's ten mixes: the views of
    MIX[source * 10 + mix]. Message thread. */
class SourceMixSend
{
public:
    /** Binds every member to MIX child source * 10 + mix. */
    SourceMixSend (SyncTree& tree, int source, int mix);

    /** Returns the MIX node index of a source's send to a mix. */
    static int nodeIndexOf (int source, int mix) noexcept { return source * 10 + mix; }

    /** Moves every member to MIX child source * 10 + mix; listeners stay registered and are
        told the values found there when the tree has a root. */
    void setIndex (int source, int mix);

    SyncProperty<Mix::LevelWithAnchorT> mixLevelWithAnchor;
    SyncProperty<bool> mixLink;
    SyncSignal<bool> mixLinkRequest;
    SyncSignal<bool> mixUnlinkRequest;
    SyncProperty<bool> mixMute;
    SyncProperty<bool> mixDisabled;

    JUCE_DECLARE_NON_COPYABLE (SourceMixSend)
};

/** The typed views of one console input source, INPUTSOURCE[source] with source an
    InputSourceType value 0 to 15, and its ten mix sends. Message thread. */
class InputSource
{
public:
    static constexpr int numMixSends = 10;

    /** Binds the nine properties to INPUTSOURCE child `source` and builds the sends in mix order. */
    InputSource (SyncTree& tree, int source);

    /** Destroys the sends in reverse mix order. */
    ~InputSource();

    /** Moves the nine properties to INPUTSOURCE child `source` and send m to MIX child
        source * 10 + m, without rebuilding anything: listeners stay registered and are told
        the values of the new source when the tree has a root. */
    void setIndex (int source);

    /** Returns the source the members are bound to. */
    int getIndex() const noexcept { return sourceIndex; }

    SyncProperty<juce::Colour> inputColour;
    SyncProperty<int> inputDigitalGain;
    SyncProperty<int> inputInstrumentGain;
    SyncProperty<int> inputMicrophoneGain;
    SyncProperty<int> inputPower;
    SyncProperty<bool> inputPhaseFlip;
    SyncProperty<InputModeType> inputType;
    SyncProperty<InputComboType> inputMicrophoneType;
    SyncProperty<juce::String> inputWirelessSN;

    /** The sends to mixes 0 to 9. */
    std::array<std::unique_ptr<SourceMixSend>, numMixSends> mixSends;

private:
    int sourceIndex;

    JUCE_DECLARE_NON_COPYABLE (InputSource)
};
} // namespace TdSyncTypes
