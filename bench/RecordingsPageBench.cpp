// The recordings page: one rebuild of the list with 1000 entries (every row and header
// deleted and made again); rebuilds of 3000 short takes and of 30 takes of 3000 chapters
// each, beside the anchor of as many plain rows; the message loop's longest wait while a
// list of 3000 or 100000 takes on the display is listed and re-sorted, and while a take of
// 65536 markers opens and closes its chapter lines, with the memory they hold; and one
// paint of the waveform panel with a ten-minute recording, its markers and a trim range.

#if CORVANE_BENCH_HAS_EMULATORS
#include "LoopGapMeter.h"
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "audio/players/FilePlayer.h"
#include "emulators/audio/RecordingFolderBuilder.h"
#include "media/CorvaneContents.h"
#include "ui/recordings/Recordings.h"
#include "ui/recordings/WaveformPanel.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace
{
namespace rec = emulators::recordings;

/** The model and the player over a folder, listed once. */
struct ListedFolder
{
    explicit ListedFolder (const juce::File& folder)
    {
        rec::registerEngineFormats (formats);
        contents.setRecordingNamesFile (store.dir.getChildFile ("names.settings"));
        thread.startThread();
        int lists = 0;
        sigslot::scoped_connection c = contents.listChanged.connect ([&] (int32_t n)
                                                                     {
                                                                         if (n >= 0)
                                                                             ++lists; });
        contents.location.forceSet (folder.getFullPathName());
        // The rows found so far are listed while the pass runs: the folder is listed once
        // the pass has ended.
        ok = testing_support::runMessageLoopUntil ([&]
                                                   { return lists > 0 && !contents.scanning.get(); },
                                                   600000);
    }

    ~ListedFolder()
    {
        contents.stop();
        player.reset();
        thread.stopThread (2000);
    }

    testing_support::TempDirectory store{"corvane-bench-store"};
    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    juce::AudioFormatManager& formats = *sharedFormats;
    CorvaneContents contents{sharedFormats};
    juce::TimeSliceThread thread{"Corvane Background"};
    std::unique_ptr<FilePlayer> player = std::make_unique<FilePlayer> (thread, formats);
    bool ok = false;
};
} // namespace

/** A list of 1000 flat-folder recordings rebuilt as a new scan result arrives. */
static void BM_RecordingsListRebuild1000 (benchmark::State& state)
{
    testing_support::TempDirectory folder ("corvane-bench-rows");
    for (int i = 0; i < 1000; ++i)
        rec::wav (folder.dir.getChildFile ("take" + juce::String (i) + ".wav"), 48000.0, 480);
    ListedFolder listed (folder.dir);
    if (!listed.ok || listed.contents.getEntries().size() != 1000)
    {
        state.SkipWithError ("the folder was not listed");
        return;
    }
    Property_Base<int32_t> filter{-1};
    sigslot::signal<> expandAll;
    Recordings list (listed.contents, *listed.player, filter, expandAll);
    list.setSize (450, 600);
    for (auto _ : state)
        list.rebuild();
    state.counters["rows"] = list.getNumRows();
}
BENCHMARK (BM_RecordingsListRebuild1000)->Unit (benchmark::kMillisecond);

/** A scan result arriving in a list that shows it: {takes, markers per take}. 3000 short
    takes, or 30 takes of 3000 markers each (as many chapters), rebuilt and laid out at the
    page's size, with the messages the rebuild posts. */
static void BM_RecordingsListRebuild (benchmark::State& state)
{
    const auto takes = (int)state.range (0), markers = (int)state.range (1);
    testing_support::TempDirectory folder ("corvane-bench-rows");
    for (int i = 0; i < takes; ++i)
    {
        const auto file = folder.dir.getChildFile ("take" + juce::String (i) + ".wav");
        if (markers > 0)
            rec::markedWav (file, 8000.0, markers * 80, markers);
        else
            rec::wav (file, 48000.0, 480);
    }
    ListedFolder listed (folder.dir);
    if (!listed.ok || listed.contents.getEntries().size() != (size_t)takes)
    {
        state.SkipWithError ("the folder was not listed");
        return;
    }
    Property_Base<int32_t> filter{-1};
    sigslot::signal<> expandAll;
    Recordings list (listed.contents, *listed.player, filter, expandAll);
    list.setSize (450, 557);
    // The messages a rebuild posts are delivered inside the timing: the window waits for
    // them as much as for the rebuild itself.
    testing_support::deliverPostedMessages();
    for (auto _ : state)
    {
        list.rebuild();
        testing_support::deliverPostedMessages();
    }
    state.counters["rows"] = list.getNumRows();
    state.counters["chapters"] = list.getNumRows() > 0 ? list.getRow (0).getChapterCount() : 0;
}
BENCHMARK (BM_RecordingsListRebuild)->Args ({3000, 0})->Args ({30, 3000})->Unit (benchmark::kMillisecond);

/** The anchor beside it: as many plain rows (a component holding four labels with their
    texts) made, added to one content component and laid out, the floor of any list that
    makes a component per row. */
