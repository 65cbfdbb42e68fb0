/*
 * Shows one audio source of the followed switcher and edits it: level, meter, and the controls
 * that fit its kind (combo input, wireless, hosted USB microphone, HDMI or Bluetooth). While the
 * page is active, the device key drives bindDevice, which follows the selected source and calls
 * bindSource. That call connects the source's record to the controls and then runs the update
 * methods, which read the record again and choose what is visible. Clicks and edits go the other
 * way, into whichever record boundKey and boundIndex name at that moment. Both must still name the
 * old source when unbindSource runs, because it clears that source's meter request through them.
 */
#include "ui/switcher/audio/ZantorSourcePanel.h"

#include "core/Session.h"
#include "switcher/ZantorMetersClient.h"
#include "transport/hid/SupportedModels.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"
#include "ui/switcher/panels/AudioSourceButtons.h"

namespace zantor_audio
{
namespace
{
// One past the last source index, so boundRecord rejects it and returns null. It is below 64,
// though, so setMeterBit would accept it, and callers test for it first.
constexpr int noSource = 27;

// Indices 0 and 1 are the two single inputs and 2 is their linked pair, as the " 1-2" suffix and
// the jumps in buttonClicked show.
bool isCombo (int i)
{
    return i >= 0 && i <= 2;
}
bool isWireless (int i)
{
    return i == 3 || i == 4;
}
bool isHostingUsb (int i)
{
    return i == 23 || i == 24;
}
// Twelve indices in four groups of three: two mono members followed by their stereo pair. The
// first group is 7, 8 and 9, the second 10, 11 and 12.
bool isHdmi (int i)
{
    return i >= 7 && i <= 18;
}
// For HDMI the remainder within the group decides: 11 gives (11 - 7) % 3 = 1, a mono member, while
// 12 gives 2 and is not.
bool isMonoPairMember (int i)
{
    return i == 0 || i == 1 || (isHdmi (i) && (i - 7) % 3 != 2);
}
// Disjoint from isMonoPairMember, so at most one of the link and unlink buttons shows for a
// source.
bool isStereoPair (int i)
{
    return i == 2 || (isHdmi (i) && (i - 7) % 3 == 2);
}

void styleTextButton (juce::TextButton& button, juce::Colour textColour)
{
    button.setComponentID (zantorOutlinedStyle);
    button.getProperties().set (zantorFontSizeKey, 14.0);
    button.getProperties().set (zantorCornerSizeKey, 3.0);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    // A default colour means "leave the text colour alone". The two wireless buttons use this
    // because setWirelessPad and setWirelessGainwise colour them by state.
    if (textColour != juce::Colour())
    {
        button.setColour (juce::TextButton::textColourOffId, textColour);
        button.setColour (juce::TextButton::textColourOnId, textColour);
    }
}

void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (getZantorFontWithPointHeight (14.0f));
    label.setJustificationType (justification);
}
} // namespace

// Returns the lowest and highest level for a source. Indices outside the listed groups, such as 26
// or noSource, get an empty range of 0 to 0. The range for hosted USB holds only until
// usbHostedDeviceChanged replaces it according to the connected model.
std::pair<int, int> sourceGainRange (int i)
{
    if (isCombo (i))
        return {0, 76};
    if (isWireless (i))
        return {-12, 12};
    if ((i >= 5 && i <= 22) || i == 25 || isHostingUsb (i))
        return {-24, 0};
    return {0, 0};
}

// Types outside 0 to 4 give an empty string rather than reading past the table.
juce::String wirelessTypeText (int type)
{
    static const char* const texts[] = {"PELLAN2", "Varnel", "Ostrel", "Dolvar", "Pellan"};
    return type >= 0 && type < 5 ? juce::String (texts[type]) : juce::String();
}

