#include "media/CorvaneContents.h"

#include "audio/export/PartialExportFiles.h"
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "media/RecordingNamesStore.h"
#include "sync/BoundedXml.h"
#include "sync/FileWriter.h"
#include "sync/RegularFile.h"
#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace
{
const juce::String showStorageName{"Tandrel"};
/** Parts of a recording's key. */
constexpr const char* framesLabel = "TotalFrames: ";
constexpr const char* separator = " : ";

/** Returns the files or folders directly inside a folder, sorted by name. */
juce::Array<juce::File> sortedChildren (std::unique_ptr<juce::RangedDirectoryIterator>& iterator, const juce::File& folder, int what,
                                        const std::function<bool()>& shouldExit)
{
    juce::Array<juce::File> children;
    iterator = std::make_unique<juce::RangedDirectoryIterator> (folder, false, "*", what);
    for (const auto& entry : *iterator)
    {
        if (shouldExit())
            break;
        children.add (entry.getFile());
    }
    iterator.reset();
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compare (b.getFileName()) < 0; });
    return children;
}

/** Returns the first line of a small text file a device wrote (its first 4 KiB are read: the
    files are one short line, and a huge one is not read whole). */
juce::String firstLine (const juce::File& file)
{
    const auto in = openRegularFile (file);
    if (in == nullptr)
        return {};
    juce::MemoryBlock head;
    in->readIntoMemoryBlock (head, 4096);
    return head.toString().upToFirstOccurrenceOf ("\n", false, false).trimCharactersAtEnd ("\r");
}

/** Returns the sibling whose name is the file's name with the replacements made. The
    replacements touch only the file name, never the folders above it. */
juce::File renamedSibling (const juce::File& file, std::initializer_list<std::pair<const char*, const char*>> replacements)
{
    auto name = file.getFileName();
    for (const auto& [from, to] : replacements)
        name = name.replace (from, to);
    return file.getSiblingFile (name);
}

std::unique_ptr<juce::AudioFormatReader> openReader (juce::AudioFormatManager& formats, const juce::File& file)
{
    // The scan takes a WAV's format and length here; its markers and broadcast-wave values
    // are read on their own, each with only the values it needs.
    return openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::none);
}

juce::String keyTimes (int64_t created, double length)
{
    return formatLocalDateTime (created, true, 0) + " : " + formatDuration ((float)length, false, false);
}

/** The markers of a flat-folder recording: the marker file's markers, and the dropouts
    of its companion when that is another file. */
MarkerList readEntryMarkers (const juce::File& markerFile, const juce::File& companion, double sampleRate,
                             juce::AudioFormatManager& formats)
{
    MarkerList markers;
    markers.sampleRate = sampleRate;
    readRecordingMarkers ({markerFile.getFullPathName()}, markers, formats, true);
    if (companion == markerFile)
        return markers; // the same file read twice would list its dropouts twice

    MarkerList fromCompanion;
    fromCompanion.sampleRate = sampleRate;
    readRecordingMarkers ({companion.getFullPathName()}, fromCompanion, formats, true);
    for (const auto& m : fromCompanion.markers)
        if (m.dropout)
            markers.markers.push_back (m);
    std::stable_sort (markers.markers.begin(), markers.markers.end(), [] (const auto& a, const auto& b)
                      { return a.position < b.position; });
    markers.dropoutRanges = fromCompanion.dropoutRanges;
    markers.constantDrops = fromCompanion.constantDrops;
    return markers;
}

/** A name as a sort compares it: its first 16 UTF-8 bytes as two numbers, which order as
    the bytes do, and the whole text for a tie. UTF-8 byte order is the code-point order. */
struct SortName
{
    explicit SortName (const juce::String& name)
        : text (name.toRawUTF8())
    {
        for (int i = 0; i < 16 && text[i] != 0; ++i)
            (i < 8 ? high : low) |= (uint64_t)(uint8_t)text[i] << (8 * (7 - (i % 8)));
    }

    uint64_t high = 0, low = 0;
    const char* text;
};

int compareNames (const SortName& a, const SortName& b)
{
    if (a.high != b.high)
        return a.high < b.high ? -1 : 1;
    if (a.low != b.low)
        return a.low < b.low ? -1 : 1;
    return a.text == b.text ? 0 : std::strcmp (a.text, b.text);
}

/** What the sort orders read of an entry, side by side, so that a sort of many entries
    compares without reaching into the entries or their texts (most names differ within
    their first 16 bytes). */
struct SortKey
{
    SortName show, name;
    int64_t created;
    double length;
    uint32_t index;
};

/** Every order first groups by show name; ties go by name (from the end, but for Oldest). */
bool keyBefore (CorvaneContents::SortType type, const SortKey& a, const SortKey& b)
{
    if (const auto shows = compareNames (a.show, b.show); shows != 0)
        return shows < 0;
    switch (type)
    {
    case CorvaneContents::Latest:
        return a.created != b.created ? a.created > b.created : compareNames (b.name, a.name) < 0;
    case CorvaneContents::Oldest:
        return a.created != b.created ? a.created < b.created : compareNames (a.name, b.name) < 0;
    case CorvaneContents::Longest:
        return a.length != b.length ? a.length > b.length : compareNames (b.name, a.name) < 0;
    case CorvaneContents::Shortest:
        return a.length != b.length ? a.length < b.length : compareNames (b.name, a.name) < 0;
    }
    return false;
}

bool isSortType (CorvaneContents::SortType type)
{
    return type >= CorvaneContents::Latest && type <= CorvaneContents::Shortest;
}

