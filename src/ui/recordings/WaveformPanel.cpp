/*
 * Draws a recording as strips that slide under a fixed central play head, with an overview of its
 * whole length above, and turns mouse input into seeks, zooming and selection changes. The panel
 * pushes the player's position and the pixel scale into the strips' properties, and the strips
 * redraw from the change signals. A 50 ms timer refreshes the position and moves a selection end
 * that is being dragged beyond the edge. Both selection ends live in the contents model, so the
 * overview and the main view edit the same pair. The active property starts and stops the timer
 * together with the panel's file, zoom and selection connections.
 */
#include "ui/recordings/WaveformPanel.h"

#include "audio/formats/RecordingFileMetadata.h"
#include "audio/players/FilePlayer.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/LevelScales.h"
#include "ui/common/RecordingsArtwork.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Returns the recording's length in milliseconds: the player's, or with no sound device
    open (the player has no rate then) the length the recordings list read for those files. */
double recordingLengthMs (const FilePlayer& player, const CorvaneContents& contents)
{
    if (const double ms = (double)player.getLengthInSeconds() * 1000.0; ms > 0.0)
        return ms;
    const auto files = player.files.get();
    // Entries are matched on their whole file list, and the first match wins. With no match the
    // result is 0, which callers take as "no scale known" rather than divide by it.
    for (const auto& entry : contents.getEntries())
        if (entry.files == files)
            return entry.length * 1000.0;
    return 0.0;
}

// A list whose first path is empty counts as holding no files, just like an empty list.
bool holdsFiles (const juce::StringArray& files)
{
    return !files.isEmpty() && files[0].isNotEmpty();
}

// Half transparent (0x80 of 0xff), so the waveform stays visible under the band.
const juce::Colour selectionBand = juce::Colours::lightblue.withAlpha ((juce::uint8)0x80);
} // namespace

// Returns the seconds that fit across the view at zoom 1, stepped by the recording's length. The
// limits are exclusive: 29.9 s gives 10, while exactly 30 s already gives 50.
double zoomBaseSeconds (float len)
{
    if (len < 30.0f)
        return 10.0;
    if (len < 80.0f)
        return 50.0;
    if (len < 1080.0f)
        return 100.0;
    return 300.0;
}

// Swaps the path, in place, for that of a matching .EGG file if one exists on disk: "REC01.WAV"
// becomes "PEA01.EGG". Otherwise the path stays as it was, so the caller can go on using it either
// way. It touches the disk, which is why setFiles runs it off the message thread.
void findWaveformSource (juce::String& path)
{
    const auto candidate = path.replace ("REC", "PEA").replace (".UGG", ".EGG").replace (".WAV", ".EGG");
    if (candidate.isEmpty())
        return;
    const juce::File file (candidate);
    // Both separators are cut off first, so that a dot in a folder name is not taken for the start
    // of an extension.
    const auto name = candidate.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    const auto extension = name.contains (".") ? name.fromLastOccurrenceOf (".", true, false) : juce::String();
    if (file.existsAsFile() && extension.equalsIgnoreCase (".EGG"))
        path = candidate;
}

// ---------------------------------------------------------------------------------------

void WaveformPanel::PlayHead::paint (juce::Graphics& g)
{
    g.setGradientFill (gradient);
    // The panel makes this component 17 px wide, so the line covers columns 7 and 8 and straddles
    // the centre x that the strips are given.
    g.fillRect ((getWidth() - 2) / 2, 0, 2, getHeight());
}

void WaveformPanel::PlayHead::resized()
{
    // Fades from fully transparent at the top to opaque at the bottom. The gradient's end point is
    // the height, so it has to be rebuilt on a resize.
    gradient = juce::ColourGradient (juce::Colour (0x000085ffu), 0.0f, 0.0f, juce::Colour (0xff0085ffu), 0.0f, (float)getHeight(), false);
}

// ---------------------------------------------------------------------------------------

WaveformPanel::Timeline::Timeline (Property_Base<juce::Time>& start)
    : recordingStart (start)
{
    // Opaque holds because paint begins by filling the whole area; a paint that left gaps would
    // show stale pixels.
    setOpaque (true);
    auto again = [this] (auto)
    { repaint(); };
    connections.emplace_back (centreX.changed.connect (again));
    connections.emplace_back (positionMs.changed.connect (again));
    connections.emplace_back (pixelsPerMs.changed.connect (again));
    connections.emplace_back (tickSeconds.changed.connect (again));
    connections.emplace_back (recordingStart.changed.connect (again));
}

void WaveformPanel::Timeline::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (29));
    const double scale = pixelsPerMs.get();
    const double tick = tickSeconds.get();
    // Written as a negated comparison so that NaN is rejected too. A zero tick would give a zero
    // step, and the loop below would not advance.
    if (!(scale > 0.0) || tick == 0.0)
        return;
    const double I = tick * 1000.0;
    const double S = scale * I;
    const double P = (double)positionMs.get();
    const double centre = (double)centreX.get();
    // Finds a tick's x within one step of the left edge, then starts one step further left so that
    // a label cut by the edge is still drawn. With 0.01 px/ms, 10 s ticks, P = 23000 and centre =
    // 500: S = 100, 500 - 30 = 470, 470 mod 100 = 70, so x = -30.
    double x = std::fmod (centre - std::fmod (P, I) * scale, S) - S;
    // The time belonging to that x. In the same example it is 23000 - 530 / 0.01 = -30000 ms, so
    // the first ticks lie before the recording and are skipped until t reaches 0 at x = 270.
    double t = P - (centre - x) / scale;
    const auto durationFont = AppFonts::getFont (14.0f, 0);
    const auto clockFont = AppFonts::getFont (10.0f, 0);
    const auto start = recordingStart.get();
    // The guard ends the loop when the step is so small that x hardly moves.
    for (int guard = 0; (int)x < getRight() && guard < 10000; ++guard)
    {
        // Rounded, because the tick at zero may come out as a tiny negative number and would
        // otherwise be lost.
        if (std::round (t) >= 0.0)
        {
            g.setColour (AppColours::get (17));
            g.fillRect ((float)x, 0.0f, 1.0f, 28.0f);
            g.setColour (AppColours::get (18));
            g.setFont (durationFont);
            g.drawText (formatDuration ((float)(t / 1000.0), tick < 1.0, false),
                        juce::Rectangle<float> ((float)x + 4.0f, 1.0f, (float)S - 4.0f, 27.0f), juce::Justification::bottomLeft, true);
            // Both texts sit at the bottom of boxes that start at y = 1. The duration box ends at
            // 28 and this one at 40, which puts the clock time on a line below the duration.
            g.setFont (clockFont);
            const auto when = start + juce::RelativeTime::milliseconds ((juce::int64) ((float)(t / 1000.0) * 1000.0f));
            g.drawText (when.toString (false, true, true, true), juce::Rectangle<float> ((float)x + 4.0f, 1.0f, (float)S - 4.0f, 39.0f),
                        juce::Justification::bottomLeft, true);
        }
        // Time and x advance together, also for skipped ticks, or the labels would drift from
        // their lines.
        t += I;
        x += S;
    }
}

