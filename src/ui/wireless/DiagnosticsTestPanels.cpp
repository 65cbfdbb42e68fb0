// The wizard's test steps: the firmware and memory checks, then the button test. Both
// drive the engine's checker and write what it finds into the unit's record.

#include "ui/wireless/WirelessDiagnosticsPanels.h"

#include "core/DeviceClasses.h"
#include "core/DeviceImages.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppFonts.h"
#include "ui/wireless/DiagnosticsArtwork.h"

using namespace DiagnosticsLayout;

namespace
{
bool isDolvarProduct (uint16_t productId)
{
    return deviceClassOfProduct (productId) == DeviceClass::dolvar;
}

juce::int64 wallClockNow()
{
    return juce::Time::currentTimeMillis();
}

/** Points the checker at the unit under test before a check starts. */
void syncJobDevice (Pellan2Checker& checker, int deviceId)
{
    // The write is skipped when the id is already right, so nothing that follows deviceId is told
    // of a change that did not take place.
    if (checker.deviceId.get() != deviceId)
        checker.deviceId = deviceId;
}

/** Stamps the unit's record when one of its checks starts; a unit whose information is gone
    keeps the name it had, or gets a plain one. */
void stampRecord (DeviceReports& reports, HidDevices& hidDevices, int recordId, int jobDeviceId)
{
    // The record is chosen by the unit under test, while the name is read through the id the
    // checker holds. syncJobDevice() brings the two together before a check starts.
    auto& record = reports[recordId];
    record.startTime = wallClockNow();
    if (const auto info = hidDevices.getDeviceInfo (jobDeviceId))
        record.deviceName = WirelessDiagnosticsComponent::deviceDisplayName (*info);
    else if (record.deviceName.isEmpty())
        record.deviceName = juce::translate ("Unknown Device");
}

bool isTransmitterWithStorage (const std::optional<HidDeviceInfo>& info)
{
    // A unit that has gone gives an empty optional and counts as having no storage. The
    // has_value() test must stay first, because the other two read through the optional.
    return info.has_value() && isTransmitterProductId (info->productId) && info->productId != transmitterWithoutStorage;
}
} // namespace

//==============================================================================
WirelessDiagnosticsComponent::IntegrityCheckPanel::IntegrityCheckPanel (HidDevices& hid, Pellan2Checker& c, Property_Base<int>& device,
                                                                        Property_Base<ModeType>& s, DeviceReports& r)
    : firmwareIcon (DiagnosticsArtwork::createChipIcon())
    , memoryIcon (DiagnosticsArtwork::createGearIcon())
    , hidDevices (hid)
    , checker (c)
    , currentDevice (device)
    , step (s)
    , reports (r)
{
    styleDiagnosticsButton (stopButton, "Stop");
    // Stop only asks the checker to cancel. onCheckFinished() hides the button and moves on, so
    // stopped and completed checks leave by the same path.
    stopButton.onClick = [this]
    { checker.cancel(); };
    addChildComponent (stopButton);

    // The bar is 6 pixels high, which leaves no room for a percentage text.
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, DiagnosticsColours::buttonGrey);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, DiagnosticsColours::highlightBlue);
    addAndMakeVisible (progressBar);

    activeConnection = active.changed.connect ([this] (bool a)
                                               { onActiveChanged (a); });
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::onActiveChanged (bool isActive)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stepConnection.disconnect();
    startedConnection.disconnect();
    finishedConnection.disconnect();
    progressConnection.disconnect();
    if (!isActive)
        return;

    // All four handlers are connected before startCheck() runs, so a signal sent during the start
    // itself is not missed.
    stepConnection = step.changed.connect ([this] (ModeType s)
                                           { startCheck (s); });
    startedConnection = checker.started.connect ([this]
                                                 { onCheckStarted(); });
    finishedConnection = checker.finished.connect ([this] (Pellan2Checker::State state)
                                                   { onCheckFinished (state); });
    progressConnection = checker.progress.changed.connect ([this] (double value)
                                                           { onProgress (value); });
    // The step may already have its value when the panel becomes active, and then no change would
    // arrive for it. The first check is therefore started by hand.
    startCheck (step.get());
}

