#pragma once

// The row of one of a receiver's two transmitter slots (TX1, TX2): whether a transmitter is
// paired and connected, its name, and the action that pairs, cancels pairing or unpairs.
// The settings container shows two of these beside the header of the Ostrel and Lumeo
// receivers, and of the Varnel and Pellan3 receivers while they are out of their charging
// case. The row reads the receiver's pairing states, finds the transmitter among the
// session's connected devices (its own slot, class 19 or 20 with the receiver's id), and
// only a click writes: the slot's pairing state, which the receiver object sends.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "devices/WirelessDevice.h"
#include "sync/Property.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Session;

/** Returns the product name of a transmitter type id (its USB product id) for a
    transmitter without a name of its own; empty for an unknown type. */
juce::String wirelessTransmitterProductName (uint16_t typeId);

class WirelessTxPairing : public juce::Component,
                          private juce::Timer
{
public:
    using UID = BaseSessionInfo::UID;

    /** `transmitterSlot` is 0 for TX1 and 1 for TX2. */
    WirelessTxPairing (Session& session, int transmitterSlot);
    ~WirelessTxPairing() override;

    /** The receiver; the no-device key leaves the row unbound. */
    Property_Base<UID> deviceKey{emptySessionKey};

    /** Returns the transmitter slot given to the constructor. */
    int getTransmitterSlot() const noexcept { return transmitterSlot; }

    /** Follows the receiver's two pairing states. */
    void bindDevice (UID key);
    /** Keeps the refresh timer running while the receiver is known. */
    void onDeviceListChanged();
    /** Shows the slot's state, the transmitter's name and the action. */
    void update();

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Label& getSlotLabel() noexcept { return slotLabel; }
    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    juce::Label& getActionLabel() noexcept { return actionLabel; }
    bool isRefreshing() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override { update(); }
    Property_Base<WirelessDevice::PairingState>* pairingStateOf (int slot);

    Session& session;
    const int transmitterSlot;
    bool isLumeo = false;
    juce::Label slotLabel, statusLabel, actionLabel;
    RecordBinding pairingBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessTxPairing)
};