static void BM_RecordingsPlainRowsAnchor (benchmark::State& state)
{
    struct PlainRow final : juce::Component
    {
        PlainRow()
        {
            for (auto* label : {&name, &date, &kind, &length})
            {
                label->setText ("take", juce::dontSendNotification);
                addAndMakeVisible (*label);
            }
        }
        void resized() override
        {
            name.setBounds (44, 12, 256, 18);
            date.setBounds (44, 36, 160, 18);
            kind.setBounds (240, 12, 200, 14);
            length.setBounds (240, 36, 200, 14);
        }
        juce::Label name, date, kind, length;
    };
    const auto takes = (int)state.range (0);
    juce::Component content;
    std::vector<std::unique_ptr<PlainRow>> rows;
    for (auto _ : state)
    {
        content.removeAllChildren();
        rows.clear();
        int y = 0;
        for (int i = 0; i < takes; ++i)
        {
            rows.push_back (std::make_unique<PlainRow>());
            content.addAndMakeVisible (*rows.back());
            rows.back()->setBounds (0, y, 436, 64);
            y += 64;
        }
        content.setBounds (0, 0, 436, y);
        testing_support::deliverPostedMessages();
    }
    content.removeAllChildren();
    testing_support::deliverPostedMessages();
    state.counters["rows"] = (double)rows.size();
}
BENCHMARK (BM_RecordingsPlainRowsAnchor)->Arg (3000)->Arg (30)->Arg (100000)->Unit (benchmark::kMillisecond);

namespace
{
/** Returns the resident size of the process in KiB (VmRSS), after freed heap went back. */
long recordingsBenchResidentKiB()
{
    malloc_trim (0);
    // Not through the framework's streams: /proc files report a length of 0.
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stol (line.substr (6));
    return -1;
}

/** The list in a window of the page's size on the display, so that its paints run in the
    message loop as a user's window does. */
struct RecordingsShownList
{
    explicit RecordingsShownList (ListedFolder& listed)
        : list (listed.contents, *listed.player, filter, expandAll)
    {
        list.setSize (450, 557);
        list.addToDesktop (0);
        list.setVisible (true);
        testing_support::deliverPostedMessages();
    }

    ~RecordingsShownList() { list.removeFromDesktop(); }

    Property_Base<int32_t> filter{-1};
    sigslot::signal<> expandAll;
    Recordings list;
};

/** A folder of `takes` short takes, written once per size for every benchmark that lists it. */
const juce::File& recordingsTakesFolder (int takes)
{
    static std::map<int, std::unique_ptr<testing_support::TempDirectory>> folders;
    auto& folder = folders[takes];
    if (folder == nullptr)
    {
        folder = std::make_unique<testing_support::TempDirectory> ("corvane-bench-takes");
        for (int i = 0; i < takes; ++i)
            rec::wav (folder->dir.getChildFile ("take" + juce::String (i) + ".wav"), 48000.0, 480 + (i * 7919) % 4800);
    }
    return folder->dir;
}
} // namespace

/** A scan result of {takes} short takes arriving in the list on the display (the model's
    hand-over, sort and names included), then a change of the sort order: the longest the
    message loop waited (its time, the listing's and the sort's in the counters), beside the
    plain-rows anchor; and the memory the listed list holds. With {, 1} every row is ticked
    first, and each result and each order carries every tick to its take's new place. */
static void BM_RecordingsListAndSortGap (benchmark::State& state)
{
    const auto takes = (int)state.range (0);
    ListedFolder listed (recordingsTakesFolder (takes));
    if (!listed.ok || listed.contents.getEntries().size() != (size_t)takes)
    {
        state.SkipWithError ("the folder was not listed");
        return;
    }
    const auto before = recordingsBenchResidentKiB();
    auto shown = std::make_unique<RecordingsShownList> (listed);
    auto& list = shown->list;
    const bool ticked = state.range (1) != 0;
    if (ticked)
    {
        list.rebuild(); // the rows of the listed folder, to tick
        list.selectAll();
    }
    int lists = 0;
    sigslot::scoped_connection counting = listed.contents.listChanged.connect ([&lists] (int32_t n)
                                                                               {
                                                                                    if (n >= 0)
                                                                                        ++lists; });
    double listing = 0, sorting = 0;
    long held = 0;
    int order = 0;
    for (auto _ : state)
    {
        const int listsBefore = lists;
        const auto l = longestGapDuring ([&listed]
                                         { listed.contents.rescan(); },
                                         [&lists, listsBefore]
                                         { return lists > listsBefore; },
                                         600000);
        held = std::max (held, recordingsBenchResidentKiB() - before);
        order = (order + 1) % 4;
        const auto s = longestGapDuring ([&listed, order]
                                         { listed.contents.sortType.set ((CorvaneContents::SortType)order); },
                                         []
                                         { return true; },
                                         600000);
        listing = std::max (listing, l);
        sorting = std::max (sorting, s);
        state.SetIterationTime (std::max (l, s) / 1000.0);
    }
    if (ticked && list.tickedCount.get() != takes)
        state.SkipWithError ("the ticks were not kept");
    state.counters["rows"] = list.getNumRows();
    state.counters["listingGapMs"] = listing;
    state.counters["sortGapMs"] = sorting;
    state.counters["heldKiB"] = (double)held;
    counting.disconnect();
    shown.reset();
}
BENCHMARK (BM_RecordingsListAndSortGap)->Args ({3000, 0})->Args ({100000, 0})->Args ({100000, 1})->Iterations (4)->UseManualTime()->Unit (benchmark::kMillisecond);