// Sets up the display for a step and starts its check. It runs on activation and again on each
// step change, which is how onCheckFinished() gets from the firmware check to the memory check.
// For other steps both icons return to their unlit state, the text is empty and nothing starts.
void WirelessDiagnosticsComponent::IntegrityCheckPanel::startCheck (ModeType s)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    statusText.clear();

    // replaceColour() alters the drawable itself, so a lit icon cannot simply be switched off. A
    // new one is made each time and coloured only if its own check is running.
    firmwareIcon = DiagnosticsArtwork::createChipIcon();
    firmwareIconLit = s == firmwareCheck;
    if (firmwareIconLit)
    {
        if (firmwareIcon != nullptr)
            firmwareIcon->replaceColour (DiagnosticsColours::buttonGrey, DiagnosticsColours::highlightBlue);
        statusText = juce::translate ("Checking firmware integrity...");
        // The device must be set before start(), since the checker works on the unit its deviceId
        // names.
        syncJobDevice (checker, currentDevice.get());
        checker.start (Pellan2Checker::integrityCheck, Pellan2Checker::integrityUpdateFlag);
    }

    memoryIcon = DiagnosticsArtwork::createGearIcon();
    memoryIconLit = s == memoryCheck;
    if (memoryIconLit)
    {
        if (memoryIcon != nullptr)
            memoryIcon->replaceColour (DiagnosticsColours::buttonGrey, DiagnosticsColours::highlightBlue);
        statusText = juce::translate ("Checking memory and settings...");
        syncJobDevice (checker, currentDevice.get());
        // Marks the run for the storage stage when the unit is a transmitter with storage.
        checker.startTransmitterCheck();
    }
    repaint();
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::onCheckStarted()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    progress = 0.0;
    stopButton.setVisible (true);
    stampRecord (reports, hidDevices, currentDevice.get(), checker.deviceId.get());
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::onCheckFinished (Pellan2Checker::State state)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stopButton.setVisible (false);

    const auto s = step.get();
    if (s == firmwareCheck || s == memoryCheck)
    {
        auto& record = reports[currentDevice.get()];
        auto& category = s == firmwareCheck ? record.firmwareIssues : record.memoryIssues;
        // A cancelled check clears the category, so an earlier result does not stand for a check
        // that was stopped. Otherwise the new results replace the old ones, and an empty list
        // still counts as a result, unlike an empty optional.
        if (state == Pellan2Checker::cancelled)
            category.reset();
        else
            category = checker.getResults();
    }

    ModeType next = s;
    // The next step does not depend on whether the check passed, failed or was cancelled: firmware
    // leads to memory, and memory to the button test. Only a unit that is no longer connected cuts
    // the sequence short and goes straight to the report.
    if (!hidDevices.getDeviceInfo (currentDevice.get()).has_value())
        next = report;
    else if (s == firmwareCheck)
        next = memoryCheck;
    else if (s == memoryCheck)
        next = buttonTest;
    // Comes last because the write can run startCheck() through step.changed and so begin the next
    // check. The record has to be complete by then.
    step = next;
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::onProgress (double value)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    progress = value;
    // The memory step covers storage too, in one run without a step change. The text is switched
    // from here once the checker reaches its drive stage, and only for a unit that has storage.
    if (checker.getState() == Pellan2Checker::restartAsDrive && isTransmitterWithStorage (hidDevices.getDeviceInfo (currentDevice.get())))
        statusText = juce::translate ("Checking mass storage...");
    repaint();
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (DiagnosticsColours::text);
    g.setFont (bold (12.0f));
    g.drawText (juce::translate ("Testing in Progress"), juce::Rectangle<int> (0, 11, w, 20), juce::Justification::centred, true);
    if (firmwareIcon != nullptr)
        firmwareIcon->drawWithin (g, juce::Rectangle<float> (173.0f, 53.0f, 33.0f, 40.0f), juce::RectanglePlacement::centred, 1.0f);
    if (memoryIcon != nullptr)
        memoryIcon->drawWithin (g, juce::Rectangle<float> (232.0f, 53.0f, 40.0f, 40.0f), juce::RectanglePlacement::centred, 1.0f);
    g.setFont (regular (12.0f));
    g.drawText (statusText, juce::Rectangle<int> (0, 134, w, 20), juce::Justification::centred, true);
}

