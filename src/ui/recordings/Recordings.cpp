#include "ui/recordings/Recordings.h"

#include "audio/formats/RecordingFileMetadata.h"
#include "audio/players/FilePlayer.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/RecordingsArtwork.h"
#include "ui/common/ShowPictures.h"
#include "ui/recordings/ColourFilter.h"

#include <algorithm>
#include <map>
#include <utility>

namespace
{
constexpr int closedRowHeight = 64;

/** Sets the four images of an open-or-closed arrow button from one colour. */
void setArrowImages (juce::DrawableButton& button, bool open, bool withDisabled)
{
    const auto normal = AppColours::get (50);
    const auto pressed = juce::Colour ((juce::uint8) (normal.getRed() * 0.9090909f), (juce::uint8) (normal.getGreen() * 0.9090909f),
                                       (juce::uint8) (normal.getBlue() * 0.9090909f), normal.getAlpha());
    auto n = RecordingsArtwork::arrow (open, normal);
    auto o = RecordingsArtwork::arrow (open, normal);
    auto d = RecordingsArtwork::arrow (open, pressed);
    if (!withDisabled)
    {
        button.setImages (n.get(), o.get(), d.get());
        return;
    }
    auto x = RecordingsArtwork::arrow (open, normal.withAlpha ((juce::uint8)0x33));
    auto nOn = RecordingsArtwork::arrow (open, normal);
    auto oOn = RecordingsArtwork::arrow (open, normal);
    auto dOn = RecordingsArtwork::arrow (open, pressed);
    auto xOn = RecordingsArtwork::arrow (open, normal.withAlpha ((juce::uint8)0x33));
    button.setImages (n.get(), o.get(), d.get(), x.get(), nOn.get(), oOn.get(), dOn.get(), xOn.get());
}

/** The kind text of a recording: show recordings by track layout, files by encoding. */
juce::String kindText (const RecordingEntry& entry)
{
    if (entry.showRecording)
        return entry.multitrack ? "Multitrack" : "Stereo";
    if (entry.float32)
        return "32-bit";
    if (entry.uncompressed)
        return "Uncompressed";
    return "Compressed";
}

/** The row's date: the short local date and time, "TODAY" for today's date, ASCII only. */
juce::String dateText (juce::int64 created)
{
    auto t = formatLocalDateTime (created, true, 0);
    const auto today = formatLocalDateTime (juce::Time::currentTimeMillis(), false, 0);
    if (today.isNotEmpty() && t.contains (today))
        t = t.replace (today, "TODAY");
    t = asciiOnly (t, " ");
    if (t.contains ("am"))
        t = t.replace ("am", "AM");
    else if (t.contains ("pm"))
        t = t.replace ("pm", "PM");
    return t;
}
} // namespace

// ---------------------------------------------------------------------------------------

Recordings::Chapter::Chapter (const ChapterRange& chapterRange, Property_Base<bool>& current, Property_Base<uint64_t>& start,
                              Property_Base<uint64_t>& end, FilePlayer& filePlayer, double sampleRate, const juce::String& text,
                              const juce::StringArray& rowFiles)
    : juce::Button ({})
    , range (chapterRange)
    , recordingRate (sampleRate)
    , rowCurrent (current)
    , selectionStart (start)
    , selectionEnd (end)
    , player (filePlayer)
    , files (rowFiles)
    , icon (chapterRange.kind == 0 ? RecordingsArtwork::chapterIcon() : RecordingsArtwork::chapterFlag())
    , nameLabel ({}, text)
    , timeLabel ({}, formatDuration (sampleRate > 0.0 ? (float)((double)chapterRange.start / sampleRate) : 0.0f, false, false))
    , regularFont (AppFonts::getFont (14.0f, 0))
    , boldFont (AppFonts::getFont (14.0f, 1))
{
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::outlineColourId, AppColours::get (2));
    timeLabel.setJustificationType (juce::Justification::centredRight);
    for (auto* label : {&nameLabel, &timeLabel})
    {
        label->setInterceptsMouseClicks (false, false);
        label->setFont (regularFont);
        addAndMakeVisible (*label);
    }
    lookAndFeelChanged();
    startConnection = selectionStart.changed.connect ([this] (uint64_t)
                                                      { updateHighlight(); });
    endConnection = selectionEnd.changed.connect ([this] (uint64_t)
                                                  { updateHighlight(); });
    currentConnection = rowCurrent.changed.connect ([this] (bool)
                                                    { updateHighlight(); });
    rateConnection = player.sampleRate.changed.connect ([this] (double)
                                                        { updateHighlight(); });
    updateHighlight();
}

