/*
 * Shows and edits the settings of one wireless unit: a receiver, a transmitter on its own, or a
 * transmitter shown as a receiver's sub-page. deviceKey selects the unit; a key change leaves
 * through unbindDevice and enters through bindDevice, which ties the record's properties to the
 * show methods and picks the rows by role. Clicks and popups mostly write to the record, and the
 * bound show methods bring the controls into line with it. refreshRows settles what hangs on
 * several properties at once, while updateHeight and resized fit the page to its visible parts.
 * The flags storageCalculating and showingGainwise steer enabling and keep displayed values from
 * being written back.
 */
#include "ui/wireless/VarnelSettings.h"

#include "core/ApplicationSettings.h"
#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/common/FillComponent.h"
#include "ui/common/HpfControl.h"
#include "ui/common/OwnedQuestions.h"
#include "ui/common/WirelessIcons.h"
#include "ui/wireless/OstrelSettings.h"
#include "ui/wireless/Pellan2GainPresetsPopover.h"
#include "ui/wireless/VarnelRoutingPopup.h"
#include "ui/wireless/WirelessButtonModePopOver.h"
#include "ui/wireless/WirelessGainButtons.h"
#include "ui/wireless/WirelessStorage.h"
#include "ui/wireless/WirelessVolumeButton.h"

namespace
{
const juce::Colour varnelGrey848484 (0xff848484u);
const juce::Colour varnelGrey767676 (0xff767676u);
const juce::Colour varnelGrey666666 (0xff666666u);

// Both drawables are handed over to the button, so a caller that needs one image for two states
// has to supply two separate objects, as varnelOneImage does.
void varnelBothImages (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> off, std::unique_ptr<juce::Drawable> on)
{
    setRecolouredButtonImages (button, std::move (off), std::move (on), juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                               juce::Colours::transparentBlack);
}

/** The same image when off and on. */
void varnelOneImage (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> icon)
{
    // A null icon is a normal input, for instance from showRouting with an unknown routing. It has
    // to be caught here because the copy below is made through the pointer.
    if (icon == nullptr)
    {
        button.setImages (nullptr);
        return;
    }
    // The copy is made before icon is moved from; in the call below the original becomes the off
    // image and the copy the on image.
    auto onIcon = icon->createCopy();
    varnelBothImages (button, std::move (icon), std::move (onIcon));
}
} // namespace