// ---------------------------------------------------------------------------------------

WaveformPanel::Markers::Markers (FilePlayer& filePlayer, CorvaneContents& model, Property_Base<uint64_t>& next,
                                 Property_Base<uint64_t>& previous, Property_Base<MarkerSearch>& search, int mode)
    : player (filePlayer)
    , contents (model)
    , nextTarget (next)
    , previousTarget (previous)
    , markerSearch (search)
    , overviewMode (mode)
{
    connections.emplace_back (contents.selectedIndex.changed.connect ([this] (int32_t)
                                                                      { loadMarkerSet(); }));
    // Marker positions were converted at the old rate, so a new rate needs a reload and not just a
    // repaint.
    connections.emplace_back (player.sampleRate.changed.connect ([this] (double)
                                                                 { loadMarkerSet(); }));
    connections.emplace_back (markerSearch.changed.connect ([this] (MarkerSearch m)
                                                            { rebuildSearchTargets (m); }));
    // A move or a change of scale alters both the visible range and the nearest targets; the
    // marker list itself stays.
    connections.emplace_back (positionSamples.changed.connect ([this] (uint64_t)
                                                               { updateSearchTargets(); }));
    connections.emplace_back (pixelsPerMs.changed.connect ([this] (double)
                                                           { updateSearchTargets(); }));
    connections.emplace_back (centreX.changed.connect ([this] (int)
                                                       { repaint(); }));
}

void WaveformPanel::Markers::loadMarkerSet()
{
    // A negative index means that nothing is selected and gives an empty marker list.
    const auto index = contents.selectedIndex.get();
    // Drawn and searched against the play position, so counted at the player's rate.
    markerSet = index >= 0 ? markersAtRate (contents.getEntry (index).markers, player.sampleRate.get()) : MarkerList{};
    rebuildSearchTargets (markerSearch.get());
}

// Collects the positions that the jump buttons can land on. The two named modes each leave out the
// other kind; any other mode takes both. A dropout counts through the start of its range, so a
// dropout marker is skipped in the first loop.
void WaveformPanel::Markers::rebuildSearchTargets (MarkerSearch mode)
{
    searchTargets.clear();
    if (mode != searchDropouts)
        for (const auto& m : markerSet.markers)
            if (!m.dropout)
                searchTargets.push_back (m.position);
    if (mode != searchMarkers)
        for (const auto& r : markerSet.dropoutRanges)
            searchTargets.push_back (r.start);
    // The binary searches in updateSearchTargets need ascending order, and markers and dropouts
    // were appended one group after the other.
    std::sort (searchTargets.begin(), searchTargets.end());
    updateSearchTargets();
}

// Works out which markers fall in view, for paint, and the nearest targets on both sides of the
// play position, for the transport bar.
void WaveformPanel::Markers::updateSearchTargets()
{
    const auto L = player.getLengthInSamples();
    const auto P = positionSamples.get();
    // Without a nearer target the jumps go to the start and the end of the recording.
    uint64_t previous = 0, next = L;
    const auto& list = markerSet.markers;
    if (list.empty())
        firstVisible = lastVisible = -1;
    else
    {
        // r is samples per millisecond, so pixels / scale * r turns a distance on screen into
        // samples.
        const double r = player.sampleRate.get() / 1000.0;
        const double scale = pixelsPerMs.get();
        double left = 0.0, right = std::numeric_limits<double>::infinity();
        // Without a rate and a scale the edges are unknown: every marker counts as visible.
        if (scale > 0.0 && r > 0.0)
        {
            // At 48000 Hz, 0.1 px/ms and a centre of 500 px, the left edge lies 5000 ms or 240000
            // samples before P. It is held at 0 near the start of the recording.
            left = std::max (0.0, (double)P - (double)centreX.get() / scale * r);
            right = (double)P + (double)(getX() + getWidth() - centreX.get()) / scale * r;
        }
        // The defaults cover the whole list, for when the scans below find no marker at or past an
        // edge. Both scans stop at their first hit, so they rely on the list being in ascending
        // order.
        int first = 0, last = (int)list.size() - 1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].position >= left)
            {
                first = (int)i;
                break;
            }
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].position > right)
            {
                // This is the first marker beyond the right edge, so the range reaches one marker
                // further than the view.
                last = (int)i;
                break;
            }
        lastVisible = last;
        firstVisible = std::min (first, last);

        // upper_bound and lower_bound both leave out a target exactly at P, so a jump from a
        // marker moves on instead of staying put. With targets 100, 200, 300 and P = 200, next is
        // 300 and previous is 100.
        const auto above = std::upper_bound (searchTargets.begin(), searchTargets.end(), (double)P);
        if (above != searchTargets.end())
            next = (uint64_t)*above;
        const auto below = std::lower_bound (searchTargets.begin(), searchTargets.end(), (double)P);
        if (below != searchTargets.begin())
            previous = (uint64_t)*std::prev (below);
    }
    // At the very start there is nowhere further back to go, and the marker value says so instead
    // of offering a jump to 0.
    if (previous == P && P == 0)
        previous = noMarkerTarget;
    // Equal only when P stands at the end of the recording, since targets found above lie past P.
    if (next == P)
        next = noMarkerTarget;
    // The overview has a Markers strip of its own, built with mode 1, on the same two target
    // properties. Publishing from mode 0 alone stops the two strips from overwriting each other's
    // result.
    if (overviewMode == 0)
    {
        previousTarget.set (previous);
        nextTarget.set (next);
    }
    repaint();
}

