/*
 * Hosts the recordings list and, above it, a bar that selects, sorts and filters its rows. The
 * outer panel owns both and hands them the same colour filter and expand signal, so the bar acts
 * on the list through these as well as by direct calls. Sort order and selection live in the
 * contents model, whose signals update the bar's controls. A new location clears the rows and the
 * selection before it is passed to the model, and a changed list decides whether the bar is shown.
 */
#include "ui/recordings/RecordingListPanel.h"

#include "audio/players/FilePlayer.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"

RecordingSelectionPanel::RecordingSelectionPanel (CorvaneContents& model, Recordings& recordings, Property_Base<int32_t>& filter,
                                                  sigslot::signal<>& expandAll, sigslot::signal<>& clearSelection)
    : contents (model)
    , list (recordings)
    , colourFilter (filter)
    , expandAllShows (expandAll)
    , colourFilterButton (std::make_unique<ColourFilter>())
{
    for (auto* button : {&newButton, &allButton, &noneButton})
    {
        button->setComponentID ("regularFontStyle");
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    allButton.setDescription (juce::translate ("Select all recordings"));
    noneButton.setDescription (juce::translate ("Select none"));
    noneButton.setEnabled (false);

    sortBox.setComponentID ("TandrelStyle");
    sortBox.addItem (juce::translate ("Latest"), 1);
    sortBox.addItem (juce::translate ("Oldest"), 2);
    sortBox.addItem (juce::translate ("Longest"), 3);
    sortBox.addItem (juce::translate ("Shortest"), 4);
    sortBox.setDescription (juce::translate ("Sort recordings"));
    sortBox.addListener (this);
    addAndMakeVisible (sortBox);
    addAndMakeVisible (*colourFilterButton);
    lookAndFeelChanged();

    lifetime.connect (contents.newCount.changed, [this] (int32_t n)
                      { newCountChanged (n); });
    lifetime.connect (contents.sortType.changed, [this] (CorvaneContents::SortType t)
                      { sortTypeChanged (t); });
    lifetime.connect (contents.selectedIndex.changed, [this] (int32_t index)
                      { selectedIndexChanged (index); });
    lifetime.connect (clearSelection, [this]
                      { selectNone(); });
    newCountChanged (contents.newCount.get());
    // Item ids are the sort type plus one, because JUCE keeps id 0 for no selection. Set silently,
    // as the value comes from the model.
    sortBox.setSelectedId ((int)contents.sortType.get() + 1, juce::dontSendNotification);
    lifetime.link (colourFilter, colourFilterButton->filterColour);
}

RecordingSelectionPanel::~RecordingSelectionPanel()
{
    // The connections go before the filter button, because one of them is linked to that button's
    // own property.
    lifetime.clear();
    colourFilterButton.reset();
}

void RecordingSelectionPanel::lookAndFeelChanged()
{
    newButton.setColour (juce::TextButton::buttonColourId, AppColours::get (44));
    sortBox.setColour (juce::ComboBox::textColourId, AppColours::get (1));
    sortBox.setColour (juce::ComboBox::backgroundColourId, AppColours::get (45));
    sortBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff747474));
}

void RecordingSelectionPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (30));
}

void RecordingSelectionPanel::resized()
{
    const auto bounds = getLocalBounds();
    // Limits each control to the panel. At a width of 300 the filter button, which starts at 350,
    // gets empty bounds.
    auto place = [&bounds] (juce::Component& c, int x, int y, int w, int h)
    { c.setBounds (juce::Rectangle<int> (x, y, w, h).getIntersection (bounds)); };
    place (newButton, 11, 11, 88, 30);
    place (allButton, 102, 11, 88, 30);
    place (noneButton, 193, 11, 88, 30);
    place (sortBox, 11, 51, 181, 30);
    place (*colourFilterButton, 350, 51, 84, 30);
}

void RecordingSelectionPanel::newCountChanged (int32_t n)
{
    newButton.setButtonText (n > 0 ? juce::String::formatted ("New (%d)", n) : juce::String ("New"));
    newButton.setEnabled (n > 0);
    newButton.setDescription ("Select " + juce::String (n) + " new recordings.");
}

void RecordingSelectionPanel::selectedIndexChanged (int32_t index)
{
    // Stays enabled for -2 too, so ticked recordings can be cleared as well as a single one.
    noneButton.setEnabled (index != -1);
}

