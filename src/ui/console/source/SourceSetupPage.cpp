/*
 * Builds the source setup pages of three console models on a common base that ties a page to the
 * selected channel. Choosing a channel makes a new channel record and input record, and their
 * listeners lead to a fresh look at the source, the pairing state, the visible rows and finally
 * the layout. Gain runs in a loop: a row button steps a property of the engine, and the row
 * follows that property. A concrete constructor must create its own displays before it calls
 * start(), which relies on methods that the concrete pages supply.
 */
#include "ui/console/source/SourceSetupPage.h"

#include "transport/hid/SupportedModels.h"
#include "ui/console/source/ConsoleSources.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/console/source/InputRecord.h"
#include "ui/console/source/SourceSetupPictures.h"

namespace
{
using namespace console_sources;
// These numbers belong to different scales: 11 is a microphone type, 9 a channel input source and
// 74 a hosted device type, so they must not be compared with one another. The last two are sizes
// in pixels.
constexpr int wirelessMicrophone = 11;
constexpr int usb2Source = 9;
constexpr int belvixUsb = 74;
constexpr int toggleWidth = 131;
constexpr int rowHeight = 38;

// The result keeps its full size even when the area is smaller: a width of 131 centred in 100
// sticks out by about 15 on either side.
juce::Rectangle<int> centredIn (juce::Rectangle<int> area, int w, int h)
{
    return juce::Rectangle<int> (w, h).withCentre (area.getCentre());
}

/** The texts of the Gainwise/PAD button by transmitter type, and whether it reads as on. */
std::pair<juce::String, bool> gainwiseLook (const TdSyncTypes::RadioTransmitter& transmitter)
{
    switch ((int)transmitter.txDeviceType.get())
    {
    case 1:
    case 2:
    case 3:
        switch ((int)transmitter.txGainwise.get())
        {
        case 0:
            return {juce::translate ("Gainwise: Auto"), true};
        case 1:
            return {juce::translate ("Gainwise: Dynamic"), true};
        // Both off values end here: the 2 that gainwiseButtonClicked gives a type 2 transmitter
        // and the 22 it gives types 1 and 3.
        default:
            return {juce::translate ("Gainwise: Off"), false};
        }
    case 0:
        return transmitter.txPad.get() ? std::pair{juce::translate ("PAD: On"), true} : std::pair{juce::translate ("PAD: Off"), false};
    default:
        return {juce::String(), false};
    }
}
} // namespace

// The base.

SourceSetupBase::SourceSetupBase (const SourceSetupContext& pageContext)
    : context (pageContext)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);

    statusLabel.fontSize = 18.5f;
    statusLabel.maxLines = 2;
    statusLabel.justification = juce::Justification::centred;
    statusLabel.colour = AppColours::get (64);

    pairButton.onClick = [this]
    { pairButtonClicked(); };
    gainwiseButton.onClick = [this]
    { gainwiseButtonClicked(); };

    addAndMakeVisible (gainRow);
    addAndMakeVisible (pairButton);
    addAndMakeVisible (gainwiseButton);
    addAndMakeVisible (statusLabel);
    // A press on the gain row has to close the colour selector through mouseDown. The pair and
    // Gainwise buttons are not registered, because their click handlers close it themselves.
    listenForPresses (gainRow);
}

SourceSetupBase::~SourceSetupBase()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // These connections call back into the page, so they are cut in the body, while the records
    // and rows they use still exist.
    microphoneTypeConnection.disconnect();
    binding.clear();
    sourceListener.clear();
    wirelessFlags.clear();
    wirelessTexts.clear();
    wirelessNumbers.clear();
    wirelessModels.clear();
    wirelessGainwise.clear();
}

// With true as the second argument JUCE also reports presses on components nested inside the
// child, so a button deep within a row still reaches mouseDown.
void SourceSetupBase::listenForPresses (juce::Component& child)
{
    // The children go with the page, so the registration never outlives it.
    child.addMouseListener (this, true);
}

// Connects the signals and then applies the present values. It cannot run in the base's
// constructor, since it needs methods such as applyGainForMode that exist only once the concrete
// page is being constructed.
void SourceSetupBase::start()
{
    auto& engine = context.engine;
    binding.connect (context.selectedChannel.changed, [this] (int c)
                     { setChannel (c); });

    // All three gains lead to the same call because the mode decides which of them the row shows;
    // a change to one that is not on show leaves the row as it was.
    for (auto* gain : {&engine.sourceDigitalGain, &engine.sourceInstrumentGain, &engine.sourceMicrophoneGain})
        binding.connect (gain->changed, [this] (int)
                         { applyGainForMode(); });

    binding.connect (engine.inputMode.changed, [this] (InputModeType)
                     { applyGainForMode(); });
    binding.connect (gainRow.decreaseClicked, [this]
                     { gainChanged (-1); });
    binding.connect (gainRow.increaseClicked, [this]
                     { gainChanged (+1); });
    // The page follows the hosted USB device while it stays bound.
    binding.connect (engine.hostedDeviceType.changed, [this] (int id)
                     { setHostedDeviceType (id); });

    // The channel goes before the gain: it settles currentSource, which the two-channel console
    // reads to choose the gain to show.
    setChannel (context.selectedChannel.get());
    applyGainForMode();
}

