/*
 * Builds the audio set-up page, keeps it in step with the console tree and turns link-button
 * clicks into source assignments. The base constructor makes the channel and source records, the
 * link buttons and the linked tiles; a model constructor then calls buildModel for its own strips
 * and remaining tiles. Channel changes are folded into linkModes, whose change signal decides
 * which tiles show and triggers a new layout. A link click either stores new modes at once or goes
 * through the re-assign dialog, which ends in applyAssignment. Teardown runs the other way:
 * callbacks are cut first, records are freed last.
 */
#include "ui/console/home/AudioSetupPanel.h"

#include "core/DeviceClasses.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/home/AudioSetupIcons.h"
#include "ui/console/home/InputSourceAssignment.h"

namespace
{
/** Per link button: the pair it makes, its conflicting sources in priority order, and the
    modes it stores (-1 keeps the entry). */
struct LinkButtonRule
{
    InputSourceType pair;
    std::vector<int> conflicts;
    std::array<int, 3> modes;
};

// Two pairs that share an input can't be linked together, which the modes encode. Button 0 links
// inputs 1+2, so it unlinks 2+3, which shares input 2, and keeps 3+4 with -1. Button 1 shares an
// input with both neighbours and therefore sets all three entries.
const std::array<LinkButtonRule, 3>& linkButtonRules()
{
    static const std::array<LinkButtonRule, 3> rules{{
        {COMBO5, {COMBO1, COMBO2, COMBO6}, {linked, unlinked, -1}},
        {COMBO6, {COMBO2, COMBO5, COMBO3, COMBO7}, {unlinked, linked, unlinked}},
        {COMBO7, {COMBO3, COMBO4, COMBO6}, {-1, unlinked, linked}},
    }};
    return rules;
}

juce::String reassignSingleInput (int input)
{
    return juce::translate ("Input") + " " + juce::String (input);
}

juce::String reassignPair (int first)
{
    return juce::translate ("Inputs") + " " + juce::String (first) + " + " + juce::String (first + 1);
}

// These sources have tiles on both models, but the tiles are shown only while isMultitrack()
// holds, and layoutSourceRow gives them places only then.
constexpr int multitrackSources[] = {Game, Music, VirtualA, VirtualB};
} // namespace

