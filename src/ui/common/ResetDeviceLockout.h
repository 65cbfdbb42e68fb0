#pragma once

// The window's lockout while a console resets itself: a card over a dimmed backdrop that
// shows "Resetting Device" with a busy bar until the device being reset has joined the
// session again, then "Reset Complete" with a "Done!" button that closes it.
//
// The console asks for the reset through `updateResetDeviceRequested` of its SYSTEM record;
// the lockout follows that flag turning true (or being true when the lockout is built) and
// the session's device list. The flag turning false again leaves it up: only Done closes it.
// The console repeats a standing flag with every full state it sends (as it does when it
// comes back from the reset); that repeat is the request already answered, not a new one.
//
// A console that never comes back must not block the window for good: after
// `ResetDeviceComp::confirmationTimeoutMs` without the device (at once when no device was
// selected, as no device-list event could then confirm anything) the card says "Reset Not
// Confirmed", asks the user to check the device and offers Done. The device joining later
// still turns it into "Reset Complete".
//
// Message thread only: the session's device-list signal, the synchronised property's
// listener calls, the time-out checks and the clicks all arrive there.

#include "core/BaseSessionInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/CoveringDialog.h"
#include "ui/common/MultilineLabel.h"
#include "ui/common/OnScreenProgressBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;
namespace TdSyncTypes
{
class SystemUpdate;
}

/** The card of the reset lockout: title, busy bar or Done button, and a two-line message. */
class ResetDeviceComp final : public juce::Component, private juce::Timer
{
public:
    /** The card's button: a blue rounded rectangle with a centred "Done!". */
    class DoneButton final : public juce::Button
    {
    public:
        DoneButton();

        /** Returns the text shown. */
        juce::String getText() const { return label.getText(); }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;
    };

    /** Where the card stands. */
    enum class State
    {
        hidden,
        resetting,
        complete,
        notConfirmed
    };

    /** How long the card waits for the reset device to come back. */
    static constexpr double confirmationTimeoutMs = 120000.0;
    /** How often the card looks at the clock while it waits. */
    static constexpr int timeoutCheckIntervalMs = 500;

    /** A hidden card whose Done button emits `visibility (false)` and which follows
        `visibility`. The session, the selected-device property, the signal (the window's) and
        the clock must outlive the card. */
    ResetDeviceComp (Session& session, const Property_Base<BaseSessionInfo::UID>& selectedDevice,
                     sigslot::signal<bool>* visibility, Clock& clock = Clock::system());
    ~ResetDeviceComp() override;

    /** Shown: takes the selected device as the one being reset, follows the device list and
        shows "Resetting Device" (or "Reset Not Confirmed" at once when no device is
        selected). A repeated true while shown changes nothing. Hidden: forgets the device
        and stops following the list. */
    void onVisibility (bool shown);

    /** Shows "Reset Complete" when `key` is the reset device and the session has it connected;
        anything else (another device, the reset device leaving) changes nothing. */
    void onDeviceListChanged (BaseSessionInfo::UID key);

    /** Shows "Reset Not Confirmed" when the card has waited out the time-out. */
    void checkConfirmationTimeout();

    /** Returns where the card stands. */
    State getState() const noexcept { return state; }
    /** Returns the key of the device being reset; the empty key while none. */
    BaseSessionInfo::UID getResettingDevice() const noexcept { return resettingDevice; }
    /** Returns the title shown. */
    juce::String getTitleText() const { return title.getText(); }
    /** Returns the message shown. */
    juce::String getMessageText() const { return message->text; }
    /** Returns the busy bar (shown only while resetting). */
    const juce::ProgressBar& getBar() const noexcept { return bar; }
    /** Returns the Done button. */
    DoneButton& getDoneButton() noexcept { return doneButton; }

    /** Places the bar and the Done button in the bottom strip, the message and the title above. */
    void resized() override;
    /** Fills the card, rounded, in the palette's dark grey. */
    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    void show (State newState);

    Session& session;
    const Property_Base<BaseSessionInfo::UID>& selectedDevice;
    sigslot::signal<bool>* const visibility;
    Clock& clock;

    juce::Label title;
    // Before the bar, which keeps a reference to it: -1 is the endless busy animation.
    double progress = -1.0;
    OnScreenProgressBar bar{progress};
    DoneButton doneButton;
    std::unique_ptr<MultilineLabel> message;

    State state = State::hidden;
    BaseSessionInfo::UID resettingDevice = emptySessionKey;
    double shownAtMs = 0.0;
    sigslot::scoped_connection deviceListConnection;
    sigslot::scoped_connection visibilityConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetDeviceComp)
};

/** The covering window of the reset lockout: a half-transparent black backdrop with the card
    centred on it. The owner keeps it as a hidden child over the area it blocks. */
class ResetDeviceLockout final : public CoveringDialog, private SyncPropertyBase<bool>::Listener
{
public:
    /** Card size. */
    static constexpr int cardWidth = 468;
    static constexpr int cardHeight = 206;

    /** Builds the window and its card and listens to the record's `updateResetDeviceRequested`;
        shows itself at once when the flag is already true. None of the arguments is owned;
        each must outlive the window. `interactionFlag` (may be null) is held false while the
        lockout is up. */
    ResetDeviceLockout (Session& session, const Property_Base<BaseSessionInfo::UID>& selectedDevice,
                        TdSyncTypes::SystemUpdate& systemRecord, Property_Base<bool>* interactionFlag = nullptr,
                        Clock& clock = Clock::system());
    ~ResetDeviceLockout() override;

    /** Returns the card. */
    ResetDeviceComp& getCard() noexcept { return *card; }

    /** Fills the backdrop with half-transparent black. */
    void paint (juce::Graphics& g) override;
    /** Centres the card at its fixed size. */
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;

    TdSyncTypes::SystemUpdate* const systemRecord;
    std::unique_ptr<ResetDeviceComp> card;
    /** The reset flag as last heard: only its turning true is a request. */
    bool resetRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetDeviceLockout)
};