//==============================================================================
VarnelSettings::VarnelSettings (Session& s, sigslot::signal<>& diagnostics, Property_Base<UID>& powerTarget, Pellan2DiskFormatter& formatter,
                                Property_Base<bool>& hidden)
    : Pellan2SettingsBase (s, diagnostics, powerTarget, headerHeightPx, true, hidden)
    , startDiagnostics (diagnostics)
    , diskFormatter (formatter)
    , linkIcon (WirelessIcons::make (WirelessIcons::Icon::link))
    , headsetGraphic (WirelessIcons::make (WirelessIcons::Icon::headsetGraphic))
    , gainInfoDrawable (WirelessIcons::makeRecoloured (WirelessIcons::Icon::info, juce::Colours::black, juce::Colours::white))
    , routingButton (std::make_unique<SettingsButton>())
    , gainModeButton (std::make_unique<SettingsButton>())
    , dimButton (std::make_unique<SettingsButton>())
    , buttonModeButton (std::make_unique<SettingsButton>())
    , muteButton (std::make_unique<SettingsButton>())
    , plugInDetectButton (std::make_unique<SettingsButton>())
    , gainwiseButton (std::make_unique<SettingsButton>())
    , recButton (std::make_unique<SettingsButton>())
    , timeoutButton (std::make_unique<SettingsButton>())
    , outputGainControl (std::make_unique<WirelessFineGainButton>())
    , presetButton (std::make_unique<WirelessPresetGainButton>())
    , headsetVolume (std::make_unique<WirelessVolumeButton> ("", 0, 10))
    , headphoneVolume (std::make_unique<WirelessVolumeButton> ("", 0, 10))
    , micGain (std::make_unique<WirelessVolumeButton> ("dB", 0, 30))
    , hpfButton (std::make_unique<HpfControl> (HpfControl::plainMicrophone))
    , timecodePanel (std::make_unique<TimeCodePanel>())
    , dropoutBackground (makeFillComponent (AppColours::get (14)))
    , routingPopup (makeVarnelRoutingPopup())
    , gainModePopover (std::make_unique<GainModePopover>())
    , lookAndFeel (std::make_unique<LookAndFeel>())
{
    // The controls are built once and added with addChildComponent, which leaves them hidden.
    // Which of them appear is decided per unit by bindDevice and refreshRows, so a new control
    // needs a visibility rule there as well.
    CORVANE_ASSERT_MESSAGE_THREAD();
    gainPresetsPopover = std::make_unique<Pellan2GainPresetsPopover> (s, deviceKey);
    buttonModePopover = std::make_unique<WirelessButtonModePopOver> (s, &deviceKey);

    applyButton.setButtonText (juce::translate ("Apply"));
    discardButton.setButtonText (juce::translate ("Discard"));
    for (auto* b : {&applyButton, &discardButton})
    {
        b->setComponentID ("diagnosticsStyle");
        b->addListener (this);
        addChildComponent (*b);
    }
    applyButton.setColour (juce::TextButton::buttonColourId, AppColours::get (44));

    // The position in this list is the row's index: setRowVisible uses a Row value to reach both
    // the control and its caption. The captions array below runs in the same order, so a new row
    // has to go into both lists at the same place and agree with the Row values.
    rowControls = {routingButton.get(), gainModeButton.get(), outputGainControl.get(), presetButton.get(), headsetVolume.get(), headphoneVolume.get(),
                   dimButton.get(), buttonModeButton.get(), muteButton.get(), plugInDetectButton.get(), gainwiseButton.get(), micGain.get(),
                   ledsButton.get(), recButton.get(), hpfButton.get(), timeoutButton.get()};
    const char* const captions[rowCount] = {"Routing", "Gain Mode", "Output Gain", "PRESET", "Volume", "Volume", "Dim\n  (Backlight)", "BUTTON_MODE",
                                            "MUTE_BUTTON", "Plug-in\nDetect", "Gainwise", "Mic Gain", "LEDs", "REC", "HPF", "Timeout"};
    for (size_t i = 0; i < (size_t)rowCount; ++i)
    {
        // The LEDs row keeps the base's own caption.
        auto& caption = i == (size_t)ledsRow ? ledsTitle : captionEditors[i];
        rowCaptions[i] = &caption;
        styleRowCaption (caption, juce::translate (captions[i]));
        auto* control = rowControls[i];
        control->setDescription (caption.getText());
        // Style and click listener apply only to controls that really are coloured drawable
        // buttons; for other kinds the cast gives null and they are just added with their caption.
        if (auto* b = dynamic_cast<ColouredDrawableButton*> (control))
        {
            styleRowButton (*b);
            // The LEDs button is the one row control that this constructor does not create, so it
            // is styled here but this page does not register itself as its listener.
            if (control != ledsButton.get())
                b->addListener (this);
        }
        addChildComponent (*control);
        addChildComponent (caption);
        // The second cast gives a null button for a control that is no juce::Button, so an entry
        // in headerTiles can carry a caption without a button.
        headerTiles.push_back ({dynamic_cast<juce::Button*> (control), &caption, 77});
    }
    recButton->setDescription ("Record");
    setRecolouredButtonImages (*presetButton, WirelessIcons::make (WirelessIcons::Icon::triangleDown), WirelessIcons::make (WirelessIcons::Icon::triangleDown),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    for (auto* b : {gainwiseButton.get(), muteButton.get(), dimButton.get()})
        b->imageIndent.set (0.19f);
    plugInDetectButton->imageIndent.set (0.175f);
    timeoutButton->imageIndent.set (0.175f);
    recButton->imageIndent.set (0.21f);
    const auto c24 = AppColours::get (24);
    // The first drawable is the off state and the second the on state. showBacklight turns the
    // toggle on for backlight value 0, so the highlighted sun stands for Auto and the faded one
    // for Off.
    varnelBothImages (*dimButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::sun, varnelGrey848484, varnelGrey848484.withAlpha (0.25f)),
                      WirelessIcons::makeRecoloured (WirelessIcons::Icon::sun, varnelGrey848484, c24));
    varnelBothImages (*plugInDetectButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::plug, juce::Colours::black, varnelGrey848484),
                      WirelessIcons::makeRecoloured (WirelessIcons::Icon::plug, juce::Colours::black, c24));
    varnelBothImages (*timeoutButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::timer, juce::Colours::black, varnelGrey848484),
                      WirelessIcons::makeRecoloured (WirelessIcons::Icon::timer, juce::Colours::black, c24));
    varnelBothImages (*recButton, WirelessIcons::make (WirelessIcons::Icon::recordOff),
                      WirelessIcons::makeRecoloured (WirelessIcons::Icon::disc, varnelGrey848484, AppColours::get (26)));
    recButton->setToggleState (true, juce::dontSendNotification);

    gainInfoIcon.setInterceptsMouseClicks (true, false);
    // The icon is a click target whose picture comes from paintOverChildren. Listening to its
    // mouse events sends the click to mouseDown, which has to tell it apart from clicks on the
    // page itself.
    gainInfoIcon.addMouseListener (this, false);
    gainInfoIcon.setDescription ("Gain explainer");
    addChildComponent (gainInfoIcon);

    addChildComponent (*timecodePanel);

    addChildComponent (*dropoutBackground);
    dropoutLabel.setText (juce::translate ("Drop Out Markers"), juce::dontSendNotification);
    dropoutLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    dropoutLabel.setJustificationType (juce::Justification::centredRight);
    dropoutToggle.setComponentID ("iosStyle");
    // A click must not flip the switch by itself: buttonClicked writes dropoutEnabled, and the
    // binding in bindDevice then sets the toggle. The switch therefore shows what the record
    // holds.
    dropoutToggle.setClickingTogglesState (false);
    dropoutToggle.setDescription (dropoutLabel.getText());
    dropoutToggle.addListener (this);
    dropoutDescription.setText (juce::translate ("When enabled, dropout zones and markers will be shown on onboard recordings."), juce::dontSendNotification);
    dropoutDescription.setFont (AppFonts::getFontWithPointHeight (11.0f, 0));
    dropoutDescription.setJustificationType (juce::Justification::centredLeft);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&dropoutLabel, &dropoutToggle, &dropoutDescription})
        addChildComponent (*c);

    storage = std::make_unique<WirelessStorage> (s, diskFormatter);
    storage->showRecordingFormat.set (false);
    addChildComponent (*storage);
    // A transmitter's captions hang into the storage row's empty top band: they lie in front
    // of it, or the row's fill hides all but their first pixels.
    for (auto* caption : rowCaptions)
        caption->toFront (false);
    // The storage row gets the page's key through this link. It is made before the page's own key
    // binding below because bindDevice reads storage->isCalculating for the unit it is about to
    // show.
    deviceKey.linkTo (storage->deviceKey);

    lifetime.connect (storage->isCalculating.changed, [this] (bool b)
                      { storageCalculatingChanged (b); });
    // Leaving the old unit closes its popups and questions before the new one is bound, so an open
    // confirmation cannot carry over and act on a different unit.
    deviceBinding.followKeyChangesLeaving (
        deviceKey, [this]
        { unbindDevice(); },
        [this] (UID key)
        { bindDevice (key); });
    // The popup holds its own working copy of the choice; nothing reaches the record until this
    // signal runs routingApplied.
    lifetime.connect (routingPopup->applyRequested, [this]
                      { routingApplied(); });
    lifetime.connect (gainModePopover->modeChosen, [this] (WirelessDevice::OutputGainMode m)
                      { gainModeChosen (m); });
    lifetime.connect (timecodePanel->modesRequested, [this]
                      { showTimecodeRouting(); });
    lifetime.connect (timecodePanel->resetRequested, [this]
                      {
                                                                             if (auto* record = findRecord())
                                                                                 record->wireless.timecodeReset(); });
    // Only a user's step of the Mic Gain row writes; the page's own updates are guarded.
    lifetime.connect (micGain->value.changed, [this] (int v)
                      { micGainChanged (v); });
    Pellan2SettingsBase::lookAndFeelChanged();
    // These parts come with the base but are not used on this page. They are hidden once here, and
    // resized also gives them empty bounds so that they take up no room.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&batteryLabel, batteryRowFill.get(), coarseGainButton.get(), &coarseGainTitle,
                                                                      modeButton.get(), &modeTitle})
        c->setVisible (false);
    updateHeight();
}

// Takes the page apart from the outside in: first the unit is let go, then the bindings and
// connections that call back into this object, and last the transmitter sub-pages.
VarnelSettings::~VarnelSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The look-and-feel is a member of this page, and JUCE requires that no component still uses
    // one when it is destroyed, so it is detached first.
    setLookAndFeel (nullptr);
    // Emptying the key while the bindings still stand lets everything that follows it leave the
    // unit in the ordinary way. The explicit unbindDevice below also covers a key that was empty
    // already.
    if (deviceKey.get() != emptySessionKey)
        deviceKey.set (emptySessionKey);
    deviceBinding.stopFollowing();
    unbindDevice();
    stopTimer();
    lifetime.clear();
    // Undoes the link made in the constructor. Without it deviceKey could still call into the
    // storage row's key after storage has been destroyed.
    deviceKey.changed.disconnect (&Property_Base<UID>::forceSet, &storage->deviceKey);
    txPage1.reset();
    txPage2.reset();
}