void WaveformPanel::Markers::paint (juce::Graphics& g)
{
    const auto& list = markerSet.markers;
    const double rate = player.sampleRate.get();
    const double scale = pixelsPerMs.get();
    // A rate or a scale that is not known yet gives no pixels to draw at.
    if (list.empty() || firstVisible < 0 || lastVisible < 0 || !(rate > 0.0) || !(scale > 0.0))
        return;
    const double P = (double)positionSamples.get();
    // Pixels per sample. At 0.1 px/ms and 48000 Hz, a marker 96000 samples after the play position
    // is drawn 200 px right of the centre.
    const double k = scale * 1000.0 / rate;
    const double centre = (double)centreX.get();
    auto X = [&] (double s)
    { return (float)(centre - (P - s) * k); };
    const auto h = (float)getHeight();
    const double firstPos = list[(size_t)firstVisible].position;
    const double lastPos = list[(size_t)lastVisible].position;
    g.setColour (juce::Colour (0xb2ee8282u));
    for (const auto& range : markerSet.dropoutRanges)
    {
        // Ranges are tested against the first and last marker in view, not against the pixel
        // edges.
        if (range.start > lastPos || range.end < firstPos)
            continue;
        const auto x0 = X (range.start);
        // At least 2 px wide, since a dropout with equal start and end would have no width at all.
        g.fillRect (x0, 0.0f, std::max (X (range.end) - x0, 2.0f), h);
        if (range.start == range.end && overviewMode == 0)
        {
            juce::Path flag;
            flag.addTriangle (x0, 0.0f, x0, 10.0f, x0 + 15.0f, 5.0f);
            g.fillPath (flag);
        }
    }
    g.setColour (juce::Colour (0xb251c56au));
    for (int i = firstVisible; i <= lastVisible; ++i)
    {
        const auto& m = list[(size_t)i];
        // Dropouts were already drawn from their ranges above; drawing them here would cover them
        // in the marker colour.
        if (m.kind != 0 || m.dropout)
            continue;
        const auto x = X (m.position);
        if (overviewMode == 0)
        {
            juce::Path flag;
            flag.addTriangle (x, 0.0f, x, 10.0f, x + 15.0f, 5.0f);
            g.fillPath (flag);
        }
        g.fillRect (x, 0.0f, 2.0f, h);
    }
}

// ---------------------------------------------------------------------------------------

WaveformPanel::Overview::Overview (FilePlayer& filePlayer, CorvaneContents& model, std::shared_ptr<juce::AudioFormatManager> formatManager,
                                   Property_Base<uint64_t>& next, Property_Base<uint64_t>& previous, Property_Base<MarkerSearch>& search,
                                   Property_Base<uint64_t>& start, Property_Base<uint64_t>& end)
    : player (filePlayer)
    , contents (model)
    , selectionStart (start)
    , selectionEnd (end)
    , thumbnail (std::move (formatManager), LevelScale (LevelScales::waveform))
    , markers (filePlayer, model, next, previous, search, 1)
{
    thumbnail.columnWidth.set (6);
    // Clicks pass through both children to the overview itself, whose mouse handlers seek and
    // select.
    thumbnail.setInterceptsMouseClicks (false, false);
    markers.setInterceptsMouseClicks (false, false);
    // Added hidden; showSources makes it visible once the panel has found the files to draw.
    addChildComponent (thumbnail);
    addAndMakeVisible (markers);
    lookAndFeelChanged();
    // The connection below reports later changes, so the current rate is copied by hand.
    thumbnail.sampleRate.set (player.sampleRate.get());
    connections.emplace_back (player.sampleRate.changed.connect ([this] (double rate)
                                                                 { thumbnail.sampleRate.set (rate); }));
    connections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray& files)
                                                            { onFilesChanged (files); }));
    connections.emplace_back (player.positionProportion.changed.connect ([this] (float)
                                                                         { repaint(); }));
    // The scale follows the player's length once its files have opened.
    connections.emplace_back (player.openSettled.connect ([this]
                                                          {
                                                              // Called for its scale calculation: the bounds are
                                                              // the same, but the length they are divided by is
                                                              // now known.
                                                              resized();
                                                              repaint(); }));
    connections.emplace_back (selectionStart.changed.connect ([this] (uint64_t)
                                                              { repaint(); }));
    connections.emplace_back (selectionEnd.changed.connect ([this] (uint64_t)
                                                            { repaint(); }));
    connections.emplace_back (hasSelection.changed.connect ([this] (bool)
                                                            { repaint(); }));
}

WaveformPanel::Overview::~Overview()
{
    // Slots capture this and use the child components, so they are disconnected before the members
    // are destroyed.
    connections.clear();
}

void WaveformPanel::Overview::onFilesChanged (const juce::StringArray& files)
{
    // Emptied before the scale changes, so the previous recording is not drawn at the new one's
    // scale.
    thumbnail.files.set ({});
    const double lenMs = recordingLengthMs (player, contents);
    // An empty recording has no scale: draw nothing rather than at an infinite one.
    thumbnail.pixelsPerMillisecond.set (lenMs > 0.0 ? thumbnail.getWidth() / lenMs : 0.0);
    markers.pixelsPerMs.set (lenMs > 0.0 ? markers.getWidth() / lenMs : 0.0);
    // The panel looks up the sources off the message thread and hands them over.
    thumbnail.setVisible (false);
    juce::ignoreUnused (files);
    repaint();
}

// Called by the panel's showFiles, first with an empty list while the look-up runs and again with
// its answer.
void WaveformPanel::Overview::showSources (const juce::StringArray& sources, bool hasFiles)
{
    thumbnail.files.set (sources);
    thumbnail.setVisible (hasFiles);
    repaint();
}

void WaveformPanel::Overview::resized()
{
    // Leaves up to 3 px free at the top, where paintOverChildren draws the line for the visible
    // window.
    const int m = std::min (getHeight(), 3);
    const juce::Rectangle<int> area (2, m, std::max (getWidth() - 4, 0), std::max (getHeight() - m, 0));
    thumbnail.setBounds (area);
    markers.setBounds (area);
    // The scale fits the whole recording into the width: 600 px for 60000 ms gives 0.01 px/ms.
    const double lenMs = recordingLengthMs (player, contents);
    thumbnail.pixelsPerMillisecond.set (lenMs > 0.0 ? area.getWidth() / lenMs : 0.0);
    markers.pixelsPerMs.set (lenMs > 0.0 ? area.getWidth() / lenMs : 0.0);
}

// Drawn after the children, because the position line, selection band and window shading must lie
// over the waveform and markers.
void WaveformPanel::Overview::paintOverChildren (juce::Graphics& g)
{
    const auto t = thumbnail.getBounds().toFloat();
    const float c = t.getX() + t.getWidth() * player.positionProportion.get();
    g.setColour (AppColours::get (16));
    g.fillRect (c - 1.0f, t.getY(), 2.0f, t.getHeight());
    const auto L = player.getLengthInSamples();
    // The length is a divisor below, so a recording without samples draws no band.
    if (hasSelection.get() && L != 0)
    {
        g.setColour (selectionBand);
        const auto s = (double)selectionStart.get(), e = (double)selectionEnd.get();
        // Sample positions scale by width over length: in 1000000 samples on 500 px, a selection
        // from 200000 to 300000 starts at 100 px and is 50 px wide.
        g.fillRect ((float)(t.getX() + s * t.getWidth() / (double)L), t.getY(), (float)((e - s) * t.getWidth() / (double)L), t.getHeight());
    }
    const auto len = player.getLengthInSeconds();
    if (len > 0.0f)
    {
        // Half the width of the window that the main view shows. With 50 s visible out of 200 s on
        // 400 px it is 50 px on both sides of the position line, cut off at the strip's ends.
        const float half = visibleSeconds.get() / len * t.getWidth() * 0.5f;
        const float left = std::max (c - half, t.getX()), right = std::min (c + half, t.getRight());
        g.setColour (AppColours::get (19));
        g.fillRect (left, 0.0f, right - left, 1.0f);
        g.setColour (AppColours::get (21));
        g.fillRect (left, 1.0f, right - left, (float)getHeight());
    }
}

