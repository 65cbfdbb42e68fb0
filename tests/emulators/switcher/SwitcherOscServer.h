#pragma once

// The switcher's OSC remote control on one 127.0.0.x address: TCP with each packet framed
// by its length as a little-endian 32-bit number, several clients at once. It answers
// "/pipLayouts", "/show", "/device/refresh" and "/device/timeGet" from fixtures and
// "/meters/request" with a "/meters/reply" blob holding the entries its masks ask for, records every message it receives and
// pushes scripted messages to every client.

#include <juce_osc/juce_osc.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace emulators
{
class SwitcherOscServer
{
public:
    enum class Fault
    {
        none,
        silent,         ///< reads, never answers
        closeOnMessage, ///< closes a client's connection on its first message
        stall,          ///< accepts, then reads nothing
        malformed,      ///< answers a frame that holds no OSC packet
        notXml,         ///< answers "/pipLayouts" and "/show" with text that is not XML
        repeated        ///< sends every answer twice
    };

    /** Listens on the address and port (0: a free one). */
    explicit SwitcherOscServer (const juce::String& address = "127.0.0.1", int port = 0);
    ~SwitcherOscServer();

    bool isReady() const { return listener >= 0; }
    int getPort() const { return port; }
    void setFault (Fault f) { fault = f; }
    /** Makes the server answer the commands a switcher confirms (off by default, so that
        tests see only what they push): "/show/stream/add" fills the next profile ("name",
        "enabled" false), "/audioSource/N/enable" is reported back with its value, and
        "/wifiAPs/scan" lists two networks ("clear", the entries, "scanComplete"). */
    void setAnswersCommands (bool on) { answersCommands = on; }
    /** Gives a show its media folder, as a switcher keeps one per show. From then on
        "/show/load" with that show's name (its second argument) makes it the running show
        and reports its folder to every client ("/show/mediaPath", valid) and its file
        ("/show/showfile"), as a switcher does when it switches shows. */
    void setShowMediaPath (const juce::String& showName, const juce::String& mediaPath);
    /** Reports a micro SD card and the show file the switcher runs from it, as a switcher
        does: from then on each "/device/refresh" is answered, after the name, with
        "/diskStatus/1/disk" ("uSD", the card's name, its size and the bytes used, as
        decimal texts) and "/show/showfile". Without it no card is reported. */
    void setStorageReport (const juce::String& cardName, juce::uint64 totalBytes, juce::uint64 usedBytes, const juce::String& showFile);
    /** Returns the show "/show/load" last switched to (empty before any). */
    juce::String getRunningShow() const;
    /** Replaces the text that answers "/pipLayouts" or "/show" (the fixture's otherwise),
        or the name "/device/refresh" is answered with (address "/device/name"). */
    void setReplyText (const juce::String& address, const juce::String& text);

    /** Returns the addresses of the messages received so far, in order. */
    juce::StringArray getReceivedAddresses() const;
    /** Returns the messages received so far. */
    std::vector<juce::OSCMessage> getReceived() const;
    /** Returns the messages that came as bare packets, without a length in front (as
        switchers at 1.0.0 read them); they are among getReceived too. */
    std::vector<juce::OSCMessage> getUnframedReceived() const;
    /** Returns the number of empty (keep-alive) frames received. */
    int getKeepAlives() const { return keepAlives; }

    /** A test's marker: counted, never logged or answered. A client's connection keeps
        order, so once the marker is counted everything the client sent before it is in. */
    static constexpr const char* deliveryMarkerAddress = "/test/deliveryMarker";
    /** Returns the number of markers received. */
    int getDeliveryMarkers() const { return deliveryMarkers; }
    int getClientCount() const;

    /** Closes every client's connection, as a switcher that restarts its server would. */
    void dropClients();
    /** Returns how many connections were accepted so far. */
    int getAcceptedCount() const { return accepted; }
    /** Returns how many passes the serving loop has begun; a fault set before a pass began
        is in force from that pass on. */
    int getPassesBegun() const { return passesBegun; }

    /** Sends the message to every client. */
    void push (const juce::OSCMessage& message);

    /** Returns value 0 to 3 of meter entry 0 to 54 as the emulator reports it at first. */
    static float meterValue (int entry, int value);
    /** Sets value 0 to 3 of meter entry 0 to 54 in the table later replies are read from. */
    void setMeterValue (int entry, int value, float level);
    /** Returns the "/meters/reply" answering a "/meters/request", read from the table. */
    juce::OSCMessage metersReply (const juce::OSCMessage& request) const;

    /** Returns a fixture's text ("pip-layouts.xml", "show.xml"). */
    static juce::String fixtureText (const juce::String& name);

private:
    struct Client
    {
        int fd = -1;
        juce::MemoryBlock pending;
    };

    void run();
    void handle (Client& client, const juce::OSCMessage& message);
    void answerCommand (Client& client, const juce::String& address, const juce::OSCMessage& message);
    bool sendTo (Client& client, const juce::OSCMessage& message);
    void sendFrame (Client& client, const void* data, size_t size);

    int listener = -1;
    int port = 0;
    std::atomic<Fault> fault{Fault::none};
    std::atomic<bool> answersCommands{false};
    int streamProfiles = 0; // filled by "/show/stream/add" (under the lock)
    std::atomic<int> keepAlives{0};
    std::atomic<int> deliveryMarkers{0};
    std::atomic<int> accepted{0};
    std::atomic<int> passesBegun{0};
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    std::vector<Client> clients;
    std::vector<juce::OSCMessage> received;
    std::vector<juce::OSCMessage> unframed;
    std::map<juce::String, juce::String> replyTexts;
    std::map<juce::String, juce::String> showMediaPaths;
    juce::String runningShow;
    struct StorageReport
    {
        juce::String cardName, showFile;
        juce::uint64 totalBytes = 0, usedBytes = 0;
    };
    std::optional<StorageReport> storage;
    std::vector<float> meterTable;
    std::thread worker;
};
} // namespace emulators
