/*
 * Reads and changes which input source each audio setup channel carries, swaps whole channels and
 * picks a first colour for a source, all through the sync tree. The functions build short-lived
 * property views, read through them and write back, so nothing is kept between calls. The swaps
 * queue their values, which reach the tree when the views are destroyed, so the order of
 * construction there decides the order of the writes. The list from overlappingSourcesInUse has
 * the form that clearConflictingChannelSources takes.
 */
#include "ui/console/home/InputSourceAssignment.h"

#include "sync/EffectsParameters.h"
#include "sync/SyncColourTraits.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncChannel.h"
#include "ui/console/home/AudioSetupTypes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

namespace
{
const SyncNodePath assignmentChannelPath{"CHANNEL"};
const SyncNodePath assignmentSourcePath{"INPUTSOURCE"};
const SyncNodePath assignmentFaderPath{"PHYSICALINTERFACE", "FADER"};
const SyncNodePath assignmentEffectsPath{"EFFECTS_PARAMETERS"};

// Channels from this index on carry a fader that moves with the channel.
constexpr int firstMovingFader = 6;

/** The physical inputs (bits 0 to 3 for inputs 1 to 4) of each combo source. */
constexpr std::array<unsigned, 7> comboInputs{0b0001u, 0b0010u, 0b0100u, 0b1000u, 0b0011u, 0b0110u, 0b1100u};

using SourceView = SyncProperty<InputSourceType>;

std::unique_ptr<SourceView> channelSourceView (SyncTree& tree, int channel)
{
    return std::make_unique<SourceView> (tree, channel, assignmentChannelPath, "channelInputSource", InputSourceType (0));
}

bool contains (const std::vector<int>& list, int value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}

} // namespace

// Sources up to COMBO7 overlap when they share a physical input: COMBO5 (0011) and COMBO6 (0110)
// share input 2, while COMBO5 and COMBO7 (1100) share none. A source above COMBO7 overlaps only
// with itself, and an unknown one with nothing.
bool sourcesOverlap (int a, int b) noexcept
{
    if (!isKnownSource (a) || !isKnownSource (b))
        return false;

    if (a == b)
        return true;

    if (a > COMBO7 || b > COMBO7)
        return false;

    return (comboInputs[(size_t)a] & comboInputs[(size_t)b]) != 0;
}

// Gives one entry per matching channel, in channel order, so a source carried by two channels
// appears twice. A channel that already carries the source itself is included.
std::vector<int> overlappingSourcesInUse (SyncTree& tree, InputSourceType source)
{
    std::vector<int> found;

    if (!isKnownSource (source))
        return found;

    for (int c = 0; c < audioSetupChannels; ++c)
    {
        const int carried = channelSourceView (tree, c)->get();

        if (sourcesOverlap (carried, source))
            found.push_back (carried);
    }

    return found;
}

void clearConflictingChannelSources (SyncTree& tree, const std::vector<int>& sources)
{
    if (sources.empty())
        return;

    for (int c = 0; c < audioSetupChannels; ++c)
    {
        auto view = channelSourceView (tree, c);
        const int carried = view->get();

        if (carried == noInputSource)
            continue;

        // A listed pair also clears the single inputs it is made of, but not the other way round,
        // and it does not clear a neighbouring pair. With only COMBO5 listed, channels on COMBO5,
        // COMBO1 and COMBO2 are cleared and one on COMBO6 stays, so an overlapping pair has to be
        // in the list itself.
        const bool clear = contains (sources, carried) || (contains (sources, COMBO5) && (carried == COMBO1 || carried == COMBO2)) || (contains (sources, COMBO6) && (carried == COMBO2 || carried == COMBO3)) || (contains (sources, COMBO7) && (carried == COMBO3 || carried == COMBO4));

        if (clear)
            view->setNow (noInputSource);
    }
}

bool isInputColourInUse (SyncTree& tree, juce::Colour colour)
{
    for (int s = 0; s < audioSetupSources; ++s)
    {
        SyncProperty<juce::Colour> view (tree, s, assignmentSourcePath, "inputColour", juce::Colour());

        // Alpha is part of the comparison, so the same shade with another opacity counts as a
        // different colour.
        if (view.get().getARGB() == colour.getARGB())
            return true;
    }

    return false;
}