void WaveformPanel::Overview::mouseDown (const juce::MouseEvent& e)
{
    const auto x = (float)juce::roundToInt (e.position.x);
    const float t = getWidth() > 0 ? player.getLengthInSeconds() * x / (float)getWidth() : 0.0f;
    if (e.mods.isRightButtonDown())
    {
        // Held at 0, as converting a negative double to an unsigned type is undefined.
        const auto a = (uint64_t)std::max (0.0, (double)t * player.sampleRate.get());
        selectionAnchor = a;
        // Equal ends mean an empty selection, which drops the old one. The anchor stays fixed
        // while mouseDrag moves one end away from it.
        selectionStart.set (a);
        selectionEnd.set (a);
    }
    seekRequested (t);
}

void WaveformPanel::Overview::mouseDrag (const juce::MouseEvent& e)
{
    if (getWidth() <= 0)
        return;
    // Limited to the strip, so a drag past its edge stays at the start or end of the recording.
    const auto p = juce::jlimit (0.0f, 1.0f, (float)(juce::roundToInt (e.getMouseDownX()) + e.getDistanceFromDragStartX()) / (float)getWidth());
    const float t = p * player.getLengthInSeconds();
    if (!e.mods.isRightButtonDown())
    {
        seekRequested (t);
        return;
    }
    const double rate = player.sampleRate.get();
    const auto s = (uint64_t)std::max (0.0, (double)t * rate);
    const auto a = selectionAnchor;
    // The pointer is left of the anchor, so the start follows it. If the drag had been on the
    // right before, the end is pulled back: anchor 1000, dragged to 1500 and then to 800, leaves
    // 800 to 1000.
    if (s < a)
    {
        selectionStart.set (s);
        if (selectionEnd.get() > a)
            selectionEnd.set (a);
        seekRequested (t);
    }
    else if (s > a)
    {
        // Right of the anchor the end follows. The position is not moved along; it is set once to
        // the anchor when the drag crosses over, so it rests at the start of the selection.
        selectionEnd.set (s);
        if (selectionStart.get() < a)
        {
            selectionStart.set (a);
            if (rate > 0.0)
                seekRequested ((float)((double)a / rate));
        }
    }
}

// Also called from the constructor, to set the first colours.
void WaveformPanel::Overview::lookAndFeelChanged()
{
    thumbnail.backgroundColour.set (AppColours::get (29));
    thumbnail.waveformColour.set (AppColours::get (19));
}

// ---------------------------------------------------------------------------------------

WaveformPanel::Selection::Selection (FilePlayer& filePlayer, Property_Base<uint64_t>& start, Property_Base<uint64_t>& end)
    : player (filePlayer)
    , selectionStart (start)
    , selectionEnd (end)
{
    setOpaque (false);
    for (auto* handle : {&startHandle, &endHandle})
    {
        const bool isStart = handle == &startHandle;
        auto normal = RecordingsArtwork::trimHandle (isStart, false);
        auto on = RecordingsArtwork::trimHandle (isStart, true);
        handle->setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
        handle->setColour (juce::DrawableButton::backgroundOnColourId, AppColours::get (3));
        // Mouse events on the handles arrive in this class's own mouse methods, with
        // eventComponent naming the handle and coordinates relative to it.
        handle->addMouseListener (this, false);
        handle->setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        handle->setDescription (juce::translate (isStart ? "Trim recording Start handle" : "Trim recording End handle"));
        addAndMakeVisible (*handle);
    }
    // The handles hang on recording time, so a change of position, scale or centre moves both even
    // though the selection itself is unchanged.
    auto placeBoth = [this] (auto)
    {
        placeStartHandle (selectionStart.get());
        placeEndHandle (selectionEnd.get());
    };
    connections.emplace_back (centreX.changed.connect (placeBoth));
    connections.emplace_back (positionMs.changed.connect (placeBoth));
    connections.emplace_back (pixelsPerMs.changed.connect (placeBoth));
    connections.emplace_back (hasSelection.changed.connect ([this] (bool)
                                                            { repaint(); }));
    connections.emplace_back (selectionStart.changed.connect ([this] (uint64_t s)
                                                              { placeStartHandle (s); }));
    connections.emplace_back (selectionEnd.changed.connect ([this] (uint64_t s)
                                                            { placeEndHandle (s); }));
    connections.emplace_back (autoScrollMode.changed.connect ([this] (AutoScrollMode mode)
                                                              {
                                                                  // The toggle state shows which end is moving, and
                                                                  // placeStartHandle, placeEndHandle and mouseDrag
                                                                  // read it back. Mode None turns both handles off. No
                                                                  // notification is sent, as this is not a click.
                                                                  startHandle.setToggleState (mode == AutoScrollMode::StartLeft || mode == AutoScrollMode::StartRight,
                                                                                              juce::dontSendNotification);
                                                                  endHandle.setToggleState (mode == AutoScrollMode::EndLeft || mode == AutoScrollMode::EndRight,
                                                                                            juce::dontSendNotification); }));
}

WaveformPanel::Selection::~Selection()
{
    connections.clear();
}

// Converts milliseconds to samples at the player's rate: 250 ms at 48000 Hz is 12000. Negative
// times become 0, and so does any time while the rate is 0.
uint64_t WaveformPanel::Selection::samplesAt (double ms) const
{
    return (uint64_t)std::max (0.0, ms * player.sampleRate.get() / 1000.0);
}

float WaveformPanel::Selection::xOfSamples (uint64_t s) const
{
    const double rate = player.sampleRate.get();
    // Cut to whole milliseconds like positionMs, so an end at the play position lands exactly on
    // the centre line instead of up to a millisecond beside it.
    const double ms = rate > 0.0 ? std::trunc ((double)s * 1000.0 / rate) : 0.0;
    // With 96000 samples at 48000 Hz, a position of 1500 ms, 0.1 px/ms and a centre of 400, this
    // is (2000 - 1500) * 0.1 + 400 = 450.
    return (float)((ms - (double)positionMs.get()) * pixelsPerMs.get() + centreX.get());
}

