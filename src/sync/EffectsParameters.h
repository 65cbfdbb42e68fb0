#pragma once

#include "sync/ParameterProperty.h"
#include "sync/SyncPropertyGroups.h"

namespace TdSyncEffects
{
// One effect set (a channel's effects, or an effect pad's). Every block is bound to
// path[index] and keeps a copy of both after its views. All switches start off.

/** Reverb: mix, low cut, high cut and model. */
template <int N>
struct Reverb
{
    /** Binds the block to path[index]; also made on its own by the channel effect pages. */
    Reverb (SyncTree& tree, const SyncNodePath& nodePath, int nodeIndex)
        : reverbOn (tree, nodeIndex, nodePath, "reverbOn", false)
        , reverbMix (tree, nodeIndex, nodePath, "reverbMix", 0.5f, 0.0f, 1.0f)
        , reverbLowCut (tree, nodeIndex, nodePath, "reverbLowCut", static_cast<float> (std::sqrt ((233.0 - 20.0) / 480.0)), 20.0f, 500.0f)
        , reverbHighCut (tree, nodeIndex, nodePath, "reverbHighCut", static_cast<float> (std::sqrt ((3111.0 - 1000.0) / 19000.0)), 1000.0f, 20000.0f)
        , reverbModel (tree, nodeIndex, nodePath, "reverbModel", 0.6f, 0.0f, 1.0f)
        , path (nodePath)
        , index (nodeIndex)
    {
    }

    auto properties() { return std::tie (reverbOn, reverbMix, reverbLowCut, reverbHighCut, reverbModel); }

    SyncProperty<bool> reverbOn;
    ParameterProperty<> reverbMix;
    FrequencyProperty<> reverbLowCut;
    FrequencyProperty<> reverbHighCut;
    ParameterProperty<> reverbModel;
    SyncNodePath path;
    int index;
};

/** Echo: low cut, high cut, delay, mix and decay. */
template <int N>
struct Echo
{
    /** Binds the block to path[index]; also made on its own by the channel effect pages. */
    Echo (SyncTree& tree, const SyncNodePath& nodePath, int nodeIndex)
        : echoOn (tree, nodeIndex, nodePath, "echoOn", false)
        , echoLowCut (tree, nodeIndex, nodePath, "echoLowCut", 0.5f, 20.0f, 500.0f)
        , echoHighCut (tree, nodeIndex, nodePath, "echoHighCut", 0.5f, 1000.0f, 20000.0f)
        , echoDelay (tree, nodeIndex, nodePath, "echoDelay", 0.165f, 0.0f, 1.0f)
        , echoMix (tree, nodeIndex, nodePath, "echoMix", 0.5f, 0.0f, 1.0f)
        , echoDecay (tree, nodeIndex, nodePath, "echoDecay", 0.5f, 0.0f, 1.0f)
        , path (nodePath)
        , index (nodeIndex)
    {
    }

    auto properties() { return std::tie (echoOn, echoLowCut, echoHighCut, echoDelay, echoMix, echoDecay); }

    SyncProperty<bool> echoOn;
    FrequencyProperty<> echoLowCut;
    FrequencyProperty<> echoHighCut;
    ParameterProperty<> echoDelay;
    ParameterProperty<> echoMix;
    ParameterProperty<> echoDecay;
    SyncNodePath path;
    int index;
};

/** Pitch shift; its amount is stored in semitones (-12..12), not normalised. */
struct PitchShift
{
    /** Binds the block to path[index]. */
    PitchShift (SyncTree& tree, const SyncNodePath& nodePath, int nodeIndex)
        : pitchShiftOn (tree, nodeIndex, nodePath, "pitchShiftOn", false)
        , pitchShiftSemitones (tree, nodeIndex, nodePath, "pitchShiftSemitones", 7.0f, -12.0f, 12.0f)
        , path (nodePath)
        , index (nodeIndex)
    {
    }

    auto properties() { return std::tie (pitchShiftOn, pitchShiftSemitones); }

