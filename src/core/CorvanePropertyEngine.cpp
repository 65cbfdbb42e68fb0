/*
 * Keeps the observable values that a channel's controls show and edit tied to one console's
 * records and to its live state tree. Two events drive it: a change of the selected device,
 * handled by deselect then select, and a change of channel or source in the tree, handled by the
 * syncPropertyChanged overloads and channelSelected. Both end in link, which picks the records for
 * the device class, channel and source and stores the connections in links. Whoever relinks clears
 * links first, or controls would stay tied to two sets of records. Source gains and colour take a
 * separate path, straight through currentSource to the tree.
 */
#include "core/CorvanePropertyEngine.h"

#include "core/DeviceClasses.h"
#include "core/DeviceDefaultRecords.h"
#include "core/Session.h"
#include "devices/console/Quelby.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"

namespace
{
/** The tree source that carries the device hosted on the console's second USB port. */
constexpr int usb2MainSource = USB2Main;
/** The channel of the hosted device on the four- and two-channel consoles. */
constexpr int hostedChannelIndex = 9;

// linkStreamingForm checks only that sourceRecordOf's result is not negative before it indexes
// inputs, so the upper bound rests on this match.
static_assert (std::tuple_size_v<decltype (QuelbyConsoleState::inputs)> == Quelby::numSources,
               "the streaming console's mirror keeps one input per source record");
} // namespace

// Connects to the selected device, then to the tree, and runs each handler once by hand, because
// signals and listeners report only later changes.
CorvanePropertyEngine::CorvanePropertyEngine (SyncTree& consoleTree, Session& owningSession, Property_Base<UID>& selectedDevice)
    : tree (consoleTree)
    , session (owningSession)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Made before the first select below, because linking a console reads the source of this
    // channel view.
    currentChannel = TdSyncTypes::makeCurrentChannel (tree);
    linkedDevice = UID{};

    ownConnections.emplace_back (selectedDevice.aboutToChange.connect ([this] (const UID& key)
                                                                       { deselect (key); }));
    ownConnections.emplace_back (selectedDevice.changed.connect ([this] (const UID& key)
                                                                 { select (key); }));
    // A console that is already selected goes through the same two steps, in the same order, as
    // one selected later.
    deselect (selectedDevice.get());
    select (selectedDevice.get());

    currentChannel->selected.addListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
    currentChannel->channel.channelInputSource.addListener (static_cast<SyncPropertyBase<InputSourceType>::Listener*> (this));

    ownConnections.emplace_back (hostedDeviceType.changed.connect ([this] (int t)
                                                                   { hostedDeviceChanged (t); }));

    // Page edits of the four source mirrors go into the tree; the tree's echo then equals them.
    ownConnections.emplace_back (sourceDigitalGain.changed.connect ([this] (int v)
                                                                    {
        // The comparison stops an echo. If the tree reports 12, syncPropertyChanged sets the
        // mirror to 12, this handler finds 12 in the source as well and writes nothing. An edit
        // made while there is no source view is dropped.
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

    // The hosted device goes first: it sets hostedDeviceHasProcessing, which the linking started
    // by the next line reads to choose its branch.
    hostedDeviceChanged (hostedDeviceType.get());
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentChannel->selected));

    // Connected last, so the first pass above does not run it. Channel -1 stands for no channel,
    // and both link forms return at once on it.
    ownConnections.emplace_back (selectedChannel.changed.connect ([this] (int channel)
                                                                  {
        if (channel == -1)
            noSource(); }));
}

// Everything that can call back into this object is cut before the views are freed: first the
// signal handlers, then the channel listeners, then the record links and the source listeners.
CorvanePropertyEngine::~CorvanePropertyEngine()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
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
    return deviceTypeHas (productId, ModelFeature::hostedOnConsole);
}

// Empties linkedDevice but not linkedRecords, so links left in place can still be remade for the
// same console by hostedDeviceChanged.
void CorvanePropertyEngine::deselect (UID newKey)
{
    // Selecting something that is not a console leaves the last console's links in place.
    if (DeviceClass::isConsole (newKey.deviceClass))
        links.clear();

    linkedDevice = UID{};
}