void Recordings::Chapter::paintButton (juce::Graphics& g, bool, bool)
{
    const float x = getWidth() < 17 ? (float)((getWidth() - 17) / 2) : 0.0f;
    icon->drawWithin (g, juce::Rectangle<float> (x, (float)((getHeight() - 10) / 2), 17.0f, 10.0f), juce::RectanglePlacement::centred, 1.0f);
}

void Recordings::Chapter::resized()
{
    const auto inset = juce::jmin (getWidth(), 18);
    nameLabel.setBounds (inset, 0, getWidth() - inset, getHeight());
    timeLabel.setBounds (inset, 0, getWidth() - inset, getHeight());
}

void Recordings::Chapter::lookAndFeelChanged()
{
    nameLabel.setColour (juce::Label::textColourId, AppColours::get (6));
    timeLabel.setColour (juce::Label::textColourId, AppColours::get (7));
}

ChapterRange Recordings::Chapter::rangeAtPlayerRate() const
{
    const double playerRate = player.sampleRate.get();
    auto converted = range;
    converted.start = (uint64_t)samplesAtRate ((double)range.start, recordingRate, playerRate);
    converted.end = (uint64_t)samplesAtRate ((double)range.end, recordingRate, playerRate);
    return converted;
}

void Recordings::Chapter::updateHighlight()
{
    const auto r = rangeAtPlayerRate();
    highlighted = rowCurrent.get() && r.start >= selectionStart.get() && selectionEnd.get() >= r.end;
    const auto& font = highlighted ? boldFont : regularFont;
    for (auto* label : {&nameLabel, &timeLabel})
        if (label->getFont() != font)
            label->setFont (font);
}

void Recordings::Chapter::clicked (const juce::ModifierKeys&)
{
    if (juce::ModifierKeys::currentModifiers.isShiftDown())
    {
        const auto r = rangeAtPlayerRate();
        selectionStart.set (std::min (selectionStart.get(), r.start));
        selectionEnd.set (std::max (selectionEnd.get(), r.end));
    }
    else
    {
        if (player.files.get() != files)
            player.files.set (files);
        const auto r = rangeAtPlayerRate();
        player.setPosition (r.start);
        selectionStart.set (r.start);
        selectionEnd.set (r.end);
    }
    // The waveform and the other lines follow even when the range did not change.
    selectionStart.forceSet (selectionStart.get());
    selectionEnd.forceSet (selectionEnd.get());
}

// ---------------------------------------------------------------------------------------

