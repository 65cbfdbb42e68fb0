#pragma once

// The device key and the identity part common to every session slot.

#include "core/DeviceDefaultRecords.h"
#include "devices/DepthSparklePunchInfo.h"
#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "sync/FirmwareVersion.h"
#include "sync/Property.h"

#include <juce_core/juce_core.h>

#include <cstdint>

struct BaseSessionInfo
{
    /** The key of a device: its device id and its session device class. As one 64-bit value
        the class is the high word and the id (as unsigned bits) the low word. The empty key
        {-1, 0} marks a free slot. */
    struct UID
    {
        int32_t id = -1;
        uint32_t deviceClass = 0;

        /** Returns the key as one 64-bit value: class high, id low. */
        constexpr uint64_t toUint64() const noexcept { return ((uint64_t)deviceClass << 32) | (uint64_t)(uint32_t)id; }

        /** Returns the key whose 64-bit form is `value`. */
        static constexpr UID fromUint64 (uint64_t value) noexcept { return {(int32_t)(uint32_t)value, (uint32_t)(value >> 32)}; }

        /** Equal when both halves are. */
        constexpr bool operator== (const UID&) const noexcept = default;
    };

    Property_Base<juce::String> name;
    Property_Base<bool> present{false};
    UID uid;
    juce::String serialNumber;
    FirmwareVersion firmwareVersion{255, 255, 255};
    Property_Base<HighPassFiltrable> highPass{highPassOff};
    Property_Base<HighPassFiltrable> highPass2{highPassOff};
    MicProcessingParams processing;
    MicProcessingParams processing2;
    AudioInputState audioInput;
    AudioInputState audioInput2;
    Property_Base<bool> directMonitor{false};
    Property_Base<uint8_t> directMonitorLevel{0};
    Property_Base<bool> directMonitor2{false};
    Property_Base<uint8_t> directMonitorLevel2{0};
    DepthSparklePunchInfo depthSparklePunch;

    BaseSessionInfo() = default;
    /** Moves every member by the record move rule; the serial number text leaves the source empty. */
    BaseSessionInfo (BaseSessionInfo&& other) noexcept;
    BaseSessionInfo (const BaseSessionInfo&) = delete;
    BaseSessionInfo& operator= (const BaseSessionInfo&) = delete;
};

/** The key of a free slot, and of no device. */
inline constexpr BaseSessionInfo::UID emptySessionKey{};
