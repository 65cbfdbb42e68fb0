#include "audio/streams/FileInputAudioStream.h"

#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "sync/RegularFile.h"

#include <cmath>
#include <utility>

namespace
{
/** True for a non-empty absolute path of an existing file that is not a folder. */
bool isPresentFile (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && isRegularFile (juce::File (path));
}

/** Samples past its phase that the interpolator's window reads: its five points. */
constexpr int windowReach = 5;

/** The most file samples a block reads per channel when the rates differ, beyond the
    consumer's own block: a file of a far higher rate than the output's gets shorter output
    blocks instead of a read block that grows with the ratio. */
constexpr int maxRateConversionRead = 1 << 14;

/** The most samples of all channels together that one block converts: a file of many
    channels gets shorter output blocks, so that no slice takes long. */
constexpr int maxConvertedPerBlock = 1 << 16;
} // namespace

FileInputAudioStream::FileInputAudioStream (juce::TimeSliceThread& timeSliceThread, juce::AudioFormatManager& formats, bool fill)
    : thread (timeSliceThread)
    , formatManager (formats)
    , fastFill (fill)
{
    filesConnection = files.changed.connect ([this] (const juce::StringArray& list)
                                             { openFiles (list); });
    rateConnection = sampleRate.changed.connect ([this] (const double&)
                                                 { prepare(); });
    blockConnection = blockSize.changed.connect ([this] (const uint64_t&)
                                                 { prepare(); });
}

FileInputAudioStream::~FileInputAudioStream()
{
    thread.removeTimeSliceClient (this);
}

FileInputAudioStream::ConsumerVisit::ConsumerVisit (FileInputAudioStream& s)
    : stream (s)
{
    stream.consumerInside = true;
    if (!stream.ringChangeWaiting.load())
        usable = stream.ring.get();
}

FileInputAudioStream::ConsumerVisit::~ConsumerVisit()
{
    stream.consumerInside = false;
}

int64_t FileInputAudioStream::getNumReady()
{
    const ConsumerVisit visit (*this);
    auto* r = visit.ringToUse();
    return r != nullptr ? r->getNumReady() : 0;
}

void FileInputAudioStream::read (juce::AudioBuffer<float>& destination)
{
    const ConsumerVisit visit (*this);
    if (auto* r = visit.ringToUse())
        r->read (destination);
}

void FileInputAudioStream::changeRing (std::unique_ptr<CircularAudioBuffer> replacement)
{
    if (replacement != nullptr)
        nextRing = std::move (replacement);
    ringChangeWaiting = true;
    applyRingChange();
}

bool FileInputAudioStream::applyRingChange()
{
    if (!ringChangeWaiting.load())
        return true;
    if (consumerInside.load())
        return false;
    // A new ring starts empty; the old one is freed here, never on the consumer's thread.
    if (nextRing != nullptr)
        ring = std::move (nextRing);
    else if (ring != nullptr)
        ring->reset();
    ringChangeWaiting = false;
    return true;
}

int FileInputAudioStream::getNumChannels() const
{
    std::lock_guard<std::mutex> guard (readerLock);
    return readers.empty() ? 0 : (int)readers.front()->numChannels;
}

bool FileInputAudioStream::usesFloatingPointData() const
{
    std::lock_guard<std::mutex> guard (readerLock);
    return !readers.empty() && readers.front()->usesFloatingPointData;
}

uint64_t FileInputAudioStream::getLengthInOutputSamples() const noexcept
{
    // From the two rates rather than their ratio, so that whole seconds stay whole.
    const double fileRate = sourceRate.load(), outputRate = targetRate.load();
    if (fileRate <= 0.0 || outputRate <= 0.0)
        return totalLength.load();
    return (uint64_t)((double)totalLength.load() * outputRate / fileRate);
}

void FileInputAudioStream::setOpenSettledCallback (std::function<void()> callback)
{
    std::lock_guard<std::mutex> guard (readerLock);
    openSettled = std::move (callback);
}

