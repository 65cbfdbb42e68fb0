#pragma once

#include "audio/streams/AudioStream.h"
#include "audio/streams/CircularAudioBuffer.h"
#include "audio/streams/LagrangeBlockInterpolator.h"
#include "sync/Property.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

/** Reads a recording made of one or more files through the format manager, converts it to
    the output sample rate and keeps a ring of audio filled from its own time slice on a
    background thread, so the consumer never touches the disk.

    The property slots run on the thread that sets the properties: `sampleRate` and
    `blockSize` on the message thread, `files` on any one thread at a time (the message
    thread, or the exporter's). Setting `files` only records the list; the files are opened
    by the next slice, on the background thread, so a stalled drive or a slow header never
    holds the thread that set them. Until that open has settled (`getOpenState`), the length
    and the channel count are 0 and nothing is ready. useTimeSlice runs on the background
    thread; read and getNumReady run on the consumer's (one thread at a time) and take no
    lock. The consumer may read at any time: a ring that is replaced or emptied while the
    consumer is in it changes once the consumer is out (the background thread sees to it),
    and until then the consumer finds nothing ready and nothing is written. Lock order:
    the `files` property's lock, reader lock, then ring lock.
*/
class FileInputAudioStream : public AudioStream,
                             public juce::TimeSliceClient
{
public:
    /** How far the files given last have got. */
    enum class OpenState : int
    {
        none,    ///< no files given (or an empty list)
        opening, ///< the list waits for the background thread to open it
        open,    ///< every file opened; the length and channels hold
        failed   ///< a file is missing or no format reads it: nothing to play
    };

    /** Connects the property slots; opens nothing. With fastFill the slice never pauses. */
    FileInputAudioStream (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager, bool fastFill);
    /** Leaves the thread first. */
    ~FileInputAudioStream() override;

    /** The recording's files, read one after another as one stream; opened on the
        background thread after the set returns. */
    Property_Base<std::recursive_mutex, juce::StringArray> files;
    /** The output sample rate; 0 until the consumer sets it. */
    Property_Base<double> sampleRate{0.0};
    /** The consumer's block length; 0 until the consumer sets it. */
    Property_Base<uint64_t> blockSize{uint64_t{0}};

    /** A source takes nothing: 0. */
    int64_t getFreeSpace() override { return 0; }
    /** A source takes nothing. */
    void write (const juce::AudioBuffer<float>&) override {}
    /** Returns the samples in the ring; 0 without a ring. */
    int64_t getNumReady() override;
    /** Reads out of the ring; leaves the buffer unchanged without a ring. */
    void read (juce::AudioBuffer<float>& destination) override;
    /** Restarts at sample 0; reopens the files after a failed read. */
    void reset() override;

    /** Moves the read position to a sample at the output rate; with flush the ring's audio
        is dropped, else it is still delivered first. Asked while the files open, the
        stream starts there once they have. */
    void setPosition (uint64_t sampleAtOutputRate, bool flush);

    /** Returns the channel count of the first reader, 0 when none is open. */
    int getNumChannels() const;
    /** Returns the first reader's own sample rate (0 until prepared). */
    double getFileSampleRate() const noexcept { return sourceRate.load(); }
    /** Returns true when the first reader delivers floating-point samples. */
    bool usesFloatingPointData() const;
    /** Returns the sum of the readers' lengths, in file samples. */
    uint64_t getTotalLength() const noexcept { return totalLength.load(); }
    /** Returns the first reader's rate divided by the output rate (1 until prepared). */
    double getRatio() const noexcept { return ratio.load(); }
    /** Returns the total length converted to the output rate. */
    uint64_t getLengthInOutputSamples() const noexcept;
    /** Returns true once the last block has gone into the ring. */
    bool isEndReached() const noexcept { return endReached.load(); }
    /** Returns true after a read of the files failed, until reset reopens them. */
    bool hasError() const noexcept { return error.load(); }
    /** Returns how far the open of the files given last has got; any thread. */
    OpenState getOpenState() const noexcept { return openState.load(); }
    /** Returns true while the files given last wait to be opened. */
    bool isOpening() const noexcept { return getOpenState() == OpenState::opening; }
    /** Sets what is called on the background thread each time an open has settled (opened
        or failed) for the files given last; a list replaced before its open settled calls
        nothing. Set before the first files; it must not block. */
    void setOpenSettledCallback (std::function<void()> callback);

    /** Reads one block into the ring when it has room; returns the wait before the next call. */
    int useTimeSlice() override;

private:
    /** Records the list to open and drops what the old one held; the setting thread. */
    void openFiles (const juce::StringArray& newFiles);
    /** Opens the list recorded last, outside readerLock, and installs it unless a newer
        list came meanwhile; the background thread. */
    void openWantedFiles();
    void prepare();
    /** Sizes the ring and the blocks for the readers and the consumer's rate and block;
        readerLock held. */
    void prepareLocked();
    /** Back to sample 0 with an empty ring; readerLock held. */
    void resetLocked();
    /** Moves the read position to a sample at the output rate; readerLock held. */
    void placeAtLocked (uint64_t sampleAtOutputRate);
    /** Reads from the readers, one after another, into the block; false on a failed read. */
    static bool readFromReaders (const std::vector<std::shared_ptr<juce::AudioFormatReader>>& list, juce::AudioBuffer<float>& block,
                                 std::vector<float*>& pointers, uint64_t start, int numSamples);
    /** Makes readers opened since the last slice ready to read, outside readerLock. */
    void prepareReaders();
    /** Asks for the ring to be replaced (by a new one) or emptied (null); ringLock held. */
    void changeRing (std::unique_ptr<CircularAudioBuffer> replacement);
    /** Makes the change asked for unless the consumer is in the ring; returns whether none
        is left waiting. ringLock held. */
    bool applyRingChange();

    /** The consumer's stay in the ring: it uses the ring only when no change waits. */
    class ConsumerVisit
    {
    public:
        explicit ConsumerVisit (FileInputAudioStream& s);
        ~ConsumerVisit();
        /** Returns the ring when the consumer may use it, else null. */
        CircularAudioBuffer* ringToUse() const noexcept { return usable; }

    private:
        FileInputAudioStream& stream;
        CircularAudioBuffer* usable = nullptr;
        JUCE_DECLARE_NON_COPYABLE (ConsumerVisit)
    };

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formatManager;

    // Shared so that a slice can make the readers ready (an MP3's seek table) outside
    // readerLock while the message thread may swap the list.
    std::vector<std::shared_ptr<juce::AudioFormatReader>> readers;
    /** True while the readers opened last have not been made ready. */
    std::atomic<bool> readersUnprepared{false};
    std::unique_ptr<CircularAudioBuffer> ring;
    /** The ring that replaces `ring` once the consumer is out of it. */
    std::unique_ptr<CircularAudioBuffer> nextRing;
    std::mutex ringLock;
    // The consumer sets `consumerInside` and then looks at `ringChangeWaiting`; a change sets
    // `ringChangeWaiting` and then looks at `consumerInside`: one always sees the other.
    std::atomic<bool> consumerInside{false};
    std::atomic<bool> ringChangeWaiting{false};
    juce::AudioBuffer<float> readBlock;
    mutable std::mutex readerLock;
    /** Counts the message thread's changes of the readers, the sizes and the position
        (readerLock): a block read outside the lock is kept only if none came meanwhile. */
    uint64_t generation = 0;
    // The slice's own: the files are read into these outside readerLock, so that a slow
    // read (a stalled drive) never holds the message thread's calls.
    std::vector<std::shared_ptr<juce::AudioFormatReader>> sliceReaders;
    juce::AudioBuffer<float> sliceBlock;
    std::vector<float*> slicePointers;
    std::atomic<uint64_t> totalLength{0};
    // The list to open and the consumer's format, as last set (readerLock): the slice that
    // opens the files reads them, never the properties themselves.
    juce::StringArray wantedFiles;
    bool openWanted = false;
    /** Counts the lists given (readerLock): an open is installed only for the newest. */
    uint64_t listGeneration = 0;
    double preparedRate = 0.0;
    uint64_t preparedBlock = 0;
    std::function<void()> openSettled; // readerLock
    std::atomic<OpenState> openState{OpenState::none};
    /** True while a slice runs: the setting thread then never waits for it to leave. */
    std::atomic<bool> sliceRunning{false};
    /** A position asked while the files open, at the output rate; taken once they are. */
    std::optional<uint64_t> seekWhileOpening;
    uint64_t position = 0;
    bool blockHandedOver = true;
    std::atomic<bool> endReached{false};
    std::atomic<double> ratio{1.0};
    std::atomic<double> sourceRate{0.0}, targetRate{0.0};
    /** All channels' rate conversion; it has channels only while the ratio is not 1. */
    LagrangeBlockInterpolator interpolator;
    std::vector<float*> outputPointers;
    juce::AudioBuffer<float> outputBlock;
    int blockDurationMs = 0;
    const bool fastFill;
    std::atomic<bool> error{false};

    sigslot::scoped_connection filesConnection, rateConnection, blockConnection;

    JUCE_DECLARE_NON_COPYABLE (FileInputAudioStream)
};