AudioSetupPanel::AudioSetupPanel (SyncTree& syncTree, Property_Base<bool>& enabledFlag, TdSyncTypes::Output& outputRecord)
    : tree (syncTree)
    , output (outputRecord)
    , interfaceEnabled (enabledFlag)
{
    colourPopup = std::make_unique<ChannelColorPopup> (colourPopupChannel, channels, sources);
    instructionLabel = std::make_unique<juce::Label>();
    reassignDialog = std::make_unique<TDDialogPopup> (1, &interfaceEnabled);

    for (int i = 0; i < 3; ++i)
    {
        linkButtons[(size_t)i] = std::make_unique<LinkButton> (i, linkModes);
        linkButtons[(size_t)i]->addListener (this);
        addAndMakeVisible (*linkButtons[(size_t)i]);
    }

    linkModes.set (LinkModes (3, unlinked));

    // The records must exist before the linked tiles below, which take references to single source
    // records and to the whole channel list. Listening to each channel's source lets a change in
    // the tree reach followChannelsInLinkModes.
    for (int c = 0; c < audioSetupChannels; ++c)
    {
        channels.push_back (std::make_unique<TdSyncTypes::Channel> (tree, c));
        channelSourceListeners.listen (channels.back()->channelInputSource, *this);
    }

    for (int s = 0; s < audioSetupSources; ++s)
        sources.push_back (std::make_unique<TdSyncTypes::InputSource> (tree, s));

    for (int k = 0; k < 3; ++k)
    {
        // The three pair sources follow each other from COMBO5, so k serves as link button index,
        // linkModes entry and linked tile index alike. The tiles start hidden; updateVisibility
        // shows one when its mode becomes linked.
        const int source = COMBO5 + k;
        linkedTiles[(size_t)k] = std::make_unique<LinkedChanSource> (tree, channels, *sources[(size_t)source], source, colourPopupChannel,
                                                                     unassignRequest, reassignRequest, linkModes);
        tiles[(size_t)source] = linkedTiles[(size_t)k].get();
        addChildComponent (*linkedTiles[(size_t)k]);
    }

    addChildComponent (*colourPopup);

    instructionLabel->setFont (AppFonts::getFontWithPointHeight (13.0f, 0));
    instructionLabel->setJustificationType (juce::Justification::centred);
    instructionLabel->setColour (juce::Label::textColourId, AppColours::get (64));
    instructionLabel->setEditable (false);
    // Clicks fall through the label to the panel, so mouseDown can close the colour pop-up from
    // there too.
    instructionLabel->setInterceptsMouseClicks (false, false);
    instructionLabel->setText (juce::translate ("Drag and drop input sources from the section below to the channel strips above"),
                               juce::dontSendNotification);
    addAndMakeVisible (*instructionLabel);

    auto& card = *reassignDialog->content;
    card.setIcon (makeAudioSetupIcon (AudioSetupIcon::warning));
    card.setButton1Text (juce::translate ("Re-assign"));
    card.setButton2Text (juce::translate ("Cancel"));
    card.setButton1Colour (AppColours::get (113));
    card.setButton2Colour (AppColours::get (110));
    addChildComponent (*reassignDialog);

    connections.emplace_back (linkModes.changed.connect ([this] (const LinkModes&)
                                                         { updateVisibility(); }));
    connections.emplace_back (colourPopupChannel.changed.connect ([this] (int)
                                                                  { updateDimming(); }));
    interfaceEnabledConnection = interfaceEnabled.changed.connect ([this] (bool enabled)
                                                                   { updateAccessibility (enabled); });
    connections.emplace_back (reassignRequest.connect ([this] (const ReassignDialogVals& vals)
                                                       { showReassignDialog (vals, -1); }));
    outputModeListener.listen (output.outputMultiMode, *this);
}

AudioSetupPanel::~AudioSetupPanel()
{
    // All callbacks are cut before any child goes, because the handlers reach into tiles, strips,
    // the pop-up and the dialog and would otherwise touch destroyed objects.
    interfaceEnabledConnection.disconnect();
    channelSourceListeners.clear();
    outputModeListener.clear();
    connections.clear();

    for (auto& button : linkButtons)
        if (button != nullptr)
            button->removeListener (this);

    // Strips and tiles were built on references to the records, so every component is destroyed
    // before sources and channels are emptied.
    reassignDialog.reset();
    instructionLabel.reset();
    colourPopup.reset();
    for (auto& tile : linkedTiles)
        tile.reset();
    for (auto& button : linkButtons)
        button.reset();
    ownedTiles.clear();
    strips.clear();
    sources.clear();
    channels.clear();
}

// Runs from the model constructor's body rather than the base constructor, so that a layout
// triggered in here reaches the model's own resized(). Strips are added in channel order, which
// makes the position in `strips` equal to the channel index that the layout code uses.
template <typename Strip, typename Tile>
void AudioSetupPanel::buildModel (sigslot::signal<int>& openChannelConfig)
{
    for (int c = 0; c < audioSetupChannels; ++c)
    {
        strips.push_back (std::make_unique<Strip> (c, openChannelConfig, tree, *channels[(size_t)c], channels, sources,
                                                   colourPopupChannel, unassignRequest));
        addAndMakeVisible (*strips.back());
    }

    for (int s = 0; s < audioSetupSources; ++s)
    {
        // The pair sources already have their linked tiles from the base constructor. With these
        // three skipped, the loop fills the rest of `tiles`, which only points at tiles owned by
        // ownedTiles or linkedTiles.
        if (s >= COMBO5 && s <= COMBO7)
            continue;

        ownedTiles.push_back (std::make_unique<Tile> (tree, channels, *sources[(size_t)s], s, colourPopupChannel, unassignRequest));
        tiles[(size_t)s] = ownedTiles.back().get();
        addAndMakeVisible (*ownedTiles.back());
    }

    // The pop-up and the dialog lie above the strips and tiles.
    colourPopup->toFront (false);
    // Raised after the pop-up so that the dialog ends up on top of it as well.
    reassignDialog->toFront (false);

    const bool multitrack = isMultitrack();
    for (int s : multitrackSources)
        tiles[(size_t)s]->setVisible (multitrack);

    // A pair already on a channel shows as linked from the start (reading only).
    followChannelsInLinkModes();
}

