#pragma once

#include "media/RecordingEntry.h"
#include "sync/JobThread.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FileWriter;

/** The model of the recordings page: the recordings of one folder, sorted, with the
    selection, names, colours and exported marks.

    Two layouts: show storage (a folder named exactly "Tandrel": one sub-folder per
    recording with its "Stereo Mix" and "Meta.xml", shows under "shows") and flat folders
    (".UGG", ".WAV" and ".MP3" files with their ".EGG" companions; split recordings are
    joined again).

    Threads: each scan pass runs on a thread "CorvaneContents" of its own and builds a
    vector of its own, sorted and ranked in every order, which the message thread installs
    under `entriesMutex`; a change of order then only moves the entries. The selection and
    the ticks stay with their recordings over a new order and a new result. The pass reads
    each file on a reader thread of its own and waits for it a bounded time: a file whose
    read does not answer by then (a stalled drive) is let go with its reader, the pass goes
    on with the next files and ends without it, and its row is added to the list once (if)
    its read answers. Into an empty list the rows found so far are installed every quarter
    second while the pass runs, so a file that is slow to read does not hide the ones
    before it either. A pass that a new location makes stale is asked to end and left to
    end on its own time (a slow folder does not hold the window); its result, and the rows
    its held reads find later, are dropped. A show-storage recording's rename or recolour
    is written into its "Meta.xml" on the "Meta writes" thread, one after the other.
    Everything else, the handlers of the properties included, runs on the
    message thread.
*/
class CorvaneContents
{
public:
    /** Sort orders; every order first groups by show name. */
    enum SortType : int32_t
    {
        Latest = 0,
        Oldest = 1,
        Longest = 2,
        Shortest = 3
    };

    /** Shares the engine's formats with every scan pass, which keeps them while it runs (a pass
        let go outlives this model); the thread is not started. */
    explicit CorvaneContents (std::shared_ptr<juce::AudioFormatManager> formats);
    /** Asks every running pass to end and waits for them. */
    ~CorvaneContents();

    /** The folder being listed. */
    Property_Base<juce::String> location;
    /** Appended to every flat-folder key: the device id and "type" + class of the selection. */
    Property_Base<std::recursive_mutex, juce::String> deviceTag;
    /** True while a scan of a folder runs. */
    Property_Base<bool> scanning{false};
    /** -1 nothing, -2 the ticked recordings, else the one selected recording. */
    Property_Base<std::recursive_mutex, int32_t> selectedIndex{-1};
    /** Colour index of the selection; setting it recolours the selection. */
    Property_Base<int32_t> selectedColour{-1};
    /** Name of the selection; setting it renames a single selected recording. */
    Property_Base<juce::String> selectedName;
    /** True while `selectedColour` and `selectedName` take a new selection's own colour and
        name: nothing is to be recoloured or renamed then. */
    bool isShowingSelection() const noexcept { return showingSelection; }
    /** The waveform selection in samples. */
    Property_Base<uint64_t> selectionStart{uint64_t{0}};
    Property_Base<uint64_t> selectionEnd{uint64_t{0}};
    /** Listed recordings not yet exported. */
    Property_Base<int32_t> newCount{0};
    Property_Base<SortType> sortType{Latest};
    /** The list was replaced or reordered: the number of entries, -1 when emptied. */
    sigslot::signal<int32_t> listChanged;
    /** A load found the names store damaged (once, until a save replaces it): the file its
        bytes are kept in by the next save. */
    sigslot::signal<juce::File> recordingNamesDamaged;
    /** Indices of the ticked recordings, written by the list rows. */
    std::vector<int32_t> tickedIndices;
    /** Keys of recordings that have been exported. */
    std::vector<std::string> exported;

