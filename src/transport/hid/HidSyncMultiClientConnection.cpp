#include "transport/hid/HidSyncMultiClientConnection.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/ReadSyncReport.h"

#include <utility>

namespace
{
// After the console has gone, reads fail at once; this keeps the receive thread from
// spinning until its owner stops the link.
constexpr int unknownDevicePauseMs = 10;
} // namespace

HidSyncMultiClientConnection::HidSyncMultiClientConnection (HidDevices& devices, int id)
    : HidSyncMultiClientConnection (devices, id, Timing{})
{
}

HidSyncMultiClientConnection::HidSyncMultiClientConnection (HidDevices& devices, int id, Timing timingToUse)
    : deviceId (id)
    , hidDevices (devices)
    , timing (timingToUse)
    , transmitThread (*this)
    , receiveThread (*this)
    , assembler (timingToUse.maxMessageLength)
{
    packetiser.onReport = [this] (juce::MemoryBlock report)
    { onReportReady (std::move (report)); };
    assembler.onMessage = [this] (juce::MemoryBlock message)
    { onMessageAssembled (std::move (message)); };
    assembler.onOversized = [this] (uint32_t announced)
    { onOversizedMessage (announced); };
}

HidSyncMultiClientConnection::~HidSyncMultiClientConnection()
{
    // Never killed: a thread may hold a port's lock inside a write (at most 2000 ms).
    dropQueued = true;
    endThreads (-1);
    cancelPendingUpdate();
}

void HidSyncMultiClientConnection::endThreads (int timeoutMs)
{
    receiveThread.signalThreadShouldExit();
    transmitThread.signalThreadShouldExit();
    receiveThread.notify();
    transmitThread.notify();

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    const auto remaining = [&]
    {
        return timeoutMs < 0 ? -1 : (int)juce::jmax (0.0, deadline - juce::Time::getMillisecondCounterHiRes());
    };

    receiveThread.waitForThreadToExit (remaining());
    transmitThread.waitForThreadToExit (remaining());
}

bool HidSyncMultiClientConnection::waitUntilSent (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (reportsToSend.size() > 0 || transmitting)
    {
        if (transmitThread.threadShouldExit() || !transmitThread.isThreadRunning() || juce::Time::getMillisecondCounterHiRes() >= deadline)
            return reportsToSend.size() == 0 && !transmitting;

        juce::Thread::sleep (1);
    }
    return true;
}

bool HidSyncMultiClientConnection::areThreadsRunning() const
{
    return transmitThread.isThreadRunning() || receiveThread.isThreadRunning();
}

void HidSyncMultiClientConnection::send (const juce::MemoryBlock& message)
{
    packetiser.write (message);
}

bool HidSyncMultiClientConnection::start()
{
    // Threads of an earlier run that were told to exit may still be inside a read or a
    // write; the framework would not start them again, leaving a link without threads.
    if (areThreadsRunning())
    {
        endPreviousRun();
        endThreads (timing.previousRunEndWaitMs);

        if (areThreadsRunning())
        {
            juce::Logger::writeToLog ("HID sync " + juce::String (deviceId) + ": the previous threads did not end; not started");
            return false;
        }
    }

    assembler.reset();
    fullStateAskedAgain = false;
    receivedReports.clear();
    reportsToSend.clear();
    dropQueued = false;

    transmitThread.startThread (juce::Thread::Priority::high);
    receiveThread.startThread (juce::Thread::Priority::high);
    started = true;

    if (auto callback = connected)
        callback();

    return true;
}

void HidSyncMultiClientConnection::endPreviousRun()
{
    dropQueued = true;
    receiveThread.signalThreadShouldExit();
    transmitThread.signalThreadShouldExit();
    receiveThread.notify();
    transmitThread.notify();
}

void HidSyncMultiClientConnection::stop()
{
    transmitThread.signalThreadShouldExit();
    transmitThread.notify();
    receiveThread.signalThreadShouldExit();
    receiveThread.notify();
    cancelPendingUpdate();

    // Only a link that was up is reported down: the client takes any report as the loss of
    // its active connection, which may be another console's by now.
    if (!std::exchange (started, false))
        return;

    if (auto callback = disconnected)
        callback();
}

void HidSyncMultiClientConnection::onReportReady (juce::MemoryBlock report)
{
    if (report.getSize() != SyncReportFormat::reportSize || !hidDevices.getDeviceInfo (deviceId).has_value())
        return;

    reportsToSend.push (std::move (report));
    transmitThread.notify();
}

void HidSyncMultiClientConnection::handleAsyncUpdate()
{
    while (started)
    {
        auto report = receivedReports.pop();
        if (!report.has_value())
            break;

        assembler.addReport (*report);
    }
}

void HidSyncMultiClientConnection::onMessageAssembled (juce::MemoryBlock message)
{
    fullStateAskedAgain = false;

    if (auto callback = messageReceived)
        callback (message);
    else
        ++unheardMessages;
}

void HidSyncMultiClientConnection::onOversizedMessage (uint32_t announcedLength)
{
    ++oversizedMessages;
    juce::Logger::writeToLog ("HID sync " + juce::String (deviceId) + ": dropped a message announced as " + juce::String (announcedLength) + " bytes");

    // Whatever follows is out of step; the whole state puts the mirror right again. Asked
    // once until a message gets through, so a stream of garbage cannot flood the console.
    if (messageReceived != nullptr && !fullStateAskedAgain)
    {
        fullStateAskedAgain = true;
        packetiser.write (fullStateRequestMessage());
    }
}

HidSyncMultiClientConnection::TransmitThread::TransmitThread (HidSyncMultiClientConnection& owner)
    : juce::Thread ("HidSyncTxThread")
    , connection (owner)
{
}

void HidSyncMultiClientConnection::TransmitThread::run()
{
    while (!threadShouldExit())
    {
        // Raised before the queue is looked at, so a waiter never sees an empty queue while
        // a report taken from it is still being written.
        connection.transmitting = true;
        writeNextReport();
        connection.transmitting = false;

        wait (connection.timing.transmitWaitMs);
    }
    // Stopped: what was queued before still reaches the console, one report after the other.
    connection.transmitting = true;
    while (!connection.dropQueued && writeNextReport())
    {
    }
    connection.transmitting = false;
}

bool HidSyncMultiClientConnection::TransmitThread::writeNextReport()
{
    auto report = connection.reportsToSend.pop();
    if (!report)
        return false;
    // A report that cannot be written is lost; the rest of its message still goes.
    connection.hidDevices.write (connection.deviceId, SyncReportFormat::outputReportId,
                                 static_cast<const uint8_t*> (report->getData()), (uint16_t)report->getSize());
    return true;
}

HidSyncMultiClientConnection::ReceiveThread::ReceiveThread (HidSyncMultiClientConnection& owner)
    : juce::Thread ("HidSyncRxThread")
    , connection (owner)
{
}

void HidSyncMultiClientConnection::ReceiveThread::run()
{
    juce::MemoryBlock buffer;

    while (!threadShouldExit())
    {
        if (buffer.getSize() != SyncReportFormat::reportSize)
            buffer.setSize (SyncReportFormat::reportSize, true);

        if (readSyncReport (static_cast<uint8_t*> (buffer.getData()), connection.deviceId, connection.hidDevices, connection.timing.receiveWindowMs))
        {
            connection.receivedReports.push (std::move (buffer));
            buffer = {};
            connection.triggerAsyncUpdate();
        }
        else if (!connection.hidDevices.getDeviceInfo (connection.deviceId).has_value())
        {
            wait (unknownDevicePauseMs);
        }
    }
}
