#include "sync/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class SystemFileWriter final : public FileWriter
{
public:
    bool write (const juce::File& file, const void* data, size_t numBytes) override
    {
        if (! file.getParentDirectory().createDirectory())
            return false;

        juce::FileOutputStream out (file);
        if (out.failedToOpen())
            return false;

        out.setPosition (0);
        out.truncate();
        if (numBytes > 0 && ! out.write (data, numBytes))
            return false;

        out.flush();
        // The stream's status misses a short write of its buffer (a full disk, a file size
        // limit): only a file of the whole length was written.
        return out.getStatus().wasOk() && file.getSize() == (juce::int64)numBytes;
    }

    bool move (const juce::File& from, const juce::File& to) override
    {
        return from.moveFileTo (to);
    }

    bool remove (const juce::File& file) override
    {
        return file.deleteFile();
    }
};
} // namespace

std::unique_ptr<juce::OutputStream> FileWriter::openForWriting (const juce::File& file, size_t bufferSize)
{
    if (!file.getParentDirectory().createDirectory())
        return nullptr;
    auto out = std::make_unique<juce::FileOutputStream> (file, bufferSize);
    if (out->failedToOpen() || !out->setPosition (0) || !out->truncate().wasOk())
        return nullptr;
    return out;
}

bool FileWriter::sync (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync (fd) == 0;
    return ::close (fd) == 0 && synced;
}

bool FileWriter::writeAtomically (const juce::File& file, const void* data, size_t numBytes, FileAccess access)
{
    const auto temp = file.getSiblingFile (file.getFileName() + ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()));

    if (access == FileAccess::ownerOnly)
    {
        // Made private while still empty, so the secret is never readable by others, not
        // even for a moment; the write then fills it in place and the rename keeps its mode.
        if (!file.getParentDirectory().createDirectory())
            return false;
        const int fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        const bool privateMode = ::fchmod (fd, 0600) == 0;
        ::close (fd);
        if (!privateMode)
        {
            remove (temp);
            return false;
        }
    }

    if (! write (temp, data, numBytes))
    {
        remove (temp);
        return false;
    }

    if (! move (temp, file))
    {
        remove (temp);
        return false;
    }

    return true;
}

bool FileWriter::writeTextAtomically (const juce::File& file, const juce::String& text, FileAccess access)
{
    const auto utf8 = text.toRawUTF8();
    return writeAtomically (file, utf8, text.getNumBytesAsUTF8(), access);
}

FileWriter& FileWriter::system()
{
    static SystemFileWriter writer;
    return writer;
}
