/*
 * Builds the settings page for an Ostrel receiver, or for one transmitter on its own, and the two
 * panels that a receiver page shows for its relayed transmitters. Setting a page's or panel's
 * deviceKey drives everything: bindDevice looks up the session's record for that key and follows
 * its wireless values, and each change reaches a show method. Clicks handled here write to the
 * record and leave the tiles alone, which change when the followed value comes back. The page
 * chooses the panels' keys and assigns them again when the device list changes. Gainwise mode and
 * manual gain share one value: 0 is Auto, 1 is Dynamic, and from 2 up it is the gain plus 2.
 */
#include "ui/wireless/OstrelSettings.h"

#include "core/ApplicationSettings.h"
#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/WirelessIcons.h"
#include "ui/wireless/Pellan2Settings.h"
#include "ui/wireless/WirelessVolumeButton.h"

namespace
{
const juce::Colour ostrelGrey848484 (0xff848484u);
// Handed to onTypeChanged when there is no record. The tiles are then hidden because findRecord
// gives null, not because of this value.
const uint16_t noTransmitterType = 0xFFFF;

/** The transmitter groups of a panel, by the transmitter's USB product id. */
bool isPellan2TransmitterTypeId (uint16_t t)
{
    // The line alone is not enough: the id must also be a transmitter's, so the other product ids
    // are turned away first.
    return isTransmitterProductId (t) && wirelessLineOf (t) == WirelessLine::pellan2;
}

bool isVarnelFamilyTypeId (uint16_t t)
{
    return isTransmitterProductId (t) && wirelessLineOf (t) == WirelessLine::varnel;
}

// The Varnel family is a subset of this group: its transmitters get the Gainwise tile and, in
// onTypeChanged, the mic gain dial as well.
bool isGainwiseTypeId (uint16_t t)
{
    return (isTransmitterProductId (t) && wirelessLineOf (t) == WirelessLine::ostrel) || isVarnelFamilyTypeId (t);
}

/** A text editor set up as a tile's label: read-only, wrapping, centred at the top, with
    nothing of an editor drawn. */
void ostrelStyleLabel (juce::TextEditor& label, const juce::String& text)
{
    label.setReadOnly (true);
    label.setMultiLine (true, true);
    label.setScrollbarsShown (false);
    label.setCaretVisible (false);
    label.setMouseCursor (juce::MouseCursor::NormalCursor);
    label.setJustification (juce::Justification::centredTop);
    // Must come before setText: a JUCE text editor uses this font for text added later and leaves
    // text already in it unchanged.
    label.setFont (AppFonts::getFontWithPointHeight (11.0f, 0));
    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::shadowColourId, juce::TextEditor::focusedOutlineColourId})
        label.setColour (id, juce::Colours::transparentBlack);
    label.setColour (juce::CaretComponent::caretColourId, juce::Colours::transparentBlack);
    label.setText (text, false);
}

/** An 11 x 11 information mark that hands its presses to its listener. */
std::unique_ptr<juce::Drawable> ostrelInfoDrawable()
{
    return WirelessIcons::makeRecoloured (WirelessIcons::Icon::info, juce::Colours::black, juce::Colours::white);
}

void ostrelValueButtonColours (ColouredDrawableButton& b)
{
    const auto c14 = AppColours::get (14), c22 = AppColours::get (22);
    b.setColours (c14, c14, c22, c14);
}
} // namespace

// Shared by the page and the transmitter panels. Every mode other than 0 and 1 reads "Off" in
// grey, so a manual gain of 12, stored as mode 14, looks the same here as mode 2; the number
// itself is shown by the panel's dial.
void showGainwiseMode (int mode, juce::DrawableButton& button)
{
    using I = WirelessIcons::Icon;
    const auto icon = mode == 0 ? I::gainwiseAuto : mode == 1 ? I::gainwiseDynamic
                                                              : I::gainwiseOff;
    const auto colour = mode == 0 || mode == 1 ? AppColours::get (24) : ostrelGrey848484;
    button.setButtonText (juce::translate (mode == 0 ? "Auto" : mode == 1 ? "Dynamic"
                                                                          : "Off"));
    auto image = WirelessIcons::makeRecoloured (icon, juce::Colours::black, colour);
    button.setImages (image.get());
}