/** Returns the sort keys of the entries, in their order. */
std::vector<SortKey> sortKeys (const std::vector<RecordingEntry>& entries)
{
    std::vector<SortKey> keys;
    keys.reserve (entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        // A length that is not a number would break the order's rules, and std::sort may
        // then run past the keys.
        keys.push_back ({SortName (e.showName), SortName (e.name), e.created, std::isnan (e.length) ? 0.0 : e.length, (uint32_t)i});
    }
    return keys;
}

/** Returns, for each place of the order, the index of the entry that goes there. Equal
    keys keep the order they come in, so every order is the same each time. The keys are
    sorted themselves: a sort of the entries swapped names, files and markers at every step
    and compared names character by character (130 ms at 100000 takes). */
std::vector<uint32_t> placesInOrder (std::vector<SortKey> keys, CorvaneContents::SortType type)
{
    std::sort (keys.begin(), keys.end(), [type] (const SortKey& a, const SortKey& b)
               { return keyBefore (type, a, b) || (!keyBefore (type, b, a) && a.index < b.index); });
    std::vector<uint32_t> source (keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        source[i] = keys[i].index;
    return source;
}

/** Puts the items in the order `source` gives (place i takes the item at source[i]),
    moving each item once; `source` is used up. */
template <typename Item>
void permute (std::vector<Item>& items, std::vector<uint32_t>& source)
{
    // Each cycle of the order is followed once.
    for (size_t start = 0; start < source.size(); ++start)
    {
        if (source[start] == start)
            continue;
        auto held = std::move (items[start]);
        auto place = start;
        while (source[place] != start)
        {
            const auto from = source[place];
            items[place] = std::move (items[from]);
            source[place] = (uint32_t)place;
            place = from;
        }
        items[place] = std::move (held);
        source[place] = (uint32_t)place;
    }
}
} // namespace

namespace
{
/** How long a let-go file reader is waited for before it is handed to the retired threads
    (an idle one ends at once). */
constexpr int fileReaderStopWaitMs = 50;
/** The most reads a pass lets go: past them the drive itself is taken as stalled, and the
    pass waits for one of them (or its end) rather than leave a thread in every file. */
constexpr size_t maxHeldReads = 4;
} // namespace

/** What a pass has read, shared with its file readers: a read let go outlives the pass, and
    adds its row here when it answers. */
struct CorvaneContents::ScanOutcome
{
    explicit ScanOutcome (bool storage)
        : showStorage (storage)
    {
    }

    /** Adds a read's row at its place among the folder's files. */
    void add (size_t place, RecordingEntry row)
    {
        // Called with `lock` held.
        const auto at = std::upper_bound (rows.begin(), rows.end(), place, [] (size_t p, const auto& r)
                                          { return p < r.first; });
        if (ended && showStorage)
            late.push_back (row);
        rows.insert (at, {place, std::move (row)});
        fresh = true;
    }

    /** Returns a copy of the rows, in the folder's order. */
    std::vector<RecordingEntry> copyRows() const
    {
        // Called with `lock` held.
        std::vector<RecordingEntry> copy;
        copy.reserve (rows.size());
        for (const auto& r : rows)
            copy.push_back (r.second);
        return copy;
    }

    const bool showStorage;
    std::mutex lock;
    std::vector<std::pair<size_t, RecordingEntry>> rows;
    /** A show storage's rows that came after the pass ended, to be added to the list as they
        are (its rows are not joined). */
    std::vector<RecordingEntry> late;
    bool fresh = false; // rows were added since the message thread last took them
    bool ended = false; // the pass has posted its result
    size_t held = 0;    // reads let go that have not answered yet
};

CorvaneContents::SortRanks CorvaneContents::rankEntries (std::vector<RecordingEntry>& entries, SortType type)
{
    SortRanks result;
    if (!isSortType (type))
        return result;
    const auto keys = sortKeys (entries);
    result.places.resize (entries.size());
    std::vector<uint32_t> current;
    for (const auto order : {Latest, Oldest, Longest, Shortest})
    {
        auto source = placesInOrder (keys, order);
        for (size_t place = 0; place < source.size(); ++place)
            result.places[source[place]][(size_t)order] = (uint32_t)place;
        result.known[(size_t)order] = true;
        if (order == type)
            current = std::move (source);
    }
    auto forRanks = current;
    permute (entries, current);
    permute (result.places, forRanks);
    return result;
}

/** One scan pass on a thread of its own. The owner waits, bounded, for every pass before it
    goes; a pass held longer is let go to the process's retired threads. The files are read
    in order on a reader thread of the pass, which the pass watches: a read that outlasts
    the bound is let go with its reader (to end on its own when the read returns), and a
    new reader takes the next files. The pass and its readers therefore own all they touch
    (the formats are shared, the rest is their own copy); what they find is posted back
    and dropped if the owner is gone. */
class CorvaneContents::ScanPass : public juce::Thread
{
public:
    /** Made on the message thread. */
    ScanPass (CorvaneContents& o, juce::File f, juce::String t, bool storage, SortType sort)
        : juce::Thread ("CorvaneContents")
        , owner (&o)
        , formats (o.formatManager)
        , folder (std::move (f))
        , tag (std::move (t))
        , showStorage (storage)
        , sortType (sort)
        , readBoundMs (o.fileReadBoundMs)
        , alive (o.lifeToken)
        , outcome (std::make_shared<ScanOutcome> (storage))
    {
    }

    // Freed only once its run has ended (see letGo), so nothing is waited for here.
    ~ScanPass() override { jassert (!isThreadRunning()); }

    /** Asks the pass to end, waking it where it waits for a file; any thread. */
    void askToEnd()
    {
        signalThreadShouldExit();
        wake->signal();
    }

