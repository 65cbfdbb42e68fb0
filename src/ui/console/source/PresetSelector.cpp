/*
 * Keeps one row per stored preset and turns clicks, renames and bin presses into writes to the
 * synced presets and channels. A change to the store throws the rows away and builds new ones,
 * while a change of channel or of its current preset only moves the highlight. Applying a preset
 * never touches the highlight itself: it writes the channel's current preset, and that property's
 * listener updates the rows. Deleting and overwriting wait for an answer given through signals, so
 * both remember preset indices and look rows and records up again when the answer comes.
 */
#include "ui/console/source/PresetSelector.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/source/ChannelPresetWrites.h"

#include <algorithm>

namespace
{
// replaceColour changes only exact matches, so this fill has to equal palette colour 1 for the
// first setDark (true) to have an effect.
const char* const binSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><path fill="#FFFFFF" d="M4 0h4v1h4v1.5H0V1h4zM1 3h10l-1 9H2z"/></svg>)";
} // namespace

//==============================================================================
PresetSelector::DeletePresetButton::DeletePresetButton()
    : juce::Button ({})
    , icon (juce::Drawable::createFromImageData (binSvg, std::strlen (binSvg)))
{
    setOpaque (false);
}

void PresetSelector::DeletePresetButton::setDark (bool shouldBeDark)
{
    // The drawable is recoloured in place, so the flag has to tell which of the two colours it
    // holds now; the swap runs only when that changes.
    if (icon != nullptr && dark != shouldBeDark)
        icon->replaceColour (AppColours::get (shouldBeDark ? 1 : 0), AppColours::get (shouldBeDark ? 0 : 1));

    dark = shouldBeDark;
    repaint();
}

void PresetSelector::DeletePresetButton::resized()
{
    // In a bin area of 42 by 53 this puts the icon at x = (42 - 13) / 2 = 14 and y = (53 - 17) / 2
    // = 18.
    iconBox = {(getWidth() - 13) / 2, (getHeight() - 17) / 2, 13, 17};
}

void PresetSelector::DeletePresetButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // Parsing the image data can yield null, in which case nothing is drawn; a held button shows
    // the icon at half strength.
    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

//==============================================================================
PresetSelector::PresetItem::PresetItem (int presetIndex, std::shared_ptr<TdSyncTypes::FxPreset> record, bool canDelete)
    : juce::Button ({})
    , index (presetIndex)
    , preset (record)
    , deletable (canDelete)
{
    label.setOpaque (false);
    label.setFont (AppFonts::getFont (1.0f, 0).withPointHeight (16.5f));
    label.setJustificationType (juce::Justification::centred);
    // The row's own description already carries the name, so the label stays out of the
    // accessibility tree.
    label.setAccessible (false);
    // A double-click on a user preset's name renames it; built-in names stay.
    label.setEditable (false, deletable, false);
    // The label covers part of the row and gets the mouse events there; listening to it brings
    // them to mouseUp below.
    label.addMouseListener (this, false);
    addAndMakeVisible (label);

    if (deletable)
    {
        deleteButton = std::make_unique<DeletePresetButton>();
        deleteButton->onClick = [this]
        {
            // The row holds its preset weakly, so a bin pressed after the preset has gone sends
            // nothing.
            if (const auto p = preset.lock())
                deletionRequested (p->fxPresetIdx.get());
        };
        addAndMakeVisible (*deleteButton);
    }

    if (record != nullptr)
    {
        label.setText (record->fxPresetContents.get().name, juce::dontSendNotification);
        // Registered on the record itself, so the destructor has to take it off again if the
        // record still exists.
        record->fxPresetContents.addListener (this);
    }

    // The flag is already false; the call is for its side effect of setting the first text colour.
    // The descriptions follow the label's text, so they come after it.
    setSelected (false);
    updateDescriptions();
}

PresetSelector::PresetItem::~PresetItem()
{
    // If the lock fails, the property went with its preset and there is nothing left to unregister
    // from.
    if (const auto p = preset.lock())
        p->fxPresetContents.removeListener (this);

    label.removeMouseListener (this);
}

// Reads the label and not the record, so callers set the label's text first.
void PresetSelector::PresetItem::updateDescriptions()
{
    setDescription (juce::translate ("Preset") + " " + label.getText());

    if (deleteButton != nullptr)
        deleteButton->setDescription (juce::translate ("Delete preset") + " " + label.getText());
}

