/*
 * Blocks the window while a device resets, driven by one visibility signal that the window and its
 * card share. The record's flag turning true emits true; the card then notes the selected device,
 * subscribes to the session's device list and starts a timer. Whichever comes first, the device
 * being connected again or the time-out, picks the next text and swaps the bar for the button. A
 * click on that button emits false, which returns the card to its hidden state, ready for another
 * request.
 */
#include "ui/common/ResetDeviceLockout.h"

#include "core/Session.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <algorithm>
#include <utility>

namespace
{
const juce::Colour resetDoneButtonColour (0xff538add);
const juce::Colour resetDoneButtonDownColour (0xff3b629d);
const juce::Colour resetBarBackgroundColour (0xffffffff);
const juce::Colour resetBarForegroundColour (0xff65c979);

// Untranslated literals, so the pointers stay valid for the whole run; show() translates them when
// it puts them on the card.
struct ResetCardTexts
{
    const char* title;
    const char* message;
};

/** Returns the title and message of a shown state. */
ResetCardTexts resetCardTextsOf (ResetDeviceComp::State state)
{
    // There is no default case, so a compiler can warn when a new state has no text. The hidden
    // state shares the resetting text but is never passed to show().
    switch (state)
    {
    case ResetDeviceComp::State::complete:
        return {"Reset Complete", "Device Reset completed successfully."};
    case ResetDeviceComp::State::notConfirmed:
        return {"Reset Not Confirmed", "Please check your device and reconnect it if needed."};
    case ResetDeviceComp::State::resetting:
    case ResetDeviceComp::State::hidden:
        break;
    }
    return {"Resetting Device", "Please do not disconnect or turn off your device\nwhile your device is being reset."};
}
} // namespace

//==============================================================================
ResetDeviceComp::DoneButton::DoneButton()
    : juce::Button ({})
{
    setOpaque (false);

    label.setText (juce::translate ("Done!"), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (19, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    // The label covers the whole button, so without this it would swallow the clicks meant for the
    // button.
    label.setInterceptsMouseClicks (false, false);
    label.setWantsKeyboardFocus (false);
    label.setAccessible (false); // the button carries the text
    addAndMakeVisible (label);

    setDescription (label.getText());
}

void ResetDeviceComp::DoneButton::resized()
{
    label.setBounds (getLocalBounds());
}

// Hovering changes nothing; only a press darkens the fill. The text is the child label, which is
// painted afterwards on top.
void ResetDeviceComp::DoneButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (down ? resetDoneButtonDownColour : resetDoneButtonColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

//==============================================================================
ResetDeviceComp::ResetDeviceComp (Session& sessionToFollow, const Property_Base<BaseSessionInfo::UID>& selected,
                                  sigslot::signal<bool>* visibilitySignal, Clock& clockToUse)
    : session (sessionToFollow)
    , selectedDevice (selected)
    , visibility (visibilitySignal)
    , clock (clockToUse)
    , message (makeMultilineLabel())
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    title.setFont (AppFonts::getFontWithPointHeight (21, 0));
    title.setColour (juce::Label::textColourId, AppColours::get (64));
    title.setJustificationType (juce::Justification::centred);
    title.setEditable (false);
    title.setWantsKeyboardFocus (false);
    title.setAccessible (false); // the card's description carries the text
    addAndMakeVisible (title);

    bar.setPercentageDisplay (false);
    bar.setColour (juce::ProgressBar::backgroundColourId, resetBarBackgroundColour);
    bar.setColour (juce::ProgressBar::foregroundColourId, resetBarForegroundColour);
    bar.setInterceptsMouseClicks (false, false);
    // Added without being made visible, like the button below; show() decides which of the two
    // appears.
    addChildComponent (bar);

    addChildComponent (doneButton);
    // The click only emits the signal. The card's own state is reset when that signal comes back
    // through onVisibility(), so window and card cannot disagree.
    doneButton.onClick = [this]
    { (*visibility) (false); };

    message->fontSize = 16.0f;
    message->maxLines = 2;
    addAndMakeVisible (*message);

    visibilityConnection = visibility->connect ([this] (bool shown)
                                                { onVisibility (shown); });
}

ResetDeviceComp::~ResetDeviceComp()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void ResetDeviceComp::onVisibility (bool shown)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // Dropping the timer and the subscription keeps late events from changing a hidden card. The
    // hidden state is also what lets the next true start a fresh wait.
    if (!shown)
    {
        stopTimer();
        deviceListConnection.disconnect();
        resettingDevice = emptySessionKey;
        state = State::hidden;
        return;
    }

    // The console's flag is announced again with every full state it sends, also while the
    // reset is running or already confirmed: that is no new request.
    if (state != State::hidden)
        return;

    // The key is copied once, so selecting another device during the reset does not change which
    // one is awaited.
    resettingDevice = selectedDevice.get();
    deviceListConnection = session.deviceListChanged.connect ([this] (BaseSessionInfo::UID key)
                                                              { onDeviceListChanged (key); });

    if (resettingDevice == emptySessionKey)
    {
        // No device-list event carries the empty key: nothing could ever confirm this reset.
        show (State::notConfirmed);
        return;
    }

    // The start time must be set before the first tick can compare against it.
    shownAtMs = clock.monotonicMs();
    show (State::resetting);
    startTimer (timeoutCheckIntervalMs);
}

void ResetDeviceComp::onDeviceListChanged (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    if (state == State::hidden || key != resettingDevice || resettingDevice == emptySessionKey)
        return;

    // The event names only a key, not whether the device joined or left, so the session is asked.
    // This runs in the not-confirmed state too, which is how a late return still completes the
    // reset.
    const auto connected = session.getConnectedDeviceKeys();
    if (std::find (connected.begin(), connected.end(), resettingDevice) == connected.end())
        return; // the device leaving, as it does while it resets

    stopTimer();
    show (State::complete);
}

void ResetDeviceComp::checkConfirmationTimeout()
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    if (state != State::resetting)
    {
        stopTimer();
        return;
    }

    // Elapsed time comes from the monotonic clock, not from counting ticks, so delayed ticks do
    // not stretch the wait. Shown at 5000 ms, a check at 124900 keeps waiting and one at 125000
    // gives up.
    if (clock.monotonicMs() - shownAtMs < confirmationTimeoutMs)
        return;

    stopTimer();
    show (State::notConfirmed);
}

