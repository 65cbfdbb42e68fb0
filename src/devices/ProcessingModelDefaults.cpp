/*
 * Supplies each microphone model's default processing values and links pairs of record properties.
 * A product id is turned into a voice, the voice selects the numbers, and withModelDefaults writes
 * them into a copy of the record, which resetToModelDefaults then sets on the property. Switches
 * and the compressor kind pass through unchanged. The bind functions use the finiteness checks to
 * keep NaN and infinity in a source from reaching its target.
 */
#include "devices/ProcessingModelDefaults.h"

#include "transport/hid/SupportedModels.h"

#include <cmath>
#include <initializer_list>

namespace
{
using V = ProcessingVoice;

bool finite (std::initializer_list<float> values)
{
    for (auto v : values)
        if (!std::isfinite (v))
            return false;
    return true;
}

// The member order matters: the tables below fill this by position.
struct LevorantDefaults
{
    float threshold, ratio, attack, value4, release, gain;
};

// Filled by position as well, but without value4, so a row has five numbers rather than six.
struct CompressorDefaults
{
    float threshold, ratio, attack, release, gain;
};

// Kind-1 defaults; false when the model keeps its values.
bool levorantDefaultsFor (uint16_t id, LevorantDefaults& d)
{
    // On a false return d is left unwritten, so the caller must test the result before reading it.
    switch (processingVoiceOf (id))
    {
    case V::talvoPro:
    case V::talvoGo2:
        d = {-20, 3, 0.7f, 0.21f, 0.21f, 2};
        break;
    case V::rimbel:
        d = {-18, 3, 0.7f, 0.21f, 0.21f, 2};
        break;
    case V::wendroLoud:
    case V::wendroSoft:
    case V::cantrel:
        return false;
    case V::belvix:
        d = {-25, 2, 0.7f, 0.21f, 0.21f, 2};
        break;
    default: // no voice: the processing's generic defaults
        d = {-18, 3, 0.3f, 0.2f, 0.2f, 2};
        break;
    }
    return true;
}

// Kind-2 defaults; false when the model keeps its values.
bool compressorDefaultsFor (uint16_t id, CompressorDefaults& d)
{
    switch (processingVoiceOf (id))
    {
    // These two voices have kind-1 defaults only, so a reset with kind 2 in force leaves their
    // records unchanged.
    case V::talvoPro:
    case V::rimbel:
        return false;
    case V::talvoGo2:
        d = {-20, 3, 0.7f, 21, 2};
        break;
    case V::wendroLoud:
        d = {-25, 2, 0.7f, 21, 3};
        break;
    case V::wendroSoft:
        d = {-24, 3, 0.7f, 21, 3};
        break;
    case V::cantrel:
    case V::belvix:
        d = {-25, 2, 0.7f, 21, 2};
        break;
    default: // no voice: the processing's generic defaults
        d = {-20, 3, 0.7f, 21, 2};
        break;
    }
    return true;
}

// Links two properties both ways, with the source's value winning at the start. A change of the
// source sets the target, whose signal writes the source again; the echo ends when the target is
// set to a record equal to the one it holds. Both properties are captured by reference and must
// outlive the links.
template <typename Record>
void bindRecord (Property_Base<Record>& source, Property_Base<Record>& target, std::vector<sigslot::scoped_connection>* connections)
{
    // A source holding a NaN or infinity leaves the target with its own value until a finite
    // record arrives.
    if (isFiniteRecord (source.get()))
        target.set (source.get());

    auto toTarget = source.changed.connect ([&target] (const Record& value)
                                            {
                                                if (isFiniteRecord (value))
                                                    target.set (value); });
    // No finiteness test in this direction: whatever the target signals reaches the source.
    auto toSource = target.changed.connect ([&source] (const Record& value)
                                            { source.forceSet (value); });

    if (connections != nullptr)
    {
        // The links then last as long as the caller keeps these entries.
        connections->emplace_back (std::move (toTarget));
        connections->emplace_back (std::move (toSource));
    }
}
} // namespace

CompressorParams withModelDefaults (CompressorParams r, uint16_t productId)
{
    // Only the group the kind puts in force is filled; a record of kind 0, or of a kind other than
    // 1 and 2, comes back as it was. For example, talvoGo2 with kind 1 gets threshold -20 and gain
    // 2, while its compressor group keeps its values.
    if (r.kind == 1)
    {
        LevorantDefaults d;
        if (levorantDefaultsFor (productId, d))
        {
            r.levorantThreshold = d.threshold;
            r.levorantRatio = d.ratio;
            r.levorantAttack = d.attack;
            r.levorantValue4 = d.value4;
            r.levorantRelease = d.release;
            r.levorantGain = d.gain;
            // The tables carry no flag, so it is cleared for each model that has kind-1 defaults.
            r.levorantFlag = false;
        }
    }
    else if (r.kind == 2)
    {
        CompressorDefaults d;
        if (compressorDefaultsFor (productId, d))
        {
            r.threshold = d.threshold;
            r.ratio = d.ratio;
            r.attack = d.attack;
            r.release = d.release;
            r.gain = d.gain;
        }
    }
    return r;
}

