/*
 * Runs the factory reset flow as a state machine: a change of `state` leads to onStateChanged,
 * which picks the page, texts, buttons and picture for the new step. Devices coming and going move
 * the waiting steps, the buttons move the confirmations, and the signals of the updater and the
 * wireless job move the rest. The second confirmation records the device in resetKey and
 * resetInfo; the steps after the updater read them, and both result steps clear them. The window
 * owns the content, lends it the busy flag and restarts the flow in open unless a reset is
 * running.
 */
#include "ui/shell/FactoryResetWindow.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/DeviceImages.h"
#include "core/DeviceRegistry.h"
#include "core/Session.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "devices/KnownFirmware.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ToolWindows.h"
#include "update/GenericFirmwareUpdater.h"

#include <algorithm>
#include <cstring>

namespace
{
// A cable hanging from the top with its plug pulled away from the socket at the bottom,
// drawn light for the dark picture box.
const char* const factoryResetUnplugSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="35" height="183" viewBox="0 0 35 183">
<rect x="0" y="0" width="35" height="183" fill="#000000" fill-opacity="0"/>
<path fill="#d9d9d9" d="M15 0h5v70h-5z"/>
<path fill="#d9d9d9" d="M8 70h19v26a3 3 0 0 1-3 3H11a3 3 0 0 1-3-3z"/>
<path fill="#d9d9d9" d="M12 99h11v14H12z"/>
<path fill="#d9d9d9" d="M11 108h3v5h-3zM21 108h3v5h-3z"/>
<path fill="#d9d9d9" d="M3 140h29v43H3zM9 146v6h17v-6z" fill-rule="evenodd"/>
<path fill="#d9d9d9" d="M17.5 118l6 8h-4v8h-4v-8h-4z"/>
</svg>)svg";

// A plug on the left with an arrow pointing into a socket on the right, drawn light for
// the dark picture box.
const char* const factoryResetConnectSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="73" height="17" viewBox="0 0 73 17">
<rect x="0" y="0" width="73" height="17" fill="#000000" fill-opacity="0"/>
<path fill="#d9d9d9" d="M0 7h12v3H0z"/>
<path fill="#d9d9d9" d="M12 2h12a2 2 0 0 1 2 2v9a2 2 0 0 1-2 2H12z"/>
<path fill="#d9d9d9" d="M26 5h7v2h-7zM26 10h7v2h-7z"/>
<path fill="#d9d9d9" d="M37 7h10V3l7 5.5-7 5.5v-4H37z"/>
<path fill="#d9d9d9" d="M58 0h15v17H58zM62 5v7h7V5z" fill-rule="evenodd"/>
</svg>)svg";

// Parses one of the SVG texts above into a new drawable that the caller owns. The length passed
// leaves out the terminating null.
std::unique_ptr<juce::Drawable> factoryResetDrawable (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

} // namespace