// Builds the controls once and leaves those that depend on the source hidden. Connections made on
// lifetime last until destruction, while those on sourceBinding belong to a single bound source.
SourcePanel::SourcePanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<SourceType>& source,
                          Property_Base<bool>& keepOpenFlag, ZantorDialogues& dialogues)
    : levelPanel (keepOpenFlag)
    , phantomToggle (makeToggleWithHold())
    , padToggle (makeToggleWithHold())
    , processingPanel (s, key, source, keepOpenFlag, dialogues)
    , hfBoostToggle (makeToggleWithHold())
    , session (s)
    , deviceUID (key)
    , selectedSource (source)
    , keepOpen (keepOpenFlag)
    , hfBoostIcon (makeHfBoostIcon())
{
    styleLabel (inputTypeLabel, juce::translate ("INPUT TYPE"), juce::Justification::centred);
    inputTypeLabel.setColour (juce::Label::textColourId, juce::Colour (0xff707070));
    styleLabel (usbInputTypeLabel, juce::translate ("INPUT TYPE"), juce::Justification::centred);
    usbInputTypeLabel.setColour (juce::Label::textColourId, juce::Colour (0xff707070));
    styleLabel (phantomLabel, juce::translate ("P48"), juce::Justification::centred);
    styleLabel (padLabel, juce::translate ("PAD"), juce::Justification::centredLeft);
    padLabel.setBorderSize (juce::BorderSize<int> (0));
    styleLabel (wirelessStatusLabel, {}, juce::Justification::centredLeft);
    wirelessStatusLabel.setBorderSize (juce::BorderSize<int> (0));
    wirelessStatusLabel.setColour (juce::Label::textColourId, juce::Colour (0xff8f8f8f));

    pairButton.setButtonText (juce::translate ("PAIR"));
    unpairButton.setButtonText (juce::translate ("UNPAIR"));
    searchingButton.setButtonText (juce::translate ("SEARCHING..."));
    turnOnButton.setButtonText (juce::translate ("TURN ON").toUpperCase());
    turnOffButton.setButtonText (juce::translate ("TURN OFF").toUpperCase());
    disconnectButton.setButtonText (juce::translate ("DISCONNECT").toUpperCase());
    styleTextButton (pairButton, juce::Colour (0xff2f6fd0));
    styleTextButton (unpairButton, juce::Colour (0xffff4747));
    styleTextButton (searchingButton, juce::Colour (0xff2f6fd0));
    styleTextButton (turnOnButton, juce::Colour (0xffbdff00));
    styleTextButton (turnOffButton, juce::Colour (0xffeb6a5e));
    styleTextButton (disconnectButton, juce::Colour (0xfffb4c41));
    styleTextButton (wirelessGainwiseButton, {});
    styleTextButton (wirelessPadButton, {});
    // A status display shaped like a button: it takes no clicks and has no listener.
    searchingButton.setInterceptsMouseClicks (false, false);

    for (auto* toggle : {phantomToggle.get(), padToggle.get(), hfBoostToggle.get()})
        toggle->onColour = audioPageAccent;

    MeterComponent::ColoursInfo meterColours;
    meterColours.background = juce::Colour (0xff282828);
    meterColours.track = juce::Colour (0xff282828);
    meter.colours.set (meterColours);
    meter.channelGap.set (2);
    meter.mergeChannels.set (true);

    for (juce::Button* b : std::initializer_list<juce::Button*>{phantomToggle.get(), padToggle.get(), hfBoostToggle.get(), &linkButton, &unlinkButton,
                                                                &wirelessGainwiseButton, &wirelessPadButton, &pairButton, &unpairButton,
                                                                &turnOnButton, &turnOffButton, &disconnectButton})
        b->addListener (this);

    addAndMakeVisible (levelPanel);
    addAndMakeVisible (meter);
    // addChildComponent keeps these hidden until bindSource and the update methods find that the
    // source needs them.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&inputTypeLabel, &inputTypeSelector, phantomToggle.get(), &phantomLabel, &linkButton,
                                                                      &unlinkButton, &wirelessStatusLabel, &wirelessPadButton, &wirelessGainwiseButton,
                                                                      &pairButton, &unpairButton, &searchingButton})
        addChildComponent (c);
    addAndMakeVisible (separator);
    // Later children lie in front in JUCE, so the order matters. The HF boost toggle has to follow
    // usbHpfPanel because resized places it inside that panel's bounds.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&processingPanel, &usbInputTypeLabel, &usbTypePanel, &updateRequiredOverlay,
                                                                      &usbHpfPanel, hfBoostToggle.get(), padToggle.get(), &padLabel, &turnOnButton,
                                                                      &turnOffButton, &disconnectButton})
        addChildComponent (c);

    lifetime.connect (active.changed, [this] (bool a)
                      { activeChanged (a); });
    // The record is looked up on each change instead of being captured, so this one connection
    // serves every source bound later. With nothing bound, the edit is dropped.
    lifetime.connect (levelPanel.value.changed, [this] (int v)
                      {
                                                                             if (auto* r = boundRecord())
                                                                                 r->level.set (v); });
    lifetime.connect (inputTypeSelector.type.changed, [this] (InputComboType t)
                      {
                                                                                   if (auto* r = boundRecord())
                                                                                       r->type.set (t); });
}

