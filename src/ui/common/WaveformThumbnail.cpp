/*
 * Draws a scrolling waveform from columns that a background thread computes from audio files
 * joined end to end. Time is counted in units, samples at the player's rate, and pages of columns
 * hold the stretch around the position. Loading starts a worker that opens the readers and reports
 * back; the message thread then lays out the pages and the worker fills them. Both share one
 * State: the message thread raises busy, then looks at computing; the worker raises computing,
 * then looks at busy, so pages are rearranged only between passes. A change that meets a computing
 * worker is retried by timer.
 */
#include "ui/common/WaveformThumbnail.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A column's read ends well within this; a worker held longer (a stalled drive) is let go.
constexpr int workerStopTimeoutMs = 1000;
constexpr int retryIntervalMs = 20;
// One column reads at most this many samples per channel at once, through one reused buffer.
constexpr int maxSamplesPerRead = 65536;

// Both floats travel in one 64-bit word, the minimum in the low half, so a paint during a pass
// never pairs the minimum of one result with the maximum of another. A minimum of 0.0f and a
// maximum of 1.0f become 0x3F80000000000000.
std::uint64_t packWaveformColumn (WaveformColumn c) noexcept
{
    std::uint32_t low = 0, high = 0;
    std::memcpy (&low, &c.minimum, sizeof (low));
    std::memcpy (&high, &c.maximum, sizeof (high));
    return static_cast<std::uint64_t> (low) | (static_cast<std::uint64_t> (high) << 32);
}

WaveformColumn unpackWaveformColumn (std::uint64_t packed) noexcept
{
    const auto low = static_cast<std::uint32_t> (packed);
    const auto high = static_cast<std::uint32_t> (packed >> 32);
    WaveformColumn c{};
    std::memcpy (&c.minimum, &low, sizeof (low));
    std::memcpy (&c.maximum, &high, sizeof (high));
    return c;
}

constexpr WaveformColumn notComputedColumn{WaveformColumn::notComputed, WaveformColumn::notComputed};

bool isUsableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0;
}

/** Opens the file through the program's one opener, which checks what it claims. */
std::unique_ptr<juce::AudioFormatReader> openWaveformReader (juce::AudioFormatManager& manager, const juce::File& file)
{
    return openAudioFileReader (manager, file);
}
} // namespace

//==============================================================================
void WaveformThumbnail::Page::resize (int count)
{
    // Memory is replaced only when the count changes, and the old columns go with it, so
    // buildPages() fills the page right after.
    if (count != capacity)
    {
        columns = count > 0 ? std::make_unique<std::atomic<std::uint64_t>[]> (static_cast<size_t> (count)) : nullptr;
        capacity = count;
    }
    numColumns = count;
}

void WaveformThumbnail::Page::fill (WaveformColumn value) noexcept
{
    // Relaxed order is enough here: each column is complete in its own word and announces no other
    // data.
    const auto packed = packWaveformColumn (value);
    for (int i = 0; i < numColumns; ++i)
        columns[static_cast<size_t> (i)].store (packed, std::memory_order_relaxed);
}

WaveformColumn WaveformThumbnail::Page::column (int index) const noexcept
{
    return unpackWaveformColumn (columns[static_cast<size_t> (index)].load (std::memory_order_relaxed));
}

void WaveformThumbnail::Page::setColumn (int index, WaveformColumn value) noexcept
{
    columns[static_cast<size_t> (index)].store (packWaveformColumn (value), std::memory_order_relaxed);
}

//==============================================================================
WaveformThumbnail::State::State (std::vector<ScalePoint> levelScale, juce::Component::SafePointer<WaveformThumbnail> owner)
    : scale (std::move (levelScale))
    , safeThis (std::move (owner))
{
    // The pages live as long as the state; scrolling only rotates the pointers.
    for (auto& page : pages)
        page = std::make_unique<Page>();
}

/** Opens the files' readers, then computes the pages' columns from them; touches nothing
    but its state and the formats it opens through, both of which it co-owns. */
