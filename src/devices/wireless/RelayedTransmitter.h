#pragma once

#include "sync/Property.h"

class WirelessTxDevice;

/** What a receiver needs of each of the two transmitters it relays (the transmitter object
    seen through the receiver implements it). The receiver polls them from its own poll
    thread and sets connected on the message thread. */
class RelayedTransmitter
{
public:
    virtual ~RelayedTransmitter() = default;

    /** The transmitter object itself (its commsTarget follows the receiver's). */
    virtual WirelessTxDevice& transmitter() = 0;
    /** The status poll through the receiver (its refreshFromDevice); true when answered. */
    virtual bool refreshStatus (bool synchronous) = 0;
    /** Reads the transmitter's name through the receiver; true when read. */
    virtual bool readTransmitterName() = 0;
    /** The status question of receivers without output parameters of their own. */
    virtual bool refreshLumeoStatus() = 0;

    /** The transmitter answered the receiver's last poll. */
    Property_Base<bool> connected{false};
};