// Afterwards either there is a record and inputRecordSource names its source, or there is none and
// it is -1. Clearing wirelessTexts also drops the transmitters' serials and the unpair request,
// which are heard again once attachWirelessListeners has run.
void SourceSetupBase::rebuildInputRecord (int source)
{
    // The view of the old record's serial goes with it.
    wirelessTexts.clear();
    inputRecord.reset();
    inputRecordSource = -1;

    inputRecord = makeInputRecord (context.tree, source);

    if (inputRecord != nullptr)
    {
        inputRecordSource = source;
        wirelessTexts.listen (inputRecord->inputWirelessSN, *this);
    }
}

void SourceSetupBase::setChannel (int channel)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The type signal is cut first and joined again last, so it cannot call microphoneTypeChanged
    // while the records are being exchanged.
    microphoneTypeConnection.disconnect();
    context.closeColourSelector();

    // With no channel the previous records and their listeners stay in place; only the microphone
    // type is no longer followed until a channel is chosen again.
    if (channel < 0)
        return;

    // Listeners are released before the records they are registered on. The transmitters'
    // listeners go too, although the radio stays, because whether they are wanted depends on the
    // new channel's microphone type.
    sourceListener.clear();
    wirelessFlags.clear();
    wirelessNumbers.clear();
    wirelessModels.clear();
    wirelessGainwise.clear();
    wirelessTexts.clear();
    inputRecord.reset();
    channelRecord.reset();

    channelRecord = std::make_shared<TdSyncTypes::Channel> (context.tree, channel);
    rebuildInputRecord ((int)channelRecord->channelInputSource.get());

    sourceListener.listen (channelRecord->channelInputSource, *this);
    // Hands over the present source as though it had just changed, so the page need not wait for a
    // real change. The cast selects the listener for this property type and reaches the concrete
    // page's override.
    static_cast<SyncPropertyBase<InputSourceType>::Listener&> (*this).syncPropertyChanged (channelRecord->channelInputSource);

    setHostedDeviceType (context.engine.hostedDeviceType.get());

    microphoneTypeConnection = context.engine.sourceMicrophoneType.changed.connect ([this] (int t)
                                                                                    { microphoneTypeChanged (t); });
    microphoneTypeChanged (context.engine.sourceMicrophoneType.get());
}

// Can be called any number of times: the lists are emptied before they are filled, so no property
// is registered twice, and a microphone type other than wireless leaves them empty. Without an
// input record it returns before touching them.
void SourceSetupBase::attachWirelessListeners()
{
    if (inputRecord == nullptr)
        return;

    wirelessFlags.clear();
    wirelessTexts.clear();
    wirelessNumbers.clear();
    wirelessModels.clear();
    wirelessGainwise.clear();

    if (microphoneType() != wirelessMicrophone)
        return;

    auto& radio = context.radio;

    // Every transmitter is followed, not just the linked one, since an empty serial on any of them
    // frees a slot and the input's serial may come to match another.
    for (auto& transmitter : radio.transmitters)
    {
        wirelessFlags.listen (transmitter->txConnected, *this);
        wirelessFlags.listen (transmitter->txRecord, *this);
        wirelessFlags.listen (transmitter->txRemoteMute, *this);
        wirelessFlags.listen (transmitter->txPad, *this);
        wirelessTexts.listen (transmitter->txDeviceSN, *this);
        wirelessNumbers.listen (transmitter->txSignalQuality, *this);
        wirelessNumbers.listen (transmitter->txBatteryLevel, *this);
        wirelessModels.listen (transmitter->txDeviceType, *this);
        wirelessGainwise.listen (transmitter->txGainwise, *this);
    }

    wirelessTexts.listen (inputRecord->inputWirelessSN, *this);
    wirelessTexts.listen (radio.radioUnpair, *this);
    wirelessNumbers.listen (radio.radioPair, *this);
    wirelessNumbers.listen (radio.radioPaired, *this);
}

