#pragma once

#include "audio/streams/AudioStream.h"
#include "audio/streams/CheckedFileOutputStream.h"
#include "sync/Property.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <mutex>

/** Writes a WAV or MP3 file through a threaded format writer on a background thread; the
    format comes from the path's extension through the format manager.

    The producer sets the properties, then `path`: setting `path` opens the file with the
    values they hold at that moment, and closes any file open before. The path must name a
    file that does not exist yet, or the held file given (writeIntoHeldFile): any other
    existing file is left alone and nothing opens.

    Threads: the producer calls write, getFreeSpace and hasWriter on its own thread (the
    exporter's, which may be the writer's background thread too); addBlock runs on the
    writer's thread. The properties may be set from the producer's thread, so they lock.
    A write error on the file (a full disk) drops the writer; the producer sees it through
    hasWriter and a free space of 0. Every write is checked, the last ones that closing
    makes (the buffered samples, the header) included: close says whether the file is whole.
*/
class FileOutputAudioStream : public AudioStream,
                              public juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver
{
public:
    /** Connects the path slot; opens nothing. Owns neither the thread nor the manager. */
    FileOutputAudioStream (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager);
    /** Closes the file first. */
    ~FileOutputAudioStream() override;

    /** The output file; setting it closes the old file and opens this one ("" opens nothing). */
    Property_Base<std::recursive_mutex, juce::String> path;
    /** The writer's sample rate (taken as a whole number). */
    Property_Base<std::recursive_mutex, double> sampleRate{0.0};
    /** The writer's channel count. */
    Property_Base<std::recursive_mutex, uint64_t> numChannels{uint64_t{0}};
    /** The producer's block length; the buffer holds at least four blocks. */
    Property_Base<std::recursive_mutex, uint64_t> blockSize{uint64_t{0}};
    /** Handed to the writer (broadcast-wave values, for instance); keys ignore case. */
    Property_Base<std::recursive_mutex, juce::StringPairArray> metadata{juce::StringPairArray (true)};
    /** Bits per sample. */
    Property_Base<std::recursive_mutex, int32_t> bitDepth{24};
    /** The format's quality option index. */
    Property_Base<std::recursive_mutex, int32_t> quality{0};

    /** Returns the samples that write can still hand over; 0 without a writer. */
    int64_t getFreeSpace() override;
    /** Hands the block to the writer when it takes the whole of it; a refused block is lost,
        so producers check getFreeSpace first. */
    void write (const juce::AudioBuffer<float>& source) override;
    /** A sink delivers nothing: 0. */
    int64_t getNumReady() override { return 0; }
    /** A sink delivers nothing. */
    void read (juce::AudioBuffer<float>&) override {}
    /** Finishes the file: see close. */
    void reset() override { close(); }

    /** Writes out what the writer holds, completes the file and sets path to ""; returns
        true when a file was open and every byte of it, its header included, was written,
        synced and closed. */
    bool close();

    /** Returns errno of what kept the last file from opening or being whole (0: nothing
        known); the producer's thread. */
    int getLastError() const noexcept { return lastError; }

    /** Returns true when the last file failed because its format could not encode the
        samples (not because of the drive); the producer's thread. */
    bool encoderFailed() const noexcept { return lastEncoderFailed; }

    /** Returns the samples handed to the writer for the open (or last) file. */
    uint64_t getSamplesWritten() const noexcept { return samplesWritten; }

    /** Returns true while a file is open and writable. */
    bool hasWriter();

    /** Makes a `path` naming the held file write into it (the file exists, made and locked by
        its holder, which must outlive the open file); set before `path`. */
    void writeIntoHeldFile (std::shared_ptr<const HeldFile> file);

    /** The lower bound of the writer's buffer, in samples. */
    const int32_t minBufferSamples = 131072;

    /** Called by the writer on its thread after each chunk it wrote: frees room. */
    void addBlock (juce::int64 sampleNumberInSource, const juce::AudioBuffer<float>& newData, int startOffsetInBuffer, int numSamples) override;
    /** Nothing to reset. */
    void reset (int, double, juce::int64) override {}

private:
    void openWriter (const juce::String& newPath);
    bool dropWriterLocked();
    void dropWriterAfterFailure();

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formatManager;
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> writer;
    std::recursive_mutex writerLock;
    std::atomic<int32_t> bufferSize{0};
    std::atomic<int32_t> room{0};
    std::atomic<bool> closing{false};
    // How the file's stream fared, read on the writer's thread to notice a failed write,
    // which the threaded writer itself does not report, and after closing, when the
    // stream (owned by the writer) is gone.
    std::shared_ptr<CheckedFileOutputStream::Outcome> outcome;
    std::shared_ptr<const HeldFile> heldFile; // guarded by writerLock
    std::atomic<bool> writeFailed{false};
    int lastError = 0;
    bool lastEncoderFailed = false;
    uint64_t samplesWritten = 0;
    sigslot::scoped_connection pathConnection;

    JUCE_DECLARE_NON_COPYABLE (FileOutputAudioStream)
};
