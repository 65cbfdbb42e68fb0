#include "devices/wireless/WirelessAddressing.h"

bool writeAddressedParameter (WirelessDevice& unit, uint8_t parameter, uint8_t index, uint8_t value, bool swapped)
{
    return swapped ? unit.writeParameterByte (index, value, parameter) : unit.writeParameterByte (parameter, value, index);
}

bool writeAddressedParameter (WirelessDevice& unit, const WirelessAddress& address, uint8_t value)
{
    return writeAddressedParameter (unit, address.parameter, address.index, value, address.swapped);
}

bool readAddressedParameter (WirelessDevice& unit, const WirelessAddress& address, uint8_t& value)
{
    // A relayed transmitter's parameter p is read through the forwarding parameter i:
    // [i][1][p]; [p][1][i] would read one of the receiver's own parameters instead.
    if (address.swapped)
        return unit.readParameter (address.index, &value, 1, address.parameter);
    return unit.readParameter (address.parameter, &value, 1, address.index);
}