void WirelessDiagnosticsComponent::IntegrityCheckPanel::resized()
{
    constexpr int barWidth = 212, barHeight = 6, barY = 110;
    const int w = getWidth(), h = getHeight();
    const int room = h - barY;
    // In a low panel the bar moves up by half of what it lacks: with h = 112 the room is 2, so y
    // becomes 110 - 2 = 108.
    const int y = room < barHeight ? barY - (barHeight - room) / 2 : barY;
    progressBar.setBounds (margin + (w - 2 * margin - barWidth) / 2, y, barWidth, barHeight);
    stopButton.setBounds (margin, h - rowFromBottom, w - 2 * margin, buttonHeight);
}

//==============================================================================
WirelessDiagnosticsComponent::ButtonTestPanel::ButtonTestPanel (HidDevices& hid, Pellan2Checker& c, Property_Base<ModeType>& s,
                                                                Property_Base<int>& device, DeviceReports& r)
    : hidDevices (hid)
    , checker (c)
    , step (s)
    , currentDevice (device)
    , reports (r)
    , arrowDown (DiagnosticsArtwork::createArrowDown())
    , arrowLeft (DiagnosticsArtwork::createArrowLeft())
    , arrowUp (DiagnosticsArtwork::createArrowUp())
{
    styleDiagnosticsButton (notWorkingButton, "Not Working?");
    styleDiagnosticsButton (skipButton, "Skip");
    styleDiagnosticsButton (pressingButton, "I'm pressing, but nothing is happening");
    notWorkingButton.onClick = [this]
    { helpShown = true; };
    // Skipping cancels the check for the current button. onCheckFinished() adds no results for a
    // cancelled run and then advances to the next button.
    skipButton.onClick = [this]
    { checker.cancel(); };
    pressingButton.onClick = [this]
    {
        // The complaint is written before cancel(), because a cancelled run adds nothing to the
        // record by itself. The list is created on first use, so a record without button results
        // stays apart from one with an empty list.
        auto& record = reports[currentDevice.get()];
        if (!record.buttonIssues.has_value())
            record.buttonIssues.emplace();
        record.buttonIssues->add (diagnosticsButtonName (currentButton.get()) + " not detected.");
        checker.cancel();
    };
    addAndMakeVisible (notWorkingButton);
    addAndMakeVisible (skipButton);
    addChildComponent (pressingButton);

    activeConnection = active.changed.connect ([this] (bool a)
                                               { onActiveChanged (a); });
}

void WirelessDiagnosticsComponent::ButtonTestPanel::onActiveChanged (bool isActive)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    deviceBinding.stopFollowing();
    helpConnection.disconnect();
    buttonConnection.disconnect();
    startedConnection.disconnect();
    finishedConnection.disconnect();
    // These resets happen while the handlers are disconnected. With buttonConnection still up,
    // going back to the power button could start a check on a panel that is being closed.
    helpShown = false;
    currentButton = powerButton;
    if (!isActive)
        return;

    helpConnection = helpShown.changed.connect ([this] (bool shown)
                                                { onHelpShownChanged (shown); });
    buttonConnection = currentButton.changed.connect ([this] (ButtonType b)
                                                      { onButtonChanged (b); });
    startedConnection = checker.started.connect ([this]
                                                 { onCheckStarted(); });
    finishedConnection = checker.finished.connect ([this] (Pellan2Checker::State state)
                                                   { onCheckFinished (state); });
    deviceBinding.followKey (currentDevice, [this] (int id)
                             { onDeviceChanged (id); });
    // The resets above went unheard, so both handlers are called by hand. The second one starts
    // the first check and therefore comes after all the connections.
    onHelpShownChanged (helpShown.get());
    onButtonChanged (currentButton.get());
}