/** A take with {markers} cue points inside its length, its chapter lines opened and closed
    in the list on the display: the longest the message loop waited, the memory the open
    lines hold and what stays once they are closed. */
static void BM_RecordingsChapterLinesGap (benchmark::State& state)
{
    const auto markers = (int)state.range (0);
    testing_support::TempDirectory folder ("corvane-bench-marked");
    rec::markedWav (folder.dir.getChildFile ("marked.wav"), 8000.0, markers * 80, markers);
    ListedFolder listed (folder.dir);
    if (!listed.ok || listed.contents.getEntries().size() != 1)
    {
        state.SkipWithError ("the take was not listed");
        return;
    }
    auto shown = std::make_unique<RecordingsShownList> (listed);
    auto& list = shown->list;
    list.rebuild();
    testing_support::deliverPostedMessages();
    const auto before = recordingsBenchResidentKiB();
    double opening = 0, closing = 0;
    long open = 0, closed = 0;
    for (auto _ : state)
    {
        const auto o = longestGapDuring ([&list]
                                         { list.getRow (0).expanded.set (true); },
                                         [&list]
                                         { return !list.getRow (0).isAnimating(); },
                                         600000);
        open = std::max (open, recordingsBenchResidentKiB() - before);
        const auto c = longestGapDuring ([&list]
                                         { list.getRow (0).expanded.set (false); },
                                         [&list]
                                         { return !list.getRow (0).isAnimating(); },
                                         600000);
        closed = std::max (closed, recordingsBenchResidentKiB() - before);
        opening = std::max (opening, o);
        closing = std::max (closing, c);
        state.SetIterationTime (std::max (o, c) / 1000.0);
    }
    state.counters["chapters"] = list.getRow (0).getChapterCount();
    state.counters["openGapMs"] = opening;
    state.counters["closeGapMs"] = closing;
    state.counters["openHeldKiB"] = (double)open;
    state.counters["closedHeldKiB"] = (double)closed;
    shown.reset();
}
BENCHMARK (BM_RecordingsChapterLinesGap)->Arg (65536)->UseManualTime()->Unit (benchmark::kMillisecond);

/** One paint of the waveform panel: a ten-minute recording with markers and a trim range. */
static void BM_WaveformPanelPaint (benchmark::State& state)
{
    testing_support::TempDirectory folder ("corvane-bench-wave");
    const auto file = folder.dir.getChildFile ("long.wav");
    {
        juce::StringPairArray metadata;
        metadata.set ("NumCuePoints", "20");
        for (int i = 0; i < 20; ++i)
        {
            metadata.set ("Cue" + juce::String (i) + "Identifier", juce::String (i + 1));
            metadata.set ("Cue" + juce::String (i) + "Offset", juce::String ((i + 1) * 25 * 48000));
        }
        juce::WavAudioFormat format;
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, 1, 16, metadata, 0));
        stream.release();
        juce::AudioBuffer<float> block (1, 48000);
        for (int s = 0; s < 48000; ++s)
            block.setSample (0, s, std::sin ((float)s * 0.05f) * 0.5f);
        for (int second = 0; second < 600; ++second)
            writer->writeFromAudioSampleBuffer (block, 0, 48000);
    }
    ListedFolder listed (folder.dir);
    if (!listed.ok || listed.contents.getEntries().empty())
    {
        state.SkipWithError ("the recording was not listed");
        return;
    }
    Property_Base<BaseSessionInfo::UID> device{BaseSessionInfo::UID{-1, 0}};
    Property_Base<uint64_t> next{noMarkerTarget}, previous{noMarkerTarget};
    Property_Base<MarkerSearch> search{searchMarkers};
    WaveformPanel panel (*listed.player, listed.sharedFormats, device, next, previous, search, listed.contents);
    panel.setSize (900, 255);
    panel.active.set (true);
    listed.player->files.set (listed.contents.getEntry (0).files);
    testing_support::runMessageLoopUntil ([&listed]
                                          { return !listed.player->isOpening(); },
                                          10000);
    testing_support::deliverPostedMessages();
    listed.contents.selectedIndex.set (0);
    listed.player->setPosition (300 * 48000);
    listed.contents.selectionStart.set (280 * 48000);
    listed.contents.selectionEnd.set (320 * 48000);
    panel.refreshPosition();
    testing_support::runMessageLoopUntil ([&]
                                          { return panel.getThumbnail().isComplete(); },
                                          20000);
    juce::Image image (juce::Image::ARGB, 900, 255, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_WaveformPanelPaint)->Unit (benchmark::kMillisecond);
#endif
