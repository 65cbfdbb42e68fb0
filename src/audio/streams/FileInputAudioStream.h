#pragma once

#include "audio/streams/AudioStream.h"
#include "audio/streams/CircularAudioBuffer.h"
#include "audio/streams/LagrangeBlockInterpolator.h"
#include "sync/Property.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** Reads a recording made of one or more files through the format manager, converts it to
    the output sample rate and keeps a ring of audio filled from its own time slice on a
    background thread, so the consumer never touches the disk.

    The property slots run on the thread that sets the properties (the message thread);
    useTimeSlice runs on the background thread; read and getNumReady run on the consumer's
    (one thread at a time) and take no lock. The consumer may read at any time: a ring that
    is replaced or emptied while the consumer is in it changes once the consumer is out
    (the background thread sees to it), and until then the consumer finds nothing ready and
    nothing is written. Lock order: reader lock, then ring lock.
*/
class FileInputAudioStream : public AudioStream,
                             public juce::TimeSliceClient
{
public:
    /** Connects the property slots; opens nothing. With fastFill the slice never pauses. */
    FileInputAudioStream (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager, bool fastFill);
    /** Leaves the thread first. */
    ~FileInputAudioStream() override;

    /** The recording's files, read one after another as one stream. */
    Property_Base<juce::StringArray> files;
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
        is dropped, else it is still delivered first. */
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

    /** Reads one block into the ring when it has room; returns the wait before the next call. */
    int useTimeSlice() override;

private:
    void openFiles (const juce::StringArray& newFiles);
    void prepare();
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