    /** What the pass has read, and its let-go reads add later. */
    const std::shared_ptr<ScanOutcome>& getOutcome() const { return outcome; }

    void run() override
    {
        const auto exitAsked = [this]
        { return threadShouldExit(); };
        readAll (showStorage ? showStorageReads (formats, folder, exitAsked) : folderReads (formats, folder, tag, exitAsked));

        auto results = std::make_shared<std::vector<RecordingEntry>>();
        {
            std::lock_guard<std::mutex> guard (outcome->lock);
            outcome->ended = true;
            outcome->fresh = false;
            if (outcome->held == 0)
            {
                // No read can add a row any more: nothing keeps the rows here.
                for (auto& r : outcome->rows)
                    results->push_back (std::move (r.second));
                outcome->rows.clear();
            }
            else
                *results = outcome->copyRows();
        }
        if (!showStorage)
            joinAndChapter (*results);
        // Sorted here, off the message thread, in the order asked for when the pass began;
        // the other orders are ranked too, so that a change of order only moves entries.
        auto ranks = std::make_shared<SortRanks> (rankEntries (*results, sortType));
        juce::MessageManager::callAsync ([o = owner, pass = this, alive = alive, results, ranks, sorted = sortType]
                                         {
                                             if (alive.lock() != nullptr)
                                                 o->passEnded (pass, std::move (*results), std::move (*ranks), sorted); });
    }

    /** Joins split recordings and builds their chapters (flat folders). */
    static void joinAndChapter (std::vector<RecordingEntry>& rows)
    {
        rows = mergeSplitRecordings (std::move (rows));
        for (auto& entry : rows)
            entry.chapters = buildChapters (entry, (uint64_t)entry.totalFrames);
    }

private:
    /** The files still to read, taken in order by the pass's readers; under the outcome's lock. */
    struct ReadQueue
    {
        std::vector<EntryRead> reads;
        size_t next = 0;
        bool stop = false; // the pass was asked to end
    };

    /** What one reader is doing; under the outcome's lock. */
    struct ReaderState
    {
        bool busy = false;      // inside a file's read, since startedAt
        double startedAt = 0.0; // milliseconds
        bool letGo = false;     // the pass went on without it: it ends after its read
        bool ended = false;     // no file left, or let go and answered
    };

    /** Reads every file, one reader after the other: a reader takes the files in order
        and the pass only watches it, letting it go when a read outlasts the bound. */
    void readAll (std::vector<EntryRead> reads)
    {
        if (reads.empty())
            return;
        {
            std::lock_guard<std::mutex> guard (outcome->lock);
            queue->reads = std::move (reads);
        }
        auto state = startReader();
        for (;;)
        {
            bool letGo = false;
            int waitMs = readBoundMs;
            {
                std::lock_guard<std::mutex> guard (outcome->lock);
                if (threadShouldExit() || state->ended)
                    break;
                if (state->busy)
                {
                    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - state->startedAt;
                    if (elapsed >= readBoundMs)
                    {
                        state->letGo = true;
                        ++outcome->held;
                        letGo = true;
                    }
                    else
                        waitMs = (int)std::ceil (readBoundMs - elapsed);
                }
            }
            if (!letGo)
            {
                wake->wait (std::max (1, waitMs));
                continue;
            }
            // The read goes on alone on its reader, which ends once it returns; the next
            // files get a reader of their own.
            reader.reset();
            waitWhileTheDriveIsHeld();
            if (threadShouldExit())
                break;
            state = startReader();
        }
        {
            std::lock_guard<std::mutex> guard (outcome->lock);
            queue->stop = true;
            queue->reads.clear(); // what is left is not read
        }
        reader.reset(); // ended, or held in a read when the pass was asked to end
    }

    /** Starts a reader that takes the next files until none is left or it is let go. */
    std::shared_ptr<ReaderState> startReader()
    {
        auto state = std::make_shared<ReaderState>();
        reader = std::make_unique<JobThread> ("Scan read", fileReaderStopWaitMs);
        reader->add ([shared = outcome, files = queue, state, wake = wake]
                     {
                         for (;;)
                         {
                             EntryRead read;
                             size_t place = 0;
                             {
                                 std::lock_guard<std::mutex> guard (shared->lock);
                                 if (state->letGo || files->stop || files->next >= files->reads.size())
                                     break;
                                 place = files->next++;
                                 read = std::move (files->reads[place]);
                                 state->busy = true;
                                 state->startedAt = juce::Time::getMillisecondCounterHiRes();
                             }
                             auto row = read();
                             read = nullptr; // with the formats it holds
                             std::lock_guard<std::mutex> guard (shared->lock);
                             if (row)
                                 shared->add (place, std::move (*row));
                             state->busy = false;
                             if (state->letGo)
                                 --shared->held;
                         }
                         {
                             std::lock_guard<std::mutex> guard (shared->lock);
                             state->ended = true;
                         }
                         wake->signal(); });
        return state;
    }

    /** Waits (until asked to end) while the most reads a pass lets go are held. */
    void waitWhileTheDriveIsHeld()
    {
        for (;;)
        {
            {
                std::lock_guard<std::mutex> guard (outcome->lock);
                if (outcome->held < maxHeldReads || threadShouldExit())
                    return;
            }
            wake->wait (-1);
        }
    }