// Works out the texts and three show flags, which updateRowVisibility then applies. The flags
// start as false, so an input that is not wireless leaves none of them set. For a linked serial
// with no connected transmitter the button reads "Unpair", the status "TX Disconnected", and the
// gain stays hidden; once one is connected, the gain and Gainwise button replace the status.
void SourceSetupBase::updatePairingStatus()
{
    showStatusLabel = false;
    showWirelessGain = false;
    showGainwiseButton = false;

    if (inputRecord != nullptr && microphoneType() == wirelessMicrophone)
    {
        auto& radio = context.radio;

        // Only -1 means idle.
        if (radio.radioPair.get() != -1)
        {
            pairButton.setText (juce::translate ("Searching..."));
            // The button stays disabled while the search runs, so a second request cannot be
            // started from here; it is set again when radioPair returns to -1.
            pairButton.setEnabled (false);
            statusLabel.setText (juce::translate ("Power on TX and press power button\nonce more"));
            showStatusLabel = true;
        }
        else
        {
            const auto serial = inputRecord->inputWirelessSN.get();
            const bool linked = serial.isNotEmpty();
            bool freeSlot = false;

            // An empty serial marks a transmitter slot as free, so one empty slot among them is
            // enough.
            for (auto& transmitter : radio.transmitters)
                freeSlot = freeSlot || transmitter->txDeviceSN.get().isEmpty();

            auto* match = linked ? findConnectedTransmitter (radio, serial) : nullptr;

            if (match != nullptr)
            {
                const auto [text, on] = gainwiseLook (*match);
                gainwiseButton.setText (text);
                gainwiseButton.setOn (on);
            }

            if (!linked)
            {
                // An unpair request that still holds a serial enables the button as well, even if
                // both slots read as taken; the status text goes by the slots alone.
                pairButton.setEnabled (freeSlot || radio.radioUnpair.get().isNotEmpty());
                statusLabel.setText (freeSlot ? juce::translate ("No Device Paired") : juce::translate ("Two transmitters already paried"));
            }
            else
            {
                pairButton.setEnabled (true);
                statusLabel.setText (match == nullptr ? juce::translate ("TX Disconnected") : juce::String());
            }

            pairButton.setText (linked ? juce::translate ("Unpair") : juce::translate ("Pair New Device"));
            showStatusLabel = !linked || match == nullptr;
            showWirelessGain = showGainwiseButton = linked && match != nullptr;
        }
    }

    updateRowVisibility();
}

void SourceSetupBase::pairButtonClicked()
{
    context.closeColourSelector();

    if (inputRecord == nullptr || microphoneType() != wirelessMicrophone)
        return;

    auto& radio = context.radio;
    const auto serial = inputRecord->inputWirelessSN.get();

    // Unpairing takes a transmitter that carries the input's serial. If the loop finds none, the
    // click goes on to the pairing request below.
    if (serial.isNotEmpty())
    {
        for (auto& transmitter : radio.transmitters)
        {
            if (transmitter->txDeviceSN.get() == serial)
            {
                // The console hears which transmitter goes before the input forgets it.
                radio.radioUnpair.setNow (serial);
                inputRecord->inputWirelessSN.setNow ({});
                return;
            }
        }
    }

    // The request is the number of the source to pair for. Even source 0 differs from -1, so
    // updatePairingStatus reads it as a running search.
    radio.radioPair.setNow (currentSource);
}

// Acts on the connected transmitter that carries the input's serial, and its type decides what the
// click means: a step through the Gainwise modes for types 1 to 3, the PAD switch for type 0, and
// nothing for other types or without a match.
void SourceSetupBase::gainwiseButtonClicked()
{
    context.closeColourSelector();

    if (inputRecord != nullptr)
    {
        if (auto* match = findConnectedTransmitter (context.radio, inputRecord->inputWirelessSN.get()))
        {
            const int mode = (int)match->txGainwise.get();

            switch ((int)match->txDeviceType.get())
            {
            // Auto, Dynamic and Off follow one another: 0 becomes 1, 1 becomes 2, and 2 or any
            // other value returns to 0.
            case 2:
                match->txGainwise.setNow (WirelessDevice::GainwiseMode (mode == 0 ? 1 : mode == 1 ? 2
                                                                                                  : 0));
                break;
            case 1:
            case 3:
                // Off is 22 on these models; a negative mode is left as it is.
                if (mode >= 0)
                    match->txGainwise.setNow (WirelessDevice::GainwiseMode (mode == 0 ? 1 : mode == 1 ? 22
                                                                                                      : 0));
                break;
            case 0:
                match->txPad.setNow (!match->txPad.get());
                break;
            default:
                break;
            }
        }
    }

    updatePairingStatus();
}

// Steps a gain within its limits and writes it only if the result differs. With limits 0 and 76,
// 75 steps up to 76 and another step writes nothing; a value already outside, such as -30, lands
// on the nearer limit. Without an input record there is nothing to step.
void SourceSetupBase::stepGain (Property_Base<int>& gain, int delta, int low, int high)
{
    if (inputRecord == nullptr)
        return;

    const int value = juce::jlimit (low, high, gain.get() + delta);

    if (value != gain.get())
        gain.set (value);
}

void SourceSetupBase::mouseDown (const juce::MouseEvent&)
{
    context.closeColourSelector();
}

// This overload and the next three ignore which property changed, because the status depends on
// the serials, the connection and the modes together and is always worked out afresh.
void SourceSetupBase::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    updatePairingStatus();
}

void SourceSetupBase::syncPropertyChanged (SyncPropertyBase<juce::String>&)
{
    updatePairingStatus();
}

void SourceSetupBase::syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>&)
{
    updatePairingStatus();
}

void SourceSetupBase::syncPropertyChanged (SyncPropertyBase<WirelessDevice::GainwiseMode>&)
{
    updatePairingStatus();
}

