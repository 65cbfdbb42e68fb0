/*
 * Builds the settings page of a receiver or of a transmitter relayed through it, with one class
 * serving both. The device key drives it: a change unbinds the unit left and binds the new one,
 * whose properties then feed the button faces. A click writes a property and leaves the new face
 * to that same path. A receiver's page holds up to two further pages of this class and grows with
 * them. A transmitter's page offers Apply and Discard while its key is in the session's pending
 * list, and open notices are ended before their unit is left.
 */
#include "ui/wireless/LumeoSettings.h"

#include "core/DeviceClasses.h"
#include "devices/WirelessTxThruDevice.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FillComponent.h"
#include "ui/common/OwnedQuestions.h"
#include "ui/common/WirelessIcons.h"
#include "ui/wireless/VarnelRoutingPopup.h"
#include "ui/wireless/WirelessStorage.h"

#include <algorithm>

namespace
{
const juce::Colour lumeoGrey848484 (0xff848484u);
const juce::Colour lumeoGrey767676 (0xff767676u);

} // namespace

//==============================================================================
LumeoSettings::LookAndFeel::LookAndFeel()
    : alertIcon (WirelessIcons::make (WirelessIcons::Icon::alert))
{
    if (alertIcon != nullptr)
        alertIcon->setBounds (0, 0, 54, 47);
}

// Builds an alert with the shared icon and fixed result codes. A single button returns 1 for both
// Enter and Escape. With two buttons, the first returns 0 and answers Escape, the second returns 1
// and answers Enter. An alert ended through releaseAlert() also gives 0, the same as the first of
// two buttons.
juce::AlertWindow* LumeoSettings::LookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                                                  const juce::String& button2, const juce::String&, juce::MessageBoxIconType iconType,
                                                                  int numButtons, juce::Component* associatedComponent)
{
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    if (associatedComponent != nullptr)
        window->setLookAndFeel (&associatedComponent->getLookAndFeel());
    // The window does not take ownership of a custom component. The icon stays with this look and
    // feel and can sit in only one alert at a time.
    if (alertIcon != nullptr)
        window->addCustomComponent (alertIcon.get());
    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    if (numButtons == 1)
    {
        window->addButton (button1, 1, enter, escape);
    }
    else if (numButtons == 2)
    {
        window->addButton (button1, 0, escape);
        window->addButton (button2, 1, enter);
    }
    // Placed after the buttons, because adding a button lays the window out again and would move
    // the icon. In a window of 400 by 200 it lands at x = 173 and y = 15 + 13 / 2 = 21.
    if (alertIcon != nullptr)
        alertIcon->setBounds ((window->getWidth() - 54) / 2, 15 + (juce::jmin (window->getHeight() - 15, 60) - 47) / 2, 54, 47);
    return window;
}

// Besides returning a fixed 112 for each button, this colours them, since the alert asks for the
// widths while it lays its buttons out. It may run several times for one alert, which does no harm
// as the same colours are set again.
juce::Array<int> LumeoSettings::LookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    for (auto* button : buttons)
    {
        const auto text = button->getButtonText();
        std::optional<juce::Colour> colour;
        // Buttons are recognised by their translated text, so an alert must be given labels passed
        // through juce::translate(), or they keep their default colours.
        if (text == juce::translate ("Cancel"))
            colour = juce::Colour (0xffcd5e46u);
        else if (text == juce::translate ("Continue"))
            colour = AppColours::get (43);
        if (colour)
        {
            button->setColour (juce::TextButton::buttonColourId, *colour);
            button->setColour (juce::TextButton::buttonOnColourId, *colour);
            button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
            button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        }
        widths.add (112);
    }
    return widths;
}

// Opens an alert that belongs to `owner` and returns without waiting; onResult gets the result
// code later. The window is created through the owner's look and feel, so this class's
// createAlertWindow() is used only where the owner has it set.
juce::AlertWindow* LumeoSettings::LookAndFeel::openAlert (juce::Component& owner, const juce::String& message, const juce::String& button1,
                                                          const juce::String& button2, int numButtons, std::function<void (int)> onResult)
{
    auto* window = owner.getLookAndFeel().createAlertWindow ({}, message, button1, button2, {}, juce::MessageBoxIconType::NoIcon, numButtons, &owner);
    markQuestionOwner (*window, owner);
    // The last argument makes the window delete itself once dismissed. The returned pointer is
    // therefore not the caller's to delete, and must be kept in something that notices the
    // deletion.
    window->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), true);
    return window;
}