    CorvaneContents* const owner; // used only on the message thread, once `alive` says it is there
    const std::shared_ptr<juce::AudioFormatManager> formats;
    const juce::File folder;
    const juce::String tag;
    const bool showStorage;
    const SortType sortType;
    const int readBoundMs;
    const std::weak_ptr<int> alive; // taken on the message thread, where the owner resets it
    const std::shared_ptr<ScanOutcome> outcome;
    /** Signalled by every read that answers and by askToEnd (shared: a read outlives the pass). */
    const std::shared_ptr<juce::WaitableEvent> wake = std::make_shared<juce::WaitableEvent>();
    const std::shared_ptr<ReadQueue> queue = std::make_shared<ReadQueue>(); // shared with the readers
    std::unique_ptr<JobThread> reader;                                      // the current reader; the pass's thread only
};

/** Shows the current pass's rows so far, on the message thread. */
class CorvaneContents::ProgressTimer : public juce::Timer
{
public:
    explicit ProgressTimer (CorvaneContents& o)
        : owner (o)
    {
    }

    void timerCallback() override { owner.deliverProgress(); }

private:
    CorvaneContents& owner;
};

CorvaneContents::CorvaneContents (std::shared_ptr<juce::AudioFormatManager> formats)
    : formatManager (std::move (formats))
    , namesFile (::getRecordingNamesFile())
    , fileWriter (&FileWriter::system())
{
    location.changed.connect ([this] (const juce::String&)
                              { locationChanged(); });
    selectedIndex.changed.connect ([this] (int32_t index)
                                   { selectionChanged (index); });
    sortType.changed.connect ([this] (SortType)
                              { resort(); });
    // Only a change from outside renames or recolours: the selection's own name and colour,
    // shown in them when it changes, would recolour every ticked recording with the first's.
    selectedName.changed.connect ([this] (const juce::String& name)
                                  {
                                      if (!showingSelection)
                                          renameSelection (name); });
    selectedColour.changed.connect ([this] (int32_t colour)
                                    {
                                        if (!showingSelection)
                                            recolourSelection (colour); });
}

namespace
{
/** The longest the owner waits for its scan passes when it goes. */
constexpr int passStopWaitMs = 1000;
/** How often the rows found so far are shown while a pass fills an empty list. */
constexpr int progressIntervalMs = 250;
} // namespace

CorvaneContents::~CorvaneContents()
{
    // A pass ends at once; a read it holds is let go with its reader, not waited for.
    stop();
    progressTimer.reset();
    lifeToken.reset();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)passStopWaitMs;
    for (auto& pass : passes)
        stopOrLetGo (pass, (int)(end - std::min (end, juce::Time::getMillisecondCounter())));
    passes.clear();
}

const RecordingEntry& CorvaneContents::getEntry (int index) const
{
    static const RecordingEntry empty;
    std::lock_guard<std::mutex> guard (entriesMutex);
    return index >= 0 && index < (int)entries.size() ? entries[(size_t)index] : empty;
}

const std::vector<RecordingEntry>& CorvaneContents::getEntries() const
{
    std::lock_guard<std::mutex> guard (entriesMutex);
    return entries;
}

juce::String CorvaneContents::getName (const RecordingEntry& entry) const
{
    if (showStorage)
        return entry.name;
    const auto found = names.find (entry.key);
    return found != names.end() ? juce::String::fromUTF8 (found->second.c_str()) : entry.name;
}

int32_t CorvaneContents::getColour (const RecordingEntry& entry) const
{
    if (showStorage)
        return entry.colour;
    const auto found = colours.find (entry.key);
    return found != colours.end() ? found->second : entry.colour;
}

bool CorvaneContents::setName (const std::string& key, const juce::String& name)
{
    if (showStorage || name.isEmpty())
        return false;
    names[key] = name.toStdString();
    saveRecordingNames();
    return true;
}

void CorvaneContents::setColour (const std::string& key, int32_t colour)
{
    if (showStorage)
        return;
    const auto found = colours.find (key);
    if (found != colours.end() && found->second == colour)
        return;
    colours[key] = colour;
    saveRecordingNames();
}

bool CorvaneContents::isExported (const std::string& key) const
{
    return std::find (exported.begin(), exported.end(), key) != exported.end();
}

void CorvaneContents::markExported (const std::string& key)
{
    if (isExported (key))
        return;
    exported.push_back (key);
    saveRecordingNames();
    countNew();
}

void CorvaneContents::countNew()
{
    const auto n = (int32_t)std::count_if (entries.begin(), entries.end(), [this] (const RecordingEntry& e)
                                           { return !isExported (e.key); });
    newCount.set (n);
}

bool CorvaneContents::isShowStorage (const juce::String& path)
{
    auto component = path;
    while (component.endsWithChar ('/') || component.endsWithChar ('\\'))
        component = component.dropLastCharacters (1);
    const auto slash = juce::jmax (component.lastIndexOfChar ('/'), component.lastIndexOfChar ('\\'));
    component = component.substring (slash + 1);
    const auto dot = component.lastIndexOfChar ('.');
    if (dot > 0)
        component = component.substring (0, dot);
    return component == showStorageName;
}

void CorvaneContents::locationChanged()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stop();
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        tickedIndices.clear();
        entries.clear();
        ranks = {};
        names.clear();
        colours.clear();
    }
    listChanged (-1);
    showStorage = isShowStorage (location.get());
    rescan();
}

