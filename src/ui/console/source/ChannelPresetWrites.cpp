/*
 * Translates between a preset's numbered slots and a channel's live effect properties, in both
 * directions. To apply a preset, amountsFor picks and clamps one of its two sets of basic amounts
 * by the channel's source, and writeParameters takes those amounts and writes slots 7 to 51.
 * readFromChannel goes the other way and fills a preset from the channel. Both directions walk the
 * table built by slotViews, so a slot means the same property when read and when written.
 */
#include "ui/console/source/ChannelPresetWrites.h"

#include "sync/TdSyncInputSource.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace ChannelPresetWrites
{
namespace
{
using Preset = TdSyncEffects::ChannelProcessingPreset;

/** One parameter slot of a preset and the channel view it mirrors. */
struct SlotView
{
    size_t slot;
    // One of the two pointers is set in each row and the other is null; that choice tells the
    // loops whether the slot is a switch or a number.
    SyncProperty<bool>* onOff;
    SyncProperty<float>* amount;
};

/** Every parameter slot 7 to 51 with its view, in slot order. */
std::vector<SlotView> slotViews (TdSyncTypes::Channel& c)
{
    auto& e = c.effects;
    auto& x = e.exciter;
    auto& co = e.compressor;
    auto& d = e.deesser;
    auto& n = e.noiseGate;
    auto& q = e.equalizer;
    auto& h = e.highPassFilter;
    auto& p = e.panning;
    // Rows must run from 7 without a gap, because writeParameters finds slot s at index s - 7:
    // slot 36 is row 29. The pointers refer into the channel, so the table must not outlive it.
    return {
        {7, &x.sonvarOn, nullptr},
        {8, nullptr, &x.sonvarShimraTune},
        {9, nullptr, &x.sonvarShimraMix},
        {10, nullptr, &x.sonvarGrundelTune},
        {11, nullptr, &x.sonvarGrundelDrive},
        {12, &co.compressorOn, nullptr},
        {13, nullptr, &co.compressorThreshold},
        {14, nullptr, &co.compressorRatio},
        {15, nullptr, &co.compressorAttack},
        {16, nullptr, &co.compressorRelease},
        {17, nullptr, &co.compressorGain},
        {18, &d.deesserOn, nullptr},
        {19, nullptr, &d.deesserFrequency},
        {20, nullptr, &d.deesserThreshold},
        {21, nullptr, &d.deesserRatio},
        {22, nullptr, &d.deesserAttack},
        {23, nullptr, &d.deesserRelease},
        {24, nullptr, &d.deesserGain},
        {25, &n.noiseGateOn, nullptr},
        {26, nullptr, &n.noiseGateThreshold},
        {27, nullptr, &n.noiseGateAttack},
        {28, nullptr, &n.noiseGateHold},
        {29, nullptr, &n.noiseGateRelease},
        {30, nullptr, &n.noiseGateRange},
        {31, nullptr, &n.noiseGateHysteresis},
        {32, &q.eqOn, nullptr},
        {33, &q.eqLowOn, nullptr},
        {34, nullptr, &q.eqLowShelf},
        {35, nullptr, &q.eqLowQ},
        {36, nullptr, &q.eqLowGain},
        {37, &q.eqMidOn, nullptr},
        {38, nullptr, &q.eqMidBell},
        {39, nullptr, &q.eqMidQ},
        {40, nullptr, &q.eqMidGain},
        {41, &q.eqHighOn, nullptr},
        {42, nullptr, &q.eqHighBell},
        {43, nullptr, &q.eqHighQ},
        {44, nullptr, &q.eqHighGain},
        {45, &h.hpfOn, nullptr},
        {46, nullptr, &h.hpfFrequency},
        {47, nullptr, &h.hpfSlope},
        {48, &p.channelPanOn, nullptr},
        {49, nullptr, &p.channelPan},
        {50, nullptr, &p.channelPanL},
        {51, nullptr, &p.channelPanR},
    };
}

/** The ten slots the basic amounts drive, in write order. */
constexpr size_t amountSlots[] = {36, 40, 44, 11, 9, 13, 17, 20, 26, 30};

// Lets the general pass of writeParameters leave out the slots that its first pass has already
// written.
bool isAmountSlot (size_t slot)
{
    return std::find (std::begin (amountSlots), std::end (amountSlots), slot) != std::end (amountSlots);
}

float clampAmount (float v)
{
    // The NaN test comes first because every comparison with NaN is false, so jlimit would hand it
    // back unchanged.
    return std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v);
}
} // namespace