//==============================================================================
FactoryResetComponent::FactoryResetComponent (HidDevices& hid, Pellan2FactoryResetter& resetJob, GenericFirmwareUpdater& firmwareUpdater,
                                              Session& s, Property_Base<bool>& busyFlag, Clock& c)
    : hidDevices (hid)
    , resetter (resetJob)
    , updater (firmwareUpdater)
    , session (s)
    , busy (busyFlag)
    , clock (c)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setSize (standardWidth, standardHeight);

    auto setUpLabel = [] (juce::Label& label, float points, int weight, juce::Justification justification)
    {
        label.setFont (AppFonts::getFontWithPointHeight (points, weight));
        label.setJustificationType (justification);
    };

    setUpLabel (titleLabel, 14.0f, 1, juce::Justification::centredLeft);
    mainPage.addAndMakeVisible (titleLabel);

    styleMessageBox();
    mainPage.addAndMakeVisible (messageBox);

    setUpLabel (deviceNameLabel, 14.0f, 0, juce::Justification::centred);
    deviceNameLabel.setInterceptsMouseClicks (false, false);
    setUpLabel (versionLabel, 13.0f, 0, juce::Justification::centred);
    // Added hidden, like the buttons below: onStateChanged decides in which steps they show.
    mainPage.addChildComponent (deviceNameLabel);
    mainPage.addChildComponent (versionLabel);

    const std::pair<juce::TextButton*, const char*> buttons[] = {
        {&cancelButton, "CANCEL"}, {&imSureButton, "IM_SURE"}, {&factoryResetButton, "FACTORY_RESET"}, {&doneButton, "DONE"}};
    for (auto [button, key] : buttons)
    {
        button->setButtonText (juce::translate (key));
        button->addListener (this);
        mainPage.addChildComponent (*button);
    }
    addAndMakeVisible (mainPage);

    setUpLabel (progressTitle, 14.0f, 1, juce::Justification::centred);
    setUpLabel (progressMessage, 14.0f, 0, juce::Justification::centred);
    progressMessage.setText (juce::translate ("FACTORY_RESET_IN_PROGRESS_MESSAGE"), juce::dontSendNotification);
    // The bar's own percentage is off because statusLabel lies over the bar with the same bounds
    // and shows the updater's text there.
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, AppColours::get (1));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff65c979u));
    setUpLabel (statusLabel, 14.0f, 1, juce::Justification::centred);
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xff555555u));
    statusLabel.setAlpha (0.8f);
    statusLabel.setInterceptsMouseClicks (false, false);
    for (auto* part : std::initializer_list<juce::Component*>{&progressTitle, &progressMessage, &progressBar, &statusLabel})
        progressPage.addAndMakeVisible (*part);
    addChildComponent (progressPage);

    // Every later step change is drawn through this slot, so code that moves the flow only has to
    // write `state`.
    connections.emplace_back (state.changed.connect ([this] (State s)
                                                     { onStateChanged (s); }));
    // The reset job's signals move the flow whoever started the job.
    connections.emplace_back (resetter.started.connect ([this] (Pellan2FactoryResetter::State)
                                                        { setStateIfDifferent (wirelessResetting); }));
    // Any final value other than failed counts as success.
    connections.emplace_back (resetter.finished.connect ([this] (Pellan2FactoryResetter::State v)
                                                         { setStateIfDifferent (v == Pellan2FactoryResetter::failed ? failed : complete); }));
    // The wireless job and the updater both write `progress`, the variable progressBar was built
    // over, so one bar serves both phases.
    connections.emplace_back (resetter.progress.changed.connect ([this] (double value)
                                                                 { progress = value; }));
    connections.emplace_back (updater.stateChanged.connect ([this] (FirmwareUpdater::State)
                                                            {
        if (state.get() == confirming)
            state.set (updaterResetting); }));
    connections.emplace_back (updater.finished.connect ([this] (FirmwareUpdater::State v)
                                                        { onUpdaterFinished ((int)v); }));
    // The whole update, each phase with its share, as the firmware window shows it.
    connections.emplace_back (updater.wholeProgress.changed.connect ([this] (double value)
                                                                     { progress = value; }));
    connections.emplace_back (updater.statusText.changed.connect ([this] (const juce::String& text)
                                                                  { statusLabel.setText (text, juce::dontSendNotification); }));
    // The id in the signal is ignored: the slot counts the devices afresh, so only the current
    // total matters.
    deviceAddedConnection = hidDevices.deviceAdded.connect ([this] (int)
                                                            { onDeviceCountChanged(); });
    deviceRemovedConnection = hidDevices.deviceRemoved.connect ([this] (int)
                                                                { onDeviceCountChanged(); });
    // The connect page's text depends on whether the session holds other devices, so a change of
    // its list draws that page again without a change of step. The other steps do not use the
    // list.
    connections.emplace_back (session.deviceListChanged.connect ([this] (BaseSessionInfo::UID)
                                                                 {
        if (state.get() == connectDevice)
            onStateChanged (connectDevice); }));

    // The initial step was set before the slot above was connected, so its page is set up by hand
    // here, and the colours likewise on the next line.
    onStateChanged (state.get());
    lookAndFeelChanged();
}

// The timer and all slots capturing `this` are stopped first, so nothing can call into the
// component while its members go. The buttons are still alive when the listener is taken off them.
FactoryResetComponent::~FactoryResetComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stopTimer();
    deviceAddedConnection.disconnect();
    deviceRemovedConnection.disconnect();
    connections.clear();
    for (auto* button : {&cancelButton, &imSureButton, &factoryResetButton, &doneButton})
        button->removeListener (this);
}