// Sets the areas that the concrete pages place their own rows in, so their overrides call this
// first. At 400 by 500 the status band starts at x 27, y 344 and is 346 wide, the display area is
// the 344 above it, and the bottom strip starts at y 455. The lower bounds of 0 keep sizes from
// going negative before the page has been given a size.
void SourceSetupBase::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    bottomStrip = {0, h - 45, w, 39};
    padsArea = {0, 0, w, juce::jmax (0, h - 56)};
    const int x = juce::jmax (0, (w - 345) / 2);
    statusBand = {x, h - 156, juce::jmax (0, w - 2 * x), 100};
    displayArea = {0, 0, w, juce::jmax (0, h - 156)};
    statusLabel.setBounds (statusBand);

    auto strip = bottomStrip;

    // The layout depends on visibility: with the Gainwise button showing, the pair button gets
    // only the right half of the strip. That is why each updateRowVisibility ends by laying out
    // again.
    if (gainwiseButton.isVisible())
    {
        const auto left = strip.removeFromLeft (w / 2);
        gainwiseButton.setBounds (centredIn (left, left.getWidth() * 7 / 8, rowHeight));
    }

    pairButton.setBounds (centredIn (strip, strip.getWidth() * 7 / 8, rowHeight));
    rowStrip = strip;
}

// The four- and two-channel consoles.

SourceSetupHalvexBriskoShared::SourceSetupHalvexBriskoShared (const SourceSetupContext& pageContext,
                                                              const SourceSetupConsoleContext& console)
    : SourceSetupBase (pageContext)
    , phantomToggle (MicConfigToggle::create (pageContext.channelColourChanged, "P48"))
    , phaseToggle (MicConfigToggle::create (pageContext.channelColourChanged, juce::String (juce::CharPointer_UTF8 ("\xc3\x98"))))
    , padToggle (MicConfigToggle::create (pageContext.channelColourChanged, "Pad"))
    , micSelector (pageContext.tree, pageContext.selectedChannel, pageContext.radio, pageContext.channelColourChanged,
                   pageContext.engine.sourceMicrophoneType)
    , usb2Display (pageContext.engine.hostedDeviceType, pageContext.channelColourChanged, console.network)
    , consoleContext (console)
{
    phantomToggle->setDescription (juce::translate ("Phantom Power"));
    phaseToggle->setDescription (juce::translate ("Phase Flip"));
    padToggle->setDescription (juce::translate ("Pad"));

    // The console's values come first.
    toggleBinding.link (pageContext.engine.sourcePower, phantomToggle->state);
    toggleBinding.link (pageContext.engine.sourcePhaseFlip, phaseToggle->state);
    toggleBinding.link (console.hostedPad, padToggle->state);
    // The console's state holds no pad switch of the hosted microphone: the toggle shows that
    // the microphone has one but takes no clicks, rather than look live and reach nothing.
    padToggle->setEnabled (false);
    padToggle->setAlpha (0.4f);

    for (auto* toggle : {phantomToggle.get(), phaseToggle.get(), padToggle.get()})
    {
        addAndMakeVisible (*toggle);
        // The toggle's value travels through the link above; this listener only makes a click
        // close the colour selector as well.
        toggle->toggleSwitch.addListener (this);
    }

    addAndMakeVisible (micSelector);
    listenForPresses (micSelector);

    // Source 9 is missing here because usb2Display serves it. Each display is later shown by its
    // own source number, so the order of the list does not matter.
    for (const int source : {10, 7, 8, 12, 13, 14, 15})
    {
        auto icon = source == bluetoothSource ? source_setup_pictures::makeBluetooth() : source_setup_pictures::makeUsbTrident();
        sourceDisplays.push_back (std::make_unique<DigitalSourceDisplay> (source, std::move (icon), console.network));
        addAndMakeVisible (*sourceDisplays.back());
        listenForPresses (*sourceDisplays.back());
    }

    addAndMakeVisible (usb2Display);
    listenForPresses (usb2Display);

    configurePadsButton.onClick = [this]
    {
        consoleContext.showRequest (false);
        consoleContext.uiMode.set (HalvexUIMode::CustomizePads);
    };
    outputRoutButton.onClick = [this]
    {
        consoleContext.showRequest (false);
        consoleContext.uiMode.set (HalvexUIMode::DeviceConfiguration);
        consoleContext.configTab.set (0);
        consoleContext.configButton.set (2);

        // The mix type uses the source's own number for 7, 8 and 9 but 6 for Bluetooth. Any other
        // source leaves the mix type as it was.
        switch (currentSource)
        {
        case 7:
        case 8:
        case usb2Source:
            consoleContext.mixType.set (currentSource);
            break;
        case bluetoothSource:
            consoleContext.mixType.set (6);
            break;
        default:
            break;
        }
    };
    addAndMakeVisible (configurePadsButton);
    addAndMakeVisible (outputRoutButton);

    binding.connect (pageContext.engine.sourceColour.changed, [this] (juce::Colour c)
                     { context.channelColourChanged (c); });
}

SourceSetupHalvexBriskoShared::~SourceSetupHalvexBriskoShared()
{
    // The links join the engine's properties to toggle states owned by this page, so they are
    // undone before the toggles go.
    toggleBinding.clear();

    for (auto* toggle : {phantomToggle.get(), phaseToggle.get(), padToggle.get()})
        toggle->toggleSwitch.removeListener (this);
}

// Has to be called before finishBuilding, so that the first pass over visibility and bounds takes
// in the display, which is left visible here.
void SourceSetupHalvexBriskoShared::setPadsDisplay (std::unique_ptr<ChanPadsDisplay> display)
{
    padsDisplay = std::move (display);
    addAndMakeVisible (*padsDisplay);
    listenForPresses (*padsDisplay);
}

