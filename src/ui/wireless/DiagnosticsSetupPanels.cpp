// The wizard's first three steps: the prompt, the firmware warning and the wait for one unit.

#include "ui/wireless/WirelessDiagnosticsPanels.h"

#include "core/DeviceImages.h"
#include "core/Session.h"
#include "devices/FirmwareNeedAnswers.h"
#include "devices/KnownFirmware.h"
#include "sync/FirmwareVersion.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/wireless/DiagnosticsArtwork.h"

using namespace DiagnosticsLayout;

namespace
{
constexpr int sideButtonWidth = 200;

/** Lays out two full-width buttons above the bottom margin: `lower` at the bottom. */
void layOutButtonPair (juce::Component& panel, juce::Component& upper, juce::Component& lower)
{
    // Both buttons take the panel's width less one margin on each side. The lower one is worked
    // out first because the upper is measured from it: with lowerY at 150 and a buttonHeight of
    // 30, the upper one spans 114 to 144, which leaves the gap of 6.
    const int w = panel.getWidth() - 2 * margin;
    const int lowerY = panel.getHeight() - bottomMargin - buttonHeight;
    lower.setBounds (margin, lowerY, w, buttonHeight);
    upper.setBounds (margin, lowerY - 6 - buttonHeight, w, buttonHeight);
}
} // namespace

juce::Font DiagnosticsLayout::regular (float points)
{
    return AppFonts::getFontWithPointHeight (points, 0);
}

juce::Font DiagnosticsLayout::bold (float points)
{
    return AppFonts::getFontWithPointHeight (points, 1);
}

namespace DiagnosticsColours
{
juce::Colour forCategory (DiagnosticsCategoryState state)
{
    switch (state)
    {
    case DiagnosticsCategoryState::passed:
        return passed;
    case DiagnosticsCategoryState::issues:
        return issues;
    // notRun shares its branch with default, so a value outside the enumerators also gets the
    // notRun colour.
    case DiagnosticsCategoryState::notRun:
    default:
        return notRun;
    }
}
} // namespace DiagnosticsColours

// Gives a wizard button its text, marker and colours. The text is translated in here, so callers
// pass the plain source string and must not translate it first.
void styleDiagnosticsButton (juce::TextButton& button, const juce::String& text, juce::Colour fill)
{
    button.setButtonText (juce::translate (text));
    // The ID marks the style for the look and feel and is the same on each wizard button, so it
    // cannot serve to find one particular button.
    button.setComponentID (CorvaneLookAndFeelMarkers::diagnosticsStyle);
    button.setColour (juce::TextButton::textColourOnId, DiagnosticsColours::text);
    button.setColour (juce::TextButton::textColourOffId, DiagnosticsColours::text);
    // The on and off states get the same fill and the same text colour, so the toggle state does
    // not alter the button's colours.
    button.setColour (juce::TextButton::buttonColourId, fill);
    button.setColour (juce::TextButton::buttonOnColourId, fill);
}

//==============================================================================
WirelessDiagnosticsComponent::PromptPanel::PromptPanel (Property_Base<ModeType>& step)
{
    styleDiagnosticsButton (readyButton, "I have all my devices ready", DiagnosticsColours::highlightBlue);
    styleDiagnosticsButton (notReadyButton, "I don't have all of my devices");
    // Writing the step is all this panel does to move the wizard on. The handlers hold the
    // property by reference, so it must outlive the panel.
    readyButton.onClick = [&step]
    { step = waitForDevice; };
    notReadyButton.onClick = [&step]
    { step = warning; };
    addAndMakeVisible (readyButton);
    addAndMakeVisible (notReadyButton);
}

void WirelessDiagnosticsComponent::PromptPanel::paint (juce::Graphics& g)
{
    g.setColour (DiagnosticsColours::text);
    g.setFont (regular (12.0f));
    // JUCE takes the y value as the baseline of the first line, so 30 leaves room above it for the
    // letters. The width of getWidth() - 42 keeps 21 clear on both sides.
    g.drawMultiLineText (juce::translate ("This process will help you diagnose any issues with your devices quickly and easily.\n\n"
                                          "Please follow the steps below to perform a series of tests to ensure your device is "
                                          "functioning properly."),
                         21, std::min (getHeight(), 30), getWidth() - 42, juce::Justification::centred);
}

void WirelessDiagnosticsComponent::PromptPanel::resized()
{
    layOutButtonPair (*this, readyButton, notReadyButton);
}

//==============================================================================
WirelessDiagnosticsComponent::WarningPanel::WarningPanel (Property_Base<ModeType>& step, sigslot::signal<>& exitRequest)
    : icon (DiagnosticsArtwork::createWarningIcon())
{
    styleDiagnosticsButton (goBackButton, "Go Back");
    styleDiagnosticsButton (exitButton, "Exit Diagnostics");
    goBackButton.onClick = [&step]
    { step = prompt; };
    exitButton.onClick = [&exitRequest]
    { exitRequest(); };
    addAndMakeVisible (goBackButton);
    addAndMakeVisible (exitButton);
}