void CorvaneContents::rescan()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const juce::File folder (juce::File::isAbsolutePath (location.get()) ? location.get() : juce::String());
    // Every pass over a folder takes its time, a show storage (folders only) as well.
    scanning.set (folder != juce::File() && folder.isDirectory());
    // A pass that runs may have read the folder before what asked for this (a delete): a
    // new pass follows it.
    if (currentPass != nullptr)
    {
        rescanAfterPass = true;
        return;
    }
    passes.push_back (std::make_unique<ScanPass> (*this, folder, deviceTag.get(), showStorage.load(), sortType.get()));
    currentPass = passes.back().get();
    currentPass->startThread();

    // An empty list shows what the pass finds as it goes; a full one keeps its rows (and
    // the user's selection and ticks among them) until the pass has ended. Rows an earlier
    // pass's held reads find later are this pass's to list now.
    progressShown = false;
    bool empty = false;
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        empty = entries.empty();
    }
    stopWatching();
    if (empty)
    {
        watched = currentPass->getOutcome();
        if (progressTimer == nullptr)
            progressTimer = std::make_unique<ProgressTimer> (*this);
        progressTimer->startTimer (progressIntervalMs);
    }
}

void CorvaneContents::stopWatching()
{
    watched.reset();
    if (progressTimer != nullptr)
        progressTimer->stopTimer();
}

void CorvaneContents::deliverProgress()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Ticked rows keep their places until the pass has ended, or the ticks are gone.
    if (watched == nullptr || selectedIndex.get() == -2)
        return;
    std::vector<RecordingEntry> rows;
    bool ended = false, stillHeld = false, fresh = false;
    {
        std::lock_guard<std::mutex> guard (watched->lock);
        ended = watched->ended;
        // Its result is on its way: what came meanwhile is listed after it.
        if (ended && currentPass != nullptr && currentPass->getOutcome() == watched)
            return;
        stillHeld = watched->held > 0;
        fresh = std::exchange (watched->fresh, false);
        if (fresh)
        {
            // After its end a show storage's late rows are added to the list as it is, with
            // the names and colours changed meanwhile; a flat folder's list is built again
            // from every row, as a late file may continue a split recording.
            if (ended && watched->showStorage)
                rows = std::exchange (watched->late, {});
            else
                rows = watched->copyRows();
        }
    }
    if (ended && !stillHeld)
        stopWatching(); // nothing more can come
    if (!fresh)
        return;

    if (ended && showStorage)
    {
        // The late rows join the list as it is.
        std::lock_guard<std::mutex> guard (entriesMutex);
        std::vector<RecordingEntry> whole;
        whole.reserve (entries.size() + rows.size());
        whole.insert (whole.end(), entries.begin(), entries.end());
        for (auto& row : rows)
            whole.push_back (std::move (row));
        rows.swap (whole);
    }
    else if (!showStorage)
        ScanPass::joinAndChapter (rows);
    // Rows so far (or late ones) are few next to a whole result, and sorted here for the
    // order shown only.
    std::vector<uint32_t> source;
    if (isSortType (sortType.get()))
        source = placesInOrder (sortKeys (rows), sortType.get());
    permute (rows, source);
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        entries.swap (rows);
        ranks = {};
    }
    if (!ended && !std::exchange (progressShown, true))
        loadRecordingNames();
    countNew();
    announceChange (&rows, nullptr);
}

void CorvaneContents::stop()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stopWatching();
    for (auto& pass : passes)
        pass->askToEnd();
    currentPass = nullptr;
    rescanAfterPass = false;
    if (scanning.get())
        scanning.set (false);
}

void CorvaneContents::passEnded (ScanPass* pass, std::vector<RecordingEntry> results, SortRanks resultRanks, SortType sortedBy)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const bool current = pass == currentPass;
    if (current)
        currentPass = nullptr;
    // The pass posted this as its last step: its thread is ending, and is freed once it has.
    const auto found = std::find_if (passes.begin(), passes.end(), [pass] (const auto& p)
                                     { return p.get() == pass; });
    std::shared_ptr<ScanOutcome> outcome;
    if (found != passes.end())
    {
        outcome = pass->getOutcome();
        RetiredThreads::shared().retire (std::move (*found));
        passes.erase (found);
    }
    if (!current)
        return;
    stopWatching();
    progressShown = false;
    deliverResults (std::move (results), std::move (resultRanks), sortedBy);
    if (std::exchange (rescanAfterPass, false))
    {
        rescan();
        return;
    }
    // Reads the pass let go add their rows when they answer.
    if (outcome == nullptr)
        return;
    bool stillReading = false;
    {
        std::lock_guard<std::mutex> guard (outcome->lock);
        stillReading = outcome->held > 0 || outcome->fresh;
    }
    if (stillReading)
    {
        watched = outcome;
        if (progressTimer == nullptr)
            progressTimer = std::make_unique<ProgressTimer> (*this);
        progressTimer->startTimer (progressIntervalMs);
    }
}

void CorvaneContents::clear()
{
    stopWatching(); // rows a held read finds later belong to the list emptied here
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        tickedIndices.clear();
        entries.clear();
        ranks = {};
        names.clear();
        colours.clear();
    }
    listChanged (-1);
}

std::vector<CorvaneContents::EntryRead> CorvaneContents::showStorageReads (const std::shared_ptr<juce::AudioFormatManager>& formats,
                                                                           const juce::File& folder, const std::function<bool()>& exitAsked)
{
    std::unique_ptr<juce::RangedDirectoryIterator> scanIterator;
    std::vector<EntryRead> reads;
    if (folder == juce::File() || !folder.isDirectory())
        return reads;

    auto shows = std::make_shared<std::vector<ShowInfo>>();
    for (const auto& show : sortedChildren (scanIterator, folder.getChildFile ("shows"), juce::File::findDirectories, exitAsked))
    {
        if (exitAsked())
            break;
        const auto uuid = show.getChildFile ("uuid");
        const auto icon = show.getChildFile ("icon");
        if (!isRegularFile (uuid) || !isRegularFile (icon))
            continue;
        shows->push_back ({firstLine (uuid), show.getFileName(), (int32_t)leadingDecimalNumber (firstLine (icon))});
    }

    for (const auto& recording : sortedChildren (scanIterator, folder, juce::File::findDirectories, exitAsked))
        reads.push_back ([formats, recording, shows]
                         { return readShowRecording (*formats, recording, *shows); });
    return reads;
}