// Stores a gain from 0 to 30 as modes 2 to 32, and only while the unit is already in manual mode:
// under Auto or Dynamic the call changes nothing, so a dial movement cannot switch those off. A
// gain of 12 gives level 12 and mode 14.
void writeManualMicGain (WirelessState& w, int gain)
{
    if ((int)w.gainwiseMode.get() < 2 || gain < 0 || gain > 30)
        return;
    // The level goes first, so that whoever reacts to the mode change already reads the matching
    // level. The level also outlasts a switch to Auto, and buttonClicked uses it to return to the
    // same gain.
    w.gainwiseLevel.set ((uint8_t)gain);
    w.gainwiseMode.set (WirelessDevice::GainwiseMode (gain + 2));
}

//==============================================================================
OstrelSettings::TxThruSettings::TxThruSettings (Session& s, bool isSecond, OstrelSettings& owner)
    : session (s)
    , page (owner)
    , image (WirelessIcons::make (isSecond ? WirelessIcons::Icon::transmitter2 : WirelessIcons::Icon::transmitter1))
    , infoDrawable (ostrelInfoDrawable())
    , gainwiseButton (std::make_unique<SettingsButton>())
    , padButton (std::make_unique<SettingsButton>())
    , micGain (std::make_unique<WirelessVolumeButton> ("dB", 0, 30))
{
    // A panel is made in the page's initialiser list, while the page is still under construction.
    // This constructor may therefore only keep the reference to it; the page is first called when
    // the information mark is pressed.
    CORVANE_ASSERT_MESSAGE_THREAD();
    ostrelStyleLabel (gainwiseLabel, juce::translate ("Gainwise"));
    ostrelStyleLabel (padLabel, juce::translate ("-6_DB_PAD"));
    ostrelStyleLabel (micGainLabel, juce::translate ("Mic Gain"));
    padLabel.setAccessible (false);
    micGainLabel.setAccessible (false);
    gainwiseButton->imageIndent.set (0.19f);
    padButton->imageIndent.set (0.18f);
    gainwiseButton->setDescription (gainwiseLabel.getText());
    padButton->setDescription (padLabel.getText());
    gainwiseButton->addListener (this);
    padButton->addListener (this);
    micGain->setDescription (micGainLabel.getText());
    // The mark has no action of its own; the panel listens to its presses and handles them in
    // mouseDown.
    infoIcon.setInterceptsMouseClicks (true, false);
    infoIcon.addMouseListener (this, false);
    infoIcon.setDescription ("Gainwise explainer");

    // Added hidden, because which tiles belong here depends on the transmitter's type;
    // onTypeChanged turns them on.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&gainwiseLabel, &padLabel, &micGainLabel, gainwiseButton.get(), padButton.get(),
                                                                      micGain.get(), &infoIcon})
        addChildComponent (*c);

    // The page steers a panel through deviceKey alone: these callbacks drop the old transmitter's
    // values and bind the new one.
    typeBinding.followKeyChangesLeaving (
        deviceKey, [this]
        { unbindDevice(); },
        [this] (UID key)
        { bindDevice (key); });
    // Sets colours and images before the first paint; the call after it settles the tiles'
    // visibility and the first layout.
    TxThruSettings::lookAndFeelChanged();
    onTypeChanged (noTransmitterType);
}

OstrelSettings::TxThruSettings::~TxThruSettings()
{
    // Following ends first, so that no key or type change can fill valueBinding again after
    // unbindDevice has emptied it.
    typeBinding.stopFollowing();
    unbindDevice();
    gainwiseButton->removeListener (this);
    padButton->removeListener (this);
}

// Finds the record anew for each use instead of keeping a pointer. Null means either that no
// transmitter is assigned or that the session does not know the key, and callers take both as
// nothing to edit.
Session::DeviceSlot* OstrelSettings::TxThruSettings::findRecord()
{
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return nullptr;
    auto& record = session.getDeviceState (key);
    // An unknown key yields the record every caller shares: never write into it.
    return record.uid == key ? &record : nullptr;
}

