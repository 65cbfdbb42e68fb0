#pragma once

// The per-family state blocks of a session slot. Each block is a plain record of
// observable properties with fixed defaults; the session links the block of a slot's device
// class to the device object and leaves the others at their defaults. The same records are
// the static defaults that look-ups return for unknown keys.
//
// Move rule of every record: properties take the source's value (a text leaves the source
// empty) with fresh signals; bare signals (RecordSignal) take their connections along; a
// scoped connection is transferred; plain members are copied. Nothing is ever copied.

#include "devices/DepthSparklePunchInfo.h"
#include "devices/MicProcessingParams.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessDevice.h"
#include "devices/WirelessGainPresets.h"
#include "devices/WirelessTxDevice.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/RecordSignal.h"
#include "sync/TdSyncEnums.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

#define CORVANE_RECORD_MOVE_ONLY(Record)        \
    Record() = default;                         \
    Record (Record&&) = default;                \
    Record (const Record&) = delete;            \
    Record& operator= (const Record&) = delete; \
    Record& operator= (Record&&) = delete;

/** Mirror of one CommsInputDevice: the endpoint's input volume in dB and its range. */
struct AudioInputState
{
    Property_Base<float> volume{0.0f};
    Property_Base<float> volumeMin{0.0f};
    Property_Base<float> volumeMax{0.0f};
    Property_Base<float> volumeStep{1.0f};
    Property_Base<bool> volumeAvailable{false};

    CORVANE_RECORD_MOVE_ONLY (AudioInputState)
};

/** A transmitter's onboard storage as a USB drive: 0 not exposed, 1 being exposed or
    exposed, 2 exposure ended (or failed) without a restart. */
enum MassStorageState : int32_t
{
    massStorageNone = 0,
    massStorageMounting = 1,
    massStorageEnded = 2
};

/** The wireless family's block (receivers, transmitters and relayed transmitters). */
struct WirelessState
{
    Property_Base<uint8_t> batteryLevel{0};
    Property_Base<uint32_t> deviceTime{0};
    Property_Base<uint8_t> backLight{0};
    Property_Base<WirelessDevice::OutputGainMode> outputGainMode{WirelessDevice::OutputGainMode (0)};
    Property_Base<WirelessDevice::CoarseGain> coarseGain{WirelessDevice::CoarseGain (0)};
    Property_Base<WirelessDevice::OutputFineGain> fineGain{WirelessDevice::OutputFineGain (0)};
    Property_Base<WirelessDevice::OutputPresetGain> presetGain{WirelessDevice::OutputPresetGain (0)};
    Property_Base<WirelessGainPresets::GainPresetArray> gainPresets;
    Property_Base<uint8_t> mergedMode{0};
    Property_Base<uint8_t> safetyChannel{0};
    Property_Base<uint8_t> recordEnable{0};
    Property_Base<WirelessDevice::LEDsBrightnessType> ledBrightness{WirelessDevice::ledsBright};
    Property_Base<uint8_t> lavGain{0};
    Property_Base<bool> parameter7{false};
    Property_Base<MassStorageState> storageState{massStorageNone};
    Property_Base<juce::String> storagePath;
    bool storageActive = false;
    Property_Base<WirelessDevice::GainwiseMode> gainwiseMode{WirelessDevice::GainwiseMode (2)};
    Property_Base<uint8_t> gainwiseLevel{20};
    Property_Base<uint8_t> receiverMic{0};
    Property_Base<uint16_t> transmitterTypeId{0};
    Property_Base<WirelessDevice::PairingState> pairingState1{WirelessDevice::notPaired};
    Property_Base<WirelessDevice::PairingState> pairingState2{WirelessDevice::notPaired};
    Property_Base<bool> modeSelectable{true};
    Property_Base<bool> powerToggle{false};
    Property_Base<WirelessDevice::ButtonModeType> buttonMode{WirelessDevice::buttonNone};
    Property_Base<WirelessTxDevice::RecordingModeType> recordingMode{WirelessTxDevice::recordingOff};
    Property_Base<VarnelRx::RoutingType> routing{VarnelRx::routingSplit};
    Property_Base<int32_t> headsetVolume{0};
    Property_Base<int32_t> headphoneVolume{0};
    Property_Base<bool> timecodeEnabled{false};
    Property_Base<VarnelRx::FrameRate> frameRate{VarnelRx::fps23976};
    Property_Base<bool> timecodeRealTime{false};
    Property_Base<uint32_t> timecodeFrames{0};
    Property_Base<uint8_t> timecodeConfig{0};
    Property_Base<bool> plugInDetect{false};
    Property_Base<bool> nestraPresent{false};
    Property_Base<juce::String> nestraId;
    Property_Base<bool> dropoutEnabled{true};
    Property_Base<bool> timeoutEnabled{false};
    Property_Base<bool> lockMute{false};
    Property_Base<WirelessDevice::NoiseReductionMode> noiseReduction{WirelessDevice::NoiseReductionMode (0)};
    RecordSignal<> timecodeReset;
    sigslot::scoped_connection timecodeResetConnection;

    CORVANE_RECORD_MOVE_ONLY (WirelessState)
};

/** The console family's common block (classes 1 to 3). */
struct ConsoleState
{
    Property_Base<bool> driveMode{false};
    Property_Base<bool> connected{false};
    Property_Base<TransferModeType> transferMode{TransferModeType (0)};
    Property_Base<juce::String> drivePath;
    Property_Base<OutputMultiModeType> multitrackMode{OutputMultiModeType (0)};
    Property_Base<int32_t> usbHostOnUsb2{0};