// Falls back to the bool when the slot holds no float, so either kind can be read as a number. The
// slot index is not checked here.
float number (const Preset& preset, size_t slot)
{
    if (const auto* f = std::get_if<float> (&preset.slots[slot]))
        return *f;
    return std::get<bool> (preset.slots[slot]) ? 1.0f : 0.0f;
}

bool flag (const Preset& preset, size_t slot)
{
    if (const auto* b = std::get_if<bool> (&preset.slots[slot]))
        return *b;
    return std::get<float> (preset.slots[slot]) != 0.0f;
}

bool usesSetA (SyncTree& tree, TdSyncTypes::Channel& channel)
{
    // The cast turns -1 into a huge unsigned number, so one comparison catches both no source and
    // sources above 6.
    const auto source = (int)channel.channelInputSource.get();

    // Every source past the combo inputs, and none (-1), without reading a microphone type.
    if ((unsigned)source > 6u)
        return true;

    TdSyncTypes::InputSource input (tree, source);
    const int type = input.inputMicrophoneType.get();
    // Types 3, 5, 7, 8 and anything above 10 fall through to set B.
    return type == 0 || type == 1 || type == 2 || type == 4 || type == 6 || type == 9 || type == 10;
}

Amounts amountsFor (SyncTree& tree, TdSyncTypes::Channel& channel, const Preset& preset)
{
    // Set A sits in slots 0 to 2 and set B in 3 to 5, each in the order depth, sparkle, punch.
    const size_t first = usesSetA (tree, channel) ? 0 : 3;
    return {clampAmount (number (preset, first)), clampAmount (number (preset, first + 1)), clampAmount (number (preset, first + 2))};
}

// Does not write the channel's depth, sparkle, punch or advanced flag; a caller that wants those
// changed must set them itself.
void writeParameters (TdSyncTypes::Channel& channel, const Preset& preset, const Amounts& a)
{
    auto views = slotViews (channel);
    const auto viewOf = [&] (size_t slot) -> SlotView&
    { return views[slot - 7]; };

    // Slot 6 is the preset's advanced flag. When it is off, the preset's own figures in the ten
    // driven slots are ignored.
    if (flag (preset, 6))
    {
        for (auto slot : amountSlots)
            viewOf (slot).amount->setNow (number (preset, slot));
    }
    else
    {
        const float d = a.depth, s = a.sparkle, p = a.punch;
        // The order must match amountSlots entry by entry. With punch at 1, slots 13, 17, 20, 26
        // and 30 get about 0.5, 0.333, 0.5, 0.417 and 0.639. The square root needs a punch of 0 or
        // more, which the clamp in amountsFor ensures.
        const float values[] = {d * 0.125f + 0.5f, 0.5f - d * 0.0625f, d * 0.125f + 0.5f, d * 0.9f, s * 0.9f,
                                0.76666665f - p * 0.26666665f, p * 0.33333334f, 0.5833333f - p * 0.08333331f,
                                p * 0.16666666f + 0.25f, 1.0f - std::sqrt (p * 0.13f)};
        for (size_t i = 0; i < std::size (amountSlots); ++i)
            viewOf (amountSlots[i]).amount->setNow (values[i]);
    }

    for (auto& v : views)
    {
        // Without this skip, the preset's stored figures would overwrite the values just derived
        // from the amounts.
        if (isAmountSlot (v.slot))
            continue;

        if (v.onOff != nullptr)
            v.onOff->setNow (flag (preset, v.slot));
        else
            v.amount->setNow (number (preset, v.slot));
    }
}

Preset readFromChannel (TdSyncTypes::Channel& channel)
{
    Preset preset;
    const float amounts[] = {channel.channelDepth.get(), channel.channelSparkle.get(), channel.channelPunch.get()};

    for (size_t i = 0; i < 3; ++i)
    {
        preset.slots[i] = amounts[i];
        // With the same amounts in both sets, the preset gives the same result whichever set a
        // source picks later.
        preset.slots[i + 3] = amounts[i];
    }

    preset.slots[6] = channel.channelAdvancedProcessing.get();

    for (auto& v : slotViews (channel))
    {
        if (v.onOff != nullptr)
            preset.slots[v.slot] = v.onOff->get();
        else
            preset.slots[v.slot] = v.amount->get();
    }

    return preset;
}
} // namespace ChannelPresetWrites
