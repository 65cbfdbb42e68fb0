#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/WirelessGainPresets.h"
#include "devices/WirelessRxDevice.h"
#include "devices/wireless/WirelessNestra.h"
#include "devices/wireless/WirelessPairing.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Varnel receiver (device class 10), also used for the Pellan3 receiver (13): pairing,
    gain presets, backlight, Gainwise, safety channel and charging case, plus output routing
    tied to the output mode, the safety channel and the timecode outputs, and the timecode
    generator (parameters 39 and 40). */
class VarnelRx : public WirelessRxDevice,
                 public WirelessPairing,
                 public WirelessGainPresets,
                 public WirelessBackLight,
                 public WirelessGainwise,
                 public WirelessSafetyChannel,
                 public WirelessNestra
{
public:
    /** Output routing: 0 split, 1 merged, 2 safety channel, 3 to 7 the timecode variants
        ("TC 1" to "TC 5"). */
    enum RoutingType : int32_t
    {
        routingSplit = 0,
        routingMerged = 1,
        routingSafetyChannel = 2
    };

    /** Timecode frame rate: 23.976, 24, 25, 29.97 drop-frame, 29.97, 30 fps. */
    enum FrameRate : int32_t
    {
        fps23976 = 0,
        fps24 = 1,
        fps25 = 2,
        fps2997Drop = 3,
        fps2997 = 4,
        fps30 = 5
    };

    static constexpr uint8_t buttonMarkerParameter = 10;
    static constexpr uint8_t buttonRecordParameter = 19;
    static constexpr uint8_t muteButtonParameter = 36;
    static constexpr uint8_t highPassFilterParameter = 37;
    static constexpr uint8_t timecodeOutputsParameter = 39;
    static constexpr uint8_t timecodeRecordParameter = 40;
    /** Bit 7 of parameter 39: timecode enabled. */
    static constexpr uint8_t timecodeEnabledBit = 0x80;
    /** The highest routing value the routing handler accepts. */
    static constexpr int32_t maxRouting = 10;

    /** timecodeOptional: the receiver may not answer parameters 39 and 40 (the Pellan3
        receiver); its updates then apply the other values with timecode off. */
    VarnelRx (HidDevices& devices, const CameraGainTable& cameraTable, bool timecodeOptional,
              WirelessGainPresets::Storage presetStorage = {});
    ~VarnelRx() override;

    /** 3 record (p19 = 1), 1 marker (p10 = 1), else 0. */
    Property_Base<WirelessDevice::ButtonModeType> buttonMode{WirelessDevice::buttonNone};
    /** 2 while the safety channel is on, else the output mode; choosing it sets both. */
    Property_Base<RoutingType> routing{routingSplit};
    /** Bit 7 of parameter 39. */
    Property_Base<bool> timecodeEnabled{false};
    Property_Base<FrameRate> frameRate{fps23976};
    /** The "Real Time" setting: bit 7 of the timecode record's first byte. */
    Property_Base<bool> timecodeRealTime{false};
    /** The generator's position in 48 kHz ticks (48048 a second at the 1000/1001 rates). */
    Property_Base<uint32_t> timecodeTicks{0};
    /** Parameter 39: bit 7 enabled, bit r - 3 for each timecode routing r chosen. */
    Property_Base<uint8_t> timecodeOutputs{0};
    /** The "MUTE_BUTTON" setting, parameter 36. */
    Property_Base<bool> muteButton{false};
    Property_Base<HighPassFiltrable> highPassFilter{highPassOff};
    /** Restarts the generator at 0 with real time off. */
    sigslot::signal<> timecodeReset;

    /** Receiver poll, then safety channel, pairing, backlight, Gainwise and charging case,
        stopping at the first failure. */
    bool refreshFromDevice (bool synchronous) override;
    /** The receiver's reads, presets, safety channel, then the routing and own parameters. */
    void readAll() override;

    /** Writes the timecode record (parameter 40); nothing for an unknown frame rate. */
    bool writeTimecodeRecord (int32_t rate, bool realTime, uint32_t ticks);
    /** Whether a failed read of parameters 39 and 40 is tolerated. */
    bool isTimecodeOptional() const noexcept { return timecodeOptional; }

private:
    void recomputeRouting();
    // The full read itself: readAll brackets it with updateInProgress.
    void readOwnValues();
    void routingChanged (RoutingType r);
    void timecodeEnabledChanged (bool enabled);
    void writeTimecodeFromProperties();

    bool routingLock = false;
    bool updateInProgress = false;
    const bool timecodeOptional;
    std::vector<sigslot::scoped_connection> varnelConnections;
};

/** The five timecode record bytes: the rate code with bit 7 for real time, then the ticks
    little-endian; none for an unknown frame rate. */
std::optional<std::array<uint8_t, 5>> encodeTimecodeRecord (int32_t frameRate, bool realTime, uint32_t ticks);