// Replaces all six values and leaves the enabled switch alone, so a reset never turns the gate on
// or off.
NoiseGateParams withModelDefaults (NoiseGateParams r, uint16_t id)
{
    struct Values
    {
        float threshold, attack, hold, release, range, hysteresis;
    } v;

    switch (processingVoiceOf (id))
    {
    case V::talvoPro:
        v = {-45, 6, 0.1f, 0.4f, -25, 0.2f};
        break;
    case V::talvoGo2:
        v = {-42, 6, 0.1f, 0.4f, -9, 0.2f};
        break;
    case V::rimbel:
        v = {-42, 6, 0.1f, 0.4f, -25, 0.2f};
        break;
    case V::wendroLoud:
    case V::wendroSoft:
        v = {-40, 30, 0.05f, 0.2f, -9, 0.2f};
        break;
    case V::cantrel:
        v = {-38, 30, 0.05f, 0.2f, -9, 0.2f};
        break;
    // Differs from cantrel only in attack: 0.3 instead of 30.
    case V::belvix:
        v = {-38, 0.3f, 0.05f, 0.2f, -9, 0.2f};
        break;
    default: // no voice: the processing's generic defaults
        v = {-42, 0.8f, 0.08f, 0.21f, -9, 0.5f};
        break;
    }

    r.threshold = v.threshold;
    r.attack = v.attack;
    r.hold = v.hold;
    r.release = v.release;
    r.range = v.range;
    r.hysteresis = v.hysteresis;
    return r;
}

ShimraExciterParams withModelDefaults (ShimraExciterParams r, uint16_t id)
{
    switch (processingVoiceOf (id))
    {
    case V::talvoPro:
    case V::talvoGo2:
        r.harmonics = 59, r.tune = 3705;
        break;
    case V::rimbel:
        r.harmonics = 59, r.tune = 3360;
        break;
    case V::wendroLoud:
    case V::wendroSoft:
        r.harmonics = 85, r.tune = 3500;
        break;
    case V::cantrel:
        r.harmonics = 66.6f, r.tune = 3500;
        break;
    case V::belvix:
        r.harmonics = 70, r.tune = 3500;
        break;
    default: // no voice: the processing's generic defaults
        r.harmonics = 49, r.tune = 3516;
        break;
    }
    // The same for every voice, and therefore set outside the switch.
    r.extra = 200;
    return r;
}

// Here extra depends on the voice too: 110 for the named ones, 220 for the default. The enabled
// switch is kept.
GrundelParams withModelDefaults (GrundelParams r, uint16_t id)
{
    switch (processingVoiceOf (id))
    {
    case V::talvoPro:
    case V::talvoGo2:
    case V::rimbel:
        r.drive = 59, r.tune = 158, r.extra = 110;
        break;
    case V::wendroLoud:
    case V::wendroSoft:
        r.drive = 80, r.tune = 90, r.extra = 110;
        break;
    case V::cantrel:
        r.drive = 63, r.tune = 90, r.extra = 110;
        break;
    case V::belvix:
        r.drive = 65, r.tune = 90, r.extra = 110;
        break;
    default: // no voice: the processing's generic defaults
        r.drive = 62, r.tune = 131, r.extra = 220;
        break;
    }
    return r;
}

void resetToModelDefaults (Property_Base<CompressorParams>& record, uint16_t productId)
{
    // A record already at its defaults compares equal, so resetting it again signals nothing.
    record.set (withModelDefaults (record.get(), productId));
}

void resetToModelDefaults (Property_Base<NoiseGateParams>& record, uint16_t productId)
{
    record.set (withModelDefaults (record.get(), productId));
}

void resetToModelDefaults (Property_Base<ShimraExciterParams>& record, uint16_t productId)
{
    record.set (withModelDefaults (record.get(), productId));
}

void resetToModelDefaults (Property_Base<GrundelParams>& record, uint16_t productId)
{
    record.set (withModelDefaults (record.get(), productId));
}

// The records are set one after another, so a listener on the first may run while the later ones
// still hold their old values.
void resetToModelDefaults (MicProcessingParams& block, uint16_t productId)
{
    resetToModelDefaults (block.compressor, productId);
    resetToModelDefaults (block.noiseGate, productId);
    resetToModelDefaults (block.exciter, productId);
    resetToModelDefaults (block.bassEnhancer, productId);
}

bool isFiniteRecord (const CompressorParams& r)
{
    // Both groups are tested whatever the kind, so a NaN in the Levorant group stops a kind-2
    // record as well. The kind and the two switches are not floats and need no test.
    return finite ({r.levorantThreshold, r.levorantRatio, r.levorantAttack, r.levorantValue4, r.levorantRelease, r.levorantGain, r.threshold, r.ratio, r.attack, r.release, r.gain});
}

bool isFiniteRecord (const NoiseGateParams& r)
{
    return finite ({r.threshold, r.attack, r.hold, r.release, r.range, r.hysteresis});
}

bool isFiniteRecord (const ShimraExciterParams& r)
{
    return finite ({r.harmonics, r.tune, r.extra});
}

bool isFiniteRecord (const GrundelParams& r)
{
    return finite ({r.drive, r.tune, r.extra});
}

void bindCompressorProperty (Property_Base<CompressorParams>& source, Property_Base<CompressorParams>& target, std::vector<sigslot::scoped_connection>* connections)
{
    // The template is local to this file; these typed functions are how other code reaches it, one
    // for each record type.
    bindRecord (source, target, connections);
}

void bindNoiseGateProperty (Property_Base<NoiseGateParams>& source, Property_Base<NoiseGateParams>& target, std::vector<sigslot::scoped_connection>* connections)
{
    bindRecord (source, target, connections);
}

void bindShimraExciterProperty (Property_Base<ShimraExciterParams>& source, Property_Base<ShimraExciterParams>& target, std::vector<sigslot::scoped_connection>* connections)
{
    bindRecord (source, target, connections);
}

void bindGrundelProperty (Property_Base<GrundelParams>& source, Property_Base<GrundelParams>& target, std::vector<sigslot::scoped_connection>* connections)
{
    bindRecord (source, target, connections);
}