// The last step of a concrete constructor. With no channel selected, start() never gets as far as
// the microphone type and refreshSourceState returns early, so the type flag and the row
// visibility are settled here explicitly.
void SourceSetupHalvexBriskoShared::finishBuilding()
{
    start();
    announceInputColour();
    isMicrophoneType = microphoneType() >= 2 && microphoneType() <= 10;
    refreshSourceState();
    updateRowVisibility();
}

void SourceSetupHalvexBriskoShared::announceInputColour()
{
    context.channelColourChanged (context.engine.sourceColour.get());
}

void SourceSetupHalvexBriskoShared::buttonClicked (juce::Button*)
{
    context.closeColourSelector();
}

DigitalSourceDisplay* SourceSetupHalvexBriskoShared::findDisplay (int source)
{
    for (auto& display : sourceDisplays)
        if (display->getSourceKind() == source)
            return display.get();

    return nullptr;
}

void SourceSetupHalvexBriskoShared::setChannel (int channel)
{
    SourceSetupBase::setChannel (channel);

    if (channel < 0)
        return;

    for (auto* toggle : {phantomToggle.get(), phaseToggle.get(), padToggle.get()})
        toggle->setSwitchColour (context.engine.sourceColour.get());

    if (channelRecord != nullptr)
    {
        // The gain offset depends on this flag, so it is brought up to date before
        // updateGainOffset reads it.
        isUsb2Source = (int)channelRecord->channelInputSource.get() == usb2Source;
        updateGainOffset();
        resized();
    }
}

// Chooses the gain to step and its limits. Sources 0 to 6 go by input mode, except that source 2
// steps the digital gain from -12 to 12 on a console with a headset input. A known hosted
// microphone on source 9 runs from 0 to hostedHigh, and everything else from -24 to 0. Source 4 in
// mode 3 at 12 therefore stays at 12 on a step up.
void SourceSetupHalvexBriskoShared::stepConsoleGain (int delta, bool hasHeadsetInput, int hostedHigh)
{
    auto& engine = context.engine;
    const int s = (int)engine.selectedSource.get();
    const int m = (int)engine.inputMode.get();
    const bool headset = hasHeadsetInput && s == 2;

    if (s >= 0 && s <= 6 && !headset)
    {
        if (m == 0)
            stepGain (engine.sourceMicrophoneGain, delta, 0, 76);
        else if (m == 1)
            stepGain (engine.sourceInstrumentGain, delta, 0, 76);
        else if (m == 2)
            stepGain (engine.sourceDigitalGain, delta, 0, 76);
        else if (m == 3)
            stepGain (engine.sourceDigitalGain, delta, -12, 12);
        else
            stepGain (engine.sourceDigitalGain, delta, -24, 0);
    }
    else if (headset)
    {
        stepGain (engine.sourceDigitalGain, delta, -12, 12);
    }
    else if (s == usb2Source && isKnownHostedMic)
    {
        stepGain (engine.sourceDigitalGain, delta, 0, hostedHigh);
    }
    else
    {
        stepGain (engine.sourceDigitalGain, delta, -24, 0);
    }
}

// Both conditions must hold: hosted type 74 gives no offset while the channel is on source 7. The
// property is set only on a change.
void SourceSetupHalvexBriskoShared::updateGainOffset()
{
    const bool offset = isUsb2Source && context.engine.hostedDeviceType.get() == belvixUsb;

    if (gainRow.gainOffsetActive.get() != offset)
        gainRow.gainOffsetActive.set (offset);
}

// Signal quality and battery level arrive here along with the two pairing numbers. The refresh
// renews the wireless registrations, including the one that delivered this call.
void SourceSetupHalvexBriskoShared::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (channelRecord == nullptr || inputRecord == nullptr)
        return;

    if (&property == &context.radio.radioPair || &property == &context.radio.radioPaired)
        updatePairingStatus();

    refreshSourceState();
}

void SourceSetupHalvexBriskoShared::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    const int source = (int)property.get();

    // The console moved another source onto the channel: its input is another record.
    if (source != inputRecordSource && (isInputSource (source) || inputRecord != nullptr))
        rebuildInputRecord (source);

    // A new channel with the same source as the last brings no refresh here; setChannel gets one
    // anyway from the hosted device and microphone type calls that follow.
    if (source != currentSource)
        refreshSourceState();
}

// The flags must be complete before updatePairingStatus, since that ends in updateRowVisibility,
// which reads them. The listeners are renewed first because the source may have brought another
// input record.
void SourceSetupHalvexBriskoShared::refreshSourceState()
{
    context.closeColourSelector();

    if (channelRecord == nullptr)
        return;

    // A channel without a source still gets its rows: those of no source.
    currentSource = (int)channelRecord->channelInputSource.get();
    isComboSource = currentSource >= 0 && currentSource <= 6;
    isWirelessType = microphoneType() == wirelessMicrophone;
    isSoundsSource = currentSource == soundsSource;
    isBluetoothSource = currentSource == bluetoothSource;
    // The flags overlap: source 9 is both digital and USB 2, while source 8 is digital only. The
    // wireless flag comes from the microphone type, not from the source number.
    isDigitalSource = (currentSource >= 7 && currentSource <= 9) || (currentSource >= 12 && currentSource <= 15);
    isUsb2Source = currentSource == usb2Source;

    attachWirelessListeners();
    updatePairingStatus();
    announceInputColour();
    resized();
}

