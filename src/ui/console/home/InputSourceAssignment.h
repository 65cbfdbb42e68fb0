#pragma once

// The rules that keep the console's channel sources consistent: a physical input never
// feeds two channels, alone or as part of a linked pair. Stateless: each call builds
// short-lived views on the tree, and every write has reached the tree when it returns.
// Message thread only.

#include "sync/ConsoleValueTypes.h"
#include "sync/SyncTree.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

/** Returns true when the two sources share a physical input (equal sources overlap; sources
    outside 0 to 15 overlap nothing). */
bool sourcesOverlap (int a, int b) noexcept;

/** Returns the sources on channels 0 to 8 that overlap `source`, one entry per channel in
    channel order; empty for -1. */
std::vector<int> overlappingSourcesInUse (SyncTree& tree, InputSourceType source);

/** Sets every channel 0 to 8 whose source is in `sources`, or is an input of a pair in
    `sources`, to -1 at once, in channel order. */
void clearConflictingChannelSources (SyncTree& tree, const std::vector<int>& sources);

/** Returns true when one of the sixteen sources has exactly this colour. */
bool isInputColourInUse (SyncTree& tree, juce::Colour colour);

/** Exchanges the sources of channels a and b (b's write first). Channels outside 0 to 8 are
    refused. */
void swapChannelInputSources (SyncTree& tree, int a, int b);

/** Exchanges everything of channels a and b: sources, settings, processing, effects (but
    each keeps its effectsIdx) and the faders of channels 6 to 8. Channels outside 0 to 8
    are refused. */
void swapChannels (SyncTree& tree, int a, int b);

/** Returns the colour a source gets when it is first assigned while it has none: COMBO1 to
    COMBO4 their fixed colour, others the first automatic colour no source has; nothing when
    the source already has a colour or every automatic colour is taken. */
std::optional<juce::Colour> firstColourFor (SyncTree& tree, int source, juce::Colour current);