Recordings::RecordingItem::RecordingItem (Recordings& owner, const RecordingEntry& entry, CorvaneContents& model, FilePlayer& filePlayer)
    : list (owner)
    , contents (model)
    , player (filePlayer)
    , chapters (entry.chapters)
    , recordingRate (entry.sampleRate)
    // Texts given at construction: a text set later posts a message per label, thousands
    // of them for a list rebuilt from a scan.
    , nameLabel ({}, entry.name)
    , kindLabel ({}, kindText (entry))
    , dateLabel ({}, dateText (entry.created))
    , durationLabel ({}, formatDuration ((float)entry.length, false, false))
    , key (entry.key)
    , files (entry.files)
    , showName (entry.showName)
    , colour (model.getColour (entry))
    , notShowRecording (!entry.showRecording)
{
    nameLabel.setFont (AppFonts::getFont (14.0f, 1));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setMinimumHorizontalScale (1.0f);
    nameLabel.addListener (this);

    kindLabel.setFont (AppFonts::getFont (12.0f, 0));
    kindLabel.setJustificationType (juce::Justification::centredRight);

    dateLabel.setFont (AppFonts::getFont (14.0f, 0));
    dateLabel.setJustificationType (juce::Justification::centredLeft);

    durationLabel.setFont (AppFonts::getFont (14.0f, 0));
    durationLabel.setJustificationType (juce::Justification::centredRight);

    for (auto* label : {&nameLabel, &kindLabel, &dateLabel, &durationLabel})
    {
        label->setAccessible (false);
        addAndMakeVisible (*label);
    }
    nameLabel.setColour (juce::Label::outlineColourId, AppColours::get (2));
    kindLabel.setColour (juce::Label::outlineColourId, AppColours::get (2));

    tickBox.addListener (this);
    tickBox.setExplicitFocusOrder (1);
    addAndMakeVisible (tickBox);

    expandButton.setEdgeIndent (10);
    expandButton.addListener (this);
    addChildComponent (expandButton);
    expandButton.setVisible (!chapters.empty());

    if (entry.timeReference != -1)
    {
        badge = RecordingsArtwork::stopwatch();
        addAndMakeVisible (*badge);
    }

    lookAndFeelChanged();
    connections.emplace_back (name.changed.connect ([this] (const juce::String& text)
                                                    { nameChanged (text); }));
    connections.emplace_back (selected.changed.connect ([this] (bool value)
                                                        { selectedChanged (value); }));
    connections.emplace_back (expanded.changed.connect ([this] (bool value)
                                                        { expandedChanged (value); }));
    tickedConnection = list.tickedCount.changed.connect ([this] (int32_t count)
                                                         { tickedCountChanged (count); });
    tickedCountChanged (list.tickedCount.get());
    setWantsKeyboardFocus (true);
    updateDescription();
}

Recordings::RecordingItem::~RecordingItem()
{
    stopTimer();
    connections.clear();
    tickedConnection.disconnect();
}

void Recordings::RecordingItem::makeChapterLines()
{
    // A list rebuilt from a scan makes every row, most of them never opened: a take with
    // thousands of markers would make thousands of lines for nothing.
    if (chapterLines.size() == chapters.size())
        return;
    chapterLines.reserve (chapters.size());
    int block = 1, marker = 1;
    for (const auto& range : chapters)
    {
        juce::String text;
        if (range.kind == 0)
            text = "Chapter " + juce::String (block++);
        else if (range.kind == 2)
        {
            text = "Start";
            ++block;
        }
        else
            text = "Marker " + juce::String (marker++);
        chapterLines.push_back (std::make_unique<Chapter> (range, current, contents.selectionStart, contents.selectionEnd, player,
                                                           recordingRate, text, files));
        addAndMakeVisible (*chapterLines.back());
    }
    resized();
}

Recordings::Chapter& Recordings::RecordingItem::getChapter (int index)
{
    makeChapterLines();
    return *chapterLines[(size_t)index];
}

int Recordings::RecordingItem::getTargetHeight() const noexcept
{
    return expanded.get() ? 79 + 30 * (int)chapters.size() : closedRowHeight;
}

void Recordings::RecordingItem::setColour (int32_t newColour)
{
    colour = newColour;
    repaint();
}

void Recordings::RecordingItem::updateDescription()
{
    setDescription (nameLabel.getText() + " " + dateLabel.getText() + " " + durationLabel.getText() + " " + kindLabel.getText());
}

void Recordings::RecordingItem::nameChanged (const juce::String& text)
{
    nameLabel.setText (text, juce::dontSendNotification);
    updateDescription();
}

void Recordings::RecordingItem::selectedChanged (bool value)
{
    tickBox.setToggleState (value, juce::dontSendNotification);
    list.tickedRowsChanged();
}