    /** Returns the entry at the index, or a shared empty entry outside the list. */
    const RecordingEntry& getEntry (int index) const;
    /** Returns the listed recordings (waits only for a hand-over in progress). */
    const std::vector<RecordingEntry>& getEntries() const;
    /** While listChanged is told: where the entries that stood at the indices `before`
        stand now (a new list finds them by their first file), -1 for those gone; at other
        times the indices that are in the list. Message thread. */
    std::vector<int32_t> placesNow (const std::vector<int32_t>& before) const;

    /** Returns the display name: the stored name of a flat-folder recording, else its own. */
    juce::String getName (const RecordingEntry& entry) const;
    /** Returns the colour index: the stored colour of a flat-folder recording, else its own. */
    int32_t getColour (const RecordingEntry& entry) const;
    /** Stores a non-empty name for a flat-folder key and saves the store; false otherwise. */
    bool setName (const std::string& key, const juce::String& name);
    /** Stores a flat-folder key's colour and saves the store when it changes. */
    void setColour (const std::string& key, int32_t colour);
    /** Returns true when the key was exported. */
    bool isExported (const std::string& key) const;
    /** Marks the key exported, saves the store and recounts the new recordings. */
    void markExported (const std::string& key);
    /** Sets `newCount` to the number of listed recordings not yet exported. */
    void countNew();
    /** Starts a scan pass of `location`; while one runs, another starts once it has ended. */
    void rescan();
    /** Asks the running passes to end without waiting for them; their results are
        dropped. */
    void stop();
    /** Empties the list, the ticks and the maps; emits listChanged (-1). */
    void clear();

    /** Reads the names store into the names, colours and exported keys; false when it is
        missing or damaged (a damaged file is kept as ".bak" by the next save). */
    bool loadRecordingNames();
    /** Writes the names store; false when writing failed. */
    bool saveRecordingNames();
    /** Returns the names store's file. */
    juce::File getRecordingNamesFile() const { return namesFile; }
    /** Points the names store at another file (tests); message thread. */
    void setRecordingNamesFile (const juce::File& file) { namesFile = file; }
    /** Writes the names store and "Meta.xml" through another writer (tests). */
    void setFileWriter (FileWriter& writer) { fileWriter = &writer; }
    /** Returns true while a rename or a recolour of a show-storage recording is still
        being written into its "Meta.xml". */
    bool isWritingMeta() const { return metaWrites.isBusy(); }

    /** Sets how long a pass waits for one file's read before it goes on without it (tests;
        message thread; passes started later take it). */
    void setFileReadBoundMs (int ms) { fileReadBoundMs = ms; }

    /** Returns true when a location's own name is exactly "Tandrel". */
    static bool isShowStorage (const juce::String& location);

private:
    class ScanPass;
    class ProgressTimer;
    struct ScanOutcome;
    /** One file's read (a show recording's folder in show storage): its row, or none when
        it is no recording. It holds the formats it reads with, as it may outlive its pass. */
    using EntryRead = std::function<std::optional<RecordingEntry>()>;
    /** Each entry's place in each sort order (by order), and which orders are known. */
    struct SortRanks
    {
        std::vector<std::array<uint32_t, 4>> places;
        std::array<bool, 4> known{};
    };
    /** Ranks the entries in every order and puts them in `type`'s; any thread. */
    static SortRanks rankEntries (std::vector<RecordingEntry>& entries, SortType type);