void RecordingSelectionPanel::sortTypeChanged (CorvaneContents::SortType type)
{
    sortBox.setSelectedId ((int)type + 1, juce::dontSendNotification);
}

void RecordingSelectionPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &sortBox)
        return;
    const auto id = sortBox.getSelectedId();
    // Rejects the empty id 0 and a choice the model already has. "Longest" is id 3 and is stored
    // as sort type 2.
    if (id < 1 || id > 4 || id == (int)contents.sortType.get() + 1)
        return;
    contents.sortType.set ((CorvaneContents::SortType) (id - 1));
}

void RecordingSelectionPanel::buttonClicked (juce::Button* button)
{
    if (button == &allButton || button == &newButton)
    {
        // The filter is reset to -1 and the shows are expanded before the list is told to select,
        // so the selection starts from the reset view.
        if (colourFilter.get() != -1)
            colourFilter.set (-1);
        expandAllShows();
        if (button == &allButton)
            list.selectAll();
        else
            list.selectNewRecordings();
    }
    else if (button == &noneButton)
        selectNone();
}

void RecordingSelectionPanel::selectNone()
{
    // Both halves are needed: the index belongs to the model and its signal disables the None
    // button, while the list clears its own rows.
    contents.selectedIndex.set (-1);
    list.deselectAll();
}

// ---------------------------------------------------------------------------------------

juce::String recordingsDeviceTag (BaseSessionInfo::UID key)
{
    // Joins id and device class, so equal ids in different classes get different tags: an id
    // printed as 7 with class 2 gives "7type2".
    return juce::String (key.id) + juce::String::formatted ("type%d", (int)key.deviceClass);
}

RecordingListPanel::RecordingListPanel (CorvaneContents& model, FilePlayer& player, sigslot::signal<>& clearSelection,
                                        Property_Base<BaseSessionInfo::UID>& key)
    : contents (model)
    , deviceKey (key)
{
    // An opaque JUCE component must cover its whole area itself; paint does so with fillAll.
    setOpaque (true);
    // The list comes first because the selection panel keeps a reference to it. The destructor
    // releases them in the opposite order.
    list = std::make_unique<Recordings> (contents, player, colourFilter, expandAllShows);
    selectionPanel = std::make_unique<RecordingSelectionPanel> (contents, *list, colourFilter, expandAllShows, clearSelection);
    addAndMakeVisible (*selectionPanel);
    addAndMakeVisible (*list);
    lifetime.connect (contents.listChanged, [this] (int32_t)
                      { contentsChanged(); });
    lifetime.connect (location.changed, [this] (const juce::String& path)
                      { locationChanged (path); });
    // Needs both children to exist, since it sets the visibility of one and lays out the two.
    contentsChanged();
}

RecordingListPanel::~RecordingListPanel()
{
    lifetime.clear();
    selectionPanel.reset();
    list.reset();
}

void RecordingListPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
}

void RecordingListPanel::paintOverChildren (juce::Graphics& g)
{
    g.setColour (AppColours::get (4));
    // Drawn over the children because the list fills the full width and would hide a one-pixel
    // line painted beneath it.
    g.fillRect (getWidth() - 1, 0, 1, getHeight());
}

void RecordingListPanel::resized()
{
    auto area = getLocalBounds();
    // When the bar is hidden the list takes the whole height. A panel lower than 92 gives the bar
    // everything and leaves the list no height.
    if (selectionPanel->isVisible())
        selectionPanel->setBounds (area.removeFromTop (juce::jmin (getHeight(), 92)));
    list->setBounds (area);
}

void RecordingListPanel::contentsChanged()
{
    // With no entry or just one there is nothing to sort or select in bulk. The explicit resized
    // call is needed because JUCE does not lay out a parent again when a child's visibility
    // changes.
    selectionPanel->setVisible (contents.getEntries().size() > 1);
    resized();
}

void RecordingListPanel::locationChanged (const juce::String& path)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The order matters: old rows, device tag and selection are dealt with before the location is
    // set last, so whoever reacts to the new location finds the new tag and no selection. The
    // device key must therefore be current before the location changes.
    list->clearRows();
    contents.deviceTag.set (recordingsDeviceTag (deviceKey.get()));
    contents.selectedIndex.forceSet (-1);
    // A location already shown is listed again all the same.
    contents.location.forceSet (path);
}