SourcePanel::~SourcePanel()
{
    // Following ends first, so a key or source change can't bind the page again during teardown.
    // boundKey and boundIndex stay as they were for the meter request below.
    deviceBinding.stopFollowing();
    sourceBinding.stopFollowing();
    lifetime.clear();
    // A panel destroyed while bound leaves no meter request behind.
    if (boundKey != emptySessionKey && boundIndex != noSource)
        setMeterBit (boundIndex, false);
}

// Null when no device is bound; callers check this before use, except bindSource, which has
// already turned an empty key into noSource.
ZantorInfo* SourcePanel::boundInfo()
{
    return boundKey == emptySessionKey ? nullptr : &session.getZantorInfo (boundKey);
}

// Null without a device or with an index outside the source array, noSource included. The pointer
// should be fetched afresh for each use, since the binding can change between calls.
ZantorInfo::AudioSource* SourcePanel::boundRecord()
{
    auto* info = boundInfo();
    if (info == nullptr || boundIndex < 0 || boundIndex >= ZantorInfo::numAudioSources)
        return nullptr;
    return &info->audioSources[(size_t)boundIndex];
}

// Asks for, or gives up, metering of one source on the device in boundKey. It must therefore run
// before boundKey moves on, or the bit would be cleared on the wrong device. Indices outside 0 to
// 63 are ignored.
void SourcePanel::setMeterBit (int index, bool on)
{
    if (boundKey == emptySessionKey || index < 0 || index >= 64)
        return;
    ZantorMetersClient::setMaskBit (session.findZantorMetersClient (boundKey).processingMeterMask, index, on);
}

// Both directions start from an unbound page. Going inactive then binds the empty key, which draws
// the unbound state; going active starts following the device key.
void SourcePanel::activeChanged (bool nowActive)
{
    processingPanel.active.set (nowActive);
    deviceBinding.stopFollowing();
    sourceBinding.stopFollowing();
    // Runs while boundKey still names the old device, so the meter request is withdrawn there.
    unbindSource();
    if (!nowActive)
    {
        bindDevice (emptySessionKey);
        return;
    }
    // The first callback lets go of the source while boundKey still names the device being left.
    // The second binds the device now in the key.
    deviceBinding.followKeyLeaving (
        deviceUID, [this]
        {
            sourceBinding.stopFollowing();
            unbindSource(); },
        [this] (BaseSessionInfo::UID k)
        { bindDevice (k); });
}

void SourcePanel::bindDevice (BaseSessionInfo::UID key)
{
    sourceBinding.stopFollowing();
    // Has to come before boundKey changes, since the meter bit belongs to the old device. After an
    // earlier unbind this does no meter work, because boundIndex is already noSource.
    unbindSource();
    boundKey = key;
    if (key == emptySessionKey)
    {
        bindSource (noSource);
        return;
    }
    // The same two steps one level down: changing the source releases the old index before the new
    // one is bound, with the device unchanged.
    sourceBinding.followKeyLeaving (
        selectedSource, [this]
        { unbindSource(); },
        [this] (SourceType s)
        { bindSource ((int)s); });
}

// Releases the source and hides the hosted USB controls, which bindSource shows only through
// usbHostedDeviceChanged. Calling it twice is harmless: the second call finds noSource and leaves
// the meter mask alone. Connections on sourceBinding are not dropped here.
void SourcePanel::unbindSource()
{
    usbTypePanel.pid.set (0);
    for (auto* c : std::initializer_list<juce::Component*>{&usbInputTypeLabel, &usbTypePanel, &usbHpfPanel, hfBoostToggle.get(), padToggle.get(), &padLabel})
        c->setVisible (false);

    if (boundIndex != noSource)
        setMeterBit (boundIndex, false);
    boundIndex = noSource;
}