void VarnelSettings::styleRowButton (ColouredDrawableButton& b)
{
    const auto c14 = AppColours::get (14), c22 = AppColours::get (22);
    b.setColours (c14, c14, c22, c14);
}

juce::Component& VarnelSettings::getDropoutBackground() noexcept
{
    return *dropoutBackground;
}

void VarnelSettings::setInformationSite (Property_Base<juce::String>* site, DesktopOpener& newOpener)
{
    // Both are kept as pointers, so the site property and the opener have to outlive the page or
    // be replaced by another call. The site may be null, which turns the explainer off; the opener
    // is a reference and cannot be.
    informationSite = site;
    opener = &newOpener;
    for (auto* page : {txPage1.get(), txPage2.get()})
        if (page != nullptr)
            page->setInformationSite (site, newOpener);
}

bool VarnelSettings::openGainExplainer()
{
    // The site and the opener are set together, so this test also guards the dereference of opener
    // below. With no site nothing is opened and the result is false.
    if (informationSite == nullptr)
        return false;
    // The choice goes by the real transmitter class, so a relayed Pellan 3 transmitter leads to
    // the same page as one connected directly. Receivers get the other page.
    const bool pellan3 = ownTransmitterClass() == DeviceClass::pellan3Tx;
    return openInformationPage (informationSite->get(), pellan3 ? "pellan-gainwise" : "varnel-gain-mode-explainer", *opener);
}

bool VarnelSettings::isReceiverKey() const noexcept
{
    // Looks at the class in the key alone and does not say that the session knows the unit.
    // Callers that write to the record therefore test findRecord as well.
    const auto c = deviceKey.get().deviceClass;
    return c == DeviceClass::varnelRx || c == DeviceClass::pellan3Rx;
}

bool VarnelSettings::isSubPageKey() const noexcept
{
    return DeviceClass::isRelayedTransmitter (deviceKey.get().deviceClass);
}

bool VarnelSettings::isDolvar() const
{
    // True for a Dolvar on its own and also for one shown as a relayed sub-page, since
    // ownTransmitterClass resolves both. Comparing the key's class directly would miss the relayed
    // one.
    return ownTransmitterClass() == DeviceClass::dolvar;
}

uint32_t VarnelSettings::ownTransmitterClass() const
{
    const auto key = deviceKey.get();
    // A relayed key carries only relayedTx1 or relayedTx2, which tells the slot and not the
    // product. For those the class is looked up from the transmitter type in the wireless state;
    // any other key already holds its own class.
    if (!DeviceClass::isRelayedTransmitter (key.deviceClass))
        return key.deviceClass;
    return deviceClassOfProduct (session.getWirelessState (key).transmitterTypeId.get());
}

void VarnelSettings::setRowVisible (Row r, bool visible)
{
    // Control and caption are separate children of the page, so they must be switched together or
    // a caption would be left standing without its tile.
    rowControls[(size_t)r]->setVisible (visible);
    rowCaptions[(size_t)r]->setVisible (visible);
}

//==============================================================================
void VarnelSettings::bindDevice (UID key)
{
    auto& record = session.getDeviceState (key);
    // A record whose uid differs from the key counts as no unit. The rest of the method still runs
    // then: no property is bound and the rows are hidden, which is how an empty or unknown key
    // clears the page.
    const bool known = key != emptySessionKey && record.uid == key;
    const auto c = key.deviceClass;
    const bool receiver = known && (c == DeviceClass::varnelRx || c == DeviceClass::pellan3Rx);
    const bool subPage = known && DeviceClass::isRelayedTransmitter (c);
    // The storage row follows the same key and may already be calculating.
    storageCalculating = known && !receiver && !subPage && storage->isCalculating.get();

    if (known)
    {
        auto& w = record.wireless;
        if (receiver)
        {
            // The popover gets both the routing and the gain mode through links, so it already
            // holds the unit's state when buttonClicked rebuilds it.
            deviceBinding.link (w.routing, gainModePopover->routingType);
            deviceBinding.link (w.outputGainMode, gainModePopover->outputGainMode);
            // Only this receiver class shows the timecode panel further down, so its three
            // properties are linked for that class alone.
            if (c == DeviceClass::varnelRx)
            {
                deviceBinding.link (w.timecodeEnabled, timecodePanel->timecodeEnabled);
                deviceBinding.link (w.frameRate, timecodePanel->frameRate);
                deviceBinding.link (w.timecodeRealTime, timecodePanel->realTime);
            }
            deviceBinding.link (w.fineGain, outputGainControl->value);
            deviceBinding.link (w.headsetVolume, headsetVolume->value);
            deviceBinding.link (w.headphoneVolume, headphoneVolume->value);

            deviceBinding.connect (session.deviceListChanged, [this] (UID)
                                   { rebuildTransmitterPages(); });
            deviceBinding.followAndShow (w.timecodeEnabled, [this] (bool on)
                                         { showRoutingCaption (on); });
            deviceBinding.followAndShow (w.routing, [this] (VarnelRx::RoutingType r)
                                         { showRouting (r); });
            deviceBinding.followAndShow (w.plugInDetect, [this] (bool on)
                                         { showPlugInDetect (on); });
            deviceBinding.followAndShow (w.outputGainMode, [this] (WirelessDevice::OutputGainMode m)
                                         { showGainMode (m); });
            // The level feeds the Mic Gain row only while the mode is not manual. refreshRows
            // makes that distinction, so this goes there and not straight to the control.
            deviceBinding.follow (w.gainwiseLevel, [this] (uint8_t)
                                  { refreshRows(); });
            deviceBinding.followAndShow (w.presetGain, [this] (WirelessDevice::OutputPresetGain i)
                                         { showPreset ((int)i); });
            // The preset names come from the array: a renamed preset shows at once.
            deviceBinding.follow (w.gainPresets, [this, &w] (const WirelessGainPresets::GainPresetArray&)
                                  { showPreset ((int)w.presetGain.get()); });
            deviceBinding.followAndShow (w.backLight, [this] (uint8_t v)
                                         { showBacklight (v); });
            deviceBinding.followAndShow (record.highPass, [this] (HighPassFiltrable v)
                                         { showHighPass ((int)v); });
            roleBadge = "RX";
        }
        else
        {
            deviceBinding.followAndShow (w.ledBrightness, [this] (WirelessDevice::LEDsBrightnessType v)
                                         { showLedsBrightness ((uint8_t)v); });
            deviceBinding.followAndShow (w.recordingMode, [this] (WirelessTxDevice::RecordingModeType m)
                                         { showRecordingMode ((int)m); });
            deviceBinding.followAndShow (record.highPass, [this] (HighPassFiltrable v)
                                         { showHighPass ((int)v); });
            deviceBinding.followAndShow (w.timeoutEnabled, [this] (bool on)
                                         { showTimeout (on); });
            if (subPage)
            {
                deviceBinding.connect (session.pendingTransmitterKeys.changed, [this] (const std::vector<UID>& keys)
                                       { pendingKeysChanged (keys); });
                // The list may already hold keys when the page is bound, so it is handled once
                // here; the connection above covers later changes.
                pendingKeysChanged (session.pendingTransmitterKeys.get());
                roleBadge = c == DeviceClass::relayedTx1 ? "TX 1" : "TX 2";
            }
            else
            {
                deviceBinding.followAndShow (w.dropoutEnabled, [this] (bool on)
                                             { dropoutToggle.setToggleState (on, juce::dontSendNotification); });
                roleBadge = "TX";
            }
        }
        deviceBinding.followAndShow (w.buttonMode, [this] (WirelessDevice::ButtonModeType m)
                                     { showButtonMode ((int)m); });
        deviceBinding.followAndShow (w.lockMute, [this] (bool v)
                                     { showMuteButton (v); });
        deviceBinding.followAndShow (w.gainwiseMode, [this] (WirelessDevice::GainwiseMode m)
                                     { showGainwise ((int)m); });
    }

    // Visibility by role.
    for (auto r : {routingRow, plugInDetectRow, gainModeRow, dimRow})
        setRowVisible (r, receiver);
    timecodePanel->setVisible (known && c == DeviceClass::varnelRx);
    const bool transmitterRows = known && !receiver;
    storage->setVisible (transmitterRows && !subPage);
    // These rows depend on the role alone. The gain value, Gainwise, Mic Gain, HPF and mute rows
    // depend on more than that and are left to refreshRows.
    for (auto r : {ledsRow, recRow, timeoutRow})
        setRowVisible (r, transmitterRows);
    for (juce::Component* part : std::initializer_list<juce::Component*>{dropoutBackground.get(), &dropoutLabel, &dropoutToggle, &dropoutDescription})
        part->setVisible (transmitterRows && !subPage);
    setRowVisible (buttonModeRow, known);
    auto& buttonModeCaption = *rowCaptions[(size_t)buttonModeRow];
    buttonModeCaption.setText (juce::translate (c == DeviceClass::dolvar ? "Power\nButton" : "BUTTON_MODE"), false);
    buttonModeCaption.applyColourToAllText (AppColours::get (41), true);
    // The clock row belongs to a unit on USB, not to a sub-page.
    for (juce::Component* part : std::initializer_list<juce::Component*>{&clockLabel, &deviceTimeLabel, &deviceTimeValue, clockButton.get(), clockRowFill.get()})
        part->setVisible (!subPage);
    batteryIndicator->setVisible (known);
    // Called for an unknown key too, where it hides the diagnostics and power parts. It has to
    // follow the role visibility above only in so far as its height change is computed again at
    // the end of this method.
    showChargingCase (known && record.wireless.nestraPresent.get());
    if (known)
        deviceBinding.follow (record.wireless.nestraPresent, [this] (bool v)
                              { showChargingCase (v); });
    // With nullptr JUCE falls back to the parent's look-and-feel, so a directly connected
    // transmitter takes on the style of its surroundings.
    setLookAndFeel (receiver || subPage ? lookAndFeel.get() : nullptr);
    if (receiver)
        rebuildTransmitterPages();
    // Puts the enabled state of all rows back to match the new unit, as the previous one may have
    // left them disabled, and ends in refreshRows, which settles the remaining visibility.
    storageCalculatingChanged (storageCalculating);
    updateHeight();
    // JUCE calls resized by itself only when the size changes. Two units can have the same page
    // height but different tiles, so the layout is run here in any case.
    resized();
    repaint();
}

