#include "devices/wireless/WirelessSingleValueSettings.h"

using WirelessSetting::connectWriter;

namespace
{
std::function<bool (uint8_t&)> byteReader (WirelessDevice* unit, WirelessAddress address)
{
    return [unit, address] (uint8_t& v)
    { return readAddressedParameter (*unit, address, v); };
}
} // namespace

//==============================================================================
WirelessBackLight::WirelessBackLight (WirelessDevice* unit_, bool* applying)
    : unit (unit_)
    , applyingFlag (applying)
{
    writer = connectWriter<uint8_t> (backlight, applyingFlag, &backlightPending, [this] (uint8_t v)
                                     { unit->writeParameterByte (parameterId, v); });
}

bool WirelessBackLight::refreshBacklight (bool synchronous)
{
    return WirelessSetting::refreshThroughPending<uint8_t> (*unit, backlight, backlightPending, synchronous,
                                                            byteReader (unit, {parameterId}));
}

bool WirelessBackLight::readBacklight (uint8_t& value)
{
    return unit->readParameter (parameterId, &value, 1);
}

bool WirelessBackLight::writeBacklight (uint8_t value)
{
    backlightPending = true;
    return unit->writeParameterByte (parameterId, value);
}

//==============================================================================
WirelessSafetyChannel::WirelessSafetyChannel (WirelessDevice* unit_, bool* applying)
    : unit (unit_)
    , applyingFlag (applying)
{
    writer = connectWriter<uint8_t> (safetyChannel, applyingFlag, &safetyChannelPending, [this] (uint8_t v)
                                     { unit->writeParameterByte (parameterId, v); });
}

bool WirelessSafetyChannel::refreshSafetyChannel()
{
    return WirelessSetting::refreshNow<uint8_t> (*unit, safetyChannel, byteReader (unit, {parameterId}));
}

bool WirelessSafetyChannel::pollSafetyChannel (bool synchronous)
{
    return WirelessSetting::refreshThroughPending<uint8_t> (*unit, safetyChannel, safetyChannelPending, synchronous,
                                                            byteReader (unit, {parameterId}));
}

//==============================================================================
WirelessLavGain::WirelessLavGain (WirelessDevice* unit_, bool* applying, uint8_t parameter, uint8_t index, bool swapped)
    : unit (unit_)
    , applyingFlag (applying)
    , address{parameter, index, swapped}
{
    writer = connectWriter<uint8_t> (lavGain, applyingFlag, &lavGainPending, [this] (uint8_t v)
                                     { writeAddressedParameter (*unit, address, v); });
}

bool WirelessLavGain::refreshLavGain()
{
    return WirelessSetting::refreshNow<uint8_t> (*unit, lavGain, byteReader (unit, address));
}

bool WirelessLavGain::writeLavGain (uint8_t value)
{
    lavGainPending = true;
    return writeAddressedParameter (*unit, address, value);
}

//==============================================================================
WirelessLEDsBrightness::WirelessLEDsBrightness (WirelessDevice* unit_, bool* applying, uint8_t parameter, uint8_t index, bool swapped)
    : unit (unit_)
    , applyingFlag (applying)
    , address{parameter, index, swapped}
{
    writer = connectWriter<WirelessDevice::LEDsBrightnessType> (ledsBrightness, applyingFlag, &ledsBrightnessPending,
                                                                [this] (WirelessDevice::LEDsBrightnessType v)
                                                                {
                                                                    ledsBrightnessPending = false; // set again by the write
                                                                    writeLedsBrightness (v);
                                                                });
}

bool WirelessLEDsBrightness::writeLedsBrightness (WirelessDevice::LEDsBrightnessType value)
{
    ledsBrightnessPending = true;
    if (useLedParameter61)
    {
        // The shared LED parameter names its target: 0 the unit itself, 1 or 2 a relayed transmitter.
        const uint8_t target = address.swapped ? (uint8_t)(address.index - 12) : 0;
        const uint8_t bytes[2] = {target, (uint8_t)(value == WirelessDevice::ledsMid ? 1 : 0)};
        return unit->writeParameter (sharedLedParameter, bytes, 2, 0);
    }
    return writeAddressedParameter (*unit, address, (uint8_t)value);
}

