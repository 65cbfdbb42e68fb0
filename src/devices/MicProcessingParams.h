#pragma once

// The voice-processing records of one microphone input and the block of observable
// properties that holds them. Equality decides when a set is signalled: a compressor
// compares only the value group its kind puts in force, and floats compare as the
// properties compare them (IEEE, but a NaN equals a NaN). Every record therefore equals
// itself, which is what ends the echo between two linked record properties.

#include "sync/Property.h"
#include "sync/RecordSignal.h"

#include <cstdint>
#include <tuple>

/** Compressor settings: `kind` 0 none, 1 the Levorant compressor-limiter, 2 the compressor. */
struct CompressorParams
{
    int32_t kind = 0;
    float levorantThreshold = 0.0f;
    float levorantRatio = 0.0f;
    float levorantAttack = 0.0f;
    float levorantValue4 = 0.0f;
    float levorantRelease = 0.0f;
    float levorantGain = 0.0f;
    bool levorantFlag = false;
    float threshold = 0.0f;
    float ratio = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
    float gain = 0.0f;
    bool enabled = false;

    /** Same kind, same switch and the same values of the group in force: none for kind 0,
        the Levorant group and flag for 1, the compressor group for 2, both for any other kind. */
    friend bool operator== (const CompressorParams& a, const CompressorParams& b);
};

/** Noise-gate settings. */
struct NoiseGateParams
{
    bool enabled = false;
    float threshold = 0.0f;
    float attack = 0.0f;
    float hold = 0.0f;
    float release = 0.0f;
    float range = 0.0f;
    float hysteresis = 0.0f;

    /** The compared members: the switch and all six values. */
    auto tie() const { return std::tie (enabled, threshold, attack, hold, release, range, hysteresis); }
    /** Equal when the switch and all six values are equal. */
    friend bool operator== (const NoiseGateParams& a, const NoiseGateParams& b);
};

/** Harmonic exciter settings. */
struct ShimraExciterParams
{
    bool enabled = false;
    float harmonics = 0.0f;
    float tune = 0.0f;
    float extra = 0.0f;

    /** The compared members: the switch and the three values. */
    auto tie() const { return std::tie (enabled, harmonics, tune, extra); }
    /** Equal when the switch and the three values are equal. */
    friend bool operator== (const ShimraExciterParams& a, const ShimraExciterParams& b);
};

/** Bass enhancer settings. */
struct GrundelParams
{
    bool enabled = false;
    float drive = 0.0f;
    float tune = 0.0f;
    float extra = 0.0f;

    /** The compared members: the switch and the three values. */
    auto tie() const { return std::tie (enabled, drive, tune, extra); }
    /** Equal when the switch and the three values are equal. */
    friend bool operator== (const GrundelParams& a, const GrundelParams& b);
};

/** Switches a compressor record on or off (signals only a change; the values stay). */
void setParamsEnabled (Property_Base<CompressorParams>& record, bool on);
/** Switches a noise-gate record on or off (signals only a change; the values stay). */
void setParamsEnabled (Property_Base<NoiseGateParams>& record, bool on);
/** Switches an exciter record on or off (signals only a change; the values stay). */
void setParamsEnabled (Property_Base<ShimraExciterParams>& record, bool on);
/** Switches a bass-enhancer record on or off (signals only a change; the values stay). */
void setParamsEnabled (Property_Base<GrundelParams>& record, bool on);

/** Switches an exciter record to the other state. */
void toggleParamsEnabled (Property_Base<ShimraExciterParams>& record);
/** Switches a bass-enhancer record to the other state. */
void toggleParamsEnabled (Property_Base<GrundelParams>& record);

/** The four processing records of one input as properties, every value zero at start.
    Moved, never copied: the new block's properties start without connections, its bare
    signal takes the source's connections. */
class MicProcessingParams
{
public:
    Property_Base<CompressorParams> compressor;
    Property_Base<NoiseGateParams> noiseGate;
    Property_Base<ShimraExciterParams> exciter;
    Property_Base<GrundelParams> bassEnhancer;
    /** A request without arguments; the USB device objects do not use it. */
    RecordSignal<> request;
    /** Holds a forwarding of `request`. */
    sigslot::scoped_connection requestConnection;

    MicProcessingParams() = default;
    MicProcessingParams (MicProcessingParams&&) = default;
    MicProcessingParams (const MicProcessingParams&) = delete;
    MicProcessingParams& operator= (const MicProcessingParams&) = delete;
};
