#pragma once

#include "transport/hid/HidBackend.h"
#include "transport/hid/HidDeviceInfo.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** One opened HID interface with a reader thread of its own that collects input reports
    continuously, in arrival order, whether or not anybody is reading; consumers take them
    one at a time, oldest first. Only the registry creates and uses ports.

    Reports wait in a fixed pool of buffers sized from the interface's input report length;
    when the pool is full the oldest waiting report is dropped in favour of new input.
    Reads (one consumer at a time) and writes (one writer at a time) each have a lock of
    their own, so a slow write never holds up a read of the same port, nor anything else. */
class HidPort
{
public:
    /** Number of received reports that may wait for a consumer. */
    static constexpr int maxWaitingReports = 224;
    /** Longest report a port accepts, report id included: hidraw's largest (16 KiB) plus
        the id. A descriptor declaring more is not believed, so it cannot make the port
        allocate without bound; such an interface gets no writes. */
    static constexpr uint32_t maxReportLength = 16384 + 1;
    /** Buffer size used when the interface does not say how long its input reports are. */
    static constexpr uint32_t fallbackInputReportLength = 65;

    /** Opens the interface and starts reading; never fails visibly (see isOpen()). */
    HidPort (HidBackend& backend, const HidDeviceInfo& info);

    /** Stops the reader, cancels any call in progress and closes the interface. */
    ~HidPort();

    HidPort (const HidPort&) = delete;
    HidPort& operator= (const HidPort&) = delete;

    /** Returns true when the interface was opened and has not been closed since. */
    bool isOpen() const { return connection != nullptr && !closed.load(); }

    /** Returns true once a read or a write found the device unplugged: no report arrives
        after that, so consumers that find nothing waiting are let go at once. */
    bool hasLostDevice() const { return lost.load(); }

    /** How opening the interface went: allowed when it was opened, else why not. */
    HidAccess openAccess = HidAccess::failed;

    /** Output report length in bytes, report id included; 0 when unknown, so writes fail. */
    uint32_t outputReportLength = 0;

    /** Input report length in bytes, report id included, as the buffers are sized. */
    uint32_t inputReportLength = 0;

    /** Number of openers; kept by the registry under its map lock. */
    int openCount = 0;

    /** Takes the oldest received report of at least 2 bytes and copies at most requested of
        the bytes that follow its report id; waits up to timeoutMs each time the queue is
        empty. Returns false when nothing arrived in time or the port is closed. */
    bool readInputReport (uint8_t* destination, size_t requested, int timeoutMs);

    /** Takes the oldest received report, copies at most 255 of the bytes after its report
        id and returns the report id; 255 when nothing arrived within timeoutMs. */
    uint8_t readNextReport (uint8_t* destination, int timeoutMs = 2);

    /** Writes one output report of outputReportLength bytes: the report id, the data, zero
        padding. False when the length is 0, the data do not fit, the port is closed, or the
        write fails or does not finish within timeoutMs. */
    bool writeReport (uint8_t reportId, const uint8_t* data, size_t length, int timeoutMs);

    /** Cancels the I/O in progress, stops the reader and wakes waiting consumers; every
        later call fails. Safe to call more than once and from any thread. */
    void close();

    /** Returns the bytes this port holds for its buffers. */
    size_t bufferMemoryBytes() const { return pool.capacity() + writeBuffer.capacity(); }

private:
    void readerLoop();
    int takeBufferForReading();
    bool takeReport (uint8_t* destination, size_t requested, int timeoutMs, uint8_t& reportId);

    void noteResult (HidIoResult result);

    std::unique_ptr<HidConnection> connection;
    std::atomic<bool> closed{false};
    std::atomic<bool> lost{false};

    uint32_t bufferSize = 0;
    std::vector<uint8_t> pool;     // maxWaitingReports + 1 buffers of bufferSize bytes
    std::vector<uint32_t> lengths; // bytes received per buffer
    std::deque<int> filledBuffers; // oldest at the front
    std::deque<int> freeBuffers;
    std::mutex queueLock; // guards both queues; never held while waiting or copying
    std::condition_variable dataReady;

    std::mutex readLock;  // one consumer at a time
    std::mutex writeLock; // one writer at a time; guards writeBuffer
    std::vector<uint8_t> writeBuffer;

    std::mutex closeLock;
    std::thread reader;
};