// Prepares the picture and the queue of buttons for a unit. advance() takes buttons from the back,
// so they are tested in reverse order of insertion, after the power button, which is not queued. A
// pairing receiver gets {pair, mute} and is tested as power, mute, pair. If the unit's information
// is missing, the queue stays empty and the test ends after the power button.
void WirelessDiagnosticsComponent::ButtonTestPanel::onDeviceChanged (int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    devicePicture.reset();
    buttonsToTest.clear();
    productId = 0;
    isReceiver = false;
    const auto info = hidDevices.getDeviceInfo (deviceId);
    if (info.has_value())
    {
        const auto p = info->productId;
        productId = p;
        devicePicture = getDeviceTypeImage (p);
        isReceiver = isReceiverProductId (p);
        // The receivers that dock in a case navigate with arrows; those of the Ostrel line
        // pair from their transmitter.
        const bool navigationReceiver = isReceiver && modelHas (p, ModelFeature::docksInCase);
        const bool pairingReceiver = isReceiver && wirelessLineOf (p) != WirelessLine::ostrel && !navigationReceiver;
        if (pairingReceiver)
            buttonsToTest.push_back (pairButton);
        if (pairingReceiver || isDolvarProduct (p))
            buttonsToTest.push_back (muteButton);
        if (navigationReceiver)
        {
            // Right is queued before left so that left is asked for first.
            buttonsToTest.push_back (rightNavigation);
            buttonsToTest.push_back (leftNavigation);
        }
        if (isTransmitterProductId (p) && wirelessLineOf (p) == WirelessLine::varnel)
            buttonsToTest.push_back (record);
    }
    repaint();
}

// The two sets of buttons share one row, so they are swapped and not shown together.
void WirelessDiagnosticsComponent::ButtonTestPanel::onHelpShownChanged (bool shown)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    notWorkingButton.setVisible (!shown);
    skipButton.setVisible (!shown);
    pressingButton.setVisible (shown);
    repaint();
}

void WirelessDiagnosticsComponent::ButtonTestPanel::onButtonChanged (ButtonType button)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    syncJobDevice (checker, currentDevice.get());
    // The button's number is added to the checker's own powerButton value to form the second
    // argument, so the buttons must be in the same order in both enums. `record` is the button
    // here, not the local variable of that name used in other methods.
    if (button >= powerButton && button <= record)
        checker.start (Pellan2Checker::buttonTest, Pellan2Checker::powerButton + (int)button);
    repaint();
}

void WirelessDiagnosticsComponent::ButtonTestPanel::onCheckStarted()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Each button is a check of its own, so the start time is renewed with each one and ends as
    // that of the last button started.
    stampRecord (reports, hidDevices, currentDevice.get(), checker.deviceId.get());
}

void WirelessDiagnosticsComponent::ButtonTestPanel::onCheckFinished (Pellan2Checker::State state)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The help belongs to the button just tested, so the next one starts with the normal prompt.
    helpShown = false;
    if (state != Pellan2Checker::cancelled)
    {
        auto& record = reports[currentDevice.get()];
        if (!record.buttonIssues.has_value())
            record.buttonIssues.emplace();
        // Results are appended because one list serves all the buttons, including complaints that
        // the user entered.
        record.buttonIssues->addArray (checker.getResults());
    }
    // Only a failed state ends the test early. A cancelled run counts as done with this button and
    // goes on to the next.
    advance (state == Pellan2Checker::failed);
}

// Moves to the next button or to the report. With {pair, mute} queued, the end of the power test
// picks mute, the end of mute picks pair, and the end of pair finds the queue empty and sets the
// report step. The emptiness test must come before pop_back(), or the last queued button would be
// dropped untested.
void WirelessDiagnosticsComponent::ButtonTestPanel::advance (bool failed)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto newStep = failed || buttonsToTest.empty() ? report : step.get();
    auto next = currentButton.get();
    if (!buttonsToTest.empty())
    {
        next = (ButtonType)buttonsToTest.back();
        buttonsToTest.pop_back();
    }
    // The step is written before the button. If that write deactivates the panel, buttonConnection
    // is already gone when currentButton changes, and no further check starts.
    step = newStep;
    currentButton = next;
}