// Ends an open alert with result 0. JUCE deletes the window only later, from the message loop, so
// it is first parted from the icon and the look and feel, both of which may be gone by then. A
// null window is accepted, so callers need not check whether a notice is open.
void LumeoSettings::LookAndFeel::releaseAlert (juce::AlertWindow* window)
{
    if (window == nullptr)
        return;
    while (window->getNumCustomComponents() > 0)
        window->removeCustomComponent (0);
    window->setLookAndFeel (nullptr);
    window->exitModalState (0);
}

//==============================================================================
LumeoSettings::LumeoSettings (Session& s, sigslot::signal<>& diagnostics, Property_Base<UID>& powerTarget, Pellan2DiskFormatter& formatter,
                              Property_Base<bool>& hidden)
    : Pellan2SettingsBase (s, diagnostics, powerTarget, headerHeightPx, false, hidden)
    , startDiagnostics (diagnostics)
    , diskFormatter (formatter)
    , routingButton (std::make_unique<SettingsButton>())
    , noiseReductionButton (std::make_unique<SettingsButton>())
    , outputGainButton (std::make_unique<SettingsButton>())
    , lookAndFeel (std::make_unique<LookAndFeel>())
    , splitRoutingIcon (WirelessIcons::make (WirelessIcons::Icon::split))
    , mergedRoutingIcon (WirelessIcons::make (WirelessIcons::Icon::merged))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    applyButton.setButtonText (juce::translate ("Apply"));
    discardButton.setButtonText (juce::translate ("Discard"));
    for (auto* b : {&applyButton, &discardButton})
    {
        b->setComponentID ("diagnosticsStyle");
        b->addListener (this);
        // Both stay hidden until updateApplyButtons() finds this page's key in the pending list.
        addChildComponent (*b);
    }
    applyButton.setColour (juce::TextButton::buttonColourId, AppColours::get (44));

    styleRowCaption (routingTitle, juce::translate ("Routing"));
    styleRowCaption (ledsRowTitle, juce::translate ("LEDs"));
    styleRowCaption (noiseReductionTitle, juce::translate ("Noise Reduction"));
    styleRowCaption (outputGainTitle, juce::translate ("Output Gain"));
    const auto c14 = AppColours::get (14), c22 = AppColours::get (22);
    for (auto [button, title] : {std::pair{routingButton.get(), &routingTitle}, std::pair{noiseReductionButton.get(), &noiseReductionTitle},
                                 std::pair{outputGainButton.get(), &outputGainTitle}})
    {
        button->setColours (c14, c14, c22, c14);
        button->addListener (this);
        // The description is read from the caption, so the captions must be styled before this
        // loop.
        button->setDescription (title->getText());
        addChildComponent (*button);
        addChildComponent (*title);
    }
    addChildComponent (ledsRowTitle);
    // The recordings mark the routing icons in their own colours.
    splitRoutingIcon->replaceColour (lumeoGrey767676, juce::Colour (0xff65c979u));
    mergedRoutingIcon->replaceColour (lumeoGrey767676, juce::Colour (0xff65c979u));

    storage = std::make_unique<WirelessStorage> (s, diskFormatter);
    addChildComponent (*storage);
    // This page does not show the base class's diagnostics row.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&diagnosticsLabel, &diagnosticsText, &diagnosticsButton, diagnosticsRowFill.get()})
        c->setVisible (false);

    headerTiles.push_back ({routingButton.get(), &routingTitle, 77});
    headerTiles.push_back ({ledsButton.get(), &ledsRowTitle, 77});
    headerTiles.push_back ({noiseReductionButton.get(), &noiseReductionTitle, 77});
    headerTiles.push_back ({outputGainButton.get(), &outputGainTitle, 77});
    // Passes this page's key on to the storage row. The destructor undoes exactly this connection.
    deviceKey.linkTo (storage->deviceKey);
    lifetime.connect (storage->isCalculating.changed, [this] (bool)
                      { repaint(); });
    // The first handler takes leave of the old unit and the second sets the page up for the new
    // one, so an old notice is closed before any new value is shown.
    deviceBinding.followKeyChangesLeaving (
        deviceKey, [this]
        { unbindDevice(); },
        [this] (UID key)
        { bindDevice (key); });
    Pellan2SettingsBase::lookAndFeelChanged();
    setSize (1, headerHeightPx);
}

