#pragma once

// The part of a channel strip that takes drops: a source key ("COMBO1" .. "VirtualB") or
// another strip ("chan_<channel 0-8>_<source 0-15>"). It lights its strip while a drag
// hovers, announces what a drop would do, and applies the drop through the assignment
// rules. Any other description is refused. Message thread only.

#include "ui/console/home/AudioSetupTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A strip drag's channel and source. */
struct StripDragDescription
{
    int channel = -1;
    int source = -1;
};

/** Returns the source of a key text (exact), -1 for anything else. */
int sourceForKey (const juce::String& key);

/** Reads a strip drag's description strictly as "chan_<0-8>_<0-15>"; nothing otherwise. */
std::optional<StripDragDescription> parseStripDragDescription (const juce::String& description);

/** Returns the strip drag description of a channel and its source. */
juce::String makeStripDragDescription (int channel, int source);

class ChanStripDropTarget final : public juce::Component, public juce::DragAndDropTarget
{
public:
    ChanStripDropTarget (Property_Base<bool>& dragOver, SyncTree& tree, TdSyncTypes::Channel& channel,
                         ChannelRecords& channels, SourceRecords& sources, int channelIndex);

    /** Returns the announcement a drag of `description` over this strip makes (untranslated). */
    juce::String announcementFor (const juce::String& description) const;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** Applies a drop of this description as itemDropped does; false when refused. */
    bool drop (const juce::String& description);

    /** Returns whether a drag of this description would be accepted here. */
    bool accepts (const juce::String& description) const;

private:
    Property_Base<bool>& dragOver;
    SyncTree& tree;
    TdSyncTypes::Channel& channel;
    ChannelRecords& channels;
    SourceRecords& sources;
    const int channelIndex;
};
