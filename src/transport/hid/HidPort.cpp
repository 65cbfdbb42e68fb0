/*
 * Moves input reports from a reader thread to consumers by passing around indices into a fixed
 * pool of buffers. An index sits in freeBuffers, in filledBuffers, or with the one thread filling
 * or copying that buffer. queueLock guards the moves between them, while device reads and copies
 * run outside it. Closing the port and losing the device both set a flag and signal dataReady, so
 * waiting consumers wake at once.
 */
#include "transport/hid/HidPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <pthread.h>

HidPort::HidPort (HidBackend& backend, const HidDeviceInfo& info)
{
    connection = backend.open (info.path, openAccess);
    if (connection == nullptr)
        return;

    outputReportLength = connection->outputReportLength();
    if (outputReportLength > maxReportLength)
        outputReportLength = 0;
    inputReportLength = connection->inputReportLength();
    // A declared length of 0 gives 65-byte buffers, and one of 20000 is cut to 16385.
    bufferSize = inputReportLength > 0 ? std::min (inputReportLength, maxReportLength) : fallbackInputReportLength;

    constexpr int poolSize = maxWaitingReports + 1; // one more is always held by the pending read
    // One block holds all buffers, and buffer i starts at i * bufferSize: with 65-byte reports,
    // 225 * 65 = 14625 bytes.
    pool.assign ((size_t)poolSize * bufferSize, 0);
    lengths.assign ((size_t)poolSize, 0);
    for (int i = 0; i < poolSize; ++i)
        freeBuffers.push_back (i);
    writeBuffer.reserve (outputReportLength);

    // Started last, because the loop uses the connection, pool and queues at once.
    reader = std::thread ([this]
                          {
                              // Named for the idle and profile listings (at most 15 characters).
                              ::pthread_setname_np (::pthread_self(), "HID Reader");
                              readerLoop(); });
}

HidPort::~HidPort()
{
    close();
}

void HidPort::close()
{
    const std::lock_guard<std::mutex> guard (closeLock);
    if (connection == nullptr)
        return;

    {
        // Set under queueLock, so a consumer that has just tested closed is already waiting when
        // the notification comes.
        const std::lock_guard<std::mutex> q (queueLock);
        closed = true;
    }
    dataReady.notify_all();
    // The reader may be blocked in readReport, so the cancel must precede the join. The connection
    // itself is kept, since a writer may still be using it.
    connection->cancel();
    if (reader.joinable())
        reader.join();
}

int HidPort::takeBufferForReading()
{
    const std::lock_guard<std::mutex> q (queueLock);
    // With 224 reports waiting and one just filled, all 225 buffers are in filledBuffers, so the
    // front one is reused and its report is lost.
    std::deque<int>& from = !freeBuffers.empty() ? freeBuffers : filledBuffers; // full: drop the oldest
    if (from.empty())
        return -1;
    const int index = from.front();
    from.pop_front();
    return index;
}

void HidPort::readerLoop()
{
    while (!closed.load())
    {
        const int index = takeBufferForReading();
        if (index < 0)
            return; // cannot happen while the pool is larger than what consumers hold

        size_t received = 0;
        const auto result = connection->readReport (pool.data() + (size_t)index * bufferSize, bufferSize, received, -1);

        {
            const std::lock_guard<std::mutex> q (queueLock);
            if (result == HidIoResult::ok)
            {
                // Stored before the index is queued and under the same lock, so the consumer that
                // pops the index sees the matching length.
                lengths[(size_t)index] = (uint32_t)received;
                filledBuffers.push_back (index);
            }
            else
            {
                // A read without a report returns its buffer, otherwise each time-out would shrink
                // the pool.
                freeBuffers.push_back (index);
            }
        }

        if (result == HidIoResult::ok)
            dataReady.notify_one();
        else if (result != HidIoResult::timedOut)
        {
            noteResult (result);
            return; // cancelled, or the device is gone: no more reports will come
        }
    }
}

bool HidPort::takeReport (uint8_t* destination, size_t requested, int timeoutMs, uint8_t& reportId)
{
    const std::lock_guard<std::mutex> consumer (readLock);

    for (;;)
    {
        std::unique_lock<std::mutex> q (queueLock);
        if (filledBuffers.empty())
        {
            // Tested only once the queue is empty, so reports received before the device was lost
            // are still handed out.
            if (closed.load() || lost.load())
                return false;
            // Every wait starts a full time-out again, as each report wakes one consumer.
            if (!dataReady.wait_for (q, std::chrono::milliseconds (std::max (0, timeoutMs)),
                                     [this]
                                     { return !filledBuffers.empty() || closed.load() || lost.load(); }))
                return false;
            continue;
        }

        const int index = filledBuffers.front();
        filledBuffers.pop_front();
        q.unlock();

        // The buffer is ours alone now: neither queue holds it, so the reader cannot reuse it.
        const uint32_t length = lengths[(size_t)index];
        const uint8_t* report = pool.data() + (size_t)index * bufferSize;
        const bool taken = length >= 2; // a report id alone carries nothing: skip it
        if (taken)
        {
            reportId = report[0];
            // A 65-byte report with 255 requested copies 64 bytes; the rest of destination is left
            // untouched.
            std::memcpy (destination, report + 1, std::min<size_t> (length - 1, requested));
        }

        q.lock();
        freeBuffers.push_back (index);
        if (taken)
            return true;
    }
}

bool HidPort::readInputReport (uint8_t* destination, size_t requested, int timeoutMs)
{
    uint8_t reportId = 0;
    return takeReport (destination, requested, timeoutMs, reportId);
}

uint8_t HidPort::readNextReport (uint8_t* destination, int timeoutMs)
{
    uint8_t reportId = 0;
    return takeReport (destination, 255, timeoutMs, reportId) ? reportId : (uint8_t)255;
}

bool HidPort::writeReport (uint8_t reportId, const uint8_t* data, size_t length, int timeoutMs)
{
    const std::lock_guard<std::mutex> writer (writeLock);

    const size_t n = outputReportLength;
    // The test for 0 must come before n - 1, which would wrap to a huge value. With n = 65, up to
    // 64 data bytes fit.
    if (!isOpen() || n == 0 || length > n - 1)
        return false;

    // Clears the whole buffer, so no bytes of an earlier, longer report go out as padding.
    writeBuffer.assign (n, 0);
    writeBuffer[0] = reportId;
    if (length > 0)
        std::memcpy (writeBuffer.data() + 1, data, length);

    const auto result = connection->writeReport (writeBuffer.data(), n, timeoutMs);
    noteResult (result);
    return result == HidIoResult::ok;
}

void HidPort::noteResult (HidIoResult result)
{
    // The reader and a writer may both find the device gone; the exchange lets only the first wake
    // the consumers. Other results leave the port usable.
    if (result != HidIoResult::gone || lost.exchange (true))
        return;
    {
        // Under the queue lock, so a consumer between its look and its wait is not missed.
        const std::lock_guard<std::mutex> q (queueLock);
    }
    dataReady.notify_all();
}