// Puts a source on the page. It expects unbindSource to have run, because it sets a new meter bit
// without clearing an old one. The initial values are copied by hand after connecting, since a
// connection reports only later changes.
void SourcePanel::bindSource (int index)
{
    // Only a real source index binds; -1 (a cleared choice) and anything outside the 27
    // sources show the unbound page.
    if (index < 0 || index >= ZantorInfo::numAudioSources)
        index = noSource;
    if (boundKey == emptySessionKey)
        index = noSource;

    // Set before boundIndex, so if the new range makes the level panel change its value, the level
    // handler finds no record and the previous source's number can't end up in this one.
    levelPanel.range.set (sourceGainRange (index));
    levelPanel.offset.set (0);
    meter.stereo.set (audioSourceChannelCount (index) == 2);

    updateRequiredOverlay.setVisible (false);
    inputTypeLabel.setVisible (isCombo (index));
    inputTypeSelector.setVisible (isCombo (index));
    // Sources 5 and 6 have no processing page. With nothing bound the panel stays visible.
    processingPanel.setVisible (index != 5 && index != 6);

    if (index != noSource)
    {
        // Safe to dereference: an empty boundKey was turned into noSource above, so this branch
        // runs only with a device.
        auto& info = *boundInfo();
        auto& r = info.audioSources[(size_t)index];
        boundIndex = index;

        sourceBinding.connect (r.level.changed, [this] (int v)
                               { levelPanel.value.set (v); });
        levelPanel.value.set (r.level.get());
        // Linking is blocked while either flag is on, so the buttons are refreshed whenever one
        // changes.
        sourceBinding.connect (info.record.changed, [this] (bool)
                               { updateLinkButtons(); });
        sourceBinding.connect (info.live.changed, [this] (bool)
                               { updateLinkButtons(); });

        if (isCombo (index))
        {
            // The toggle follows the record without notifying. A notification would reach
            // buttonClicked, which inverts the record's value.
            sourceBinding.connect (r.p48.changed, [this] (bool on)
                                   { phantomToggle->setToggleState (on, juce::dontSendNotification); });
            sourceBinding.connect (r.type.changed, [this] (InputComboType t)
                                   { inputTypeChanged (t); });
            phantomToggle->setToggleState (r.p48.get(), juce::dontSendNotification);
            inputTypeChanged (r.type.get());
        }
        else if (isWireless (index))
        {
            auto& w = r.wireless;
            // State, type and connection each affect which wireless controls show, so any change
            // rebuilds the whole set. The battery and signal handlers below replace just their
            // icon.
            sourceBinding.connect (w.state.changed, [this, index] (WirelessDevice::PairingState)
                                   { updateWireless (index); });
            sourceBinding.connect (w.type.changed, [this, index] (WirelessMicrophoneType)
                                   { updateWireless (index); });
            sourceBinding.connect (w.connected.changed, [this, index] (bool)
                                   { updateWireless (index); });
            sourceBinding.connect (w.record.changed, [this] (bool on)
                                   {
                                                                          recording = on;
                                                                          repaint(); });
            sourceBinding.connect (w.batteryLevel.changed, [this] (int v)
                                   { setBatteryLevel (v); });
            sourceBinding.connect (w.signalQuality.changed, [this] (int v)
                                   { setSignalQuality (v); });
            sourceBinding.connect (w.pad.changed, [this] (bool on)
                                   { setWirelessPad (on); });
            sourceBinding.connect (w.gainwiseMode.changed, [this] (WirelessDevice::GainwiseMode m)
                                   { setWirelessGainwise ((int)m); });
            // These two need a first call here because updateWireless only shows or hides the
            // buttons and never sets their text. Battery, signal and recording need none, as
            // updateWireless reads them at the end of this method.
            setWirelessPad (w.pad.get());
            setWirelessGainwise ((int)w.gainwiseMode.get());
        }
        else if (isHostingUsb (index))
        {
            auto& u = r.usbHosting;
            sourceBinding.connect (u.pid.changed, [this] (uint16_t pid)
                                   { usbHostedDeviceChanged (pid); });
            sourceBinding.connect (u.updateRequired.changed, [this] (bool on)
                                   { updateRequiredOverlay.setVisible (on); });
            sourceBinding.connect (u.pad.changed, [this] (bool on)
                                   { padToggle->setToggleState (on, juce::dontSendNotification); });
            sourceBinding.connect (u.hfboost.changed, [this] (bool on)
                                   { hfBoostToggle->setToggleState (on, juce::dontSendNotification); });
            // Ties the panel's filter to this source's record for as long as sourceBinding holds
            // it.
            sourceBinding.link (u.hpf, usbHpfPanel.filter);
            usbHostedDeviceChanged (u.pid.get());
            updateRequiredOverlay.setVisible (u.updateRequired.get());
            padToggle->setToggleState (u.pad.get(), juce::dontSendNotification);
            hfBoostToggle->setToggleState (u.hfboost.get(), juce::dontSendNotification);
        }
        else if (index == 19)
        {
            sourceBinding.connect (info.btDiscover.changed, [this] (bool)
                                   { updateBluetooth(); });
            sourceBinding.connect (info.btDeviceName.changed, [this] (const juce::String&)
                                   { updateBluetooth(); });
            sourceBinding.connect (info.btDeviceAddress.changed, [this] (const juce::String&)
                                   { updateBluetooth(); });
        }
        setMeterBit (index, true);
    }

    // These run for every index, including noSource. Each hides its own controls when the source
    // is of another kind, which clears whatever the previous source left behind.
    updatePhantomPower();
    updateWireless (index);
    updateLinkButtons();
    updateBluetooth();
}

