#include "core/CorvanePropertyEngine.h"

#include "core/DeviceClasses.h"
#include "core/DeviceDefaultRecords.h"
#include "core/Session.h"

namespace
{
/** The tree source that carries the device hosted on the console's second USB port. */
constexpr int usb2MainSource = USB2Main;
/** The channel of the hosted device on the four- and two-channel consoles. */
constexpr int hostedChannelIndex = 9;
/** Sources and channels the streaming console's records hold. */
constexpr int streamingRecordCount = 6;

template <typename T>
void linkTo (Property_Base<T>& consoleSide, Property_Base<T>& engineSide, std::vector<sigslot::scoped_connection>& links)
{
    linkProperty (consoleSide, engineSide, &links);
}
} // namespace

CorvanePropertyEngine::CorvanePropertyEngine (SyncTree& consoleTree, Session& owningSession, Property_Base<UID>& selectedDevice)
    : tree (consoleTree)
    , session (owningSession)
{
    currentChannel = TdSyncTypes::makeCurrentChannel (tree);
    linkedDevice = UID{};

    ownConnections.emplace_back (selectedDevice.aboutToChange.connect ([this] (const UID& key)
                                                                       { deselect (key); }));
    ownConnections.emplace_back (selectedDevice.changed.connect ([this] (const UID& key)
                                                                 { select (key); }));
    deselect (selectedDevice.get());
    select (selectedDevice.get());

    currentChannel->selected.addListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
    currentChannel->channel.channelInputSource.addListener (static_cast<SyncPropertyBase<InputSourceType>::Listener*> (this));

    ownConnections.emplace_back (hostedDeviceType.changed.connect ([this] (int t)
                                                                   { hostedDeviceChanged (t); }));

    // Page edits of the four source mirrors go into the tree; the tree's echo then equals them.
    ownConnections.emplace_back (sourceDigitalGain.changed.connect ([this] (int v)
                                                                    {
        if (currentSource != nullptr && currentSource->inputDigitalGain.get() != v)
            currentSource->inputDigitalGain.setAsync (v); }));
    ownConnections.emplace_back (sourceInstrumentGain.changed.connect ([this] (int v)
                                                                       {
        if (currentSource != nullptr && currentSource->inputInstrumentGain.get() != v)
            currentSource->inputInstrumentGain.setAsync (v); }));
    ownConnections.emplace_back (sourceMicrophoneGain.changed.connect ([this] (int v)
                                                                       {
        if (currentSource != nullptr && currentSource->inputMicrophoneGain.get() != v)
            currentSource->inputMicrophoneGain.setAsync (v); }));
    ownConnections.emplace_back (sourceColour.changed.connect ([this] (juce::Colour v)
                                                               {
        if (currentSource != nullptr && currentSource->inputColour.get() != v)
            currentSource->inputColour.setAsync (v); }));

    hostedDeviceChanged (hostedDeviceType.get());
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentChannel->selected));

    ownConnections.emplace_back (selectedChannel.changed.connect ([this] (int channel)
                                                                  {
        if (channel == -1)
            noSource(); }));
}

CorvanePropertyEngine::~CorvanePropertyEngine()
{
    ownConnections.clear();
    currentChannel->selected.removeListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
    currentChannel->channel.channelInputSource.removeListener (static_cast<SyncPropertyBase<InputSourceType>::Listener*> (this));
    links.clear();
    detachSource();
    currentSource.reset();
    currentChannel.reset();
}

bool CorvanePropertyEngine::hasOwnProcessing (int productId) noexcept
{
    switch (productId)
    {
    case 21:
    case 26:
    case 28:
    case 51:
    case 53:
    case 62:
    case 74:
        return true;
    default:
        return false;
    }
}

void CorvanePropertyEngine::deselect (UID newKey)
{
    // Selecting something that is not a console leaves the last console's links in place.
    if (DeviceClass::isConsole (newKey.deviceClass))
        links.clear();

    linkedDevice = UID{};
}

void CorvanePropertyEngine::select (UID newKey)
{
    if (!DeviceClass::isConsole (newKey.deviceClass))
        return;

    linkedDevice = newKey;
    link();
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property == &currentChannel->selected)
    {
        channelSelected();
        return;
    }

    if (currentSource == nullptr)
        return;

    if (&property == &currentSource->inputDigitalGain)
        sourceDigitalGain.set (property.get());
    else if (&property == &currentSource->inputInstrumentGain)
        sourceInstrumentGain.set (property.get());
    else if (&property == &currentSource->inputMicrophoneGain)
        sourceMicrophoneGain.set (property.get());
}

