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
    return unit.readParameter (address.parameter, &value, 1, address.index);
}
