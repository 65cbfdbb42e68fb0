/*
 * Keeps a source tile's bar colour in step with the records and turns an unassign request into
 * cleared channel assignments. The base class holds the label, the listeners and the shared
 * layout, while the model subclasses create the drag container in their own constructors and place
 * it in resized(). Changes to a channel's source or to the tile's own colour arrive through the
 * syncPropertyChanged overloads, which set barColour for paint() to use. The records, tree and
 * popup property are held by reference, so they must outlive the tile.
 */
#include "ui/console/home/ChanSource.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/home/InputSourceAssignment.h"

juce::String ChanSource::getDisplayName (int source)
{
    // Indexed directly by source number, so the order must follow the InputSourceType values: 8
    // gives "Chat", while 16 fails the range check below and gives an empty string.
    static const char* const names[] = {"COMBO1", "COMBO2", "COMBO3", "COMBO4", "COMBO5", "COMBO6", "COMBO7", "USB 1",
                                        "Chat", "USB 2", "Bluetooth", "NIMBL Pads", "Game", "Music", "A", "B"};
    return isKnownSource (source) ? juce::String (names[source]) : juce::String();
}

ChanSource::ChanSource (SyncTree& syncTree, ChannelRecords& channelRecords, TdSyncTypes::InputSource& sourceRecord, int tileSource,
                        Property_Base<int>& popupChannel, sigslot::signal<InputSourceType>& unassignRequest)
    : tree (syncTree)
    , channels (channelRecords)
    , record (sourceRecord)
    , source (tileSource)
    , colourPopupChannel (popupChannel)
    , barColour (AppColours::get (3))
{
    setOpaque (false);
    colourListener.listen (record.inputColour, *this);

    // Listens to the channels as a whole because putting a source on, or taking it off, any one of
    // them can change whether this tile counts as in use.
    for (auto& channel : channels)
        channelListeners.listen (channel->channelInputSource, *this);

    setName (getDisplayName (source));

    label.setFont (AppFonts::getFontWithPointHeight (13.0f, 0));
    label.setEditable (false);
    label.setOpaque (false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, AppColours::get (1));
    label.setColour (juce::Label::backgroundColourId, AppColours::get (3));
    label.setColour (juce::Label::outlineColourId, AppColours::get (3));
    label.setAccessible (false);
    label.setText (getDisplayName (source), juce::dontSendNotification);
    addChildComponent (label);
    // Sources below USB1Main, the COMBO ones, keep their label hidden; the component name set
    // above still carries their text.
    label.setVisible (source >= USB1Main);

    unassignConnection = unassignRequest.connect ([this] (InputSourceType s)
                                                  { onUnassignRequest (s); });

    barColour = shownSourceColour (source, record.inputColour.get());
    repaint();
}

ChanSource::~ChanSource()
{
    // Listeners are dropped before the members they update are destroyed, so no callback can reach
    // a half-destroyed tile.
    channelListeners.clear();
    colourListener.clear();
}

void ChanSource::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    if (property.getPropertyId() != juce::Identifier ("channelInputSource"))
        return;

    // Usage is worked out afresh from the tree, not from the property that changed, so a channel
    // that drops this source is handled like one that takes it.
    const bool inUse = !overlappingSourcesInUse (tree, (InputSourceType)source).empty();
    barColour = inUse ? shownSourceColour (source, record.inputColour.get()) : AppColours::get (3);
    repaint();
    resized();
}

void ChanSource::syncPropertyChanged (SyncPropertyBase<juce::Colour>& property)
{
    if (&property != &record.inputColour)
        return;

    barColour = shownSourceColour (source, record.inputColour.get());
    repaint();
}

void ChanSource::onUnassignRequest (InputSourceType requested)
{
    // The signal carries the source to release, and a tile reacts only to its own number.
    if (requested != source || !isKnownSource (source))
        return;

    // No bar update is needed here: a changed channelInputSource comes back through the listener,
    // which recalculates the colour.
    clearConflictingChannelSources (tree, overlappingSourcesInUse (tree, requested));
}

