/*
 * Shows the recordings as a scrolling list in which a light record per row holds place, tick, open
 * state and colour, while row components exist for little more than the rows near the view. A
 * change in the contents model runs rebuild, which makes the records, lets applyFilters decide
 * which are shown and has resized stack them. updateRowsInView then creates, places or hides
 * components to match. Ticks, openings, renames and recolours travel through properties whose
 * handlers write to the records or the contents, so flags such as layingOut, rebuilding and
 * restoring keep those handlers from setting off layouts or reports again.
 */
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
#include <tuple>
#include <utility>

namespace
{
// Height of a row without its chapter lines. Chapter line k starts at 64 + 30 * k inside the row,
// so the layout, the hit test and the animation all depend on this one value.
constexpr int closedRowHeight = 64;

/** Sets the four images of an open-or-closed arrow button from one colour. */
void setArrowImages (juce::DrawableButton& button, bool open, bool withDisabled)
{
    const auto normal = AppColours::get (50);
    // The pressed shade scales each channel by 10/11 and truncates, so 255 becomes 231. Alpha is
    // left as it is.
    const auto pressed = juce::Colour ((juce::uint8) (normal.getRed() * 0.9090909f), (juce::uint8) (normal.getGreen() * 0.9090909f),
                                       (juce::uint8) (normal.getBlue() * 0.9090909f), normal.getAlpha());
    auto n = RecordingsArtwork::arrow (open, normal);
    auto o = RecordingsArtwork::arrow (open, normal);
    auto d = RecordingsArtwork::arrow (open, pressed);
    if (!withDisabled)
    {
        // The button makes its own copies of the drawables, so the local images may go at the end
        // of this function.
        button.setImages (n.get(), o.get(), d.get());
        return;
    }
    // Alpha 0x33 is 51 of 255, a fifth of full strength, for the disabled arrow. The four "On"
    // images repeat the first four, so the toggle state does not alter the look.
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
    // The order decides: a show recording never reaches the encoding tests, and a float file reads
    // "32-bit" even when it is also uncompressed.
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
    // An empty string counts as contained in any text, so an empty date must be ruled out before
    // the replacement.
    if (today.isNotEmpty() && t.contains (today))
        t = t.replace (today, "TODAY");
    t = asciiOnly (t, " ");
    // The search is case sensitive and "TODAY" is in capitals already, so that word is not
    // touched. A text with neither suffix passes through unchanged.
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
        // The labels cover nearly the whole line. Without this they would take the clicks meant
        // for the button beneath them.
        label->setInterceptsMouseClicks (false, false);
        label->setFont (regularFont);
        addAndMakeVisible (*label);
    }
    lookAndFeelChanged();
    // The highlight depends on four values: both ends of the selection, whether the row is
    // current, and the player's sample rate. Each has its own connection, so the bold text follows
    // whichever one changes.
    startConnection = selectionStart.changed.connect ([this] (uint64_t)
                                                      { updateHighlight(); });
    endConnection = selectionEnd.changed.connect ([this] (uint64_t)
                                                  { updateHighlight(); });
    currentConnection = rowCurrent.changed.connect ([this] (bool)
                                                    { updateHighlight(); });
    rateConnection = player.sampleRate.changed.connect ([this] (double)
                                                        { updateHighlight(); });
    // The connections report later changes only, so the first state is worked out here.
    updateHighlight();
}

void Recordings::Chapter::paintButton (juce::Graphics& g, bool, bool)
{
    // A line narrower than the 17 pixel icon gets a negative x, which keeps the icon centred: a
    // width of 11 gives -3.
    const float x = getWidth() < 17 ? (float)((getWidth() - 17) / 2) : 0.0f;
    icon->drawWithin (g, juce::Rectangle<float> (x, (float)((getHeight() - 10) / 2), 17.0f, 10.0f), juce::RectanglePlacement::centred, 1.0f);
}

void Recordings::Chapter::resized()
{
    // Both labels share one rectangle to the right of the icon; the name is justified left and the
    // time right. In a line under 18 pixels wide the inset takes the full width and the labels
    // shrink to nothing.
    const auto inset = juce::jmin (getWidth(), 18);
    nameLabel.setBounds (inset, 0, getWidth() - inset, getHeight());
    timeLabel.setBounds (inset, 0, getWidth() - inset, getHeight());
}

void Recordings::Chapter::lookAndFeelChanged()
{
    nameLabel.setColour (juce::Label::textColourId, AppColours::get (6));
    timeLabel.setColour (juce::Label::textColourId, AppColours::get (7));
}

// Chapter positions are samples at the recording's own rate, while the selection and the play
// position use the player's rate. Every comparison or assignment between them goes through here:
// sample 48000 of a 48 kHz recording is 44100 for a player at 44.1 kHz.
ChapterRange Recordings::Chapter::rangeAtPlayerRate() const
{
    const double playerRate = player.sampleRate.get();
    auto converted = range;
    converted.start = (uint64_t)samplesAtRate ((double)range.start, recordingRate, playerRate);
    converted.end = (uint64_t)samplesAtRate ((double)range.end, recordingRate, playerRate);
    return converted;
}