// Follows the transmitter's type rather than reading it once, as the type decides which tiles
// exist and may change while the key stays the same. The values behind the tiles are followed
// separately, in valueBinding.
void OstrelSettings::TxThruSettings::bindDevice (UID key)
{
    uint16_t type = noTransmitterType;
    if (auto* record = findRecord(); record != nullptr && key != emptySessionKey)
    {
        typeBinding.follow (record->wireless.transmitterTypeId, [this] (uint16_t t)
                            { onTypeChanged (t); });
        type = record->wireless.transmitterTypeId.get();
    }
    // Connected even without a record; onManualGainChanged looks the record up itself and does
    // nothing if there is none.
    typeBinding.connect (micGain->value.changed, [this] (int g)
                         { onManualGainChanged (g); });
    // Runs without a record too, so that a panel losing its transmitter hides its tiles and dims
    // its picture.
    onTypeChanged (type);
}

void OstrelSettings::TxThruSettings::unbindDevice()
{
    valueBinding.clear();
}

// Chooses the tiles by type: an Ostrel transmitter gets Gainwise, a Varnel one Gainwise and mic
// gain, a Pellan2 one the pad, and an unknown type or a missing record none.
void OstrelSettings::TxThruSettings::onTypeChanged (uint16_t t)
{
    // The previous type's follower has to go before another is added, or it would go on updating a
    // tile that no longer belongs to this transmitter.
    valueBinding.clear();
    auto* record = findRecord();
    const bool gainwise = record != nullptr && isGainwiseTypeId (t);
    const bool pellan2 = record != nullptr && isPellan2TransmitterTypeId (t);
    const bool varnel = record != nullptr && isVarnelFamilyTypeId (t);
    if (gainwise)
        valueBinding.followAndShow (record->wireless.gainwiseMode, [this] (WirelessDevice::GainwiseMode m)
                                    { onGainwiseChanged ((int)m); });
    else if (pellan2)
        valueBinding.followAndShow (record->wireless.lavGain, [this] (uint8_t v)
                                    { showLavalierPad (v, *padButton); });

    imageAlpha = deviceKey.get() == emptySessionKey ? 0.5f : 1.0f;
    gainwiseLabel.setVisible (gainwise);
    gainwiseButton->setVisible (gainwise);
    infoIcon.setVisible (gainwise);
    padLabel.setVisible (pellan2);
    padButton->setVisible (pellan2);
    micGainLabel.setVisible (varnel);
    micGain->setVisible (varnel);
    // Called directly because the layout depends on which tiles are visible, and JUCE calls
    // resized by itself only when the size changes.
    resized();
    repaint();
}

// Shows a mode on both tiles: mode 14 puts the dial at 12. Under Auto and Dynamic the dial keeps
// its last number but is disabled and its label dimmed.
void OstrelSettings::TxThruSettings::onGainwiseChanged (int m)
{
    showGainwiseMode (m, *gainwiseButton);
    // Skipping an equal value also ends the round trip of a user's step: turning the dial to 12
    // writes mode 14, which comes back here and finds the dial already at 12.
    if (m >= 2 && micGain->value.get() != m - 2)
    {
        // Showing the unit's mode is no user step: nothing goes back from here.
        const juce::ScopedValueSetter<bool> showing (showingGainwise, true);
        micGain->value.set (m - 2);
    }
    const bool manual = m >= 2;
    micGain->setEnabled (manual);
    micGainLabel.setEnabled (manual);
    micGainLabel.setAlpha (manual ? 1.0f : 0.5f);
}

// Receives every change of the dial, including those made by onGainwiseChanged; the flag lets only
// the user's own steps through to the record.
void OstrelSettings::TxThruSettings::onManualGainChanged (int g)
{
    if (showingGainwise)
        return;
    auto* record = findRecord();
    if (record == nullptr)
        return;
    writeManualMicGain (record->wireless, g);
}

