#pragma once

// A large download fetched over two connections at once: a single session's ciphering runs
// on one core and bounds its speed, so a second connection to the same switcher, on a
// thread of its own, fetches part of the file into the same temporary file at its offset.
// The task's own connection takes over whatever the second one leaves.
//
// Threads: a DownloadHelper is made, stopped and destroyed by the download's thread; its
// run ("sftp fetch") alone uses its connection and its writer; cancel() may come from any
// thread. What the two share is the TransferRanges, which locks itself.

#include "switcher/SecondConnection.h"
#include "switcher/Ssh2ScopedConnection.h"
#include "switcher/TransferRanges.h"
#include "switcher/WriteBehindFile.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

struct _LIBSSH2_SFTP_HANDLE;

/** Fetches the fetcher's ranges of the open remote file into the sink on a non-blocking
    session, taking the next range from `ranges` each time one is done, until none is left
    for it; `takeOver` as in TransferRanges::next (a fetcher that may take over also waits
    for the others' small rests). Reads ask for at most `readSize` bytes; `shouldStop` is
    asked between reads. */
FetchEnd fetchRanges (Ssh2ScopedConnection& connection, _LIBSSH2_SFTP_HANDLE* handle, WriteBehindFile& sink, TransferRanges& ranges,
                      int fetcher, bool takeOver, size_t readSize, const std::function<bool()>& shouldStop);

class DownloadHelper final : public SecondConnection
{
public:
    /** What the second connection needs: where to log in, the file and its ranges. */
    struct Job
    {
        Login login;
        juce::String remotePath;
        /** The temporary file the download is written to, opened for this helper. */
        std::unique_ptr<juce::OutputStream> file;
        std::shared_ptr<TransferRanges> ranges;
        size_t readSize = 1 << 18;
        size_t writeBlockSize = 1 << 20;
    };

    explicit DownloadHelper (Job job);

private:
    void transfer (Ssh2ScopedConnection& connection) override;
    void releaseFiles() override { job.file.reset(); }

    Job job;

    JUCE_DECLARE_NON_COPYABLE (DownloadHelper)
};