class WaveformThumbnail::Worker final : public juce::Thread
{
public:
    Worker (std::shared_ptr<State> workerState, std::shared_ptr<juce::AudioFormatManager> formats, juce::StringArray paths)
        : juce::Thread ("Waveform Thumb")
        , state (std::move (workerState))
        , formatManager (std::move (formats))
        , files (std::move (paths))
    {
    }

private:
    void run() override;
    bool openReaders();
    void postOpened (std::int64_t samples);
    bool computeNextColumn (Page& page);
    float scaled (float value) const noexcept;
    void postRepaint();

    const std::shared_ptr<State> state;
    const std::shared_ptr<juce::AudioFormatManager> formatManager;
    const juce::StringArray files;
};

//==============================================================================
WaveformThumbnail::WaveformThumbnail (std::shared_ptr<juce::AudioFormatManager> manager, LevelScale levelScale)
    : formatManager (std::move (manager))
    , scale (levelScale.begin(), levelScale.end())
    , state (std::make_shared<State> (scale, this))
{
    setOpaque (false);

    // A single path becomes a one-entry list, so both properties load through loadFiles().
    connections.emplace_back (file.changed.connect ([this] (const juce::String& f)
                                                    { files.forceSet (juce::StringArray (f)); }));
    connections.emplace_back (files.changed.connect ([this] (const juce::StringArray&)
                                                     { loadFiles(); }));
    connections.emplace_back (sampleRate.changed.connect ([this] (double)
                                                          { runLayoutOrRetry(); }));
    connections.emplace_back (playheadX.changed.connect ([this] (int)
                                                         { repaint(); }));
    connections.emplace_back (position.changed.connect ([this] (std::uint64_t)
                                                        { positionChanged(); }));
    connections.emplace_back (pixelsPerMillisecond.changed.connect ([this] (double)
                                                                    { zoomChanged(); }));
    connections.emplace_back (backgroundColour.changed.connect ([this] (juce::Colour c)
                                                                { setOpaque (c.getAlpha() != 0); }));
    // Reaches only columns computed from now on; those already stored keep their shape.
    connections.emplace_back (symmetric.changed.connect ([this] (bool s)
                                                         { state->symmetricForWorker = s; }));
}

WaveformThumbnail::~WaveformThumbnail()
{
    stopTimer (layoutTimer);
    stopTimer (scrollTimer);
    stopWorker();
}

void WaveformThumbnail::stopWorker()
{
    stopOrLetGo (worker, workerStopTimeoutMs);
}

void WaveformThumbnail::notifyWorker()
{
    if (worker != nullptr)
        worker->notify();
}

bool WaveformThumbnail::isWorkerRunning() const
{
    return worker != nullptr && worker->isThreadRunning();
}

//==============================================================================
void WaveformThumbnail::loadFiles()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A worker let go keeps the old state: the new readers and pages are never its.
    stopWorker();
    state = std::make_shared<State> (scale, this);
    // The fresh state knows nothing of the property, so its value is copied before a worker can
    // read it.
    state->symmetricForWorker = symmetric.get();
    totalSamples = 0;
    // The previous recording's columns must not stay on screen under the new one.
    resetPages();
    repaint();

    const auto list = files.get();
    if (list.isEmpty())
        return;
    // Only the text is looked at here: what touches the drive is the worker's.
    for (const auto& path : list)
        if (!juce::File::isAbsolutePath (path))
            return;

    worker = std::make_unique<Worker> (state, formatManager, list);
    worker->startThread();
}

void WaveformThumbnail::readersOpened (const State& opened, std::int64_t samples)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The readers of a list since replaced are not this one's.
    if (&opened != state.get() || !readersOpen())
        return;
    // Counted in file samples; runLayout() turns it into units.
    totalSamples = samples;
    runLayoutOrRetry();
}