void VarnelSettings::unbindDevice()
{
    // Open confirmations end with result 0: nothing is sent, and none keeps this page's
    // look-and-feel once it is gone.
    LookAndFeel::releaseAlert (notice.getComponent());
    timecodePanel->cancelConfirmation();
    cancelQuestionsOf (*this);
    routingPopup->closeRequested();
    dismissEnclosingCallOutBox (*gainModePopover);
    gainPresetsPopover->dismiss();
    buttonModePopover->dismiss();
    // An empty badge is not painted. bindDevice sets a new one only for a known unit, so without
    // this reset an unknown key would keep the label of the unit before it.
    roleBadge = {};
    applyButton.setVisible (false);
    discardButton.setVisible (false);
}

//==============================================================================
void VarnelSettings::showRoutingCaption (bool timecodeOn)
{
    auto& caption = *rowCaptions[(size_t)routingRow];
    caption.setText (juce::translate (timecodeOn ? "Routing\n & Timecode" : "Routing"), false);
    // Setting the text again needs the colour applied again, so that the whole new caption gets it
    // and not only text added later.
    caption.applyColourToAllText (AppColours::get (41), true);
    routingButton->setDescription (caption.getText());
}

void VarnelSettings::showRouting (VarnelRx::RoutingType r)
{
    // The routing decides whether the gain mode may be changed at all, so a popover opened under
    // the old routing is closed; it is rebuilt the next time it opens.
    dismissEnclosingCallOutBox (*gainModePopover);
    const int v = (int)r;
    using I = WirelessIcons::Icon;
    std::unique_ptr<juce::Drawable> icon;
    // Routings 0, 1 and 2 each have their own icon, and 3 to 7 share the timecode icon, so among
    // those only the button text tells one from another. Any other value leaves icon null.
    if (v >= 0 && v <= 2)
    {
        icon = WirelessIcons::makeRecoloured (v == 0 ? I::split : v == 1 ? I::merged
                                                                         : I::safetyRouting,
                                              varnelGrey767676, AppColours::get (24));
        routingButton->imageIndent.set (0.125f);
    }
    else if (v >= 3 && v <= 7)
    {
        icon = WirelessIcons::makeRecoloured (I::timecodeRouting, varnelGrey767676, AppColours::get (24));
        routingButton->imageIndent.set (0.2f);
    }
    // A routing outside 0..7 shows neither a name nor an icon.
    varnelOneImage (*routingButton, std::move (icon));
    routingButton->setButtonText (routingTypeName (v));
    // Needed because routings 4 to 6 lock the Gain Mode button, and that is decided in
    // refreshRows.
    refreshRows();
}

void VarnelSettings::showGainMode (WirelessDevice::OutputGainMode m)
{
    varnelOneImage (*gainModeButton, gainModeIcon (m));
    gainModeButton->setButtonText (gainModeName (m));
    gainModePopover->outputGainMode.set (m);
    // The mode selects which of the four gain or volume rows is visible, and mode 4 also brings in
    // the Gainwise and Mic Gain rows, so the rows are worked out again on each change.
    refreshRows();
}