void WaveformPanel::Selection::placeStartHandle (uint64_t s)
{
    const auto w = (float)startHandle.getWidth();
    startHandleX = xOfSamples (s);
    // A handle being moved is held near the strip; one at rest may slide out of view with its
    // time.
    if (startHandle.getToggleState())
        startHandleX = juce::jlimit (-w, (float)(getX() + getWidth()), startHandleX);
    // The start handle's right edge marks the position and the end handle's left edge marks its
    // own, so both lie outside the selected band. The bounds stay at x = 0 and the transform does
    // the moving.
    startHandle.setTransform (juce::AffineTransform::translation (startHandleX - w, 0.0f));
    repaint();
}

void WaveformPanel::Selection::placeEndHandle (uint64_t s)
{
    const auto w = (float)endHandle.getWidth();
    endHandleX = xOfSamples (s);
    if (endHandle.getToggleState())
        endHandleX = juce::jlimit (0.0f, w + (float)(getX() + getWidth()), endHandleX);
    endHandle.setTransform (juce::AffineTransform::translation (endHandleX, 0.0f));
    repaint();
}

// The reverse of xOfSamples, in milliseconds and limited to the recording's length. Without a
// scale an x has no time, so the play position is returned.
int64_t WaveformPanel::Selection::timeAtX (int x) const
{
    const double scale = pixelsPerMs.get();
    if (!(scale > 0.0))
        return (int64_t)positionMs.get();
    const auto ms = (int64_t)((double)(x - centreX.get()) / scale + (double)positionMs.get());
    return juce::jlimit ((int64_t)0, (int64_t)(player.getLengthInSeconds() * 1000.0f), ms);
}

void WaveformPanel::Selection::resized()
{
    startHandle.setBounds (0, 0, 6, getHeight());
    endHandle.setBounds (0, 0, 6, getHeight());
    // The start handle's offset depends on its width, so the handles are placed after their bounds
    // are set.
    placeStartHandle (selectionStart.get());
    placeEndHandle (selectionEnd.get());
}

void WaveformPanel::Selection::paint (juce::Graphics& g)
{
    if (!(pixelsPerMs.get() > 0.0) || !hasSelection.get())
        return;
    g.setColour (selectionBand);
    // Taken as minimum and distance, because the two x values are limited separately and need not
    // be in order.
    g.fillRect (std::min (startHandleX, endHandleX), 0.0f, std::abs (startHandleX - endHandleX), (float)getHeight());
}

void WaveformPanel::Selection::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so that a press on the strip does not act on the handle from an earlier one.
    pressedHandle = nullptr;
    if (e.eventComponent == &startHandle || e.eventComponent == &endHandle)
        pressedHandle = e.eventComponent;
    // A left press here just marks a handle. A left drag on the bare strip scrolls the recording,
    // which the panel does as a listener on this component.
    if (e.mods.isLeftButtonDown())
    {
        if (pressedHandle != nullptr)
            static_cast<juce::Button*> (pressedHandle)->setToggleState (true, juce::dontSendNotification);
        return;
    }
    if (e.mods.isRightButtonDown())
    {
        // The event may come from a handle, so its x is converted to this component before it is
        // turned into a time.
        const auto x = e.getEventRelativeTo (this).getPosition().x;
        const auto s = samplesAt ((double)timeAtX (x));
        selectionAnchor = s;
        selectionStart.set (s);
        selectionEnd.set (s);
    }
}

void WaveformPanel::Selection::mouseDrag (const juce::MouseEvent& e)
{
    const auto pos = e.getEventRelativeTo (this).getPosition();
    const int px = pos.x, py = pos.y;
    const bool left = e.mods.isLeftButtonDown(), right = e.mods.isRightButtonDown();
    if (px >= 0 && px < getWidth() && py >= 0 && py < getHeight())
    {
        // Back inside, the pointer sets the end directly, so the timer must stop moving it.
        autoScrollMode.set (AutoScrollMode::None);
        scrollSpeed.set (1);
        const auto s = samplesAt ((double)timeAtX (px));
        if (left)
        {
            if (pressedHandle == &startHandle)
                selectionStart.set (std::min (s, selectionEnd.get()));
            else if (pressedHandle == &endHandle)
                selectionEnd.set (std::max (s, selectionStart.get()));
        }
        else if (right)
        {
            const auto a = selectionAnchor;
            if (s < a)
            {
                // Toggled after the mode was set to None above, which may have cleared both
                // handles. If the pointer then leaves the strip, the toggled handle tells which
                // end is to scroll.
                startHandle.setToggleState (true, juce::dontSendNotification);
                endHandle.setToggleState (false, juce::dontSendNotification);
                selectionStart.set (s);
                // The fixed end returns to the anchor when the drag crosses it, as in the
                // overview.
                if (selectionEnd.get() > a)
                    selectionEnd.set (a);
            }
            else if (s > a)
            {
                startHandle.setToggleState (false, juce::dontSendNotification);
                endHandle.setToggleState (true, juce::dontSendNotification);
                selectionEnd.set (s);
                if (selectionStart.get() < a)
                    selectionStart.set (a);
            }
        }
        return;
    }
    const int step = getWidth() / 14;
    // Counts how many fourteenths of the width the pointer is past the edge, which gives a speed
    // from 1 to 4. On 700 px a step is 50, so x = -120 gives 2 and x = -200 or less gives 4. A
    // width below 14 would make the step 0, hence the test.
    const int e14 = step == 0 ? 1 : (px < 0 ? -px : px - getWidth()) / step;
    scrollSpeed.set (e14 <= 0 ? 1 : std::min (e14, 4));
    // Stays empty when no handle is held or toggled, and then the current mode is left alone.
    std::optional<AutoScrollMode> mode;
    const bool beyondLeft = px < 0;
    if (left)
    {
        if (pressedHandle == &startHandle)
            mode = beyondLeft ? AutoScrollMode::StartLeft : AutoScrollMode::StartRight;
        else if (pressedHandle == &endHandle)
            mode = beyondLeft ? AutoScrollMode::EndLeft : AutoScrollMode::EndRight;
    }
    else if (right)
    {
        if (startHandle.getToggleState())
            mode = beyondLeft ? AutoScrollMode::StartLeft : AutoScrollMode::StartRight;
        else if (endHandle.getToggleState())
            mode = beyondLeft ? AutoScrollMode::EndLeft : AutoScrollMode::EndRight;
    }
    if (mode)
        autoScrollMode.set (*mode);
}