// A chapter is bold when its row is current and the selection contains it whole. With 0 to 1000
// selected, a chapter from 200 to 1000 is bold and one from 900 to 1100 is not.
void Recordings::Chapter::updateHighlight()
{
    const auto r = rangeAtPlayerRate();
    highlighted = rowCurrent.get() && r.start >= selectionStart.get() && selectionEnd.get() >= r.end;
    const auto& font = highlighted ? boldFont : regularFont;
    // One click can lead here several times, so a font that is already right is not set again.
    for (auto* label : {&nameLabel, &timeLabel})
        if (label->getFont() != font)
            label->setFont (font);
}

void Recordings::Chapter::clicked (const juce::ModifierKeys&)
{
    if (juce::ModifierKeys::currentModifiers.isShiftDown())
    {
        // Shift only widens the selection: with 1000 to 2000 selected, a chapter from 5000 to 6000
        // gives 1000 to 6000, including what lies between. The player's files and position stay as
        // they are.
        const auto r = rangeAtPlayerRate();
        selectionStart.set (std::min (selectionStart.get(), r.start));
        selectionEnd.set (std::max (selectionEnd.get(), r.end));
    }
    else
    {
        // Files that are already loaded are not set again, so a click on another chapter of the
        // same recording just moves the position.
        if (player.files.get() != files)
            player.files.set (files);
        // Converted after the files are set, so that a rate which changes during that call is the
        // one used.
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

Recordings::RecordingItem::RecordingItem (Recordings& owner, const RecordingEntry& entry, CorvaneContents& model, FilePlayer& filePlayer,
                                          int rowIndex)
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
    , index (rowIndex)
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
        // Screen readers get the four texts as one description of the row, built in
        // updateDescription, so the labels are not announced separately.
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
    // Visibility also steers the layout: resized moves the name to the right only when the arrow
    // shows.
    expandButton.setVisible (!chapters.empty());

    // A time reference of -1 stands for none, and such a row gets no stopwatch badge. Any other
    // value, 0 included, shows it.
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
    // The signal tells of changes only. A row created while others are ticked must start with its
    // arrow disabled and its name locked.
    tickedCountChanged (list.tickedCount.get());
    setWantsKeyboardFocus (true);
    updateDescription();
}

// The timer and the connections call back into this object, so they are stopped before its members
// go.
Recordings::RecordingItem::~RecordingItem()
{
    stopTimer();
    connections.clear();
    tickedConnection.disconnect();
}

juce::String Recordings::RecordingItem::lineText (int k) const
{
    // Blocks and start markers share one count, markers have their own: both are counted
    // up to the line, so a line far down a long take needs no table of every line.
    int block = 1, marker = 1;
    // Kinds 2, 0, 1, 0 read "Start", "Chapter 2", "Marker 1", "Chapter 3": the start line uses up
    // the first block number, and the marker does not advance the block count.
    for (int i = 0; i < k; ++i)
        if (chapters[(size_t)i].kind == 1)
            ++marker;
        else
            ++block;
    const auto kind = chapters[(size_t)k].kind;
    if (kind == 0)
        return "Chapter " + juce::String (block);
    if (kind == 2)
        return "Start";
    return "Marker " + juce::String (marker);
}

Recordings::Chapter& Recordings::RecordingItem::makeLine (int k, const juce::String& text)
{
    auto line = std::make_unique<Chapter> (chapters[(size_t)k], current, contents.selectionStart, contents.selectionEnd, player, recordingRate,
                                           text, files);
    // Lines are indented by 44 pixels, or by 90 under a show, the same left edge that resized
    // uses. The two must agree, or a line would jump at the next layout.
    const int a = 44 + (showName.isEmpty() ? 0 : 46);
    line->setBounds (a, closedRowHeight + 30 * k, getWidth() - a, 30);
    addAndMakeVisible (*line);
    // The row owns the line through this map; the entry goes, and the component with it, when the
    // line leaves the view.
    return *(lines[k] = std::move (line));
}

Recordings::Chapter* Recordings::RecordingItem::findChapterLine (int k) const
{
    const auto found = lines.find (k);
    return found != lines.end() ? found->second.get() : nullptr;
}

// Creates the line if needed, even outside the view. The next showLinesWithin may delete it again,
// so the reference is not one to keep.
Recordings::Chapter& Recordings::RecordingItem::getChapter (int k)
{
    if (const auto found = lines.find (k); found != lines.end())
        return *found->second;
    return makeLine (k, lineText (k));
}

// Keeps components for just the lines that cross the given band, in the row's own coordinates.
// With 10 chapters and a band from 100 to 200, first is (100 - 64) / 30 = 1 and last is (199 - 64)
// / 30 = 4.
void Recordings::RecordingItem::showLinesWithin (int top, int bottom)
{
    const int count = (int)chapters.size();
    // While the row is opening or closing, its current height limits the band, so lines beyond its
    // edge are not created yet.
    bottom = juce::jmin (bottom, getHeight());
    int first = 0, last = -1; // the lines that cross [top, bottom)
    if (count > 0 && bottom > closedRowHeight && bottom > top)
    {
        // An open row ends in 15 spare pixels below its last line. A band edge there would give an
        // index one past the end, hence the clamp.
        first = juce::jlimit (0, count - 1, (juce::jmax (top, closedRowHeight) - closedRowHeight) / 30);
        last = juce::jlimit (0, count - 1, (bottom - 1 - closedRowHeight) / 30);
    }
    // With no line in the band, first is 0 and last is -1, so every entry fails the test and is
    // deleted.
    for (auto it = lines.begin(); it != lines.end();)
        it = it->first < first || it->first > last ? lines.erase (it) : std::next (it);
    if (last < first)
        return;
    // The numbers are counted once up to the first line and then carried along. Asking lineText
    // for each line would start from the top of the recording each time.
    int block = 1, marker = 1;
    for (int i = 0; i < first; ++i)
        if (chapters[(size_t)i].kind == 1)
            ++marker;
        else
            ++block;
    for (int k = first; k <= last; ++k)
    {
        const auto kind = chapters[(size_t)k].kind;
        const auto text = kind == 0 ? "Chapter " + juce::String (block) : kind == 2 ? juce::String ("Start")
                                                                                    : "Marker " + juce::String (marker);
        if (kind == 1)
            ++marker;
        else
            ++block;
        if (lines.find (k) == lines.end())
            makeLine (k, text);
    }
}

// Puts recorded state into a fresh component. The flag lets the tick box, the arrow and the label
// follow, but holds back the animation and the reports to the list, whose record already has these
// values.
void Recordings::RecordingItem::restore (const juce::String& text, bool ticked, bool open, bool isCurrent)
{
    const juce::ScopedValueSetter<bool> applying (restoring, true);
    name.set (text);
    current.set (isCurrent);
    selected.set (ticked);
    expanded.set (open);
}

// 79 is the closed height of 64 plus 15 spare pixels below the lines, so three chapters give 169.
// Recordings::targetHeight has the same formula for rows without a component; if they differed,
// the row would jump when its animation ends.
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
    // Set without notification, since the change may have come from the list and not from a click
    // on the box.
    tickBox.setToggleState (value, juce::dontSendNotification);
    if (!restoring)
        list.rowTicked (index, value);
}