// Phantom power depends on the input type, so its visibility is worked out again along with the
// selector.
void SourcePanel::inputTypeChanged (InputComboType type)
{
    inputTypeSelector.type.set (type);
    updatePhantomPower();
    updateLinkButtons();
}

// Needs both a combo input and a type that takes phantom power; with no record bound, the toggle
// and its label are hidden.
void SourcePanel::updatePhantomPower()
{
    const auto* r = boundRecord();
    const auto show = r != nullptr && isCombo (boundIndex) && inputComboTypeTakesPhantomPower ((int)r->type.get());
    phantomToggle->setVisible (show);
    phantomLabel.setVisible (show);
}

void SourcePanel::updateLinkButtons()
{
    auto* info = boundInfo();
    if (info == nullptr || boundIndex == noSource)
    {
        for (auto* b : std::initializer_list<ZantorLinkButtonBase*>{&linkButton, &unlinkButton})
        {
            // The suffix is emptied as well, so no text from the previous source remains on the
            // hidden buttons.
            b->suffix.set ({});
            b->setVisible (false);
            b->setEnabled (false);
        }
        return;
    }

    // Source 1 gives " 1-2", source 8 gives " HDMI", and other kinds give an empty suffix, their
    // buttons being hidden anyway.
    const juce::String suffix = isCombo (boundIndex) ? " 1-2" : isHdmi (boundIndex) ? " HDMI"
                                                                                    : "";
    const auto enabled = !info->record.get() && !info->live.get();
    linkButton.suffix.set (suffix);
    unlinkButton.suffix.set (suffix);
    linkButton.setVisible (isMonoPairMember (boundIndex));
    unlinkButton.setVisible (isStereoPair (boundIndex));
    // keepOpen is raised just around the two setEnabled calls and ends false, whatever it held
    // before.
    keepOpen.set (true);
    linkButton.setEnabled (enabled);
    unlinkButton.setEnabled (enabled);
    keepOpen.set (false);
}

// Rebuilds the wireless display from nothing: everything is cleared and hidden, then the current
// state shows its part. The index comes from the handler's capture and must match boundIndex, so a
// call for another source leaves the display empty.
void SourcePanel::updateWireless (int index)
{
    recording = false;
    batteryIcon.reset();
    signalIcon.reset();
    for (auto* c : std::initializer_list<juce::Component*>{&pairButton, &searchingButton, &unpairButton, &wirelessStatusLabel, &wirelessGainwiseButton,
                                                           &wirelessPadButton})
        c->setVisible (false);

    const auto* r = boundRecord();
    if (r == nullptr || !isWireless (index) || index != boundIndex)
    {
        wirelessStatusLabel.setText ({}, juce::dontSendNotification);
        repaint();
        return;
    }

    const auto& w = r->wireless;
    switch ((int)w.state.get())
    {
    case 0:
        pairButton.setVisible (true);
        break;
    case 1:
        searchingButton.setVisible (true);
        break;
    case 2:
        unpairButton.setVisible (true);
        wirelessStatusLabel.setVisible (true);
        // Icons and the recording dot are filled in only when connected; otherwise they keep the
        // cleared values from the top of this method.
        if (w.connected.get())
        {
            const auto type = (int)w.type.get();
            wirelessStatusLabel.setText (wirelessTypeText (type), juce::dontSendNotification);
            recording = w.record.get();
            batteryIcon = makeBatteryIcon (w.batteryLevel.get());
            signalIcon = makeSignalStrengthIcon (w.signalQuality.get());
            // Types 1 to 3 get the gainwise button, type 0 the pad button and type 4 neither. The
            // two buttons share one position in resized, so they must not show together.
            wirelessGainwiseButton.setVisible (type >= 1 && type <= 3);
            wirelessPadButton.setVisible (type == 0);
        }
        else
        {
            wirelessStatusLabel.setText (juce::translate ("DISCONNECTED"), juce::dontSendNotification);
        }
        break;
    default:
        // A state outside the table shows nothing but the empty status.
        wirelessStatusLabel.setText ({}, juce::dontSendNotification);
        break;
    }
    repaint();
}

void SourcePanel::setBatteryLevel (int level)
{
    batteryIcon = makeBatteryIcon (level);
    repaint();
}

void SourcePanel::setSignalQuality (int level)
{
    signalIcon = makeSignalStrengthIcon (level);
    repaint();
}

