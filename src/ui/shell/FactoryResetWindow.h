#pragma once

// The factory reset window: a top-level window of its own, built once by the main component
// and brought up on demand, that walks the user through erasing one device. It insists on
// exactly one of the maker's devices being plugged in: the user unplugs everything, plugs
// in the one device, confirms twice and watches the progress until the result.
//
// The reset is the firmware updater's; a wireless unit then gets the wireless reset job,
// and the USB microphone models whose registration names factory values (core/DeviceRegistry.h)
// get their settings mirror put back to them once the device is back (the mirror writes them
// on to the device).
//
// Message thread only; the constructors, the destructors and the slots assert it. The
// updater and the reset job deliver their signals on the message thread.

#include "core/BaseSessionInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "transport/hid/HidDeviceInfo.h"
#include "ui/common/OnScreenProgressBar.h"
#include "ui/common/OnScreenTextEditor.h"
#include "ui/common/ToolWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class GenericFirmwareUpdater;
class HidDevices;
class Pellan2FactoryResetter;
class Session;

/** The window's content: the main page (picture box, title, message, buttons) and the
    progress page shown while the reset runs. */
class FactoryResetComponent final : public juce::Component,
                                    private juce::Button::Listener,
                                    private juce::Timer
{
public:
    /** The steps of the flow; they choose the texts, the buttons and the picture. */
    enum State : int
    {
        unplugAll = 0,         ///< devices were connected at opening, or more than one is
        connectDevice = 1,     ///< no device connected
        ready = 2,             ///< exactly one device connected
        confirming = 3,        ///< waiting for the second confirmation
        updaterResetting = 4,  ///< the firmware updater is resetting (and the microphone wait)
        wirelessResetting = 5, ///< the wireless reset job is running
        failed = 6,
        complete = 7
    };

    static constexpr int standardWidth = 445;
    static constexpr int standardHeight = 139;
    /** How long a reset microphone may take to come back with its input range, and the
        period at which the wait looks for it. */
    static constexpr double microphoneWaitMs = 15000.0;
    static constexpr int microphoneWaitPeriodMs = 100;

    /** Builds the pages over the services (none owned) and the window's busy flag; `clock`
        times the microphone wait. Writes nothing to any device. */
    FactoryResetComponent (HidDevices& hidDevices, Pellan2FactoryResetter& resetter, GenericFirmwareUpdater& updater,
                           Session& session, Property_Base<bool>& busy, Clock& clock = Clock::system());
    ~FactoryResetComponent() override;

    /** The flow's step. */
    Property_Base<State> state{connectDevice};
    /** Emitted by "Cancel" and "Done!". */
    sigslot::signal<> closeRequested;

    /** Returns the translated title and message of a state (empty for any other value). */
    static juce::String getTitleText (State s);
    static juce::String getMessageText (State s);

    /** Moves the waiting steps as devices come and go. */
    void onDeviceCountChanged();

    /** The device being reset (the no-device key when none). */
    BaseSessionInfo::UID getResetKey() const noexcept { return resetKey; }
    /** Returns the drawable the picture box shows, nullptr when none. */
    const juce::Drawable* getPicture() const noexcept { return picture.get(); }
    /** The progress bar's value. */
    double progress = 0.0;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void styleMessageBox();

    juce::Component mainPage, progressPage;
    juce::Label titleLabel, deviceNameLabel, versionLabel;
    /** A text editor only while on screen. */
    OnScreenTextEditor messageBox;
    juce::TextButton cancelButton, imSureButton, factoryResetButton, doneButton;
    juce::Label progressTitle, progressMessage, statusLabel;
    OnScreenProgressBar progressBar{progress};

private:
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    void onStateChanged (State s);
    void onUpdaterFinished (int finalState);
    void startWirelessReset();
    void startMicrophoneWait();
    /** Writes the model's factory values into the slot once the device is back; false while
        it is not back (or its input range is not known yet). */
    bool applyMicrophoneDefaults();
    /** Returns the picture of a state: the unplug and connect drawings, the first connected
        device's picture in the ready steps, nullptr otherwise. */
    std::unique_ptr<juce::Drawable> createStatePicture (State s) const;
    std::optional<HidDeviceInfo> getFirstDeviceInfo() const;
    void setStateIfDifferent (State s);

    HidDevices& hidDevices;
    Pellan2FactoryResetter& resetter;
    GenericFirmwareUpdater& updater;
    Session& session;
    Property_Base<bool>& busy;
    Clock& clock;

    std::unique_ptr<juce::Drawable> picture;
    BaseSessionInfo::UID resetKey{-1, 0};
    std::optional<HidDeviceInfo> resetInfo;
    double waitStart = 0.0;

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection deviceAddedConnection, deviceRemovedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryResetComponent)
};

/** The document window around FactoryResetComponent: no native frame, no title-bar buttons,
    a 21-pixel title bar drawn by the look-and-feel. */
class FactoryResetWindow final : public ToolWindow
{
public:
    static constexpr int titleBarHeight = 21;

    /** Builds the window and its content, hidden, off the desktop; nothing is owned. */
    FactoryResetWindow (HidDevices& hidDevices, Pellan2FactoryResetter& resetter, GenericFirmwareUpdater& updater,
                        Session& session, Clock& clock = Clock::system());
    /** Deletes the content, then the flags. */
    ~FactoryResetWindow() override;

    /** True between bringing the window up and closing it. */
    Property_Base<bool> showing{false};
    /** True while a reset runs (the flow's steps 4 and 5). */
    Property_Base<bool> busy{false};

    /** Restarts the flow (connect a device when none is plugged in, else unplug all), brings
        the window up centred over `parent` (only to the front when it is up already) and
        sets showing. */
    void open (juce::Component& parent);

    FactoryResetComponent& getContent() noexcept { return *content; }

    /** On the taskbar, with a drop shadow; no native frame or title bar. */
    /** The window closes through its own buttons only. */
    void closeButtonPressed() override {}

private:
    void close();

    HidDevices& hidDevices;
    std::unique_ptr<FactoryResetComponent> content;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryResetWindow)
};
