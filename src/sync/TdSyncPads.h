#pragma once

#include "sync/EffectsParameters.h"
#include "sync/SyncArray.h"
#include "sync/SyncProperty.h"
#include "sync/SyncSignal.h"

#include <cstdint>

namespace TdSyncTypes
{
/** One sound pad of the console: 41 views of one "PAD" node below "SOUNDPADS", each named
    after its tree identifier. Built only by its collection (SoundPads). */
struct Pad
{
    /** The kind of pad: 0 an empty pad, 1 "Sound", 2 "Effect", 3 "Mixer", 4 "Trigger". */
    enum PadTypeIds : int32_t
    {
        noPadType = 0,
        soundPad = 1,
        effectPad = 2,
        mixerPad = 3,
        triggerPad = 4
    };

    /** How a sound pad plays: 0 "Toggle", 1 "Hold", 2 "One Shot". */
    enum PlayModeIds : int32_t
    {
        toggle = 0,
        hold = 1,
        oneShot = 2
    };

    /** How a pad reacts to presses: 0 "Momentary", 1 "Latching". */
    enum TriggerMode : int32_t
    {
        momentary = 0,
        latching = 1
    };

    /** Kind of MIDI message: 0 control change ("CC"), 1 "Note". */
    enum TriggerType : int32_t
    {
        controlChange = 0,
        note = 1
    };

    /** When a trigger pad sends: 0 "Press", 1 "Release", 2 "Press + Release" (latching: "On", "Off", "On + Off"). */
    enum TriggerSend : int32_t
    {
        onPress = 0,
        onRelease = 1,
        onPressAndRelease = 2
    };

    /** Mode of a mixer pad: 0 "Censor", 1 "Banterguard", 2 "Fade In/Out", 3 "Back Channel", 4 "Ducking". */
    enum MixerMode : int32_t
    {
        censor = 0,
        banterguard = 1,
        fadeInOut = 2,
        backChannel = 3,
        ducking = 4
    };

    /** The console's transport request codes; the program sends only the default 0. */
    enum TransportIds : int32_t
    {
    };

    /** The name of the key property. */
    static constexpr const char* indexIdName = "padIdx";

    /** Binds every view to the PAD node at `position`; "padIdx" and "padTriggerControl" default to the index value. */
    Pad (SyncTree& tree, const SyncNodePath& path, int position, int indexValue);

    SyncProperty<int> padColourIndex;
    SyncProperty<bool> padActive;
    SyncProperty<bool> padLoop;
    SyncProperty<bool> padReplay;
    SyncProperty<PadTypeIds> padType;
    SyncProperty<juce::String> padName;
    SyncProperty<double> padProgress;
    SyncSignal<double> padProgressRequestSignal;
    SyncProperty<juce::String> padFilePath;
    SyncProperty<PlayModeIds> padPlayMode;
    SyncProperty<double> padEnvStart;
    SyncProperty<double> padEnvFadeIn;
    SyncProperty<double> padEnvFadeOut;
    SyncProperty<double> padEnvStop;
    SyncSignal<TransportIds> padTransportReqSignal;
    SyncProperty<MixerMode> padMixerMode;
    SyncProperty<TriggerMode> padMixerTriggerMode;
    SyncProperty<bool> padMixerCensorCustom;
    SyncProperty<juce::String> padMixerCensorFilePath;
    SyncProperty<float> padMixerFadeInSeconds;
    SyncProperty<float> padMixerFadeOutSeconds;
    SyncProperty<bool> padMixerFadeExcludeHost;
    SyncProperty<bool> padMixerBackChannelMic2;
    SyncProperty<bool> padMixerBackChannelMic3;
    SyncProperty<bool> padMixerBackChannelMic4;
    SyncProperty<bool> padMixerBackChannelUsb1Comms;
    SyncProperty<bool> padMixerBackChannelUsb2Main;
    SyncProperty<bool> padMixerBackChannelBluetooth;
    SyncProperty<int> padEffectInput;
    SyncProperty<TriggerMode> padEffectTriggerMode;
    SyncProperty<TriggerMode> padTriggerMode;
    SyncProperty<TriggerSend> padTriggerSend;
    SyncProperty<TriggerType> padTriggerType;
    SyncProperty<bool> padTriggerCustom;
    SyncProperty<int> padTriggerControl;
    SyncProperty<int> padTriggerChannel;
    SyncProperty<int> padTriggerOn;
    SyncProperty<int> padTriggerOff;
    SyncProperty<bool> padIsInternal;
    SyncProperty<float> padGain;
    SyncProperty<int> padIdx;

    JUCE_DECLARE_NON_COPYABLE (Pad)
};

/** Returns the label the pad pages show for a pad type (empty for 0 and unknown values). */
juce::String getLabel (Pad::PadTypeIds value);
/** Returns the label of a play mode. */
juce::String getLabel (Pad::PlayModeIds value);
/** Returns the label of a trigger mode. */
juce::String getLabel (Pad::TriggerMode value);
/** Returns the label of a MIDI message kind. */
juce::String getLabel (Pad::TriggerType value);
/** Returns the label of a send moment; latching pads say "On"/"Off". */
juce::String getLabel (Pad::TriggerSend value, bool latching);
/** Returns the label of a mixer mode. */
juce::String getLabel (Pad::MixerMode value);

/** The console's sound pads by "padIdx". */
class SoundPads : public SyncArray::Indexed<Pad>
{
public:
    /** Follows SOUNDPADS/PAD of the tree. */
    explicit SoundPads (SyncTree& tree)
        : SyncArray::Indexed<Pad> (tree, {"SOUNDPADS", "PAD"})
    {
    }
};

/** The effect sets of the console's effect pads by "effectsIdx". */
class PadEffects : public SyncArray::Indexed<TdSyncEffects::EffectsParameters<0>>
{
public:
    /** Follows PADEFFECTS/EFFECTS_PARAMETERS of the tree. */
    explicit PadEffects (SyncTree& tree)
        : SyncArray::Indexed<TdSyncEffects::EffectsParameters<0>> (tree, {"PADEFFECTS", "EFFECTS_PARAMETERS"})
    {
    }
};
} // namespace TdSyncTypes
