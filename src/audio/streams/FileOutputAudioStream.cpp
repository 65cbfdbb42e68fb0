#include "audio/streams/FileOutputAudioStream.h"

#include <cerrno>
#include <thread>

FileOutputAudioStream::FileOutputAudioStream (juce::TimeSliceThread& timeSliceThread, juce::AudioFormatManager& formats)
    : thread (timeSliceThread)
    , formatManager (formats)
{
    pathConnection = path.changed.connect ([this] (const juce::String& newPath)
                                           { openWriter (newPath); });
}

FileOutputAudioStream::~FileOutputAudioStream()
{
    close();
    pathConnection.disconnect();
}

bool FileOutputAudioStream::dropWriterLocked()
{
    const bool wasOpen = writer != nullptr;
    if (wasOpen)
    {
        // Detached first, so that no chunk written while it finishes counts as room for the
        // next file. addBlock takes no lock, so the writer's thread never waits on this one.
        writer->setDataReceiver (nullptr);
        // This writes out what the buffer still holds and the header, and closes the file:
        // the outcome, which outlives the stream, tells how that went.
        writer.reset();
    }
    const bool whole = wasOpen && outcome != nullptr && outcome->closed && !outcome->failed && !writeFailed;
    if (wasOpen)
    {
        lastError = whole ? 0 : (outcome != nullptr && outcome->error != 0 ? outcome->error.load() : EIO);
        lastEncoderFailed = !whole && outcome != nullptr && outcome->encoderFailed;
    }
    outcome = nullptr;
    writeFailed = false;
    bufferSize = 0;
    room = 0;
    return whole;
}

void FileOutputAudioStream::writeIntoHeldFile (std::shared_ptr<const HeldFile> file)
{
    std::lock_guard<std::recursive_mutex> guard (writerLock);
    heldFile = std::move (file);
}

void FileOutputAudioStream::openWriter (const juce::String& newPath)
{
    if (closing)
        return;

    std::lock_guard<std::recursive_mutex> guard (writerLock);
    dropWriterLocked();
    lastError = 0;
    lastEncoderFailed = false;

    // A file without a rate or channels would be written with nothing anyone can play.
    if (newPath.isEmpty() || !juce::File::isAbsolutePath (newPath) || sampleRate.get() < 1.0 || numChannels.get() == 0)
        return;

    const juce::File file (newPath);
    auto fileOutcome = std::make_shared<CheckedFileOutputStream::Outcome>();
    auto stream = heldFile != nullptr && heldFile->getFile() == file ? CheckedFileOutputStream::writeInto (*heldFile, fileOutcome)
                                                                     : CheckedFileOutputStream::create (file, fileOutcome);
    if (stream == nullptr)
    {
        lastError = errno;
        return;
    }

    const auto name = file.getFileName();
    const auto extension = name.containsChar ('.') ? name.fromLastOccurrenceOf (".", true, false) : juce::String();
    auto* format = extension.isNotEmpty() ? formatManager.findFormatForFileExtension (extension) : nullptr;
    if (format == nullptr)
    {
        stream.reset();
        // The empty file made just now for a path no format writes is of no use to anyone.
        file.deleteFile();
        return;
    }

    const auto rate = (double)(juce::int64)sampleRate.get();
    const auto channels = (unsigned int)numChannels.get();
    auto* rawStream = stream.get();
    std::unique_ptr<juce::AudioFormatWriter> formatWriter (format->createWriterFor (rawStream, rate, channels, bitDepth.get(), metadata.get(), quality.get()));
    if (formatWriter == nullptr)
    {
        stream.reset();
        file.deleteFile();
        return;
    }
    stream.release(); // the writer owns it now

    const auto wanted = juce::jmax<uint64_t> (4 * blockSize.get(), (uint64_t)minBufferSamples);
    const auto size = (int32_t)juce::jmin<uint64_t> (wanted, (uint64_t)std::numeric_limits<int32_t>::max() - 1);
    writer = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (formatWriter.release(), thread, size + 1);
    outcome = std::move (fileOutcome);
    samplesWritten = 0;
    bufferSize = size;
    room = size;
    writer->setFlushInterval ((int)juce::jmax<juce::int64> (1, (juce::int64)rate));
    writer->setDataReceiver (this);
}

int64_t FileOutputAudioStream::getFreeSpace()
{
    if (writeFailed)
        dropWriterAfterFailure();
    return room.load();
}

bool FileOutputAudioStream::hasWriter()
{
    if (writeFailed)
        dropWriterAfterFailure();
    std::lock_guard<std::recursive_mutex> guard (writerLock);
    return writer != nullptr;
}

void FileOutputAudioStream::write (const juce::AudioBuffer<float>& source)
{
    if (writeFailed)
        dropWriterAfterFailure();

    std::lock_guard<std::recursive_mutex> guard (writerLock);
    const int n = source.getNumSamples();
    if (writer == nullptr || n <= 0)
        return;
    // The writer reports a chunk written just before it frees the chunk's space, so for a
    // moment the room counted here runs ahead of its FIFO: a producer on another thread
    // that writes in that moment is refused. The space follows at once; wait for it rather
    // than lose the block. (On the writer's own thread that moment cannot be seen.)
    const auto deadline = juce::Time::getMillisecondCounter() + 200;
    for (int attempt = 0;; ++attempt)
    {
        if (writer->write (source.getArrayOfReadPointers(), n))
        {
            room -= n;
            samplesWritten += (uint64_t)n;
            return;
        }
        if (room.load() < n || juce::Thread::getCurrentThreadId() == thread.getThreadId() || juce::Time::getMillisecondCounter() > deadline)
            return;
        if (attempt < 100)
            std::this_thread::yield();
        else
            juce::Thread::sleep (1);
    }
}

void FileOutputAudioStream::addBlock (juce::int64, const juce::AudioBuffer<float>&, int, int numSamples)
{
    if (closing)
        return;
    // The threaded writer drops its writer's result; the stream keeps the error.
    if (outcome != nullptr && outcome->failed)
    {
        writeFailed = true;
        room = 0;
        return;
    }
    room += numSamples;
}

void FileOutputAudioStream::dropWriterAfterFailure()
{
    // On the producer's thread: the writer cannot be destroyed from inside its own slice.
    std::lock_guard<std::recursive_mutex> guard (writerLock);
    if (writeFailed)
        dropWriterLocked();
}

bool FileOutputAudioStream::close()
{
    const bool wasClosing = closing.exchange (true);
    bool whole = false;
    {
        std::lock_guard<std::recursive_mutex> guard (writerLock);
        whole = dropWriterLocked();
    }
    if (path.get().isNotEmpty())
        path.set ({});
    closing = wasClosing;
    return whole;
}