void WirelessDiagnosticsComponent::WarningPanel::paint (juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> (39.0f, 34.0f, 57.0f, 50.0f), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (DiagnosticsColours::text);
    g.setFont (bold (14.0f));
    // The text starts at 127, right of the icon, and 166 is that 127 plus a right margin of 39,
    // equal to the icon's left one. In a panel 400 wide the line runs from 127 to 361.
    g.drawText (juce::translate ("This may cause compatibility problems"), juce::Rectangle<int> (127, 21, getWidth() - 166, 20),
                juce::Justification::centredLeft, true);
    g.setFont (regular (12.0f));
    g.drawMultiLineText (juce::translate ("Wireless devices that are not all updated to the latest firmware version may cause "
                                          "unexpected behaviour."),
                         127, 64, getWidth() - 166, juce::Justification::left, 3.0f);
}

void WirelessDiagnosticsComponent::WarningPanel::resized()
{
    // The last argument is the bottom button, so Exit Diagnostics sits above Go Back.
    layOutButtonPair (*this, exitButton, goBackButton);
}

//==============================================================================
WirelessDiagnosticsComponent::WaitForDevicePanel::WaitForDevicePanel (HidDevices& hid, Session& s,
                                                                      sigslot::signal<>& firmwareWindowRequest,
                                                                      Property_Base<ModeType>& step, sigslot::signal<>& exitRequest)
    : hidDevices (hid)
    , session (s)
{
    styleDiagnosticsButton (cancelButton, "Cancel");
    styleDiagnosticsButton (beginButton, "Begin");
    styleDiagnosticsButton (updateNowButton, "Update Now");
    cancelButton.onClick = [&exitRequest]
    { exitRequest(); };
    beginButton.onClick = [&step]
    { step = firmwareCheck; };
    // The wizard closes first, so that the firmware window comes up alone.
    updateNowButton.onClick = [&exitRequest, &firmwareWindowRequest]
    {
        exitRequest();
        firmwareWindowRequest();
    };
    addAndMakeVisible (cancelButton);
    // Begin and Update Now are added hidden. onConnectedDevicesChanged() shows at most one of
    // them, and only for a single unit it could identify.
    addChildComponent (beginButton);
    addChildComponent (updateNowButton);

    // Nothing listens to the device list yet. The work starts when `active` turns true, so an
    // inactive panel does not react to units that come and go.
    activeConnection = active.changed.connect ([this] (bool a)
                                               { onActiveChanged (a); });
}

// Starts or stops the watch on connected units. The old connections are dropped in both cases, so
// a repeated activation cannot leave two handlers answering the same event.
void WirelessDiagnosticsComponent::WaitForDevicePanel::onActiveChanged (bool isActive)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    addedConnection.disconnect();
    removedConnection.disconnect();
    devicesConnection.disconnect();
    answerConnection.disconnect();
    if (!isActive)
        return;

    emptyListSeen = false;
    // Must happen while devicesConnection is down. With the handler connected, this artificial
    // empty list would set emptyListSeen, and a unit that was plugged in all along would be
    // accepted without having been disconnected first.
    if (!devices.get().empty())
        devices = std::vector<int>{};
    // The id in the signal is ignored: the whole eligible list is read again, so the panel has no
    // copy of its own to patch.
    addedConnection = hidDevices.deviceAdded.connect ([this] (int)
                                                      { refreshDevices(); });
    removedConnection = hidDevices.deviceRemoved.connect ([this] (int)
                                                          { refreshDevices(); });
    devicesConnection = devices.changed.connect ([this] (const std::vector<int>& ids)
                                                 { onConnectedDevicesChanged (ids); });
    // The unit shown alone is asked off the message thread whether it waits for an update:
    // its answer shows it again.
    answerConnection = session.getFirmwareNeedAnswers().answered.connect ([this] (int id)
                                                                          {
                                                                              const auto& ids = devices.get();
                                                                              // An answer that arrives after the unit has left, or
                                                                              // after a second one has joined it, is dropped here.
                                                                              if (ids.size() == 1 && ids.front() == id && emptyListSeen)
                                                                                  onConnectedDevicesChanged (ids); });
    // Runs last, with the handlers in place, so that units already connected are shown without
    // waiting for the next plug or unplug.
    refreshDevices();
}

void WirelessDiagnosticsComponent::WaitForDevicePanel::refreshDevices()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Uses forceSet rather than plain assignment: on activation the list has just been emptied,
    // and an empty result must still reach onConnectedDevicesChanged() to set the message and
    // emptyListSeen.
    devices.forceSet (getEligibleDevices (hidDevices, session));
}