// The switch has no default; a value outside the enum falls through to the empty string.
juce::String FactoryResetComponent::getTitleText (State s)
{
    switch (s)
    {
    case unplugAll:
        return juce::translate ("UNPLUG_ALL_TITLE");
    case connectDevice:
        return juce::translate ("CONNECT_A_DEVICE_TITLE");
    case updaterResetting:
        return juce::translate ("Firmware Update");
    case ready:
    case confirming:
    case wirelessResetting:
    case failed:
    case complete:
        return juce::translate ("FACTORY_RESET");
    }
    return {};
}

juce::String FactoryResetComponent::getMessageText (State s)
{
    switch (s)
    {
    case unplugAll:
        return juce::translate ("UNPLUG_ALL_MESSAGE");
    case connectDevice:
        return juce::translate ("CONNECT_A_DEVICE_MESSAGE");
    case ready:
        return juce::translate ("FACTORY_RESET_MESSAGE");
    case confirming:
        return juce::translate ("FACTORY_RESET_CONFIRMATION_MESSAGE");
    case updaterResetting:
    case wirelessResetting:
        return juce::translate ("FACTORY_RESET_IN_PROGRESS_MESSAGE");
    case failed:
        return juce::translate ("FACTORY_RESET_ERROR_MESSAGE");
    case complete:
        return juce::translate ("FACTORY_RESET_COMPLETE_MESSAGE");
    }
    return {};
}

// Skips the write when the step is already held, so a repeated signal of the reset job does not
// write the same step again.
void FactoryResetComponent::setStateIfDifferent (State s)
{
    if (state.get() != s)
        state.set (s);
}

//==============================================================================
void FactoryResetComponent::onDeviceCountChanged()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto n = hidDevices.getDeviceIds().size();
    // Example: with two devices in unplugAll, pulling one leaves n at 1 and the step stays;
    // pulling the other gives connectDevice, and plugging one in gives ready. A second device then
    // leads back to unplugAll, and again both must be pulled.
    switch (state.get())
    {
    // One remaining device is not enough to move on: the count has to reach zero first, so that
    // the device plugged in next is the one the user means.
    case unplugAll:
        if (n == 0)
            state.set (connectDevice);
        break;
    case connectDevice:
        if (n == 1)
            state.set (ready);
        else if (n >= 2)
            state.set (unplugAll);
        break;
    // A count of one changes nothing here, so a confirmation in progress stays open.
    case ready:
    case confirming:
        if (n == 0)
            state.set (connectDevice);
        else if (n >= 2)
            state.set (unplugAll);
        break;
    default:
        // A reset plugs and unplugs the device on purpose.
        break;
    }
}

void FactoryResetComponent::buttonClicked (juce::Button* button)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (button == &cancelButton || button == &doneButton)
    {
        // Only asks to be closed; the window does the closing through its connection to this
        // signal. The step is left as it is until open sets it again.
        closeRequested();
    }
    else if (button == &factoryResetButton)
    {
        // The first confirmation only changes the page. Nothing is sent to the device before the
        // second one.
        state.set (confirming);
    }
    else if (button == &imSureButton)
    {
        // The confirming step is left as soon as the count is not one, so the first id is the
        // device shown. The list is still checked, as it is read anew here.
        const auto ids = hidDevices.getDeviceIds();
        if (ids.empty())
            return;
        const int id = ids.front();
        const auto info = hidDevices.getDeviceInfo (id);
        if (!info.has_value())
            return; // gone between the two calls: nothing to reset
        // The device is recorded before the updater starts, because onUpdaterFinished and the
        // steps after it work from this record and not from the list of connected devices, which
        // changes during the reset.
        resetInfo = info;
        resetKey = makeDeviceKey (info->productId, id);
        // The updater has to know its target before reset is called.
        updater.deviceId.set (id);
        updater.reset();
    }
}

void FactoryResetComponent::onUpdaterFinished (int finalState)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // An updater run that ends while this flow is in another step, such as an ordinary firmware
    // update, must not change the step or start a follow-up job.
    if (state.get() != updaterResetting)
        return;

    if (finalState == (int)FirmwareUpdater::State::Failed)
    {
        state.set (failed);
        return;
    }

    // The class of the recorded device chooses what follows. A wireless class is tested first and
    // gets the wireless job; a class whose registration has factoryValues waits for the device; a
    // class with no registration or no such function is complete at once.
    const auto c = resetKey.deviceClass;
    if (DeviceClass::isWireless (c))
        startWirelessReset();
    else if (const auto* registration = findDeviceRegistration (c); registration != nullptr && registration->factoryValues)
        startMicrophoneWait();
    else
        state.set (complete);
}