void WaveformPanel::Selection::mouseUp (const juce::MouseEvent&)
{
    if (pressedHandle != nullptr)
        static_cast<juce::Button*> (pressedHandle)->setToggleState (false, juce::dontSendNotification);
    pressedHandle = nullptr;
    // A right drag toggles a handle without setting pressedHandle. Mode None, through the
    // constructor's slot, is what turns that one off, and it also ends the scrolling.
    autoScrollMode.forceSet (AutoScrollMode::None);
    scrollSpeed.set (1);
}

// ---------------------------------------------------------------------------------------

WaveformPanel::WaveformPanel (FilePlayer& filePlayer, std::shared_ptr<juce::AudioFormatManager> formatManager, Property_Base<BaseSessionInfo::UID>& deviceKey,
                              Property_Base<uint64_t>& nextTarget, Property_Base<uint64_t>& previousTarget,
                              Property_Base<MarkerSearch>& markerSearch, CorvaneContents& model)
    : player (filePlayer)
    , contents (model)
{
    playHead = std::make_unique<PlayHead>();
    thumbnail = std::make_unique<WaveformThumbnail> (formatManager, LevelScale (LevelScales::waveform));
    timeline = std::make_unique<Timeline> (recordingStart);
    // Mode 0 marks this as the strip that publishes the jump targets; the overview below receives
    // the same properties but only draws.
    markers = std::make_unique<Markers> (player, contents, nextTarget, previousTarget, markerSearch, 0);
    selection = std::make_unique<Selection> (player, contents.selectionStart, contents.selectionEnd);
    overview = std::make_unique<Overview> (player, contents, formatManager, nextTarget, previousTarget, markerSearch, contents.selectionStart,
                                           contents.selectionEnd);
    transport = std::make_unique<TransportPanel> (player, contents, deviceKey, nextTarget, previousTarget, markerSearch);
    zoomInButton = std::make_unique<ColouredDrawableButton> (0);
    zoomOutButton = std::make_unique<ColouredDrawableButton> (0);

    thumbnail->columnWidth.set (11);
    thumbnail->backgroundColour.set (AppColours::get (29));
    thumbnail->waveformColour.set (AppColours::get (19));
    thumbnail->sampleRate.set (player.sampleRate.get());
    connections.emplace_back (player.sampleRate.changed.connect ([this] (double rate)
                                                                 { thumbnail->sampleRate.set (rate); }));

    setOpaque (true);
    playHead->setOpaque (false);
    for (juce::Component* c : {(juce::Component*)thumbnail.get(), (juce::Component*)timeline.get(), (juce::Component*)markers.get(),
                               (juce::Component*)playHead.get(), (juce::Component*)selection.get()})
    {
        c->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        // The panel's own mouse methods get the strips' events. Passing false leaves out nested
        // children, so a drag on a selection handle does not scroll the recording as well.
        c->addMouseListener (this, false);
    }
    // The play head is drawn above the strips but lets their clicks through.
    playHead->setInterceptsMouseClicks (false, false);

    // Later children lie on top. The selection covers the waveform at the same bounds and gets its
    // clicks, and the play head comes last to stay above the strips.
    addAndMakeVisible (*thumbnail);
    addAndMakeVisible (*timeline);
    addAndMakeVisible (*markers);
    addAndMakeVisible (*selection);
    addAndMakeVisible (*overview);
    addAndMakeVisible (*transport);
    addAndMakeVisible (*zoomInButton);
    addAndMakeVisible (*zoomOutButton);
    addAndMakeVisible (*playHead);
    unavailableLabel.setInterceptsMouseClicks (false, false);
    unavailableLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    unavailableLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (unavailableLabel);

    zoomInButton->addListener (this);
    zoomOutButton->addListener (this);
    zoomInButton->setDescription (juce::translate ("Zoom in"));
    zoomOutButton->setDescription (juce::translate ("Zoom out"));

    connections.emplace_back (active.changed.connect ([this] (bool on)
                                                      { onActiveChanged (on); }));
    lookAndFeelChanged();
    // Stays hidden until active is set; onActiveChanged then shows it.
    setVisible (false);
}

WaveformPanel::~WaveformPanel()
{
    *self = nullptr;
    // Slots and timer both use the child components, so they stop before the children are
    // destroyed. The pointer cleared above makes a look-up answer that is still queued return
    // without touching the panel.
    activeConnections.clear();
    connections.clear();
    stopTimer();
    transport.reset();
    overview.reset();
    selection.reset();
    markers.reset();
    timeline.reset();
    thumbnail.reset();
    playHead.reset();
}

void WaveformPanel::onActiveChanged (bool on)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Cleared in both directions, so switching on twice does not connect a slot twice.
    activeConnections.clear();
    if (on)
    {
        activeConnections.emplace_back (zoom.changed.connect ([this] (double z)
                                                              { applyZoom (z); }));
        activeConnections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray& f)
                                                                      { setFiles (f); }));
        activeConnections.emplace_back (contents.selectedIndex.changed.connect ([this] (int32_t index)
                                                                                { onRecordingSelected (index); }));
        activeConnections.emplace_back (contents.selectionStart.changed.connect ([this] (uint64_t)
                                                                                 { updateHasSelection(); }));
        activeConnections.emplace_back (contents.selectionEnd.changed.connect ([this] (uint64_t)
                                                                               { updateHasSelection(); }));
        activeConnections.emplace_back (overview->seekRequested.connect ([this] (float seconds)
                                                                         { seekToSeconds (seconds); }));
        activeConnections.emplace_back (player.openSettled.connect ([this]
                                                                    { onPlayerOpenSettled(); }));
        // File changes were not followed while inactive, so the current list is loaded now.
        setFiles (player.files.get());
        startTimer (50);
    }
    else
        stopTimer();
    setVisible (on);
}

void WaveformPanel::onRecordingSelected (int32_t index)
{
    const auto& entry = contents.getEntry (index);
    // The timeline adds its tick times to this start to show the time of day.
    recordingStart.set (juce::Time (entry.created));
    thumbnail->waveformColour.set (entry.float32 ? juce::Colour (0xff40baffu) : AppColours::get (19));
}

