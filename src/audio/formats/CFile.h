#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

/** Result codes of the chunk file classes. */
namespace riffResult
{
constexpr int ok = 0;
constexpr int noStream = 4;        ///< no stream of the needed direction, or an empty path or a folder
constexpr int readFailed = 7;      ///< a read or an open failed or came short
constexpr int wrongDirection = 10; ///< the operation needs the other direction
constexpr int notRiff = 19;        ///< the file does not start with "RIFF", "RF64" or "BW64"
constexpr int writeFailed = 20;    ///< a write failed
} // namespace riffResult

/** Returns the four characters of a chunk id as the little-endian number stored on disk. */
constexpr uint32_t fourCC (const char (&id)[5]) noexcept
{
    return (uint32_t)(uint8_t)id[0] | ((uint32_t)(uint8_t)id[1] << 8) | ((uint32_t)(uint8_t)id[2] << 16) | ((uint32_t)(uint8_t)id[3] << 24);
}

/** A file opened either for reading or for writing, with exact reads and little-endian
    values, for the chunk-level classes. Opening for writing keeps the old content and
    starts at the end of the file. No exceptions leave it: every operation returns a code. */
class CFile
{
public:
    CFile() = default;
    virtual ~CFile();

    /** Opens for writing with mode "w", "w+" or "wb", else for reading. Returns ok, readFailed,
        or noStream for an empty or relative path or a folder. */
    virtual int open (const juce::String& path, const juce::String& mode);
    /** Closes the streams; returns writeFailed when the last buffered bytes could not be written. */
    virtual int close();

    /** Reads exactly n bytes. */
    int read (void* destination, size_t n);
    /** Writes n bytes. */
    int write (const void* source, size_t n);
    /** Writes a 32-bit little-endian value. */
    int writeUInt32 (uint32_t value);
    /** Writes a 64-bit little-endian value. */
    int writeUInt64 (uint64_t value);
    /** Moves the input stream, or else the output stream, to an absolute offset. */
    int setPosition (juce::int64 position);
    /** Returns the position of the input stream, or else the output stream; -1 when closed. */
    juce::int64 getPosition() const;
    /** Returns the file's current length on disk (after writing out what is buffered). */
    juce::int64 getFileLength();

    /** Reopens the input and reads the RIFF id and the 4 bytes after it into header. When the
        file is open for writing the input is closed again afterwards. */
    int reopenAndReadHeader (uint8_t (&header)[8]);

    /** Returns true while a stream is open. */
    bool isOpen() const noexcept { return opened; }

protected:
    juce::File file;
    std::unique_ptr<juce::FileInputStream> input;
    std::unique_ptr<juce::FileOutputStream> output;
    juce::String openMode;
    bool opened = false;

    JUCE_DECLARE_NON_COPYABLE (CFile)
};