void Recordings::RecordingItem::expandedChanged (bool open)
{
    setArrowImages (expandButton, expanded.get(), true);
    if (restoring)
        return;
    // The animation starts before the list is told. rowOpened lays the list out within the call,
    // and a row that is already animating keeps its present height there instead of jumping to the
    // final one.
    lastStep = juce::Time::currentTimeMillis();
    startTimer (33);
    list.rowOpened (index, open);
}

void Recordings::RecordingItem::timerCallback()
{
    const auto now = juce::Time::currentTimeMillis();
    const auto n = (double)chapters.size();
    const bool opening = expanded.get();
    const auto target = getTargetHeight();
    // Pixels per millisecond, chosen so that the chapter lines take 150 ms whatever their number.
    // Five chapters give 1 pixel per ms, so a 33 ms step moves the edge 33 pixels.
    const auto speed = 30.0 * n / 150.0;
    // Each step starts from the present height, so a row reversed halfway turns round where it is.
    auto height = getHeight() + (int)((double)(now - lastStep) * speed * (opening ? 1.0 : -1.0));
    if ((opening && height >= target) || (!opening && height <= target))
    {
        // Stopped before the last setBounds, so the layout that this call sets off sees a row at
        // rest.
        stopTimer();
        height = target;
    }
    lastStep = now;
    // The list listens for this resize and lays itself out again, which moves the rows below along
    // with the edge.
    setBounds (getX(), getY(), getWidth(), height);
}

// While any row is ticked, rows cannot be opened or renamed, and open ones close. Names of show
// recordings are not editable in any case.
void Recordings::RecordingItem::tickedCountChanged (int count)
{
    expandButton.setEnabled (count == 0);
    const bool editable = count == 0 && !notShowRecording;
    // Editing starts on a double click only. The last argument keeps the typed text when the
    // editor loses the focus.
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
    // The bar is empty until resized has run and whenever the row is less than 9 pixels high.
    if (colourBar.isEmpty())
        return;
    const auto c = recordingColour (colour);
    const auto bar = colourBar.toFloat();
    g.setGradientFill (juce::ColourGradient (c, 0.0f, bar.getY(), darkShade (c), 0.0f, bar.getBottom(), false));
    g.fillRoundedRectangle (bar, 2.0f);
}

