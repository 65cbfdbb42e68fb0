#pragma once

// The one-value settings of the wireless units. Each component turns changes of its value
// into one parameter write (nothing while the unit's own values are being stored, so they
// are never echoed), and its refresh stores what the unit reports. Components with a
// pending flag drop the first posted poll result after a write, which may have been read
// before the write landed.

#include "devices/HighPassFiltrable.h"
#include "devices/wireless/WirelessAddressing.h"

#include <atomic>
#include <vector>

/** The display backlight, parameter 4. */
class WirelessBackLight
{
public:
    static constexpr uint8_t parameterId = 4;

    WirelessBackLight (WirelessDevice* unit, bool* applyingFlag);

    Property_Base<uint8_t> backlight{0};
    std::atomic<bool> backlightPending{false};

    /** Reads the backlight and delivers it through the pending check (posted unless synchronous). */
    bool refreshBacklight (bool synchronous);
    /** Plain read of parameter 4. */
    bool readBacklight (uint8_t& value);
    /** Sets the pending flag and writes, whatever applyingFlag says. */
    bool writeBacklight (uint8_t value);

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    sigslot::scoped_connection writer;
};

/** The safety channel, parameter 7. */
class WirelessSafetyChannel
{
public:
    static constexpr uint8_t parameterId = 7;

    WirelessSafetyChannel (WirelessDevice* unit, bool* applyingFlag);

    Property_Base<uint8_t> safetyChannel{0};
    std::atomic<bool> safetyChannelPending{false};

    /** Synchronous read that stores the value (ignores the pending flag). */
    bool refreshSafetyChannel();
    /** Read delivered through the pending check (posted unless synchronous). */
    bool pollSafetyChannel (bool synchronous);

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    sigslot::scoped_connection writer;
};

/** The lavalier microphone gain, addressed by the model. */
class WirelessLavGain
{
public:
    WirelessLavGain (WirelessDevice* unit, bool* applyingFlag, uint8_t parameter, uint8_t index, bool swapped);

    Property_Base<uint8_t> lavGain{0};
    std::atomic<bool> lavGainPending{false};

    /** Synchronous read. */
    bool refreshLavGain();
    /** Sets the pending flag and writes. */
    bool writeLavGain (uint8_t value);

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    WirelessAddress address;
    sigslot::scoped_connection writer;
};

/** The LED brightness, addressed by the model, or in the two-byte form of parameter 61. */
class WirelessLEDsBrightness
{
public:
    static constexpr uint8_t sharedLedParameter = 61;

    WirelessLEDsBrightness (WirelessDevice* unit, bool* applyingFlag, uint8_t parameter, uint8_t index, bool swapped);

    Property_Base<WirelessDevice::LEDsBrightnessType> ledsBrightness{WirelessDevice::ledsBright};
    std::atomic<bool> ledsBrightnessPending{false};
    /** Parameter 61: written as {target, 1 when dim}, read as 0 bright / other dim. */
    bool useLedParameter61 = false;

    /** Synchronous read. */
    bool refreshLedsBrightness();
    /** Sets the pending flag and writes. */
    bool writeLedsBrightness (WirelessDevice::LEDsBrightnessType value);

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    WirelessAddress address;
    sigslot::scoped_connection writer;
};

/** Automatic gain: a mode byte written to parameter p; modes 2 to 32 imply a level of
    mode - 2. Reads two bytes: mode and level. */
class WirelessGainwise
{
public:
    WirelessGainwise (WirelessDevice* unit, bool* applyingFlag, uint8_t parameter);

    Property_Base<WirelessDevice::GainwiseMode> gainwiseMode{WirelessDevice::GainwiseMode (2)};
    Property_Base<uint8_t> gainwiseLevel{20};
    std::atomic<bool> gainwisePending{false};

    /** Reads mode and level and delivers them through the pending check. */
    bool refreshGainwise (bool synchronous);

private:
    void deliver (uint8_t mode, uint8_t level);

    WirelessDevice* unit;
    bool* applyingFlag;
    uint8_t parameterId;
    sigslot::scoped_connection writer;
};

/** Dropout markers on or off, parameter 33 (no pending flag). */
class WirelessDropoutEnabled
{
public:
    static constexpr uint8_t parameterId = 33;

    WirelessDropoutEnabled (WirelessDevice* unit, bool* applyingFlag);

    Property_Base<bool> dropoutEnabled{false};

    /** Synchronous read; only a byte of 1 counts as on. */
    bool refreshDropout();

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    sigslot::scoped_connection writer;
};

/** A relayed transmitter's high-pass filter, receiver parameter 43 + index. */
class WirelessHpf
{
public:
    WirelessHpf (WirelessDevice* unit, bool* applyingFlag, uint8_t index);

    Property_Base<HighPassFiltrable> highPassFilter{highPassOff};
    std::atomic<bool> highPassFilterPending{false};

    /** The parameter written. */
    uint8_t parameter() const noexcept { return parameterId; }

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    uint8_t parameterId;
    sigslot::scoped_connection writer;
};

/** A relayed transmitter's time-out option, receiver parameter 41 + index. */
class WirelessTimeoutEnabled
{
public:
    WirelessTimeoutEnabled (WirelessDevice* unit, bool* applyingFlag, uint8_t index);

    Property_Base<bool> timeoutEnabled{false};
    std::atomic<bool> timeoutEnabledPending{false};

    /** The parameter written. */
    uint8_t parameter() const noexcept { return parameterId; }

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    uint8_t parameterId;
    sigslot::scoped_connection writer;
};

/** The lock/mute option of an interview microphone, parameter 23 forwarded through index
    (swapped addressing). */
class WirelessDolvarLockMute
{
public:
    static constexpr uint8_t parameterId = 23;

    WirelessDolvarLockMute (WirelessDevice* unit, bool* applyingFlag, uint8_t index);

    Property_Base<bool> lockMute{false};
    std::atomic<bool> lockMutePending{false};
    /** Lets a change through while the unit's values are being applied. */
    bool forceWrite = false;

    /** Sets the pending flag and writes. */
    bool writeLockMute (bool on);

private:
    WirelessDevice* unit;
    bool* applyingFlag;
    uint8_t indexByte;
    sigslot::scoped_connection writer;
};
