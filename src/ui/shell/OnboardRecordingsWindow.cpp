/*
 * Runs a small prompt whose visibility is one shared flag: the component sets it from the
 * session's waiting list and from the button, and the window listens to it and joins or leaves the
 * desktop. The component decides and the window follows, so neither calls the other to show or
 * hide. Continue and the remembered choice both end in the same finish step, which sends the mass
 * storage request and may select a lone transmitter.
 */
#include "ui/shell/OnboardRecordingsWindow.h"

#include "core/ApplicationSettings.h"
#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
/** The window's dark grey, behind the content and in the title bar. */
juce::Colour onboardWindowBackground()
{
    return AppColours::get (33);
}

constexpr int onboardToggleWidth = 160;
constexpr int onboardToggleHeight = 20;
constexpr int onboardButtonWidth = 149;
constexpr int onboardButtonHeight = 27;
constexpr int onboardMessageWidth = 370;
constexpr int onboardMessageHeight = 40;

/** Takes up to `height` rows off the top of `area`. */
juce::Rectangle<int> takeOnboardRow (juce::Rectangle<int>& area, int height)
{
    // A request for more than is left gets the rest: with 12 rows left, asking for 19 returns 12
    // and leaves the area empty.
    return area.removeFromTop (juce::jmin (area.getHeight(), height));
}

/** Returns a box of the given size centred horizontally in `row`, at its top. */
juce::Rectangle<int> centredInOnboardRow (juce::Rectangle<int> row, int width, int height)
{
    // Keeps the requested height even when the row was cut shorter. In a row 468 wide, a box of
    // 160 starts at (468 - 160) / 2 = 154.
    return {row.getX() + (row.getWidth() - width) / 2, row.getY(), width, height};
}
} // namespace

//==============================================================================
OnboardRecordingsComponent::OnboardRecordingsComponent (CorvaneSession& corvaneSession, ApplicationSettings& applicationSettings,
                                                        Property_Base<BaseSessionInfo::UID>& selected, Property_Base<bool>* shownFlag)
    : session (corvaneSession)
    , settings (applicationSettings)
    , selectedDevice (selected)
    , shown (shownFlag)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jassert (shown != nullptr);

    dontAskToggle.setButtonText (juce::translate ("Don't ask me again"));
    addAndMakeVisible (dontAskToggle);

    continueButton.setButtonText (juce::translate ("Continue"));
    continueButton.setComponentID (CorvaneLookAndFeelMarkers::diagnosticsStyle);
    continueButton.setColour (juce::TextButton::buttonColourId, AppColours::get (43));
    continueButton.setColour (juce::TextButton::buttonOnColourId, AppColours::get (43));
    continueButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    continueButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    continueButton.addListener (this);
    addAndMakeVisible (continueButton);

    // Triggers resized, which places the two buttons, so they are set up before this. The window
    // later takes its own size from this one.
    setSize (standardWidth, standardHeight);

    // Whichever way the window goes, it comes up next time with the toggle off.
    connections.emplace_back (shown->changed.connect ([this] (bool)
                                                      { dontAskToggle.setToggleState (false, juce::dontSendNotification); }));
    connections.emplace_back (session.varnelTxKeys.changed.connect ([this] (const std::vector<BaseSessionInfo::UID>& keys)
                                                                    { onWaitingDevicesChanged (keys); }));
}

OnboardRecordingsComponent::~OnboardRecordingsComponent()
{
    continueButton.removeListener (this);
}

void OnboardRecordingsComponent::onWaitingDevicesChanged (std::vector<BaseSessionInfo::UID> keys)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // An emptied list means that nothing waits any more, so the window goes without finish being
    // called.
    if (keys.empty())
    {
        shown->set (false);
        return;
    }
    if (settings.DontAskAutomount.get())
    {
        // With the remembered choice, each non-empty change of the list sends the request without
        // a prompt. Clearing the flag afterwards also takes down a window that was already up.
        finish();
        shown->set (false);
        return;
    }
    shown->set (true);
}

void OnboardRecordingsComponent::buttonClicked (juce::Button* button)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (button != &continueButton)
        return;
    // Read before hiding: every change of `shown` turns the toggle off.
    if (dontAskToggle.getToggleState())
        settings.DontAskAutomount.set (true);
    // Hiding comes before finish here and after it in onWaitingDevicesChanged; finish itself
    // neither reads nor sets the flag.
    shown->set (false);
    finish();
}

