#pragma once

// Console enumerations carried as integers by the console tree and mirrored in the
// session's console records. Only the values the program gives a meaning to are named.

#include <cstdint>

/** What the console's storage is doing for the computer (SYSTEM transferModeType). */
enum TransferModeType : int32_t
{
};

/** Multitrack mode of the console's outputs (OUTPUT outputMultiMode). */
enum OutputMultiModeType : int32_t
{
};

/** Type of the radio microphone connected to the streaming console; -1 for none. */
enum WirelessMicrophoneType : int32_t
{
    noWirelessMicrophone = -1
};

namespace TdSyncTypes
{
/** The console's equaliser display parameters. */
struct EqParam
{
    /** What an equaliser band shows: 0 gain, 1 Q. */
    enum EQParamMode : int32_t
    {
        gain = 0,
        q = 1
    };
};

// TdSyncTypes::MiscSystem (with its PresenterSoftwareType) is the console's system record:
// devices/console/TdSyncMiscSystem.h.
} // namespace TdSyncTypes