void FileInputAudioStream::openFiles (const juce::StringArray& newFiles)
{
    std::vector<std::shared_ptr<juce::AudioFormatReader>> dropped;
    {
        std::lock_guard<std::mutex> readerGuard (readerLock);
        ++generation;
        ++listGeneration;
        error = false;
        wantedFiles = newFiles;
        openWanted = !newFiles.isEmpty();
        openState = newFiles.isEmpty() ? OpenState::none : OpenState::opening;

        // Until the new list has opened there is nothing to play: the old recording's
        // length and audio go at once, so a player never plays on into the wrong file.
        dropped.swap (readers);
        readersUnprepared = false;
        totalLength = 0;
        sourceRate = 0.0;
        ratio = 1.0;
        position = 0;
        seekWhileOpening.reset();
        blockHandedOver = true;
        endReached = false;
        std::lock_guard<std::mutex> ringGuard (ringLock);
        changeRing (nullptr);
    }

    // Joining the thread never waits for a slice in progress. Leaving it waits for one: an
    // empty list leaves only when no slice is inside (one that starts now finds nothing
    // to do and returns at once), else the stream stays idle on the thread, since the
    // slice may be held inside a file.
    if (!newFiles.isEmpty())
        thread.addTimeSliceClient (this, 0);
    else if (!sliceRunning.load())
        thread.removeTimeSliceClient (this);
}

void FileInputAudioStream::openWantedFiles()
{
    juce::StringArray list;
    uint64_t asked = 0;
    {
        std::lock_guard<std::mutex> readerGuard (readerLock);
        if (!openWanted)
            return;
        openWanted = false;
        list = wantedFiles;
        asked = listGeneration;
    }

    // The stats and the headers are read here, outside the lock: the setting thread's calls
    // (the next recording, a seek, the length) go on while a drive is slow to answer.
    std::vector<std::shared_ptr<juce::AudioFormatReader>> opened;
    bool allOpened = !list.isEmpty();
    for (const auto& path : list)
    {
        // A list that cannot be opened has nothing to play: its length is 0, so a player
        // stops at once instead of playing silence for the previous recording's length.
        std::shared_ptr<juce::AudioFormatReader> reader;
        if (isPresentFile (path))
            reader = openAudioFileReader (formatManager, juce::File (path));
        if (reader == nullptr)
        {
            allOpened = false;
            opened.clear();
            break;
        }
        opened.push_back (std::move (reader));
    }

    std::function<void()> settled;
    {
        std::lock_guard<std::mutex> readerGuard (readerLock);
        if (listGeneration != asked)
            return; // a newer list came meanwhile: its own open follows; these readers go
        ++generation;
        readers.swap (opened);
        uint64_t sum = 0;
        for (const auto& r : readers)
            sum += (uint64_t)juce::jmax<juce::int64> (0, r->lengthInSamples);
        totalLength = sum;
        readersUnprepared = allOpened;
        const auto seek = std::exchange (seekWhileOpening, std::nullopt);
        prepareLocked();
        resetLocked();
        if (seek.has_value())
            placeAtLocked (*seek);
        openState = allOpened ? OpenState::open : OpenState::failed;
        settled = openSettled;
    }
    if (settled)
        settled();
}

void FileInputAudioStream::prepare()
{
    {
        std::lock_guard<std::mutex> readerGuard (readerLock);
        ++generation;
        preparedRate = sampleRate.get();
        preparedBlock = blockSize.get();
        prepareLocked();
    }

    thread.moveToFrontOfQueue (this);
    reset();
}

