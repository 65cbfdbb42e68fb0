#include "switcher/UploadHelper.h"

#include <libssh2.h>
#include <libssh2_sftp.h>

#include <vector>

namespace
{
/** How long a sender with nothing of its own waits for news of the others' rests. */
constexpr int rangeWaitMs = 20;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

FetchEnd sendRanges (Ssh2ScopedConnection& c, std::unique_ptr<ScopedSftpHandle> remote, const juce::String& remotePath,
                     juce::InputStream& source, TransferRanges& ranges, int sender, bool takeOver, size_t writeSize,
                     const std::function<bool()>& shouldStop, const std::function<void()>& sent)
{
    std::vector<char> block (writeSize);
    bool positioned = remote != nullptr;
    for (;;)
    {
        if (shouldStop())
            return FetchEnd::stopped;
        auto left = ranges.bytesLeft (sender);
        if (left == 0)
        {
            TransferRanges::Range range;
            const auto next = ranges.next (sender, takeOver, nowMs(), range);
            if (next == TransferRanges::Next::done || (next == TransferRanges::Next::wait && !takeOver))
                return FetchEnd::done;
            if (next == TransferRanges::Next::wait)
            {
                ranges.waitForChange (rangeWaitMs);
                continue;
            }
            // A seek would keep the count of bytes acknowledged for the old range: a fresh
            // handle starts the new one clean, and the old one's writes in flight are dropped.
            remote.reset();
            positioned = false;
            continue;
        }
        if (remote == nullptr)
        {
            remote = std::make_unique<ScopedSftpHandle> (c, remotePath, LIBSSH2_FXF_WRITE, 0, LIBSSH2_SFTP_OPENFILE);
            if (!remote->isOpen())
                return FetchEnd::failed;
        }
        const auto position = ranges.positionOf (sender);
        if (!positioned)
        {
            libssh2_sftp_seek64 (remote->get(), position);
            positioned = true;
        }
        if (!source.setPosition ((juce::int64)position))
            return FetchEnd::failed;
        const auto got = source.read (block.data(), (int)std::min<uint64_t> (block.size(), left));
        if (got < 0)
            return FetchEnd::failed;
        if (got == 0)
        {
            ranges.endOfFile (sender);
            continue;
        }
        // The block is written until the switcher has acknowledged all of it, or until
        // another sender has taken what is left of it.
        size_t offset = 0;
        while (offset < (size_t)got && left > 0)
        {
            if (shouldStop())
                return FetchEnd::stopped;
            const auto count = (size_t)std::min<uint64_t> ((size_t)got - offset, left);
            const auto n = libssh2_sftp_write (remote->get(), block.data() + offset, count);
            if (n == LIBSSH2_ERROR_EAGAIN)
            {
                if (c.stalled)
                    return FetchEnd::failed;
                c.waitSocket();
                continue;
            }
            if (n <= 0)
                return FetchEnd::failed;
            ranges.arrived (sender, (uint64_t)n, nowMs());
            offset += (size_t)n;
            left = ranges.bytesLeft (sender);
            sent();
        }
        if (offset < (size_t)got)
        {
            // The range was cut short under its writes: those in flight past its new end
            // must not count for the next range.
            remote.reset();
            positioned = false;
        }
    }
}

UploadHelper::UploadHelper (Job j)
    : SecondConnection ("sftp send", std::move (j.login))
    , job (std::move (j))
{
}

void UploadHelper::transfer (Ssh2ScopedConnection& connection)
{
    // Opened without truncation: the first connection made the file and writes it.
    auto remote = std::make_unique<ScopedSftpHandle> (connection, job.remotePath, LIBSSH2_FXF_WRITE, 0, LIBSSH2_SFTP_OPENFILE);
    TransferRanges::Range range;
    // A part is taken only once the connection can write it; by then the first connection
    // may have sent so much that the rest is not worth sharing.
    const int sender = remote->isOpen() && !threadShouldExit() ? job.ranges->addFetcher (nowMs(), range) : -1;
    if (sender < 0)
        return;
    libssh2_sftp_seek64 (remote->get(), range.start);
    libssh2_session_set_blocking (connection.session, 0);
    sendRanges (
        connection, std::move (remote), job.remotePath, *job.source, *job.ranges, sender, false, job.writeSize, [this]
        { return threadShouldExit(); },
        [] {});
    // Every byte counted was acknowledged by the switcher: its rest, if any, is handed to
    // the first connection.
    job.ranges->stopped (sender);
    job.ranges->written (sender, true);
    libssh2_session_set_blocking (connection.session, 1);
}