void Recordings::RecordingItem::expandedChanged (bool open)
{
    if (open)
        makeChapterLines();
    setArrowImages (expandButton, expanded.get(), true);
    lastStep = juce::Time::currentTimeMillis();
    startTimer (33);
}

void Recordings::RecordingItem::timerCallback()
{
    const auto now = juce::Time::currentTimeMillis();
    const auto n = (double)chapters.size();
    const bool opening = expanded.get();
    const auto target = getTargetHeight();
    const auto speed = 30.0 * n / 150.0;
    auto height = getHeight() + (int)((double)(now - lastStep) * speed * (opening ? 1.0 : -1.0));
    if ((opening && height >= target) || (!opening && height <= target))
    {
        stopTimer();
        height = target;
    }
    lastStep = now;
    setBounds (getX(), getY(), getWidth(), height);
}

void Recordings::RecordingItem::tickedCountChanged (int count)
{
    expandButton.setEnabled (count == 0);
    const bool editable = count == 0 && !notShowRecording;
    nameLabel.setEditable (false, editable, false);
    if (count != 0)
        expanded.set (false);
}

void Recordings::RecordingItem::lookAndFeelChanged()
{
    for (auto* label : {&nameLabel, &kindLabel, &dateLabel, &durationLabel})
        label->setColour (juce::Label::textColourId, AppColours::get (41));
    tickBox.setColour (juce::ToggleButton::tickColourId, AppColours::get (0));
    tickBox.setColour (juce::ToggleButton::tickDisabledColourId, AppColours::get (1));
    // Only a row with chapters shows its arrow.
    if (!chapters.empty())
        setArrowImages (expandButton, expanded.get(), true);
}

void Recordings::RecordingItem::paint (juce::Graphics& g)
{
    if (colourBar.isEmpty())
        return;
    const auto c = recordingColour (colour);
    const auto bar = colourBar.toFloat();
    g.setGradientFill (juce::ColourGradient (c, 0.0f, bar.getY(), darkShade (c), 0.0f, bar.getBottom(), false));
    g.fillRoundedRectangle (bar, 2.0f);
}

void Recordings::RecordingItem::focusGained (FocusChangeType cause)
{
    if (cause != focusChangedByTabKey || contents.selectedIndex.get() < 0)
        return;
    if (player.files.get() != files)
        player.files.set (files);
    player.setPosition (0);
    list.selectWholeRecording();
    for (int i = 0; i < list.getNumRows(); ++i)
        if (&list.getRow (i) == this)
            contents.selectedIndex.set (i);
}

void Recordings::RecordingItem::resized()
{
    const int w = getWidth(), h = getHeight();
    const int indent = showName.isEmpty() ? 0 : 46;
    tickBox.setBounds (12 + indent, 12, 19, 19);
    expandButton.setBounds (34 + indent, 5, 28, 28);
    const int a = 44 + indent;
    const int x = expandButton.isVisible() ? 52 + indent : a;
    nameLabel.setBounds (x, 12, 300 - x, 18);
    dateLabel.setBounds (a, 36, 160, 18);
    for (size_t k = 0; k < chapterLines.size(); ++k)
        chapterLines[k]->setBounds (a, 64 + 30 * (int)k, w - a, 30);
    const int barX = juce::jmin (w, 4);
    colourBar = {barX, 4, juce::jmin (w - barX, 6), h < 9 ? 0 : h - 8};
    const int c = juce::jmax (0, juce::jmin (w - 20, 200));
    kindLabel.setBounds (w - 10 - c, 12, c, juce::jlimit (0, 14, h - 12));
    durationLabel.setBounds (w - 10 - c, 36, c, juce::jlimit (0, 14, h - 36));
    if (badge != nullptr)
        badge->setTransformToFit (juce::Rectangle<float> (362.0f, 26.0f, 19.0f, 19.0f), juce::RectanglePlacement::centred);
}

