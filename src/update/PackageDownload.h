#pragma once

// One package fetched into a file on a thread of its own, polled by its owner. Every address
// on the way, the first and each redirect, must be one the update service's rules allow; the
// file receives only the body of a 200 answer.
//
// Threads: created, polled and deleted by one owner thread; the transfer runs on the
// download's own thread. Deleting the download stops the transfer and waits a bounded time
// for it; one that does not end in time is let go (sync/RetiredThreads.h).

#include <juce_core/juce_core.h>

#include <memory>

class PackageDownload
{
public:
    /** The longest wait for a connection. */
    static constexpr int connectTimeoutMs = 10000;
    /** The largest package accepted; a longer body ends the transfer with an error. */
    static constexpr juce::int64 maxPackageBytes = juce::int64 (2) << 30;

    /** Starts fetching `url` into `target`, which is created anew (a file there is replaced).
        Returns nothing when the address may not be fetched or the file cannot be written. */
    static std::unique_ptr<PackageDownload> start (const juce::String& url, const juce::File& target);

    ~PackageDownload();

    /** Returns true once the transfer has ended, with or without success. */
    bool isFinished() const;
    /** Returns true when the transfer ended without the whole body of a 200 answer in the file
        (no answer, another status, a body shorter than announced, a refused redirect, a
        failed write). Valid once finished. */
    bool hadError() const;
    /** Returns the status of the last answer; 0 before there is one. */
    int statusCode() const;
    /** Returns the bytes of the body written so far. */
    juce::int64 getLengthDownloaded() const;
    /** Returns the announced length of the body; -1 while unknown or when not announced. */
    juce::int64 getTotalLength() const;

private:
    struct Transfer;
    explicit PackageDownload (std::unique_ptr<Transfer>);
    std::unique_ptr<Transfer> transfer;

    JUCE_DECLARE_NON_COPYABLE (PackageDownload)
};
