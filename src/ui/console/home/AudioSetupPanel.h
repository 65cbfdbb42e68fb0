#pragma once

// The audio set-up page of the four-channel (Halvex) and two-channel (Brisko) consoles:
// channel strips above, one tile per input source below, link buttons between the combo
// tiles, the colour pop-up and the re-assign dialog. It owns the records through which its
// children read and write the console tree. Building it, and anything the console sends,
// writes nothing; only the user's gestures do. Message thread only.

#include "devices/console/TdSyncOutput.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/console/home/AudioSetupTypes.h"
#include "ui/console/home/ChanSource.h"
#include "ui/console/home/ChanStrip.h"
#include "ui/console/home/ChannelColorPopup.h"
#include "ui/console/home/LinkButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AudioSetupPanel : public juce::Component,
                        public juce::Button::Listener,
                        private SyncPropertyBase<InputSourceType>::Listener,
                        private SyncPropertyBase<OutputMultiModeType>::Listener
{
public:
    ~AudioSetupPanel() override;

    /** The channel whose colour pop-up is open, -1 when none. */
    Property_Base<int> colourPopupChannel{-1};
    /** A strip asks the tile of a source to take it off the channels. */
    sigslot::signal<InputSourceType> unassignRequest;
    /** An unlink asks the page to confirm a re-assignment. */
    sigslot::signal<ReassignDialogVals> reassignRequest;
    /** One entry per linkable pair (inputs 1+2, 2+3, 3+4). */
    Property_Base<LinkModes> linkModes{LinkModes (3, unlinked)};

    /** Clears `sourcesToClear` from the channels, takes the modes, puts `source` on `channel`
        (queued) and, when it has no colour yet, gives it its first colour (queued after). */
    void applyAssignment (const std::vector<int>& sourcesToClear, InputSourceType source, int64_t channel, const LinkModes& modes);

    /** Returns the link dialog's text for link button `button` (0 to 2) given which of the
        sources 0 to 6 are on a channel. */
    static juce::String makeReassignMessage (int button, const std::array<bool, 7>& inUse);

    /** Returns the first channel carrying `source`, -1 when none. */
    int channelOfSource (InputSourceType source) const;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // What the page is made of, for its owner and its tests.
    ChanStrip& getStrip (int channel) { return *strips[(size_t)channel]; }
    ChanSource* getTile (int source) const { return isKnownSource (source) ? tiles[(size_t)source] : nullptr; }
    LinkButton& getLinkButton (int index) { return *linkButtons[(size_t)index]; }
    ChannelColorPopup& getColourPopup() { return *colourPopup; }
    TDDialogPopup& getReassignDialog() { return *reassignDialog; }
    juce::Label& getInstructionLabel() { return *instructionLabel; }
    TdSyncTypes::Channel& getChannelRecord (int channel) { return *channels[(size_t)channel]; }
    TdSyncTypes::InputSource& getSourceRecord (int source) { return *sources[(size_t)source]; }
    juce::Rectangle<int> getStripsArea() const noexcept { return stripsArea; }
    juce::Rectangle<int> getSourcesArea() const noexcept { return sourcesArea; }

protected:
    AudioSetupPanel (SyncTree& tree, Property_Base<bool>& interfaceEnabled, TdSyncTypes::Output& output);

    /** Builds the model's strips and tiles (called by the model constructors). */
    template <typename Strip, typename Tile>
    void buildModel (sigslot::signal<int>& openChannelConfig);

    /** Places the second row of tiles in `row`. */
    void layoutSourceRow (juce::Rectangle<int> row);

    /** Splits the page into strips area, sources rows and label; returns the two rows. */
    std::pair<juce::Rectangle<int>, juce::Rectangle<int>> layoutAreas();

    /** Places the strips of `channels` at the given offsets in a block `blockWidth` wide. */
    void layoutStrips (const std::vector<std::pair<int, int>>& channelOffsets, int blockWidth);

    /** Places `combos` combo tiles in row 1, and the link buttons and linked tiles of the
        first `pairs` pairs. */
    void layoutComboRow (juce::Rectangle<int> row, int combos, int pairs, int blockWidth);

    bool isMultitrack() const;

    SyncTree& tree;
    TdSyncTypes::Output& output;
    ChannelRecords channels;
    SourceRecords sources;
    std::vector<std::unique_ptr<ChanStrip>> strips;
    std::vector<std::unique_ptr<ChanSource>> ownedTiles;
    std::array<ChanSource*, audioSetupSources> tiles{};
    std::array<std::unique_ptr<LinkButton>, 3> linkButtons;
    std::array<std::unique_ptr<LinkedChanSource>, 3> linkedTiles;
    std::unique_ptr<ChannelColorPopup> colourPopup;
    juce::Rectangle<int> stripsArea, sourcesArea;
    std::unique_ptr<juce::Label> instructionLabel;
    std::unique_ptr<TDDialogPopup> reassignDialog;

private:
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>& property) override;
    void followChannelsInLinkModes();
    void updateVisibility();
    void updateDimming();
    void updateAccessibility (bool enabled);
    void showReassignDialog (const ReassignDialogVals& vals, int unpairSource);
    std::array<bool, 7> combosInUse() const;

    Property_Base<bool>& interfaceEnabled;
    sigslot::scoped_connection interfaceEnabledConnection;
    std::vector<sigslot::scoped_connection> connections;
    RecordBinding channelSourceListeners;
    RecordBinding outputModeListener;
};

class AudioSetupPanelHalvex final : public AudioSetupPanel
{
public:
    AudioSetupPanelHalvex (SyncTree& tree, Property_Base<bool>& interfaceEnabled, TdSyncTypes::Output& output,
                           sigslot::signal<int>& openChannelConfig);
    void resized() override;
};

class AudioSetupPanelBrisko final : public AudioSetupPanel
{
public:
    AudioSetupPanelBrisko (SyncTree& tree, Property_Base<bool>& interfaceEnabled, TdSyncTypes::Output& output,
                           sigslot::signal<int>& openChannelConfig);
    void resized() override;
};

/** Builds the audio set-up page of a console class (1 Halvex, 2 Brisko); nothing for any
    other class (the streaming console has a page of its own). */
std::unique_ptr<AudioSetupPanel> makeAudioSetupPanel (uint32_t deviceClass, SyncTree& tree, Property_Base<bool>& interfaceEnabled,
                                                      TdSyncTypes::Output& output, sigslot::signal<int>& openChannelConfig);