// Does not clear links itself: it relies on deselect having done so for a console key. For any
// other key linkedDevice stays empty, as deselect left it.
void CorvanePropertyEngine::select (UID newKey)
{
    if (!DeviceClass::isConsole (newKey.deviceClass))
        return;

    linkedDevice = newKey;
    link();
}

// One overload serves the channel selection and three gains, told apart by address, so callers
// must pass the member itself and not a copy. A property that matches none of them is ignored.
void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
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

// Moves everything to the newly selected channel in a fixed order: old links off, channel view
// moved, source view replaced, values published, new links made. With the old links gone first,
// the values set on the way cannot reach the old channel's records.
void CorvanePropertyEngine::channelSelected()
{
    links.clear();

    // Listeners are told newest first, so the current channel may not have followed the
    // selection yet: move it here, or the old channel's source would be read.
    if (const int selected = currentChannel->selected.get(); currentChannel->channel.getIndex() != selected)
        currentChannel->channel.setIndex (selected);

    // Read only after the view has moved, so it is the new channel's source.
    const auto source = currentChannel->channel.channelInputSource.get();
    replaceSource (source);

    // Set only after the move, because the source overload compares it with the view's index to
    // recognise a move. Going from channel 2 to 5, the view is at 5 while this still says 2, so a
    // source announced in between does not relink.
    selectedChannel.set (currentChannel->selected.get());
    // The flags are set before selectedSource, so code that reacts to selectedSource reads flags
    // of the same source. Source 3 gives false here and source 4 gives true.
    sourceBeyondCombo4.set (source > 3);
    sourceIsUsb2Main.set (source == usb2MainSource);
    stereoSource.set (source >= COMBO5 && source <= COMBO7);
    selectedSource.set (source);

    // Must come last: link reads selectedChannel and selectedSource to find the records.
    link();
}

// Handles a new source on the viewed channel. The source view and its mirrors are renewed on every
// call, but the links only when the channel is the selected one and the source differs from
// selectedSource. A repeated announcement of the same source therefore leaves the links alone.
void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto source = property.get();

    if (source == noInputSource)
        noSource();

    replaceSource (source);

    // While the view moves to a newly selected channel the values are that channel's, and
    // channelSelected relinks once the move is complete: relinking here would put them on
    // the old channel's records.
    if (currentChannel->channel.getIndex() != selectedChannel.get() || source == selectedSource.get())
        return;

    // The console put another source on the selected channel: the links follow it.
    links.clear();
    sourceBeyondCombo4.set (source > 3);
    sourceIsUsb2Main.set (source == usb2MainSource);
    stereoSource.set (source >= COMBO5 && source <= COMBO7);
    selectedSource.set (source);
    link();
}

// The argument is ignored and the mode is read from currentSource, so the result belongs to the
// present view. Without a view the mode becomes the value 4.
void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<InputModeType>&)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    inputMode.set (currentSource != nullptr ? currentSource->inputType.get() : InputModeType (4));
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<juce::Colour>& property)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (currentSource != nullptr && &property == &currentSource->inputColour)
        sourceColour.set (property.get());
}

// Mirrors the five addListener calls in replaceSource, so a listener added there needs its removal
// here. It leaves currentSource in place; the caller must replace or reset it afterwards.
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
        // The old view must lose its listeners before the assignment below destroys it.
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
    // The mirrors change only once currentSource is the new view. If they changed earlier, their
    // handlers would write the new source's gains into the old source: with gains of 10 and 20,
    // the old one would be set to 20.
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentSource->inputDigitalGain));
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentSource->inputInstrumentGain));
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (currentSource->inputMicrophoneGain));
    syncPropertyChanged (currentSource->inputColour);
}

// The flag is renewed even when the method returns early, since linkConsoleForm tests it right
// after linking hostedDeviceType.
void CorvanePropertyEngine::hostedDeviceChanged (int productId)
{
    hostedDeviceHasProcessing = hasOwnProcessing (productId);

    // Without links the change came from a link being made (or from a page): that link step
    // already follows the new device.
    if (links.empty())
        return;

    // The linked console has another device on its USB port: which channel records the
    // controls edit depends on it, so the links are made again at once, for the same
    // records a channel change would link.
    links.clear();
    link (linkedRecords);
}

