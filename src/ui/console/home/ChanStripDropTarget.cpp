/*
 * Turns the text a drag carries into a change of the source a channel plays. Text starting with
 * "chan" leads to a swap of two channels; other text is looked up as a source key and leads to an
 * assignment or a swap. itemDropped hands over to drop, which asks accepts again before it writes,
 * because the channel records may have changed since the drag began to hover. The records and the
 * hover flag are held by reference and must outlive the target.
 */
#include "ui/console/home/ChanStripDropTarget.h"

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/console/home/InputSourceAssignment.h"

namespace
{
// Indexed by source number, so the order must follow the source numbering.
const char* const stripDragSourceNames[audioSetupSources] = {
    "Input 1", "Input 2", "Input 3", "Input 4", "Linked inputs 1 and 2", "Linked inputs 2 and 3", "Linked inputs 3 and 4",
    "USB 1", "USB Chat", "USB 2", "Bluetooth", "Sounds", "Game", "Music", "Virtual A", "Virtual B"};

// Only picks the branch: malformed text such as "chanX" counts as a strip drag too, then fails to
// parse and is refused instead of being looked up as a key.
bool isStripDrag (const juce::String& description)
{
    return description.startsWith ("chan");
}
} // namespace

int sourceForKey (const juce::String& key)
{
    for (int s = 0; s < audioSetupSources; ++s)
        if (key == inputSourceTypeName (s))
            return s;

    return -1;
}

std::optional<StripDragDescription> parseStripDragDescription (const juce::String& description)
{
    if (!description.startsWith ("chan_"))
        return std::nullopt;

    // "chan_3_12" leaves "3_12"; the separator at index 1 splits it into channel 3 and source 12.
    const auto rest = description.substring (5);
    const int separator = rest.indexOfChar ('_');

    // The channel is a single character: "chan_10_2" has its separator at index 2, and a missing
    // separator gives -1.
    if (separator != 1)
        return std::nullopt;

    const auto channelText = rest.substring (0, 1);
    const auto sourceText = rest.substring (2);

    // containsOnly is true for an empty string, so emptiness is tested separately. Refusing a
    // leading zero leaves one spelling per source: "0" passes, "07" does not.
    if (!channelText.containsOnly ("012345678") || sourceText.isEmpty() || sourceText.length() > 2 || !sourceText.containsOnly ("0123456789") || (sourceText.length() == 2 && sourceText[0] == '0'))
        return std::nullopt;

    const int source = sourceText.getIntValue();

    if (!isKnownSource (source))
        return std::nullopt;

    return StripDragDescription{channelText.getIntValue(), source};
}

juce::String makeStripDragDescription (int channel, int source)
{
    return "chan_" + juce::String (channel) + "_" + juce::String (source);
}

ChanStripDropTarget::ChanStripDropTarget (Property_Base<bool>& dragOverFlag, SyncTree& syncTree, TdSyncTypes::Channel& channelRecord,
                                          ChannelRecords& channelRecords, SourceRecords& sourceRecords, int index)
    : dragOver (dragOverFlag)
    , tree (syncTree)
    , channel (channelRecord)
    , channels (channelRecords)
    , sources (sourceRecords)
    , channelIndex (index)
{
    setOpaque (false);
}

bool ChanStripDropTarget::accepts (const juce::String& d) const
{
    if (isStripDrag (d))
    {
        const auto strip = parseStripDragDescription (d);
        return strip.has_value() && strip->channel != channelIndex;
    }

    const int s = sourceForKey (d);

    if (s < 0 || s == (int)channel.channelInputSource.get())
        return false;

    // A free source whose inputs are partly in use (a pair while one of its inputs is on a
    // channel) has no channel to swap with: refused rather than guessed.
    bool carried = false;
    bool overlapInUse = false;

    for (auto& c : channels)
    {
        const int carriedSource = c->channelInputSource.get();
        carried = carried || carriedSource == s;
        overlapInUse = overlapInUse || sourcesOverlap (carriedSource, s);
    }

    // A carried source can be swapped, and one that overlaps nothing in use can simply be
    // assigned; drop relies on these two cases.
    return carried || !overlapInUse;
}

bool ChanStripDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return accepts (details.description.toString());
}

juce::String ChanStripDropTarget::announcementFor (const juce::String& d) const
{
    juce::String text ("Drop to ");

    if (!isStripDrag (d))
    {
        text << "assign ";

        if (d.startsWith ("COMBO"))
        {
            const int s = sourceForKey (d);
            text << (s >= COMBO1 && s <= COMBO7 ? stripDragSourceNames[s] : "");
        }
        else
        {
            text << d;
        }
    }
    else
    {
        const auto strip = parseStripDragDescription (d);
        const int from = strip ? strip->channel : 0;
        // "chan_0_7" over channel index 2 gives "Drop to reassign USB 1 from channel 1 to channel
        // 3": indices count from 0, spoken channels from 1.
        text << "reassign " << (strip ? stripDragSourceNames[strip->source] : "") << " from channel " << juce::String (from + 1);
    }

    return text + " to channel " + juce::String (channelIndex + 1);
}

void ChanStripDropTarget::itemDragEnter (const SourceDetails& details)
{
    dragOver.set (true);
    const auto text = announcementFor (details.description.toString());

    if (isShowing())
        AccessibilityAnnouncer::announce (juce::translate (text), AccessibilityAnnouncer::Priority::medium);
}

void ChanStripDropTarget::itemDragExit (const SourceDetails&)
{
    dragOver.set (false);
}

void ChanStripDropTarget::itemDropped (const SourceDetails& details)
{
    drop (details.description.toString());
}

bool ChanStripDropTarget::drop (const juce::String& d)
{
    // JUCE may not call itemDragExit after a drop, so the highlight is cleared here, before a
    // refusal can return.
    dragOver.set (false);

    // Past this check a strip description is known to parse and a key to have a source, so the
    // dereference and the index below hold.
    if (!accepts (d))
        return false;

    if (isStripDrag (d))
    {
        swapChannels (tree, parseStripDragDescription (d)->channel, channelIndex);
        return true;
    }

    const int s = sourceForKey (d);
    auto& colour = sources[(size_t)s]->inputColour;

    if (const auto first = firstColourFor (tree, s, colour.get()))
        colour.setNow (*first);

    if (overlappingSourcesInUse (tree, (InputSourceType)s).empty())
    {
        channel.channelInputSource.setNow ((InputSourceType)s);
        return true;
    }

    // Something overlapping is in use, so accepts can only have agreed because a channel carries
    // this source. That keeps `from` from staying -1, as long as overlappingSourcesInUse and the
    // test in accepts agree.
    int from = -1;

    for (int c = 0; c < (int)channels.size(); ++c)
        if (channels[(size_t)c]->channelInputSource.get() == s)
            from = c;

    swapChannels (tree, from, channelIndex);
    return true;
}
