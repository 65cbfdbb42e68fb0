#pragma once

#include "devices/WirelessDevice.h"

#include <atomic>
#include <vector>

/** A receiver's output gain: the mode and one value per mode, kept by the receiver together
    in parameter 5 as {mode, value}. Changing the mode writes the new mode with its value
    once (coarse and fine values derived from each other when mapCoarseAndFine); changing the
    current mode's value writes it; changing another mode's value writes nothing. Reports of
    the receiver are applied without echo, and the first report after a write is dropped. */
class WirelessGainMode
{
public:
    static constexpr uint8_t parameterId = 5;

    WirelessGainMode (WirelessDevice* receiver, bool* applyingFlag);
    virtual ~WirelessGainMode() = default;

    Property_Base<WirelessDevice::OutputGainMode> outputGainMode{WirelessDevice::outputGainCoarse};
    Property_Base<WirelessDevice::CoarseGain> coarseGain{WirelessDevice::CoarseGain (0)};
    Property_Base<WirelessDevice::OutputFineGain> fineGain{WirelessDevice::OutputFineGain (10)};
    Property_Base<WirelessDevice::OutputPresetGain> presetGain{WirelessDevice::OutputPresetGain (0)};
    Property_Base<int> headphoneLevel{0};
    /** Linked both ways to headphoneLevel. */
    Property_Base<int> headsetLevel{0};

    /** On a change to mode 0 or 1 the new mode's value is derived from the other scale. */
    bool mapCoarseAndFine = true;
    /** A write of parameter 5 happened since the last poll. */
    std::atomic<bool> outputGainPending{false};
    /** False: nothing is ever written (reports are still applied). */
    bool outputGainWritable = true;

    /** Writes {mode, value}; false without writing when not writable. */
    bool writeOutputGain (uint8_t value, uint8_t mode);
    /** Reads parameter 5. */
    bool readOutputGain (uint8_t& value, uint8_t& mode);
    /** Reads parameter 5 and posts it to applyOutputGain. */
    bool refreshOutputGain();
    /** Applies a receiver report (message thread); dropped once after a write. */
    void applyOutputGain (uint8_t mode, uint8_t value);

    /** Coarse step for a fine step: 3-6 give 1, 7-10 give 2, others 0. */
    static WirelessDevice::CoarseGain coarseFromFine (int fine);
    /** Fine step for a coarse step: 0 gives 2, 1 gives 6, 2 gives 10, others 0. */
    static WirelessDevice::OutputFineGain fineFromCoarse (int coarse);

private:
    void modeChanged (WirelessDevice::OutputGainMode mode);
    void valueChanged (WirelessDevice::OutputGainMode ofMode, int value);

    WirelessDevice* receiver;
    bool* applyingFlag;
    std::vector<sigslot::scoped_connection> handlers;
};