void FactoryResetComponent::startWirelessReset()
{
    // Some units come back from the reset under another product id, so under another id.
    const auto* model = resetInfo.has_value() ? findModel (resetInfo->productId) : nullptr;
    // Zero means the unit keeps its product id, and resetKey.id stays. Otherwise the id is rebuilt
    // from the new product id and the same serial number, so that the job finds the unit and the
    // completion step clears the right id from the ignored list. A model is only found when
    // resetInfo has a value, so reading the serial number is covered by this test.
    if (model != nullptr && model->productIdAfterReset != 0)
        resetKey.id = HidDevices::makeDeviceId (makerUsbVendorId, model->productIdAfterReset, resetInfo->serialNumber);
    resetter.deviceId.set (resetKey.id);
    // The step is not set here: the job's started signal moves the flow to wirelessResetting.
    resetter.start();
}

void FactoryResetComponent::startMicrophoneWait()
{
    // The session takes the re-enumerated device in again once it is no longer paused.
    session.holdPause (Session::PauseHolder::factoryReset, false);
    // Set before the direct call of timerCallback below, which measures the elapsed time from it.
    // The step stays updaterResetting during the wait, so busy stays true.
    waitStart = clock.monotonicMs();
    startTimer (microphoneWaitPeriodMs);
    // The first look happens at once, so a device that is already back does not cost a period. The
    // timer has to be running by then, because a successful look stops it; started afterwards, it
    // would go on ticking after completion.
    timerCallback();
}

void FactoryResetComponent::timerCallback()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The time limit is tested before the device. With a period of 100 ms and a limit of 15000 ms
    // there are about 150 looks, and a tick at 15000 ms or later fails even if the device has just
    // come back.
    if (clock.monotonicMs() - waitStart >= microphoneWaitMs)
    {
        stopTimer();
        state.set (failed);
        return;
    }
    // Not back yet: the timer keeps running and the next tick tries again.
    if (!applyMicrophoneDefaults())
        return;
    // Stopped before the step changes, because the complete step clears resetKey and a further
    // tick would look up the no-device key.
    stopTimer();
    state.set (complete);
}

bool FactoryResetComponent::applyMicrophoneDefaults()
{
    auto& slot = session.getDeviceState (resetKey);
    // An empty uid means that the session has not taken the device in yet. The input volume must
    // be available too, as the factory values are written into this slot.
    if (slot.uid == emptySessionKey || !slot.audioInput.volumeAvailable.get())
        return false;

    // The registration is looked up again from the recorded class, with the same tests as in
    // onUpdaterFinished.
    if (const auto* registration = findDeviceRegistration (resetKey.deviceClass); registration != nullptr && registration->factoryValues)
        registration->factoryValues (session, slot, resetKey);
    return true;
}

//==============================================================================
std::optional<HidDeviceInfo> FactoryResetComponent::getFirstDeviceInfo() const
{
    // Empty when no device is connected, and also when the device has gone between the two calls.
    const auto ids = hidDevices.getDeviceIds();
    if (ids.empty())
        return std::nullopt;
    return hidDevices.getDeviceInfo (ids.front());
}

// For onStateChanged, nullptr means that this step has no picture of its own, and the one already
// held stays.
std::unique_ptr<juce::Drawable> FactoryResetComponent::createStatePicture (State s) const
{
    switch (s)
    {
    case unplugAll:
        return factoryResetDrawable (factoryResetUnplugSvg);
    case connectDevice:
        return factoryResetDrawable (factoryResetConnectSvg);
    case ready:
    case confirming:
        if (const auto info = getFirstDeviceInfo())
            return getDeviceTypeImage (info->productId);
        return nullptr;
    default:
        return nullptr;
    }
}