void PresetSelector::PresetItem::syncPropertyChanged (SyncPropertyBase<TdSyncEffects::ChannelProcessingPreset>& contents)
{
    // Without dontSendNotification the label would report an edit, and labelTextChanged would
    // treat a name received from the store as one typed by the user.
    label.setText (contents.get().name, juce::dontSendNotification);
    updateDescriptions();
    // The label is sized to its text, so a new name needs a new layout even though the row's
    // bounds stay the same.
    resized();
    repaint();
}

void PresetSelector::PresetItem::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    label.setColour (juce::Label::textColourId, AppColours::get (selected ? 65 : 64));

    if (deleteButton != nullptr)
        deleteButton->setDark (selected);

    repaint();
}

void PresetSelector::PresetItem::mouseUp (const juce::MouseEvent& e)
{
    // A release on the name applies too, unless the name is being edited.
    if (e.eventComponent == &label)
    {
        // A drag is not a click, so scrolling from a name applies nothing. Of a double-click only
        // the first release counts, since the second has a click count of 2 and belongs to the
        // rename.
        if (!label.isBeingEdited() && e.mouseWasClicked() && e.getNumberOfClicks() == 1)
            triggerClick();
        // Handing the same release on to the base class could apply the preset twice.
        return;
    }

    juce::Button::mouseUp (e);
}

void PresetSelector::PresetItem::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (AppColours::get (selected ? 112 : 110));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.5f);
}

void PresetSelector::PresetItem::resized()
{
    auto area = getLocalBounds();

    // The right margin is taken with or without a bin and matched on the left, so names line up in
    // the middle of all rows. A row of 300 leaves 300 - 42 - 42 = 216 for the name; jmin keeps
    // narrow rows from going negative.
    if (deleteButton != nullptr)
        deleteButton->setBounds (area.removeFromRight (juce::jmin (42, area.getWidth())));
    else
        area.removeFromRight (juce::jmin (42, area.getWidth()));

    area.removeFromLeft (juce::jmin (42, area.getWidth()));
    const auto font = label.getFont();
    // The text width is rounded up before the padding: 80.3 gives 81 + 20 = 101. Only a
    // double-click inside this box starts a rename.
    const int w = juce::jmin (area.getWidth(), (int)std::ceil (font.getStringWidthFloat (label.getText())) + 20);
    const int h = juce::jmin (area.getHeight(), (int)font.getHeight() + 10);
    label.setBounds (area.withSizeKeepingCentre (w, h));
}

//==============================================================================
PresetSelector::PresetSelector (SyncTree& syncTree, Property_Base<int>& channelShown, sigslot::signal<bool>& deleteRequest,
                                sigslot::signal<>& deleteConfirmed, sigslot::signal<bool>& showOverwrite,
                                OverwriteRequest& overwrite, TdSyncTypes::FxPresets& store)
    : tree (syncTree)
    , presets (store)
    , selectedChannel (channelShown)
    , deletePresetRequest (deleteRequest)
    , showOverwriteDialog (showOverwrite)
    , overwriteRequest (overwrite)
{
    setOpaque (false);
    presets.addListener (this);

    for (int n = 0; n < numChannels; ++n)
    {
        // One property per channel, with n as the node index. Being registered on all nine means a
        // channel switch needs no listener changes, but syncPropertyChanged has to filter.
        currentPresets[(size_t)n] = std::make_unique<SyncProperty<int>> (tree, n, SyncNodePath{"CHANNEL"}, "channelCurrentFxPreset", 0);
        currentPresets[(size_t)n]->addListener (this);
    }

    addAndMakeVisible (viewport);
    // The content is a member, so the viewport must not own it; passing true would have it deleted
    // twice.
    viewport.setViewedComponent (&content, false);
    // Dragging scrolls for input that cannot hover, such as touch, and not for a mouse.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.setScrollBarsShown (true, false, true, false);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, AppColours::get (92));
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId, AppColours::get (91));

    connections.emplace_back (selectedChannel.changed.connect ([this] (int c)
                                                               { onChannelChanged (c); }));
    connections.emplace_back (deleteConfirmed.connect ([this]
                                                       { onDeleteConfirmed(); }));
    // A request from the other model's list supersedes this list's earlier one.
    connections.emplace_back (deletePresetRequest.connect ([this] (bool show)
                                                           {
                                                               if (show && !requesting)
                                                                   pendingDeleteIndex = -1; }));

    rebuildRows();
    onChannelChanged (selectedChannel.get());
}