void SourcePanel::setWirelessPad (bool on)
{
    wirelessPadButton.setButtonText (juce::String ("PAD: ") + (on ? "ON" : "OFF"));
    const juce::Colour c (on ? 0xff1fd6ef : 0xff6f6f6f);
    wirelessPadButton.setColour (juce::TextButton::textColourOffId, c);
    wirelessPadButton.setColour (juce::TextButton::textColourOnId, c);
}

// Modes 0 and 1 are drawn in the accent colour; any other value reads as off and is greyed.
void SourcePanel::setWirelessGainwise (int mode)
{
    const char* text = mode == 0 ? "Gainwise: Auto" : mode == 1 ? "Gainwise: Dynamic"
                                                                : "Gainwise: Off";
    wirelessGainwiseButton.setButtonText (juce::translate (text).toUpperCase());
    const juce::Colour c (mode == 0 || mode == 1 ? 0xff1fd6ef : 0xff6f6f6f);
    wirelessGainwiseButton.setColour (juce::TextButton::textColourOffId, c);
    wirelessGainwiseButton.setColour (juce::TextButton::textColourOnId, c);
}

// Adapts the page to the hosted microphone. A pid of 0 means none is hosted: the range is -24 to 0
// and the meter is stereo. Any other pid gives 0 to 41 and a mono meter.
void SourcePanel::usbHostedDeviceChanged (uint16_t pid)
{
    levelPanel.range.set (pid != 0 ? std::pair<int, int> (0, 41) : std::pair<int, int> (-24, 0));
    meter.stereo.set (pid == 0);
    const auto* model = findModel (pid);
    // A pid that findModel doesn't know gets no offset, but keeps the hosted range and the type
    // panel.
    levelPanel.offset.set (model != nullptr ? model->hostedLevelOffset : 0);
    usbTypePanel.pid.set (pid);
    usbInputTypeLabel.setVisible (pid != 0);
    usbTypePanel.setVisible (pid != 0);

    // The hosted microphone's own fixed corners: 75 Hz and 150 Hz, or a single 60 Hz.
    const int corners = switcherHighPassCorners (pid);
    // A count of 2 selects the 75 and 150 Hz pair, 1 selects 60 Hz, and 0 hides the panel with
    // both flags false.
    usbHpfPanel.setVisible (corners > 0);
    usbHpfPanel.has150Hz.set (corners == 2);
    usbHpfPanel.sixtyHz.set (corners == 1);
    hfBoostToggle->setVisible (modelHas (pid, ModelFeature::hostedHfBoost));
    const bool pad = modelHas (pid, ModelFeature::hostedPad);
    padToggle->setVisible (pad);
    padLabel.setVisible (pad);
}

// Shows one Bluetooth state at a time and is rebuilt in full on each change. For sources other
// than 19 it leaves the text empty, and paint then draws nothing.
void SourcePanel::updateBluetooth()
{
    bluetoothText.clear();
    bluetoothText.setJustification (juce::Justification::centred);
    for (auto* b : {&turnOnButton, &turnOffButton, &disconnectButton})
        b->setVisible (false);

    auto* info = boundInfo();
    if (info != nullptr && boundIndex == 19)
    {
        const auto font = getZantorFontWithPointHeight (14.0f);
        const juce::Colour grey (0xff6c6c6c);
        const auto headed = [&] (const char* heading, const juce::String& value)
        {
            bluetoothText.append (juce::translate (heading).toUpperCase(), font, grey);
            bluetoothText.append ("\n", font, grey);
            bluetoothText.append (value, font, juce::Colours::white);
        };

        // The order sets the priority: address, then name, then discoverable, then off. With a
        // name set and discovery still on, the page shows the paired device and offers only
        // disconnect.
        if (info->btDeviceAddress.get().isNotEmpty())
            headed ("PIN CODE", info->btDeviceAddress.get());
        else if (info->btDeviceName.get().isNotEmpty())
        {
            headed ("PAIRED TO", info->btDeviceName.get());
            disconnectButton.setVisible (true);
        }
        else if (info->btDiscover.get())
        {
            headed ("NOW DISCOVERABLE AS", session.getDeviceState (boundKey).name.get());
            turnOffButton.setVisible (true);
        }
        else
        {
            bluetoothText.append (juce::translate ("BLUETOOTH IS OFF").toUpperCase(), font, grey);
            turnOnButton.setVisible (true);
        }
    }
    repaint();
}

// Skips the write when the source is already selected. A real change goes through selectedSource,
// so this page and others that share the property follow it.
void SourcePanel::select (int index)
{
    if ((int)selectedSource.get() != index)
        selectedSource.set (SourceType (index));
}