void swapChannelInputSources (SyncTree& tree, int a, int b)
{
    if (!isKnownChannel (a) || !isKnownChannel (b))
        return;

    // Built a, then b: destroyed b first, so b's write reaches the tree first.
    auto viewA = channelSourceView (tree, a);
    auto viewB = channelSourceView (tree, b);
    // Both sources are read before either is queued. If a carries COMBO1 and b COMBO3, b is
    // written first, so both carry COMBO1 for a moment until a receives COMBO3.
    const auto sa = viewA->get();
    const auto sb = viewB->get();
    viewA->setAsync (sb);
    viewB->setAsync (sa);
    viewB.reset();
    viewA.reset();
}

void swapChannels (SyncTree& tree, int a, int b)
{
    if (!isKnownChannel (a) || !isKnownChannel (b))
        return;

    // Everything built here writes its queued value when destroyed, in reverse order of
    // construction: faders, then the effects of b and a, then the channels b and a.
    TdSyncTypes::Channel channelA (tree, a);
    TdSyncTypes::Channel channelB (tree, b);
    TdSyncEffects::EffectsParameters<0> effectsA (tree, assignmentEffectsPath, a, a);
    TdSyncEffects::EffectsParameters<0> effectsB (tree, assignmentEffectsPath, b, b);
    SyncProperty<int> faderA (tree, a, assignmentFaderPath, "faderLevel", 0);
    SyncProperty<int> faderB (tree, b, assignmentFaderPath, "faderLevel", 0);

    // The views in this call are destroyed before it returns, so the swapped sources reach the
    // tree ahead of everything queued in this function.
    swapChannelInputSources (tree, a, b);

    if (a == b)
        return;

    // The two lists are paired by position, so they must name the same members in the same order.
    // Lists of different length do not compile, but two swapped entries of one type would compile
    // and mix up settings.
    std::apply ([&channelB] (auto&... mine)
                { std::apply ([&] (auto&... theirs)
                              { (mine.swapValues (theirs), ...); },
                              std::tie (channelB.channelTalkbackEnable, channelB.channelOutputMute, channelB.channelWirelessMute,
                                        channelB.channelCueEnable, channelB.channelListenSource, channelB.channelDepth,
                                        channelB.channelSparkle, channelB.channelPunch, channelB.channelBypassProcessing,
                                        channelB.channelAdvancedProcessing, channelB.channelCurrentFxPreset)); },
                std::tie (channelA.channelTalkbackEnable, channelA.channelOutputMute, channelA.channelWirelessMute,
                          channelA.channelCueEnable, channelA.channelListenSource, channelA.channelDepth,
                          channelA.channelSparkle, channelA.channelPunch, channelA.channelBypassProcessing,
                          channelA.channelAdvancedProcessing, channelA.channelCurrentFxPreset));
    channelA.effects.swapWith (channelB.effects);
    effectsA.swapWith (effectsB);

    // Levels below index 6 stay with their position. For 6 and 7 the levels are swapped; for a = 7
    // and b = 2, channel 7 takes the level of 2, which keeps its own; for 1 and 3 neither changes.
    if (a >= firstMovingFader && b >= firstMovingFader)
        faderA.swapValues (faderB);
    else if (a >= firstMovingFader)
        faderA.setAsync (faderB.get());
    else if (b >= firstMovingFader)
        faderB.setAsync (faderA.get());
}

// Only picks a colour and writes nothing. COMBO1 to COMBO4 get their fixed table entry even if it
// is in use; later sources get the first free entry from index 4 on, so with entry 4 taken and 5
// free the result is entry 5. There is no result for an unknown source, for one that already has a
// colour, or when those entries are all taken.
std::optional<juce::Colour> firstColourFor (SyncTree& tree, int source, juce::Colour current)
{
    if (!isKnownSource (source) || !isUnsetSourceColour (current))
        return std::nullopt;

    const auto& table = sourceColourTable();

    if (source <= COMBO4)
        return table[(size_t)source];

    for (size_t i = 4; i < table.size(); ++i)
        if (!isInputColourInUse (tree, table[i]))
            return table[i];

    return std::nullopt;
}