void ChanSource::mouseDown (const juce::MouseEvent&)
{
    // -1 stands for no open colour popup; other values are the channel index set by a strip's
    // picker button.
    if (colourPopupChannel.get() != -1)
        colourPopupChannel.set (-1);
}

juce::Rectangle<int> ChanSource::layoutBase()
{
    // A tile 120 high gets the label at 0 to 22, icon at 22 to 93 and bar at 98 to 103. At height
    // 50 the icon shrinks to 28 and the bar to nothing.
    auto area = getLocalBounds();
    label.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 22)));
    iconBounds = area.removeFromTop (juce::jmin (area.getHeight(), 71));
    auto zone = area.removeFromTop (juce::jmin (area.getHeight(), 10));
    barBounds = zone.removeFromBottom (juce::jmin (zone.getHeight(), 5));
    return iconBounds;
}

void ChanSource::resized()
{
    layoutBase();
}

void ChanSource::paint (juce::Graphics& g)
{
    g.setColour (barColour);
    g.fillRoundedRectangle (barBounds.toFloat(), 2.0f);
}

ChanSourceHalvex::ChanSourceHalvex (SyncTree& syncTree, ChannelRecords& channelRecords, TdSyncTypes::InputSource& sourceRecord,
                                    int tileSource, Property_Base<int>& popupChannel, sigslot::signal<InputSourceType>& unassignRequest)
    : ChanSource (syncTree, channelRecords, sourceRecord, tileSource, popupChannel, unassignRequest)
{
    dragContainer = std::make_unique<SourceDragContainerHalvex> (source, colourPopupChannel);
    addAndMakeVisible (*dragContainer);
}

void ChanSourceHalvex::resized()
{
    // dragContainer is used without a null check, which relies on the constructor having created
    // it before the first layout.
    dragContainer->setBounds (layoutBase());
}

ChanSourceBrisko::ChanSourceBrisko (SyncTree& syncTree, ChannelRecords& channelRecords, TdSyncTypes::InputSource& sourceRecord,
                                    int tileSource, Property_Base<int>& popupChannel, sigslot::signal<InputSourceType>& unassignRequest)
    : ChanSource (syncTree, channelRecords, sourceRecord, tileSource, popupChannel, unassignRequest)
{
    dragContainer = std::make_unique<SourceDragContainerBrisko> (source, colourPopupChannel);
    addAndMakeVisible (*dragContainer);
}

void ChanSourceBrisko::resized()
{
    dragContainer->setBounds (layoutBase());
}

LinkedChanSource::LinkedChanSource (SyncTree& syncTree, ChannelRecords& channelRecords, TdSyncTypes::InputSource& sourceRecord,
                                    int tileSource, Property_Base<int>& popupChannel, sigslot::signal<InputSourceType>& unassignRequest,
                                    sigslot::signal<ReassignDialogVals>& reassignRequest, Property_Base<LinkModes>& linkModes)
    : ChanSource (syncTree, channelRecords, sourceRecord, tileSource, popupChannel, unassignRequest)
{
    dragContainer = std::make_unique<LinkedSourceDragContainer> (source, linkModes, channels, colourPopupChannel, reassignRequest);
    addAndMakeVisible (*dragContainer);
}

void LinkedChanSource::resized()
{
    auto area = getLocalBounds();
    const int labelHeight = juce::jmin (area.getHeight(), 22);
    area.removeFromTop (labelHeight);
    iconBounds = area.removeFromTop (juce::jmin (area.getHeight(), 71));
    auto zone = area.removeFromTop (juce::jmin (area.getHeight(), 10));
    dragContainer->setBounds (0, labelHeight, getWidth(), iconBounds.getHeight());
    // The bar has a fixed width here instead of following the tile: at 142 by 120 it is 125 wide
    // and 5 high, at x = 8, y = 98.
    const int barWidth = getWidth() % 2 == 1 ? 126 : 125;
    const int barHeight = juce::jmin (zone.getHeight(), 5);
    barBounds = {(getWidth() - barWidth) / 2, zone.getBottom() - barHeight, barWidth, barHeight};
}

void LinkedChanSource::paint (juce::Graphics& g)
{
    ChanSource::paint (g);
}