// Writes to the bound record or to the switcher's info and leaves the display to the change
// handlers. A click with nothing bound is ignored.
void SourcePanel::buttonClicked (juce::Button* button)
{
    auto* info = boundInfo();
    auto* r = boundRecord();
    if (info == nullptr || r == nullptr)
        return;
    // Copied because linking and selecting can rebind the page and change boundIndex before the
    // branches below are done with it.
    const auto i = boundIndex;

    if (button == phantomToggle.get())
        r->p48.set (!r->p48.get());
    else if (button == &linkButton)
    {
        // Linking moves the selection to the pair's stereo index: 0 or 1 goes to 2, and HDMI 11
        // goes to 9 + 3 * ((11 - 7) / 3) = 12.
        r->link();
        if (i == 0 || i == 1)
            select (2);
        else if (isHdmi (i))
            select (9 + 3 * ((i - 7) / 3));
    }
    else if (button == &unlinkButton)
    {
        // Unlinking moves to the first member: 2 goes to 0, and HDMI 12 goes to 7 + 3 * ((12 - 7)
        // / 3) = 10. A source that is already the first member stays selected.
        r->unlink();
        if (i == 1 || i == 2)
            select (0);
        else if (isHdmi (i) && (i - 7) % 3 != 0)
            select (7 + 3 * ((i - 7) / 3));
    }
    else if (button == &pairButton)
        r->wireless.state.set (WirelessDevice::pairing);
    else if (button == &unpairButton)
        r->wireless.state.set (WirelessDevice::notPaired);
    else if (button == &wirelessPadButton)
        r->wireless.pad.set (!r->wireless.pad.get());
    else if (button == &wirelessGainwiseButton)
    {
        // Cycles auto, dynamic, off and back to auto; any value other than 0 or 1 also returns to
        // auto.
        const auto m = (int)r->wireless.gainwiseMode.get();
        r->wireless.gainwiseMode.set (WirelessDevice::GainwiseMode (m == 0 ? 1 : m == 1 ? 2
                                                                                        : 0));
    }
    else if (button == padToggle.get())
        r->usbHosting.pad.set (!r->usbHosting.pad.get());
    else if (button == hfBoostToggle.get())
        r->usbHosting.hfboost.set (!r->usbHosting.hfboost.get());
    else if (button == &turnOnButton)
        info->btDiscover.set (true);
    else if (button == &turnOffButton)
        info->btDiscover.set (false);
    else if (button == &disconnectButton)
        info->btUnpair();
}