void SourceSetupHalvexBriskoShared::microphoneTypeChanged (int type)
{
    // Types 2 to 10 count as microphones with phantom power and phase rows; 1 does not, and
    // neither does 11, the wireless type. The flag is set before the refresh, which already uses
    // it for the rows.
    isMicrophoneType = type >= 2 && type <= 10;
    refreshSourceState();
    updateRowVisibility();
}

void SourceSetupHalvexBriskoShared::setHostedDeviceType (int id)
{
    // A hosted device is known if it has a display name. That gives it the wider gain range in
    // stepConsoleGain and hides the output routing button for source 9.
    isKnownHostedMic = USB2SourceDisplay::hostedDeviceName (id).isNotEmpty();
    hostedHasPad = deviceTypeHas (id, ModelFeature::hostedPad);
    updateGainOffset();
    resized();
    refreshSourceState();
}

// Settles the rows that both consoles treat alike. The concrete overrides call this first and then
// decide on the phantom and phase toggles and the microphone selector.
void SourceSetupHalvexBriskoShared::updateRowVisibility()
{
    padToggle->setVisible (currentSource == usb2Source && hostedHasPad);
    pairButton.setVisible (isWirelessType);

    for (auto& display : sourceDisplays)
        display->setVisible (display->getSourceKind() == bluetoothSource ? isBluetoothSource : currentSource == display->getSourceKind());

    usb2Display.setVisible (currentSource == usb2Source);

    if (padsDisplay != nullptr)
        padsDisplay->setVisible (currentSource == soundsSource);

    configurePadsButton.setVisible (currentSource == soundsSource);
    outputRoutButton.setVisible (currentSource == 7 || currentSource == 8 || currentSource == bluetoothSource || (currentSource == usb2Source && !isKnownHostedMic));
    statusLabel.setVisible (showStatusLabel);
    // A wireless input shows its gain only while its transmitter is connected. The status label
    // occupies the same band, and updatePairingStatus never asks for both at once.
    gainRow.setVisible ((!isSoundsSource && !isWirelessType) || showWirelessGain);
    gainwiseButton.setVisible (showGainwiseButton);
    resized();
}

void SourceSetupHalvexBriskoShared::resized()
{
    SourceSetupBase::resized();
    const auto s = rowStrip;
    const auto leftHalf = s.withWidth (s.getWidth() / 2);
    const auto rightHalf = s.withTrimmedLeft (s.getWidth() / 2);

    phantomToggle->setBounds (centredIn (leftHalf, toggleWidth, rowHeight));
    const bool phaseAtCentre = isUsb2Source && isKnownHostedMic && !padToggle->isVisible();
    phaseToggle->setBounds (centredIn (phaseAtCentre ? s : rightHalf, toggleWidth, rowHeight));
    // The pad toggle shares the left half with the phantom toggle. It appears only for source 9,
    // which counts as digital and so hides the phantom toggle, and it takes the middle when the
    // phase toggle is hidden too.
    const bool padAtCentre = padToggle->isVisible() && !phaseToggle->isVisible();
    padToggle->setBounds (centredIn (padAtCentre ? s : leftHalf, toggleWidth, rowHeight));

    gainRow.setBounds (statusBand);
    micSelector.setBounds (displayArea);

    for (auto& display : sourceDisplays)
        display->setBounds (displayArea);

    usb2Display.setBounds (displayArea);

    if (padsDisplay != nullptr)
        padsDisplay->setBounds (padsArea);

    configurePadsButton.setBounds (centredIn (s, s.getWidth() * 2 / 3, rowHeight));
    outputRoutButton.setBounds (centredIn (s, s.getWidth() * 2 / 3, rowHeight));
}

SourceSetupHalvex::SourceSetupHalvex (const SourceSetupContext& pageContext, const SourceSetupConsoleContext& console)
    : SourceSetupHalvexBriskoShared (pageContext, console)
{
    setPadsDisplay (std::make_unique<ChanPadsDisplayHalvex> (console.pads, console.selectedBank));
    finishBuilding();
}

// Only the row is written here, never the engine. Mode 0 shows the microphone gain, mode 1 the
// instrument gain and every other mode the digital gain, the same choice stepConsoleGain makes for
// sources 0 to 6.
void SourceSetupHalvex::applyGainForMode()
{
    auto& engine = context.engine;
    const int mode = (int)engine.inputMode.get();
    const auto& gain = mode == 0 ? engine.sourceMicrophoneGain : mode == 1 ? engine.sourceInstrumentGain
                                                                           : engine.sourceDigitalGain;
    gainRow.gain.set (gain.get());
}

void SourceSetupHalvex::gainChanged (int delta)
{
    // This console has no headset input, so source 2 is stepped by mode like its neighbours; a
    // known hosted microphone goes up to 41.
    stepConsoleGain (delta, false, 41);
}