void Recordings::RecordingItem::buttonClicked (juce::Button* button)
{
    if (button == &tickBox)
        selected.set (tickBox.getToggleState());
    else if (button == &expandButton)
        expanded.set (!expanded.get());
}

void Recordings::RecordingItem::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setInputFilter (new RecordingNameEditorFilter (nameFilter, maxRecordingNameLength), true);
}

void Recordings::RecordingItem::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    contents.selectedName.set (editor.getText());
}

// ---------------------------------------------------------------------------------------

Recordings::ShowItem::ShowItem (const juce::String& name, int32_t showIcon)
    : showName (name)
    , icon (getShowIconImage (showIcon))
{
    arrowButton.setEdgeIndent (10);
    arrowButton.onClick = [this]
    { expanded.set (!expanded.get()); };
    addAndMakeVisible (arrowButton);
    updateArrow (true);
    expandedConnection = expanded.changed.connect ([this] (bool open)
                                                   { updateArrow (open); });
}

void Recordings::ShowItem::updateArrow (bool open)
{
    setArrowImages (arrowButton, open, false);
}

void Recordings::ShowItem::paint (juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> (35.0f, (float)((getHeight() - 40) / 2), 40.0f, 40.0f), juce::RectanglePlacement::centred, 1.0f);
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    g.setColour (AppColours::get (41));
    g.drawText (showName, juce::Rectangle<int> (85, 0, getWidth() - 85, getHeight()), juce::Justification::centredLeft, true);
}

void Recordings::ShowItem::resized()
{
    const int x = getWidth() >= 30 ? 0 : (getWidth() - 30) / 2;
    arrowButton.setBounds (x, (getHeight() - 30) / 2, 30, 30);
}

// ---------------------------------------------------------------------------------------

Recordings::Recordings (CorvaneContents& model, FilePlayer& filePlayer, Property_Base<int32_t>& filter, sigslot::signal<>& expandAll)
    : contents (model)
    , player (filePlayer)
    , colourFilter (filter)
{
    setOpaque (true);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    addAndMakeVisible (viewport);
    setScrollBarColours();

    connections.emplace_back (contents.listChanged.connect ([this] (int32_t)
                                                            { rebuild(); }));
    connections.emplace_back (contents.selectedIndex.changed.connect ([this] (int32_t index)
                                                                      { selectedIndexChanged (index); }));
    connections.emplace_back (contents.selectedColour.changed.connect ([this] (int32_t c)
                                                                       { applyColour (c); }));
    connections.emplace_back (contents.selectedName.changed.connect ([this] (const juce::String& text)
                                                                     { renameSelected (text); }));
    connections.emplace_back (colourFilter.changed.connect ([this] (int32_t)
                                                            { applyFilters(); }));
    connections.emplace_back (expandAll.connect ([this]
                                                 { expandAllShows(); }));
    connections.emplace_back (player.openSettled.connect ([this]
                                                          { playerOpenSettled(); }));
}

void Recordings::selectWholeRecording()
{
    contents.selectionStart.set (0);
    contents.selectionEnd.set (player.getLengthInSamples());
    // The files open on the background thread: their length is known once they have.
    wholeSelectionPending = player.isOpening();
}

void Recordings::playerOpenSettled()
{
    if (!std::exchange (wholeSelectionPending, false))
        return;
    if (contents.selectionStart.get() == 0 && contents.selectionEnd.get() == 0)
        contents.selectionEnd.set (player.getLengthInSamples());
}

Recordings::~Recordings()
{
    connections.clear();
    deleteRows();
}

void Recordings::deleteRows()
{
    showConnections.clear();
    for (auto& row : rows)
        row->removeComponentListener (this);
    content.removeAllChildren();
    rows.clear();
    showItems.clear();
}

void Recordings::setScrollBarColours()
{
    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, AppColours::get (5));
    bar.setColour (juce::ScrollBar::backgroundColourId, darkShade (AppColours::get (28)));
}

