/*
 * Moves blocks in a circle between the producer and one writer thread: free, then current while
 * space() and commit() fill it, then queued, then free again once run() has dealt with it. Each
 * block carries its own stream offset, so seek() needs no word with the writer. The producer alone
 * uses current and position, without the lock; the queues and flags are shared under it.
 */
#include "switcher/WriteBehindFile.h"

#include <pthread.h>

WriteBehindFile::WriteBehindFile (std::unique_ptr<juce::OutputStream> s, size_t size, int count)
    : stream (std::move (s))
    , blockSize (size)
    , position (stream->getPosition())
{
    for (int i = 0; i < count; ++i)
    {
        auto block = std::make_unique<Block>();
        block->data.setSize (blockSize);
        free.push_back (block.get());
        blocks.push_back (std::move (block));
    }
    // Started last, when every block is in place.
    writer = std::thread ([this]
                          {
                              ::pthread_setname_np (::pthread_self(), "sftp write");
                              run(); });
}

WriteBehindFile::~WriteBehindFile()
{
    {
        std::lock_guard<std::mutex> l (lock);
        // With dropping set the writer still empties the queue but writes nothing more.
        closing = dropping = true;
    }
    changed.notify_all();
    if (writer.joinable())
        writer.join();
}

char* WriteBehindFile::space (size_t minimum, size_t& room)
{
    minimum = std::min (minimum, blockSize);
    // A block may go out part full: with 1000 bytes a block, 900 used and a minimum of 200, it is
    // queued with 900 and a fresh one is taken.
    if (current != nullptr && blockSize - current->used < minimum)
        queueCurrent();
    if (current == nullptr)
    {
        std::unique_lock<std::mutex> l (lock);
        changed.wait (l, [this]
                      { return !free.empty() || writeFailed; });
        // Tested only when a new block is needed, so a failure may show here some commits after it
        // happened.
        if (writeFailed)
            return nullptr;
        current = free.front();
        free.pop_front();
        current->used = 0;
        current->offset = position;
    }
    room = blockSize - current->used;
    return static_cast<char*> (current->data.getData()) + current->used;
}

void WriteBehindFile::commit (size_t bytes)
{
    jassert (current != nullptr && current->used + bytes <= blockSize);
    current->used += bytes;
    position += (juce::int64)bytes;
    if (current->used == blockSize)
        queueCurrent();
}

void WriteBehindFile::seek (juce::int64 newPosition)
{
    if (newPosition == position)
        return;
    // Bytes already committed keep the old offset in their own block; an empty block is simply
    // given the new one.
    if (current != nullptr && current->used > 0)
        queueCurrent();
    else if (current != nullptr)
        current->offset = newPosition;
    position = newPosition;
}

bool WriteBehindFile::failed() const
{
    std::lock_guard<std::mutex> l (lock);
    return writeFailed;
}

bool WriteBehindFile::finish()
{
    if (current != nullptr && current->used > 0)
        queueCurrent();
    {
        std::lock_guard<std::mutex> l (lock);
        // Without dropping, run() returns only once the queue is empty, so all blocks are handled
        // before the join.
        closing = true;
    }
    changed.notify_all();
    if (writer.joinable())
        writer.join();
    stream.reset();
    return !writeFailed;
}

void WriteBehindFile::queueCurrent()
{
    {
        std::lock_guard<std::mutex> l (lock);
        queued.push_back (current);
    }
    current = nullptr;
    changed.notify_all();
}

void WriteBehindFile::run()
{
    for (;;)
    {
        Block* block = nullptr;
        bool drop = false;
        {
            std::unique_lock<std::mutex> l (lock);
            changed.wait (l, [this]
                          { return !queued.empty() || closing; });
            if (queued.empty())
                return;
            block = queued.front();
            queued.pop_front();
            drop = dropping || writeFailed;
        }
        // Done outside the lock, so the producer can fill another block during a slow write.
        const bool ok = drop || ((block->offset == stream->getPosition() || stream->setPosition (block->offset)) && stream->write (block->data.getData(), block->used));
        {
            std::lock_guard<std::mutex> l (lock);
            if (!ok)
                writeFailed = true;
            // Returned after a failure too, and the producer is woken either way, so it cannot
            // wait forever in space().
            free.push_back (block);
        }
        changed.notify_all();
    }
}
