#pragma once

#include "emulators/ConsoleEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace emulators
{
/** A console's USB HID face in front of a ConsoleEmulator: a virtual HID device that takes
    the console's sync messages on output report 3 and sends the console's messages as input
    report 4, 255 data bytes a report, the first report of each message led by its length
    (four bytes, little-endian) and the last one zero-padded.

    Incoming messages are joined on the host's writing thread and handed to the console on
    the message thread; the console's own messages are cut on the message thread and sent
    from a thread of the emulator at the pace of a USB interrupt endpoint. The framing here
    is written independently of the application's, so each checks the other. */
class HidConsoleEmulator : private juce::AsyncUpdater
{
public:
    struct Options
    {
        juce::String path = "virtual-console-1";
        uint16_t productId = 48;
        juce::String serialNumber = "HVX-EMU-0001";
        uint16_t releaseNumber = 0x0123;
        /** Pause between two input reports; 125 us is a high-speed interrupt endpoint. */
        int reportIntervalUs = 125;
        /** At most this many input reports are sent before waiting for the host to take them. */
        int reportsAheadOfHost = 32;
    };

    /** Plugs the console into the backend; the registry finds it on its next scan. */
    HidConsoleEmulator (VirtualHidBackend& backend, ConsoleEmulator& console, Options options);

    /** Plugs the console with the default options. */
    HidConsoleEmulator (VirtualHidBackend& backend, ConsoleEmulator& console);

    /** Stops sending and unplugs the console. Message thread. */
    ~HidConsoleEmulator() override;

    /** Returns the registry id the console gets. */
    int deviceId() const;

    /** Returns the virtual device (for faults and raw reports). */
    VirtualHidDevice& device() { return *virtualDevice; }

    /** Pulls the console out of the backend. */
    void unplug();

    /** Sends one input report 4 with these 255 data bytes (shorter ones are zero-padded),
        in turn with the console's own reports. */
    void sendRawReport (std::vector<uint8_t> data);

    /** Returns the number of whole messages received from the host. */
    int messagesFromHost() const;

    /** Returns the number of input reports sent so far. */
    int reportsSent() const { return sentReports.load(); }

    /** Returns true once every report the console queued has been sent and taken by the host. */
    bool waitUntilSent (int timeoutMs);

    /** Returns the reports the given message takes, as the console cuts it (255 bytes each). */
    static std::vector<std::vector<uint8_t>> cutIntoReports (const juce::MemoryBlock& message);

private:
    /** What the host's writing thread shares with the emulator; outlives it if need be. */
    struct Inbound
    {
        std::mutex lock;
        HidConsoleEmulator* owner = nullptr; // cleared when the emulator goes
        std::vector<uint8_t> message;
        size_t expected = 0;
        bool inMessage = false;
        std::deque<juce::MemoryBlock> complete;
        int messages = 0;
    };

    static void takeOutputReport (Inbound& inbound, const std::vector<uint8_t>& report);
    void handleAsyncUpdate() override;
    void queueReports (std::vector<std::vector<uint8_t>> reports);
    void runSender();

    VirtualHidBackend& backend;
    const Options options;
    ConsoleEmulator& console;
    std::shared_ptr<VirtualHidDevice> virtualDevice;
    std::shared_ptr<Inbound> inbound;
    int peerId = 0;

    std::mutex sendLock;
    std::condition_variable sendWake;
    std::deque<std::vector<uint8_t>> toSend;
    bool sending = false;
    bool stopping = false;
    std::atomic<int> sentReports{0};
    std::thread sender;
};
} // namespace emulators