void AudioSetupPanel::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    if (channelSourceListeners.isListeningTo (&property))
        followChannelsInLinkModes();
}

// Recomputes all three modes from the channels: a pair counts as linked exactly when some channel
// carries its source. With COMBO6 on a channel and neither COMBO5 nor COMBO7 on one, the result is
// unlinked, linked, unlinked.
void AudioSetupPanel::followChannelsInLinkModes()
{
    auto modes = linkModes.get();
    modes.resize (3, unlinked);

    for (int k = 0; k < 3; ++k)
        modes[(size_t)k] = channelOfSource ((InputSourceType)(COMBO5 + k)) >= 0 ? linked : unlinked;

    linkModes.set (modes);
}

void AudioSetupPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>& property)
{
    if (&property != &output.outputMultiMode)
        return;

    const bool multitrack = isMultitrack();

    for (int s : multitrackSources)
        if (tiles[(size_t)s] != nullptr)
            tiles[(size_t)s]->setVisible (multitrack);

    // The second row has a different arrangement for each state, so changing visibility alone
    // would leave the remaining tiles in the wrong places.
    resized();
}

bool AudioSetupPanel::isMultitrack() const
{
    const int mode = output.outputMultiMode.get();
    return mode >= 3 && mode <= 5;
}

int AudioSetupPanel::channelOfSource (InputSourceType source) const
{
    for (int c = 0; c < (int)channels.size(); ++c)
        if (channels[(size_t)c]->channelInputSource.get() == source)
            return c;

    return -1;
}

std::array<bool, 7> AudioSetupPanel::combosInUse() const
{
    std::array<bool, 7> inUse{};

    for (int s = 0; s < 7; ++s)
        inUse[(size_t)s] = channelOfSource ((InputSourceType)s) >= 0;

    return inUse;
}

// Names up to two items, one for each input of the pair to be linked. With button 0, COMBO1 and
// COMBO6 in use, the text starts "Input 1 and Inputs 2 + 3 are already assigned."
juce::String AudioSetupPanel::makeReassignMessage (int button, const std::array<bool, 7>& inUse)
{
    juce::String first, second;
    bool pairNamed = false;

    const auto pick = [&] (juce::String& item, int single, int pairSource)
    {
        // A single input is tested before the neighbouring pair that contains it; -1 means that
        // this side has no such pair. For COMBO6 the first number is 6 - 5 + 1 = 2 in input terms,
        // giving "Inputs 2 + 3".
        if (single >= 0 && inUse[(size_t)single])
            item = reassignSingleInput (single + 1);
        else if (pairSource >= 0 && inUse[(size_t)pairSource])
        {
            item = reassignPair (pairSource - COMBO5 + 1);
            pairNamed = true;
        }
    };

    switch (button)
    {
    case 0:
        pick (first, COMBO1, -1);
        pick (second, COMBO2, COMBO6);
        break;
    case 1:
        pick (first, COMBO2, COMBO5);
        pick (second, COMBO3, COMBO7);
        break;
    case 2:
        pick (first, COMBO3, COMBO6);
        pick (second, COMBO4, -1);
        break;
    default:
        break;
    }

    juce::StringArray words;
    if (first.isNotEmpty())
        words.add (first);
    if (first.isNotEmpty() && second.isNotEmpty())
        words.add (juce::translate ("and"));
    if (second.isNotEmpty())
        words.add (second);

    // One named pair already covers two inputs, so it takes the plural even when it stands alone:
    // "Inputs 1 + 2 are already assigned."
    const bool plural = (first.isNotEmpty() && second.isNotEmpty()) || pairNamed;
    words.add (plural ? juce::translate ("are already assigned.") : juce::translate ("is already assigned."));
    return words.joinIntoString (" ") + "\n" + juce::translate ("Re-assigning will unpair any associated wireless TX devices.");
}

