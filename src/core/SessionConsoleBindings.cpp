#include "core/SessionConsoleBindings.h"

#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"

namespace
{
template <typename T>
void link (Property_Base<T>& deviceField, Property_Base<T>& slotField, BindingLinks& links)
{
    linkProperty (deviceField, slotField, &links);
}

/** Every member of a source but its USB host. */
void bindSource (ConsoleInputState& slot, InputSourceRecord& source, BindingLinks& links)
{
    link (source.level, slot.mixLevel, links);
    link (source.power, slot.power, links);
    link (source.phaseFlip, slot.phaseFlip, links);
    link (source.digitalGain, slot.digitalGain, links);
    link (source.instrumentGain, slot.instrumentGain, links);
    link (source.microphoneGain, slot.microphoneGain, links);
    link (source.microphoneType, slot.microphoneType, links);
}

void bindChannel (ConsoleChannelState& slot, ChannelProcessingRecord& channel, BindingLinks& links)
{
    linkToneProperties (channel.tone, slot.depthSparklePunch, links);
    bindProcessing (slot.processing, channel.processing, links);

    auto& hp = channel.highPass;
    link (hp.on, slot.hpfOn, links);
    link (hp.lowerOn, slot.hpfLowerOn, links);
    link (hp.higherOn, slot.hpfHigherOn, links);
    link (hp.frequency, slot.hpfFrequency, links);
    link (hp.slope, slot.hpfSlope, links);

    auto& eq = channel.equaliser;
    link (eq.on, slot.eqOn, links);
    link (eq.lowOn, slot.eqLowOn, links);
    link (eq.lowFrequency, slot.eqLowShelf, links);
    link (eq.lowGain, slot.eqLowGain, links);
    link (eq.lowQ, slot.eqLowQ, links);
    link (eq.midOn, slot.eqMidOn, links);
    link (eq.midFrequency, slot.eqMidBell, links);
    link (eq.midGain, slot.eqMidGain, links);
    link (eq.midQ, slot.eqMidQ, links);
    link (eq.highOn, slot.eqHighOn, links);
    link (eq.highFrequency, slot.eqHighBell, links);
    link (eq.highGain, slot.eqHighGain, links);
    link (eq.highQ, slot.eqHighQ, links);

    auto& de = channel.deesser;
    link (de.on, slot.deesserOn, links);
    link (de.threshold, slot.deesserThreshold, links);
    link (de.ratio, slot.deesserRatio, links);
    link (de.attack, slot.deesserAttack, links);
    link (de.release, slot.deesserRelease, links);
    link (de.gain, slot.deesserGain, links);
    link (de.frequency, slot.deesserFrequency, links);

    auto& pan = channel.pan;
    link (pan.on, slot.channelPanOn, links);
    link (pan.pan, slot.channelPan, links);
    link (pan.left, slot.channelPanL, links);
    link (pan.right, slot.channelPanR, links);
}

/** The slot keeps the band modes high, mid, low in that order. */
void bindEqModes (std::array<Property_Base<TdSyncTypes::EqParam::EQParamMode>, 3>& slot, EqParamModes& modes, BindingLinks& links)
{
    link (modes.high, slot[0], links);
    link (modes.mid, slot[1], links);
    link (modes.low, slot[2], links);
}
} // namespace

void bindConsole (ConsoleState& slotConsole, SyncTreeDevice& console, BindingLinks& links)
{
    link (console.active, slotConsole.driveMode, links);
    link (console.synced, slotConsole.connected, links);
    link (console.transferMode, slotConsole.transferMode, links);
    link (console.massStorageDrive, slotConsole.drivePath, links);
    link (console.outputMultiMode, slotConsole.multitrackMode, links);
    link (console.usbHostOnUsb2, slotConsole.usbHostOnUsb2, links);
}

void bindHalvex (HalvexConsoleState& slotState, Halvex& console, BindingLinks& links)
{
    for (size_t i = 0; i < console.sources.size(); ++i)
        bindSource (slotState.inputs[i], console.sources[i], links);

    link (console.hostedSource.digitalGain, slotState.extraInput.digitalGain, links);
    link (console.hostedSource.usbHost, slotState.extraInput.usbHostOnUsb2, links);

    for (size_t i = 0; i < console.channels.size(); ++i)
        bindChannel (slotState.channels[i], console.channels[i], links);
    bindChannel (slotState.extraChannel, console.hostedChannel, links);

    bindEqModes (slotState.eqModes, console.eqModes, links);
}

void bindQuelby (QuelbyConsoleState& slotState, Quelby& console, BindingLinks& links)
{
    link (console.presenterMode, slotState.presenterMode, links);
    link (console.presenterSoftware, slotState.presenterSoftware, links);
    link (console.emergencyMuteActive, slotState.emergencyMuteActive, links);
    link (console.wirelessMicrophoneType, slotState.wirelessMicrophone, links);
    link (console.gainwiseMode, slotState.gainwiseMode, links);
    link (console.txPad, slotState.txPad, links);

    for (size_t i = 0; i < console.sources.size(); ++i)
        bindSource (slotState.inputs[i], console.sources[i], links);
    for (size_t i = 0; i < console.channels.size(); ++i)
        bindChannel (slotState.channels[i], console.channels[i], links);

    bindEqModes (slotState.eqModes, console.eqModes, links);
}

void unbindConsoleProcessing (HalvexConsoleState& slotState)
{
    for (auto& channel : slotState.channels)
        unbindProcessing (channel.processing);
    unbindProcessing (slotState.extraChannel.processing);
}

void unbindConsoleProcessing (QuelbyConsoleState& slotState)
{
    for (auto& channel : slotState.channels)
        unbindProcessing (channel.processing);
}
