#pragma once

#include "sync/ConsoleValueTypes.h"
#include "sync/SyncColourTraits.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncEnums.h"

#include <array>

namespace TdSyncTypes
{
/** The console's outputs: headphone outputs, mix-minus outputs, monitor and Bluetooth
    outputs, the USB multitrack and recording options. Message thread. */
class Output
{
public:
    static constexpr int numHeadphones = 4;
    static constexpr int numMixMinuses = 10;

    /** One headphone output: HEADPHONE[index]. */
    struct Headphone
    {
        Headphone (SyncTree& tree, int index);

        SyncProperty<HeadphonesType> headphoneType;
        SyncProperty<juce::Colour> headphoneColour;
    };

    /** Builds every member on the tree, in declaration order. */
    explicit Output (SyncTree& tree);

    std::array<Headphone, numHeadphones> headphones;
    /** MIXMINUSES[0..9] outputMixMinus. */
    std::array<SyncProperty<MixMinusType>, numMixMinuses> mixMinuses;
    SyncProperty<bool> outputMonAutoMute;
    SyncProperty<bool> outputMonAutoMuteActive;
    SyncProperty<bool> outputMonMute;
    SyncProperty<bool> outputMonFixed;
    SyncProperty<float> outputMonLevel;
    SyncProperty<bool> outputBTAutoMute;
    SyncProperty<bool> outputBTAutoMuteActive;
    SyncProperty<bool> outputBTMute;
    SyncProperty<float> outputBTLevel;
    SyncProperty<OutputMultiModeType> outputMultiMode;
    SyncProperty<bool> outputMultiBypass;
    SyncProperty<OutputMultiModeType> recordingMultitrackMode;
    SyncProperty<bool> recordingProcessingBypass;
    SyncProperty<bool> outputPrefader;
    SyncProperty<CompressionQualityType> recordingCompressionQuality;

    JUCE_DECLARE_NON_COPYABLE (Output)
};
} // namespace TdSyncTypes