void OstrelSettings::TxThruSettings::buttonClicked (juce::Button* b)
{
    auto* record = findRecord();
    if (record == nullptr)
        return;
    auto& w = record->wireless;
    if (b == padButton.get())
    {
        // Any non-zero value counts as on and goes back to 0.
        w.lavGain.set (w.lavGain.get() == 0 ? 1 : 0);
    }
    else if (b == gainwiseButton.get())
    {
        const int mode = (int)w.gainwiseMode.get();
        const auto c = deviceKey.get().deviceClass;
        // The cycle is Auto, Dynamic, manual, Auto; every manual mode, whatever its gain, leads
        // back to 0.
        int next = 0;
        // From Dynamic, a relayed Varnel transmitter returns to its stored gain, so level 12 gives
        // mode 14. Other transmitters have no dial here and go to plain mode 2.
        if (mode == 0)
            next = 1;
        else if (mode == 1)
            next = (DeviceClass::isRelayedTransmitter (c) && isVarnelFamilyTypeId (w.transmitterTypeId.get())) ? (int)w.gainwiseLevel.get() + 2 : 2;
        if (next != mode)
            w.gainwiseMode.set (WirelessDevice::GainwiseMode (next));
    }
}

void OstrelSettings::TxThruSettings::mouseDown (const juce::MouseEvent& e)
{
    // The panel also receives presses on its own surface, so the component that was hit has to be
    // checked.
    if (e.eventComponent == &infoIcon)
        page.openGainwiseExplainer();
}

void OstrelSettings::TxThruSettings::lookAndFeelChanged()
{
    ostrelValueButtonColours (*gainwiseButton);
    ostrelValueButtonColours (*padButton);
    setRecolouredButtonImages (*padButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::padOff, AppColours::get (0), AppColours::get (22)),
                               WirelessIcons::makeRecoloured (WirelessIcons::Icon::padOn, AppColours::get (0), AppColours::get (24)),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    // Setting the editors' text colour would affect only text added later; this call recolours the
    // labels' present text as well.
    const auto c41 = AppColours::get (41);
    for (auto* label : {&gainwiseLabel, &padLabel, &micGainLabel})
        label->applyColourToAllText (c41, true);
}

