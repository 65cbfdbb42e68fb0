#pragma once

// Plays a video switcher on one 127.0.0.x address: the discovery responder (answers the
// broadcast datagram from the discovery port), the presence server (answers each 5-byte
// ping with 5 bytes) and the OSC remote-control server (little-endian length-prefixed
// frames over TCP). Every exchange is counted or recorded; fault switches make it
// misbehave the ways a real switcher or network can. Only loopback senders are answered.

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace emulators
{
class SwitcherEmulator
{
public:
    /** How the discovery responder misbehaves. */
    enum class DiscoveryFault
    {
        none,
        silent,      ///< reads the broadcast, sends nothing
        notXml,      ///< answers a text that is not XML
        repeated,    ///< answers every broadcast twice
        oversized,   ///< answers a datagram over 3000 bytes
        wrongPort,   ///< answers from another port than the discovery port
        empty,       ///< answers an empty datagram
        deepNesting, ///< answers XML nested far deeper than any switcher writes
        badUtf8,     ///< answers bytes that are not UTF-8
        instruction  ///< answers its reply with a processing instruction and text inside
    };

    /** How the presence server misbehaves. */
    enum class PresenceFault
    {
        none,
        silent,      ///< reads pings and never answers
        shortAnswer, ///< answers 2 bytes and then nothing
        closeOnPing, ///< closes the connection on the first ping
        hangConnect  ///< never accepts: connects to it do not complete
    };

    struct Options
    {
        juce::String address{"127.0.0.1"};
        juce::String name{"ZANTOR"};
        juce::String serialNumber{"ZT-0001"};
        juce::String softwareVersion{"1.2.03.400"};
        /** Empty: the reply carries no "updateMode" attribute. */
        juce::String updateMode{"master-version"};
        bool simulator = false;
        /** The UDP port the responder answers from; 0 for none (no discovery). */
        int discoveryPort = 0;
        /** The presence server's TCP port; 0 for a free one. */
        int presencePort = 0;
    };

    explicit SwitcherEmulator (Options options);
    ~SwitcherEmulator();

    /** Returns false when a socket could not be opened (the test should fail). */
    bool isReady() const { return ready; }

    const juce::String& getAddress() const { return options.address; }
    int getPresencePort() const { return presencePort; }

    void setDiscoveryFault (DiscoveryFault f) { discoveryFault = f; }
    void setPresenceFault (PresenceFault f);
    /** Changes what later replies carry. */
    void setName (const juce::String& name);
    void setUpdateMode (const juce::String& mode);
    void setSerialNumber (const juce::String& serial);
    void setSoftwareVersion (const juce::String& version);
    /** Closes every presence connection, as a switcher that restarts does; new ones are
        accepted as before. */
    void dropPresenceConnections();

    int getBroadcastsReceived() const { return broadcasts; }
    int getPingsReceived() const { return pings; }
    int getPresenceConnections() const { return presenceAccepted; }

    /** Returns the discovery reply the responder sends now. */
    juce::String replyText() const;

private:
    void run();
    void answerBroadcast();
    void servePresence();
    void closePresenceClients();

    Options options;
    bool ready = false;
    int presencePort = 0;
    int discoveryIn = -1;
    int discoveryOut = -1;
    int wrongPortOut = -1;
    int presenceListener = -1;
    int hangFiller = -1;
    std::vector<int> presenceClients;
    std::atomic<DiscoveryFault> discoveryFault{DiscoveryFault::none};
    std::atomic<PresenceFault> presenceFault{PresenceFault::none};
    std::atomic<int> broadcasts{0}, pings{0}, presenceAccepted{0};
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    std::thread worker;
};
} // namespace emulators