void CorvanePropertyEngine::channelSelected()
{
    links.clear();

    // Listeners are told newest first, so the current channel may not have followed the
    // selection yet: move it here, or the old channel's source would be read.
    if (const int selected = currentChannel->selected.get(); currentChannel->channel.getIndex() != selected)
        currentChannel->channel.setIndex (selected);

    const auto source = currentChannel->channel.channelInputSource.get();
    replaceSource (source);

    selectedChannel.set (currentChannel->selected.get());
    sourceBeyondCombo4.set (source > 3);
    sourceIsUsb2Main.set (source == usb2MainSource);
    selectedSource.set (source);

    link();
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    const auto source = property.get();

    if (source == noInputSource)
        noSource();

    replaceSource (source);
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<InputModeType>&)
{
    inputMode.set (currentSource != nullptr ? currentSource->inputType.get() : InputModeType (4));
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<juce::Colour>& property)
{
    if (currentSource != nullptr && &property == &currentSource->inputColour)
        sourceColour.set (property.get());
}

void CorvanePropertyEngine::detachSource()
{
    if (currentSource == nullptr)
        return;

    currentSource->inputType.removeListener (this);
    currentSource->inputDigitalGain.removeListener (this);
    currentSource->inputInstrumentGain.removeListener (this);
    currentSource->inputMicrophoneGain.removeListener (this);
    currentSource->inputColour.removeListener (this);
}

void CorvanePropertyEngine::replaceSource (InputSourceType source)
{
    // A view of the same source would bind to the same node (views rebind themselves after a
    // full state), so one channel change, announced several times, builds it only once.
    if (currentSource == nullptr || currentSourceIndex != static_cast<int> (source))
    {
        detachSource();
        currentSource = std::make_unique<TdSyncTypes::InputSource> (tree, static_cast<int> (source));
        currentSourceIndex = static_cast<int> (source);

        currentSource->inputType.addListener (this);
        currentSource->inputDigitalGain.addListener (this);
        currentSource->inputInstrumentGain.addListener (this);
        currentSource->inputMicrophoneGain.addListener (this);
        currentSource->inputColour.addListener (this);
    }

    // The mirrors take the new source's values at once.
    syncPropertyChanged (currentSource->inputType);
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentSource->inputDigitalGain));
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentSource->inputInstrumentGain));
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentSource->inputMicrophoneGain));
    syncPropertyChanged (currentSource->inputColour);
}

void CorvanePropertyEngine::hostedDeviceChanged (int productId)
{
    // Unlinked until the next channel change or console selection.
    links.clear();
    hostedDeviceHasProcessing = hasOwnProcessing (productId);
}

void CorvanePropertyEngine::link()
{
    if (linkedDevice.deviceClass == DeviceClass::quelby)
        linkStreamingForm();
    else
        linkConsoleForm();
}

void CorvanePropertyEngine::linkConsoleForm()
{
    const int channel = selectedChannel.get();
    const int source = selectedSource.get();

    if (channel == -1 || source == noInputSource)
        return;

    auto& record = session.getHalvexState (linkedDevice);
    linkTo (record.extraInput.usbHostOnUsb2, hostedDeviceType, links);

    if (currentChannel->channel.channelInputSource.get() == usb2MainSource && hostedDeviceHasProcessing)
    {
        // A processing-capable USB device on the console's port feeds the channel.
        sourceMicrophoneType.set (0);
        linkProcessingGroups (record.extraChannel);
        linkTo (record.extraChannel.depthSparklePunch.depth, tone.depth, links);
        linkTo (record.extraChannel.depthSparklePunch.sparkle, tone.sparkle, links);
        linkTo (record.extraChannel.depthSparklePunch.punch, tone.punch, links);
        linkTo (record.extraChannel.depthSparklePunch.enabled, tone.enabled, links);
        linkTo (record.extraChannel.depthSparklePunch.advanced, tone.advanced, links);

        if (hostedDeviceType.get() != 74 && !tone.advanced.get())
            tone.advanced.set (true);

        if (hostedDeviceType.get() > 0 && !tone.enabled.get())
            tone.enabled.set (true);
    }
    else
    {
        if (source >= 0 && source < (int)record.inputs.size())
            linkSource (record.inputs[(size_t)source]);

        if (channel >= 0 && channel < (int)record.channels.size())
            linkChannel (record.channels[(size_t)channel]);
        else if (channel == hostedChannelIndex)
            linkChannel (record.extraChannel);
    }

    linkEqModes (record.eqModes);
}

