/*
 * Keeps three labels in step with one pairing slot of the receiver named by deviceKey. A key
 * change leads to bindDevice, which follows the pairing states of both slots; a change in either,
 * a device list change or the timer ends in update(), which works the row out again from the
 * session. A click only sets the slot's pairing state, and the labels catch up through that same
 * path. pairingStateOf looks the receiver up afresh on each call, so one that has gone is noticed.
 */
#include "ui/wireless/WirelessTxPairing.h"

#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
const juce::Colour pairingGrey (0xff656565u);
const juce::Colour pairingActionBlue (0xff4681cdu);
} // namespace

juce::String wirelessTransmitterProductName (uint16_t typeId)
{
    return familyNameOf (typeId);
}

WirelessTxPairing::WirelessTxPairing (Session& s, int slot)
    : session (s)
    , transmitterSlot (slot)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto font = AppFonts::getFontWithPointHeight (17.0f, 0);
    // Slots count from 0 in the code and from 1 on screen: slot 0 reads "TX1:".
    slotLabel.setText (juce::String::formatted ("TX%d:", transmitterSlot + 1), juce::dontSendNotification);
    slotLabel.setColour (juce::Label::textColourId, pairingGrey);
    slotLabel.setFont (font);
    slotLabel.setJustificationType (juce::Justification::centredLeft);
    // The labels stay out of the accessibility tree because update() puts their texts together in
    // the row's own description.
    slotLabel.setAccessible (false);
    addAndMakeVisible (slotLabel);

    statusLabel.setFont (font);
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    // A scale of 1 forbids squeezing the letters, so a long transmitter name is cut short instead
    // of narrowed.
    statusLabel.setMinimumHorizontalScale (1.0f);
    statusLabel.setAccessible (false);
    addAndMakeVisible (statusLabel);

    actionLabel.addMouseListener (this, false);
    actionLabel.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    actionLabel.setJustificationType (juce::Justification::centredLeft);
    actionLabel.setColour (juce::Label::textColourId, pairingActionBlue);
    actionLabel.setAccessible (false);
    addAndMakeVisible (actionLabel);

    pairingBinding.followKeyChanges (deviceKey, [this] (UID key)
                                     { bindDevice (key); });
    lifetime.connect (session.deviceListChanged, [this] (UID)
                      { onDeviceListChanged(); });
}

WirelessTxPairing::~WirelessTxPairing()
{
    // The timer and the callbacks use this object and its labels, so they are stopped before the
    // members are destroyed.
    stopTimer();
    lifetime.clear();
    pairingBinding.stopFollowing();
}

Property_Base<WirelessDevice::PairingState>* WirelessTxPairing::pairingStateOf (int slot)
{
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return nullptr;
    auto& record = session.getDeviceState (key);
    // An unknown receiver yields the record every caller shares: never read it as this one's.
    if (record.uid != key)
        return nullptr;
    return slot == 0 ? &record.wireless.pairingState1 : &record.wireless.pairingState2;
}

void WirelessTxPairing::bindDevice (UID key)
{
    // The former receiver's states are dropped even when the new key is empty, so they can no
    // longer redraw this row.
    pairingBinding.clear();
    if (key == emptySessionKey)
        return;
    // Must be set before update() runs: it selects the wording and whether a paired slot offers an
    // action.
    isLumeo = key.deviceClass == DeviceClass::lumeoRx;
    auto& w = session.getWirelessState (key);
    // Both slots are followed because the other one's pairing switches this row's action off.
    for (auto* state : {&w.pairingState1, &w.pairingState2})
        pairingBinding.follow (*state, [this] (WirelessDevice::PairingState)
                               { update(); });
    update();
}

void WirelessTxPairing::onDeviceListChanged()
{
    const auto key = deviceKey.get();
    // The uid comparison catches a receiver the session no longer knows, for which it returns a
    // record with a different uid.
    if (key == emptySessionKey || session.getDeviceState (key).uid != key)
    {
        stopTimer();
        return;
    }
    update();
    // The transmitter's name and type id are not followed by a binding; the half-second refresh
    // picks up their changes.
    startTimer (500);
}