    // A pass runs these and may outlive the model: they touch nothing of it.
    /** Returns one read per recording folder, in the folder's order. */
    static std::vector<EntryRead> showStorageReads (const std::shared_ptr<juce::AudioFormatManager>& formats, const juce::File& folder,
                                                    const std::function<bool()>& exitAsked);
    /** Returns one read per file that may be a recording, in the folder's order. */
    static std::vector<EntryRead> folderReads (const std::shared_ptr<juce::AudioFormatManager>& formats, const juce::File& folder,
                                               const juce::String& tag, const std::function<bool()>& exitAsked);
    static std::optional<RecordingEntry> readShowRecording (juce::AudioFormatManager& formats, const juce::File& recording,
                                                            const std::vector<ShowInfo>& shows);
    static std::optional<RecordingEntry> readFolderFile (juce::AudioFormatManager& formats, const juce::File& file, const juce::String& tag);
    /** Installs the rows the watched pass has found so far (or since it ended), if any are
        new. */
    void deliverProgress();
    /** Stops showing what a pass reads later. */
    void stopWatching();
    void passEnded (ScanPass* pass, std::vector<RecordingEntry> results, SortRanks resultRanks, SortType sortedBy);
    void locationChanged();
    void deliverResults (std::vector<RecordingEntry> results, SortRanks resultRanks, SortType sortedBy);
    /** Puts the entries in `sortType`'s order; `source` gets, per place, the index the
        entry there had (empty when nothing moved). */
    void putInOrder (std::vector<uint32_t>& source);
    /** Puts the entries in the order chosen and tells the list. */
    void resort();
    /** Moves the selection and the ticks with their entries and tells listChanged: the
        entries replaced `previous`, or were moved (`moved` gives each one's new index). */
    void announceChange (const std::vector<RecordingEntry>* previous, const std::vector<uint32_t>* moved);
    void selectionChanged (int32_t index);
    void renameSelection (const juce::String& name);
    void recolourSelection (int32_t colour);
    void applyColour (int index, int32_t colour);
    /** Queues the change of one value of the recording's "Meta.xml" on the writes' thread. */
    void queueMetaWrite (const juce::String& firstFile, const juce::String& child, const juce::String& text);
    /** Rewrites one value of the "Meta.xml" beside the recording's first file; false when
        there is none to change or the write failed. Any thread. */
    static bool writeMetaXml (FileWriter& writer, const juce::String& firstFile, const juce::String& child, const juce::String& text);

    const std::shared_ptr<juce::AudioFormatManager> formatManager;
    std::vector<RecordingEntry> entries;
    SortRanks ranks; // beside the entries, in their order; message thread
    mutable std::mutex entriesMutex;
    // What listChanged is telling, for placesNow().
    bool changing = false;
    bool showingSelection = false; // inside selectionChanged()
    const std::vector<RecordingEntry>* previousEntries = nullptr;
    const std::vector<uint32_t>* movedTo = nullptr;
    static constexpr int32_t notLookedUp = -2;
    mutable std::vector<int32_t> previousPlaces; // per previous entry: its index now, -1 gone
    std::map<std::string, std::string> names;
    std::map<std::string, int32_t> colours;
    std::atomic<bool> showStorage{false};

    /** The passes not yet ended, the current one last; message thread. */
    std::vector<std::unique_ptr<ScanPass>> passes;
    /** The current pass, nullptr once stop() abandoned it; message thread. */
    ScanPass* currentPass = nullptr;
    bool rescanAfterPass = false; // a rescan was asked while the current pass ran
    /** Runs while the watched pass fills an empty list, or has reads held after its end. */
    std::unique_ptr<ProgressTimer> progressTimer;
    /** What the timer shows: the current pass's when it fills an empty list, else the
        listed pass's while reads it let go may still answer; message thread. */
    std::shared_ptr<ScanOutcome> watched;
    bool progressShown = false; // the current pass's rows are listed in part
    /** How long a pass waits for one file's read; generous, as a large file on a slow card
        under load takes its time, and a file past it is still listed once it answers. */
    static constexpr int defaultFileReadBoundMs = 5000;
    int fileReadBoundMs = defaultFileReadBoundMs;
    juce::File namesFile;
    FileWriter* fileWriter;
    bool namesFileDamaged = false; // the last load found a file it could not read
    std::shared_ptr<int> lifeToken = std::make_shared<int> (0);
    /** How long the model's end waits for the "Meta.xml" changes the user made. */
    static constexpr int metaWritesStopWaitMs = 1000;
    JobThread metaWrites{"Meta writes", metaWritesStopWaitMs};

    JUCE_DECLARE_NON_COPYABLE (CorvaneContents)
};