void AudioSetupPanel::buttonClicked (juce::Button* button)
{
    int index = -1;

    for (int i = 0; i < 3; ++i)
        if (button == linkButtons[(size_t)i].get())
            index = i;

    if (index < 0)
        return;

    const auto& rule = linkButtonRules()[(size_t)index];
    auto modes = linkModes.get();
    modes.resize (3, unlinked);

    for (int k = 0; k < 3; ++k)
        if (rule.modes[(size_t)k] >= 0)
            modes[(size_t)k] = (ChannelLinkModes)rule.modes[(size_t)k];

    const auto inUse = combosInUse();
    int firstInUse = -1;
    std::vector<int> toClear;

    // The order of the conflicts decides which channel receives the pair. For button 1 with COMBO3
    // on channel 0 and COMBO2 on channel 4, COMBO2 comes first in the rule, so the pair is offered
    // channel 4 and both sources are cleared.
    for (int s : rule.conflicts)
        if (inUse[(size_t)s] && firstInUse < 0)
            firstInUse = s;

    // Without a conflict there is nothing to confirm: the modes change at once and no channel is
    // written.
    if (firstInUse < 0)
    {
        linkModes.set (modes);
        return;
    }

    for (int s = 0; s < 7; ++s)
        if (inUse[(size_t)s] && std::find (rule.conflicts.begin(), rule.conflicts.end(), s) != rule.conflicts.end())
            toClear.push_back (s);

    ReassignDialogVals vals;
    vals.dialogText = makeReassignMessage (index, inUse);
    vals.sourcesToClear = toClear;
    vals.newSource = rule.pair;
    vals.targetChannel = channelOfSource ((InputSourceType)firstInUse);
    vals.linkModes = modes;
    showReassignDialog (vals, rule.pair);
}

// unpairSource is the pair being linked, or -1 for requests arriving through reassignRequest,
// which skips the wireless step.
void AudioSetupPanel::showReassignDialog (const ReassignDialogVals& vals, int unpairSource)
{
    auto& card = *reassignDialog->content;
    card.setTitle (vals.dialogText);
    // The values are captured by copy because the button is pressed after the caller's object may
    // be gone. Modes and channels stay untouched until then, so Cancel has nothing to undo.
    card.onButton1 ([this, vals, unpairSource]
                    {
        applyAssignment (vals.sourcesToClear, vals.newSource, vals.targetChannel, vals.linkModes);

        // Linking announces that the pair's wireless transmitters are unpaired.
        if (isKnownSource (unpairSource))
        {
            auto& type = sources[(size_t)unpairSource]->inputMicrophoneType;
            type.setNow ((InputComboType)-1);
            type.setNow ((InputComboType)0);
        } });
    card.onButton2 ([] {});
    reassignDialog->visibility (true);
}

void AudioSetupPanel::applyAssignment (const std::vector<int>& sourcesToClear, InputSourceType source, int64_t channel,
                                       const LinkModes& modes)
{
    clearConflictingChannelSources (tree, sourcesToClear);
    // Set after the clearing, so that if clearing makes followChannelsInLinkModes run meanwhile,
    // the requested modes still win.
    linkModes.set (modes);

    // An unknown source or a channel out of range ends only the assignment; the clearing and the
    // new modes have already been applied.
    if (!isKnownSource (source) || channel < 0 || channel >= (int64_t)channels.size())
        return;

    channels[(size_t)channel]->channelInputSource.setAsync (source);

    auto& colour = sources[(size_t)source]->inputColour;

    if (const auto first = firstColourFor (tree, source, colour.get()))
        colour.setAsync (*first);
}