void VarnelSettings::showPreset (int index)
{
    // The name stays empty without a record or with an index out of range. Index 9 is the last one
    // that reads the array; 10 gives a blank button.
    juce::String name;
    // An index from the unit outside the ten presets names none.
    if (auto* record = findRecord(); record != nullptr && index >= 0 && index < 10)
        name = record->wireless.gainPresets.get()[(size_t)index].name;
    presetButton->setButtonText (name);
    presetButton->setDescription (rowCaptions[(size_t)presetRow]->getText() + " " + name);
}

void VarnelSettings::showBacklight (uint8_t v)
{
    // Zero is the automatic setting and lights the toggle; any other value reads as Off. The click
    // handler writes 0 or 1 to match.
    dimButton->setToggleState (v == 0, juce::dontSendNotification);
    dimButton->setButtonText (juce::translate (v == 0 ? "Auto" : "Off"));
}

void VarnelSettings::showButtonMode (int mode)
{
    // Icon and text depend on the class in the key as well as on the mode, so both helpers are
    // given the two together.
    const auto c = deviceKey.get().deviceClass;
    buttonModeButton->imageIndent.set (mode == 3 ? 0.21f : 0.19f);
    varnelOneImage (*buttonModeButton, WirelessButtonModePopOver::getModeIcon (mode, c));
    buttonModeButton->setButtonText (WirelessButtonModePopOver::getModeText (mode, c));
    buttonModeButton->setDescription (rowCaptions[(size_t)buttonModeRow]->getText() + " " + buttonModeButton->getButtonText());
}

void VarnelSettings::showMuteButton (bool lockMute)
{
    // The button shows what is left of the mute key: locked gives a prohibited sign and None,
    // unlocked the muted microphone and MUTE.
    if (lockMute)
        varnelOneImage (*muteButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::prohibited, juce::Colours::black, varnelGrey848484));
    else
        varnelOneImage (*muteButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::micMuted, juce::Colours::white, juce::Colour (0xffff5c00u)));
    muteButton->setButtonText (juce::translate (lockMute ? "None" : "MUTE"));
    muteButton->setDescription (rowCaptions[(size_t)muteButtonRow]->getText() + " " + muteButton->getButtonText());
}

void VarnelSettings::showPlugInDetect (bool on)
{
    plugInDetectButton->setToggleState (on, juce::dontSendNotification);
    plugInDetectButton->setButtonText (juce::translate (on ? "On" : "Off"));
}

void VarnelSettings::showTimeout (bool on)
{
    timeoutButton->setToggleState (on, juce::dontSendNotification);
    timeoutButton->setButtonText (juce::translate (on ? "On" : "Off"));
}

void VarnelSettings::showGainwise (int mode)
{
    showGainwiseMode (mode, *gainwiseButton);
    // Modes from 2 up carry the manual gain as mode minus 2, so mode 14 shows 12 dB. Modes 0 and 1
    // hold no gain; for them refreshRows fills the row from gainwiseLevel.
    if (mode >= 2 && micGain->value.get() != mode - 2)
    {
        // Showing the unit's mode is no user step: nothing goes back from here.
        const juce::ScopedValueSetter<bool> showing (showingGainwise, true);
        micGain->value.set (mode - 2);
    }
    refreshRows();
}

void VarnelSettings::showRecordingMode (int mode)
{
    const char* const names[] = {"Off", "ALWAYS", "BACKUP", "Manual"};
    // The range test guards the four-entry array, since the mode comes from the unit. A value
    // outside 0 to 3 gives an empty text.
    recButton->setButtonText (mode >= 0 && mode <= 3 ? juce::translate (names[mode]) : juce::String());
    recButton->setToggleState (true, juce::dontSendNotification);
}

void VarnelSettings::showHighPass (int value)
{
    using I = WirelessIcons::Icon;
    if (value == 0)
    {
        hpfButton->imageIndent.set (0.3f);
        varnelOneImage (*hpfButton, WirelessIcons::makeRecoloured (I::hpfOff, varnelGrey666666, varnelGrey848484));
        hpfButton->setButtonText (juce::translate ("Off"));
    }
    else if (value == 1 || value == 2)
    {
        hpfButton->imageIndent.set (0.25f);
        varnelOneImage (*hpfButton, WirelessIcons::makeRecoloured (value == 1 ? I::hpf75 : I::hpf150, varnelGrey666666, AppColours::get (24)));
        hpfButton->setButtonText ({});
    }
    else
    {
        // A setting the page does not know shows nothing.
        hpfButton->setImages (nullptr);
        hpfButton->setButtonText ({});
    }
}

void VarnelSettings::showChargingCase (bool inCase)
{
    // Diagnostics and power belong to a known unit with a page of its own that is not in its
    // charging case. A sub-page shows neither, whatever the case state.
    const bool known = findRecord() != nullptr;
    const bool ownUnit = known && !isSubPageKey();
    for (juce::Component* part : std::initializer_list<juce::Component*>{&diagnosticsLabel, &diagnosticsText, &diagnosticsButton, diagnosticsRowFill.get()})
        part->setVisible (ownUnit && !inCase);
    powerButton->setVisible (ownUnit && !inCase);
    powerLabel.setVisible (ownUnit && !inCase);
    // The height includes the diagnostics row only while its fill is visible, so it has to be
    // worked out after the visibility above has changed.
    updateHeight();
}

