/*
 * Defines when two voice-processing records count as equal and how a record is switched on or off.
 * The switch functions copy the record out of its property, change one member and set the whole
 * record back, so the equality defined here decides whether listeners hear of it.
 */
#include "devices/MicProcessingParams.h"

namespace
{
// The tuple holds references into r, so it must not outlive the record.
auto levorantGroup (const CompressorParams& r)
{
    return std::tie (r.levorantThreshold, r.levorantRatio, r.levorantAttack, r.levorantValue4, r.levorantRelease, r.levorantGain, r.levorantFlag);
}

auto compressorGroup (const CompressorParams& r)
{
    return std::tie (r.threshold, r.ratio, r.attack, r.release, r.gain);
}
} // namespace

bool operator== (const CompressorParams& a, const CompressorParams& b)
{
    if (a.kind != b.kind || a.enabled != b.enabled)
        return false;

    // Which group a kind outside 0..2 uses is unknown, so such a record is compared whole:
    // a change in either group is still signalled (the console writes the compressor group
    // whatever the kind), and the record still equals itself.
    const bool knownKind = a.kind >= 0 && a.kind <= 2;
    // The kinds are equal by now, so testing a's is enough. With kind 1, records that differ only
    // in ratio are equal; with kind 0 neither group is compared.
    const bool levorantInForce = a.kind == 1 || !knownKind;
    const bool compressorInForce = a.kind == 2 || !knownKind;

    return (!levorantInForce || propertyValuesEqual (levorantGroup (a), levorantGroup (b))) && (!compressorInForce || propertyValuesEqual (compressorGroup (a), compressorGroup (b)));
}

bool operator== (const NoiseGateParams& a, const NoiseGateParams& b)
{
    // A member added to the record but not to tie() would change without being signalled.
    return propertyValuesEqual (a.tie(), b.tie());
}

bool operator== (const ShimraExciterParams& a, const ShimraExciterParams& b)
{
    return propertyValuesEqual (a.tie(), b.tie());
}

bool operator== (const GrundelParams& a, const GrundelParams& b)
{
    return propertyValuesEqual (a.tie(), b.tie());
}

namespace
{
// The record's other members go back unchanged, so setting the state it already has yields an
// equal record.
template <typename Record>
void setProcessingRecordSwitch (Property_Base<Record>& record, bool on)
{
    auto value = record.get();
    value.enabled = on;
    record.set (value);
}
} // namespace

void setParamsEnabled (Property_Base<CompressorParams>& record, bool on)
{
    setProcessingRecordSwitch (record, on);
}

void setParamsEnabled (Property_Base<NoiseGateParams>& record, bool on)
{
    setProcessingRecordSwitch (record, on);
}

void setParamsEnabled (Property_Base<ShimraExciterParams>& record, bool on)
{
    setProcessingRecordSwitch (record, on);
}

void setParamsEnabled (Property_Base<GrundelParams>& record, bool on)
{
    setProcessingRecordSwitch (record, on);
}

void toggleParamsEnabled (Property_Base<ShimraExciterParams>& record)
{
    // The new state differs from the old one, so the records compare unequal and the change is
    // signalled.
    setProcessingRecordSwitch (record, !record.get().enabled);
}

void toggleParamsEnabled (Property_Base<GrundelParams>& record)
{
    setProcessingRecordSwitch (record, !record.get().enabled);
}