void Recordings::RecordingItem::focusGained (FocusChangeType cause)
{
    // Only the Tab key selects a row by focus, and only when one is selected already. Focus gained
    // by a click is left to Recordings::mouseDown, which also decides what to load.
    if (cause != focusChangedByTabKey || contents.selectedIndex.get() < 0)
        return;
    if (player.files.get() != files)
        player.files.set (files);
    // The files are set first, because selectWholeRecording reads the player's length and whether
    // it is still opening.
    player.setPosition (0);
    list.selectWholeRecording();
    if (index >= 0)
    {
        contents.selectedIndex.set (index);
        list.scrollToRow (index);
    }
}

void Recordings::RecordingItem::resized()
{
    const int w = getWidth(), h = getHeight();
    const int indent = showName.isEmpty() ? 0 : 46;
    tickBox.setBounds (12 + indent, 12, 19, 19);
    expandButton.setBounds (34 + indent, 5, 28, 28);
    const int a = 44 + indent;
    const int x = expandButton.isVisible() ? 52 + indent : a;
    // The name ends at x = 300 whatever its start, so the indent and the arrow make it narrower:
    // with both it starts at 98 and is 202 wide.
    nameLabel.setBounds (x, 12, 300 - x, 18);
    dateLabel.setBounds (a, 36, 160, 18);
    for (auto& [k, line] : lines)
        line->setBounds (a, closedRowHeight + 30 * k, w - a, 30);
    const int barX = juce::jmin (w, 4);
    colourBar = {barX, 4, juce::jmin (w - barX, 6), h < 9 ? 0 : h - 8};
    const int c = juce::jmax (0, juce::jmin (w - 20, 200));
    kindLabel.setBounds (w - 10 - c, 12, c, juce::jlimit (0, 14, h - 12));
    durationLabel.setBounds (w - 10 - c, 36, c, juce::jlimit (0, 14, h - 36));
    if (badge != nullptr)
        badge->setTransformToFit (juce::Rectangle<float> (362.0f, 26.0f, 19.0f, 19.0f), juce::RectanglePlacement::centred);
}

// Clicks only write the properties. Their change handlers do the rest, so a click and a change
// made by the list take the same path.
void Recordings::RecordingItem::buttonClicked (juce::Button* button)
{
    if (button == &tickBox)
        selected.set (tickBox.getToggleState());
    else if (button == &expandButton)
        expanded.set (!expanded.get());
}

void Recordings::RecordingItem::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // The true hands the filter over to the editor, which deletes it.
    editor.setInputFilter (new RecordingNameEditorFilter (nameFilter, maxRecordingNameLength), true);
}

void Recordings::RecordingItem::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // The text goes to the contents and not straight to this row. The change comes back through
    // Recordings::renameSelected, which sets the name on the selected row.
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
    // Sets the first images, as the connection below reports only later changes. The disabled set
    // is left out because this button is not disabled here.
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
    // A header narrower than the 30 pixel button gets a negative x, which keeps the button
    // centred.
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
    // The false leaves ownership here: content is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.viewMoved = [this]
    {
        // resized moves the view itself while it places the rows. Reacting then would use
        // positions that are only half updated.
        if (!layingOut)
        {
            updateRowsInView();
            repaint();
        }
    };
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
    // If the player is still opening its files, the length read here may not be the final one. The
    // pending flag then lets playerOpenSettled fill in the end.
    contents.selectionStart.set (0);
    contents.selectionEnd.set (player.getLengthInSamples());
    // The files open on the background thread: their length is known once they have.
    wholeSelectionPending = player.isOpening();
}

void Recordings::playerOpenSettled()
{
    // Reads and clears the flag in one step, so each request is answered once at most.
    if (!std::exchange (wholeSelectionPending, false))
        return;
    // Still 0 to 0 means that nothing has been selected since. A range chosen in the meantime,
    // such as a chapter, is left alone.
    if (contents.selectionStart.get() == 0 && contents.selectionEnd.get() == 0)
        contents.selectionEnd.set (player.getLengthInSamples());
}

Recordings::~Recordings()
{
    // The pending update and the view callback both work on the rows, so they are cut off before
    // the rows are deleted.
    cancelPendingUpdate();
    viewport.viewMoved = nullptr;
    connections.clear();
    deleteRows();
}