void ResetDeviceComp::timerCallback()
{
    checkConfirmationTimeout();
}

// Changes only the state and what is displayed; starting or stopping the timer is left to the
// callers.
void ResetDeviceComp::show (State newState)
{
    state = newState;

    const auto texts = resetCardTextsOf (newState);
    title.setText (juce::translate (texts.title), juce::dontSendNotification);
    message->setText (juce::translate (texts.message));
    // Built from the translated texts just set, so it has to follow both of them.
    setDescription (title.getText() + " " + message->text);

    bar.setVisible (newState == State::resetting);
    doneButton.setVisible (newState == State::complete || newState == State::notConfirmed);
}

void ResetDeviceComp::resized()
{
    auto area = getLocalBounds();

    // The bar and the button share this strip, as they are never visible together. At 468 x 206
    // the strip starts at y 125, the bar lies at (62, 153) and the button at (134, 147). The
    // message takes y 53 to 125 and the title 23 to 53.
    const auto strip = area.removeFromBottom (81);
    bar.setBounds ((getWidth() - 344) / 2, strip.getY() + (strip.getHeight() - 24) / 2, 344, 24);
    doneButton.setBounds ((getWidth() - 200) / 2, strip.getY() + (strip.getHeight() - 37) / 2, 200, 37);

    message->setBounds (area.removeFromBottom (72));
    title.setBounds (area.removeFromBottom (30));
}

void ResetDeviceComp::paint (juce::Graphics& g)
{
    g.setColour (AppColours::get (33));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 13.0f);
}

//==============================================================================
ResetDeviceLockout::ResetDeviceLockout (Session& session, const Property_Base<BaseSessionInfo::UID>& selectedDevice,
                                        TdSyncTypes::SystemUpdate& record, Property_Base<bool>* interactionFlag, Clock& clock)
    : CoveringDialog ({}, AppColours::get (2), false, interactionFlag)
    , systemRecord (&record)
    , card (std::make_unique<ResetDeviceComp> (session, selectedDevice, &visibility, clock))
{
    // The card stays owned by the unique_ptr, so the window must not delete it; false keeps the
    // window from resizing itself to the card.
    setContentNonOwned (card.get(), false);
    card->setSize (cardWidth, cardHeight);
    resized();

    systemRecord->updateResetDeviceRequested.addListener (this);

    // A listener hears only later announcements, so a flag that already stands is read here. By
    // now the card is connected to the signal and hears this first true.
    resetRequested = systemRecord->updateResetDeviceRequested.get();
    if (resetRequested)
        visibility (true);
}

ResetDeviceLockout::~ResetDeviceLockout()
{
    systemRecord->updateResetDeviceRequested.removeListener (this);
    // The card goes before the window that shows it.
    clearContentComponent();
}

void ResetDeviceLockout::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // The listener interface serves any bool property, so the sender is identified by its address.
    if (&property != &systemRecord->updateResetDeviceRequested)
        return;

    // Listeners also hear the flag re-read from each full state, changed or not.
    const bool wasRequested = std::exchange (resetRequested, property.get());
    // Only the step from false to true counts. Heard as true, true, false, true, the flag opens
    // the lockout at the first and the last; the false merely rearms it.
    if (resetRequested && !wasRequested)
        visibility (true);
}

void ResetDeviceLockout::paint (juce::Graphics& g)
{
    // The cast selects the overload that takes alpha as 0 to 255 rather than as a 0.0 to 1.0
    // float.
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x80));
}

void ResetDeviceLockout::resized()
{
    // A window narrower or lower than the card gives a negative offset, so the card overhangs
    // equally on both sides: at width 400, x is -34.
    if (card != nullptr)
        card->setBounds ((getWidth() - cardWidth) / 2, (getHeight() - cardHeight) / 2, cardWidth, cardHeight);
}