WaveformThumbnail::StepResult WaveformThumbnail::runLayout()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Raised before computing is read, mirroring the worker's order. The other way round, both
    // sides could find the other idle and touch the pages together.
    state->busy = true;
    auto result = StepResult::workerBusy;
    if (!state->computing)
    {
        // The pass that abort was meant to stop has ended; left set, it would interrupt the passes
        // that follow.
        state->abort = false;
        resetPages();

        // Worked out at every layout, not only at loading: the rate may come after the files.
        const auto rate = unitsPerSecond();
        // The first file's rate stands for the whole list.
        const auto readerRate = readersOpen() ? state->readers.front()->sampleRate : 0.0;
        const bool ratesKnown = isUsableRate (rate) && isUsableRate (readerRate);
        // A 96000 Hz file on a 48000 Hz player gives 2 samples per unit, so 960000 samples become
        // 480000 units.
        state->samplesPerUnit = ratesKnown ? readerRate / rate : 1.0;
        // floor (sum / samples per unit), multiplied out so that whole lengths stay whole.
        state->totalLength = ratesKnown ? static_cast<std::uint64_t> (std::floor (static_cast<double> (totalSamples) * rate / readerRate)) : 0;

        if (ratesKnown && canBuildPages())
        {
            buildPages();
            result = StepResult::done;
        }
        else
        {
            // Nothing drawn and no worker pass until the missing rate, zoom, width or reader arrives.
            state->unitsPerColumn = 0.0;
            result = StepResult::notReady;
        }
    }
    // Cleared before the notify, or the worker could wake, still see busy and sleep again with
    // nothing left to wake it.
    state->busy = false;
    notifyWorker();
    return result;
}

void WaveformThumbnail::runLayoutOrRetry()
{
    // The timer repeats until timerCallback() gets a result other than workerBusy.
    if (runLayout() == StepResult::workerBusy)
        startTimer (layoutTimer, retryIntervalMs);
    else
        stopTimer (layoutTimer);
    repaint();
}

void WaveformThumbnail::zoomChanged()
{
    // The pass under way computes columns of the old zoom: drop it.
    state->abort = true;
    resized();
}

void WaveformThumbnail::resetPages()
{
    // A column count of 0 hides a page from paint(), while its memory stays for the next layout at
    // the same width.
    for (auto& page : state->pages)
    {
        page->start = 0.0;
        page->computedUpTo = 0.0;
        page->done = false;
        page->numColumns = 0;
    }
    layoutColumns = 0;
    coveredStart = coveredEnd = 0.0;
}

double WaveformThumbnail::pageSpan() const noexcept
{
    return layoutColumns * state->unitsPerColumn.load();
}

double WaveformThumbnail::unitsPerSecond() const
{
    // With no sound device open the player has no rate: the file is drawn at its own.
    if (const auto rate = sampleRate.get(); isUsableRate (rate))
        return rate;
    // At the file's own rate one unit is one sample.
    return readersOpen() ? state->readers.front()->sampleRate : 0.0;
}

bool WaveformThumbnail::canBuildPages() const
{
    // These checks keep the divisors in buildPages() above zero; the column width is tested before
    // it divides.
    const auto zoom = pixelsPerMillisecond.get();
    return readersOpen() && isUsableRate (unitsPerSecond()) && std::isfinite (zoom) && zoom > 0.0 && columnWidth.get() > 0 && getWidth() / columnWidth.get() > 0;
}

void WaveformThumbnail::buildPages()
{
    // With 600 pixels, 3-pixel columns, 0.1 pixels per millisecond and 48000 units per second,
    // this gives 200 columns, a span of 288000 units and 1440 units per column.
    const int columns = getWidth() / columnWidth.get();
    const double span = getWidth() / pixelsPerMillisecond.get() * unitsPerSecond() / 1000.0;
    const double perColumn = span / columns;

    // At least one sample, for a zoom that spreads a sample over several columns; a column longer
    // than the limit is read in pieces.
    const auto wanted = std::clamp (perColumn * state->samplesPerUnit.load(), 1.0, static_cast<double> (maxSamplesPerRead));
    const int samplesPerColumn = static_cast<int> (wanted);
    const int channels = std::max (1, static_cast<int> (state->readers.front()->numChannels));
    // The worker reads into this buffer, so it may change only while computing is clear, which
    // runLayout() and scroll() check before they call.
    if (state->sampleBuffer.getNumChannels() != channels || state->sampleBuffer.getNumSamples() != samplesPerColumn)
        state->sampleBuffer.setSize (channels, samplesPerColumn);

    const double pos = static_cast<double> (position.get());
    // Starts on a whole multiple of the span, one page before the position's own. With a span of
    // 288000 and a position of 1000000, floor (2.47) gives a start of 576000, so the position lies
    // in the second page, 864000 to 1152000. Up to one span, the pages start at 0.
    const double firstStart = pos > span ? std::floor ((pos - span) / span) * span : 0.0;

    for (size_t i = 0; i < state->pages.size(); ++i)
    {
        auto& page = *state->pages[i];
        page.start = firstStart + static_cast<double> (i) * span;
        page.computedUpTo = page.start;
        page.resize (columns);
        page.fill (notComputedColumn);
        page.done = false;
    }
    layoutColumns = columns;
    state->unitsPerColumn = perColumn;
    updateCoveredRange();
}