// Draws the information mark for its component, which only supplies position, visibility and
// presses. The transmitter picture stays when no transmitter is assigned, at half strength.
void OstrelSettings::TxThruSettings::paint (juce::Graphics& g)
{
    const int w = getWidth();
    if (image != nullptr)
        image->drawWithin (g, juce::Rectangle<int> ((w - 43) / 2, 0, 43, 20).toFloat(), juce::RectanglePlacement::centred, imageAlpha);
    if (infoIcon.isVisible() && infoDrawable != nullptr)
        infoDrawable->drawWithin (g, infoIcon.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// Gainwise and pad may share one place, as no type shows both. With the dial there are two
// columns, otherwise one button centred in the 152 pixels that the page gives a panel: 48 + 56 / 2
// = 76.
void OstrelSettings::TxThruSettings::resized()
{
    if (micGainLabel.isVisible())
    {
        gainwiseButton->setBounds (10, 34, 56, 56);
        padButton->setBounds (10, 34, 56, 56);
        micGain->setBounds (86, 34, 56, 56);
        // Centred at 30, 8 pixels left of the button's centre at 38, to leave room for the
        // information mark on its right. The pad label has no mark and stays centred.
        gainwiseLabel.setBounds (-10, 89, 80, 40);
        padLabel.setBounds (-2, 89, 80, 40);
        infoIcon.setBounds (61, 98, 11, 11);
        micGainLabel.setBounds (74, 89, 80, 40);
    }
    else
    {
        gainwiseButton->setBounds (48, 34, 56, 56);
        padButton->setBounds (48, 34, 56, 56);
        gainwiseLabel.setBounds (28, 89, 80, 40);
        padLabel.setBounds (36, 89, 80, 40);
        infoIcon.setBounds (99, 98, 11, 11);
    }
}

//==============================================================================
OstrelSettings::OstrelSettings (Session& s, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTarget, Property_Base<bool>& hidden)
    : Pellan2SettingsBase (s, startDiagnostics, powerTarget, 137, false, hidden)
    , receiverImage (WirelessIcons::make (WirelessIcons::Icon::ostrelReceiver))
    , transmitterImage (WirelessIcons::make (WirelessIcons::Icon::ostrelTransmitter))
    , linkIcon (WirelessIcons::make (WirelessIcons::Icon::link))
    , infoDrawable (ostrelInfoDrawable())
    , micButton (std::make_unique<SettingsButton>())
    , gainwiseButton (std::make_unique<SettingsButton>())
    , tx1Panel (std::make_unique<TxThruSettings> (s, false, *this))
    , tx2Panel (std::make_unique<TxThruSettings> (s, true, *this))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The LEDs tile is shown for receivers and single transmitters alike, so bindDevice leaves its
    // visibility alone.
    ledsTitle.setVisible (true);
    ledsButton->setVisible (true);
    ledsTitle.setAccessible (false);
    ledsButton->setDescription (ledsTitle.getText());
    coarseGainTitle.setText (juce::translate ("Level"), false);
    coarseGainTitle.setAccessible (false);
    coarseGainButton->setDescription (coarseGainTitle.getText());

    micTitle.setText (juce::translate ("OSTREL_MIC"), false);
    micTitle.setAccessible (false);
    addChildComponent (micTitle);
    micButton->imageIndent.set (0.19f);
    micButton->addListener (this);
    micButton->setDescription (micTitle.getText());
    addChildComponent (*micButton);

    gainwiseTitle.setText (juce::translate ("Gainwise"), false);
    gainwiseTitle.setAccessible (false);
    addAndMakeVisible (gainwiseTitle);
    gainwiseButton->imageIndent.set (0.19f);
    gainwiseButton->addListener (this);
    gainwiseButton->setDescription (gainwiseTitle.getText());
    addAndMakeVisible (*gainwiseButton);

    infoIcon.setInterceptsMouseClicks (true, false);
    infoIcon.addMouseListener (this, false);
    infoIcon.setDescription ("Gainwise explainer");
    addAndMakeVisible (infoIcon);
    addChildComponent (*tx1Panel);
    addChildComponent (*tx2Panel);

    // The titles listed here get the label style below and are placed under their buttons by
    // resized; a tile left out would get neither.
    headerTiles.push_back ({gainwiseButton.get(), &gainwiseTitle, 97});
    headerTiles.push_back ({coarseGainButton.get(), &coarseGainTitle, 77});
    headerTiles.push_back ({micButton.get(), &micTitle, 77});
    headerTiles.push_back ({modeButton.get(), &modeTitle, 67});
    headerTiles.push_back ({ledsButton.get(), &ledsTitle, 97});
    for (auto& tile : headerTiles)
        ostrelStyleLabel (*tile.title, tile.title->getText());

    deviceBinding.followKeyChangesLeaving (
        deviceKey, [] {},
        [this] (UID key)
        { bindDevice (key); });
    // Kept apart from deviceBinding because this connection belongs to the page's whole life and
    // not to one device.
    lifetime.connect (session.deviceListChanged, [this] (UID)
                      { onDeviceListChanged(); });
    OstrelSettings::lookAndFeelChanged();
    setSize (1, pageHeight);
}

OstrelSettings::~OstrelSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Done while the key is still followed, so that the change runs bindDevice once more and
    // empties both panels' keys before following ends.
    deviceKey.set (emptySessionKey);
    lifetime.clear();
    deviceBinding.stopFollowing();
    micButton->removeListener (this);
    gainwiseButton->removeListener (this);
}

// Keeps both pointers without owning them, so the site property and the opener must outlive their
// use by this page. A null site turns the explainer off.
void OstrelSettings::setInformationSite (Property_Base<juce::String>* site, DesktopOpener& newOpener)
{
    informationSite = site;
    opener = &newOpener;
}

bool OstrelSettings::openGainwiseExplainer()
{
    // This check covers the opener too, since setInformationSite stores the two together.
    if (informationSite == nullptr)
        return false;
    return openInformationPage (informationSite->get(), gainwiseExplainerPath, *opener);
}