// Chooses what the panel shows for the given units. A unit counts only after the list has been
// empty once since activation. Opened with unit 7 plugged in, the panel asks to disconnect; the
// list {} then asks for one unit and sets emptyListSeen; {7} now shows its name and picture. A
// later {7, 9} asks to disconnect again, and going back to {7} shows the unit at once.
void WirelessDiagnosticsComponent::WaitForDevicePanel::onConnectedDevicesChanged (std::vector<int> ids)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Everything is cleared first, so each branch sets just what it needs and nothing of the
    // previous unit stays on screen.
    messageText.clear();
    deviceNameText.clear();
    statusText.clear();
    deviceImage.reset();
    beginButton.setVisible (false);
    updateNowButton.setVisible (false);

    // Looked up for a single unit only, and may be empty even then. Both branches for one unit go
    // by this one lookup, so they cannot disagree.
    const auto info = ids.size() == 1 ? hidDevices.getDeviceInfo (ids.front()) : std::nullopt;
    if (ids.empty())
    {
        messageText = juce::translate ("Connect one RX or TX unit to begin");
    }
    else if (ids.size() == 1 && emptyListSeen && info.has_value())
    {
        deviceNameText = deviceDisplayName (*info);
        deviceImage = getDeviceTypeImage (info->productId);
        // A unit that must say itself whether it waits for an update shows its version and
        // offers neither step until it has answered (asked once, off the message thread).
        auto& answers = session.getFirmwareNeedAnswers();
        // Has three outcomes: no value shows the version with neither button, true shows the
        // update text with Update Now, and false shows the version with Begin.
        const auto needsUpdate = answers.known (ids.front());
        if (!needsUpdate.has_value())
            answers.ask (ids.front());
        if (needsUpdate.value_or (false))
        {
            statusText = juce::translate ("A firmware update is required to continue the diagnostic process.");
            updateNowButton.setVisible (true);
        }
        else
        {
            statusText = formatVersion (firmwareVersionOf (*info));
            beginButton.setVisible (needsUpdate.has_value());
        }
    }
    else if (ids.size() == 1 && emptyListSeen)
    {
        // The unit left between the list and this look; the removal refreshes the list.
        messageText = juce::translate ("Connect one RX or TX unit to begin");
    }
    else
    {
        messageText = juce::translate ("Please disconnect all Velk wireless devices from your computer");
    }

    // Once true, this stays true until the next activation, so later units need no further empty
    // list.
    if (!emptyListSeen)
        emptyListSeen = ids.empty();
    // Called by hand because a change in button visibility does not alter the panel's bounds, yet
    // the Cancel button's width depends on it.
    resized();
    repaint();
}

void WirelessDiagnosticsComponent::WaitForDevicePanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (DiagnosticsColours::text);
    g.setFont (bold (12.0f));
    // All three texts are drawn each time. The handler fills either the message or the name and
    // status, and the ones left empty draw nothing.
    g.drawText (messageText, juce::Rectangle<int> (21, 21, w - 42, h - 91), juce::Justification::centred, true);
    g.drawText (deviceNameText, juce::Rectangle<int> (0, 11, w, 20), juce::Justification::centred, true);
    if (deviceImage != nullptr)
    {
        constexpr int card = 97;
        const int room = h - bottomMargin - buttonHeight - 38;
        // The card normally starts at 38. If the room above the button row is less than its 97
        // pixels, it moves up by half the shortfall, so the excess is split between top and
        // bottom: a room of 87 gives y = 33.
        const int y = room < card ? 38 - (card - room) / 2 : 38;
        const juce::Rectangle<int> cardArea ((w - card) / 2, y, card, card);
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (cardArea.toFloat(), 4.0f);
        deviceImage->drawWithin (g, cardArea.reduced (16).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        g.setColour (DiagnosticsColours::text);
    }
    g.drawText (statusText, juce::Rectangle<int> (0, 142, w, 20), juce::Justification::centred, true);
}

void WirelessDiagnosticsComponent::WaitForDevicePanel::resized()
{
    const juce::Rectangle<int> row (margin, getHeight() - bottomMargin - buttonHeight, getWidth() - 2 * margin, buttonHeight);
    if (beginButton.isVisible() || updateNowButton.isVisible())
    {
        auto rest = row;
        // Both action buttons get the same place, since they are not shown together. A row 360
        // wide gives them the right 200 and leaves Cancel 160 less the gap of 9, so 151. A row of
        // 200 or less leaves Cancel no width.
        const auto side = rest.removeFromRight (std::min (sideButtonWidth, row.getWidth()));
        beginButton.setBounds (side);
        updateNowButton.setBounds (side);
        cancelButton.setBounds (rest.withTrimmedRight (9));
    }
    else
    {
        cancelButton.setBounds (row);
    }
}