void WaveformThumbnail::updateCoveredRange()
{
    // positionChanged() tests this range to tell a far jump. The last page may reach past the
    // recording, so the end is cut to the total.
    coveredStart = std::max (0.0, state->pages.front()->start);
    coveredEnd = std::min (static_cast<double> (state->totalLength.load()), state->pages.back()->start + pageSpan());
}

void WaveformThumbnail::recycle (Page& page, double newStart)
{
    page.start = newStart;
    page.computedUpTo = newStart;
    // Unlike buildPages(), which uses notComputedColumn, a recycled page starts at level zero.
    page.fill ({0.0f, 0.0f});
    page.done = false;
}

WaveformThumbnail::StepResult WaveformThumbnail::scroll()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    state->busy = true;
    auto result = StepResult::done;
    if (state->computing)
        result = StepResult::workerBusy;
    else if (!readersOpen() || state->unitsPerColumn.load() <= 0.0 || !canBuildPages())
        result = StepResult::notReady;
    else
    {
        const double pos = static_cast<double> (position.get());
        const double span = pageSpan();
        // Both ends count as inside, so a position on a border belongs to the earlier page.
        const auto found = std::find_if (state->pages.begin(), state->pages.end(), [pos, span] (const auto& p)
                                         { return p->start <= pos && pos <= p->start + span; });
        // After a jump outside the pages none can be reused, so they are rebuilt around the
        // position.
        if (found == state->pages.end())
            buildPages();
        else if (found == state->pages.end() - 1 && static_cast<double> (state->totalLength.load()) > (*found)->start + span)
        {
            // The earliest page moves behind the last and the pointers rotate left, which keeps
            // the pages in time order, as updateCoveredRange() needs. Starts of 0, 288000 and
            // 576000 would become 288000, 576000 and 864000.
            recycle (*state->pages.front(), (*found)->start + span);
            std::rotate (state->pages.begin(), state->pages.begin() + 1, state->pages.end());
        }
        else if (found == state->pages.begin() && (*found)->start != 0.0)
        {
            // A page before this one would start below 0. The position is then under two spans, so
            // the rebuild starts the pages at 0.
            if (span > (*found)->start)
                buildPages();
            else
            {
                // Moving backwards, the last page is reused in front and the pointers rotate
                // right.
                recycle (*state->pages.back(), (*found)->start - span);
                std::rotate (state->pages.begin(), state->pages.end() - 1, state->pages.end());
            }
        }
        updateCoveredRange();
    }
    state->busy = false;
    notifyWorker();
    return result;
}

void WaveformThumbnail::positionChanged()
{
    repaint();
    // Only a busy worker needs the timer; after notReady, the next layout reads the position
    // itself.
    if (scroll() != StepResult::workerBusy)
        return;
    const double pos = static_cast<double> (position.get());
    // A far jump makes the worker drop its pass, so the rebuild is not kept waiting.
    if (pos < coveredStart || pos > coveredEnd)
        state->abort = true;
    startTimer (scrollTimer, retryIntervalMs);
}

void WaveformThumbnail::timerCallback (int timerID)
{
    const auto result = timerID == layoutTimer ? runLayout() : scroll();
    if (result == StepResult::workerBusy)
        return;
    stopTimer (timerID);
    repaint();
    // scroll() does not clear abort, so it is cleared here once the pages are settled; while set,
    // it stops a pass at its first check.
    state->abort = false;
}

void WaveformThumbnail::resized()
{
    // An empty path set through file arrives as a list of one empty entry, hence the second test.
    const auto list = files.get();
    if (list.isEmpty() || list[0].isEmpty())
        return;
    runLayoutOrRetry();
}