void VarnelSettings::refreshRows()
{
    // Works out the state of the rows that depend on several properties, always from the record
    // and the key and not from what the controls show now. It can therefore be called after any
    // single change and in any order.
    auto* record = findRecord();
    const bool r = record != nullptr && isReceiverKey();
    // Without a record the mode is taken as 0, which matches none of the four value rows, so all
    // of them are hidden.
    const int m = record != nullptr ? (int)record->wireless.outputGainMode.get() : 0;
    setRowVisible (outputGainRow, r && m == 1);
    setRowVisible (presetRow, r && m == 2);
    setRowVisible (headphoneVolumeRow, r && m == 3);
    setRowVisible (headsetVolumeRow, r && m == 4);
    // Kept as a flag because the headset picture is painted and is no child component;
    // paintOverChildren reads it.
    headsetShown = r && m == 4;
    const auto c = deviceKey.get().deviceClass;
    setRowVisible (hpfRow, record != nullptr && (c == DeviceClass::varnelTx || c == DeviceClass::pellan3Tx || c == DeviceClass::dolvar || DeviceClass::isRelayedTransmitter (c)));
    // A receiver has these rows only in output gain mode 4, while a known transmitter has them in
    // every mode.
    const bool gainwise = record != nullptr && ((r && m == 4) || !r);
    setRowVisible (gainwiseRow, gainwise);
    setRowVisible (micGainRow, gainwise);
    gainInfoIcon.setVisible (gainwise);
    setRowVisible (muteButtonRow, record != nullptr && isDolvar());

    auto& gainModeCaption = *rowCaptions[(size_t)gainModeRow];
    auto& micCaption = *rowCaptions[(size_t)micGainRow];
    const int gw = record != nullptr ? (int)record->wireless.gainwiseMode.get() : 0;
    // While the storage row is calculating, storageCalculatingChanged has already disabled every
    // row. This branch keeps Gain Mode locked and must not enable Mic Gain, which the other branch
    // may do.
    if (storageCalculating)
    {
        gainModeButton->setEnabled (false);
        gainModeCaption.setEnabled (false);
        gainModeCaption.setAlpha (0.5f);
    }
    else
    {
        const int routing = record != nullptr ? (int)record->wireless.routing.get() : 0;
        // Routings 4, 5 and 6 lock the gain mode. Routing 3 and routing 7 also use the timecode
        // icon but leave the mode free.
        const bool modeFree = routing < 4 || routing > 6;
        gainModeButton->setEnabled (modeFree);
        gainModeCaption.setEnabled (modeFree);
        gainModeCaption.setAlpha (modeFree ? 1.0f : 0.5f);
        // Mic Gain can be stepped only in manual mode. In modes 0 and 1 the row is dimmed and
        // merely displays the level.
        const bool manual = gw >= 2;
        micGain->setEnabled (manual);
        micCaption.setEnabled (manual);
        micCaption.setAlpha (manual ? 1.0f : 0.5f);
    }
    // Shows the unit's own level while it is not in manual mode. The guard matters: without it
    // micGainChanged would take this update for a user's step and write a manual gain, switching
    // the unit's mode just by displaying it.
    if (record != nullptr && gw < 2)
    {
        const juce::ScopedValueSetter<bool> showing (showingGainwise, true);
        micGain->value.set ((int)record->wireless.gainwiseLevel.get());
    }
    // The badge, link icon, headset and info pictures are painted by the page itself, so changes
    // to the child components alone would not bring them up to date.
    repaint();
}

//==============================================================================
void VarnelSettings::micGainChanged (int v)
{
    // The flag is set only while showGainwise or refreshRows puts the unit's value into the
    // control, and ScopedValueSetter puts it back when that scope ends.
    if (showingGainwise)
        return;
    auto* record = findRecord();
    if (record == nullptr)
        return;
    writeManualMicGain (record->wireless, v);
}

void VarnelSettings::gainModeChosen (WirelessDevice::OutputGainMode mode)
{
    // The popover can send its choice after the unit has gone or the key has changed, so record
    // and role are tested at the time of the signal.
    if (auto* record = findRecord(); record != nullptr && isReceiverKey())
        record->wireless.outputGainMode.set (mode);
}

void VarnelSettings::routingApplied()
{
    auto* record = findRecord();
    if (record == nullptr || !isReceiverKey())
        return;
    auto& w = record->wireless;
    // The popup owns bits 0 to 4; bit 7 (timecode on) and the rest stay as the unit has them.
    w.timecodeConfig.set ((uint8_t)((w.timecodeConfig.get() & ~0x1f) | (routingPopup->showModeMask.get() & 0x1f)));
    // Written after timecodeConfig, so whatever reacts to the new routing finds the new mask in
    // place. For the mask, a config of 0x83 and a popup value of 0x05 give 0x80 | 0x05 = 0x85.
    w.routing.set (routingPopup->selectedRouting.get());
}

void VarnelSettings::showRoutingPopup (int type)
{
    auto* record = findRecord();
    if (record == nullptr || !isReceiverKey())
        return;
    auto& w = record->wireless;
    // The popup is filled from the record each time it opens, so a choice that was not applied
    // last time is not kept. The routing is a parameter because the timecode panel may suggest one
    // that differs from the unit's.
    routingPopup->selectedRouting.set ((VarnelRx::RoutingType)type);
    routingPopup->timecodeAvailable.set (w.timecodeEnabled.get());
    routingPopup->showModeMask.set (w.timecodeConfig.get());
    routingPopup->showAround (getTopLevelComponent());
}

void VarnelSettings::showTimecodeRouting()
{
    auto* record = findRecord();
    if (record == nullptr)
        return;
    const int r = (int)record->wireless.routing.get();
    // The popup opens on a timecode routing in any case: a unit at routing 5 keeps 5, while one at
    // routing 1 starts with 3. The unit itself changes only when the choice is applied.
    showRoutingPopup (r >= 3 && r <= 7 ? r : 3);
}

void VarnelSettings::storageCalculatingChanged (bool b)
{
    storageCalculating = b;
    // All rows are switched alike first; the finer rules come from refreshRows at the end. In the
    // other order this loop would enable a Gain Mode or Mic Gain row that has to stay locked.
    for (size_t i = 0; i < (size_t)rowCount; ++i)
    {
        rowControls[i]->setEnabled (!b);
        rowCaptions[i]->setEnabled (!b);
    }
    dropoutToggle.setEnabled (!b);
    dropoutToggle.setAlpha (b ? 0.5f : 1.0f);
    powerButton->setEnabled (!b);
    powerLabel.setEnabled (!b);
    refreshRows();
}