void CorvanePropertyEngine::linkStreamingForm()
{
    const int channel = selectedChannel.get();

    if (channel == -1)
        return;

    auto& record = session.getQuelbyState (linkedDevice);
    const int source = selectedSource.get();

    // The streaming console keeps six records of each; other numbers link nothing.
    if (source >= 0 && source < streamingRecordCount)
        linkSource (record.inputs[(size_t)source]);

    if (channel >= 0 && channel < streamingRecordCount)
        linkChannel (record.channels[(size_t)channel]);

    linkEqModes (record.eqModes);
}

void CorvanePropertyEngine::linkSource (ConsoleInputState& record)
{
    linkTo (record.mixLevel, sourceLevel, links);
    linkTo (record.power, sourcePower, links);
    linkTo (record.phaseFlip, sourcePhaseFlip, links);
    linkTo (record.microphoneType, sourceMicrophoneType, links);
}

void CorvanePropertyEngine::linkChannel (ConsoleChannelState& record)
{
    linkTo (record.depthSparklePunch.depth, tone.depth, links);
    linkTo (record.depthSparklePunch.sparkle, tone.sparkle, links);
    linkTo (record.depthSparklePunch.punch, tone.punch, links);
    linkTo (record.depthSparklePunch.enabled, tone.enabled, links);
    linkTo (record.depthSparklePunch.advanced, tone.advanced, links);
    linkProcessingGroups (record);
}

void CorvanePropertyEngine::linkProcessingGroups (ConsoleChannelState& record)
{
    linkTo (record.processing.compressor, processing.compressor, links);
    linkTo (record.processing.noiseGate, processing.noiseGate, links);
    linkTo (record.processing.exciter, processing.exciter, links);
    linkTo (record.processing.bassEnhancer, processing.bassEnhancer, links);

    linkTo (record.hpfOn, hpf.on, links);
    linkTo (record.hpfLowerOn, hpf.lowerOn, links);
    linkTo (record.hpfHigherOn, hpf.higherOn, links);
    linkTo (record.hpfFrequency, hpf.frequency, links);
    linkTo (record.hpfSlope, hpf.slope, links);

    linkTo (record.eqOn, eq.on, links);
    linkTo (record.eqLowOn, eq.lowOn, links);
    linkTo (record.eqLowShelf, eq.lowFrequency, links);
    linkTo (record.eqLowGain, eq.lowGain, links);
    linkTo (record.eqLowQ, eq.lowQ, links);
    linkTo (record.eqMidOn, eq.midOn, links);
    linkTo (record.eqMidBell, eq.midFrequency, links);
    linkTo (record.eqMidGain, eq.midGain, links);
    linkTo (record.eqMidQ, eq.midQ, links);
    linkTo (record.eqHighOn, eq.highOn, links);
    linkTo (record.eqHighBell, eq.highFrequency, links);
    linkTo (record.eqHighGain, eq.highGain, links);
    linkTo (record.eqHighQ, eq.highQ, links);

    linkTo (record.deesserOn, deesser.on, links);
    linkTo (record.deesserThreshold, deesser.threshold, links);
    linkTo (record.deesserRatio, deesser.ratio, links);
    linkTo (record.deesserAttack, deesser.attack, links);
    linkTo (record.deesserRelease, deesser.release, links);
    linkTo (record.deesserGain, deesser.gain, links);
    linkTo (record.deesserFrequency, deesser.frequency, links);

    linkTo (record.channelPanOn, pan.on, links);
    linkTo (record.channelPan, pan.pan, links);
    linkTo (record.channelPanL, pan.left, links);
    linkTo (record.channelPanR, pan.right, links);
}

void CorvanePropertyEngine::linkEqModes (std::array<Property_Base<EQParamMode>, 3>& record)
{
    for (size_t i = 0; i < eqModes.size(); ++i)
        linkTo (record[i], eqModes[i], links);
}