void FileInputAudioStream::prepareLocked()
{
    const double rate = preparedRate;
    const uint64_t block = preparedBlock;
    if (readers.empty() || block == 0 || rate <= 0.0 || readers.front()->numChannels == 0)
        return;

    std::lock_guard<std::mutex> ringGuard (ringLock);
    const int channels = (int)readers.front()->numChannels;
    blockDurationMs = (int)((double)block * 1000.0 / rate);
    ratio = readers.front()->sampleRate / rate;
    sourceRate = readers.front()->sampleRate;
    targetRate = rate;

    uint64_t capacity = 4 * block;
    if (capacity < 1024)
        capacity = ((1024 + block - 1) / block) * block;
    changeRing (std::make_unique<CircularAudioBuffer> ((int)capacity, channels));

    interpolator.prepare (0);
    const int half = (int)(capacity / 2);
    int readLength = half;
    if (ratio.load() != 1.0)
    {
        // The interpolator runs at the exact ratio and takes what its phase needs, a
        // sample more or less from block to block; the block holds that and its window.
        // Its size is the consumer's block or a fixed bound, whichever is larger, never
        // the ratio's multiple of it.
        const int readLimit = juce::jmax (half, maxRateConversionRead);
        const double fitsTheRead = std::floor ((double)(readLimit - windowReach - 1) / ratio.load());
        const double fitsTheSlice = (double)juce::jmax (1, maxConvertedPerBlock / channels);
        const int outputLength = (int)juce::jlimit (1.0, (double)half, juce::jmin (fitsTheRead, fitsTheSlice));
        interpolator.prepare (channels);
        outputBlock.setSize (channels, outputLength);
        outputPointers.assign ((size_t)channels, nullptr);
        readLength = (int)juce::jmin ((double)readLimit, std::ceil ((double)outputLength * ratio.load()) + windowReach);
    }
    readBlock.setSize (channels, juce::jmax (1, readLength));
}

void FileInputAudioStream::reset()
{
    {
        std::lock_guard<std::mutex> readerGuard (readerLock);
        ++generation;
        resetLocked();
    }

    if (error)
        openFiles (files.get());
}

void FileInputAudioStream::resetLocked()
{
    std::lock_guard<std::mutex> ringGuard (ringLock);
    position = 0;
    seekWhileOpening.reset();
    blockHandedOver = true;
    endReached = false;
    readBlock.clear();
    changeRing (nullptr);
    interpolator.resetInStep (0.0);
}

void FileInputAudioStream::setPosition (uint64_t sampleAtOutputRate, bool flush)
{
    {
        std::lock_guard<std::mutex> readerGuard (readerLock);
        ++generation;
        if (openState.load() == OpenState::opening)
            seekWhileOpening = sampleAtOutputRate; // the rates are known once the files are open
        else
            placeAtLocked (sampleAtOutputRate);
        if (flush)
        {
            std::lock_guard<std::mutex> ringGuard (ringLock);
            blockHandedOver = true;
            changeRing (nullptr);
        }
        endReached = false;
    }
    // A stream that had read to the end pauses 100 ms between slices: the consumer that
    // moves it back (the exporter between its two passes) should not wait that out.
    thread.moveToFrontOfQueue (this);
}

void FileInputAudioStream::placeAtLocked (uint64_t sampleAtOutputRate)
{
    // Counted from the two rates, so that the phase between the files' samples is kept.
    const double fileRate = sourceRate.load(), outputRate = targetRate.load();
    const double exact = fileRate > 0.0 && outputRate > 0.0 ? (double)sampleAtOutputRate * fileRate / outputRate
                                                            : (double)sampleAtOutputRate * ratio.load();
    position = (uint64_t)exact;
    interpolator.resetInStep (exact - std::floor (exact));
}

bool FileInputAudioStream::readFromReaders (const std::vector<std::shared_ptr<juce::AudioFormatReader>>& list, juce::AudioBuffer<float>& block,
                                            std::vector<float*>& pointers, uint64_t start, int numSamples)
{
    pointers.resize ((size_t)block.getNumChannels());
    uint64_t readerStart = 0;
    int done = 0;
    for (const auto& reader : list)
    {
        const auto length = (uint64_t)juce::jmax<juce::int64> (0, reader->lengthInSamples);
        const uint64_t wanted = start + (uint64_t)done;
        if (done < numSamples && wanted < readerStart + length)
        {
            const int count = (int)juce::jmin<uint64_t> ((uint64_t)(numSamples - done), readerStart + length - wanted);
            for (size_t c = 0; c < pointers.size(); ++c)
                pointers[c] = block.getWritePointer ((int)c, done);
            if (!reader->read (pointers.data(), (int)pointers.size(), (juce::int64) (wanted - readerStart), count))
                return false;
            if (fileStreamFailed (reader->input))
                return false;
            done += count;
        }
        readerStart += length;
    }
    return true;
}