//==============================================================================
void VarnelSettings::buttonClicked (juce::Button* b)
{
    // Apply and Discard act through the session or a notice and need no record of this page, so
    // they are handled before the lookup below can return.
    if (b == &applyButton)
    {
        showApplyNotice();
        return;
    }
    if (b == &discardButton)
    {
        session.applyReceiverSettingsToTransmitters();
        return;
    }
    auto* record = findRecord();
    if (record == nullptr)
        return;
    auto& w = record->wireless;

    if (b == routingButton.get())
    {
        showRoutingPopup ((int)w.routing.get());
    }
    else if (b == gainModeButton.get())
    {
        // The popover is a member and can sit in only one box at a time, so a box that is still
        // open is closed first. The rebuild comes before its size is read for the holder.
        dismissEnclosingCallOutBox (*gainModePopover);
        gainModePopover->rebuild();
        gainModePopover->setTopLeftPosition (0, 0);
        // CallOutBox owns and deletes its content, while the popover belongs to this page. The
        // holder is what the box deletes; JUCE only detaches the popover from it, so the popover
        // can be shown again.
        auto holder = std::make_unique<juce::Component>();
        holder->setSize (gainModePopover->getWidth(), gainModePopover->getHeight());
        holder->addAndMakeVisible (*gainModePopover);
        // With no parent given, the box becomes a window on the desktop, so the area it points to
        // must be in screen coordinates.
        auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), gainModeButton->getScreenBounds(), nullptr);
        box.setAlwaysOnTop (true);
        box.setArrowSize (0.0f);
        // Lets the click that closes the box also reach what lies under it, so another row can be
        // pressed without a second click.
        box.setDismissalMouseClicksAreAlwaysConsumed (false);
    }
    else if (b == presetButton.get())
    {
        gainPresetsPopover->show (presetButton->getScreenBounds());
    }
    else if (b == dimButton.get())
    {
        w.backLight.set (w.backLight.get() == 0 ? 1 : 0);
    }
    else if (b == buttonModeButton.get())
    {
        // A Dolvar gets a plain switch between none and marker in place of the popover. Any mode
        // other than none goes back to none.
        if (isDolvar())
            w.buttonMode.set (w.buttonMode.get() == WirelessDevice::buttonNone ? WirelessDevice::buttonMarker : WirelessDevice::buttonNone);
        else
            buttonModePopover->show (buttonModeButton->getScreenBounds());
    }
    else if (b == muteButton.get())
    {
        w.lockMute.set (!w.lockMute.get());
    }
    else if (b == plugInDetectButton.get())
    {
        w.plugInDetect.set (!w.plugInDetect.get());
    }
    else if (b == gainwiseButton.get())
    {
        // Each click moves from mode 0 to 1, then to manual, then back to 0. Manual takes over the
        // present level so that the gain does not jump: level 12 becomes mode 14, and level 40 is
        // limited to 30 and becomes 32.
        const int mode = (int)w.gainwiseMode.get();
        // A stored manual gain beyond the unit's range comes back clamped.
        const int next = mode == 0 ? 1 : mode == 1 ? juce::jlimit (0, 30, (int)w.gainwiseLevel.get()) + 2
                                                   : 0;
        w.gainwiseMode.set ((WirelessDevice::GainwiseMode)next);
    }
    else if (b == recButton.get())
    {
        // Clicks go from Off to ALWAYS to Manual; a Dolvar then returns to Off, other units to
        // ALWAYS, so those do not reach Off from here. BACKUP is displayed when the unit reports
        // it but no click selects it, and an unknown mode leads to ALWAYS.
        const int mode = (int)w.recordingMode.get();
        int next = 1;
        if (mode == 1)
            next = 3;
        else if (mode == 2 || mode == 3)
            next = isDolvar() ? 0 : 1;
        w.recordingMode.set ((WirelessTxDevice::RecordingModeType)next);
    }
    else if (b == hpfButton.get())
    {
        // Runs through 0, 1, 2 and back to 0. A value the page does not know also goes to 0, so
        // one click leaves such a state.
        const int v = (int)record->highPass.get();
        record->highPass.set ((HighPassFiltrable)(v == 0 ? 1 : v == 1 ? 2
                                                                      : 0));
    }
    else if (b == timeoutButton.get())
    {
        w.timeoutEnabled.set (!w.timeoutEnabled.get());
    }
    else if (b == &dropoutToggle)
    {
        w.dropoutEnabled.set (!w.dropoutEnabled.get());
    }
    else
    {
        // Buttons that this page does not handle itself are passed on, so a new button here needs
        // its own branch above or it ends up in the base.
        Pellan2SettingsBase::buttonClicked (b);
    }
}

void VarnelSettings::mouseDown (const juce::MouseEvent& e)
{
    // The same handler also gets clicks on the page itself, so the event's component decides
    // whether the explainer opens.
    if (e.eventComponent == &gainInfoIcon)
        openGainExplainer();
}

//==============================================================================
void VarnelSettings::updateHeight()
{
    const auto c = deviceKey.get().deviceClass;
    // isVisible gives the row's own flag and does not depend on the page being on screen, so the
    // height comes out right for a page that is still hidden.
    const bool diagnostics = diagnosticsRowFill->isVisible();
    int h = headerHeightPx;
    // A receiver adds one step for each sub-page that exists, so with diagnostics and two
    // transmitters it is its base height plus diagnosticsStep plus twice subPageStep. A relayed or
    // unknown key keeps the header height alone.
    if (c == DeviceClass::varnelRx || c == DeviceClass::pellan3Rx)
        h = (c == DeviceClass::varnelRx ? varnelReceiverHeight : pellan3ReceiverHeight) + (diagnostics ? diagnosticsStep : 0) + subPageStep * ((txPage1 != nullptr ? 1 : 0) + (txPage2 != nullptr ? 1 : 0));
    else if (c == DeviceClass::varnelTx || c == DeviceClass::pellan3Tx || c == DeviceClass::dolvar)
        h = transmitterHeight + (diagnostics ? diagnosticsStep : 0);
    setBounds (getX(), getY(), 1, h);
}