void Recordings::deleteRows()
{
    // The order matters: connections and listeners go first, then the components leave their
    // parent, and only then are they deleted. The ticked indices held by the contents are not
    // touched here.
    showConnections.clear();
    for (auto& [index, row] : rowComponents)
        row->removeComponentListener (this);
    content.removeAllChildren();
    rowComponents.clear();
    rows.clear();
    showItems.clear();
    headerFollows.clear();
    noShowFollows = -1;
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

int Recordings::targetHeight (const Row& row) noexcept
{
    return row.open ? 79 + 30 * row.chapterCount : closedRowHeight;
}

// Null is the normal answer for a row outside the view; its state is then found in the record
// alone.
Recordings::RecordingItem* Recordings::findRowComponent (int index) const
{
    const auto found = rowComponents.find (index);
    return found != rowComponents.end() ? found->second.get() : nullptr;
}

std::vector<int> Recordings::getRowsWithComponents() const
{
    std::vector<int> indices;
    for (const auto& [index, row] : rowComponents)
        indices.push_back (index);
    return indices;
}

// The index must be in range, which only debug builds check. The component may be deleted later by
// handleAsyncUpdate, so the reference should not be stored.
Recordings::RecordingItem& Recordings::getRow (int index)
{
    jassert (index >= 0 && index < (int)rows.size());
    if (auto* row = findRowComponent (index))
        return *row;
    return makeRowComponent (index);
}

Recordings::RecordingItem& Recordings::makeRowComponent (int index)
{
    const auto& record = rows[(size_t)index];
    const auto& entry = contents.getEntry (index);
    auto row = std::make_unique<RecordingItem> (*this, entry, contents, player, index);
    row->restore (contents.getName (entry), record.ticked, record.open, index == contents.selectedIndex.get());
    row->setColour (record.colour);
    // A record that is hidden or not yet laid out has height 0, and the target height stands in
    // for it.
    row->setBounds (0, record.top, content.getWidth(), record.height > 0 ? record.height : targetHeight (record));
    row->setVisible (record.shown);
    // With true, clicks on the row's children are reported to mouseDown too, so a click on a
    // chapter line or the tick box also reaches the list.
    row->addMouseListener (this, true);
    // Added after setBounds, so placing the new component does not count as a resize of the row.
    row->addComponentListener (this);
    content.addChildComponent (*row);
    return *(rowComponents[index] = std::move (row));
}

// Read from the contents, so it also works for a row that has no component.
juce::String Recordings::getRowName (int index) const
{
    return contents.getName (contents.getEntry (index));
}

// In the coordinates of the scrolled content, as of the last layout. A hidden row has height 0.
juce::Rectangle<int> Recordings::getRowBounds (int index) const
{
    const auto& row = rows[(size_t)index];
    return {0, row.top, content.getWidth(), row.height};
}

void Recordings::scrollToRow (int index)
{
    if (index < 0 || index >= (int)rows.size())
        return;
    const auto& row = rows[(size_t)index];
    const auto view = viewport.getViewArea();
    // Only the closed part has to be visible, as an open row can be taller than the view. With a
    // view from 0 to 300, a row at 280 needs 344, so the view moves to 44.
    const int top = juce::jmin (row.height, closedRowHeight);
    if (row.top < view.getY())
        viewport.setViewPosition (0, row.top);
    else if (row.top + top > view.getBottom())
        viewport.setViewPosition (0, row.top + top - view.getHeight());
}

// With rows at 0 to 64 and 64 to 128, a y of 64 gives the second. If y falls on a show header, the
// result is a row beneath it, possibly a hidden one, so callers still check the top and whether it
// is shown.
size_t Recordings::firstRowEndingBelow (int y) const
{
    // Rows stand one under the other (a hidden one 0 high), so their bottoms only grow.
    const auto found = std::upper_bound (rows.begin(), rows.end(), y, [] (int value, const Row& row)
                                         { return value < row.top + row.height; });
    return (size_t)(found - rows.begin());
}

std::vector<int> Recordings::rowsWanted() const
{
    const auto view = viewport.getViewArea();
    // One row more at each edge: Tab moves the focus to the next row's component.
    const int top = view.getY() - closedRowHeight, bottom = view.getBottom() + closedRowHeight;
    // Filled in ascending order, which the binary searches in updateRowsInView and
    // handleAsyncUpdate rely on.
    std::vector<int> wanted;
    for (auto i = firstRowEndingBelow (top); i < rows.size() && rows[i].top < bottom; ++i)
        if (rows[i].shown && rows[i].height > 0)
            wanted.push_back ((int)i);
    return wanted;
}

void Recordings::updateRowsInView()
{
    // Placing rows can move the view or resize components, which may lead back here; the outer
    // call finishes the work.
    if (updatingView)
        return;
    const juce::ScopedValueSetter<bool> updating (updatingView, true);
    const juce::ScopedValueSetter<bool> placing (layingOut, true);
    const auto wanted = rowsWanted();
    bool unwanted = false;
    for (auto& [i, row] : rowComponents)
        if (!std::binary_search (wanted.begin(), wanted.end(), i))
        {
            // Out of view or filtered out: hidden now, deleted on the next turn.
            row->setVisible (false);
            unwanted = true;
        }
    // Deletion waits because the call may come from a row's own handler, such as its timer
    // resizing it. Deleting that row now would destroy an object whose method is still running.
    if (unwanted)
        triggerAsyncUpdate();
    const auto view = viewport.getViewArea();
    const int w = content.getWidth();
    for (const auto i : wanted)
    {
        auto& record = rows[(size_t)i];
        auto& row = getRow (i);
        row.setVisible (true);
        row.setBounds (0, record.top, w, row.isAnimating() ? row.getHeight() : record.height);
        // The view is shifted into the row's coordinates: a view starting at 500 and a row at 436
        // give a top of 64, where the first chapter line begins.
        row.showLinesWithin (view.getY() - record.top, view.getBottom() - record.top);
    }
}

void Recordings::handleAsyncUpdate()
{
    // Worked out afresh, since the view may have moved after the update was requested. A row that
    // has come back into view is kept.
    const auto wanted = rowsWanted();
    for (auto it = rowComponents.begin(); it != rowComponents.end();)
    {
        // The row holding the keyboard focus stays, so the focus is not lost under the user.
        if (std::binary_search (wanted.begin(), wanted.end(), it->first) || it->second->hasKeyboardFocus (true))
            ++it;
        else
        {
            it->second->removeComponentListener (this);
            it = rowComponents.erase (it);
        }
    }
}

// Ticks rows hidden by the colour filter or a closed show too, because tickRows goes through all
// records.
void Recordings::selectAll()
{
    tickRows ([] (int)
              { return true; });
}

void Recordings::deselectAll()
{
    tickRows (nullptr);
}

void Recordings::selectNewRecordings()
{
    // Adds to the ticks and removes none: an exported recording that is already ticked stays
    // ticked.
    tickRows ([this] (int i)
              { return !contents.isExported (contents.getEntry (i).key); });
}

void Recordings::tickRows (const std::function<bool (int)>& tick)
{
    // One count at the end: a recount per row would tell every row of every step.
    bool changed = false;
    {
        const juce::ScopedValueSetter<bool> bulk (tickingRows, true);
        // A null function means untick every row. Any other function only ticks, and rows it
        // answers false for keep their state.
        const bool ticked = tick != nullptr;
        for (size_t i = 0; i < rows.size(); ++i)
            if ((tick == nullptr || tick ((int)i)) && rows[i].ticked != ticked)
            {
                rowTicked ((int)i, ticked);
                changed = true;
            }
    }
    // Stands outside the inner scope on purpose: while tickingRows is set, tickedRowsChanged
    // returns without counting.
    if (changed)
        tickedRowsChanged();
}

void Recordings::setRowTicked (int index, bool ticked)
{
    rowTicked (index, ticked);
}

void Recordings::rowTicked (int index, bool ticked)
{
    if (index < 0 || index >= (int)rows.size() || rows[(size_t)index].ticked == ticked)
        return;
    // The record changes before the component is told. The component's report then finds the two
    // equal and stops at the test above, which ends the loop between them.
    rows[(size_t)index].ticked = ticked;
    if (auto* row = findRowComponent (index))
        row->selected.set (ticked); // tells rowTicked again, which finds nothing to do
    repaint();
    tickedRowsChanged();
}

void Recordings::setRowOpen (int index, bool open)
{
    if (index < 0 || index >= (int)rows.size())
        return;
    if (auto* row = findRowComponent (index))
        row->expanded.set (open); // the row animates and tells rowOpened
    else
        rowOpened (index, open);
}

void Recordings::rowOpened (int index, bool open)
{
    if (index < 0 || index >= (int)rows.size() || rows[(size_t)index].open == open)
        return;
    rows[(size_t)index].open = open;
    // During a rebuild the layout is run once at the end.
    if (!rebuilding)
        resized();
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
    // Deleting the rows shrinks the content, which can move the view, so the position is noted now
    // and put back after the layout.
    const auto viewPosition = viewport.getViewPosition();

    std::map<juce::String, bool> shows;
    // emplace keeps the first entry for a name, which is the header that decides for a show split
    // over several runs.
    for (auto& header : showItems)
        shows.emplace (header->getShowName(), header->expanded.get());

    // Ticked and open rows stay so where their recordings stand now (a recording gone takes
    // its state with it); the others have nothing to carry.
    std::vector<int32_t> kept;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ticked || rows[i].open)
            kept.push_back ((int32_t)i);
    std::vector<std::pair<bool, bool>> keptStates; // ticked, open
    for (const auto i : kept)
        keptStates.emplace_back (rows[(size_t)i].ticked, rows[(size_t)i].open);
    // Translates the old row numbers into places in the new list. A negative place marks a
    // recording that is gone, and its state is dropped below.
    const auto keptPlaces = contents.placesNow (kept);

    deleteRows();

    // The list is handed over on this thread only, never during the loop, so it is read in
    // place; each row keeps only what it shows and the components come with the view.
    const auto& entries = contents.getEntries();
    juce::String previousShow;
    std::map<juce::String, int32_t> firstHeader;
    rows.reserve (entries.size());
    for (const auto& entry : entries)
    {
        Row row;
        // A header starts each run of equal names. For shows "", A, A, B, A there are headers 0
        // (A), 1 (B) and 2 (A), and the first recording gets none, as its name equals the empty
        // start value.
        if (entry.showName != previousShow)
        {
            showItems.push_back (std::make_unique<ShowItem> (entry.showName, entry.showIcon));
            content.addAndMakeVisible (*showItems.back());
            showConnections.emplace_back (showItems.back()->expanded.changed.connect ([this] (bool)
                                                                                      { applyFilters(); }));
            firstHeader.emplace (entry.showName, (int32_t)showItems.size() - 1);
            previousShow = entry.showName;
            row.startsRun = true;
        }
        row.header = (int32_t)showItems.size() - 1;
        row.colour = contents.getColour (entry);
        row.chapterCount = (int32_t)entry.chapters.size();
        rows.push_back (row);
    }
    // A row follows the first header of its show's name, wherever that stands.
    for (const auto& header : showItems)
        headerFollows.push_back (firstHeader[header->getShowName()]);
    // Recordings without a show that stand before the first header have header -1. They follow a
    // later header with an empty name if there is one; otherwise only the colour filter hides
    // them.
    if (const auto none = firstHeader.find ({}); none != firstHeader.end())
        noShowFollows = none->second;

    for (auto& header : showItems)
        if (const auto show = shows.find (header->getShowName()); show != shows.end())
            header->expanded.set (show->second);

    for (size_t k = 0; k < kept.size(); ++k)
        if (const auto place = keptPlaces[k]; place >= 0 && place < (int32_t)rows.size())
            std::tie (rows[(size_t)place].ticked, rows[(size_t)place].open) = keptStates[k];
    // Brings the contents' ticked indices into line with the new row numbers. If any row is
    // ticked, it also closes the rows that were carried over open.
    tickedRowsChanged();

    applyFilters();
    rebuilding = wasRebuilding;
    // Runs after the flag is back, and lays out everything that was held up during the rebuild.
    resized();
    viewport.setViewPosition (viewPosition);
    repaint();
}