void CorvanePropertyEngine::link()
{
    link (linkedDevice);
}

// Only the streaming console's class takes its own form; every other key, the empty one included,
// goes to linkConsoleForm.
void CorvanePropertyEngine::link (UID recordsOf)
{
    // Remembered apart from linkedDevice, which deselect empties, so a change of hosted device can
    // relink the records last used.
    linkedRecords = recordsOf;

    if (recordsOf.deviceClass == DeviceClass::quelby)
        linkStreamingForm (recordsOf);
    else
        linkConsoleForm (recordsOf);
}

// Adds connections without clearing old ones, so callers clear links first. Without a channel or a
// source nothing is linked, not even the hosted device.
void CorvanePropertyEngine::linkConsoleForm (UID recordsOf)
{
    const int channel = selectedChannel.get();
    const int source = selectedSource.get();

    if (channel == -1 || source == noInputSource)
        return;

    auto& record = session.getHalvexState (recordsOf);
    // Linked first, because it can change hostedDeviceType and with it hostedDeviceHasProcessing,
    // on which the branch below depends.
    linkProperty (record.extraInput.usbHostOnUsb2, hostedDeviceType, &links);

    if (currentChannel->channel.channelInputSource.get() == usb2MainSource && hostedDeviceHasProcessing)
    {
        // A processing-capable USB device on the console's port feeds the channel.
        sourceMicrophoneType.set (0);
        // This branch uses extraChannel whatever the channel's index is, and links no source
        // record, so level, power, phase and microphone type have no link here.
        linkProcessingGroups (record.extraChannel);
        linkProperty (record.extraChannel.depthSparklePunch.depth, tone.depth, &links);
        linkProperty (record.extraChannel.depthSparklePunch.sparkle, tone.sparkle, &links);
        linkProperty (record.extraChannel.depthSparklePunch.punch, tone.punch, &links);
        linkProperty (record.extraChannel.depthSparklePunch.enabled, tone.enabled, &links);
        linkProperty (record.extraChannel.depthSparklePunch.advanced, tone.advanced, &links);

        // Tested after the tone links are made, so it judges the value linking left behind. A
        // hosted model without hostedFullProcessing is held in advanced mode.
        if (!deviceTypeHas (hostedDeviceType.get(), ModelFeature::hostedFullProcessing) && !tone.advanced.get())
            tone.advanced.set (true);

        if (hostedDeviceType.get() > 0 && !tone.enabled.get())
            tone.enabled.set (true);
    }
    else
    {
        // The index is compared as a signed number before the cast to size_t, which would turn a
        // negative source into a huge index.
        if (source >= 0 && source < (int)record.inputs.size())
            linkSource (record.inputs[(size_t)source]);

        // On a console with four channel records, channel 2 uses channels[2], channel 9 falls
        // through to extraChannel, and channel 5 links no channel controls.
        if (channel >= 0 && channel < (int)record.channels.size())
            linkChannel (record.channels[(size_t)channel]);
        else if (channel == hostedChannelIndex)
            linkChannel (record.extraChannel);
    }

    linkEqModes (record.eqModes);
}

// Unlike the console form, this one does not stop when there is no source: the channel controls
// and EQ modes are still linked. It links no hosted device, so hostedDeviceType keeps its value.
void CorvanePropertyEngine::linkStreamingForm (UID recordsOf)
{
    const int channel = selectedChannel.get();

    if (channel == -1)
        return;

    auto& record = session.getQuelbyState (recordsOf);
    const int source = selectedSource.get();

    // The source records hold only some of the tree's sources, in an order of their own;
    // a source or channel the records do not hold links nothing.
    if (const auto sourceRecord = Quelby::sourceRecordOf (source); sourceRecord >= 0)
        linkSource (record.inputs[(size_t)sourceRecord]);

    if (channel >= 0 && channel < (int)record.channels.size())
        linkChannel (record.channels[(size_t)channel]);

    linkEqModes (record.eqModes);
}