std::optional<RecordingEntry> CorvaneContents::readShowRecording (juce::AudioFormatManager& formats, const juce::File& recording,
                                                                  const std::vector<ShowInfo>& shows)
{
    auto mix = recording.getChildFile ("Stereo Mix.wav");
    if (!isRegularFile (mix))
        mix = recording.getChildFile ("Stereo Mix.mp3");
    if (!isRegularFile (mix))
        return std::nullopt;

    RecordingEntry entry;
    if (auto reader = openReader (formats, mix))
    {
        entry.sampleRate = reader->sampleRate;
        if (reader->sampleRate > 0.0 && reader->lengthInSamples > 0)
            entry.length = (double)reader->lengthInSamples / reader->sampleRate;
    }

    entry.name = mix.getFileNameWithoutExtension();
    entry.files.add (mix.getFullPathName());
    entry.created = fileCreationTime (mix);
    entry.uncompressed = mix.getFileExtension() == ".wav";
    entry.showRecording = true;
    entry.markers.sampleRate = entry.sampleRate;
    readRecordingMarkers (entry.files, entry.markers, formats, true);

    const auto metaFile = recording.getChildFile ("Meta.xml");
    if (metaFile.existsAsFile())
        if (const auto meta = parseBoundedXmlFile (metaFile))
            if (const auto* values = meta->getChildByName ("value0"))
            {
                if (const auto* e = values->getChildByName ("name"))
                    entry.name = e->getAllSubText();
                if (const auto* e = values->getChildByName ("multichannel"))
                    entry.multitrack = e->getAllSubText() == "true";
                if (const auto* e = values->getChildByName ("colour"))
                    entry.colour = (int32_t)leadingDecimalNumber (e->getAllSubText());
                if (const auto* e = values->getChildByName ("showUUID"))
                {
                    const auto uuid = e->getAllSubText();
                    const auto show = std::find_if (shows.begin(), shows.end(), [&] (const ShowInfo& s)
                                                    { return s.uuid == uuid; });
                    if (show != shows.end())
                    {
                        entry.showName = show->name;
                        entry.showIcon = show->icon;
                    }
                }
            }

    entry.key = (entry.name + separator + keyTimes (entry.created, entry.length) + separator + (entry.multitrack ? "Multitrack" : "Stereo"))
                    .toStdString();
    return entry;
}

std::vector<CorvaneContents::EntryRead> CorvaneContents::folderReads (const std::shared_ptr<juce::AudioFormatManager>& formats,
                                                                      const juce::File& folder, const juce::String& tag,
                                                                      const std::function<bool()>& exitAsked)
{
    std::unique_ptr<juce::RangedDirectoryIterator> scanIterator;
    std::vector<EntryRead> reads;
    if (folder == juce::File() || !folder.isDirectory())
        return reads;

    for (const auto& file : sortedChildren (scanIterator, folder, juce::File::findFiles, exitAsked))
    {
        // An export's file before it is whole is no recording, nor one a crash left behind.
        if (isPartialExportName (file.getFileName()))
            continue;
        const auto extension = file.getFileExtension();
        if (!extension.equalsIgnoreCase (".UGG") && !extension.equalsIgnoreCase (".WAV") && !extension.equalsIgnoreCase (".MP3"))
            continue;
        reads.push_back ([formats, file, tag]
                         { return readFolderFile (*formats, file, tag); });
    }
    return reads;
}

std::optional<RecordingEntry> CorvaneContents::readFolderFile (juce::AudioFormatManager& formats, const juce::File& file, const juce::String& tag)
{
    // A named pipe, a device or a socket would hold the read in its open for good.
    if (!isRegularFile (file))
        return std::nullopt;
    const auto extension = file.getFileExtension();
    const bool isUgg = extension.equalsIgnoreCase (".UGG");

    auto reader = openReader (formats, file);
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->lengthInSamples < 0)
        return std::nullopt;

    const auto markerFile = isUgg ? renamedSibling (file, {{"REC", "PEA"}, {".UGG", ".EGG"}}) : file;
    auto companion = renamedSibling (file, {{"REC", "PEA"}, {".UGG", ".EGG"}, {".WAV", ".EGG"}});
    if (!isRegularFile (companion))
        companion = file;
    if (!isRegularFile (markerFile) || !isRegularFile (companion))
        return std::nullopt;

    RecordingEntry entry;
    entry.uncompressed = extension.equalsIgnoreCase (".WAV");
    if (isUgg)
        if (const auto* ugg = dynamic_cast<velk::UGGEncoderAudioFormat::Reader*> (reader.get()))
            entry.uncompressed = ugg->isPcmStream();

    const auto granuleFile = renamedSibling (file, {{"REC", "PEA"}, {extension.toRawUTF8(), ".EGG"}});
    if (isRegularFile (granuleFile))
    {
        const auto egg = openAudioFileReader (formats, granuleFile);
        if (const auto* eggReader = dynamic_cast<velk::EGGEncoderAudioFormat::Reader*> (egg.get()))
        {
            entry.firstGranule = eggReader->getFirstGranule();
            entry.lastGranule = eggReader->getLastGranule();
        }
    }

    entry.name = file.getFileNameWithoutExtension();
    entry.files.add (file.getFullPathName());
    entry.totalFrames = reader->lengthInSamples;
    entry.sampleRate = reader->sampleRate;
    entry.length = (double)entry.totalFrames / entry.sampleRate;
    entry.created = fileCreationTime (file);
    entry.float32 = entry.uncompressed && reader->bitsPerSample == 32 && reader->usesFloatingPointData;
    reader.reset();

    juce::StringPairArray broadcastWave;
    if (readBroadcastWaveMetadata (file.getFullPathName(), broadcastWave, formats) > 0)
    {
        const auto reference = leadingDecimalNumber (broadcastWave.getValue ("bwav time reference", "0"));
        entry.timeReference = samplesToMilliseconds (reference, (int64_t)entry.sampleRate);
    }

    entry.key = (entry.name + separator + keyTimes (entry.created, entry.length) + separator + (entry.uncompressed ? "Uncompressed" : "Compressed") + separator + framesLabel + juce::String ((juce::uint64)entry.totalFrames) + tag)
                    .toStdString();
    entry.markers = readEntryMarkers (markerFile, companion, entry.sampleRate, formats);
    return entry;
}