    SyncProperty<bool> pitchShiftOn;
    ParameterProperty<> pitchShiftSemitones;
    SyncNodePath path;
    int index;
};

/** Distortion intensity. */
struct Distortion
{
    /** Binds the block to path[index]. */
    Distortion (SyncTree& tree, const SyncNodePath& nodePath, int nodeIndex)
        : distortionOn (tree, nodeIndex, nodePath, "distortionOn", false)
        , distortionIntensity (tree, nodeIndex, nodePath, "distortionIntensity", 0.7f, 0.0f, 1.0f)
        , path (nodePath)
        , index (nodeIndex)
    {
    }

    auto properties() { return std::tie (distortionOn, distortionIntensity); }

    SyncProperty<bool> distortionOn;
    ParameterProperty<> distortionIntensity;
    SyncNodePath path;
    int index;
};

/** Robot voice: mix (in thirds) and level. */
struct Robot
{
    /** Binds the block to path[index]. */
    Robot (SyncTree& tree, const SyncNodePath& nodePath, int nodeIndex)
        : robotOn (tree, nodeIndex, nodePath, "robotOn", false)
        , robotMix (tree, nodeIndex, nodePath, "robotMix", 0.0f, 0.0f, 1.0f, static_cast<float> (1.0 / 3.0))
        , robotLevel (tree, nodeIndex, nodePath, "robotLevel", 0.0f, 0.0f, 1.0f)
        , path (nodePath)
        , index (nodeIndex)
    {
    }

    auto properties() { return std::tie (robotOn, robotMix, robotLevel); }

    SyncProperty<bool> robotOn;
    ParameterProperty<> robotMix;
    ParameterProperty<> robotLevel;
    SyncNodePath path;
    int index;
};

/** Voice disguise: a switch only. */
struct VoiceDisguise
{
    /** Binds the block to path[index]. */
    VoiceDisguise (SyncTree& tree, const SyncNodePath& nodePath, int nodeIndex)
        : voiceDisguiseOn (tree, nodeIndex, nodePath, "voiceDisguiseOn", false)
        , path (nodePath)
        , index (nodeIndex)
    {
    }

    auto properties() { return std::tie (voiceDisguiseOn); }

    SyncProperty<bool> voiceDisguiseOn;
    SyncNodePath path;
    int index;
};

/** One effect set on path[index], keyed by its "effectsIdx". The channel effect pages use
    the path { "EFFECTS_PARAMETERS" }; the pad effects keep one set per effect pad under
    { "PADEFFECTS", "EFFECTS_PARAMETERS" } (see TdSyncTypes::PadEffects). */
template <int N>
struct EffectsParameters
{
    /** The name of the key property, for the indexed collection of pad effects. */
    static constexpr const char* indexIdName = "effectsIdx";

    /** Builds the blocks on path[index]; `effectsIdx` takes the key as its default. Message thread. */
    EffectsParameters (SyncTree& tree, const SyncNodePath& nodePath, int nodeIndex, int key)
        : reverb (tree, nodePath, nodeIndex)
        , echo (tree, nodePath, nodeIndex)
        , pitchShift (tree, nodePath, nodeIndex)
        , distortion (tree, nodePath, nodeIndex)
        , robot (tree, nodePath, nodeIndex)
        , voiceDisguise (tree, nodePath, nodeIndex)
        , path (nodePath)
        , effectsIdx (tree, nodeIndex, nodePath, indexIdName, key)
    {
    }

    /** Exchanges every value with the other set except `effectsIdx`, which stays with its set. */
    void swapWith (EffectsParameters& other)
    {
        forEachBlockPropertyPair (*this, other, [] (auto& mine, auto& theirs)
                                  { mine.swapValues (theirs); });
    }

    auto blocks() { return std::tie (reverb, echo, pitchShift, distortion, robot, voiceDisguise); }

    Reverb<N> reverb;
    Echo<N> echo;
    PitchShift pitchShift;
    Distortion distortion;
    Robot robot;
    VoiceDisguise voiceDisguise;
    SyncNodePath path;
    SyncProperty<int> effectsIdx;

    JUCE_DECLARE_NON_COPYABLE (EffectsParameters)
};
} // namespace TdSyncEffects