void SourceSetupHalvex::updateRowVisibility()
{
    SourceSetupHalvexBriskoShared::updateRowVisibility();
    // Type 3 on source 0 shows both toggles, whereas the same type on source 8 hides them, because
    // a digital source has no use for these rows.
    const bool microphoneRows = isMicrophoneType && !isWirelessType && !isDigitalSource;
    phantomToggle->setVisible (microphoneRows);
    phaseToggle->setVisible (microphoneRows);
    micSelector.setVisible (isComboSource);
    resized();
}

SourceSetupBrisko::SourceSetupBrisko (const SourceSetupContext& pageContext, const SourceSetupConsoleContext& console)
    : SourceSetupHalvexBriskoShared (pageContext, console)
    , headsetDisplay (std::make_unique<DigitalSourceDisplay> (2, source_setup_pictures::makeHeadset(), console.network))
{
    addAndMakeVisible (*headsetDisplay);
    listenForPresses (*headsetDisplay);
    setPadsDisplay (std::make_unique<ChanPadsDisplayBrisko> (console.pads, console.selectedBank));
    finishBuilding();
}

SourceSetupBrisko::~SourceSetupBrisko() = default;

void SourceSetupBrisko::applyGainForMode()
{
    auto& engine = context.engine;
    const int mode = (int)engine.inputMode.get();

    // In mode 0 the row has to show the gain that a step would change, and for source 2, the
    // headset, that is the digital one.
    if (mode == 0)
        gainRow.gain.set (currentSource == 2 ? engine.sourceDigitalGain.get() : engine.sourceMicrophoneGain.get());
    else if (mode == 1)
        gainRow.gain.set (engine.sourceInstrumentGain.get());
    else
        gainRow.gain.set (engine.sourceDigitalGain.get());
}

void SourceSetupBrisko::gainChanged (int delta)
{
    stepConsoleGain (delta, true, 40);
}

void SourceSetupBrisko::updateRowVisibility()
{
    SourceSetupHalvexBriskoShared::updateRowVisibility();
    const bool microphoneRows = isMicrophoneType && !isWirelessType && !isDigitalSource;
    // The headset keeps the phase toggle but loses phantom power, and its own display takes the
    // place of the microphone selector.
    phantomToggle->setVisible (microphoneRows && currentSource != 2);
    phaseToggle->setVisible (microphoneRows);
    micSelector.setVisible (isComboSource && currentSource != 2);

    if (headsetDisplay != nullptr)
        headsetDisplay->setVisible (currentSource == 2);

    resized();
}

void SourceSetupBrisko::resized()
{
    SourceSetupHalvexBriskoShared::resized();

    if (headsetDisplay != nullptr)
        headsetDisplay->setBounds (displayArea);
}

// The streaming console.

SourceSetupQuelby::SourceSetupQuelby (const SourceSetupContext& pageContext)
    : SourceSetupBase (pageContext)
    , sourceIconDisplay (pageContext.tree, pageContext.radio, pageContext.selectedChannel, pageContext.engine.sourceMicrophoneType,
                         pageContext.channelColourChanged, pageContext.engine.sourceColour)
    , phantomToggle (MicConfigToggle::create (pageContext.channelColourChanged, "P48"))
    , instToggle (pageContext.channelColourChanged, pageContext.selectedChannel, pageContext.engine.sourceMicrophoneType,
                  pageContext.engine.sourceColour)
{
    phantomToggle->setDescription (juce::translate ("Phantom Power"));
    instToggle.setDescription (juce::translate ("Instrument toggle"));
    toggleBinding.link (pageContext.engine.sourcePower, phantomToggle->state);

    addAndMakeVisible (sourceIconDisplay);
    listenForPresses (sourceIconDisplay);
    addAndMakeVisible (*phantomToggle);
    addAndMakeVisible (instToggle);

    // The switch shows the stored type; only a click turns it into a type of 1 or 3.
    showStoredInstrumentMode();
    // The handler stays silent while the stored type is being shown; otherwise merely displaying a
    // type would write one back to the engine.
    binding.connect (instToggle.state.changed, [this] (bool on)
                     {
        if (!showingStoredType)
            context.engine.sourceMicrophoneType.set (on ? 1 : 3); });

    // Kept apart from wirelessNumbers, which attachWirelessListeners empties for other microphone
    // types; these two registrations last until the destructor.
    radioWatchListener.listen (pageContext.radio.radioPair, radioWatch);
    radioWatchListener.listen (pageContext.radio.radioPaired, radioWatch);

    start();
    attachWirelessListeners();
    // Without a selected channel nothing in start() reaches the row visibility, so this call
    // settles it.
    updatePairingStatus();
}

SourceSetupQuelby::~SourceSetupQuelby()
{
    radioWatchListener.clear();
    toggleBinding.clear();
}

// Only type 1 reads as on. Without the flag, moving from type 1 to type 5 would switch the state
// off, and the handler would then store 3 in place of 5.
void SourceSetupQuelby::showStoredInstrumentMode()
{
    const juce::ScopedValueSetter<bool> showing (showingStoredType, true);
    instToggle.state.set (microphoneType() == 1);
}