namespace
{
/** Frees the entries of a list that was replaced: 100000 takes took 30 to 60 ms of the
    window's time to free. */
class EntriesDisposal final : public juce::Thread
{
public:
    explicit EntriesDisposal (std::vector<RecordingEntry> old)
        : juce::Thread ("Corvane Free")
        , entries (std::move (old))
    {
    }

    void run() override { std::vector<RecordingEntry>().swap (entries); }

private:
    std::vector<RecordingEntry> entries;
};

/** Lists shorter than this are freed where they are let go. */
constexpr size_t entriesFreedElsewhere = 1000;
} // namespace

void CorvaneContents::deliverResults (std::vector<RecordingEntry> results, SortRanks resultRanks, SortType sortedBy)
{
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        entries.swap (results);
        ranks = std::move (resultRanks);
    }
    // The pass sorted them; only an order chosen while it ran moves them again here.
    std::vector<uint32_t> source;
    if (sortedBy != sortType.get())
        putInOrder (source);
    loadRecordingNames();
    countNew();
    if (scanning.get())
        scanning.set (false);
    announceChange (&results, nullptr);
    if (results.size() >= entriesFreedElsewhere)
    {
        // Nothing else holds the old entries now; if no thread starts they are freed here.
        auto disposal = std::make_unique<EntriesDisposal> (std::move (results));
        if (disposal->startThread())
            RetiredThreads::shared().retire (std::move (disposal));
    }
}

void CorvaneContents::putInOrder (std::vector<uint32_t>& source)
{
    const auto type = sortType.get();
    source.clear();
    if (!isSortType (type))
        return;
    const auto t = (size_t)type;
    if (ranks.places.size() != entries.size())
        ranks = {};
    if (ranks.known[t])
    {
        // Ranked when the entries came: only the moves are left.
        source.resize (entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            source[ranks.places[i][t]] = (uint32_t)i;
    }
    else
    {
        source = placesInOrder (sortKeys (entries), type);
        if (ranks.places.empty() && !entries.empty())
            ranks.places.resize (entries.size());
        for (size_t place = 0; place < source.size(); ++place)
            ranks.places[source[place]][t] = (uint32_t)place;
        ranks.known[t] = true;
    }
    auto forEntries = source, forRanks = source;
    std::lock_guard<std::mutex> guard (entriesMutex); // the moves change what a scan reads
    permute (entries, forEntries);
    permute (ranks.places, forRanks);
}

void CorvaneContents::resort()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    std::vector<uint32_t> source;
    putInOrder (source);
    // Where each entry went, for the selection, the ticks and the list's own records.
    std::vector<uint32_t> moved;
    if (!source.empty())
    {
        moved.resize (source.size());
        for (size_t place = 0; place < source.size(); ++place)
            moved[source[place]] = (uint32_t)place;
    }
    announceChange (nullptr, &moved);
}

void CorvaneContents::announceChange (const std::vector<RecordingEntry>* previous, const std::vector<uint32_t>* moved)
{
    previousEntries = previous;
    movedTo = moved != nullptr && !moved->empty() ? moved : nullptr;
    changing = true;
    // The selection and the ticks stay with their recordings.
    const auto selected = selectedIndex.get();
    auto before = tickedIndices;
    if (selected >= 0)
        before.push_back (selected);
    const auto after = placesNow (before);
    tickedIndices.clear();
    for (size_t i = 0; i + (selected >= 0 ? 1 : 0) < after.size(); ++i)
        if (after[i] >= 0)
            tickedIndices.push_back (after[i]);
    std::sort (tickedIndices.begin(), tickedIndices.end());
    if (selected >= 0)
        selectedIndex.forceSet (after.back());
    else if (selected == -2 && tickedIndices.empty())
        selectedIndex.forceSet (-1);
    else
        selectedIndex.forceSet (selected); // the name and the colour of what is ticked now
    listChanged ((int32_t)entries.size());
    changing = false;
    previousEntries = nullptr;
    movedTo = nullptr;
    previousPlaces.clear();
}

