#pragma once

#include "sync/Clock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

class HidDevices;

/** Results of a request-and-reply exchange with a unit. */
namespace HidTransactionResult
{
/** The request was written and, when a reply was asked for, a matching one arrived. */
constexpr int success = 0;
/** The request could not be written. */
constexpr int writeFailed = 1;
/** No matching reply arrived in time, or the device went away while waiting. */
constexpr int noReply = 2;
} // namespace HidTransactionResult

/** While one lives, the exchanges made on its thread give up once its flag is set: a reply
    wait ends at once (no reply) and no further request is written (write failed). Work done
    for an object that is going thus never waits for a unit that has gone quiet. Scopes nest;
    the flag must outlive the scope. */
class AbandonableExchanges
{
public:
    /** Makes the calling thread's exchanges give up once abandon is set. */
    explicit AbandonableExchanges (const std::atomic<bool>& abandon);
    ~AbandonableExchanges();

    AbandonableExchanges (const AbandonableExchanges&) = delete;
    AbandonableExchanges& operator= (const AbandonableExchanges&) = delete;

    /** Whether the calling thread's exchanges are to give up now. */
    static bool areAbandoned();

private:
    const std::atomic<bool>& flag;
    const AbandonableExchanges* const outer;
};

/** While one lives, each exchange begun on its thread first lets the unit's other requests go:
    it waits until othersWaiting returns false before it takes the unit's transaction lock, and
    gives up unwritten (write failed) if they still wait after hidTransactionLockWaitMs, or once
    its exchanges are abandoned. A poll thus lets the requests queued for its unit meanwhile go
    before its next exchange, instead of taking the lock again at once after each of its waits
    (a lock is not handed over in order: the waiter nearly always loses). Scopes nest; any
    scope's othersWaiting counts. othersWaiting is called on the scope's thread, often. */
class ExchangesGiveWay
{
public:
    /** Makes the calling thread's exchanges wait while othersWaiting returns true. */
    explicit ExchangesGiveWay (std::function<bool()> othersWaiting);
    ~ExchangesGiveWay();

    ExchangesGiveWay (const ExchangesGiveWay&) = delete;
    ExchangesGiveWay& operator= (const ExchangesGiveWay&) = delete;

    /** Whether an exchange begun on the calling thread now is to wait for others. */
    static bool othersWait();

private:
    const std::function<bool()> othersWaiting;
    const ExchangesGiveWay* const outer;
};

/** Runs one tick of a unit's poll: not at all while requestsWaiting returns true (the requests
    queued for the unit go first), else with its exchanges giving way to requests queued while
    it runs (ExchangesGiveWay) and given up once going is set (AbandonableExchanges). */
void runPollTick (const std::atomic<bool>& going, const std::function<bool()>& requestsWaiting,
                  const std::function<void()>& tick);

/** The longest reply a wait copies: the data bytes of one input report. */
constexpr size_t maxHidReplyLength = 255;

/** The longest an exchange waits for another one with the same device to end before it gives
    up unwritten: longer than one whole exchange of the program (a write of up to 2000 ms and a
    reply wait of 2000 ms). */
constexpr uint32_t hidTransactionLockWaitMs = 4500;

/** Takes a device's transaction lock for exchanges made by hand (an updater's transfer),
    waiting for it as hidTransact does: at most hidTransactionLockWaitMs, less once this
    thread's exchanges are abandoned. Returns whether it was taken (transaction then owns it). */
bool takeHidTransactionLock (std::unique_lock<std::mutex>& transaction);

/** Writes a request as output report reportId and, when expectReply, waits up to timeoutMs
    for an input report whose first data byte is replyKey, copying its data bytes into reply
    (at most replyLength, itself clamped to 255; the buffer is zeroed first). Holds the
    device's transaction lock for the whole exchange, so no two exchanges with one device
    ever interleave, while other devices' exchanges go on; waits for that lock at most
    hidTransactionLockWaitMs (write failed then). Returns a HidTransactionResult
    value; never throws. */
int hidTransact (uint8_t reportId, uint8_t replyKey, const uint8_t* request, uint16_t requestLength,
                 uint8_t* reply, size_t replyLength, int deviceId, HidDevices& devices,
                 bool expectReply, uint32_t timeoutMs, Clock& clock = Clock::system());

/** Like hidTransact, for units that answer a request on the report id it was written on and
    reuse first bytes across their report ids (the USB microphones and interfaces: parameter
    id 1 and processing block 1 both answer with 1). Reports still queued when the request is
    written are dropped first, as none of them can answer it (a reply that came after its
    wait gave up, or one to another thread's request); then only an input report of reportId
    whose first data byte is replyKey is taken as the reply. */
int hidTransactOnReport (uint8_t reportId, uint8_t replyKey, const uint8_t* request, uint16_t requestLength,
                         uint8_t* reply, size_t replyLength, int deviceId, HidDevices& devices,
                         bool expectReply, uint32_t timeoutMs, Clock& clock = Clock::system());

/** Waits up to timeoutMs for an input report whose first data byte is wanted, copying at
    most bufferLength (clamped to 255) of its data bytes into buffer. Reports that do not
    match are consumed and dropped. Returns false at the time-out, at once for a time-out
    of 0, and as soon as the registry no longer knows the device or knows it unplugged
    (HidDevices::hasLostDevice). The time-out is read from clock. */
bool hidWaitForReport (uint8_t wanted, uint8_t* buffer, size_t bufferLength, int deviceId,
                       HidDevices& devices, uint32_t timeoutMs, Clock& clock = Clock::system());

/** Waits like hidWaitForReport for the first input report of any kind. */
bool hidWaitForAnyReport (uint8_t* buffer, size_t bufferLength, int deviceId, HidDevices& devices, uint32_t timeoutMs,
                          Clock& clock = Clock::system());

/** Asks a unit to restart: output report 1 with {81, 1 (0 when the flag is set), six zeros},
    written under the device's transaction lock (waited for as hidTransact does) while holding a lease. Returns whether it was written. */
bool sendRestartCommand (HidDevices& devices, int deviceId, bool flag);