LumeoSettings::~LumeoSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The look and feel is a member and is destroyed before the Component base, so the component
    // must let go of it first.
    setLookAndFeel (nullptr);
    if (deviceKey.get() != emptySessionKey)
        deviceKey.set (emptySessionKey);
    deviceBinding.stopFollowing();
    // Repeated here for the case where the key was already empty and no change was sent. A second
    // run is harmless.
    unbindDevice();
    lifetime.clear();
    // Must come while storage still exists, because the link points at its deviceKey.
    deviceKey.changed.disconnect (&Property_Base<UID>::forceSet, &storage->deviceKey);
    txPage1.reset();
    txPage2.reset();
}

// Sets the page up for a unit. A receiver gets routing, output gain and its transmitter pages,
// while a relayed transmitter gets the pending list and the storage row. With an empty or unknown
// key only the LEDs button is switched on and the height renewed.
void LumeoSettings::bindDevice (UID key)
{
    auto& record = session.getDeviceState (key);
    // The record must carry the key asked for. One with another uid is not this unit's state, so
    // its properties are not followed.
    const bool known = key != emptySessionKey && record.uid == key;
    const auto c = key.deviceClass;
    if (known)
    {
        auto& w = record.wireless;
        deviceBinding.followAndShow (w.ledBrightness, [this] (WirelessDevice::LEDsBrightnessType v)
                                     { showLedsBrightness ((uint8_t)v); });
        if (c == DeviceClass::lumeoRx)
        {
            // Transmitters can come and go while the receiver stays bound, so the sub-pages are
            // checked again on each change of the device list.
            deviceBinding.connect (session.deviceListChanged, [this] (UID)
                                   { rebuildTransmitterPages(); });
            deviceBinding.followAndShow (w.routing, [this] (VarnelRx::RoutingType r)
                                         { showRoutingType ((int)r); });
            deviceBinding.followAndShow (w.coarseGain, [this] (WirelessDevice::CoarseGain v)
                                         { showOutputGain ((int)v); });
            rebuildTransmitterPages();
            roleBadge = "RX";
        }
        else if (DeviceClass::isRelayedTransmitter (c))
        {
            deviceBinding.followAndShow (w.noiseReduction, [this] (WirelessDevice::NoiseReductionMode v)
                                         { showNoiseReduction ((int)v); });
            deviceBinding.connect (session.pendingTransmitterKeys.changed, [this] (const std::vector<UID>& list)
                                   { updateApplyButtons (list); });
            // The connection above reports only later changes, so the present list is applied by
            // hand.
            updateApplyButtons (session.pendingTransmitterKeys.get());
            roleBadge = c == DeviceClass::relayedTx1 ? "TX 1" : "TX 2";
        }
        const bool receiver = c == DeviceClass::lumeoRx;
        for (juce::Component* part : std::initializer_list<juce::Component*>{routingButton.get(), &routingTitle, outputGainButton.get(), &outputGainTitle})
            part->setVisible (receiver);
        noiseReductionButton->setVisible (false);
        noiseReductionTitle.setVisible (false);
        storage->setVisible (!receiver);
        powerButton->setVisible (false);
        powerLabel.setVisible (false);
        devicePicture = WirelessIcons::make (receiver ? WirelessIcons::Icon::lumeoReceiver : WirelessIcons::Icon::lumeoTransmitter);
        setLookAndFeel (lookAndFeel.get());
    }
    ledsButton->setVisible (true);
    ledsRowTitle.setVisible (true);
    updateHeight();
    repaint();
}

// Closes whatever the page has open for the unit it leaves. It does not touch the followed
// properties and can be called again without a unit.
void LumeoSettings::unbindDevice()
{
    // An open notice ends with result 0: nothing is sent.
    LookAndFeel::releaseAlert (notice.getComponent());
    cancelQuestionsOf (*this);
    roleBadge = {};
    applyButton.setVisible (false);
    discardButton.setVisible (false);
}

// Shows 0 as split and 1 as merged. Another value keeps the icon already there but still renews
// the text.
void LumeoSettings::showRoutingType (int v)
{
    routingButton->imageIndent.set (0.125f);
    if (v == 0)
        routingButton->setImages (splitRoutingIcon.get());
    else if (v == 1)
        routingButton->setImages (mergedRoutingIcon.get());
    routingButton->setButtonText (routingTypeName (v));
    repaint();
}