void OstrelSettings::bindDevice (UID key)
{
    // Emptied before anything else, so that the former receiver's transmitters cannot stay in the
    // panels. They remain empty when the new key is a transmitter's or has no record.
    tx1Panel->deviceKey.set (emptySessionKey);
    tx2Panel->deviceKey.set (emptySessionKey);
    auto& record = session.getDeviceState (key);
    if (key != emptySessionKey && record.uid == key)
    {
        auto& w = record.wireless;
        deviceBinding.followAndShow (w.gainwiseMode, [this] (WirelessDevice::GainwiseMode m)
                                     { showGainwiseMode ((int)m, *gainwiseButton); });
        deviceBinding.followAndShow (w.ledBrightness, [this] (WirelessDevice::LEDsBrightnessType v)
                                     { showLedsBrightness ((uint8_t)v); });
        // Set before the panels are assigned and resized runs, because it selects the layout: the
        // full set of tiles for a receiver, only Gainwise and LEDs for a transmitter. Without a
        // valid record it keeps its last value.
        receiverShown = key.deviceClass == DeviceClass::ostrelRx;
        if (receiverShown)
        {
            deviceBinding.followAndShow (w.coarseGain, [this] (WirelessDevice::CoarseGain v)
                                         { showCoarseGain ((int)v); });
            deviceBinding.followAndShow (w.mergedMode, [this] (uint8_t v)
                                         { showOutputMode (v); });
            deviceBinding.followAndShow (w.receiverMic, [this] (uint8_t v)
                                         { showReceiverMic (v); });
            deviceBinding.followAndShow (w.modeSelectable, [this] (bool v)
                                         { showModeAvailable (v); });
            assignTransmitters();
        }
        for (juce::Component* c : std::initializer_list<juce::Component*>{&micTitle, micButton.get(), &modeTitle,
                                                                          modeButton.get(), &coarseGainTitle, coarseGainButton.get(), tx1Panel.get(), tx2Panel.get()})
            c->setVisible (receiverShown);
        setBounds (getX(), getY(), 1, pageHeight);
    }
    // Needed even after setBounds: changing from a receiver to a transmitter can leave the size as
    // it was while the layout differs.
    resized();
    repaint();
}

void OstrelSettings::showReceiverMic (uint8_t v)
{
    // With a notification JUCE would treat this as a click, and buttonClicked would flip the value
    // that is just being shown.
    micButton->setToggleState (v != 0, juce::dontSendNotification);
    micButton->setButtonText (juce::translate (v != 0 ? "On" : "Off"));
}

void OstrelSettings::showModeAvailable (bool available)
{
    modeButton->setEnabled (available);
    modeTitle.setAlpha (available ? 1.0f : 0.5f);
}

// A relayed transmitter carries its receiver's id and differs in class. For a receiver with id 7,
// the connected relayedTx1 and relayedTx2 keys with id 7 fill the panels, while a relayedTx1 with
// id 9 is passed over. If a class occurs twice, the first key found wins; if it is absent, its
// panel gets the empty key.
void OstrelSettings::assignTransmitters()
{
    const auto key = deviceKey.get();
    UID first = emptySessionKey, second = emptySessionKey;
    for (const auto& k : session.getConnectedDeviceKeys())
    {
        if (k.id != key.id)
            continue;
        if (k.deviceClass == DeviceClass::relayedTx1 && first == emptySessionKey)
            first = k;
        else if (k.deviceClass == DeviceClass::relayedTx2 && second == emptySessionKey)
            second = k;
    }
    // Property_Base::set changes nothing for an equal key.
    tx1Panel->deviceKey.set (first);
    tx2Panel->deviceKey.set (second);
}

// Ignores which device changed and works both panels out again; unchanged ones are not rebound.
// Once the receiver's own record is gone, the panels keep their keys until the page's key changes.
void OstrelSettings::onDeviceListChanged()
{
    const auto key = deviceKey.get();
    if (key.deviceClass == DeviceClass::ostrelRx && session.getDeviceState (key).uid == key)
        assignTransmitters();
}

void OstrelSettings::buttonClicked (juce::Button* b)
{
    Pellan2SettingsBase::buttonClicked (b);
    auto* record = findRecord();
    if (record == nullptr)
        return;
    auto& w = record->wireless;
    if (b == micButton.get())
    {
        w.receiverMic.set (w.receiverMic.get() == 0 ? 1 : 0);
    }
    else if (b == gainwiseButton.get())
    {
        const int mode = (int)w.gainwiseMode.get();
        // Cycles 0, 1, 2 and back: (2 + 1) % 3 = 0. Unlike in the panels, a mode above 2 is left
        // as it is.
        if (mode >= 0 && mode <= 2)
            w.gainwiseMode.set (WirelessDevice::GainwiseMode ((mode + 1) % 3));
    }
}