void FactoryResetComponent::onStateChanged (State s)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const bool working = s == updaterResetting || s == wirelessResetting;
    // The window reads this flag in open to decide whether the flow may be restarted, so it has to
    // follow the two working steps exactly.
    busy.set (working);
    mainPage.setVisible (!working);
    progressPage.setVisible (working);

    // Devices the session holds while none of the maker's HID devices is plugged in (a
    // switcher on the network) are ones this window cannot reset: it says so rather than
    // asking for a device while one is connected.
    const bool onlyOthersConnected = s == connectDevice && !session.getConnectedDeviceKeys().empty();
    titleLabel.setText (onlyOthersConnected ? juce::translate ("FACTORY_RESET") : getTitleText (s), juce::dontSendNotification);
    progressTitle.setText (getTitleText (s), juce::dontSendNotification);
    messageBox.setText (onlyOthersConnected ? juce::translate ("The connected devices cannot be reset here.") + " " + getMessageText (s)
                                            : getMessageText (s));

    // This comparison and the one for showDevice rely on the order of the enum: Cancel shows in
    // steps 0 to 3, and the device's name and version from step 2 on. A new step has to be put in
    // with that in mind.
    cancelButton.setVisible (s < updaterResetting);
    imSureButton.setVisible (s == confirming);
    // In connectDevice the button is visible but disabled; it becomes clickable once one device is
    // connected.
    factoryResetButton.setEnabled (s == ready);
    factoryResetButton.setVisible (s == connectDevice || s == ready);
    doneButton.setVisible (s == failed || s == complete);

    const bool showDevice = s > connectDevice;
    deviceNameLabel.setVisible (showDevice);
    versionLabel.setVisible (showDevice);
    // The result steps leave name and version alone: after a reset the device may be absent or
    // listed differently, and the page should still name the one that was reset.
    if (s != failed && s != complete)
        if (const auto info = getFirstDeviceInfo())
        {
            deviceNameLabel.setText (info->name, juce::dontSendNotification);
            versionLabel.setText (juce::translate ("VERSION") + " " + formatVersion (firmwareVersionOf (*info)), juce::dontSendNotification);
        }

    // The result pages keep the picture of the device that was reset.
    if (auto next = createStatePicture (s))
        picture = std::move (next);

    if (s == complete)
    {
        // Edits a copy and sets it back only when something was removed, so the property is not
        // written for nothing. With ids 7, 4, 9 and resetKey.id 4, std::remove moves 9 forward and
        // erase drops the left-over tail, leaving 7, 9. This has to run before resetKey is cleared
        // below.
        auto ids = session.ignoredDeviceIds.get();
        const auto end = std::remove (ids.begin(), ids.end(), resetKey.id);
        if (end != ids.end())
        {
            ids.erase (end, ids.end());
            session.ignoredDeviceIds.set (ids);
        }
    }
    if (s == failed || s == complete)
    {
        // Back to the no-device key, so that the next run starts without a trace of this device.
        resetKey = {-1, 0};
        resetInfo.reset();
    }
    repaint();
}

//==============================================================================
void FactoryResetComponent::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    g.fillAll (AppColours::get (46));

    const auto s = state.get();
    // The progress page has no picture box, so only the background is painted under it.
    if (s == updaterResetting || s == wirelessResetting)
        return;

    const juce::Rectangle<float> box (15.0f, 13.0f, 102.0f, 102.0f);
    g.setColour (AppColours::get (14));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (AppColours::get (22));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);

    if (picture == nullptr)
        return;
    // The picture is scaled to fit its area with its proportions kept: the 73 by 17 connect
    // drawing comes out 40 wide and about 9 high, centred in the box. A device picture ends at y
    // 68, which leaves room for the name at 72 and the version at 92.
    const auto area = s == unplugAll       ? juce::Rectangle<float> (20.0f, 18.0f, 92.0f, 92.0f)
                      : s == connectDevice ? juce::Rectangle<float> (46.0f, 44.0f, 40.0f, 40.0f)
                                           : juce::Rectangle<float> (43.0f, 22.0f, 46.0f, 46.0f);
    picture->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

void FactoryResetComponent::resized()
{
    const int w = getWidth();
    mainPage.setBounds (getLocalBounds());
    progressPage.setBounds (getLocalBounds());

    titleLabel.setBounds (133, 16, w - 113, 20);
    messageBox.setBounds (133, 35, 300, 56);
    cancelButton.setBounds (138, 91, 84, 21);
    const int resetWidth = juce::jmax (144, getLookAndFeel().getTextButtonWidthToFitText (factoryResetButton, 21));
    factoryResetButton.setBounds (228, 91, resetWidth, 21);
    imSureButton.setBounds (factoryResetButton.getBounds());
    doneButton.setBounds (cancelButton.getBounds());
    deviceNameLabel.setBounds (15, 72, 102, 16);
    versionLabel.setBounds (15, 92, 102, 11);

    progressTitle.setBounds (0, 16, w, 20);
    progressMessage.setBounds (0, 41, w, 20);
    progressBar.setBounds (21, 81, 404, 28);
    statusLabel.setBounds (progressBar.getBounds());
}