    CORVANE_RECORD_MOVE_ONLY (ConsoleState)
};

/** One input source of a console. */
struct ConsoleInputState
{
    Property_Base<float> mixLevel{0.0f};
    Property_Base<bool> power{false};
    Property_Base<bool> phaseFlip{false};
    Property_Base<int32_t> digitalGain{0};
    Property_Base<int32_t> instrumentGain{0};
    Property_Base<int32_t> microphoneGain{0};
    Property_Base<int32_t> microphoneType{0};
    /** 65535 until the console names the source it hosts on its second USB port. */
    Property_Base<int32_t> usbHostOnUsb2{65535};

    CORVANE_RECORD_MOVE_ONLY (ConsoleInputState)
};

/** One console channel with its processing, in real units (Hz, dB, ms, percent). */
struct ConsoleChannelState
{
    DepthSparklePunchInfo depthSparklePunch;
    MicProcessingParams processing;
    Property_Base<bool> hpfOn{false};
    Property_Base<bool> hpfLowerOn{false};
    Property_Base<bool> hpfHigherOn{false};
    Property_Base<float> hpfFrequency{70.0f};
    Property_Base<float> hpfSlope{12.0f};
    Property_Base<bool> eqOn{false};
    Property_Base<bool> eqLowOn{false};
    Property_Base<float> eqLowShelf{100.0f};
    Property_Base<float> eqLowGain{0.0f};
    Property_Base<float> eqLowQ{0.3f};
    Property_Base<bool> eqMidOn{false};
    Property_Base<float> eqMidBell{400.0f};
    Property_Base<float> eqMidGain{0.0f};
    Property_Base<float> eqMidQ{0.5f};
    Property_Base<bool> eqHighOn{false};
    Property_Base<float> eqHighBell{10000.0f};
    Property_Base<float> eqHighGain{0.0f};
    Property_Base<float> eqHighQ{0.3f};
    Property_Base<bool> deesserOn{false};
    Property_Base<float> deesserThreshold{-20.0f};
    Property_Base<float> deesserRatio{3.0f};
    Property_Base<float> deesserAttack{0.7f};
    Property_Base<float> deesserRelease{210.0f};
    Property_Base<float> deesserGain{0.0f};
    Property_Base<float> deesserFrequency{5000.0f};
    Property_Base<bool> channelPanOn{false};
    Property_Base<float> channelPan{50.0f};
    Property_Base<float> channelPanL{0.0f};
    Property_Base<float> channelPanR{100.0f};

    CORVANE_RECORD_MOVE_ONLY (ConsoleChannelState)
};

/** A pairing of the streaming console: a switch and a byte. */
struct ConsolePairState
{
    Property_Base<bool> paired{false};
    Property_Base<uint8_t> value{0};

    CORVANE_RECORD_MOVE_ONLY (ConsolePairState)
};

/** The Halvex and Brisko block (classes 1 and 2). */
struct HalvexConsoleState
{
    std::array<ConsoleInputState, 16> inputs;
    ConsoleInputState extraInput;
    std::array<ConsoleChannelState, 9> channels;
    ConsoleChannelState extraChannel;
    std::array<Property_Base<TdSyncTypes::EqParam::EQParamMode>, 3> eqModes;

    CORVANE_RECORD_MOVE_ONLY (HalvexConsoleState)
};

/** The streaming console's block (class 3). */
struct QuelbyConsoleState
{
    Property_Base<bool> presenterMode{false};
    Property_Base<TdSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware{TdSyncTypes::MiscSystem::PresenterSoftwareType (0)};
    Property_Base<bool> emergencyMuteActive{false};
    Property_Base<WirelessMicrophoneType> wirelessMicrophone{noWirelessMicrophone};
    Property_Base<WirelessDevice::GainwiseMode> gainwiseMode{WirelessDevice::GainwiseMode (2)};
    Property_Base<bool> txPad{false};
    std::array<ConsolePairState, 6> pairs;
    std::array<ConsoleInputState, 6> inputs;
    std::array<ConsoleChannelState, 6> channels;
    std::array<Property_Base<TdSyncTypes::EqParam::EQParamMode>, 3> eqModes;

    CORVANE_RECORD_MOVE_ONLY (QuelbyConsoleState)
};

/** The video switcher's block (class 29): the pages' copy of the state model and what
    discovery reported. */
struct ZantorSlotState
{
    ZantorInfo info;
    /** The switcher's software version text from discovery. */
    Property_Base<juce::String> softwareVersion;
    /** The switcher's IP address text from discovery. */
    Property_Base<juce::String> ipAddress;
    Property_Base<ZantorTransportType> transport{zantorUnknownTransport};
    /** Asks the switcher's device object to connect (a window emits it while `connected` is false). */
    RecordSignal<> connectRequested;
    /** Asks the switcher's device object to disconnect. */
    RecordSignal<> disconnectRequested;
    /** Re-emits the device object's report that the switcher answered. */
    RecordSignal<> connectionReady;
    /** Re-emits the device object's failure report with its message text. */
    RecordSignal<juce::String> connectionFailed;
    /** Follows the device object's connection flag. */
    Property_Base<bool> connected{false};

    CORVANE_RECORD_MOVE_ONLY (ZantorSlotState)
};

#undef CORVANE_RECORD_MOVE_ONLY