// Gains and colour are absent here because they reach the tree through currentSource, not through
// the records.
void CorvanePropertyEngine::linkSource (ConsoleInputState& record)
{
    linkProperty (record.mixLevel, sourceLevel, &links);
    linkProperty (record.power, sourcePower, &links);
    linkProperty (record.phaseFlip, sourcePhaseFlip, &links);
    linkProperty (record.microphoneType, sourceMicrophoneType, &links);
}

void CorvanePropertyEngine::linkChannel (ConsoleChannelState& record)
{
    linkProperty (record.depthSparklePunch.depth, tone.depth, &links);
    linkProperty (record.depthSparklePunch.sparkle, tone.sparkle, &links);
    linkProperty (record.depthSparklePunch.punch, tone.punch, &links);
    linkProperty (record.depthSparklePunch.enabled, tone.enabled, &links);
    linkProperty (record.depthSparklePunch.advanced, tone.advanced, &links);
    linkProcessingGroups (record);
}

// Kept apart from linkChannel because the hosted-device branch calls it directly. Each connection
// goes into links, so one clear cuts them all together.
void CorvanePropertyEngine::linkProcessingGroups (ConsoleChannelState& record)
{
    linkProperty (record.processing.compressor, processing.compressor, &links);
    linkProperty (record.processing.noiseGate, processing.noiseGate, &links);
    linkProperty (record.processing.exciter, processing.exciter, &links);
    linkProperty (record.processing.bassEnhancer, processing.bassEnhancer, &links);

    linkProperty (record.hpfOn, hpf.on, &links);
    linkProperty (record.hpfLowerOn, hpf.lowerOn, &links);
    linkProperty (record.hpfHigherOn, hpf.higherOn, &links);
    linkProperty (record.hpfFrequency, hpf.frequency, &links);
    linkProperty (record.hpfSlope, hpf.slope, &links);

    // The record names its band frequencies by filter shape: eqLowShelf, eqMidBell and eqHighBell
    // feed the low, mid and high frequency values.
    linkProperty (record.eqOn, eq.on, &links);
    linkProperty (record.eqLowOn, eq.lowOn, &links);
    linkProperty (record.eqLowShelf, eq.lowFrequency, &links);
    linkProperty (record.eqLowGain, eq.lowGain, &links);
    linkProperty (record.eqLowQ, eq.lowQ, &links);
    linkProperty (record.eqMidOn, eq.midOn, &links);
    linkProperty (record.eqMidBell, eq.midFrequency, &links);
    linkProperty (record.eqMidGain, eq.midGain, &links);
    linkProperty (record.eqMidQ, eq.midQ, &links);
    linkProperty (record.eqHighOn, eq.highOn, &links);
    linkProperty (record.eqHighBell, eq.highFrequency, &links);
    linkProperty (record.eqHighGain, eq.highGain, &links);
    linkProperty (record.eqHighQ, eq.highQ, &links);

    linkProperty (record.deesserOn, deesser.on, &links);
    linkProperty (record.deesserThreshold, deesser.threshold, &links);
    linkProperty (record.deesserRatio, deesser.ratio, &links);
    linkProperty (record.deesserAttack, deesser.attack, &links);
    linkProperty (record.deesserRelease, deesser.release, &links);
    linkProperty (record.deesserGain, deesser.gain, &links);
    linkProperty (record.deesserFrequency, deesser.frequency, &links);

    linkProperty (record.channelPanOn, pan.on, &links);
    linkProperty (record.channelPan, pan.pan, &links);
    linkProperty (record.channelPanL, pan.left, &links);
    linkProperty (record.channelPanR, pan.right, &links);
}

// These modes belong to the console record, not to a channel. The loop runs to the size of eqModes
// while the record holds three, so eqModes must not grow alone.
void CorvanePropertyEngine::linkEqModes (std::array<Property_Base<EQParamMode>, 3>& record)
{
    for (size_t i = 0; i < eqModes.size(); ++i)
        linkProperty (record[i], eqModes[i], &links);
}
