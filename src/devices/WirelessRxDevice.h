#pragma once

#include "devices/WirelessDevice.h"
#include "devices/wireless/RelayedTransmitter.h"
#include "devices/wireless/WirelessGainMode.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

/** Program-side object of a wireless receiver: the output gain (WirelessGainMode), the
    output mode (parameter 6, with parameter 20 set when the mode is 0), and the two
    transmitters reached through the receiver, whose traffic the receiver's poll carries. */
class WirelessRxDevice : public WirelessDevice, public WirelessGainMode
{
public:
    /** Makes the transmitter object for position 0 or 1 (the models supply the relayed
        transmitter class). */
    using TransmitterFactory = std::function<std::unique_ptr<RelayedTransmitter> (HidDevices&, int index)>;

    static constexpr uint8_t outputModeParameter = 6;
    static constexpr uint8_t outputFlagParameter = 20;

    /** Makes an unattached receiver; makeTransmitter (when given) builds the two relayed
        transmitters, whose commsTarget then follows the receiver's. */
    WirelessRxDevice (HidDevices& devices, TransmitterFactory makeTransmitter = {});
    /** Stops the poll, then destroys transmitter 1, then transmitter 0. */
    ~WirelessRxDevice() override;

    /** Parameter 6: 0 "SPLIT", 1 "MERGED". */
    Property_Base<uint8_t> outputMode{0};
    /** The paired transmitters as seen through this receiver (null without a factory). */
    std::array<std::unique_ptr<RelayedTransmitter>, 2> transmitters;
    /** The receiver's poll also polls its two transmitters. */
    bool pollTransmitters = true;
    /** The receiver has no output parameters of its own: its poll reads neither 5 nor 6 and
        takes the transmitters' state from their status question. */
    bool transmittersOnly = false;
    /** A write of outputMode happened since the last poll. */
    std::atomic<bool> outputModePending{false};

    /** Receiver poll: battery and clock, output gain and mode, the transmitters. */
    bool refreshFromDevice (bool synchronous) override;
    /** The base reads, then the clock copied to the connected transmitters. */
    void readAll() override;
    /** Sets the length for the receiver and both transmitters. */
    void selectReportLength (bool olderFirmware) override;
    /** The receiver's own queued requests or its transmitters': its poll carries theirs too. */
    bool requestsWaiting() const override;

    /** Sets the pending flag, writes parameter 6 and then parameter 20 = (value == 0). */
    void setOutputMode (uint8_t value);
    /** Reads parameter 6. */
    bool readOutputMode (uint8_t& output);
    /** Gives each connected transmitter the receiver's clock, as the unit's value. */
    void copyClockToTransmitters();
    /** Whether the output gain is in preset mode. */
    bool isPresetGainMode() const { return outputGainMode.get() == outputGainPreset; }

protected:
    /** Attaches both transmitters to the same unit, then the receiver. */
    void onCommsTargetChanged (int id) override;

private:
    void deliverPoll (uint8_t mode, bool connected0, bool connected1);

    std::vector<sigslot::scoped_connection> rxConnections;
};