// Draws what has no component of its own, at positions that must match resized.
void SourcePanel::paint (juce::Graphics& g)
{
    const auto L = juce::jmin (getWidth(), 248);

    // The level scale under the meter.
    {
        // At full height the meter ends at 20 + 100 + 9 + 6 = 135, so 137 leaves a gap of two
        // pixels. A change to those heights in resized has to be carried over here.
        const int y = 137, left = 37, right = L - 37;
        g.setColour (juce::Colour (0xff3a3a3a));
        g.fillRect (left, y, 86, 2);
        g.setColour (juce::Colour (0xffcbfd50));
        g.drawRect (125, y, 3, 5, 1);
        g.fillRect (128, y, 24, 2);
        g.fillRect (152, y, 2, 5);
        g.fillRect (154, y, 23, 2);
        g.fillRect (177, y, 2, 5);
        g.setColour (juce::Colour (0xffbc362e));
        // Only the red end adapts to the width: at 248, right is 211 and the bar is 30 wide. In a
        // narrow panel the clamp prevents a negative width.
        g.fillRect (181, y, juce::jmax (0, right - 181), 2);
    }

    // Wireless indicators, right-aligned in the status row.
    if (wirelessStatusLabel.isVisible())
    {
        // Slots are cut from the right edge. With the row ending at 211, signal takes 193 to 211,
        // battery 163 to 185 and the dot 140 to 155. The signal slot is reserved even without an
        // icon, but a missing battery icon gives up its slot and the dot moves right.
        auto row = wirelessStatusLabel.getBounds();
        const auto signalSlot = row.removeFromRight (18);
        if (signalIcon != nullptr)
            signalIcon->drawAt (g, (float)signalSlot.getCentreX() - 9.0f, (float)signalSlot.getCentreY() - 7.0f, 1.0f);
        row.removeFromRight (8);
        if (batteryIcon != nullptr)
        {
            const auto slot = row.removeFromRight (22);
            batteryIcon->drawAt (g, (float)slot.getX(), (float)slot.getCentreY() - 7.0f, 1.0f);
        }
        row.removeFromRight (8);
        if (recording)
        {
            const auto dot = row.removeFromRight (15).withSizeKeepingCentre (15, 15).toFloat();
            g.setColour (juce::Colours::black);
            g.fillEllipse (dot);
            g.setColour (juce::Colour (0xffff3535));
            // Inset by two pixels, so the black ellipse underneath shows as a ring.
            g.fillEllipse (dot.reduced (2.0f));
        }
    }

    if (searchingButton.isVisible())
    {
        g.setFont (getZantorFontWithPointHeight (13.0f));
        g.setColour (juce::Colour (0xffb7b7b7));
        g.drawMultiLineText (juce::translate ("TURN ON TX AND PRESS\n POWER BUTTON TO PAIR"), 37, 194, 173, juce::Justification::centred, 0.0f);
    }

    // Offset by the toggle's width of 22 plus a gap of 6.
    if (hfBoostToggle->isVisible() && hfBoostIcon != nullptr)
        hfBoostIcon->drawWithin (g, hfBoostToggle->getBounds().translated (28, 0).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    // Ends at 217, above the Bluetooth buttons, which start at 240 when the panel is tall enough.
    if (bluetoothText.getText().isNotEmpty())
        bluetoothText.draw (g, juce::Rectangle<float> (0.0f, 177.0f, 248.0f, 40.0f));
}

// Lays out a left column of at most 248 pixels and gives the rest to the processing panel.
// Controls for different kinds of source share positions, which works because binding shows only
// the ones that belong together.
void SourcePanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto L = juce::jmin (w, 248);
    updateRequiredOverlay.setBounds (0, 0, w, h);

    int y = 0;
    // Hands out vertical strips and shrinks them once the height runs out. With a height of 150,
    // the 35 pixel gap after the meter gets 15, and every later strip starts at 150 with no
    // height.
    const auto take = [&] (int size)
    {
        const auto got = juce::jmin (size, juce::jmax (0, h - y));
        const auto top = y;
        y += got;
        return std::pair<int, int> (top, got);
    };
    const auto centred = [L] (int width)
    { return (L - width) / 2; };

    take (20);
    auto [levelY, levelH] = take (100);
    levelPanel.setBounds (centred (176), levelY, 176, levelH);
    take (9);
    auto [meterY, meterH] = take (6);
    meter.setBounds (centred (173), meterY, 173, meterH);
    take (35);
    auto [statusY, statusH] = take (16);
    wirelessStatusLabel.setBounds (centred (175), statusY, 175, statusH);
    inputTypeLabel.setBounds (0, statusY, L, statusH);
    usbInputTypeLabel.setBounds (0, statusY, L, statusH);
    take (14);
    auto [typeY, typeH] = take (29);
    for (auto* c : std::initializer_list<juce::Component*>{&inputTypeSelector, &usbTypePanel, &wirelessPadButton, &wirelessGainwiseButton})
        c->setBounds (centred (173), typeY, 173, typeH);

    // Measured from the type row, 200 + 40 = 240 at full height, without going through take, so
    // its height needs its own clamp.
    const auto buttonY = typeY + 40;
    const auto buttonH = juce::jmin (29, juce::jmax (0, h - buttonY));
    for (auto* c : std::initializer_list<juce::Component*>{&linkButton, &unlinkButton, &pairButton, &unpairButton, &searchingButton, &turnOnButton,
                                                           &turnOffButton, &disconnectButton})
        c->setBounds (centred (173), buttonY, 173, buttonH);

    const auto T = juce::jmax (L - 74, 0);
    const auto hpfY = typeY + typeH + 18;
    usbHpfPanel.setBounds (37, hpfY, T, 22);
    hfBoostToggle->setBounds (37 + juce::jmin (T, 117), hpfY, 22, 22);
    // Centres the toggle, gap and label as one group of 22 + 6 + 37 = 65. With T at 174 it starts
    // at 37 + 54 = 91.
    const auto phantomX = 37 + (T - 65) / 2;
    phantomToggle->setBounds (phantomX, hpfY + 35, 22, 22);
    phantomLabel.setBounds (phantomX + 28, hpfY + 35, 37, 22);
    padToggle->setBounds (37, hpfY + 22 + 6, 22, 22);
    padLabel.setBounds (65, hpfY + 22 + 6, juce::jmax (0, T - 28), 22);

    // At a width of 248 or less the column fills the panel, and both the separator and the
    // processing panel get zero width.
    separator.setBounds (L, 0, juce::jmin (w - L, 2), h);
    processingPanel.setBounds (L + 2, 0, juce::jmax (0, w - L - 2), h);
}
} // namespace zantor_audio