std::vector<int32_t> CorvaneContents::placesNow (const std::vector<int32_t>& before) const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto count = (int32_t)entries.size();
    std::vector<int32_t> after (before.size(), -1);
    if (!changing || (previousEntries == nullptr && movedTo == nullptr))
    {
        // Nothing moved.
        for (size_t k = 0; k < before.size(); ++k)
            if (before[k] >= 0 && before[k] < count)
                after[k] = before[k];
        return after;
    }
    if (movedTo != nullptr)
    {
        for (size_t k = 0; k < before.size(); ++k)
            if (before[k] >= 0 && before[k] < (int32_t)movedTo->size())
                after[k] = (int32_t)(*movedTo)[(size_t)before[k]];
        return after;
    }
    // A new list: an entry is found again by its first file. Only the asked ones are
    // looked up, once each per change (the model's ticks, then the list's rows), so a list
    // with nothing ticked or open costs nothing here.
    const auto& previous = *previousEntries;
    if (previousPlaces.size() != previous.size())
        previousPlaces.assign (previous.size(), notLookedUp);
    const auto path = [] (const RecordingEntry& e)
    { return e.files.isEmpty() ? std::string_view() : std::string_view (e.files.getReference (0).toRawUTF8()); };
    std::unordered_map<std::string_view, uint32_t> wanted;
    wanted.reserve (before.size());
    for (const auto b : before)
        if (b >= 0 && b < (int32_t)previous.size() && previousPlaces[(size_t)b] == notLookedUp)
        {
            previousPlaces[(size_t)b] = -1;
            wanted.emplace (path (previous[(size_t)b]), (uint32_t)b);
        }
    auto left = wanted.size();
    for (int32_t i = 0; i < count && left > 0; ++i)
        if (const auto found = wanted.find (path (entries[(size_t)i])); found != wanted.end())
        {
            previousPlaces[found->second] = i;
            wanted.erase (found);
            --left;
        }
    for (size_t k = 0; k < before.size(); ++k)
        if (before[k] >= 0 && before[k] < (int32_t)previous.size())
            after[k] = previousPlaces[(size_t)before[k]];
    return after;
}

void CorvaneContents::selectionChanged (int32_t index)
{
    const auto count = (int32_t)entries.size();
    const juce::ScopedValueSetter<bool> showing (showingSelection, true);

    int32_t colour = -1;
    if (index == -2 && !tickedIndices.empty())
        colour = getColour (getEntry (tickedIndices.front()));
    else if (index >= 0)
        colour = getColour (getEntry (index));
    if (colour != selectedColour.get())
        selectedColour.set (colour);

    juce::String name;
    if (index == -2)
        name = tickedIndices.size() == 1 ? getName (getEntry (tickedIndices.front())) : juce::String ("Multiple recordings");
    else if (index >= 0 && index < count)
        name = getName (getEntry (index));
    if (name != selectedName.get())
        selectedName.set (name);
}

void CorvaneContents::renameSelection (const juce::String& name)
{
    const auto index = selectedIndex.get();
    if (index < 0 || index >= (int)entries.size())
        return;
    auto& entry = entries[(size_t)index];
    if (showStorage)
    {
        entry.name = name;
        ranks = {}; // the name orders equal dates and lengths
        queueMetaWrite (entry.files[0], "name", name);
    }
    else
    {
        setName (entry.key, name);
    }
}

void CorvaneContents::recolourSelection (int32_t colour)
{
    const auto index = selectedIndex.get();
    if (index == -1)
        return;
    if (index == -2)
    {
        for (const auto ticked : tickedIndices)
            applyColour (ticked, colour);
        return;
    }
    applyColour (index, colour);
}

void CorvaneContents::applyColour (int index, int32_t colour)
{
    if (index < 0 || index >= (int)entries.size())
        return;
    auto& entry = entries[(size_t)index];
    entry.colour = colour;
    if (showStorage)
        queueMetaWrite (entry.files[0], "colour", juce::String (colour));
    else
        setColour (entry.key, colour);
}

void CorvaneContents::queueMetaWrite (const juce::String& firstFile, const juce::String& child, const juce::String& text)
{
    // The file is on the recorder's card or a network folder, which may be slow to answer:
    // it is read and rewritten on the writes' own thread, one change after the other, and
    // a change the user made is finished even when the model goes meanwhile.
    metaWrites.add ([writer = fileWriter, firstFile, child, text]
                    { writeMetaXml (*writer, firstFile, child, text); });
}

bool CorvaneContents::writeMetaXml (FileWriter& writer, const juce::String& firstFile, const juce::String& child, const juce::String& text)
{
    const auto metaFile = juce::File (firstFile).getSiblingFile ("Meta.xml");
    if (!metaFile.existsAsFile())
        return false;
    auto meta = parseBoundedXmlFile (metaFile);
    if (meta == nullptr)
        return false;
    auto* values = meta->getChildByName ("value0");
    auto* element = values != nullptr ? values->getChildByName (child) : nullptr;
    if (element == nullptr)
        return false;
    const auto current = element->getAllSubText();
    // The colour compares as a number, the name as text.
    const bool differs = child == "colour" ? leadingDecimalNumber (current) != text.getLargeIntValue() : current != text;
    auto* textNode = element->getFirstChildElement();
    if (!differs || textNode == nullptr || !textNode->isTextElement())
        return false;
    textNode->setText (text);
    return writer.writeTextAtomically (metaFile, meta->toString());
}

bool CorvaneContents::loadRecordingNames()
{
    RecordingNames store{names, colours, exported};
    const bool loaded = loadRecordingNamesFile (namesFile, store);
    const bool knownDamaged = namesFileDamaged;
    namesFileDamaged = !loaded && namesFile.existsAsFile();
    // Every scan loads the store again: the user is told once, not at each scan.
    if (namesFileDamaged && !knownDamaged)
        recordingNamesDamaged (recordingNamesBackupFile (namesFile));
    return loaded;
}

bool CorvaneContents::saveRecordingNames()
{
    const RecordingNames store{names, colours, exported};
    const bool saved = saveRecordingNamesFile (namesFile, store, *fileWriter, namesFileDamaged);
    if (saved)
        namesFileDamaged = false;
    return saved;
}