// Shows 0 as Low, 1 as Med and any other value as High.
void LumeoSettings::showOutputGain (int v)
{
    outputGainButton->imageIndent.set (0.19f);
    using I = WirelessIcons::Icon;
    const auto icon = v == 0 ? I::levelLow : v == 1 ? I::levelMid
                                                    : I::levelHigh;
    outputGainButton->setButtonText (juce::translate (v == 0 ? "Low" : v == 1 ? "Med"
                                                                              : "High"));
    const auto c24 = AppColours::get (24);
    setRecolouredButtonImages (*outputGainButton, WirelessIcons::makeRecoloured (icon, lumeoGrey848484, c24), WirelessIcons::makeRecoloured (icon, lumeoGrey848484, c24),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
}

void LumeoSettings::showNoiseReduction (int v)
{
    noiseReductionButton->imageIndent.set (0.19f);
    noiseReductionButton->setButtonText (juce::translate (v == 8 ? "On" : "Off"));
    auto icon = v != 0 ? WirelessIcons::makeRecoloured (WirelessIcons::Icon::noiseReduction, juce::Colours::black, AppColours::get (24))
                       : WirelessIcons::make (WirelessIcons::Icon::noiseReduction);
    noiseReductionButton->setImages (icon.get());
}

void LumeoSettings::updateApplyButtons (const std::vector<UID>& pending)
{
    const bool listed = std::find (pending.begin(), pending.end(), deviceKey.get()) != pending.end();
    if (!listed)
    {
        applyButton.setVisible (false);
        discardButton.setVisible (false);
    }
    else if (!isTimerRunning())
    {
        applyButton.setVisible (true);
        discardButton.setVisible (true);
    }
}

void LumeoSettings::buttonClicked (juce::Button* b)
{
    if (b == &applyButton)
    {
        showApplyNotice();
        return;
    }
    if (b == &discardButton)
    {
        // Discard acts without a notice and hands the receiver's settings to the transmitters.
        session.applyReceiverSettingsToTransmitters();
        return;
    }
    if (b == routingButton.get() || b == outputGainButton.get() || b == noiseReductionButton.get())
    {
        // The unit can be gone by the time of the click, and then nothing is changed.
        auto* record = findRecord();
        if (record == nullptr)
            return;
        auto& w = record->wireless;
        // Only the property is written here. The new text and icon come from the handlers that
        // bindDevice() attached, so the face also follows changes made elsewhere.
        if (b == routingButton.get())
            w.routing.set (w.routing.get() == VarnelRx::routingSplit ? VarnelRx::routingMerged : VarnelRx::routingSplit);
        else if (b == outputGainButton.get())
        {
            const int v = (int)w.coarseGain.get();
            // Steps through the gains in a circle: 0 becomes 1, 1 becomes 2, and 2 goes back to 0,
            // which reads as Low, Med, High, Low.
            w.coarseGain.set (WirelessDevice::CoarseGain (v == 0 ? 1 : v == 2 ? 0
                                                                              : 2));
        }
        else
            w.noiseReduction.set (WirelessDevice::NoiseReductionMode ((int)w.noiseReduction.get() != 0 ? 0 : 8));
        return;
    }
    Pellan2SettingsBase::buttonClicked (b);
}

void LumeoSettings::showApplyNotice()
{
    // The key is copied when the notice opens, so the settings sent are those of the unit the
    // question was about.
    notice = openApplyNotice ([this, key = deviceKey.get()]
                              {
                                  applyButton.setVisible (false);
                                  discardButton.setVisible (false);
                                  // Started before the sync, so that a change of the pending list
                                  // during it finds the timer running and leaves the buttons
                                  // hidden.
                                  startTimer (applyLockMs);
                                  session.syncTransmitterSettings ({key}); });
}

void LumeoSettings::rebuildTransmitterPages()
{
    // A sub-page's open notice goes with it, and nothing it would send is sent.
    for (auto* page : {txPage1.get(), txPage2.get()})
        if (page != nullptr)
            cancelQuestionsOf (*page);
    // The sub-pages are made by the same factory as this page. The nesting ends there, because
    // bindDevice() calls this method for a receiver only.
    rebuildSubPages (
        txPage1, txPage2, [] (uint16_t type)
        { return type == WirelessTxThruDevice::lumeoTransmitterType(); },
        [this]
        { return makeLumeoSettings (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden); });
    updateHeight();
}

// Adds one subPageStep for each sub-page that exists, so a receiver with two transmitters is
// headerHeightPx + 2 * subPageStep high. That step has to match the subPageHeight + 7 by which
// resized() moves down. The width of 1 is only a filler: a sub-page gets its real one from its
// parent's resized().
void LumeoSettings::updateHeight()
{
    int h = headerHeightPx;
    if (deviceKey.get().deviceClass == DeviceClass::lumeoRx)
        h += subPageStep * ((txPage1 != nullptr ? 1 : 0) + (txPage2 != nullptr ? 1 : 0));
    setBounds (getX(), getY(), 1, h);
}

void LumeoSettings::resized()
{
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, headerHeightPx);
    headerArea = {0, 0, w, header};
    headerFill->setBounds (headerArea);

    auto area = headerArea;
    // Each cut is limited to what is left, so a page that is too small gives empty areas and not
    // negative ones.
    auto takeTop = [&area] (int n)
    { return area.removeFromTop (juce::jmin (n, area.getHeight())); };
    takeTop (15);
    auto strip = takeTop (24);
    auto takeLeft = [] (juce::Rectangle<int>& r, int n)
    { return r.removeFromLeft (juce::jmin (n, r.getWidth())); };
    // The strip lies 15 to 39 down. The first 70 pixels keep clear of the role badge, the battery
    // then takes 70 to 157, Apply 262 to 362 and Discard 377 to 477.
    takeLeft (strip, 70);
    batteryIndicator->setBounds (takeLeft (strip, 87).withSizeKeepingCentre (87, 22));
    takeLeft (strip, 10);
    takeLeft (strip, 95);
    applyButton.setBounds (takeLeft (strip, 100));
    takeLeft (strip, 15);
    discardButton.setBounds (takeLeft (strip, 100));
    const bool subPage = DeviceClass::isRelayedTransmitter (deviceKey.get().deviceClass);
    batteryIndicator->setVisible (subPage);

    auto tile = [] (juce::Component& c, juce::Rectangle<int>& row)
    { c.setBounds (row.getX(), row.getY(), 56, 56); row.removeFromLeft (juce::jmin (56, row.getWidth())); };
    if (!subPage)
    {
        takeTop (6);
        auto row = takeTop (72);
        takeLeft (row, 129);
        // On a receiver the tiles start at y = 45 and lie at x = 129, 200 and 271, each 56 wide
        // with 15 between.
        tile (*routingButton, row);
        takeLeft (row, 15);
        tile (*ledsButton, row);
        takeLeft (row, 15);
        tile (*outputGainButton, row);
    }
    else
    {
        takeTop (2);
        auto row = takeTop (72);
        takeLeft (row, 129);
        tile (*ledsButton, row);
        takeLeft (row, 15);
        tile (*noiseReductionButton, row);
    }
    for (auto& t : headerTiles)
    {
        const auto centre = t.button->getBounds().getCentre();
        // Captions are centred on their button and wider than it. A tile at (129, 45) has its
        // centre at (157, 73), so its caption spans 57 to 257 and starts at 99, just inside the
        // tile's lower edge.
        t.title->setBounds (centre.x - 100, centre.y + 26, 200, 40);
    }

    int y = header + 7;
    for (auto* page : {txPage1.get(), txPage2.get()})
    {
        if (page == nullptr)
            continue;
        // A sub-page is cut to the height that remains, down to zero. The position still moves on
        // by a full step, so a cut page does not pull the next one up.
        page->setBounds (0, y, w, juce::jmin (juce::jmax (0, h - y), subPageHeight));
        y += subPageHeight + 7;
    }
    // The battery label and row, the power toggle, the clock row and the storage row get
    // no area on this page.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&batteryLabel, batteryRowFill.get(), powerButton.get(), &powerLabel, storage.get()})
        c->setBounds ({});
}

// Draws the role badge and the picture here because JUCE calls this after the children, and
// headerFill covers the same area. In paint() they would be hidden beneath it.
void LumeoSettings::paintOverChildren (juce::Graphics& g)
{
    const int header = juce::jmin (getHeight(), headerHeightPx);
    if (roleBadge.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (18.0f, 16.0f, 38.0f, 22.0f, 6.0f);
        g.setColour (AppColours::get (14));
        g.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
        g.drawText (roleBadge, juce::Rectangle<int> (18, 16, 38, 22), juce::Justification::centred, true);
    }
    if (devicePicture != nullptr)
        devicePicture->drawWithin (g, juce::Rectangle<float> (20.0f, 39.0f + (float)(header - 39 - 80) / 2.0f, 34.0f, 80.0f), juce::RectanglePlacement::centred, 1.0f);
}

std::unique_ptr<LumeoSettings> makeLumeoSettings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<BaseSessionInfo::UID>& powerTargetKey,
                                                  Pellan2DiskFormatter& diskFormatter, Property_Base<bool>& pageHidden)
{
    // The arguments are passed on by reference and used again for the sub-pages, so they must
    // outlive the returned page.
    return std::make_unique<LumeoSettings> (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden);
}
