#pragma once

#include "audio/export/AudioExporter.h"
#include "audio/streams/CheckedFileOutputStream.h"
#include "media/PadAssignerSession.h"
#include "sync/JobThread.h"
#include "sync/LatestValuePost.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncPads.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/** Puts a user's sound file on a console pad through the console's pad storage (a USB
    mass-storage volume while the console is in Transfer Mode), exports a pad's sound to a
    local folder and clears a pad's sound. File work runs on the assigner's own time-slice
    thread "PadAssigner"; conversions go through its own exporter on that thread. A pad keeps
    its old sound (its folder and the record's file path) until the new one is whole on the
    volume, the console has remounted and the record names the new file; a cancel, a failure
    or an unplug at any step leaves it as it was, and says so when it cannot. What an
    operation cut short left on the volume (the program killed, a volume away) is settled by
    the pads' records when the next operation starts.

    Threads: the operations, the exporter's result and the console's callbacks run on the
    message thread; the file steps (useTimeSlice) run on "PadAssigner", and a cleared pad's
    folder is deleted on the assigner's own delete thread, one request after the other (a
    folder on a USB volume may take seconds to go), before the console is asked to remount;
    a sound put on a pad waits for the deletes asked before it. `progress`,
    `errorType` and both signals change only on the message thread: the worker posts them.
    `state` and the cancel flag are shared atomics; the paths and streams belong to the
    worker from the moment an operation is started until its completion is posted.
