#pragma once

// A large upload sent over two connections at once: a single session's ciphering runs on
// one core and bounds its speed, so a second connection to the same switcher, on a thread
// of its own, opens the file the task's own connection created and writes part of it at its
// offset. The task's own connection takes over whatever the second one leaves.
//
// Threads: an UploadHelper is made, stopped and destroyed by the upload's thread; its run
// ("sftp send") alone uses its connection and its local file; cancel() may come from any
// thread. What the two share is the TransferRanges, which locks itself.

#include "switcher/SecondConnection.h"
#include "switcher/Ssh2ScopedConnection.h"
#include "switcher/TransferRanges.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Sends the sender's ranges of the local file to the remote file on a non-blocking session,
    taking the next range from `ranges` each time one is done, until none is left for it;
    `takeOver` as in TransferRanges::next. `first` is an open handle on the remote file for
    the first range (or null); each later range is written through a handle of its own,
    opened without truncation, so that writes still in flight for the old one never count
    for the new. Only bytes the switcher acknowledged count. Writes are at most `writeSize`
    bytes; `shouldStop` is asked between writes, `sent` after each. */
FetchEnd sendRanges (Ssh2ScopedConnection& connection, std::unique_ptr<ScopedSftpHandle> first, const juce::String& remotePath,
                     juce::InputStream& source, TransferRanges& ranges, int sender, bool takeOver, size_t writeSize,
                     const std::function<bool()>& shouldStop, const std::function<void()>& sent);

class UploadHelper final : public SecondConnection
{
public:
    /** What the second connection needs: where to log in, the files and their ranges. */
    struct Job
    {
        Login login;
        /** The remote file, already made by the task's own connection. */
        juce::String remotePath;
        /** The local file being sent, opened for this helper. */
        std::unique_ptr<juce::InputStream> source;
        std::shared_ptr<TransferRanges> ranges;
        size_t writeSize = 1 << 20;
    };

    explicit UploadHelper (Job job);

private:
    void transfer (Ssh2ScopedConnection& connection) override;
    void releaseFiles() override { job.source.reset(); }

    Job job;

    JUCE_DECLARE_NON_COPYABLE (UploadHelper)
};
