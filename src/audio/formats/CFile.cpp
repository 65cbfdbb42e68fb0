/*
 * Moves bytes between memory and one file through an input or an output stream, and turns stream
 * failures into riffResult codes. A successful open creates one of the two streams, and later
 * calls choose their path by which pointer is set. The little-endian writers go through write, so
 * they share its direction check. Closing flushes the output first and then drops both streams,
 * which makes the object ready for another open.
 */
#include "audio/formats/CFile.h"

CFile::~CFile()
{
    CFile::close();
}

int CFile::open (const juce::String& path, const juce::String& mode)
{
    // The qualified call skips a derived close, so reopening drops the streams without finishing
    // chunks. It also leaves both pointers null if this open fails.
    CFile::close();
    if (path.isEmpty() || !juce::File::isAbsolutePath (path))
        return riffResult::noStream;

    file = juce::File (path);
    if (file.isDirectory())
        return riffResult::noStream;

    openMode = mode;
    // The match is exact: any other mode, "r+" and "wb+" included, opens for reading.
    if (mode == "w" || mode == "w+" || mode == "wb")
    {
        // The framework's output stream keeps what the file holds and starts at its end.
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        if (stream->failedToOpen())
            return riffResult::readFailed;
        output = std::move (stream);
    }
    else
    {
        auto stream = std::make_unique<juce::FileInputStream> (file);
        if (stream->failedToOpen())
            return riffResult::readFailed;
        input = std::move (stream);
    }
    opened = true;
    return riffResult::ok;
}

int CFile::close()
{
    int result = riffResult::ok;
    input.reset();
    if (output != nullptr)
    {
        // Buffered bytes reach the disk here, so the status is asked for after the flush; asked
        // before, it would miss a failure of the last block.
        output->flush();
        if (output->getStatus().failed())
            result = riffResult::writeFailed;
        output.reset();
    }
    opened = false;
    return result;
}

int CFile::read (void* destination, size_t n)
{
    if (input == nullptr)
        return output != nullptr ? riffResult::wrongDirection : riffResult::noStream;
    // The stream takes an int count, and a larger n would change its value in the cast below.
    if (n > (size_t)std::numeric_limits<int>::max())
        return riffResult::readFailed;
    // A short read counts as a failure but may have moved the position; a caller that wants to
    // retry must seek back, as descend does.
    return input->read (destination, (int)n) == (int)n ? riffResult::ok : riffResult::readFailed;
}

int CFile::write (const void* source, size_t n)
{
    if (output == nullptr)
        return input != nullptr ? riffResult::wrongDirection : riffResult::noStream;
    if (!output->write (source, n) || output->getStatus().failed())
        return riffResult::writeFailed;
    return riffResult::ok;
}

int CFile::writeUInt32 (uint32_t value)
{
    // Shifting fixes the byte order on any processor: 0x11223344 is stored as 44 33 22 11.
    const uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
    return write (bytes, 4);
}

int CFile::writeUInt64 (uint64_t value)
{
    // The low half goes first to keep the eight bytes little-endian. If the second half fails,
    // four bytes are already written.
    if (const int r = writeUInt32 ((uint32_t)value); r != riffResult::ok)
        return r;
    return writeUInt32 ((uint32_t)(value >> 32));
}

int CFile::setPosition (juce::int64 position)
{
    if (position < 0)
        return riffResult::readFailed;
    if (input != nullptr)
        return input->setPosition (position) ? riffResult::ok : riffResult::readFailed;
    if (output != nullptr)
        return output->setPosition (position) ? riffResult::ok : riffResult::writeFailed;
    return riffResult::noStream;
}

juce::int64 CFile::getPosition() const
{
    if (input != nullptr)
        return input->getPosition();
    if (output != nullptr)
        return output->getPosition();
    return -1;
}

juce::int64 CFile::getFileLength()
{
    // The size comes from the file system, which does not count bytes still in the stream's
    // buffer.
    if (output != nullptr)
        output->flush();
    return file.getSize();
}

int CFile::reopenAndReadHeader (uint8_t (&header)[8])
{
    if (!opened)
        return riffResult::noStream;

    // A new stream starts at offset 0, wherever the old one stood. A file open for reading keeps
    // this stream and so stands at offset 8 after a full read.
    input = std::make_unique<juce::FileInputStream> (file);
    if (input->failedToOpen())
    {
        input.reset();
        return riffResult::readFailed;
    }

    int result = riffResult::ok;
    if (input->read (header, 8) != 8)
        result = riffResult::readFailed;
    else if (std::memcmp (header, "RIFF", 4) != 0 && std::memcmp (header, "RF64", 4) != 0 && std::memcmp (header, "BW64", 4) != 0)
        result = riffResult::notRiff;

    // A file open for writing keeps writing where it was; positions are the output's again.
    if (output != nullptr)
        input.reset();
    return result;
}