//==============================================================================
void WaveformThumbnail::Worker::run()
{
    // A list that does not open draws nothing: the worker has no more to do.
    if (!openReaders())
        return;

    while (!threadShouldExit())
    {
        // Without a layout the worker sleeps until notified. A notify sent just before the wait is
        // not lost, since the thread's event stays signalled until a wait takes it.
        if (state->unitsPerColumn.load() <= 0.0)
        {
            wait (-1);
            continue;
        }

        bool idle = true;
        if (state->totalLength.load() != 0)
        {
            state->computing = true;
            bool interrupted = false;
            bool allDone = true;
            // A pass adds at most one column to each unfinished page, so the pages fill side by
            // side.
            for (size_t i = 0; i < state->pages.size(); ++i)
            {
                // Tested before each page, so a pass ends after at most the column in hand.
                if (threadShouldExit() || state->abort || state->busy)
                {
                    interrupted = true;
                    break;
                }
                auto& page = *state->pages[i];
                if (page.done)
                    continue;
                if (computeNextColumn (page))
                    postRepaint();
                allDone = allDone && page.done;
            }
            // Decided inside the pass: once computing is clear the pages may change.
            idle = !interrupted && allDone;
            state->computing = false;
        }
        // When finished, or when yielding to the message thread, sleep until notified. Otherwise
        // pause one millisecond: computing is clear then, which is the gap in which a retried
        // layout or scroll gets in.
        wait (idle || state->busy ? -1 : 1);
    }
}

bool WaveformThumbnail::Worker::openReaders()
{
    std::int64_t sum = 0;
    for (const auto& path : files)
    {
        // The opener refuses what is missing or not a regular file (a pipe would hold it).
        auto reader = threadShouldExit() ? nullptr : openWaveformReader (*formatManager, juce::File (path));
        // One file that fails to open drops the whole list.
        if (reader == nullptr)
        {
            state->readers.clear();
            return false;
        }
        // Each length is bounded by its file's size, so the sum cannot overflow.
        sum += std::max<juce::int64> (0, reader->lengthInSamples);
        state->readers.push_back (std::move (reader));
    }
    if (threadShouldExit())
    {
        state->readers.clear();
        return false;
    }
    // Set only once readers is complete. The worker does not change the list after this, so the
    // message thread can read it.
    state->opened = true;
    postOpened (sum);
    return true;
}

void WaveformThumbnail::Worker::postOpened (std::int64_t samples)
{
    // The message holds the state, so a state replaced meanwhile is still there to compare.
    juce::MessageManager::callAsync ([target = state->safeThis, opened = state, samples]
                                     {
                                         if (auto* thumbnail = target.getComponent())
                                             thumbnail->readersOpened (*opened, samples); });
}

