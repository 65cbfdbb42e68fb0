#include "switcher/DownloadHelper.h"

#include <libssh2.h>
#include <libssh2_sftp.h>

namespace
{
/** How long a fetcher with nothing of its own waits for news of the others' rests. */
constexpr int rangeWaitMs = 20;
/** A range's end is met with reads this small: the requests in flight are kept inside. */
constexpr size_t smallestRead = 32768;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

FetchEnd fetchRanges (Ssh2ScopedConnection& c, LIBSSH2_SFTP_HANDLE* handle, WriteBehindFile& sink, TransferRanges& ranges,
                      int fetcher, bool takeOver, size_t readSize, const std::function<bool()>& shouldStop)
{
    for (;;)
    {
        if (shouldStop())
            return FetchEnd::stopped;
        const auto left = ranges.bytesLeft (fetcher);
        if (left == 0)
        {
            TransferRanges::Range range;
            const auto next = ranges.next (fetcher, takeOver, nowMs(), range);
            if (next == TransferRanges::Next::done || (next == TransferRanges::Next::wait && !takeOver))
                return FetchEnd::done;
            if (next == TransferRanges::Next::wait)
            {
                ranges.waitForChange (rangeWaitMs);
                continue;
            }
            // The requests still in flight for the old range are dropped by the seek.
            libssh2_sftp_seek64 (handle, range.start);
            sink.seek ((juce::int64)range.start);
            continue;
        }
        // libssh2 keeps requests in flight for four times the room it is given: near the
        // range's end the room shrinks, so that they ask for little beyond it (bytes that
        // the next range's fetcher brings).
        auto want = readSize;
        if (left != TransferRanges::toEnd)
            want = (size_t)std::min<uint64_t> (readSize, std::max<uint64_t> (left / 4, std::min<uint64_t> (left, smallestRead)));
        size_t room = 0;
        auto* space = sink.space (want, room);
        if (space == nullptr)
            return FetchEnd::failed;
        const auto n = libssh2_sftp_read (handle, space, std::min (room, want));
        if (n == LIBSSH2_ERROR_EAGAIN)
        {
            if (c.stalled)
                return FetchEnd::failed;
            c.waitSocket();
            continue;
        }
        if (n < 0)
            return FetchEnd::failed;
        if (n == 0)
        {
            ranges.endOfFile (fetcher);
            continue;
        }
        sink.commit ((size_t)ranges.arrived (fetcher, (uint64_t)n, nowMs()));
    }
}

DownloadHelper::DownloadHelper (Job j)
    : SecondConnection ("sftp fetch", std::move (j.login))
    , job (std::move (j))
{
}

void DownloadHelper::transfer (Ssh2ScopedConnection& connection)
{
    ScopedSftpHandle remote (connection, job.remotePath, LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);
    TransferRanges::Range range;
    // A part is taken only once the connection can fetch it; by then the first connection
    // may have fetched so much that the rest is not worth sharing.
    const int fetcher = remote.isOpen() && !threadShouldExit() ? job.ranges->addFetcher (nowMs(), range) : -1;
    if (fetcher < 0)
        return;
    WriteBehindFile sink (std::move (job.file), job.writeBlockSize);
    sink.seek ((juce::int64)range.start);
    libssh2_sftp_seek64 (remote.get(), range.start);
    libssh2_session_set_blocking (connection.session, 0);
    fetchRanges (connection, remote.get(), sink, *job.ranges, fetcher, false, job.readSize, [this]
                 { return threadShouldExit(); });
    // Its rest is handed to the first connection at once, before what it brought is
    // written out.
    job.ranges->stopped (fetcher);
    job.ranges->written (fetcher, sink.finish());
    libssh2_session_set_blocking (connection.session, 1);
}
