#include "devices/MicProcessingParams.h"

bool operator== (const CompressorParams& a, const CompressorParams& b)
{
    if (a.kind < 0 || a.kind > 2 || a.kind != b.kind || a.enabled != b.enabled)
        return false;

    if (a.kind == 1)
        return a.levorantThreshold == b.levorantThreshold && a.levorantRatio == b.levorantRatio && a.levorantAttack == b.levorantAttack && a.levorantValue4 == b.levorantValue4 && a.levorantRelease == b.levorantRelease && a.levorantGain == b.levorantGain && a.levorantFlag == b.levorantFlag;

    if (a.kind == 2)
        return a.threshold == b.threshold && a.ratio == b.ratio && a.attack == b.attack && a.release == b.release && a.gain == b.gain;

    return true;
}

bool operator== (const NoiseGateParams& a, const NoiseGateParams& b)
{
    return a.enabled == b.enabled && a.threshold == b.threshold && a.attack == b.attack && a.hold == b.hold && a.release == b.release && a.range == b.range && a.hysteresis == b.hysteresis;
}

bool operator== (const ShimraExciterParams& a, const ShimraExciterParams& b)
{
    return a.enabled == b.enabled && a.harmonics == b.harmonics && a.tune == b.tune && a.extra == b.extra;
}

bool operator== (const GrundelParams& a, const GrundelParams& b)
{
    return a.enabled == b.enabled && a.drive == b.drive && a.tune == b.tune && a.extra == b.extra;
}