bool WaveformThumbnail::Worker::computeNextColumn (Page& page)
{
    const double perColumn = state->unitsPerColumn.load();
    const double perUnit = state->samplesPerUnit.load();
    const double total = static_cast<double> (state->totalLength.load());
    // The recording's end cuts its last page short; a page wholly beyond it ends before it starts
    // and so counts as done at once.
    const double pageEnd = std::min (total, page.start + page.numColumns * perColumn);

    // The one-unit margin absorbs the rounding of repeated additions. With 1440 units per column,
    // a page at 288000 and a total of 290000, the steps are 1440 and 560, and the third call marks
    // the page done.
    if (page.computedUpTo >= pageEnd - 1.0)
    {
        page.done = true;
        return false;
    }

    const double step = std::min (perColumn, pageEnd - page.computedUpTo);
    const auto firstSample = static_cast<juce::int64> (std::floor (page.computedUpTo * perUnit));
    // Below one sample per column, neighbouring columns repeat a sample instead of reading none.
    const auto sampleCount = std::max<juce::int64> (1, static_cast<juce::int64> (std::floor (step * perUnit)));
    const auto endSample = firstSample + sampleCount;
    // Rounded, not truncated, because the accumulated position may lie just below a whole column.
    const int index = static_cast<int> (std::lround ((page.computedUpTo - page.start) / perColumn));

    float highest = -std::numeric_limits<float>::infinity();
    float lowest = std::numeric_limits<float>::infinity();
    bool reached = false;

    const int bufferChannels = state->sampleBuffer.getNumChannels();
    const int bufferSamples = state->sampleBuffer.getNumSamples();
    juce::int64 offset = 0;
    // The files form one run of samples, and offset is where the current one begins. With files of
    // 1000 and 5000 samples, a column from 800 to 1400 takes 200 samples at 800 from the first and
    // 400 at 0 from the second.
    for (const auto& reader : state->readers)
    {
        const auto length = std::max<juce::int64> (0, reader->lengthInSamples);
        auto from = std::max (firstSample, offset);
        const auto to = std::min (endSample, offset + length);
        // The buffer has the first file's channel count; further channels of later files are left
        // out.
        const int channels = std::min (bufferChannels, static_cast<int> (reader->numChannels));
        while (from < to && channels > 0)
        {
            // computedUpTo has not moved, so a dropped column is computed again from its start.
            if (threadShouldExit() || state->abort)
                return false;
            const int count = static_cast<int> (std::min<juce::int64> (to - from, bufferSamples));
            // A failed read adds nothing to the range, but from still moves past it, so the loop
            // ends.
            if (reader->read (state->sampleBuffer.getArrayOfWritePointers(), channels, from - offset, count))
            {
                for (int c = 0; c < channels; ++c)
                {
                    const auto range = juce::FloatVectorOperations::findMinAndMax (state->sampleBuffer.getReadPointer (c), count);
                    highest = std::max (highest, range.getEnd());
                    lowest = std::min (lowest, range.getStart());
                }
                reached = true;
            }
            from += count;
        }
        offset += length;
        if (offset >= endSample)
            break;
    }

    const bool written = reached && index >= 0 && index < page.numColumns;
    if (written)
    {
        const float top = scaled (highest);
        // Symmetric columns mirror the highest sample and ignore the lowest: without a scale, 0.5
        // and -0.2 are stored as -0.5 to 0.5.
        const float bottom = state->symmetricForWorker ? scaled (-highest) : scaled (lowest);
        // Mirroring a negative highest puts bottom above top, and the stored maximum must not fall
        // below the minimum.
        page.setColumn (index, {bottom, std::max (top, bottom)});
    }
    // Advances even when nothing was written, so an unreadable stretch is passed over and the page
    // still finishes.
    page.computedUpTo += step;
    return written;
}

float WaveformThumbnail::Worker::scaled (float value) const noexcept
{
    if (state->scale.empty())
        return value;
    // Decibels carry no sign, so the magnitude is looked up and the sign put back afterwards.
    const float position01 = interpolateScale (state->scale, levelToDecibels (std::abs (value)));
    return value < 0.0f ? -position01 : position01;
}

void WaveformThumbnail::Worker::postRepaint()
{
    // One repaint waiting at a time is enough; the message thread paints all new columns.
    if (state->repaintPending.exchange (true))
        return;
    // The message shares the state, so the flag is still there if the component has gone
    // meanwhile.
    const bool posted = juce::MessageManager::callAsync ([target = state->safeThis, pending = state]
                                                         {
                                                             // Cleared before the repaint, so a column stored
                                                             // from here on can post a new one.
                                                             pending->repaintPending = false;
                                                             if (auto* thumbnail = target.getComponent())
                                                                 thumbnail->repaint(); });
    // No message will come to clear the flag; left set, it would hold back later repaints.
    if (!posted)
        state->repaintPending = false;
}