void FileInputAudioStream::prepareReaders()
{
    if (!readersUnprepared.exchange (false))
        return;
    std::vector<std::shared_ptr<juce::AudioFormatReader>> opened;
    {
        std::lock_guard<std::mutex> readerGuard (readerLock);
        opened = readers;
    }
    // An MP3 without side file has its frames scanned before its first read: done here,
    // outside the lock, the message thread's calls (a seek after a click on a row, the
    // exporter reading the channel count) do not wait for the scan. Only this thread reads
    // the readers; the message thread reads their fixed fields.
    for (const auto& reader : opened)
        if (auto* mp3 = dynamic_cast<velk::LAMEEncoderAudioFormat::Reader*> (reader.get()))
            mp3->getSeekTable();
}

int FileInputAudioStream::useTimeSlice()
{
    struct Inside
    {
        std::atomic<bool>& flag;
        explicit Inside (std::atomic<bool>& f)
            : flag (f)
        {
            flag = true;
        }
        ~Inside() { flag = false; }
    } const inside (sliceRunning);
    openWantedFiles();
    prepareReaders();
    std::unique_lock<std::mutex> readerGuard (readerLock);
    {
        // Every change of the ring is asked for under readerLock, so none comes during
        // the rest of this slice; the block is kept until the ring can take it.
        std::lock_guard<std::mutex> ringGuard (ringLock);
        if (!applyRingChange())
            return 1;
    }
    const int wait = fastFill ? 0 : juce::jmin (blockDurationMs / 2, 10);

    const uint64_t total = totalLength.load();
    if (readers.empty() || readBlock.getNumSamples() == 0 || (position >= total && blockHandedOver))
        return openWanted ? 0 : 100; // a list given during this slice is opened next

    if (blockHandedOver)
    {
        const int blockLength = readBlock.getNumSamples();
        const int n = (int)juce::jmin<uint64_t> (total - position, (uint64_t)blockLength);
        // The read itself goes without the lock; what the message thread changes meanwhile
        // (other files, sizes, a seek) makes the block stale, and it is read again.
        const auto asked = generation;
        const auto start = position;
        sliceReaders = readers;
        sliceBlock.setSize (readBlock.getNumChannels(), blockLength, false, false, true);
        readerGuard.unlock();
        if (n < blockLength)
            sliceBlock.clear();
        const bool readOk = readFromReaders (sliceReaders, sliceBlock, slicePointers, start, n);
        sliceReaders.clear(); // a reader the list dropped meanwhile is freed here, on this thread
        readerGuard.lock();
        if (generation != asked)
            return 0;
        if (!readOk)
        {
            error = true;
            return -1;
        }
        std::swap (readBlock, sliceBlock);
        position += (uint64_t)n;
        if (interpolator.getNumChannels() > 0)
        {
            // The interpolator steps at the exact ratio of the rates and carries its phase
            // from block to block, so no drift builds up over a long recording. It takes
            // what its phase needs, never the whole block: the samples it left are read
            // again with the next block, so the audio runs on without a skipped sample.
            const double speed = ratio.load();
            for (int c = 0; c < outputBlock.getNumChannels(); ++c)
                outputPointers[(size_t)c] = outputBlock.getWritePointer (c);
            const int used = interpolator.process (speed, readBlock.getArrayOfReadPointers(), outputPointers.data(), outputBlock.getNumSamples(), blockLength);
            if (used < n)
                position -= (uint64_t)(n - used);
        }
        blockHandedOver = false;
    }

    {
        std::lock_guard<std::mutex> ringGuard (ringLock);
        const auto& block = interpolator.getNumChannels() == 0 ? readBlock : outputBlock;
        if (ring != nullptr && ring->getFreeSpace() >= block.getNumSamples())
        {
            ring->write (block);
            blockHandedOver = true;
            endReached = position >= total;
        }
    }
    return wait;
}
