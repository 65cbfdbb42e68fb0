/*
 * Binds the views of one pad node to their tree names and defaults, and turns the pad enums into
 * display text. The label overloads all go through one lookup that uses the enum's number as a
 * position in a list of words, so those lists and the enums in the header have to keep the same
 * order. The labels hold no state and read nothing from the tree; the caller passes in the value.
 */
#include "sync/TdSyncPads.h"

namespace TdSyncTypes
{
// The position picks the node to bind to, while the index value is the pad's key, and the two may
// differ. With position 2 and index value 9, the views bind at position 2, and both padIdx and
// padTriggerControl default to 9. Members are initialised in the header's declaration order
// whatever the order here, so keep both lists alike.
Pad::Pad (SyncTree& tree, const SyncNodePath& path, int position, int indexValue)
    : padColourIndex (tree, position, path, "padColourIndex", 0)
    , padActive (tree, position, path, "padActive", false)
    , padLoop (tree, position, path, "padLoop", false)
    , padReplay (tree, position, path, "padReplay", false)
    , padType (tree, position, path, "padType", noPadType)
    , padName (tree, position, path, "padName", juce::String())
    , padProgress (tree, position, path, "padProgress", 0.0)
    , padProgressRequestSignal (tree, position, path, "padProgressRequestSignal", 0.0)
    , padFilePath (tree, position, path, "padFilePath", juce::String())
    , padPlayMode (tree, position, path, "padPlayMode", toggle)
    , padEnvStart (tree, position, path, "padEnvStart", 0.0)
    , padEnvFadeIn (tree, position, path, "padEnvFadeIn", 0.0)
    , padEnvFadeOut (tree, position, path, "padEnvFadeOut", 0.0)
    , padEnvStop (tree, position, path, "padEnvStop", 0.0)
    , padTransportReqSignal (tree, position, path, "padTransportReqSignal", TransportIds (0))
    , padMixerMode (tree, position, path, "padMixerMode", censor)
    , padMixerTriggerMode (tree, position, path, "padMixerTriggerMode", momentary)
    , padMixerCensorCustom (tree, position, path, "padMixerCensorCustom", false)
    , padMixerCensorFilePath (tree, position, path, "padMixerCensorFilePath", juce::String())
    , padMixerFadeInSeconds (tree, position, path, "padMixerFadeInSeconds", 0.0f)
    , padMixerFadeOutSeconds (tree, position, path, "padMixerFadeOutSeconds", 0.0f)
    , padMixerFadeExcludeHost (tree, position, path, "padMixerFadeExcludeHost", false)
    , padMixerBackChannelMic2 (tree, position, path, "padMixerBackChannelMic2", false)
    , padMixerBackChannelMic3 (tree, position, path, "padMixerBackChannelMic3", false)
    , padMixerBackChannelMic4 (tree, position, path, "padMixerBackChannelMic4", false)
    , padMixerBackChannelUsb1Comms (tree, position, path, "padMixerBackChannelUsb1Comms", false)
    , padMixerBackChannelUsb2Main (tree, position, path, "padMixerBackChannelUsb2Main", false)
    , padMixerBackChannelBluetooth (tree, position, path, "padMixerBackChannelBluetooth", false)
    , padEffectInput (tree, position, path, "padEffectInput", 0)
    , padEffectTriggerMode (tree, position, path, "padEffectTriggerMode", momentary)
    , padTriggerMode (tree, position, path, "padTriggerMode", latching)
    , padTriggerSend (tree, position, path, "padTriggerSend", onPressAndRelease)
    , padTriggerType (tree, position, path, "padTriggerType", controlChange)
    , padTriggerCustom (tree, position, path, "padTriggerCustom", false)
    , padTriggerControl (tree, position, path, "padTriggerControl", indexValue)
    , padTriggerChannel (tree, position, path, "padTriggerChannel", 1)
    , padTriggerOn (tree, position, path, "padTriggerOn", 127)
    , padTriggerOff (tree, position, path, "padTriggerOff", 0)
    , padIsInternal (tree, position, path, "padIsInternal", false)
    , padGain (tree, position, path, "padGain", -12.0f)
    , padIdx (tree, position, path, indexIdName, indexValue)
{
}

namespace
{
// Takes a plain int so that one lookup serves every pad enum; the unscoped enums convert to it
// implicitly.
juce::String labelFrom (std::initializer_list<const char*> labels, int value)
{
    // An enum with a fixed underlying type can hold any int32_t, so a value without an enumerator
    // can arrive here. With five labels, 4 gives the last one, while 5 and -1 give an empty
    // string. The size is cast to int to keep the comparison signed.
    if (value < 0 || value >= static_cast<int> (labels.size()))
        return {};

    return *(labels.begin() + value);
}
} // namespace

juce::String getLabel (Pad::PadTypeIds value)
{
    // The empty first entry holds the place of noPadType; without it soundPad (1) would read
    // "Effect".
    return labelFrom ({"", "Sound", "Effect", "Mixer", "Trigger"}, value);
}

juce::String getLabel (Pad::PlayModeIds value)
{
    return labelFrom ({"Toggle", "Hold", "One Shot"}, value);
}

juce::String getLabel (Pad::TriggerMode value)
{
    return labelFrom ({"Momentary", "Latching"}, value);
}

juce::String getLabel (Pad::TriggerType value)
{
    return labelFrom ({"CC", "Note"}, value);
}

juce::String getLabel (Pad::TriggerSend value, bool latching)
{
    // Both lists follow the TriggerSend order, so 2 reads "On + Off" for a latching pad and "Press
    // + Release" otherwise.
    return latching ? labelFrom ({"On", "Off", "On + Off"}, value) : labelFrom ({"Press", "Release", "Press + Release"}, value);
}

juce::String getLabel (Pad::MixerMode value)
{
    // A new mode needs its label at the same position; one added to the enum alone would show as
    // empty text.
    return labelFrom ({"Censor", "Banterguard", "Fade In/Out", "Back Channel", "Ducking"}, value);
}
} // namespace TdSyncTypes