void FactoryResetComponent::styleMessageBox()
{
    // The style is handed over as a function, since the message box has a text editor only while
    // on screen. It captures nothing and looks the colours up when it runs.
    messageBox.setStyle ([] (juce::TextEditor& editor)
                         {
                             editor.setReadOnly (true);
                             editor.setMultiLine (true, true);
                             editor.setFont (AppFonts::getFontWithPointHeight (13.0f, 0));
                             editor.setJustification (juce::Justification::centredLeft);
                             editor.setInterceptsMouseClicks (false, false);
                             editor.setCaretVisible (false);
                             // Background, outlines, highlight, shadow and caret all get one
                             // colour, so the editor looks like plain text without a frame.
                             for (int id : std::initializer_list<int>{juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                                                                      juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                                                                      juce::TextEditor::shadowColourId, juce::CaretComponent::caretColourId})
                                 editor.setColour (id, AppColours::get (2));
                             editor.setColour (juce::TextEditor::textColourId, AppColours::get (41));
                             // In JUCE the text colour set above applies to text added later; this
                             // call recolours what is already there.
                             editor.applyColourToAllText (AppColours::get (41)); });
}

void FactoryResetComponent::lookAndFeelChanged()
{
    // Handed over again so that the message takes the current colours too.
    styleMessageBox();
    for (auto* button : {&cancelButton, &factoryResetButton})
    {
        button->setColour (juce::TextButton::buttonColourId, AppColours::get (38));
        button->setColour (juce::TextButton::buttonOnColourId, AppColours::get (38));
    }
    const std::pair<juce::TextButton*, int> filled[] = {{&doneButton, 43}, {&imSureButton, 26}};
    for (auto [button, colourId] : filled)
    {
        button->setColour (juce::TextButton::textColourOffId, AppColours::get (1));
        button->setColour (juce::TextButton::textColourOnId, AppColours::get (1));
        button->setColour (juce::TextButton::buttonColourId, AppColours::get (colourId));
        button->setColour (juce::TextButton::buttonOnColourId, AppColours::get (colourId));
    }
    picture = createStatePicture (state.get());
    repaint();
}

//==============================================================================
FactoryResetWindow::FactoryResetWindow (HidDevices& hid, Pellan2FactoryResetter& resetter, GenericFirmwareUpdater& updater,
                                        Session& session, Clock& clock)
    : ToolWindow (AppColours::get (2), titleBarHeight)
    , hidDevices (hid)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The content keeps a reference to this window's busy flag and writes it on every step change.
    // The flag is a member already constructed when this body runs.
    content = std::make_unique<FactoryResetComponent> (hidDevices, resetter, updater, session, busy, clock);
    holdContent (*content);

    closeConnection = content->closeRequested.connect ([this]
                                                       { close(); });
}

FactoryResetWindow::~FactoryResetWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    closeConnection.disconnect();
    // The base has to let go of the component before `content` deletes it. Deleting it here also
    // ends its writes to busy while that flag still exists.
    clearContentComponent();
    content.reset();
}

// A device that is already plugged in leads to unplugAll and not to ready, so even a single one
// has to be pulled and plugged in again before it can be reset.
void FactoryResetWindow::open (juce::Component& parent)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Asked again while a reset runs, the window only comes to the front: restarting the
    // flow then would lose the device being reset and its result.
    if (!busy.get())
        content->state.set (hidDevices.getDeviceIds().empty() ? FactoryResetComponent::connectDevice : FactoryResetComponent::unplugAll);
    bringUpToolWindow (*this, parent);
    if (!showing.get())
        showing.set (true);
}

// Reached through closeRequested, whose two buttons sit on the main page, hidden while a reset
// runs. `showing` is cleared last, so whoever listens to it finds the window already off the
// desktop.
void FactoryResetWindow::close()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Hidden first: leaving the desktop tells the window's children nothing, and its message
    // lets go of its text editor when it is no longer shown.
    setVisible (false);
    removeFromDesktop();
    if (showing.get())
        showing.set (false);
}
