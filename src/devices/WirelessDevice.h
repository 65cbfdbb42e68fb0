#pragma once

// The wireless device family's value types, declared in the class that owns them. The
// device object itself (its HID protocol and polling) is built on top of these by the
// wireless device issue; the session's records need only the types.

#include <cstdint>

/** Program-side object of one wireless unit (receiver, transmitter or relayed transmitter). */
class WirelessDevice
{
public:
    /** Receiver output gain mode: 1 "Manual", 2 "Preset", 3 "Headphone", 4 "Headset". */
    enum OutputGainMode : int32_t
    {
        outputGainManual = 1,
        outputGainPreset = 2,
        outputGainHeadphone = 3,
        outputGainHeadset = 4
    };

    /** Coarse output gain step, 0 ("-30") to 10 ("0"). */
    enum CoarseGain : int32_t
    {
    };

    /** Fine output gain step. */
    enum OutputFineGain : int32_t
    {
    };

    /** Index of the gain preset in use. */
    enum OutputPresetGain : int32_t
    {
    };

    /** LED brightness, the byte the unit uses. */
    enum LEDsBrightnessType : uint8_t
    {
        ledsBright = 223,
        ledsMid = 254
    };

    /** Automatic gain (Gainwise) mode; 2 is the default. */
    enum GainwiseMode : int32_t
    {
    };

    /** Pairing state of one transmitter position. */
    enum PairingState : int32_t
    {
        notPaired = 0,
        pairing = 1,
        paired = 2
    };

    /** What the unit's button does; 3 records and couples with recording mode 3. */
    enum ButtonModeType : int32_t
    {
        buttonNone = 0,
        buttonMarker = 1,
        buttonMute = 2,
        buttonRecord = 3
    };

    /** Noise reduction mode of a relayed transmitter. */
    enum NoiseReductionMode : int32_t
    {
    };
};