void AudioSetupPanel::updateVisibility()
{
    auto modes = linkModes.get();
    modes.resize (3, unlinked);
    // An input's own tile shows only while no pair containing it is linked. With only 2+3 linked,
    // COMBO1 and COMBO4 stay, COMBO2 and COMBO3 give way to the linked tile, and link button 1
    // disappears.
    const bool m0 = modes[0] == unlinked, m1 = modes[1] == unlinked, m2 = modes[2] == unlinked;

    // The single tiles are made in buildModel, so a mode change before that has nothing to show or
    // hide yet.
    if (tiles[COMBO1] == nullptr)
        return;

    tiles[COMBO1]->setVisible (m0);
    tiles[COMBO2]->setVisible (m0 && m1);
    tiles[COMBO3]->setVisible (m1 && m2);
    tiles[COMBO4]->setVisible (m2);

    for (int k = 0; k < 3; ++k)
    {
        linkButtons[(size_t)k]->setVisible (modes[(size_t)k] == unlinked);
        linkedTiles[(size_t)k]->setVisible (modes[(size_t)k] == linked);
    }

    resized();
    repaint();
}

void AudioSetupPanel::updateDimming()
{
    const int open = colourPopupChannel.get();

    for (auto& strip : strips)
        strip->setAlpha (open == -1 || strip->getChannelIndex() == open ? 1.0f : 0.3f);

    colourPopup->setVisible (open != -1);
}

void AudioSetupPanel::updateAccessibility (bool enabled)
{
    // The dialog is left out so that it remains accessible while the rest of the page is disabled.
    for (auto* child : getChildren())
        if (child != reassignDialog.get())
            child->setAccessible (enabled);
}

void AudioSetupPanel::mouseDown (const juce::MouseEvent& e)
{
    if (colourPopupChannel.get() != -1 && !colourPopup->getBounds().contains (e.getPosition()))
        colourPopupChannel.set (-1);
}

void AudioSetupPanel::paint (juce::Graphics& g)
{
    const auto top = stripsArea.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (0), top.getY(), AppColours::get (131), top.getBottom()));
    g.fillRect (stripsArea);
    g.setColour (AppColours::get (134));
    g.fillRect (sourcesArea);
    g.setColour (AppColours::get (135));
    const float lineX = (float)sourcesArea.getX() + ((float)sourcesArea.getWidth() - 830.0f) / 2.0f;
    g.fillRect (lineX, 563.0f, 830.0f, 1.0f);
}

// Space is handed out from the top and each part takes at most what is left. A page 400 high gives
// 279 to the strips, 121 to the first row and nothing to the second row or the label.
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> AudioSetupPanel::layoutAreas()
{
    auto area = getLocalBounds();
    reassignDialog->setBounds (area);
    stripsArea = area.removeFromTop (juce::jmin (area.getHeight(), 279));
    colourPopup->setBounds (stripsArea);
    sourcesArea = area;
    const auto row1 = area.removeFromTop (juce::jmin (area.getHeight(), 145));
    const auto row2 = area.removeFromTop (juce::jmin (area.getHeight(), 145));
    instructionLabel->setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), 86)));
    return {row1, row2};
}

void AudioSetupPanel::layoutStrips (const std::vector<std::pair<int, int>>& channelOffsets, int blockWidth)
{
    // Adding the page's odd pixel keeps the centring exact: for a page 901 wide and a block of
    // 792, the width becomes 793 and the left margin (901 - 793) / 2 = 54.
    const int width = blockWidth + (getWidth() % 2);
    const int x = stripsArea.getX() + (stripsArea.getWidth() - width) / 2;
    const int height = juce::jmin (stripsArea.getHeight(), 238);

    for (const auto& [channel, offset] : channelOffsets)
        strips[(size_t)channel]->setBounds (x + offset, stripsArea.getY(), 78, height);
}

void AudioSetupPanel::layoutComboRow (juce::Rectangle<int> row, int combos, int pairs, int blockWidth)
{
    const int x = row.getX() + (row.getWidth() - blockWidth) / 2;

    for (int k = 0; k < combos; ++k)
        tiles[(size_t)k]->setBounds (x + 111 * k, row.getY(), 78, row.getHeight());

    for (int k = 0; k < pairs; ++k)
    {
        // Tiles 78 wide at steps of 111 leave gaps of 33, filled by 3 + 27 + 3 around the button.
        // A linked tile spans two tiles and their gap: 78 + 33 + 78 = 189.
        linkButtons[(size_t)k]->setBounds (x + 111 * k + 78 + 3, row.getY() + 48, 27, 20);
        linkedTiles[(size_t)k]->setBounds (x + 111 * k, row.getY(), 189, row.getHeight());
    }
}

