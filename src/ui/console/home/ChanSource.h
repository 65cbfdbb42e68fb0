#pragma once

// One source tile of the audio set-up page: name, draggable icon and a colour bar shown
// while the source (or a source sharing its inputs) is on a channel. Building a tile writes
// nothing: an uncoloured COMBO1 to COMBO4 shows its fixed colour. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/home/AudioSetupTypes.h"
#include "ui/console/home/SourceDragContainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChanSource : public juce::Component,
                   private SyncPropertyBase<InputSourceType>::Listener,
                   private SyncPropertyBase<juce::Colour>::Listener
{
public:
    /** Returns the tile text of a source ("USB 1", "NIMBL Pads", ...); empty outside 0 to 15. */
    static juce::String getDisplayName (int source);

    ~ChanSource() override;

    int getSource() const noexcept { return source; }
    juce::Colour getBarColour() const noexcept { return barColour; }
    juce::Rectangle<int> getBarBounds() const noexcept { return barBounds; }
    juce::Label& getLabel() noexcept { return label; }
    SourceDragContainer* getDragContainer() const noexcept { return dragContainer.get(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

protected:
    ChanSource (SyncTree& tree, ChannelRecords& channels, TdSyncTypes::InputSource& record, int source,
                Property_Base<int>& colourPopupChannel, sigslot::signal<InputSourceType>& unassignRequest);

    /** Lays out label, icon area and bar; returns the icon area. */
    juce::Rectangle<int> layoutBase();

    SyncTree& tree;
    ChannelRecords& channels;
    TdSyncTypes::InputSource& record;
    const int source;
    Property_Base<int>& colourPopupChannel;
    juce::Colour barColour;
    juce::Rectangle<int> barBounds, iconBounds;
    juce::Label label;
    std::unique_ptr<SourceDragContainer> dragContainer;

private:
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<juce::Colour>& property) override;
    void onUnassignRequest (InputSourceType requested);

    RecordBinding channelListeners;
    RecordBinding colourListener;
    sigslot::scoped_connection unassignConnection;
};

class ChanSourceHalvex final : public ChanSource
{
public:
    ChanSourceHalvex (SyncTree& tree, ChannelRecords& channels, TdSyncTypes::InputSource& record, int source,
                      Property_Base<int>& colourPopupChannel, sigslot::signal<InputSourceType>& unassignRequest);
    void resized() override;
};

class ChanSourceBrisko final : public ChanSource
{
public:
    ChanSourceBrisko (SyncTree& tree, ChannelRecords& channels, TdSyncTypes::InputSource& record, int source,
                      Property_Base<int>& colourPopupChannel, sigslot::signal<InputSourceType>& unassignRequest);
    void resized() override;
};

class LinkedChanSource final : public ChanSource
{
public:
    LinkedChanSource (SyncTree& tree, ChannelRecords& channels, TdSyncTypes::InputSource& record, int source,
                      Property_Base<int>& colourPopupChannel, sigslot::signal<InputSourceType>& unassignRequest,
                      sigslot::signal<ReassignDialogVals>& reassignRequest, Property_Base<LinkModes>& linkModes);
    void resized() override;
    void paint (juce::Graphics& g) override;
};