void WaveformPanel::setFiles (const juce::StringArray& files)
{
    thumbnail->files.set ({});
    refreshPosition();
    const bool hasFiles = holdsFiles (files);
    // Nothing is drawn until the look-up answers.
    showFiles ({}, hasFiles, false);
    if (hasFiles)
        fitZoomToLength();
    // Checking files can block, so it runs in the look-up on copies of the list. The weak pointer
    // covers a panel that is gone by then, and the counter gives this request its number.
    checkingFiles = true;
    fileLookUp.add ([weak = std::weak_ptr<WaveformPanel*> (self), files, hasFiles, asked = ++filesAsked]
                    {
                        bool anyMissing = false;
                        auto sources = files;
                        for (auto& path : sources)
                        {
                            findWaveformSource (path);
                            const juce::File file (path);
                            // Tested on the path after the swap, so it is the file to be drawn
                            // that must exist and hold data. One missing or empty file is enough
                            // to mark the recording unavailable.
                            anyMissing = anyMissing || !file.existsAsFile() || file.getSize() == 0;
                        }
                        juce::MessageManager::callAsync ([weak, sources, hasFiles, anyMissing, asked]
                                                         {
                                                             const auto handle = weak.lock();
                                                             auto* panel = handle != nullptr ? *handle : nullptr;
                                                             // If other files were set meanwhile, filesAsked has
                                                             // moved on: an answer numbered 4 is dropped once
                                                             // request 5 is out. Without this a slow look-up
                                                             // could replace the newer waveform.
                                                             if (panel == nullptr || panel->filesAsked != asked)
                                                                 return;
                                                             panel->checkingFiles = false;
                                                             panel->showFiles (sources, hasFiles, anyMissing);
                                                         }); });
}

// Switches between three states: no files, files still being looked up (empty sources), and files
// found or missing. The waveform and its controls show only when found, the label only when
// something is missing.
void WaveformPanel::showFiles (const juce::StringArray& sources, bool hasFiles, bool anyMissing)
{
    // Setting the same list again is skipped.
    if (thumbnail->files.get() != sources)
        thumbnail->files.set (sources);
    overview->showSources (sources, hasFiles && !sources.isEmpty());

    unavailableLabel.setVisible (hasFiles && anyMissing);
    const bool drawn = hasFiles && !anyMissing && !sources.isEmpty();
    for (juce::Component* c : {(juce::Component*)playHead.get(), (juce::Component*)thumbnail.get(), (juce::Component*)selection.get(),
                               (juce::Component*)overview.get(), (juce::Component*)zoomInButton.get(), (juce::Component*)zoomOutButton.get()})
        c->setVisible (drawn);
    // The time ruler stays up for missing files too, since it needs none of their data.
    timeline->setVisible (hasFiles);
    setMouseCursor (hasFiles ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

// Zoom times the base seconds is the time in view. The lower limit shows one second, the upper one
// the whole recording up to two hours. For 60 s the base is 50, so the limits are 0.02 and 1.2 and
// zoom 1 shows 50 s; for 5 s the base is 10 and zoom 0.5 shows it all.
void WaveformPanel::fitZoomToLength()
{
    const auto len = player.getLengthInSeconds();
    const auto base = zoomBaseSeconds (len);
    minZoom = 1.0 / base;
    maxZoom = std::min ((double)len, 7200.0) / base;
    // A recording of a second or less has no range between the limits and stays at the minimum.
    double z = minZoom;
    if (minZoom < maxZoom)
        z = maxZoom < 1.0 ? maxZoom : 1.0;
    // Forced, as the same zoom can mean another scale: 60 s and 200 s both start at 1, but show 50
    // s and 100 s.
    zoom.forceSet (z);
}

void WaveformPanel::onPlayerOpenSettled()
{
    // The files open on the background thread: the zoom and the "whole recording" test
    // of the selection take the length once it is known.
    if (holdsFiles (player.files.get()))
        fitZoomToLength();
    updateHasSelection();
}

void WaveformPanel::applyZoom (double z)
{
    // v is the seconds in view. For a 60 s recording at zoom 1 on 1000 px it is 50, which gives
    // 0.02 px/ms and a tick each 5 s.
    const double v = zoomBaseSeconds (player.getLengthInSeconds()) * z;
    const double ms = v * 1000.0;
    overview->visibleSeconds.set ((float)v);
    const bool known = ms > 0.0;
    timeline->pixelsPerMs.set (known ? timeline->getWidth() / ms : 0.0);
    timeline->tickSeconds.set (v / 10.0);
    thumbnail->pixelsPerMillisecond.set (known ? thumbnail->getWidth() / ms : 0.0);
    markers->pixelsPerMs.set (known ? markers->getWidth() / ms : 0.0);
    selection->pixelsPerMs.set (known ? selection->getWidth() / ms : 0.0);
    // Exact comparison works here, because fitZoomToLength and buttonClicked hand over the limit
    // values themselves once a limit is reached.
    zoomInButton->setEnabled (z != minZoom);
    zoomOutButton->setEnabled (z != maxZoom);
    repaint();
}

void WaveformPanel::buttonClicked (juce::Button* button)
{
    // Without a range there is nothing to zoom, and jlimit needs its lower limit not to exceed the
    // upper.
    if (maxZoom <= minZoom)
        return;
    double factor = 0.0;
    if (button == zoomInButton.get())
        factor = 0.5;
    else if (button == zoomOutButton.get())
        factor = 2.0;
    else
        return;
    zoom.set (juce::jlimit (minZoom, maxZoom, zoom.get() * factor));
}

void WaveformPanel::updateHasSelection()
{
    const auto s = contents.selectionStart.get(), e = contents.selectionEnd.get();
    // Equal ends and the full length both count as no selection, so neither draws a band. The
    // full-length test depends on the player's length, which is why it is repeated when an open
    // has settled.
    const bool has = !((s == 0 && e == player.getLengthInSamples()) || s == e);
    selection->hasSelection.set (has);
    overview->hasSelection.set (has);
}

void WaveformPanel::refreshPosition()
{
    // Read once, so the strips agree on one position even while the player runs on.
    const auto p = player.getPosition();
    const double sr = player.sampleRate.get();
    const auto ms = sr > 0.0 ? (uint64_t)((double)p * 1000.0 / sr) : uint64_t{0};
    timeline->positionMs.set (ms);
    selection->positionMs.set (ms);
    markers->positionSamples.set (p);
    thumbnail->position.set (p);
}

void WaveformPanel::seekToSeconds (float x)
{
    if (!holdsFiles (player.files.get()) || player.getLengthInSamples() == 0)
        return;
    const auto len = player.getLengthInSeconds();
    if (!(len > 0.0f))
        return;
    // Callers may pass times outside the recording, such as from a drag past its start; they end
    // up at the nearest end.
    x = juce::jlimit (0.0f, len, x);
    player.setPositionProportion (x / len);
    // Moves the strips at once instead of at the next timer tick.
    refreshPosition();
}

float WaveformPanel::positionSeconds() const
{
    const double sr = player.sampleRate.get();
    return sr > 0.0 ? (float)((double)player.getPosition() / sr) : 0.0f;
}

void WaveformPanel::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
    // A drag is measured from this time, so rounding does not add up over many small moves.
    dragStartSeconds = positionSeconds();
}

void WaveformPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    const int dx = e.getDistanceFromDragStartX();
    const double scale = thumbnail->pixelsPerMillisecond.get();
    // Below 5 px the press still counts as a click and playback is not paused.
    if (std::abs (dx) < 5 || !holdsFiles (player.files.get()) || !(scale > 0.0))
        return;
    if (!dragging)
    {
        // Noted once, before the pause; on a later drag event the player would already report that
        // it is stopped.
        wasPlaying = player.isPlaying.get();
        player.pause();
        dragging = true;
    }
    // The recording follows the hand, so a drag to the right goes back in time: 100 px at 0.02
    // px/ms is 5 s earlier.
    seekToSeconds (dragStartSeconds - (float)((double)dx / (scale * 1000.0)));
}