void AudioSetupPanel::layoutSourceRow (juce::Rectangle<int> row)
{
    if (!isMultitrack())
    {
        // Five tiles at steps of 101 need 4 * 101 + 78 = 482 pixels.
        const int width = 482 + (row.getWidth() % 2);
        const int x = row.getX() + (row.getWidth() - width) / 2;
        const int order[] = {Bluetooth, USB1Main, USB1Comm, USB2Main, Sounds};

        for (int i = 0; i < 5; ++i)
            tiles[(size_t)order[i]]->setBounds (x + 101 * i, row.getY(), 78, row.getHeight());

        return;
    }

    struct Place
    {
        int source, offset, width;
    };
    // These offsets count from the row's left edge and aren't centred, unlike the five-tile
    // arrangement.
    static constexpr Place places[] = {{Bluetooth, 100, 78}, {USB1Main, 220, 78}, {USB1Comm, 306, 46}, {Game, 360, 46}, {Music, 414, 46}, {VirtualA, 468, 46}, {VirtualB, 522, 46}, {USB2Main, 610, 78}, {Sounds, 711, 78}};

    for (const auto& p : places)
        tiles[(size_t)p.source]->setBounds (row.getX() + p.offset, row.getY(), p.width, row.getHeight());
}

AudioSetupPanelHalvex::AudioSetupPanelHalvex (SyncTree& syncTree, Property_Base<bool>& enabledFlag, TdSyncTypes::Output& outputRecord,
                                              sigslot::signal<int>& openChannelConfig)
    : AudioSetupPanel (syncTree, enabledFlag, outputRecord)
{
    buildModel<ChanStripHalvex, ChanSourceHalvex> (openChannelConfig);
}

void AudioSetupPanelHalvex::resized()
{
    // The layout helpers dereference strips and tiles without checks, so nothing may be placed
    // before buildModel has begun filling them.
    if (strips.empty())
        return;

    const auto [row1, row2] = layoutAreas();
    layoutStrips ({{0, 0}, {1, 86}, {2, 172}, {3, 258}, {4, 344}, {5, 430}, {6, 537}, {7, 623}, {8, 709}}, 792);
    layoutComboRow (row1, 4, 3, 411);
    layoutSourceRow (row2);
}

AudioSetupPanelBrisko::AudioSetupPanelBrisko (SyncTree& syncTree, Property_Base<bool>& enabledFlag, TdSyncTypes::Output& outputRecord,
                                              sigslot::signal<int>& openChannelConfig)
    : AudioSetupPanel (syncTree, enabledFlag, outputRecord)
{
    buildModel<ChanStripBrisko, ChanSourceBrisko> (openChannelConfig);
    // Channels 4 and 5 are hidden rather than left out, so that strips 6 to 8 keep their channel
    // numbers as indexes.
    strips[4]->setVisible (false);
    strips[5]->setVisible (false);
}

void AudioSetupPanelBrisko::resized()
{
    if (strips.empty())
        return;

    const auto [row1, row2] = layoutAreas();
    layoutStrips ({{0, 0}, {1, 87}, {2, 174}, {3, 261}, {6, 418}, {7, 505}, {8, 592}}, 672);
    // Only the first pair's button and linked tile get bounds here; the others keep their empty
    // ones and take no space.
    layoutComboRow (row1, 3, 1, 303);
    layoutSourceRow (row2);
}

std::unique_ptr<AudioSetupPanel> makeAudioSetupPanel (uint32_t deviceClass, SyncTree& tree, Property_Base<bool>& interfaceEnabled,
                                                      TdSyncTypes::Output& output, sigslot::signal<int>& openChannelConfig)
{
    if (deviceClass == DeviceClass::halvex)
        return std::make_unique<AudioSetupPanelHalvex> (tree, interfaceEnabled, output, openChannelConfig);

    if (deviceClass == DeviceClass::brisko)
        return std::make_unique<AudioSetupPanelBrisko> (tree, interfaceEnabled, output, openChannelConfig);

    return nullptr;
}