void OnboardRecordingsComponent::finish()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    session.requestVarnelTxMassStorage();

    // Counts all connected devices, not just the waiting ones: a transmitter beside a console
    // gives 2 and leaves the selection as it is.
    const auto keys = session.getConnectedDeviceKeys();
    if (keys.size() != 1)
        return;
    // Exactly one key is left at this point, so front is valid. The class test keeps a lone device
    // of another kind from being selected.
    const auto deviceClass = keys.front().deviceClass;
    if (deviceClass == DeviceClass::varnelTx || deviceClass == DeviceClass::pellan3Tx)
        selectedDevice.set (keys.front());
}

void OnboardRecordingsComponent::resized()
{
    // The first 97 rows belong to the title and message that paint draws, so a change to either
    // method has to be matched in the other. From there the toggle takes rows 97 to 117, a gap of
    // 19 follows, and the button takes 136 to 163 of the standard 200.
    auto area = getLocalBounds();
    takeOnboardRow (area, 97);
    dontAskToggle.setBounds (centredInOnboardRow (takeOnboardRow (area, onboardToggleHeight), onboardToggleWidth, onboardToggleHeight));
    takeOnboardRow (area, 19);
    continueButton.setBounds (centredInOnboardRow (takeOnboardRow (area, onboardButtonHeight), onboardButtonWidth, onboardButtonHeight));
}

void OnboardRecordingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (onboardWindowBackground());

    auto area = getLocalBounds();
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    g.drawText (juce::translate ("Onboard Recordings"), takeOnboardRow (area, 20), juce::Justification::centred, true);

    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    takeOnboardRow (area, 19);
    // At the standard width x is (468 - 370) / 2 = 49. The title and gap above put y at 20 + 19 =
    // 39, so the box ends at 79, clear of the toggle at 97.
    const juce::Rectangle<int> messageBox ((getWidth() - onboardMessageWidth) / 2, area.getY(), onboardMessageWidth, onboardMessageHeight);
    g.drawFittedText (juce::translate ("For the best experience, we recommend accessing your recordings by connecting via the nestra"),
                      messageBox, juce::Justification::centred, 2);
}

//==============================================================================
void OnboardRecordingsWindow::LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int width, int height, int,
                                                                       int, const juce::Image*, bool)
{
    g.setColour (onboardWindowBackground());
    g.fillRect (0, 0, width, height);
}

//==============================================================================
OnboardRecordingsWindow::OnboardRecordingsWindow (CorvaneSession& session, ApplicationSettings& settings,
                                                  Property_Base<BaseSessionInfo::UID>& selectedDevice)
    : juce::DocumentWindow ({}, onboardWindowBackground(), 0, false)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    content = std::make_unique<OnboardRecordingsComponent> (session, settings, selectedDevice, &shown);
    lookAndFeel = std::make_unique<LookAndFeel>();
    setLookAndFeel (lookAndFeel.get());
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    // Joins the desktop when first shown: a window on it costs a peer and a vblank timer
    // even while hidden.
    setContentNonOwned (content.get(), true);

    shownConnection = shown.changed.connect ([this] (bool show)
                                             { onShownChanged (show); });
}

OnboardRecordingsWindow::~OnboardRecordingsWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Cut first, so that no change of the flag reaches a window that is losing its look-and-feel
    // and content.
    shownConnection.disconnect();
    // Detached before it is deleted, because JUCE asserts when a look-and-feel is destroyed while
    // still in use.
    setLookAndFeel (nullptr);
    lookAndFeel.reset();
    // The window does not own the content, so this only detaches it; the reset below deletes it.
    clearContentComponent();
    content.reset();
}

int OnboardRecordingsWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowHasDropShadow;
}

void OnboardRecordingsWindow::onShownChanged (bool show)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!show)
    {
        // Gives up the peer but leaves the component's visible flag set, so isVisible alone cannot
        // tell whether the window is up.
        removeFromDesktop();
        return;
    }

    // After a hide, isOnDesktop is false and the whole block runs again. While the window is up
    // the block is skipped, so it keeps the place the user dragged it to.
    if (!(isOnDesktop() && isVisible()))
    {
        addToDesktop();
        setAlwaysOnTop (true);
        // Without an active window there is nothing to centre on, and JUCE falls back to the
        // middle of the screen.
        centreAroundComponent (juce::TopLevelWindow::getActiveTopLevelWindow(), getWidth(), getHeight());
        setVisible (true);
    }
    toFront (true);
}