PresetSelector::~PresetSelector()
{
    // Signals are cut before the rest, so no handler can run on members that are being taken down.
    connections.clear();
    presets.removeListener (this);

    for (auto& p : currentPresets)
        p->removeListener (this);

    // The rows go while the content they sit in still exists, and each one unregisters from its
    // preset on the way.
    rows.clear();
    viewport.setViewedComponent (nullptr, false);
}

PresetSelector::PresetItem* PresetSelector::findRow (int index) const
{
    for (const auto& r : rows)
        if (r->getIndex() == index)
            return r.get();
    return nullptr;
}

void PresetSelector::rebuildRows()
{
    // Every row pointer taken before this point is dead afterwards, which is why delayed callbacks
    // keep an index and use findRow.
    rows.clear();
    std::vector<int> indices;

    for (const auto& [index, record] : presets.getElements())
        indices.push_back (index);

    // A row's place on screen is its position in the vector, so the order is fixed here and the
    // store's own order does not matter. Indices 4, 0, 2 become 0, 2, 4 at y = 0, 57 and 114.
    std::sort (indices.begin(), indices.end());

    for (const auto index : indices)
    {
        // Indices 0 to 2 are the built-in presets; 3 is the first that gets a bin and an editable
        // name.
        auto row = std::make_unique<PresetItem> (index, presets.get (index), index > 2);
        auto* r = row.get();
        // The signal ends with its row, which the list outlives.
        r->deletionRequested.connect ([this] (int i)
                                      { onDeletionRequested (i); });
        r->addListener (this);
        r->getLabel().addListener (this);
        content.addAndMakeVisible (*r);
        rows.push_back (std::move (row));
    }

    // New rows start without a highlight, so it has to be worked out again.
    onChannelChanged (selectedChannel.get());
    resized();
}

void PresetSelector::onChannelChanged (int index)
{
    // A negative index leaves the previous channel and its highlight in place.
    if (index < 0)
        return;

    // Presets belong to the console's nine channels; the USB host channel has none.
    if (index < numChannels)
    {
        // An existing channel object is pointed at the new index instead of being replaced.
        if (channel == nullptr)
            channel = std::make_unique<TdSyncTypes::Channel> (tree, index);
        else if (channel->getIndex() != index)
            channel->setIndex (index);
    }
    else
    {
        // A null channel is the mark for "no presets here": updateHighlight then clears the rows
        // and applyPreset returns at once.
        channel.reset();
    }

    updateHighlight();
}

void PresetSelector::updateHighlight()
{
    // A current preset of -1, as written after a deletion, matches no row either.
    const int current = channel != nullptr ? currentPresets[(size_t)channel->getIndex()]->get() : -1;

    // Touches only the rows whose state is wrong. With row 3 lit and 4 now current, 3 is switched
    // off, 4 is switched on and the others are not repainted.
    for (auto& r : rows)
        if (r->isSelected() != (channel != nullptr && r->getIndex() == current))
            r->setSelected (!r->isSelected());
}

void PresetSelector::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    // All nine channels report here, so the property's address is compared to pass over those not
    // shown.
    if (channel != nullptr && &property == currentPresets[(size_t)channel->getIndex()].get())
        updateHighlight();
}

void PresetSelector::buttonClicked (juce::Button* button)
{
    for (auto& r : rows)
        if (r.get() == button)
        {
            applyPreset (r->getIndex());
            return;
        }
}

void PresetSelector::applyPreset (int index)
{
    if (channel == nullptr)
        return;

    const auto record = presets.getOrCreate (index);
    // Works on a copy, so the whole preset is written from one state even if the record changes
    // meanwhile.
    const auto preset = record->fxPresetContents.get();
    // Worked out before the first write, because the helper is handed the very channel that the
    // writes below change.
    const auto amounts = ChannelPresetWrites::amountsFor (tree, *channel, preset);

    channel->channelAdvancedProcessing.setNow (ChannelPresetWrites::flag (preset, 6));
    ChannelPresetWrites::writeParameters (*channel, preset, amounts);
    channel->channelDepth.setNow (amounts.depth);
    channel->channelSparkle.setNow (amounts.sparkle);
    channel->channelPunch.setNow (amounts.punch);
    // Comes last, so the channel names the preset only after its values have been written.
    channel->channelCurrentFxPreset.setNow (index);
}