void Recordings::applyFilters()
{
    const auto filter = colourFilter.get();
    std::vector<char> open;
    for (auto& header : showItems)
        open.push_back (header->expanded.get() ? 1 : 0);
    for (auto& row : rows)
    {
        // -1 lets every colour through. Then the header that the row follows must be open as well,
        // so a row of the right colour under a closed show stays hidden.
        bool visible = filter == -1 || filter == row.colour;
        if (const auto follows = row.header >= 0 ? headerFollows[(size_t)row.header] : noShowFollows; follows >= 0)
            visible = visible && open[(size_t)follows] != 0;
        row.shown = visible;
    }
    for (auto& [i, row] : rowComponents)
        row->setVisible (rows[(size_t)i].shown);
    const auto index = contents.selectedIndex.get();
    // A hidden row cannot remain the single selection. Setting -1 also empties the player, through
    // selectedIndexChanged. Ticked rows stay ticked when hidden.
    if (index >= 0 && index < (int)rows.size() && !rows[(size_t)index].shown)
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
    // Filled before the count and the index are set, because handlers of those changes, such as
    // applyColour, read this list.
    contents.tickedIndices.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ticked)
            contents.tickedIndices.push_back ((int32_t)i);
    const auto count = (int32_t)contents.tickedIndices.size();
    if (count != tickedCount.get())
        tickedCount.set (count); // the rows in view close themselves
    if (count > 0)
    {
        // Rows out of view close too: a tick closes every row.
        bool closed = false;
        // The exchange stands to the left of ||, so it runs for every row. The other way round,
        // the loop would stop closing rows after the first open one.
        for (auto& row : rows)
            closed = std::exchange (row.open, false) || closed;
        if (closed && !rebuilding)
            resized();
        // -2 stands for the ticked rows as the selection. It is forced because the set of ticked
        // rows may have changed while the value was -2 already.
        contents.selectedIndex.forceSet (-2);
    }
    else if (contents.selectedIndex.get() == -2)
        contents.selectedIndex.set (-1);
}