void WaveformPanel::mouseUp (const juce::MouseEvent&)
{
    // Playback resumes only if this drag had paused it.
    if (dragging && wasPlaying && !player.isPlaying.get())
        player.play();
    dragging = false;
}

void WaveformPanel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const double s = thumbnail->pixelsPerMillisecond.get();
    if (!(s > 0.0))
        return;
    // The stronger axis wins, so both wheels and sideways swipes scroll. A delta of 0.5 at 0.02
    // px/ms moves 15 px, which is 0.75 s back.
    const float d = std::abs (wheel.deltaY) > std::abs (wheel.deltaX) ? wheel.deltaY : wheel.deltaX;
    seekToSeconds (positionSeconds() + (float)((double)d * -30.0 / (s * 1000.0)));
}

void WaveformPanel::autoScrollSelection()
{
    auto mode = selection->autoScrollMode.get();
    if (mode == AutoScrollMode::None)
        return;
    const auto L = player.getLengthInSamples();
    auto& start = contents.selectionStart;
    auto& end = contents.selectionEnd;
    // In a right drag the moving end has met the fixed one and cannot pass it. The roles are
    // swapped so the selection grows on the other side: StartRight becomes EndRight. At 0 or at
    // the full length there is no swap.
    if (juce::ModifierKeys::currentModifiers.isRightButtonDown() && start.get() == end.get() && start.get() != 0 && start.get() != L)
    {
        switch (mode)
        {
        case AutoScrollMode::StartLeft:
            mode = AutoScrollMode::EndLeft;
            break;
        case AutoScrollMode::EndLeft:
            mode = AutoScrollMode::StartLeft;
            break;
        case AutoScrollMode::StartRight:
            mode = AutoScrollMode::EndRight;
            break;
        case AutoScrollMode::EndRight:
            mode = AutoScrollMode::StartRight;
            break;
        case AutoScrollMode::None:
            break;
        }
        // Writing the mode back also moves the toggle to the other handle, which mouseDrag reads
        // on its next event.
        selection->autoScrollMode.set (mode);
    }
    const double sr = player.sampleRate.get();
    const double scale = selection->pixelsPerMs.get();
    // Without a rate and a scale there is no step to take.
    if (!(sr > 0.0) || !(scale > 0.0))
        return;
    // Moves 15 px per timer tick for each speed step, in whole milliseconds and then in samples.
    // Speed 2 at 0.02 px/ms is 1500 ms, or 72000 samples at 48000 Hz.
    auto d = (int64_t)(std::trunc ((double)selection->scrollSpeed.get() * 15.0 / scale) * sr / 1000.0);
    if (mode == AutoScrollMode::StartLeft || mode == AutoScrollMode::EndLeft)
        d = -d;
    int64_t moved = 0;
    if (mode == AutoScrollMode::EndLeft || mode == AutoScrollMode::EndRight)
    {
        const auto before = (int64_t)end.get();
        // The end stops at the start and at the recording's length. Signed values are needed, as a
        // step to the left may go below 0.
        const auto v = juce::jlimit ((int64_t)0, (int64_t)L, std::max (before + d, (int64_t)start.get()));
        end.set ((uint64_t)v);
        // The distance really moved, not the one asked for, so the view stops along with the end
        // at a limit.
        moved = v - before;
    }
    else
    {
        const auto before = (int64_t)start.get();
        const auto v = juce::jlimit ((int64_t)0, (int64_t)L, std::min (before + d, (int64_t)end.get()));
        start.set ((uint64_t)v);
        moved = v - before;
    }
    // The view moves by the same amount, which keeps the moving end at its place on screen while
    // the recording slides past.
    seekToSeconds ((float)((double)player.getPosition() / sr + (double)moved / sr));
}

void WaveformPanel::timerCallback()
{
    // Done before the refresh, so the strips get the position that results from this tick's
    // scrolling.
    autoScrollSelection();
    refreshPosition();
}

void WaveformPanel::lookAndFeelChanged()
{
    // Both buttons must exist by now, so the constructor calls this after making them.
    for (auto* button : {zoomInButton.get(), zoomOutButton.get()})
    {
        auto icon = RecordingsArtwork::zoomIcon (button == zoomInButton.get(), AppColours::get (1));
        button->setImages (icon.get());
        button->setColours (juce::Colour (0xff545454u), juce::Colour (0xff464646u), juce::Colour (0xff595959u), AppColours::get (29));
    }
}

void WaveformPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (29));
}

void WaveformPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The heights are taken from what is left, so a low panel shrinks the strips to 0 instead of
    // giving them negative sizes. At 400 px the transport bar gets 65, the overview band 25, the
    // timeline 40 and the markers 270.
    const int t = std::min (h, 65);
    transport->setBounds (0, h - t, w, t);
    const int a = h - t;
    const int u = std::min (a, 25);
    overview->setBounds (5, 5, std::max (w - 10, 0), std::max (u - 10, 0));
    zoomInButton->setBounds (852, 214, 27, 22);
    zoomOutButton->setBounds (821, 214, 27, 22);
    const int r = std::min (a - u, 40);
    const int m = a - u - r;
    timeline->setBounds (0, u + m, w, r);
    markers->setBounds (0, u, w, m);
    playHead->setBounds (w / 2 - 8, u, 17, m);
    // The waveform starts 17 px below the top of the markers, which leaves their 10 px flags clear
    // of it.
    const int y = u + 17, g = std::max (m - 17, 0);
    thumbnail->setBounds (0, y, w, g);
    selection->setBounds (0, y, w, g);
    unavailableLabel.setBounds (0, y, w, g);
    // The one x that stands for the play position in the strips: at a width of 1000 the play head
    // starts at 492 and this is 500. Strips with differing centres would show different times
    // under the line.
    const int c = playHead->getX() + playHead->getWidth() / 2;
    timeline->centreX.set (c);
    thumbnail->playheadX.set (c);
    markers->centreX.set (c);
    selection->centreX.set (c);
    // The scales are widths divided by time, so they are recalculated although the zoom itself has
    // not changed.
    applyZoom (zoom.get());
}
