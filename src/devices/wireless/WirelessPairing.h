#pragma once

#include "devices/WirelessDevice.h"

#include <atomic>
#include <vector>

/** Pairing of a receiver's two transmitter positions kept in parameters 24 and 25: "Pair"
    writes 1, "Unpair" writes 0; state 2 (paired) is only ever reported by the receiver. The
    first poll result after a write is dropped. */
class WirelessPairing
{
public:
    static constexpr uint8_t firstPositionParameter = 24;
    static constexpr uint8_t secondPositionParameter = 25;

    WirelessPairing (WirelessDevice* receiver, bool* applyingFlag);

    Property_Base<WirelessDevice::PairingState> pairingState1{WirelessDevice::notPaired};
    Property_Base<WirelessDevice::PairingState> pairingState2{WirelessDevice::notPaired};
    std::atomic<bool> pairingPending{false};

    /** Sets the pending flag; writes any state but 2 (which is not sent: true). */
    bool writePairingState (uint8_t state, bool secondPosition);
    /** Reads parameter 25 (second position) or 24. */
    bool readPairingState (uint8_t& output, bool secondPosition);
    /** Reads 24 then 25; delivers both (posted unless synchronous) when both were read. */
    bool refreshPairing (bool synchronous);

private:
    void deliver (uint8_t first, uint8_t second);
    void stateChanged (WirelessDevice::PairingState state, bool secondPosition);

    WirelessDevice* receiver;
    bool* applyingFlag;
    std::vector<sigslot::scoped_connection> handlers;
};

/** Pairing of the Lumeo receiver: a change of either position to 1 sends two commands on
    report 1 ("M" 5, then "M" 3); the receiver model sets the states itself. */
class LumeoPairing
{
public:
    static constexpr uint8_t pairingCommand = 0x4D;
    static constexpr uint32_t replyTimeoutMs = 250;

    LumeoPairing (WirelessDevice* receiver, bool* applyingFlag);

    Property_Base<WirelessDevice::PairingState> pairingState1{WirelessDevice::notPaired};
    Property_Base<WirelessDevice::PairingState> pairingState2{WirelessDevice::notPaired};

    /** For state 1 sends the two pairing commands, each under its own transaction. */
    void startLumeoPairing (uint8_t state);

private:
    WirelessDevice* receiver;
    bool* applyingFlag;
    std::vector<sigslot::scoped_connection> handlers;
};