void Recordings::resized()
{
    // Each row placed here tells componentMovedOrResized, which must not lay the list out
    // again from inside: that nests one layout per row.
    {
        const juce::ScopedValueSetter<bool> placing (layingOut, true);
        // Room for the scroll bar is kept free even when none shows, so the rows do not change
        // width when it appears.
        const int w = getWidth() - viewport.getScrollBarThickness();
        int y = 0;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            auto& row = rows[i];
            if (row.startsRun)
            {
                // A header takes its 64 pixels even when all its rows are hidden, so a closed show
                // can be opened again.
                showItems[(size_t)row.header]->setBounds (0, y, w, 64);
                y += 64;
            }
            row.top = y;
            // A hidden row still gets a top, with height 0. Under a header at 0, a shown closed
            // row stands at 64 and a hidden one after it at 128, so the bottoms never decrease and
            // the binary search holds.
            row.height = 0;
            if (row.shown)
            {
                const auto* component = findRowComponent ((int)i);
                // An animating row counts with its height of the moment, and the rows below it
                // slide along step by step.
                row.height = component != nullptr && component->isAnimating() ? component->getHeight() : targetHeight (row);
                y += row.height;
            }
        }
        const auto viewPosition = viewport.getViewPosition();
        content.setBounds (0, 0, w, juce::jmax (y, getHeight()));
        viewport.setBounds (getLocalBounds());
        viewport.setViewPosition (viewPosition);
    }
    // Runs after every record has its place and outside the guarded block, so components are
    // created once, at their final positions.
    updateRowsInView();
    repaint();
}