void SourceSetupQuelby::setChannel (int channel)
{
    SourceSetupBase::setChannel (channel);

    if (channel < 0 || channelRecord == nullptr)
        return;

    currentSource = (int)channelRecord->channelInputSource.get();
    phantomToggle->setSwitchColour (context.engine.sourceColour.get());
    updatePairingStatus();
}

// Any number reported leads here, whether pairing, signal quality or battery, and the whole status
// is worked out again.
void SourceSetupQuelby::syncPropertyChanged (SyncPropertyBase<int>&)
{
    if (channelRecord == nullptr || inputRecord == nullptr)
        return;

    attachWirelessListeners();
    updatePairingStatus();
}

void SourceSetupQuelby::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    const int source = (int)property.get();

    if (source != inputRecordSource && (isInputSource (source) || inputRecord != nullptr))
        rebuildInputRecord (source);

    // Set here because this page's refreshSourceState only closes the colour selector and works
    // out no flags.
    currentSource = source;
    refreshSourceState();
}

void SourceSetupQuelby::applyGainForMode()
{
    auto& engine = context.engine;
    const int s = (int)engine.selectedSource.get();
    const int m = (int)engine.inputMode.get();

    // A row fed by source 1 or 2 shows the digital gain it steps.
    if (s == 1 || s == 2)
    {
        gainRow.gain.set (engine.sourceDigitalGain.get());
        return;
    }

    // For other sources the channel decides: channel 0 shows the instrument gain in mode 1 and the
    // microphone gain otherwise, channel 1 the microphone gain, channel 2 the digital gain. Any
    // other channel leaves the row unchanged.
    switch (context.selectedChannel.get())
    {
    case 0:
        gainRow.gain.set (m == 1 ? engine.sourceInstrumentGain.get() : engine.sourceMicrophoneGain.get());
        break;
    case 1:
        gainRow.gain.set (engine.sourceMicrophoneGain.get());
        break;
    case 2:
        gainRow.gain.set (engine.sourceDigitalGain.get());
        break;
    default:
        break;
    }
}

// Sources 1 and 2 step the digital gain within their own limits, so source 2 at 12 stays there on
// a step up. Other sources go by mode, and a mode above 1 changes nothing.
void SourceSetupQuelby::gainChanged (int delta)
{
    auto& engine = context.engine;
    const int s = (int)engine.selectedSource.get();
    const int m = (int)engine.inputMode.get();

    if (s == 1)
        stepGain (engine.sourceDigitalGain, delta, 0, 40);
    else if (s == 2)
        stepGain (engine.sourceDigitalGain, delta, -24, 12);
    else if (m == 0)
        stepGain (engine.sourceMicrophoneGain, delta, 0, 76);
    else if (m == 1)
        stepGain (engine.sourceInstrumentGain, delta, 0, 76);
}

void SourceSetupQuelby::refreshSourceState()
{
    context.closeColourSelector();
}

// Empty because no row of this page depends on the hosted device; the base still calls it for each
// channel and each change.
void SourceSetupQuelby::setHostedDeviceType (int)
{
}

void SourceSetupQuelby::microphoneTypeChanged (int)
{
    showStoredInstrumentMode();
    attachWirelessListeners();
    updatePairingStatus();
}

// The rows go by channel rather than by source. Channel 0 shows both toggles, less phantom power
// for type 1; channel 1 has neither; channel 2 has the pair button, with the gain row only while a
// transmitter is connected.
void SourceSetupQuelby::updateRowVisibility()
{
    const int c = context.selectedChannel.get();
    const int t = microphoneType();
    statusLabel.setVisible (c == 2 && showStatusLabel);
    gainRow.setVisible (c != 2 || showWirelessGain);
    gainwiseButton.setVisible (c == 2 && showGainwiseButton);
    pairButton.setVisible (c == 2);
    phantomToggle->setVisible (c != 1 && c != 2 && !(c == 0 && t == 1));
    instToggle.setVisible (c != 1 && c != 2);
    resized();
    repaint();
}

void SourceSetupQuelby::resized()
{
    SourceSetupBase::resized();
    const auto s = rowStrip;
    phantomToggle->setBounds (centredIn (s.withWidth (s.getWidth() / 2), toggleWidth, rowHeight));
    instToggle.setBounds (centredIn (s.withTrimmedLeft (s.getWidth() / 2), toggleWidth, rowHeight));
    gainRow.setBounds (statusBand);
    sourceIconDisplay.setBounds (displayArea);
}

// Returns null for a class that is no console. SourceSetupHost::getPage clamps the class
// beforehand, so it can use the result without a test.
std::unique_ptr<SourceSetupBase> makeSourceSetupPage (uint32_t deviceClass, const SourceSetupContext& context,
                                                      const SourceSetupConsoleContext& consoleContext)
{
    switch (deviceClass)
    {
    case DeviceClass::halvex:
        return std::make_unique<SourceSetupHalvex> (context, consoleContext);
    case DeviceClass::brisko:
        return std::make_unique<SourceSetupBrisko> (context, consoleContext);
    case DeviceClass::quelby:
        return std::make_unique<SourceSetupQuelby> (context);
    default:
        return {};
    }
}