std::shared_ptr<TdSyncTypes::FxPreset> PresetSelector::findByName (const juce::String& name) const
{
    // The comparison is exact, so "Vocal" and "vocal" count as two different names.
    for (const auto& [index, record] : presets.getElements())
        if (record->fxPresetContents.get().name == name)
            return record;
    return {};
}

// Ends a rename in one of three ways: a free name is written, a name held by another user preset
// raises the overwrite question, and a built-in name is refused and the old text put back.
void PresetSelector::labelTextChanged (juce::Label* label)
{
    PresetItem* row = nullptr;

    for (auto& r : rows)
        if (&r->getLabel() == label)
            row = r.get();

    if (row == nullptr)
        return;

    const auto record = row->getPreset();

    if (record == nullptr)
        return;

    const auto newName = label->getText();
    const auto oldName = record->fxPresetContents.get().name;
    row->updateDescriptions();

    const auto other = findByName (newName);

    // Finding the row's own record means the name was left as it was, which is no clash; the inner
    // test then spares the write.
    if (other == nullptr || other == record)
    {
        if (newName != oldName)
        {
            auto contents = record->fxPresetContents.get();
            contents.name = newName;
            record->fxPresetContents.setNow (contents);
        }
        resized();
        return;
    }

    // The answer may come after the rows were rebuilt, so the actions capture indices and strings
    // by value and no row or record.
    const int rowIndex = row->getIndex();

    if (other->fxPresetIdx.get() > 2)
    {
        const int otherIndex = other->fxPresetIdx.get();
        overwriteRequest (
            [this, rowIndex, otherIndex, newName]
            {
                // Removed before the rename, so the two presets do not share a name. Renaming 5 to
                // the name held by 7 removes 7, then writes that name to 5.
                presets.remove (otherIndex);

                // The renamed preset may itself have left the store while the question was open.
                if (const auto r = presets.get (rowIndex))
                {
                    auto contents = r->fxPresetContents.get();
                    contents.name = newName;
                    r->fxPresetContents.setNow (contents);
                }
                showOverwriteDialog (false);
            },
            [this, rowIndex, oldName]
            {
                // On refusal nothing was written to the store, so only the label has to go back to
                // the old name.
                if (auto* r = findRow (rowIndex))
                {
                    r->getLabel().setText (oldName, juce::dontSendNotification);
                    r->updateDescriptions();
                }
                showOverwriteDialog (false);
            });
        return;
    }

    // A built-in preset's name is taken.
    label->setText (oldName, juce::dontSendNotification);
    row->updateDescriptions();
    resized();
}

void PresetSelector::onDeletionRequested (int index)
{
    if (!presets.contains (index))
        return;

    // Set before the signal goes out, so a confirmation sent from within it finds the index. The
    // flag marks the request as this list's own; without it the handler in the constructor would
    // clear the index at once.
    pendingDeleteIndex = index;
    const juce::ScopedValueSetter<bool> own (requesting, true);
    deletePresetRequest (true);
}

void PresetSelector::onDeleteConfirmed()
{
    // Taking the index and clearing it in one step makes a second confirmation do nothing. A
    // confirmation meant for another list finds -1 here.
    const int index = std::exchange (pendingDeleteIndex, -1);

    if (index == -1 || !presets.contains (index))
        return;

    // Only now, after "Delete": every channel using the preset uses none.
    for (auto& current : currentPresets)
        if (current->get() == index)
            current->setAsync (-1);

    presets.remove (index);
}

void PresetSelector::resized()
{
    viewport.setBounds (7, 5, juce::jmax (0, getWidth() - 14), juce::jmax (0, getHeight() - 10));
    // Room for the scroll bar is kept even while it is hidden, so rows do not change width when it
    // appears.
    const int rowWidth = viewport.getWidth() - (viewport.getScrollBarThickness() + 7);

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, 57 * (int)i, rowWidth, 53);

    // Rows are 53 high at a pitch of 57, and the gap of 4 after the last one is dropped: three
    // rows need 57 * 3 - 4 = 167. With no rows the result would be -4, hence the clamp.
    content.setBounds (7, 5, viewport.getWidth(), juce::jmax (0, 57 * (int)rows.size() - 4));
}
