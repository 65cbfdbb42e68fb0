/*
 * Declares the typed views of one channel's processing chain and the lists that let code walk them
 * without naming each one. A block's properties() and the set's blocks() return tuples of
 * references in declaration order, and two sets are matched by position in them. The constructor
 * binds the views, after which assignFrom and swapWith act on a whole set at once. A new view
 * therefore needs a member, a constructor entry and a place in its block's list.
 */
#pragma once

#include "sync/ParameterProperty.h"
#include "sync/SyncPropertyGroups.h"

namespace TdSyncEffects
{
/** The processing chain of one console channel: seven blocks, 47 views, all on
    CHANNEL[index]. Each block starts with its on switch; the defaults are stored values
    (normalised), most of them worked out from a real value through the curve's inverse. */
struct ProcessingParameters
{
    // The property type is chosen by the kind of value and the range comes from the constructor,
    // so threshold and make-up gain share GainProperty with ranges of -60 to 0 and 0 to 9.
    struct Compressor
    {
        Compressor (SyncTree& tree, int index, const SyncNodePath& path);
        // The tuple holds references, not copies: writing through it changes the block, and it
        // must not outlive the block. A member missing from the list still compiles but is skipped
        // by whatever walks the list.
        auto properties() { return std::tie (compressorOn, compressorThreshold, compressorRatio, compressorAttack, compressorRelease, compressorGain); }

        SyncProperty<bool> compressorOn;
        GainProperty<> compressorThreshold;
        RatioProperty<> compressorRatio;
        AttackProperty<> compressorAttack;
        ReleaseProperty<> compressorRelease;
        GainProperty<> compressorGain;
    };

    struct Deesser
    {
        Deesser (SyncTree& tree, int index, const SyncNodePath& path);
        auto properties() { return std::tie (deesserOn, deesserThreshold, deesserRatio, deesserAttack, deesserRelease, deesserGain, deesserFrequency); }

        SyncProperty<bool> deesserOn;
        GainProperty<> deesserThreshold;
        RatioProperty<> deesserRatio;
        AttackProperty<> deesserAttack;
        ReleaseProperty<> deesserRelease;
        GainProperty<> deesserGain;
        // Has its own type instead of the FrequencyProperty used by the filter and equaliser, as
        // its default is read back through a logarithmic curve.
        DeesserFrequencyProperty<> deesserFrequency;
    };

    struct NoiseGate
    {
        NoiseGate (SyncTree& tree, int index, const SyncNodePath& path);
        auto properties() { return std::tie (noiseGateOn, noiseGateThreshold, noiseGateAttack, noiseGateHold, noiseGateRelease, noiseGateRange, noiseGateHysteresis); }

        SyncProperty<bool> noiseGateOn;
        GainProperty<> noiseGateThreshold;
        AttackProperty<> noiseGateAttack;
        // Hold is a time like release and shares its type and its 50 to 2000 range; only the
        // defaults differ.
        ReleaseProperty<> noiseGateHold;
        ReleaseProperty<> noiseGateRelease;
        GateRangeProperty<> noiseGateRange;
        ParameterProperty<> noiseGateHysteresis;
    };

    struct HighPassFilter
    {
        HighPassFilter (SyncTree& tree, int index, const SyncNodePath& path);
        auto properties() { return std::tie (hpfOn, hpfLowerOn, hpfHigherOn, hpfFrequency, hpfSlope); }

        SyncProperty<bool> hpfOn;
        // These two switches start off although hpfOn starts on.
        SyncProperty<bool> hpfLowerOn;
        SyncProperty<bool> hpfHigherOn;
        FrequencyProperty<> hpfFrequency;
        SlopeProperty<> hpfSlope;
    };

    struct Equalizer
    {
        Equalizer (SyncTree& tree, int index, const SyncNodePath& path);
        auto properties()
        {
            // Grouped by band after the main switch: on, frequency, gain, Q. The order must stay
            // the same as the members', since assignFrom and swapWith promise member order.
            return std::tie (eqOn, eqLowOn, eqLowShelf, eqLowGain, eqLowQ, eqMidOn, eqMidBell, eqMidGain, eqMidQ, eqHighOn, eqHighBell, eqHighGain, eqHighQ);
        }

        SyncProperty<bool> eqOn;
        SyncProperty<bool> eqLowOn;
        FrequencyProperty<> eqLowShelf;
        GainProperty<> eqLowGain;
        // Q uses the plain ParameterProperty, and its default is a linear position between 0.1 and
        // 10.
        ParameterProperty<> eqLowQ;
        SyncProperty<bool> eqMidOn;
        FrequencyProperty<> eqMidBell;
        GainProperty<> eqMidGain;
        ParameterProperty<> eqMidQ;
        SyncProperty<bool> eqHighOn;
        FrequencyProperty<> eqHighBell;
        GainProperty<> eqHighGain;
        ParameterProperty<> eqHighQ;
    };

    struct Exciter
    {
        Exciter (SyncTree& tree, int index, const SyncNodePath& path);
        auto properties() { return std::tie (sonvarOn, sonvarShimraTune, sonvarShimraMix, sonvarGrundelDrive, sonvarGrundelTune); }

        SyncProperty<bool> sonvarOn;
        FrequencyProperty<> sonvarShimraTune;
        ParameterProperty<> sonvarShimraMix;
        ParameterProperty<> sonvarGrundelDrive;
        FrequencyProperty<> sonvarGrundelTune;
    };

    struct Panning
    {
        Panning (SyncTree& tree, int index, const SyncNodePath& path);
        auto properties() { return std::tie (channelPanOn, channelPan, channelPanL, channelPanR); }

        SyncProperty<bool> channelPanOn;
        // Starts at the middle of 0 to 100, while the left and right positions below start at
        // opposite ends, 0 and 100.
        PanProperty<> channelPan;
        PanProperty<> channelPanL;
        PanProperty<> channelPanR;
    };

    /** Binds all 47 views to CHANNEL[channelIndex]. Message thread. */
    ProcessingParameters (SyncTree& tree, int channelIndex);

    /** Sets every view, in member order, to the other set's value (the tree follows later). */
    void assignFrom (ProcessingParameters& other);

    /** Exchanges every value with the other set, in member order; both trees follow later. */
    void swapWith (ProcessingParameters& other);

    // Lists the blocks themselves, not their views, so reaching a view takes a second step through
    // properties(). A new block must be added here as well as below.
    auto blocks() { return std::tie (compressor, deesser, noiseGate, highPassFilter, equalizer, exciter, panning); }

    // Members are constructed in this order whatever the initialiser list says, so keep the two
    // and blocks() alike.
    Compressor compressor;
    Deesser deesser;
    NoiseGate noiseGate;
    HighPassFilter highPassFilter;
    Equalizer equalizer;
    Exciter exciter;
    Panning panning;

    // A copy would be a second set of views on the same channel; to carry values between channels,
    // use assignFrom.
    JUCE_DECLARE_NON_COPYABLE (ProcessingParameters)
};
} // namespace TdSyncEffects