void OstrelSettings::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &infoIcon)
        openGainwiseExplainer();
}

void OstrelSettings::lookAndFeelChanged()
{
    // The base goes first, so that the colours set below are the ones the LEDs button keeps.
    Pellan2SettingsBase::lookAndFeelChanged();
    ostrelValueButtonColours (*ledsButton);
    ostrelValueButtonColours (*micButton);
    ostrelValueButtonColours (*gainwiseButton);
    setRecolouredButtonImages (*micButton, WirelessIcons::makeRecoloured (WirelessIcons::Icon::ostrelMic, juce::Colours::black, ostrelGrey848484),
                               WirelessIcons::makeRecoloured (WirelessIcons::Icon::ostrelMic, juce::Colours::black, AppColours::get (24)),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
}

void OstrelSettings::resized()
{
    Pellan2SettingsBase::resized();
    auto area = headerArea;
    // Limits each step to the width left, so in a narrow header the later columns shrink to
    // nothing instead of running past its edge.
    auto takeLeft = [&area] (int n)
    { return area.removeFromLeft (juce::jmin (n, area.getWidth())); };
    area.removeFromTop (juce::jmin (11, area.getHeight()));
    const int T = area.getY();
    const int buttonY = T + 34;
    auto button = [buttonY] (juce::Component& c, int x)
    { c.setBounds (x, buttonY, 56, 56); };

    // Cleared on every layout, since each branch fills in only its own pictures and
    // paintOverChildren skips empty areas. Otherwise a receiver's picture would stay on a
    // transmitter's page.
    receiverImageArea = transmitterImageArea = linkIconArea = {};
    if (receiverShown)
    {
        takeLeft (40);
        // Two 56-pixel buttons with a gap of 20 make 132, hence the second button's offset of 76.
        // The next column holds three: 3 * 56 + 2 * 20 = 208.
        auto column = takeLeft (132);
        receiverImageArea = {column.getX() + 43, T, 45, 20};
        button (*micButton, column.getX());
        button (*gainwiseButton, column.getX() + 76);
        takeLeft (20);
        column = takeLeft (208);
        linkIconArea = {column.getX() + 94, T + 3, 20, 14};
        button (*modeButton, column.getX());
        button (*coarseGainButton, column.getX() + 76);
        button (*ledsButton, column.getX() + 152);
        takeLeft (66);
        tx1Panel->setBounds (takeLeft (152).withY (headerArea.getY()).withHeight (headerArea.getHeight()));
        takeLeft (56);
        tx2Panel->setBounds (takeLeft (152).withY (headerArea.getY()).withHeight (headerArea.getHeight()));
    }
    else
    {
        takeLeft (377);
        auto column = takeLeft (132);
        transmitterImageArea = {column.getX() + 48, T, 45, 20};
        button (*gainwiseButton, column.getX());
        button (*ledsButton, column.getX() + 76);
    }

    for (auto& tile : headerTiles)
    {
        if (tile.button == nullptr || tile.title == nullptr)
            continue;
        // The Gainwise title moves 8 pixels left to make room for the information mark beside it,
        // as in the panels.
        const int centre = tile.button->getBounds().getCentreX() - (tile.title == &gainwiseTitle ? 8 : 0);
        tile.title->setBounds (centre - 100, 100, 200, 40);
    }
    // Fixed page coordinates, like the titles' top of 100: they do not follow headerArea or the
    // column widths, so moving the Gainwise button means adjusting both x values here.
    infoIcon.setBounds (receiverShown ? 167 : 427, 109, 11, 11);
}

void OstrelSettings::paintOverChildren (juce::Graphics& g)
{
    auto draw = [&g] (juce::Drawable* d, juce::Rectangle<int> r)
    {
        if (d != nullptr && !r.isEmpty())
            d->drawWithin (g, r.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    };
    draw (receiverImage.get(), receiverImageArea);
    draw (linkIcon.get(), linkIconArea);
    draw (transmitterImage.get(), transmitterImageArea);
    draw (infoDrawable.get(), infoIcon.getBounds());
}
