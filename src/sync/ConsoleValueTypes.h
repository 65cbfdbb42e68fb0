#pragma once

// Console value types that the console tree holds as integers and that the typed views,
// bridges and records of the sync layer convert. A view stores and compares any 32-bit
// value; the meanings of the values belong to the console and the pages that show them.

#include <juce_core/juce_core.h>

#include <cstdint>

/** A console input source; -1 for none. COMBO5 to COMBO7 are linked pairs. */
enum InputSourceType : int32_t
{
    noInputSource = -1,
    COMBO1 = 0,
    COMBO2,
    COMBO3,
    COMBO4,
    COMBO5,
    COMBO6,
    COMBO7,
    USB1Main,
    USB1Comm,
    USB2Main,
    Bluetooth,
    Sounds,
    Game,
    Music,
    VirtualA,
    VirtualB
};

/** Returns the text of an input source ("COMBO1" .. "VirtualB"); empty outside 0..15. */
juce::String inputSourceTypeName (int inputSource);

/** The microphone type of a combo input (INPUTSOURCE inputMicrophoneType); -1 to 12 in use. */
enum InputComboType : int32_t
{
    noInputCombo = -1,
    lastInputCombo = 12
};

/** The mode of an input source (INPUTSOURCE inputType). */
enum InputModeType : int32_t
{
};

/** Recording compression quality (OUTPUT recordingCompressionQuality). */
enum CompressionQualityType : int32_t
{
};

/** A mix-minus selection (MIXMINUSES[i] outputMixMinus). */
enum MixMinusType : int32_t
{
};

/** What a headphone output is used for (HEADPHONE[i] headphoneType). */
enum HeadphonesType : int32_t
{
};

/** Behaviour of the console's record button (SYSTEM systemRecButtonSetting). */
enum RecButtonMode : int32_t
{
    recButtonPressToPause = 0,
    recButtonPressToStop = 1
};

/** How the console draws its level meters (GUI metering). */
enum MeteringType : int32_t
{
    defaultMetering = 0,
    broadcastMetering = 1
};

/** The console's haptic feedback (SYSTEM systemHapticSetting). */
enum HapticMode : int32_t
{
    noHapticFeedback = 0,
    hapticFeedbackOnHold = 1,
    hapticFeedbackAlwaysOn = 2
};

/** The console's board configuration. */
struct TdBoardConfig
{
    /** The kind of board (SYSTEM boardType). */
    enum HostType : int32_t
    {
    };
};
