#pragma once

#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/RelayedTransmitter.h"
#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"
#include "sync/Clock.h"
#include "sync/FirmwareVersion.h"

#include <atomic>
#include <limits>

/** What a receiver reports about one of its transmitters (the status block of receiver
    parameter 11 + i). The four fields from offset 25 are 0 when the reply is too short to
    hold them (27-byte reports). */
struct RelayedTransmitterStatus
{
    uint32_t serialNumber = 0;
    uint16_t firmwareWord = 0;
    uint8_t muteValue = 0;
    uint8_t recordOn = 0;
    uint8_t recordingFormat = 0;
    uint8_t recordAlways = 0;
    uint8_t ledsBrightness = 0;
    uint8_t marker = 0;
    uint8_t lavGain = 0;
    uint8_t battery = 0;
    uint16_t transmitterType = 0;
    uint8_t gainwiseMode = 0;
    uint8_t recordButton = 0;
    uint8_t gainwiseLevel = 0;
    uint8_t filterAndTimeout = 0;
};

/** Parses a status block from the data bytes after the reply's two header bytes. */
RelayedTransmitterStatus parseRelayedTransmitterStatus (const uint8_t* data, size_t size);

/** What the Lumeo status answer (command report 1, 0x55) reports about a transmitter. */
struct LumeoTransmitterStatus
{
    uint32_t firmwareWord = 0; ///< 0: no transmitter
    uint8_t battery = 0;
    uint8_t ledSetting = 0; ///< 0 bright, else mid
    uint8_t noiseReduction = 0;
};

/** Parses the 16 data bytes of a Lumeo status answer ([0x55][?] then the fields). */
LumeoTransmitterStatus parseLumeoTransmitterStatus (const uint8_t* answer, size_t size);

/** Returns the version of a status firmware word: major bits 8-15, minor 4-7, patch 0-3. */
FirmwareVersion firmwareVersionOfStatusWord (uint32_t word);

/** One of the two transmitters paired with a receiver, seen through it. It has no HID
    interface of its own: its status comes from the receiver's poll, its own settings are
    kept by the receiver (Gainwise, high-pass filter, time-out) or forwarded by it (request
    [F][p][data] with F = 13 + index), and its name lives in receiver parameter 15 + index.

    Every write sets a pending flag, and the first status after a write is discarded (it may
    have been read before the write landed). */
class WirelessTxThruDevice : public WirelessTxDevice,
                             public RelayedTransmitter,
                             public WirelessRecMode,
                             public WirelessButtonMode,
                             public WirelessDolvarLockMute,
                             public WirelessGainwise,
                             public WirelessLEDsBrightness,
                             public WirelessLavGain,
                             public WirelessHpf,
                             public WirelessTimeoutEnabled
{
public:
    static constexpr uint8_t statusParameterBase = 11;
    static constexpr uint8_t forwardingParameterBase = 13;
    static constexpr uint8_t nameParameterBase = 15;
    static constexpr uint8_t gainwiseParameterBase = 22;
    static constexpr uint8_t emptySlotParameterBase = 26;
    static constexpr uint8_t noiseReductionParameter = 81;
    static constexpr uint8_t lumeoStatusCommand = 0x55;
    /** The transmitter type a Lumeo status reports (the model table's Lumeo transmitter). */
    static uint16_t lumeoTransmitterType();
    /** How long a status is ignored after a failed status read. */
    static constexpr double statusHoldOffMs = 750.0;

    /** index: 0 for transmitter 1, 1 for transmitter 2. */
    WirelessTxThruDevice (HidDevices& devices, int index, Clock& clock = Clock::system());
    ~WirelessTxThruDevice() override;

    /** The factory a receiver builds its two transmitters with. */
    static WirelessRxDevice::TransmitterFactory factory (Clock& clock = Clock::system());

    /** The transmitter's serial number in decimal; "FFFFFFFF" for a Lumeo transmitter. */
    Property_Base<juce::String> serialText;
    Property_Base<FirmwareVersion> firmwareVersion;
    /** Set by the session while edited settings are pushed to the transmitter. */
    Property_Base<bool> applying{false};
    /** The transmitter's device-type id (0: none in this slot). */
    Property_Base<uint16_t> transmitterType{0};
    Property_Base<WirelessDevice::NoiseReductionMode> noiseReduction{WirelessDevice::NoiseReductionMode (0)};
    /** The last status had no serial or no firmware version: name reads are skipped. */
    std::atomic<bool> statusIncomplete{false};
    /** The object's own writes (noise reduction, recording format) since the last status. */
    std::atomic<bool> ownWritePending{false};
    /** Wait for the answer to the Lumeo status question (set before polling starts). */
    uint32_t lumeoReplyTimeoutMs = 250;

    /** The index given at construction. */
    uint8_t transmitterIndex() const noexcept { return index; }
    /** The forwarding parameter F = 13 + index. */
    uint8_t forwardingParameter() const noexcept { return (uint8_t)(forwardingParameterBase + index); }

    // RelayedTransmitter
    WirelessTxDevice& transmitter() override { return *this; }
    bool refreshStatus (bool synchronous) override { return refreshFromDevice (synchronous); }
    bool readTransmitterName() override;
    bool refreshLumeoStatus() override;

    /** The status poll through the receiver; false for a failed read, a status inside the
        hold-off after a failure, or an empty slot (whose clear is then sent once). */
    bool refreshFromDevice (bool synchronous) override;
    /** True while a status read now would fall in the hold-off after a failed one. */
    bool isStatusHeldOff() const { return inHoldOff (clock.monotonicMs()); }
    /** Does nothing: the status poll replaces it. */
    void readAll() override {}
    /** Writes the name to receiver parameter 15 + index. */
    void setName (juce::String name) override;
    /** Forwards the clock ([F][6 + index][4 bytes]). */
    void setParameter1 (uint32_t value) override;
    /** Forwards the recording format ([F][24][value]). */
    bool writeParameter6 (uint8_t value) override;

    /** Switches the LED mixin to the shared parameter 61 at once (the Lumeo receiver). */
    void useLumeoLedForm();

    /** Applies a status (message thread); discarded after a write or while applying. */
    void applyStatus (const RelayedTransmitterStatus& status);
    /** Applies a Lumeo status (message thread); discarded after a write or while applying. */
    void applyLumeoStatus (const LumeoTransmitterStatus& status);

private:
    bool inHoldOff (double now) const;

    const uint8_t index;
    Clock& clock;
    std::atomic<double> lastStatusFailure{-std::numeric_limits<double>::infinity()};
    std::atomic<bool> emptySlotCleared{false};
    std::atomic<bool> lumeoLedForm{false};
    std::vector<sigslot::scoped_connection> thruConnections;
};