void Recordings::lookAndFeelChanged()
{
    setScrollBarColours();
}

void Recordings::selectAll()
{
    tickRows ([] (const RecordingItem&)
              { return true; });
}

void Recordings::deselectAll()
{
    tickRows (nullptr);
}

void Recordings::selectNewRecordings()
{
    tickRows ([this] (const RecordingItem& row)
              { return !contents.isExported (row.getKey()); });
}

void Recordings::tickRows (const std::function<bool (const RecordingItem&)>& tick)
{
    // One count at the end: a recount per row would tell every row of every step.
    bool changed = false;
    {
        const juce::ScopedValueSetter<bool> bulk (tickingRows, true);
        for (auto& row : rows)
            if (const bool ticked = tick != nullptr; (tick == nullptr || tick (*row)) && row->selected.get() != ticked)
            {
                row->selected.set (ticked);
                changed = true;
            }
    }
    if (changed)
        tickedRowsChanged();
}

void Recordings::clearRows()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    deleteRows();
    resized();
}

void Recordings::rebuild()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto wasRebuilding = std::exchange (rebuilding, true);
    const auto viewPosition = viewport.getViewPosition();

    std::map<juce::String, bool> shows;
    for (auto& header : showItems)
        shows.emplace (header->getShowName(), header->expanded.get());

    deleteRows();
    tickedCount.set (0);

    // Rows copy what they keep; the list is handed over on this thread only, never during
    // the loop, so it is read in place (a copy of thousands of entries is not free).
    const auto& entries = contents.getEntries();
    const auto selected = contents.selectedIndex.get();
    juce::String previousShow;
    rows.reserve (entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        if (entry.showName != previousShow)
        {
            showItems.push_back (std::make_unique<ShowItem> (entry.showName, entry.showIcon));
            content.addAndMakeVisible (*showItems.back());
            showConnections.emplace_back (showItems.back()->expanded.changed.connect ([this] (bool)
                                                                                      { applyFilters(); }));
            previousShow = entry.showName;
        }
        auto row = std::make_unique<RecordingItem> (*this, entry, contents, player);
        row->name.set (contents.getName (entry));
        row->current.set ((int)i == selected);
        row->addMouseListener (this, true);
        row->addComponentListener (this);
        content.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    for (auto& header : showItems)
        if (const auto show = shows.find (header->getShowName()); show != shows.end())
            header->expanded.set (show->second);

    viewport.setViewPosition (viewPosition);
    applyFilters();
    rebuilding = wasRebuilding;
    resized();
    repaint();
}

void Recordings::applyFilters()
{
    const auto filter = colourFilter.get();
    std::map<juce::String, bool> showOpen;
    for (auto& header : showItems)
        showOpen.emplace (header->getShowName(), header->expanded.get());
    for (auto& row : rows)
    {
        bool visible = filter == -1 || filter == row->getColour();
        if (const auto show = showOpen.find (row->getShowName()); show != showOpen.end())
            visible = visible && show->second;
        row->setVisible (visible);
    }
    const auto index = contents.selectedIndex.get();
    if (index >= 0 && index < (int)rows.size() && !rows[(size_t)index]->isVisible())
        contents.selectedIndex.set (-1);
    if (!rebuilding)
    {
        resized();
        repaint();
    }
}

void Recordings::expandAllShows()
{
    for (auto& header : showItems)
        if (!header->expanded.get())
            header->expanded.set (true);
}

void Recordings::tickedRowsChanged()
{
    if (tickingRows)
        return;
    contents.tickedIndices.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->selected.get())
            contents.tickedIndices.push_back ((int32_t)i);
    const auto count = (int32_t)contents.tickedIndices.size();
    if (count != tickedCount.get())
        tickedCount.set (count);
    if (count > 0)
        contents.selectedIndex.forceSet (-2);
    else if (contents.selectedIndex.get() == -2)
        contents.selectedIndex.set (-1);
}