bool WirelessLEDsBrightness::refreshLedsBrightness()
{
    return WirelessSetting::refreshNow<WirelessDevice::LEDsBrightnessType> (*unit, ledsBrightness, [this] (WirelessDevice::LEDsBrightnessType& v)
                                                                            {
                                                                                uint8_t byte = 0;
                                                                                if (useLedParameter61)
                                                                                {
                                                                                    if (!unit->readParameter (sharedLedParameter, &byte, 1, 0))
                                                                                        return false;
                                                                                    v = byte == 0 ? WirelessDevice::ledsBright : WirelessDevice::ledsMid;
                                                                                    return true;
                                                                                }
                                                                                if (!readAddressedParameter (*unit, address, byte))
                                                                                    return false;
                                                                                v = (WirelessDevice::LEDsBrightnessType)byte;
                                                                                return true; });
}

//==============================================================================
WirelessGainwise::WirelessGainwise (WirelessDevice* unit_, bool* applying, uint8_t parameter)
    : unit (unit_)
    , applyingFlag (applying)
    , parameterId (parameter)
{
    writer = connectWriter<WirelessDevice::GainwiseMode> (gainwiseMode, applyingFlag, &gainwisePending,
                                                          [this] (WirelessDevice::GainwiseMode m)
                                                          {
                                                              unit->writeParameterByte (parameterId, (uint8_t)m);
                                                              // The level is implied by the mode; it is never written itself.
                                                              if (m >= 2 && m <= 32)
                                                                  gainwiseLevel.set ((uint8_t)(m - 2));
                                                          });
}

bool WirelessGainwise::refreshGainwise (bool synchronous)
{
    uint8_t bytes[2] = {};
    if (!unit->readParameter (parameterId, bytes, 2))
        return false;
    const auto mode = bytes[0];
    const auto level = bytes[1];
    if (synchronous)
        unit->applyUnitValue ([this, mode, level]
                              { deliver (mode, level); });
    else
        unit->postToMessageThread ([this, mode, level]
                                   { deliver (mode, level); });
    return true;
}

void WirelessGainwise::deliver (uint8_t mode, uint8_t level)
{
    if (gainwisePending.exchange (false))
        return;
    const WirelessDevice::ScopedFlag applying (applyingFlag);
    gainwiseMode.set ((WirelessDevice::GainwiseMode)mode);
    gainwiseLevel.set (level);
}

//==============================================================================
WirelessDropoutEnabled::WirelessDropoutEnabled (WirelessDevice* unit_, bool* applying)
    : unit (unit_)
    , applyingFlag (applying)
{
    writer = connectWriter<bool> (dropoutEnabled, applyingFlag, nullptr, [this] (bool on)
                                  { unit->writeParameterByte (parameterId, on ? 1 : 0); });
}

bool WirelessDropoutEnabled::refreshDropout()
{
    return WirelessSetting::refreshNow<bool> (*unit, dropoutEnabled, [this] (bool& on)
                                              {
                                                  uint8_t byte = 0;
                                                  if (!unit->readParameter (parameterId, &byte, 1))
                                                      return false;
                                                  on = byte == 1;
                                                  return true; });
}

//==============================================================================
WirelessHpf::WirelessHpf (WirelessDevice* unit_, bool* applying, uint8_t index)
    : unit (unit_)
    , applyingFlag (applying)
    , parameterId ((uint8_t)(43 + index))
{
    writer = connectWriter<HighPassFiltrable> (highPassFilter, applyingFlag, &highPassFilterPending, [this] (HighPassFiltrable v)
                                               { unit->writeParameterByte (parameterId, (uint8_t)v); });
}

//==============================================================================
WirelessTimeoutEnabled::WirelessTimeoutEnabled (WirelessDevice* unit_, bool* applying, uint8_t index)
    : unit (unit_)
    , applyingFlag (applying)
    , parameterId ((uint8_t)(41 + index))
{
    writer = connectWriter<bool> (timeoutEnabled, applyingFlag, &timeoutEnabledPending, [this] (bool on)
                                  { unit->writeParameterByte (parameterId, on ? 1 : 0); });
}

//==============================================================================
WirelessDolvarLockMute::WirelessDolvarLockMute (WirelessDevice* unit_, bool* applying, uint8_t index)
    : unit (unit_)
    , applyingFlag (applying)
    , indexByte (index)
{
    writer = connectWriter<bool> (
        lockMute, applyingFlag, &lockMutePending, [this] (bool on)
        { writeAddressedParameter (*unit, parameterId, indexByte, on ? 1 : 0, true); },
        &forceWrite);
}

bool WirelessDolvarLockMute::writeLockMute (bool on)
{
    lockMutePending = true;
    return writeAddressedParameter (*unit, parameterId, indexByte, on ? 1 : 0, true);
}
