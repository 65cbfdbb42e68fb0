#pragma once

// The console object's own records of its input sources and channels, edited by the pages
// through the session's mirrors and kept in step with the console tree by the sync-tree
// bridges while the console is synced. Plain observable values without behaviour.

#include "devices/DepthSparklePunchInfo.h"
#include "devices/MicProcessingParams.h"
#include "sync/Property.h"
#include "sync/TdSyncEnums.h"

#include <cstdint>

/** One console input source. */
struct InputSourceRecord
{
    /** The source's level in mix 0. */
    Property_Base<float> level{0.0f};
    Property_Base<bool> power{false};
    Property_Base<bool> phaseFlip{false};
    Property_Base<int32_t> digitalGain{0};
    Property_Base<int32_t> instrumentGain{0};
    Property_Base<int32_t> microphoneGain{0};
    Property_Base<int32_t> microphoneType{0};
    /** Product id of the device on the console's second USB port; 65535 until the console names one. */
    Property_Base<int32_t> usbHost{65535};
};

/** A channel's high-pass filter. */
struct HighPassRecord
{
    Property_Base<bool> on{false};
    Property_Base<bool> lowerOn{false};
    Property_Base<bool> higherOn{false};
    /** Hz. */
    Property_Base<float> frequency{70.0f};
    /** dB per octave. */
    Property_Base<float> slope{12.0f};
};

/** A channel's three-band equaliser. */
struct EqualiserRecord
{
    Property_Base<bool> on{false};
    Property_Base<bool> lowOn{false};
    Property_Base<float> lowFrequency{100.0f};
    Property_Base<float> lowGain{0.0f};
    Property_Base<float> lowQ{0.3f};
    Property_Base<bool> midOn{false};
    Property_Base<float> midFrequency{400.0f};
    Property_Base<float> midGain{0.0f};
    Property_Base<float> midQ{0.5f};
    Property_Base<bool> highOn{false};
    Property_Base<float> highFrequency{10000.0f};
    Property_Base<float> highGain{0.0f};
    Property_Base<float> highQ{0.3f};
};

/** A channel's de-esser. */
struct DeesserRecord
{
    Property_Base<bool> on{false};
    /** dB. */
    Property_Base<float> threshold{-20.0f};
    Property_Base<float> ratio{3.0f};
    /** ms. */
    Property_Base<float> attack{0.7f};
    /** ms. */
    Property_Base<float> release{210.0f};
    /** dB. */
    Property_Base<float> gain{0.0f};
    /** Hz. */
    Property_Base<float> frequency{5000.0f};
};

/** A channel's panning. */
struct PanRecord
{
    Property_Base<bool> on{false};
    Property_Base<float> pan{50.0f};
    Property_Base<float> left{0.0f};
    Property_Base<float> right{100.0f};
};

/** One console channel's processing, in real units. */
struct ChannelProcessingRecord
{
    /** Depth, sparkle and punch; `enabled` means processing is on (the tree holds the bypass). */
    DepthSparklePunchInfo tone;
    MicProcessingParams processing;
    HighPassRecord highPass;
    EqualiserRecord equaliser;
    DeesserRecord deesser;
    PanRecord pan;
};

/** What the three equaliser bands show on the console (GUI eqParamModeHigh/Mid/Low). */
struct EqParamModes
{
    Property_Base<TdSyncTypes::EqParam::EQParamMode> high{TdSyncTypes::EqParam::EQParamMode (0)};
    Property_Base<TdSyncTypes::EqParam::EQParamMode> mid{TdSyncTypes::EqParam::EQParamMode (0)};
    Property_Base<TdSyncTypes::EqParam::EQParamMode> low{TdSyncTypes::EqParam::EQParamMode (0)};
};

/** A switch and a byte per streaming-console channel, kept for the pages; the console
    object neither reads nor writes them. */
struct ChannelFlagsRecord
{
    Property_Base<bool> flag{false};
    Property_Base<uint8_t> value{0};
};
