#pragma once

// The small always-on-top window that comes up while Varnel transmitters (classes 11 and 12)
// sit on the computer's USB undocked and nobody has yet asked for their recordings. It points
// the user to the Nestra charging case, offers "Don't ask me again" and closes with
// "Continue"; then, or at once when the user asked not to be asked, the session is told to
// switch the waiting transmitters to mass storage and a lone transmitter gets selected.
//
// The window only follows the session's list of waiting transmitters: which transmitters
// wait, and what switching them means, is the session's business.
//
// Message thread only: the session's properties, the clicks and the window changes all
// happen there, and the public functions assert it.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CorvaneLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class CorvaneSession;

/** The window's content: title, advice, the "Don't ask me again" toggle and "Continue". */
class OnboardRecordingsComponent final : public juce::Component,
                                         private juce::Button::Listener
{
public:
    /** The content's standard size. */
    static constexpr int standardWidth = 468;
    static constexpr int standardHeight = 200;

    /** Builds the buttons and follows the session's waiting transmitters; `shown` (not
        owned, outliving this) is the window's visibility, set from here and listened to. */
    OnboardRecordingsComponent (CorvaneSession& session, ApplicationSettings& settings,
                                Property_Base<BaseSessionInfo::UID>& selectedDevice, Property_Base<bool>* shown);
    ~OnboardRecordingsComponent() override;

    /** Shows the window for a non-empty list, unless the user asked not to be asked: then
        the transmitters are dealt with at once. An empty list hides the window. */
    void onWaitingDevicesChanged (std::vector<BaseSessionInfo::UID> keys);

    /** Asks the session to switch the waiting transmitters to mass storage, and selects the
        transmitter when it is the only connected device. */
    void finish();

    void resized() override;
    void paint (juce::Graphics&) override;

    juce::ToggleButton dontAskToggle;
    juce::TextButton continueButton;

private:
    void buttonClicked (juce::Button*) override;

    CorvaneSession& session;
    ApplicationSettings& settings;
    Property_Base<BaseSessionInfo::UID>& selectedDevice;
    Property_Base<bool>* shown;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnboardRecordingsComponent)
};

/** The top-level window around OnboardRecordingsComponent: no title-bar buttons, no native
    title bar, no taskbar entry; shown and hidden through `shown`. */
class OnboardRecordingsWindow final : public juce::DocumentWindow
{
public:
    /** The application's look-and-feel with a plain dark title bar. */
    class LookAndFeel final : public CorvaneLookAndFeel
    {
    public:
        /** Fills the title bar with the window's dark grey; no text, no icon. */
        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height, int titleSpaceX,
                                         int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    };

    static constexpr int titleBarHeight = 27;

    /** Builds the window and its content, hidden; none of the references is owned. */
    OnboardRecordingsWindow (CorvaneSession& session, ApplicationSettings& settings,
                             Property_Base<BaseSessionInfo::UID>& selectedDevice);
    ~OnboardRecordingsWindow() override;

    /** True while the window is up; setting it shows or hides the window. */
    Property_Base<bool> shown{false};

    /** Shows the window always on top, centred over the application's active window (or
        only brings it to the front with focus when it is up already); or hides it. */
    void onShownChanged (bool show);

    /** Returns the content. */
    OnboardRecordingsComponent& getContent() noexcept { return *content; }

    /** A drop shadow only: no native title bar, no taskbar entry. */
    int getDesktopWindowStyleFlags() const override;
    /** The window stays until the user answers it. */
    void closeButtonPressed() override {}

private:
    std::unique_ptr<OnboardRecordingsComponent> content;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnboardRecordingsWindow)
};
