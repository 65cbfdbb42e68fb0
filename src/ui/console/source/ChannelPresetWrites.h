#pragma once

// How a processing preset reaches a console channel: which set of basic amounts the
// channel's source takes, the ten parameters those amounts drive, and every other
// parameter of the preset in its slot order. Shared by applying a preset and by the
// processing reset. Message thread only.

#include "sync/ChannelProcessingPreset.h"
#include "sync/SyncTree.h"
#include "sync/TdSyncChannel.h"

namespace ChannelPresetWrites
{
/** The basic amounts a preset gives a channel, each clamped to 0..1 (a NaN reads 0). */
struct Amounts
{
    float depth = 0.0f, sparkle = 0.0f, punch = 0.0f;
};

/** Returns the float of a slot (a switch reads 0 or 1). */
float number (const TdSyncEffects::ChannelProcessingPreset& preset, size_t slot);
/** Returns the switch of a slot (a number reads true when not 0). */
bool flag (const TdSyncEffects::ChannelProcessingPreset& preset, size_t slot);

/** Returns true when the channel's source takes set A: not a combo input, or a combo input
    whose microphone type is line-in, instrument, dynamic, Belvix, Fendrix, RE20 or SM7B. */
bool usesSetA (SyncTree& tree, TdSyncTypes::Channel& channel);

/** Returns set A or set B of the preset, as the channel's source asks. */
Amounts amountsFor (SyncTree& tree, TdSyncTypes::Channel& channel, const TdSyncEffects::ChannelProcessingPreset& preset);

/** Writes the ten amount-driven parameters (from the formulas when not advanced, else the
    preset's values), then every other parameter slot 7 to 51 in slot order; all at once. */
void writeParameters (TdSyncTypes::Channel& channel, const TdSyncEffects::ChannelProcessingPreset& preset, const Amounts& amounts);

/** Fills a preset from the channel's current values (both sets from its amounts). */
TdSyncEffects::ChannelProcessingPreset readFromChannel (TdSyncTypes::Channel& channel);
} // namespace ChannelPresetWrites
