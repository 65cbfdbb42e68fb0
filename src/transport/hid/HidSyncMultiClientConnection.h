#pragma once

#include "sync/SyncMultiClient.h"
#include "transport/hid/SyncReportAssembler.h"
#include "transport/hid/SyncReportPacketiser.h"
#include "transport/hid/SyncReportQueue.h"

#include <juce_events/juce_events.h>

#include <atomic>

class HidDevices;

/** Carries a console's sync messages between a SyncMultiClient and the console's USB HID
    interface: outgoing messages are cut into output reports 3 on the caller's (message)
    thread and written by "HidSyncTxThread"; input reports 4 are read by "HidSyncRxThread"
    and joined into whole messages on the message thread (see SyncReportFormat).

    One connection exists per console device id and lives as long as the SyncMultiClient
    that holds it; the console device object starts and stops it. start, stop, send and the
    joining run on the message thread; the two threads touch only the two report queues and
    the registry. */
class HidSyncMultiClientConnection : public SyncMultiClient::Connection, public juce::AsyncUpdater
{
public:
    /** Waits that the protocol fixes, as parameters so tests can run them quickly. */
    struct Timing
    {
        /** How long the transmit thread sleeps between passes unless woken: one report is
            written per pass, so a burst drains one report per wait after the first wake-ups. */
        int transmitWaitMs = 100;
        /** The receive thread's read window (readSyncReport). */
        int receiveWindowMs = 10;
        /** How long start waits for the threads of an earlier run to end: longer than one
            write may take (HidDevices::defaultWriteTimeoutMs) plus one read window. */
        int previousRunEndWaitMs = 2500;
        /** Largest incoming message accepted. */
        size_t maxMessageLength = SyncReportAssembler::defaultMaxMessageLength;
    };

    /** Builds the connection for one console; nothing runs and the device is not opened
        (the console object holds its own lease). */
    HidSyncMultiClientConnection (HidDevices& devices, int deviceId, Timing timing);

    /** Builds the connection with the protocol's own waits. */
    HidSyncMultiClientConnection (HidDevices& devices, int deviceId);

    /** Tells both threads to exit and waits for them without ever killing one (a thread may
        be inside a write of up to 2000 ms, holding the port's write lock); drops any queued
        reports. */
    ~HidSyncMultiClientConnection() override;

    /** The registry id of the console. */
    const int deviceId;

    /** The registry that owns the open device. */
    HidDevices& hidDevices;

    /** Cuts the message into output reports and queues them for the transmit thread. */
    void send (const juce::MemoryBlock& message) override;

    /** Resets the assembler, empties both queues, starts the transmit then the receive
        thread and reports the link up through the connected callable. Threads of an
        earlier run are told to exit and waited for first; if they do not end within
        Timing::previousRunEndWaitMs nothing is started and false is returned. A caller that
        must not wait tells the earlier run to end (endPreviousRun) and starts once
        areThreadsRunning() is false. */
    bool start();

    /** Tells the threads of an earlier run to exit without waiting for them and drops what
        they still had to write: it belongs to a link that is gone. */
    void endPreviousRun();

    /** Tells both threads to exit (without waiting), cancels a pending join and, when the
        link was started, reports it down through the disconnected callable. The reports
        already queued still go out (a change the user made just before the page went is
        not lost), unless the link is started again or destroyed first. */
    void stop();

    /** Waits up to timeoutMs until the transmit thread has written every queued report;
        false when reports are left (or the thread no longer runs). Any thread but the
        transmit thread. */
    bool waitUntilSent (int timeoutMs) override;

    /** Returns true between start and stop. */
    bool isStarted() const noexcept { return started; }

    /** Returns true while either thread runs (also while a stopped one is still ending). */
    bool areThreadsRunning() const;

    /** Joins every received report, delivering whole messages to messageReceived. */
    void handleAsyncUpdate() override;

    /** Queues one report for the transmit thread when the console is still known and the
        report is exactly 255 bytes; otherwise drops it. */
    void onReportReady (juce::MemoryBlock report);

    /** Passes a whole message to messageReceived when installed (active connection only). */
    void onMessageAssembled (juce::MemoryBlock message);

    /** Returns the number of incoming messages dropped for being over the length limit. */
    int getOversizedMessageCount() const noexcept { return oversizedMessages; }

    /** Returns the number of whole incoming messages dropped because no client listened. */
    int getUnheardMessageCount() const noexcept { return unheardMessages; }

    /** Reports read by the receive thread, waiting to be joined. */
    SyncReportQueue receivedReports;

    /** Reports cut from outgoing messages, waiting for the transmit thread. */
    SyncReportQueue reportsToSend;

private:
    class TransmitThread : public juce::Thread
    {
    public:
        explicit TransmitThread (HidSyncMultiClientConnection& owner);
        void run() override;

    private:
        /** Writes the next queued report; false when none was queued. */
        bool writeNextReport();

        HidSyncMultiClientConnection& connection;
    };

    class ReceiveThread : public juce::Thread
    {
    public:
        explicit ReceiveThread (HidSyncMultiClientConnection& owner);
        void run() override;

    private:
        HidSyncMultiClientConnection& connection;
    };

    void onOversizedMessage (uint32_t announcedLength);
    void endThreads (int timeoutMs);

    const Timing timing;
    TransmitThread transmitThread;
    ReceiveThread receiveThread;
    SyncReportPacketiser packetiser;
    SyncReportAssembler assembler;

    /** Set by the transmit thread from taking a report until its write has returned. */
    std::atomic<bool> transmitting{false};
    /** Raised by a new start and by destruction: a stopped transmit thread leaves the rest
        of its queue unwritten. */
    std::atomic<bool> dropQueued{false};
    bool started = false;
    bool fullStateAskedAgain = false;
    int oversizedMessages = 0;
    int unheardMessages = 0;

    JUCE_DECLARE_NON_COPYABLE (HidSyncMultiClientConnection)
};
