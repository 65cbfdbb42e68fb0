#pragma once

// What the audio set-up page hands down to its strips, tiles and buttons.

#include "sync/ConsoleValueTypes.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncInputSource.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** Whether a pair of neighbouring combo inputs is linked into one stereo source. */
enum ChannelLinkModes : int
{
    unlinked = 0,
    linked = 1
};

/** One entry per linkable pair: inputs 1+2 (COMBO5), 2+3 (COMBO6), 3+4 (COMBO7). */
using LinkModes = std::vector<ChannelLinkModes>;

/** A confirmation request for the page's re-assign dialog. */
struct ReassignDialogVals
{
    juce::String dialogText;
    std::vector<int> sourcesToClear;
    InputSourceType newSource = noInputSource;
    int64_t targetChannel = -1;
    LinkModes linkModes;
};

/** The page's nine channel records, in channel order. */
using ChannelRecords = std::vector<std::unique_ptr<TdSyncTypes::Channel>>;
/** The page's sixteen input-source records, indexed by source. */
using SourceRecords = std::vector<std::unique_ptr<TdSyncTypes::InputSource>>;

/** The number of console channels the page shows, and of input sources. */
inline constexpr int audioSetupChannels = 9;
inline constexpr int audioSetupSources = 16;

/** Returns true for a source the page knows (0 to 15); anything else reads as no source. */
constexpr bool isKnownSource (int source) noexcept
{
    return source >= 0 && source < audioSetupSources;
}

/** Returns true for a channel index of the page (0 to 8). */
constexpr bool isKnownChannel (int channel) noexcept
{
    return channel >= 0 && channel < audioSetupChannels;
}

/** The sixteen input colours: the fixed colours of COMBO1 to COMBO4, then the twelve
    automatic colours in the order they are handed out. */
const std::array<juce::Colour, 16>& sourceColourTable();

/** Returns true while a source colour means "never coloured": opaque black or all zero. */
bool isUnsetSourceColour (juce::Colour colour) noexcept;

/** Returns the colour a tile or strip shows for a source: its own, or, while unset, the fixed
    colour of COMBO1 to COMBO4 (other sources show what they hold). */
juce::Colour shownSourceColour (int source, juce::Colour colour) noexcept;
