#include "core/SessionConsoleBindings.h"

#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"

namespace
{

/** Every member of a source but its USB host. */
void bindSource (ConsoleInputState& slot, InputSourceRecord& source, BindingLinks& links)
{
    linkFields (source.level, slot.mixLevel, links);
    linkFields (source.power, slot.power, links);
    linkFields (source.phaseFlip, slot.phaseFlip, links);
    linkFields (source.digitalGain, slot.digitalGain, links);
    linkFields (source.instrumentGain, slot.instrumentGain, links);
    linkFields (source.microphoneGain, slot.microphoneGain, links);
    linkFields (source.microphoneType, slot.microphoneType, links);
}

void bindChannel (ConsoleChannelState& slot, ChannelProcessingRecord& channel, BindingLinks& links)
{
    linkToneProperties (channel.tone, slot.depthSparklePunch, links);
    bindProcessing (slot.processing, channel.processing, links);

    auto& hp = channel.highPass;
    linkFields (hp.on, slot.hpfOn, links);
    linkFields (hp.lowerOn, slot.hpfLowerOn, links);
    linkFields (hp.higherOn, slot.hpfHigherOn, links);
    linkFields (hp.frequency, slot.hpfFrequency, links);
    linkFields (hp.slope, slot.hpfSlope, links);

    auto& eq = channel.equaliser;
    linkFields (eq.on, slot.eqOn, links);
    linkFields (eq.lowOn, slot.eqLowOn, links);
    linkFields (eq.lowFrequency, slot.eqLowShelf, links);
    linkFields (eq.lowGain, slot.eqLowGain, links);
    linkFields (eq.lowQ, slot.eqLowQ, links);
    linkFields (eq.midOn, slot.eqMidOn, links);
    linkFields (eq.midFrequency, slot.eqMidBell, links);
    linkFields (eq.midGain, slot.eqMidGain, links);
    linkFields (eq.midQ, slot.eqMidQ, links);
    linkFields (eq.highOn, slot.eqHighOn, links);
    linkFields (eq.highFrequency, slot.eqHighBell, links);
    linkFields (eq.highGain, slot.eqHighGain, links);
    linkFields (eq.highQ, slot.eqHighQ, links);

    auto& de = channel.deesser;
    linkFields (de.on, slot.deesserOn, links);
    linkFields (de.threshold, slot.deesserThreshold, links);
    linkFields (de.ratio, slot.deesserRatio, links);
    linkFields (de.attack, slot.deesserAttack, links);
    linkFields (de.release, slot.deesserRelease, links);
    linkFields (de.gain, slot.deesserGain, links);
    linkFields (de.frequency, slot.deesserFrequency, links);

    auto& pan = channel.pan;
    linkFields (pan.on, slot.channelPanOn, links);
    linkFields (pan.pan, slot.channelPan, links);
    linkFields (pan.left, slot.channelPanL, links);
    linkFields (pan.right, slot.channelPanR, links);
}

/** The slot keeps the band modes high, mid, low in that order. */
void bindEqModes (std::array<Property_Base<TdSyncTypes::EqParam::EQParamMode>, 3>& slot, EqParamModes& modes, BindingLinks& links)
{
    linkFields (modes.high, slot[0], links);
    linkFields (modes.mid, slot[1], links);
    linkFields (modes.low, slot[2], links);
}
} // namespace

void bindConsole (ConsoleState& slotConsole, SyncTreeDevice& console, BindingLinks& links)
{
    linkFields (console.active, slotConsole.driveMode, links);
    linkFields (console.synced, slotConsole.connected, links);
    linkFields (console.transferMode, slotConsole.transferMode, links);
    linkFields (console.massStorageDrive, slotConsole.drivePath, links);
    linkFields (console.outputMultiMode, slotConsole.multitrackMode, links);
    linkFields (console.usbHostOnUsb2, slotConsole.usbHostOnUsb2, links);
}

void bindHalvex (HalvexConsoleState& slotState, Halvex& console, BindingLinks& links)
{
    for (size_t i = 0; i < console.sources.size(); ++i)
        bindSource (slotState.inputs[i], console.sources[i], links);

    linkFields (console.hostedSource.digitalGain, slotState.extraInput.digitalGain, links);
    linkFields (console.hostedSource.usbHost, slotState.extraInput.usbHostOnUsb2, links);

    for (size_t i = 0; i < console.channels.size(); ++i)
        bindChannel (slotState.channels[i], console.channels[i], links);
    bindChannel (slotState.extraChannel, console.hostedChannel, links);

    bindEqModes (slotState.eqModes, console.eqModes, links);
}

void bindQuelby (QuelbyConsoleState& slotState, Quelby& console, BindingLinks& links)
{
    linkFields (console.presenterMode, slotState.presenterMode, links);
    linkFields (console.presenterSoftware, slotState.presenterSoftware, links);
    linkFields (console.emergencyMuteActive, slotState.emergencyMuteActive, links);
    linkFields (console.wirelessMicrophoneType, slotState.wirelessMicrophone, links);
    linkFields (console.gainwiseMode, slotState.gainwiseMode, links);
    linkFields (console.txPad, slotState.txPad, links);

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