*/
class PadAssigner : public juce::TimeSliceClient,
                    public SyncMultiClient::Listener,
                    public SyncPropertyBase<bool>::Listener
{
public:
    enum State : int32_t
    {
        Idle = 0,
        AssignRequested = 1,
        ExportRequested = 2,
        CopyingToDevice = 3,
        CopyingFromDevice = 4,
        Converting = 5,
        Cancelling = 6,
        Failed = 7,
        Remounting = 8,
        Finished = 9
    };

    enum ErrorType : int32_t
    {
        None = 0,
        TransferFailed = 1,
        NotEnoughSpace = 2,
        UnsupportedFile = 3,
        /** The console's pad storage is not mounted: nothing to write to or read from. */
        NoPadStorage = 4,
        /** The console's pad storage went (the console was unplugged) during the operation. */
        ConsoleUnplugged = 5,
        /** What the operation changed on the pad could not be undone (its volume was away):
            the pad's old sound put back, or the new one taken off. The next operation on that
            volume does it, as the pad's record still names the old one. */
        RollbackFailed = 6
    };

    /** Builds the pad records and the remount property on the session's console tree,
        the exporter on the assigner's thread (48 kHz 24-bit WAV, no processing), listens to
        the remount property and the sync client, then starts the thread. */
    PadAssigner (PadAssignerSession& session, juce::AudioFormatManager& formatManager);
    /** Stops listening, leaves and stops the thread, then deletes the exporter and streams. */
    ~PadAssigner() override;

    /** 0 to 1; set on the message thread only. */
    Property_Base<double> progress{0.0};
    /** Emitted on the message thread when an operation is started or refused. */
    sigslot::signal<State> stateChanged;
    /** Emitted on the message thread when an operation has ended. */
    sigslot::signal<State> finished;
    /** Why the last operation failed. */
    Property_Base<ErrorType> errorType{None};
    /** True from an assignment's start until its new sound has been checked; set on the
        message thread only. */
    Property_Base<bool> checkingSound{false};

    /** Starts putting a sound file on a pad (copied, or converted to 48 kHz 24-bit WAV);
        ignored while an operation runs. The file is opened and checked on the worker: one
        that does not play or does not fit ends the operation Failed with its reason. */
    void assignSoundFile (uint64_t deviceKey, int padIndex, const juce::String& sourcePath);
    /** Starts copying a pad's sound into a local folder, named after the pad; ignored while
        an operation runs. */
    void exportPadSound (uint64_t deviceKey, int padIndex, const juce::String& destinationFolder);
    /** Removes a pad's sound: the pad's file path at once, its folder on the delete thread,
        after which the console is asked to remount. A sound being put on the same pad is
        cancelled first, and its folder goes once the pad has its old one back. */
    void clearPadSound (uint64_t deviceKey, int padIndex);
    /** Returns true while a cleared pad's folder is still being deleted. */
    bool isClearingPadSounds() const noexcept { return pendingFolderDeletes->load() > 0; }

    /** Returns true when the pad exists and takes a sound: a sound pad, or a censor mixer pad
        with its own sound. */
    bool padHasSoundFile (int padIndex) const;
    /** Returns the pad's sound file on the mounted volume: "<drive>/<pad + 1>/sound.mp3" or
        "sound.wav"; empty unless the drive path is an existing folder. */
    juce::String getPadSoundFileName (uint64_t deviceKey, int padIndex, bool keepAsMp3);
    /** Returns the mounted path of the file the pad's "padFilePath" names; empty when the pad
        is unknown, the drive is no folder or the name is no file name. */
    juce::String getCurrentPadSoundPath (uint64_t deviceKey, int padIndex);

    /** How long the console may take to remount its pad storage before the operation fails. */
    void setRemountTimeout (int milliseconds) noexcept { remountTimeoutMs = milliseconds; }

    /** For tests: called on the assigner's thread once the pad's record names a new sound
        of the old one's name, just before the old sound's folder is renamed away. Set it
        while no operation runs. */
    std::function<void()> beforeOldSoundGoes;

    /** Asks the running operation to stop: the exporter while it converts the sound,
        otherwise the assigner's own copy. */
    void cancel();
    /** Returns true once the assigner's own cancel flag is raised; any thread. */
    bool isCancelRequested() const noexcept { return cancelRequested.load(); }

    /** Returns the operation's state. */
    State getState() const noexcept { return state.load(); }
    /** Returns true when the last operation started copies a pad's sound to a local folder,
        false when it puts a sound on a pad; message thread. */
    bool isExportOperation() const noexcept { return isExport; }
    /** Returns the assigner's pad records. */
    TdSyncTypes::SoundPads& getPads() noexcept { return pads; }
    /** Returns the console's "remountPadStorage" view. */
    SyncProperty<bool>& getRemountPadStorage() noexcept { return remountPadStorage; }
    /** Returns the assigner's exporter. */
    AudioExporter& getExporter() noexcept { return *exporter; }
    /** Returns the assigner's thread. */
    juce::TimeSliceThread& getThread() noexcept { return *thread; }

    /** Returns the console's own path of a pad file: "/Application/emmc-data/pads/" + (pad index + 1) + "/" + name. */
    static juce::String getDevicePadFilePath (int padIndex, const juce::String& fileName);
    /** Returns true when the console plays the file as it is: a WAV file, or an MP3 file of
        at least 44100 Hz. */
    static bool canReadSoundFile (juce::AudioFormatManager& formatManager, const juce::String& path);
    /** Returns true when the file opens with a sample rate and a length. */
    static bool isValidAudioFile (juce::AudioFormatManager& formatManager, const juce::String& path);

    /** One step of the operation on the assigner's thread. */
    int useTimeSlice() override;
    /** The console has set "remountPadStorage" back: a remount in progress is complete. */
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    /** The sync client lost its connection: the pad list is emptied until the next full state. */
    void connectionClosed() override;

private:
    /** How a new sound was put into the pad's folder, which says how it is undone. */
    enum class Placement
    {
        none,      // nothing of the pad's folder changed
        newFolder, // the pad had no folder: the new sound's folder became it
        besideOld, // the new file went beside the record's file (another name)
        swapped    // the pad's folder went aside (`previous`), the new one took its name
    };

    void onExporterFinished (AudioExporter::State result);
    /** Deletes the pad's folder holding the sound at `path` (a sound file directly in a pad's
        numbered folder inside the volume) and what an assignment left beside it, nothing
        else; links are removed, never followed. Any thread. */
    static void removePadFolder (const juce::File& volume, const juce::String& path);
    /** Settles what an assignment cut short left of a pad (its number counted from 1) by the
        file the pad's record names: the folder holding that file is the pad's sound, the
        other goes. Any thread. */
    static void settleLeftovers (const juce::File& volume, int padNumber, const juce::String& recordFileName);
    /** Returns the file name each pad's record names, by pad index. */
    std::vector<std::pair<int, juce::String>> recordFileNames() const;
    /** Follows the drive path of the operation's console: a change means it went. */
    void watchDrive (uint64_t deviceKey);
    void failUnplugged();
    bool rollBack();
    void tidyAfterCommit();
    void clearAfterAssignment();
    juce::File getDrive (uint64_t deviceKey);
    void startWork (State first);
    void setError (ErrorType error);
    void failOnWorker();
    /** Opens the new sound and checks that it plays and fits (the worker); a refusal posts
        its reason and returns false. */
    bool checkSoundOnWorker();
    void post (std::function<void()> call);
    void copyStep (bool toDevice);
    void enterRemounting();
    void placeOnPad();
    void tidyUp (bool keepNewSound);
    void complete();

    PadAssignerSession& session;
    juce::AudioFormatManager& formatManager;
    TdSyncTypes::SoundPads pads;
    SyncProperty<bool> remountPadStorage;
    std::unique_ptr<juce::TimeSliceThread> thread = std::make_unique<juce::TimeSliceThread> ("PadAssigner");
    std::atomic<State> state{Idle};
    std::atomic<bool> cancelRequested{false};
    int padIndex = 0;
    juce::String destinationPath;
    juce::String padName;
    std::unique_ptr<juce::OutputStream> output;
    juce::String sourcePath;
    std::unique_ptr<juce::InputStream> input;
    std::unique_ptr<AudioExporter> exporter;
    std::atomic<bool> needsConversion{false}; // written by the worker's check, read by a cancel
    juce::String mp3DestinationPath;          // the pad's sound's name when an MP3 plays as it is
    juce::int64 freeSpace = 0;                // the volume's free bytes when the operation started
    bool soundChecked = false;                // worker: the new sound was opened and checked
    bool conversionCancelled = false; // message thread: cancel() reached the exporter
    bool isExport = false;
    // The copy of a pad's sound, moved at most 81920 bytes per slice through the buffer
    // held here (no allocation per slice).
    int64_t totalBytes = 0;
    int64_t bytesCopied = 0;
    std::array<char, 81920> copyBuffer{};
    sigslot::scoped_connection exporterConnection;
    juce::File drive;                          // the volume of the running operation
    // A new sound is written into a folder of its own beside the pad's (`incoming`). Once it
    // is whole it goes beside the file the record names, or, when that file has its name, the
    // pad's folder moves aside (`previous`) for it. The old one goes once the record names the
    // new sound; any other end puts it back.
    // Worker's from the operation's start to its posted completion.
    juce::File padFolder, incoming, previous;
    juce::File placedFile;                 // the new sound in the pad's folder
    juce::File copyTarget;                 // the file a copy writes
    std::unique_ptr<HeldFile> heldCopy;    // worker: an export's partial file, held while written
    std::shared_ptr<CheckedFileOutputStream::Outcome> copyOutcome; // worker: how an export's writes went
    juce::File exportTarget;               // an export's finished name (the copy writes a hidden one)
    bool exportNamed = false;              // worker: the exported copy has its finished name
    Placement placement = Placement::none; // worker: what of the pad's folder changed
    bool rollbackFailed = false;           // worker: the old sound could not be put back
    // The record names each pad's file when the operation starts: leftovers of cut-short
    // assignments are settled by it. Worker's from the start to the posted completion.
    std::vector<std::pair<int, juce::String>> recordNames;
    std::atomic<bool> conversionDone{false};   // the exporter's file is whole: the worker places it
    std::atomic<bool> remountAnswered{false};  // the console remounted after the new sound was placed
    // The pad's record is changed on the message thread only, and only while the operation
    // is neither cancelled nor its pad cleared; the worker waits for the answer.
    enum CommitVerdict : int
    {
        noVerdict = 0,
        recordChanged = 1,
        recordKept = 2
    };
    std::atomic<int> commitVerdict{noVerdict};
    bool commitPosted = false;                 // worker: the record's change is on its way
    bool committed = false;                    // worker: the pad's record now names the new sound
    std::atomic<bool> completionPosted{false}; // the worker has handed the end to the message thread
    std::atomic<bool> consoleGone{false};      // the operation's console storage went meanwhile
    juce::String drivePathAtStart;             // message thread
    sigslot::scoped_connection driveWatch;     // message thread
    // A clear of the pad being assigned, carried out once the assignment has ended: asked
    // on the message thread while the hand-over is open, closed by the worker at its end.
    enum ClearHandOver : int
    {
        clearOpen = 0,
        clearAsked = 1,
        clearClosed = 2
    };
    std::atomic<int> clearHandOver{clearClosed};
    juce::String clearPath;       // written before the hand-over is asked, read after it is closed
    juce::String exportExtension; // an export's: the pad's file's extension
    // The worker reports progress each slice (a millisecond): each operation gets its own
    // coalescing post, so at most one progress call of it waits on the message thread.
    std::shared_ptr<LatestValuePost<double>> copyProgress;
    std::shared_ptr<LatestValuePost<bool>> conversionProgress;
    std::atomic<juce::uint32> remountStarted{0};
    std::atomic<int> remountTimeoutMs{30000};
    std::shared_ptr<int> lifeToken = std::make_shared<int> (0);
    /** Shared with the deletes, which may outlive this object on a stalled drive. */
    std::shared_ptr<std::atomic<int>> pendingFolderDeletes = std::make_shared<std::atomic<int>> (0);
    /** How long this object's end waits for the pad clears the user asked for. */
    static constexpr int folderDeletesStopWaitMs = 1000;
    JobThread folderDeletes{"Pad deletes", folderDeletesStopWaitMs};

    JUCE_DECLARE_NON_COPYABLE (PadAssigner)
};