//==============================================================================
void WaveformThumbnail::paint (juce::Graphics& g)
{
    const auto background = backgroundColour.get();
    if (background.getAlpha() != 0)
        g.fillAll (background);

    // Page starts, counts and order are written on the message thread alone and the columns are
    // atomic, so painting takes no lock while the worker runs.
    const double perColumn = state->unitsPerColumn.load();
    const int width = columnWidth.get();
    if (perColumn <= 0.0 || width <= 0)
        return;

    const double pos = static_cast<double> (position.get());
    const double playhead = playheadX.get();
    const double total = static_cast<double> (state->totalLength.load());
    const auto h = static_cast<float> (getHeight());
    const float centre = h / 2.0f;
    const auto right = static_cast<double> (getWidth());
    // Leaves a quarter of the column as a gap: a width of 3 gives bars 2.25 pixels wide.
    const float dot = std::max (1.0f, static_cast<float> (width) * 0.75f);
    const float corner = static_cast<float> (width) * 0.4f;

    // With the playhead at 300, 3-pixel columns, 1440 units per column and a position of 144000,
    // time 0 falls at 300 - 3 * 100 = 0. leftTime is the inverse, the time at x = 0.
    const auto xOf = [&] (double time)
    { return playhead - width * (pos - time) / perColumn; };
    const double leftTime = pos - (playhead / width) * perColumn;

    // The column grid in a darker shade, so an empty stretch still shows where columns go.
    const auto colour = waveformColour.get();
    const auto darken = [] (juce::uint8 v)
    { return static_cast<juce::uint8> (v / 1.9); };
    g.setColour (juce::Colour (darken (colour.getRed()), darken (colour.getGreen()), darken (colour.getBlue()), colour.getAlpha()));
    // Page starts are multiples of the span, so these multiples of perColumn line up with the
    // pages' columns.
    for (auto k = std::max (0.0, std::floor (leftTime / perColumn));; k += 1.0)
    {
        const double time = k * perColumn;
        const double x = xOf (time);
        if (x >= right || time >= total)
            break;
        g.fillRoundedRectangle (static_cast<float> (x), centre - dot / 2.0f, dot, dot, corner);
    }

    g.setColour (colour);
    for (const auto& pagePtr : state->pages)
    {
        const auto& page = *pagePtr;
        if (page.numColumns == 0)
            continue;
        // Restored after each page, so the cut at the recording's end does not carry over to the
        // next one.
        juce::Graphics::ScopedSaveState saved (g);
        if (page.start + page.numColumns * perColumn > total)
            g.reduceClipRegion (0, 0, static_cast<int> (std::clamp (std::round (xOf (total)), 0.0, right)), getHeight());

        // Skips the columns left of the view. For a page wholly to the left, the clamp leaves just
        // its last column, which falls outside the component.
        const auto first = static_cast<int> (std::clamp (std::floor ((leftTime - page.start) / perColumn), 0.0, static_cast<double> (page.numColumns - 1)));
        for (int i = first; i < page.numColumns; ++i)
        {
            const double x = xOf (page.start + i * perColumn);
            if (x >= right)
                break;
            const auto c = page.column (i);
            if (!c.isComputed())
                continue;
            // At a height of 100, a maximum of 0.5 and a minimum of -0.25 give a top of 25 and a
            // height of 37.5.
            float top = centre - c.maximum * centre;
            float height = (centre - c.minimum * centre) - top;
            // Quiet columns grow around their middle to the size of a grid dot.
            if (height < dot)
            {
                top -= (dot - height) / 2.0f;
                height = dot;
            }
            g.fillRoundedRectangle (static_cast<float> (x), top, dot, height, corner);
        }
    }
}

//==============================================================================
WaveformPageView WaveformThumbnail::getPage (int index) const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Filled as a copy, so later passes do not alter what the caller holds; an index out of range
    // returns it as constructed.
    WaveformPageView view;
    if (index < 0 || index >= static_cast<int> (state->pages.size()))
        return view;
    const auto& page = *state->pages[static_cast<size_t> (index)];
    view.start = page.start;
    view.done = page.done;
    view.columns.reserve (static_cast<size_t> (page.numColumns));
    for (int i = 0; i < page.numColumns; ++i)
        view.columns.push_back (page.column (i));
    return view;
}

bool WaveformThumbnail::isComplete() const noexcept
{
    if (state->unitsPerColumn.load() <= 0.0)
        return false;
    // A page past the recording's end counts as done once a pass has visited it.
    return std::all_of (state->pages.begin(), state->pages.end(), [] (const auto& p)
                        { return p->numColumns > 0 && p->done.load(); });
}

std::size_t WaveformThumbnail::getColumnBytes() const noexcept
{
    std::size_t bytes = 0;
    // Counts what is allocated, which resetPages() leaves in place, not the columns in use.
    for (const auto& page : state->pages)
        bytes += static_cast<size_t> (page->capacity) * sizeof (std::atomic<std::uint64_t>);
    return bytes;
}