void Recordings::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // Resizes made by the list's own layout are ignored here. What remains is mainly a row's
    // animation step, after which the rows below need new places.
    if (wasResized && !rebuilding && !layingOut)
        resized();
}

void Recordings::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
    // Scrolling gives the content a negative y: at 200 pixels down, a row with top 300 is painted
    // at 100.
    const auto origin = content.getPosition() + viewport.getPosition();
    for (auto& header : showItems)
    {
        const auto area = header->getBounds() + origin;
        if (area.getBottom() < 0 || area.getY() > getHeight())
            continue;
        g.setColour (AppColours::get (4));
        g.fillRect (0, area.getBottom() - 1, getWidth(), 1);
    }
    const auto view = viewport.getViewArea();
    const auto selected = contents.selectedIndex.get();
    // The list paints the row backgrounds itself, behind the components, which add little more
    // than the colour bar. Starting at the first row in view keeps the cost independent of the
    // length of the list.
    for (auto i = firstRowEndingBelow (view.getY()); i < rows.size() && rows[i].top < view.getBottom(); ++i)
    {
        const auto& row = rows[i];
        if (!row.shown || row.height <= 0)
            continue;
        const auto area = juce::Rectangle<int> (0, row.top, getWidth(), row.height) + juce::Point<int> (0, origin.y);
        if ((int)i == selected || row.ticked)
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
    // While rows are ticked, a plain click selects nothing, and a press that has moved more than
    // 10 pixels counts as a drag.
    if (juce::roundToInt (e.getDistanceFromDragStart()) > 10 || contents.selectedIndex.get() == -2)
        return;
    // The event may come from a label or button deep inside a row, so its position is converted to
    // the content's coordinates first.
    const auto position = e.getEventRelativeTo (&content).getPosition();
    int hit = -1;
    if (position.x >= 0 && position.x < content.getWidth())
        for (auto i = firstRowEndingBelow (position.y); i < rows.size() && rows[i].top <= position.y; ++i)
            if (rows[i].shown && rows[i].height > 0)
            {
                hit = (int)i;
                break;
            }
    if (hit >= 0)
    {
        const auto& row = rows[(size_t)hit];
        const auto files = contents.getEntry (hit).files;
        if (player.files.get() != files)
        {
            player.files.set (files);
            // Only the upper part of the row selects the whole recording. Lower down are the
            // chapter lines, where Chapter::clicked sets its own range.
            if (position.y < row.top + juce::jmin (row.height, closedRowHeight))
            {
                player.setPosition (0);
                selectWholeRecording();
            }
        }
    }
    // A miss sets -1, which clears the selection and, in selectedIndexChanged, the player's files.
    contents.selectedIndex.set (hit);
}

void Recordings::selectedIndexChanged (int32_t index)
{
    // With no single row selected, the player lets go of its files. The check avoids setting an
    // empty list again.
    if ((index == -1 || index == -2) && !player.files.get().isEmpty())
        player.files.set ({});
    // Only existing components are told; one created later gets this state from makeRowComponent.
    for (auto& [i, row] : rowComponents)
        row->current.set (i == index);
    repaint();
}

void Recordings::applyColour (int32_t colourIndex)
{
    if (contents.isShowingSelection())
        return; // the selection's own colour, not a recolour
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
        // The record takes the colour whether or not the row has a component, since later
        // components are coloured from it.
        rows[(size_t)i].colour = colourIndex;
        if (auto* row = findRowComponent (i))
            row->setColour (colourIndex);
        if (colourFilter.get() != -1 && colourFilter.get() != colourIndex)
            colourFilter.set (colourIndex);
    }
}

void Recordings::renameSelected (const juce::String& text)
{
    if (contents.isShowingSelection())
        return; // the selection's own name
    const auto index = contents.selectedIndex.get();
    // Only a single selected row is renamed; -1 and -2 both stop here.
    if (index < 0 || index >= (int)rows.size())
        return;
    // A row without a component needs nothing: its name is read from the contents when the
    // component is made.
    if (auto* row = findRowComponent (index))
        row->name.set (text);
}
