#include "devices/wireless/WirelessPairing.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDeviceLease.h"

WirelessPairing::WirelessPairing (WirelessDevice* receiver_, bool* applying)
    : receiver (receiver_)
    , applyingFlag (applying)
{
    handlers.emplace_back (pairingState1.changed.connect ([this] (WirelessDevice::PairingState s)
                                                          { stateChanged (s, false); }));
    handlers.emplace_back (pairingState2.changed.connect ([this] (WirelessDevice::PairingState s)
                                                          { stateChanged (s, true); }));
}

bool WirelessPairing::writePairingState (uint8_t state, bool secondPosition)
{
    pairingPending = true;
    if (state == WirelessDevice::paired)
        return true;
    return receiver->writeParameterByte (secondPosition ? secondPositionParameter : firstPositionParameter, state);
}

bool WirelessPairing::readPairingState (uint8_t& output, bool secondPosition)
{
    return receiver->readParameter (secondPosition ? secondPositionParameter : firstPositionParameter, &output, 1);
}

void WirelessPairing::stateChanged (WirelessDevice::PairingState state, bool secondPosition)
{
    if (*applyingFlag)
        return;
    writePairingState ((uint8_t)state, secondPosition);
}

bool WirelessPairing::refreshPairing (bool synchronous)
{
    uint8_t first = 0, second = 0;
    if (!readPairingState (first, false) || !readPairingState (second, true))
        return false;
    if (synchronous)
        receiver->applyUnitValue ([this, first, second]
                                  { deliver (first, second); });
    else
        receiver->postToMessageThread ([this, first, second]
                                       { deliver (first, second); });
    return true;
}

void WirelessPairing::deliver (uint8_t first, uint8_t second)
{
    if (pairingPending.exchange (false))
        return;
    const WirelessDevice::ScopedFlag applying (applyingFlag);
    pairingState1.set ((WirelessDevice::PairingState)first);
    pairingState2.set ((WirelessDevice::PairingState)second);
}

//==============================================================================
LumeoPairing::LumeoPairing (WirelessDevice* receiver_, bool* applying)
    : receiver (receiver_)
    , applyingFlag (applying)
{
    for (auto* state : {&pairingState1, &pairingState2})
        handlers.emplace_back (state->changed.connect ([this] (WirelessDevice::PairingState s)
                                                       {
                                                           if (!*applyingFlag)
                                                               startLumeoPairing ((uint8_t)s); }));
}

void LumeoPairing::startLumeoPairing (uint8_t state)
{
    if (state != WirelessDevice::pairing)
        return;

    const auto id = receiver->unitId();
    HidDeviceLease lease (receiver->hidDevices, id);
    for (uint8_t step : {uint8_t (0x05), uint8_t (0x03)})
    {
        uint8_t request[16] = {pairingCommand, step};
        uint8_t reply[16] = {};
        // Whether the receiver answered is not used: its state shows in the next polls.
        hidTransact (WirelessDevice::commandReportId, pairingCommand, request, sizeof (request), reply, sizeof (reply), id,
                     receiver->hidDevices, true, replyTimeoutMs);
    }
}