void WirelessTxPairing::update()
{
    const auto key = deviceKey.get();
    auto* own = pairingStateOf (transmitterSlot);
    auto* other = pairingStateOf (1 - transmitterSlot);
    if (own == nullptr || other == nullptr)
        return;

    // The transmitter has a slot of its own: class 19 or 20 with the receiver's id.
    const auto txClass = (uint32_t)(DeviceClass::relayedTx1 + (uint32_t)transmitterSlot);
    bool found = false;
    juce::String transmitterText = juce::translate ("Disconnected");
    for (const auto& k : session.getConnectedDeviceKeys())
    {
        // Matching the id as well as the class keeps out a transmitter that belongs to another
        // connected receiver.
        if (k.deviceClass != txClass || k.id != key.id)
            continue;
        found = true;
        auto& tx = session.getDeviceState (k);
        transmitterText = tx.name.get().isNotEmpty() ? tx.name.get() : wirelessTransmitterProductName (tx.wireless.transmitterTypeId.get());
        break;
    }

    const auto state = (int)own->get();
    const auto notConnected = isLumeo ? juce::String ("Not Connected") : juce::String ("Not Paired");
    switch (state)
    {
    case WirelessDevice::notPaired:
        actionLabel.setText (juce::translate (isLumeo ? "Re-Pair" : "Pair"), juce::dontSendNotification);
        statusLabel.setText (juce::translate (notConnected), juce::dontSendNotification);
        statusLabel.setColour (juce::Label::textColourId, pairingGrey);
        actionLabel.setVisible (true);
        break;
    case WirelessDevice::pairing:
        actionLabel.setText (juce::translate ("Pairing..."), juce::dontSendNotification);
        statusLabel.setText (notConnected, juce::dontSendNotification);
        statusLabel.setColour (juce::Label::textColourId, pairingGrey);
        actionLabel.setVisible (true);
        break;
    case WirelessDevice::paired:
        actionLabel.setText (juce::translate ("Unpair"), juce::dontSendNotification);
        statusLabel.setText (transmitterText, juce::dontSendNotification);
        // Paired does not mean connected: a paired slot whose transmitter is not in the list shows
        // "Disconnected" in grey, while a connected one shows its name in white.
        statusLabel.setColour (juce::Label::textColourId, found ? juce::Colours::white : pairingGrey);
        actionLabel.setVisible (!isLumeo);
        break;
    default:
        // A state the unit should never report: the row keeps what it showed.
        break;
    }

    // While the other slot pairs, this one offers nothing.
    const bool otherPairing = (int)other->get() == WirelessDevice::pairing;
    actionLabel.removeMouseListener (this);
    actionLabel.setEnabled (false);
    if (!otherPairing)
    {
        actionLabel.addMouseListener (this, false);
        actionLabel.setEnabled (true);
    }
    else if (isLumeo)
    {
        // Has to come after the switch, whose text for this slot's own state it replaces.
        actionLabel.setText (juce::translate ("Pairing..."), juce::dontSendNotification);
    }

    setDescription (slotLabel.getText() + " " + statusLabel.getText() + " " + juce::translate ("Click to") + " " + actionLabel.getText());
}

void WirelessTxPairing::mouseDown (const juce::MouseEvent& e)
{
    // Clicks on the row's own background arrive here too, so the source is checked.
    if (e.eventComponent != &actionLabel || !actionLabel.isEnabled())
        return;
    auto* own = pairingStateOf (transmitterSlot);
    if (own == nullptr)
        return;
    // One click serves three actions: from notPaired it starts pairing, and from pairing or paired
    // it returns to notPaired, which cancels or unpairs.
    own->set (own->get() == WirelessDevice::notPaired ? WirelessDevice::pairing : WirelessDevice::notPaired);
}

void WirelessTxPairing::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
}

void WirelessTxPairing::resized()
{
    const int w = getWidth(), h = getHeight();
    // Trims each label to the row and never gives a negative size. In a row 30 wide and 40 high,
    // the slot label gets 30 by 13, and the action label, starting at y 51, gets height 0.
    auto cut = [w, h] (int x, int y, int width, int height)
    { return juce::Rectangle<int> (x, y, juce::jmax (0, juce::jmin (width, w - x)), juce::jmax (0, juce::jmin (height, h - y))); };
    slotLabel.setBounds (cut (0, 27, 45, 21));
    statusLabel.setBounds (cut (45, 27, w - 45, 21));
    actionLabel.setBounds (cut (45, 51, w - 45, 20));
}