// Gives the point and direction of the arrow that marks a button on the picture. Points are in
// panel coordinates, and the picture's card spans 39 to 136 across and 43 to 140 down. Values near
// y = 51 therefore lie at its top edge with the arrow pointing down, and those at y = 132 at its
// bottom edge with the arrow pointing up.
WirelessDiagnosticsComponent::ButtonTestPanel::ArrowPlace WirelessDiagnosticsComponent::ButtonTestPanel::arrowFor (ButtonType button,
                                                                                                                   bool receiver, bool dolvar)
{
    switch (button)
    {
    case powerButton:
        return receiver ? ArrowPlace{{87, 51}, Arrow::down} : ArrowPlace{{87, 132}, Arrow::up};
    case muteButton:
    case leftNavigation:
        return dolvar ? ArrowPlace{{119, 81}, Arrow::left} : ArrowPlace{{69, 132}, Arrow::up};
    case pairButton:
    case rightNavigation:
        return {{106, 132}, Arrow::up};
    case record:
        return dolvar ? ArrowPlace{{119, 76}, Arrow::left} : ArrowPlace{{69, 51}, Arrow::down};
    default:
        return {{87, 132}, Arrow::up};
    }
}

void WirelessDiagnosticsComponent::ButtonTestPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (DiagnosticsColours::text);
    g.setFont (bold (12.0f));
    g.drawText (juce::translate ("Button Test"), juce::Rectangle<int> (0, 11, w, 20), juce::Justification::centred, true);

    if (devicePicture != nullptr)
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (39.0f, 43.0f, 97.0f, 97.0f, 4.0f);
        devicePicture->drawWithin (g, juce::Rectangle<float> (55.0f, 59.0f, 65.0f, 65.0f), juce::RectanglePlacement::centred, 1.0f);
    }

    // The box starts 18 to the right of the card, and 193 is its left edge of 154 plus a right
    // margin of 39.
    const juce::Rectangle<int> textBox (154, 43, w - 193, 97);
    g.setColour (DiagnosticsColours::text);
    if (helpShown.get())
    {
        g.setFont (bold (12.0f));
        g.drawText (juce::translate ("Button Not Working?"), textBox.withHeight (22), juce::Justification::centredLeft, true);
        g.setFont (regular (12.0f));
        g.drawMultiLineText (juce::translate ("Please ensure that you are pressing the button firmly, and releasing immediately."), 154,
                             85, w - 193, juce::Justification::left);
    }
    else
    {
        // One attributed string holds the whole sentence, so it wraps as a single paragraph
        // although the button name and unit kind are bold.
        juce::AttributedString text;
        text.setWordWrap (juce::AttributedString::byWord);
        text.setJustification (juce::Justification::centredLeft);
        text.append (juce::translate ("Please press and immediately release the "), regular (12.0f), DiagnosticsColours::text);
        text.append (juce::translate (diagnosticsButtonName (currentButton.get())), bold (12.0f), DiagnosticsColours::text);
        text.append (juce::translate (" on your "), regular (12.0f), DiagnosticsColours::text);
        text.append (isReceiver ? "RX" : "TX", bold (12.0f), DiagnosticsColours::text);
        text.draw (g, textBox.toFloat());
    }

    const auto place = arrowFor (currentButton.get(), isReceiver, isDolvarProduct (productId));
    const auto* arrow = place.arrow == Arrow::down ? arrowDown.get() : place.arrow == Arrow::left ? arrowLeft.get()
                                                                                                  : arrowUp.get();
    if (arrow != nullptr)
        arrow->drawWithin (g, juce::Rectangle<float> ((float)place.point.x - 11.0f, (float)place.point.y - 8.0f, 23.0f, 16.0f),
                           juce::RectanglePlacement::centred, 1.0f);
}

void WirelessDiagnosticsComponent::ButtonTestPanel::resized()
{
    const juce::Rectangle<int> row (margin, getHeight() - rowFromBottom, getWidth() - 2 * margin, buttonHeight);
    pressingButton.setBounds (row);
    notWorkingButton.setBounds (row.withWidth (std::min (row.getWidth(), 200)));
    // Not Working? has first claim on the row and Skip gets what is left, up to 200. A row of 360
    // gives 200 and 160, one of 450 gives 200 each with 50 between, and one of 180 leaves Skip no
    // width.
    const int skipWidth = juce::jlimit (0, 200, row.getWidth() - 200);
    skipButton.setBounds (row.getRight() - skipWidth, row.getY(), skipWidth, buttonHeight);
}