void Recordings::resized()
{
    // Each row placed here tells componentMovedOrResized, which must not lay the list out
    // again from inside: that nests one layout per row.
    const juce::ScopedValueSetter<bool> placing (layingOut, true);
    const int w = getWidth() - viewport.getScrollBarThickness();
    int y = 0;
    juce::String previousShow;
    size_t nextHeader = 0; // headers stand in the order of the show changes down the rows
    for (auto& row : rows)
    {
        if (row->getShowName() != previousShow)
        {
            if (nextHeader < showItems.size() && showItems[nextHeader]->getShowName() == row->getShowName())
            {
                showItems[nextHeader++]->setBounds (0, y, w, 64);
                y += 64;
            }
            previousShow = row->getShowName();
        }
        if (row->isVisible())
        {
            const int height = row->isAnimating() ? row->getHeight() : row->getTargetHeight();
            row->setBounds (0, y, w, height);
            y += height;
        }
    }
    const auto viewPosition = viewport.getViewPosition();
    content.setBounds (0, 0, w, juce::jmax (y, getHeight()));
    viewport.setBounds (getLocalBounds());
    viewport.setViewPosition (viewPosition);
    repaint();
}

void Recordings::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized && !rebuilding && !layingOut)
        resized();
}

void Recordings::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
    const auto origin = content.getPosition() + viewport.getPosition();
    for (auto& header : showItems)
    {
        const auto area = header->getBounds() + origin;
        g.setColour (AppColours::get (4));
        g.fillRect (0, area.getBottom() - 1, getWidth(), 1);
    }
    for (auto& row : rows)
    {
        if (!row->isVisible())
            continue;
        const auto area = (row->getBounds() + origin).withX (0).withWidth (getWidth());
        if (row->current.get() || row->selected.get())
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a65d9), 0.0f, (float)area.getY(), juce::Colour (0xff0181f7), 0.0f,
                                                     (float)area.getBottom(), false));
        else
            g.setColour (AppColours::get (32));
        g.fillRect (area);
        g.setColour (AppColours::get (4));
        g.fillRect (0, area.getBottom() - 1, getWidth(), 1);
    }
}

void Recordings::mouseDown (const juce::MouseEvent& e)
{
    if (juce::roundToInt (e.getDistanceFromDragStart()) > 10 || contents.selectedIndex.get() == -2)
        return;
    const auto position = e.getEventRelativeTo (&content).getPosition();
    int hit = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->isVisible() && rows[i]->getBounds().contains (position))
        {
            hit = (int)i;
            break;
        }
    if (hit >= 0)
    {
        auto& row = *rows[(size_t)hit];
        if (player.files.get() != row.getFiles())
        {
            player.files.set (row.getFiles());
            if (position.y < row.getY() + juce::jmin (row.getHeight(), closedRowHeight))
            {
                player.setPosition (0);
                selectWholeRecording();
            }
        }
    }
    contents.selectedIndex.set (hit);
}

void Recordings::selectedIndexChanged (int32_t index)
{
    if ((index == -1 || index == -2) && !player.files.get().isEmpty())
        player.files.set ({});
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->current.set ((int)i == index);
    repaint();
}

void Recordings::applyColour (int32_t colourIndex)
{
    std::vector<int> targets;
    const auto index = contents.selectedIndex.get();
    if (index >= 0)
        targets.push_back (index);
    else if (index == -2)
        targets.assign (contents.tickedIndices.begin(), contents.tickedIndices.end());
    for (auto i : targets)
    {
        if (i < 0 || i >= (int)rows.size())
            continue;
        rows[(size_t)i]->setColour (colourIndex);
        if (colourFilter.get() != -1 && colourFilter.get() != colourIndex)
            colourFilter.set (colourIndex);
    }
}

void Recordings::renameSelected (const juce::String& text)
{
    const auto index = contents.selectedIndex.get();
    if (index >= 0 && index < (int)rows.size())
        rows[(size_t)index]->name.set (text);
}
