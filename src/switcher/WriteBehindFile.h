#pragma once

// Writes a file on a thread of its own while its producer fills the next block, so a
// download decrypts and writes at the same time.
//
// Threads: one producer thread calls space(), commit(), failed() and finish(); the
// writer thread ("sftp write") alone touches the stream until finish() has joined it.
// The block queues are guarded by lock.

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class WriteBehindFile
{
public:
    /** Takes the open stream, which should write each block straight through (a file
        stream with no buffer of its own), so that a failed write is seen; `blockSize` bytes make a block, `blockCount` blocks are in
        use at most (the producer waits for a free one beyond that). */
    WriteBehindFile (std::unique_ptr<juce::OutputStream> stream, size_t blockSize = 1 << 20, int blockCount = 4);
    /** Drops what is not yet written and waits for the write under way. */
    ~WriteBehindFile();

    /** Returns room for at least `minimum` bytes (at most the block size) in the current
        block and its size in `room`; a block with less room left is queued first, and this
        waits while every block is queued. Null once a write has failed. */
    char* space (size_t minimum, size_t& room);
    /** Counts `bytes` written into the room space() gave. */
    void commit (size_t bytes);
    /** Makes the next committed bytes go to the stream at `position` (those before it keep
        theirs), so one file can be filled in ranges. */
    void seek (juce::int64 position);
    /** Returns true once a write has failed (later blocks are dropped). */
    bool failed() const;
    /** Queues the last block, waits until every block is written and closes the stream;
        returns true when every write succeeded. */
    bool finish();

private:
    struct Block
    {
        juce::MemoryBlock data;
        size_t used = 0;
        /** Where in the stream the block's first byte goes. */
        juce::int64 offset = 0;
    };

    void queueCurrent();
    void run();

    std::unique_ptr<juce::OutputStream> stream;
    const size_t blockSize;
    std::vector<std::unique_ptr<Block>> blocks;
    Block* current = nullptr;
    /** Where the next committed byte goes (producer only). */
    juce::int64 position = 0;

    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Block*> queued, free;
    bool closing = false, dropping = false, writeFailed = false;
    std::thread writer;
};
