#pragma once

// The console's ten output mixes, in the order of its MIX and MIXMINUSES node indices and of
// the routing page's buttons. The application holds the selected one as a plain int
// property (the main component's mixType), so these are its values.

#include <juce_core/juce_core.h>

enum MixType : int
{
    headphones1Mix = 0,
    headphones2Mix,
    headphones3Mix,
    headphones4Mix,
    monitorMix,
    recordMix,
    bluetoothMix,
    usb1MainMix,
    usb1CommsMix,
    usb2MainMix
};

/** The number of output mixes. */
inline constexpr int numMixTypes = 10;

/** Returns true for 0 to 9. */
constexpr bool isMixType (int mix) noexcept
{
    return mix >= 0 && mix < numMixTypes;
}

/** What a mix carries (MIXMINUSES[mix] outputMixMinus); the fourth is set by the console only. */
enum MixMinusMode : int
{
    mainMixMode = 0,
    mixMinusMode = 1,
    customMixMode = 2,
    usbMicrophoneMixMode = 3
};
