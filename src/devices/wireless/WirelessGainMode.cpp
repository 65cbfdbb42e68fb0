/*
 * Holds an output gain as a selected mode plus one value property per mode, and exchanges it with
 * the receiver as a single two-byte parameter. Selecting a mode makes that mode's value signal,
 * and the value's handler does the writing; a value whose mode is not selected changes without a
 * write. Values read from the receiver are applied on the message thread with the applying flag
 * raised, so they are not sent back, and a pending write makes the next one be discarded.
 */
#include "devices/wireless/WirelessGainMode.h"

WirelessGainMode::WirelessGainMode (WirelessDevice* receiver_, bool* applying)
    : receiver (receiver_)
    , applyingFlag (applying)
{
    using D = WirelessDevice;
    handlers.emplace_back (outputGainMode.changed.connect ([this] (D::OutputGainMode m)
                                                           { modeChanged (m); }));
    handlers.emplace_back (coarseGain.changed.connect ([this] (D::CoarseGain v)
                                                       { valueChanged (D::outputGainCoarse, v); }));
    handlers.emplace_back (fineGain.changed.connect ([this] (D::OutputFineGain v)
                                                     { valueChanged (D::outputGainManual, v); }));
    handlers.emplace_back (presetGain.changed.connect ([this] (D::OutputPresetGain v)
                                                       { valueChanged (D::outputGainPreset, v); }));
    handlers.emplace_back (headphoneLevel.changed.connect ([this] (int v)
                                                           { valueChanged (D::outputGainHeadphone, v); }));
    handlers.emplace_back (headsetLevel.changed.connect ([this] (int v)
                                                         { valueChanged (D::outputGainHeadset, v); }));

    // Either level sets the other; an equal value ends the exchange, so each level signals once.
    handlers.emplace_back (headphoneLevel.changed.connect ([this] (int v)
                                                           { headsetLevel.set (v); }));
    // Moving the level of the mode not selected still reaches the unit: in headphone mode, setting
    // the headset level to 5 sets the headphone level to 5 here, and that handler writes it.
    handlers.emplace_back (headsetLevel.changed.connect ([this] (int v)
                                                         { headphoneLevel.set (v); }));
}

// Bands the fine steps: 3 to 6 give 1, 7 to 10 give 2, and everything else, out-of-range values
// included, gives 0.
WirelessDevice::CoarseGain WirelessGainMode::coarseFromFine (int fine)
{
    if (fine >= 3 && fine <= 6)
        return WirelessDevice::CoarseGain (1);
    if (fine >= 7 && fine <= 10)
        return WirelessDevice::CoarseGain (2);
    return WirelessDevice::CoarseGain (0);
}

// Picks the top step of each band, so a coarse value survives the round trip: 1 gives 6, which
// gives 1 again. A fine value may not: 4 gives 1, which gives 6.
WirelessDevice::OutputFineGain WirelessGainMode::fineFromCoarse (int coarse)
{
    switch (coarse)
    {
    case 0:
        return WirelessDevice::OutputFineGain (2);
    case 1:
        return WirelessDevice::OutputFineGain (6);
    case 2:
        return WirelessDevice::OutputFineGain (10);
    default:
        return WirelessDevice::OutputFineGain (0);
    }
}

bool WirelessGainMode::writeOutputGain (uint8_t value, uint8_t mode)
{
    if (!outputGainWritable)
        return false;
    // Set before the write, so that a value read earlier but not yet applied cannot overwrite the
    // new one. It stays set even if the write fails.
    outputGainPending = true;
    // The mode goes first on the wire, the reverse of the argument order.
    const uint8_t bytes[2] = {mode, value};
    return receiver->writeParameter (parameterId, bytes, 2);
}

bool WirelessGainMode::readOutputGain (uint8_t& value, uint8_t& mode)
{
    uint8_t bytes[2] = {};
    // On failure both outputs keep what the caller put in them.
    if (!receiver->readParameter (parameterId, bytes, 2))
        return false;
    mode = bytes[0];
    value = bytes[1];
    return true;
}

bool WirelessGainMode::refreshOutputGain()
{
    uint8_t value = 0, mode = 0;
    if (!readOutputGain (value, mode))
        return false;
    // The result is true once the bytes are read; the properties change later, or not at all if a
    // write is pending by then.
    receiver->postToMessageThread ([this, mode, value]
                                   { applyOutputGain (mode, value); });
    return true;
}

void WirelessGainMode::modeChanged (WirelessDevice::OutputGainMode mode)
{
    // Makes the new mode's value signal again, so its handler writes {mode, value} once.
    switch (mode)
    {
    case WirelessDevice::outputGainCoarse:
        // With mapping on, the old coarse value is replaced: a fine gain of 8 selects coarse 2.
        coarseGain.forceSet (mapCoarseAndFine ? coarseFromFine (fineGain.get()) : coarseGain.get());
        break;
    case WirelessDevice::outputGainManual:
        fineGain.forceSet (mapCoarseAndFine ? fineFromCoarse (coarseGain.get()) : fineGain.get());
        break;
    case WirelessDevice::outputGainPreset:
        presetGain.forceSet (presetGain.get());
        break;
    case WirelessDevice::outputGainHeadphone:
        headphoneLevel.forceSet (headphoneLevel.get());
        break;
    case WirelessDevice::outputGainHeadset:
        headsetLevel.forceSet (headsetLevel.get());
        break;
    default:
        break;
    }
}

void WirelessGainMode::valueChanged (WirelessDevice::OutputGainMode ofMode, int value)
{
    // Stops values that come from the unit, and values of modes not selected, from being written.
    if (outputGainMode.get() != ofMode || *applyingFlag || !outputGainWritable)
        return;
    writeOutputGain ((uint8_t)value, (uint8_t)ofMode);
}

void WirelessGainMode::applyOutputGain (uint8_t mode, uint8_t value)
{
    // Taking the flag also clears it, so one report is dropped however many writes preceded it,
    // and the next is applied.
    if (outputGainPending.exchange (false))
        return;

    const WirelessDevice::ScopedFlag applying (applyingFlag);
    // The mode goes before the value: its handler may remap the coarse or fine gain, and the
    // unit's value must replace that result.
    outputGainMode.set ((WirelessDevice::OutputGainMode)mode);
    switch (outputGainMode.get())
    {
    case WirelessDevice::outputGainCoarse:
        coarseGain.set (WirelessDevice::CoarseGain (value));
        break;
    case WirelessDevice::outputGainManual:
        fineGain.set (WirelessDevice::OutputFineGain (value));
        break;
    case WirelessDevice::outputGainPreset:
        presetGain.set (WirelessDevice::OutputPresetGain (value));
        break;
    case WirelessDevice::outputGainHeadphone:
    case WirelessDevice::outputGainHeadset:
        headphoneLevel.set (value);
        headsetLevel.set (value);
        break;
    // An unknown mode byte is stored as the mode, but no gain value changes.
    default:
        break;
    }
}
