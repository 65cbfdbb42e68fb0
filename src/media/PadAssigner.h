#pragma once

#include "audio/export/AudioExporter.h"
#include "media/PadAssignerSession.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncPads.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <memory>

/** Puts a user's sound file on a console pad through the console's pad storage (a USB
    mass-storage volume while the console is in Transfer Mode), exports a pad's sound to a
    local folder and clears a pad's sound. File work runs on the assigner's own time-slice
    thread "PadAssigner"; conversions go through its own exporter on that thread.

    This class holds the assigner's state, records, thread and exporter, and its reactions
    to the console (remount done, sync lost) and to the exporter's result; the pad
    operations that start work are not built yet.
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
        UnsupportedFile = 3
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

    /** Asks the running operation to stop: the exporter while it converts the sound,
        otherwise the assigner's own copy. */
    void cancel();
    /** Returns true once the assigner's own cancel flag is raised; any thread. */
    bool isCancelRequested() const noexcept { return cancelRequested.load(); }

    /** Returns the operation's state. */
    State getState() const noexcept { return state.load(); }
    /** Returns the assigner's pad records. */
    TdSyncTypes::SoundPads& getPads() noexcept { return pads; }
    /** Returns the console's "remountPadStorage" view. */
    SyncProperty<bool>& getRemountPadStorage() noexcept { return remountPadStorage; }
    /** Returns the assigner's exporter. */
    AudioExporter& getExporter() noexcept { return *exporter; }
    /** Returns the assigner's thread. */
    juce::TimeSliceThread& getThread() noexcept { return thread; }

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
    void onExporterFinished (AudioExporter::State result);

    PadAssignerSession& session;
    juce::AudioFormatManager& formatManager;
    TdSyncTypes::SoundPads pads;
    SyncProperty<bool> remountPadStorage;
    juce::TimeSliceThread thread{"PadAssigner"};
    std::atomic<State> state{Idle};
    std::atomic<bool> cancelRequested{false};
    int padIndex = 0;
    juce::String destinationPath;
    juce::String padName;
    std::unique_ptr<juce::OutputStream> output;
    juce::String sourcePath;
    std::unique_ptr<juce::InputStream> input;
    std::unique_ptr<AudioExporter> exporter;
    bool needsConversion = false;
    bool isExport = false;
    // The copy of a pad's sound, moved at most 81920 bytes per slice through the buffer
    // held here (no allocation per slice).
    [[maybe_unused]] int64_t totalBytes = 0;
    [[maybe_unused]] int64_t bytesCopied = 0;
    [[maybe_unused]] std::array<char, 81920> copyBuffer{};
    sigslot::scoped_connection exporterConnection;

    JUCE_DECLARE_NON_COPYABLE (PadAssigner)
};