void VarnelSettings::resized()
{
    const int w = getWidth(), h = getHeight();
    auto takeTop = [] (juce::Rectangle<int>& r, int n)
    { return r.removeFromTop (juce::jmin (n, r.getHeight())); };
    auto takeLeft = [] (juce::Rectangle<int>& r, int n)
    { return r.removeFromLeft (juce::jmin (n, r.getWidth())); };
    // Tiles from the left, each 56 x 56 after its gap.
    auto placeRow = [&takeLeft] (juce::Rectangle<int> row, const std::vector<std::pair<juce::Component*, int>>& tiles)
    {
        for (auto [c, gap] : tiles)
        {
            takeLeft (row, gap);
            // row is a copy, so the caller's rectangle stays as it was. Each tile is cut to what
            // is left, which gives empty bounds rather than negative ones on a narrow page.
            c->setBounds (takeLeft (row, 56).withHeight (juce::jmin (56, row.getHeight())));
        }
    };

    headerArea = {0, 0, w, juce::jmin (h, headerHeightPx)};
    headerFill->setBounds (headerArea);
    auto header = headerArea;
    takeTop (header, 15);
    auto strip = takeTop (header, 24);
    takeLeft (strip, 70);
    batteryIndicator->setBounds (takeLeft (strip, 87).withSizeKeepingCentre (87, 22));
    takeLeft (strip, 10);
    powerButton->setBounds (takeLeft (strip, 24));
    powerLabel.setBounds (takeLeft (strip, 100));
    takeLeft (strip, 95);
    applyButton.setBounds (takeLeft (strip, 100));
    takeLeft (strip, 15);
    discardButton.setBounds (takeLeft (strip, 100));

    const bool receiver = isReceiverKey();
    const bool subPage = isSubPageKey();
    // Cleared on each layout so that a transmitter page does not keep the picture places of a
    // receiver; paintOverChildren skips empty areas.
    linkIconArea = headsetArea = {};
    if (receiver)
    {
        takeTop (header, 19);
        auto icons = takeTop (header, 18);
        takeLeft (icons, 220);
        linkIconArea = takeLeft (icons, 25);
        takeLeft (icons, 407);
        headsetArea = takeLeft (icons, 140).withSizeKeepingCentre (70, 20);
        takeTop (header, 12);
        auto row = takeTop (header, 72);
        takeLeft (row, 129);
        // The four value controls of the gain modes share one place.
        for (juce::Component* c : std::initializer_list<juce::Component*>{outputGainControl.get(), presetButton.get(), headphoneVolume.get()})
            c->setBounds (row.getX() + 142, row.getY(), juce::jmin (56, juce::jmax (0, row.getWidth() - 142)), juce::jmin (56, row.getHeight()));
        // Headset Volume lies at the shared place as the third tile: two tiles and two gaps make
        // 56 + 15 + 56 + 15 = 142, the offset used for the three controls above. A change to these
        // first gaps must change that number too.
        placeRow (row, {{routingButton.get(), 0}, {gainModeButton.get(), 15}, {headsetVolume.get(), 15}, {dimButton.get(), 51}, {buttonModeButton.get(), 15}, {plugInDetectButton.get(), 15}, {gainwiseButton.get(), 51}, {micGain.get(), 15}, {hpfButton.get(), 15}});
        // A fixed point on the right edge of the Gainwise tile, which starts at 627 and is 56
        // wide: 627 + 56 = 683. It has to be moved by hand when a tile before it changes.
        gainInfoIcon.setBounds (juce::Rectangle<int> (11, 11).withCentre ({683, 156}));
    }
    else
    {
        takeTop (header, 25);
        auto row = takeTop (header, 56);
        takeLeft (row, 208);
        std::vector<std::pair<juce::Component*, int>> tiles{{gainwiseButton.get(), 0}, {micGain.get(), 15}, {buttonModeButton.get(), 15}};
        // The mute tile is left out of the row for other units, not just hidden, so no gap
        // remains: the LEDs tile starts at 421 without it and at 492 with it.
        if (isDolvar())
            tiles.push_back ({muteButton.get(), 15});
        for (auto* c : {static_cast<juce::Component*> (ledsButton.get()), static_cast<juce::Component*> (recButton.get()),
                        static_cast<juce::Component*> (hpfButton.get()), static_cast<juce::Component*> (timeoutButton.get())})
            tiles.push_back ({c, 15});
        placeRow (row, tiles);
        gainInfoIcon.setBounds (juce::Rectangle<int> (11, 11).withCentre ({266, 132}));
        if (!subPage)
        {
            takeTop (header, 7);
            takeLeft (header, 125);
            // The storage row takes all that is left of the header, starting 7 below the tiles.
            // The captions of the tiles reach into its upper part, which is why the constructor
            // brings them to the front.
            storage->setBounds (header);
        }
    }

    for (size_t i = 0; i < (size_t)rowCount; ++i)
    {
        const auto centre = rowControls[i]->getBounds().getCentre();
        // Captions are centred on their tile and start just above its lower edge. A routing tile
        // at 129, 88 has its centre at 157, 116, so its caption lies at 57, 142; the Gainwise
        // caption sits 8 further left, making room for the info icon.
        rowCaptions[i]->setBounds (centre.x - (i == (size_t)gainwiseRow ? 108 : 100), centre.y + 26, 200, 40);
    }

    // The sections below the header, each cut to what is left of the page.
    int y = headerArea.getBottom();
    // Each call moves y on, so the sections stack in the order in which they are laid out below.
    // With 30 left, a gap of 7 and a height of 45 give a band of 23, and later bands become empty.
    auto band = [&y, h, w] (int gap, int height)
    {
        y += juce::jmin (gap, juce::jmax (0, h - y));
        const juce::Rectangle<int> r (0, y, w, juce::jmin (height, juce::jmax (0, h - y)));
        y += r.getHeight();
        return r;
    };
    // Gaps and heights here have to agree with the constants that updateHeight adds up. A section
    // that grows here without them is paid for by the last sections, which are cut off.
    if (timecodePanel->isVisible())
        timecodePanel->setBounds (band (7, timecodePanelHeight));
    if (dropoutBackground->isVisible())
    {
        auto rest = band (0, 70);
        dropoutBackground->setBounds (rest);
        dropoutLabel.setBounds (takeLeft (rest, 190));
        takeLeft (rest, 15);
        dropoutToggle.setBounds (takeLeft (rest, 46).withSizeKeepingCentre (46, 26));
        takeLeft (rest, 12);
        dropoutDescription.setBounds (rest);
    }
    // A sub-page has neither clock nor diagnostics; the page of the receiver that holds it shows
    // them for the receiver itself.
    if (!subPage)
    {
        layoutClockRow (band (7, 64));
        if (diagnosticsRowFill->isVisible())
        {
            auto rest = band (7, 45);
            diagnosticsRowFill->setBounds (rest);
            const int bandY = rest.getY(), bandH = rest.getHeight();
            diagnosticsLabel.setBounds (takeLeft (rest, 192));
            takeLeft (rest, 13);
            diagnosticsText.setBounds (takeLeft (rest, 325));
            // Only the x of the cut piece is used; the button is centred in the band with at most
            // 28 of height, so a 45 high band puts it 8 below the top.
            diagnosticsButton.setBounds (takeLeft (rest, 135).getX(), bandY + (bandH - 28) / 2, 135, juce::jmin (28, bandH));
        }
    }
    for (auto* page : {txPage1.get(), txPage2.get()})
        if (page != nullptr)
            page->setBounds (band (7, subPagePlacedHeight));
    // The base's battery row and its gain and mode tiles have no place on this page.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&batteryLabel, batteryRowFill.get(), coarseGainButton.get(), &coarseGainTitle,
                                                                      modeButton.get(), &modeTitle})
        c->setBounds ({});
}

// Painting after the children keeps the badge and the pictures above the header fill, which is a
// child and would cover anything drawn in paint.
void VarnelSettings::paintOverChildren (juce::Graphics& g)
{
    if (roleBadge.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (18.0f, 16.0f, 38.0f, 22.0f, 6.0f);
        g.setColour (AppColours::get (14));
        g.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
        g.drawText (roleBadge, juce::Rectangle<int> (18, 16, 38, 22), juce::Justification::centred, true);
    }
    auto draw = [&g] (juce::Drawable* d, juce::Rectangle<int> r)
    {
        // Both tests are needed in normal use: an area is empty when the present role has no such
        // picture or when the page is too small.
        if (d != nullptr && !r.isEmpty())
            d->drawWithin (g, r.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    };
    if (isReceiverKey())
        draw (linkIcon.get(), linkIconArea);
    // headsetShown comes from refreshRows and the area from resized, so the picture needs both to
    // have run for the present unit.
    if (headsetShown)
        draw (headsetGraphic.get(), headsetArea);
    if (gainInfoIcon.isVisible())
        draw (gainInfoDrawable.get(), gainInfoIcon.getBounds());
}

// The caller owns the returned page. The page goes on using the objects passed in, for example the
// session on later clicks, so they have to outlive it.
std::unique_ptr<VarnelSettings> makeVarnelSettings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<BaseSessionInfo::UID>& powerTargetKey,
                                                    Pellan2DiskFormatter& diskFormatter, Property_Base<bool>& pageHidden)
{
    return std::make_unique<VarnelSettings> (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden);
}
