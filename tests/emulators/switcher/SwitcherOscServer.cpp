/*
 * Plays the switcher's side of an OSC remote control session on a worker thread of its own. The
 * loop polls the sockets, gathers each client's bytes until a frame is whole, records the message
 * and passes it on to be answered, with the fault in force deciding how or whether a reply goes
 * out. Tests script and inspect the server from their own threads, so the client list, the logs
 * and the scripted replies share one mutex. The answering and sending helpers expect that mutex to
 * be held already; as it is not recursive, they must not call the public methods that take it.
 */
#include "SwitcherOscServer.h"

#include "EmulatorFixtures.h"
#include "transport/osc/PacketCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emulators
{
SwitcherOscServer::SwitcherOscServer (const juce::String& address, int requestedPort)
{
    // Fills the table entry by entry, so value v of entry e sits at index e * 4 + v: entry 2,
    // value 3 is index 11 and starts at -12.75.
    for (int entry = 0; entry < 55; ++entry)
        for (int v = 0; v < 4; ++v)
            meterTable.push_back (meterValue (entry, v));
    // Non-blocking, so that accept4 cannot hang the worker, which holds the lock then, if a
    // connection goes away between poll and accept.
    listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons ((uint16_t)requestedPort);
    ::inet_pton (AF_INET, address.toRawUTF8(), &a.sin_addr);
    // With port 0 the kernel picks a port at bind; getsockname writes it back into the same
    // structure, from which it is read below.
    socklen_t size = sizeof (a);
    if (::bind (listener, (const sockaddr*)&a, sizeof (a)) != 0 || ::listen (listener, 16) != 0 || ::getsockname (listener, (sockaddr*)&a, &size) != 0)
    {
        ::close (listener);
        // isReady tests for this value. No worker is started on this path, which is why the
        // destructor checks joinable.
        listener = -1;
        return;
    }
    port = ntohs (a.sin_port);
    // Started last, because run uses the listener and the meter table at once.
    worker = std::thread ([this]
                          { run(); });
}

SwitcherOscServer::~SwitcherOscServer()
{
    // The worker sees the flag after its current pass, which waits at most 20 ms in poll. The
    // sockets are closed after the join, when no other thread uses them, so no lock is needed.
    stopping = true;
    if (worker.joinable())
        worker.join();
    for (auto& c : clients)
        ::close (c.fd);
    if (listener >= 0)
        ::close (listener);
}

juce::String SwitcherOscServer::fixtureText (const juce::String& name)
{
    // Read from disk on each call; a file that cannot be read gives an empty string, not an error.
    return juce::File (CORVANE_EMULATOR_FIXTURES).getChildFile ("switcher").getChildFile (name).loadFileAsString();
}

juce::StringArray SwitcherOscServer::getReceivedAddresses() const
{
    std::lock_guard<std::mutex> guard (lock);
    juce::StringArray addresses;
    for (const auto& m : received)
        addresses.add (m.getAddressPattern().toString());
    return addresses;
}

std::vector<juce::OSCMessage> SwitcherOscServer::getReceived() const
{
    std::lock_guard<std::mutex> guard (lock);
    return received;
}

std::vector<juce::OSCMessage> SwitcherOscServer::getUnframedReceived() const
{
    std::lock_guard<std::mutex> guard (lock);
    return unframed;
}

int SwitcherOscServer::getClientCount() const
{
    std::lock_guard<std::mutex> guard (lock);
    return (int)clients.size();
}

// Safe against a poll in progress because run goes through the client list again after polling and
// does not use the descriptors it polled. The message logs and counters are kept.
void SwitcherOscServer::dropClients()
{
    std::lock_guard<std::mutex> guard (lock);
    for (auto& c : clients)
        ::close (c.fd);
    clients.clear();
}

// Of the faults, repeated is the one that changes a push: it goes out twice. The silent and
// malformed faults act in handle and leave pushes as they are.
void SwitcherOscServer::push (const juce::OSCMessage& message)
{
    std::lock_guard<std::mutex> guard (lock);
    for (auto& c : clients)
        sendTo (c, message);
}

void SwitcherOscServer::sendFrame (Client& client, const void* data, size_t size)
{
    juce::MemoryOutputStream frame;
    // The length does not count its own four bytes: a 20-byte packet makes a 24-byte frame.
    frame.writeInt ((int)size); // little-endian, as the switcher frames its packets
    // Length and packet leave in one send. MSG_NOSIGNAL keeps a client that has already gone from
    // ending the test process with SIGPIPE.
    frame.write (data, size);
    ::send (client.fd, frame.getData(), frame.getDataSize(), MSG_NOSIGNAL);
}

bool SwitcherOscServer::sendTo (Client& client, const juce::OSCMessage& message)
{
    juce::MemoryOutputStream packet;
    if (!Osc::writeMessage (message, packet))
        return false;
    const int copies = fault == Fault::repeated ? 2 : 1;
    for (int i = 0; i < copies; ++i)
        sendFrame (client, packet.getData(), packet.getDataSize());
    return true;
}

void SwitcherOscServer::handle (Client& client, const juce::OSCMessage& message)
{
    const auto address = message.getAddressPattern().toString();
    // Read once, so that the checks in this method agree even if a test changes the fault
    // meanwhile.
    const auto f = fault.load();
    if (f == Fault::silent)
        return;
    if (f == Fault::malformed)
    {
        // The frame itself is well formed: its length, 20 with the closing zero byte, is true. The
        // client therefore stays in step with the stream and fails on the packet alone.
        const char garbage[] = "\x01\x02not an osc packet";
        sendFrame (client, garbage, sizeof (garbage));
        return;
    }

    auto textReply = [&] (const char* replyAddress, const juce::String& text)
    {
        juce::OSCMessage reply{juce::OSCAddressPattern (replyAddress)};
        reply.addString (f == Fault::notXml ? juce::String ("this is not xml <") : text);
        sendTo (client, reply);
    };

    // A text set by setReplyText wins; the fixture is read when there is none for this address.
    auto replyText = [&] (const juce::String& name, const char* fixture)
    {
        const auto found = replyTexts.find (name);
        return found != replyTexts.end() ? found->second : fixtureText (fixture);
    };
    if (address == "/pipLayouts")
        textReply ("/pipLayouts", replyText (address, "pip-layouts.xml"));
    else if (address == "/show")
        textReply ("/show", replyText (address, "show.xml"));
    else if (address == "/device/timeGet")
    {
        // Day, month from 0, year, hours, minutes, seconds of the switcher's clock.
        juce::OSCMessage reply{juce::OSCAddressPattern ("/device/timeDateTime")};
        // A fixed clock: 19 December 2026, 12:00:00, as month 11 counts from 0.
        for (const int field : {19, 11, 2026, 12, 0, 0})
            reply.addInt32 (field);
        sendTo (client, reply);
    }
    else if (address == "/device/refresh")
    {
        const auto name = replyTexts.find ("/device/name");
        juce::OSCMessage reply{juce::OSCAddressPattern ("/device/name")};
        reply.addString (name != replyTexts.end() ? name->second : juce::String ("ZANTOR"));
        sendTo (client, reply);
        if (storage.has_value())
        {
            juce::OSCMessage card{juce::OSCAddressPattern ("/diskStatus/1/disk")};
            card.addString ("uSD");
            card.addString (storage->cardName);
            card.addString (juce::String (storage->totalBytes));
            card.addString (juce::String (storage->usedBytes));
            sendTo (client, card);
            sendTo (client, juce::OSCMessage (juce::OSCAddressPattern ("/show/showfile"), storage->showFile));
        }
    }
    else if (address == "/meters/request")
        sendTo (client, metersReply (message));
    else if (address == "/show/load" && message.size() == 2 && message[1].isString() && showMediaPaths.count (message[1].getString()) != 0)
    {
        // The switcher runs the show it loads from that show's own media folder.
        const auto name = message[1].getString();
        // Reached just for shows given to setShowMediaPath. Loading another show gets no reply and
        // leaves the running show as it was.
        runningShow = name;
        const auto path = showMediaPaths[name];
        // Every client is told, not just the one that asked. Sending does not alter the list, so
        // the iterator run holds on it stays valid.
        for (auto& each : clients)
        {
            sendTo (each, juce::OSCMessage (juce::OSCAddressPattern ("/show/mediaPath"), path, 1));
            sendTo (each, juce::OSCMessage (juce::OSCAddressPattern ("/show/showfile"), name));
        }
    }
    else if (answersCommands)
        answerCommand (client, address, message);
}

void SwitcherOscServer::answerCommand (Client& client, const juce::String& address, const juce::OSCMessage& message)
{
    auto stringArgument = [&message] (int i)
    { return i < message.size() && message[i].isString() ? message[i].getString() : juce::String(); };

    if (address == "/show/stream/add")
    {
        // The first profile is number 1. The count is shared by all clients and goes on after
        // dropClients.
        const auto number = juce::String (++streamProfiles);
        sendTo (client, juce::OSCMessage (juce::OSCAddressPattern ("/show/stream/" + number + "/name"), stringArgument (0)));
        sendTo (client, juce::OSCMessage (juce::OSCAddressPattern ("/show/stream/" + number + "/enabled"), juce::String ("false")));
    }
    else if (address.startsWith ("/audioSource/") && address.endsWith ("/enable") && message.size() == 1 && message[0].isInt32())
    {
        sendTo (client, juce::OSCMessage (juce::OSCAddressPattern (address), message[0].getInt32()));
    }
    else if (address == "/wifiAPs/scan")
    {
        sendTo (client, juce::OSCMessage (juce::OSCAddressPattern ("/wifiAPs/clear")));
        // Name, connected, level 0 to 100, a value the program ignores, secured.
        sendTo (client, juce::OSCMessage (juce::OSCAddressPattern ("/wifiAPs/entry"), juce::String ("Studio"), 1, 80, 0, 1));
        sendTo (client, juce::OSCMessage (juce::OSCAddressPattern ("/wifiAPs/entry"), juce::String ("Guest"), 0, 35, 0, 0));
        sendTo (client, juce::OSCMessage (juce::OSCAddressPattern ("/wifiAPs/scanComplete")));
    }
}

void SwitcherOscServer::setShowMediaPath (const juce::String& showName, const juce::String& mediaPath)
{
    std::lock_guard<std::mutex> guard (lock);
    showMediaPaths[showName] = mediaPath;
}

void SwitcherOscServer::setStorageReport (const juce::String& cardName, juce::uint64 totalBytes, juce::uint64 usedBytes, const juce::String& showFile)
{
    std::lock_guard<std::mutex> guard (lock);
    // The values follow the struct's member order, which puts the show file before the sizes,
    // unlike the parameters.
    storage = StorageReport{cardName, showFile, totalBytes, usedBytes};
}

juce::String SwitcherOscServer::getRunningShow() const
{
    std::lock_guard<std::mutex> guard (lock);
    return runningShow;
}

void SwitcherOscServer::setReplyText (const juce::String& address, const juce::String& text)
{
    std::lock_guard<std::mutex> guard (lock);
    replyTexts[address] = text;
}

// The values of one entry span 0.75 and entries lie 1 apart, so no two of the 220 are equal and a
// mixed-up index shows. Entry 5, value 2 gives -15.5.
float SwitcherOscServer::meterValue (int entry, int value)
{
    return -10.0f - (float)entry - 0.25f * (float)value;
}

void SwitcherOscServer::setMeterValue (int entry, int value, float level)
{
    std::lock_guard<std::mutex> guard (lock);
    // at() checks the combined index alone, so value must stay within 0 to 3: value 4 of entry 0
    // would be value 0 of entry 1.
    meterTable.at ((size_t)(entry * 4 + value)) = level;
}

// Takes no lock, since handle calls it with the lock held.
juce::OSCMessage SwitcherOscServer::metersReply (const juce::OSCMessage& request) const
{
    // The request's blob holds the strip and processing masks (little-endian 64-bit); the
    // reply holds the master entry, then each mask followed by the entries it asks for.
    uint64_t masks[2] = {0, 0};
    // Without a blob of at least 16 bytes both masks stay 0, and the reply holds the master entry
    // and two empty masks.
    if (!request.isEmpty() && request[0].isBlob() && request[0].getBlob().getSize() >= 16)
        for (int m = 0; m < 2; ++m)
            masks[m] = juce::ByteOrder::littleEndianInt64 ((const char*)request[0].getBlob().getData() + 8 * m);

    juce::MemoryOutputStream blob;
    auto writeEntry = [&] (int entry)
    {
        for (int v = 0; v < 4; ++v)
            blob.writeFloat (meterTable[(size_t)(entry * 4 + v)]);
    };
    writeEntry (0);
    for (int m = 0; m < 2; ++m)
    {
        blob.writeInt64 ((juce::int64)masks[m]);
        // Bits 0 to 26 select entries 1 to 27 for the first mask and 28 to 54 for the second;
        // higher bits are echoed but add nothing. Masks 5 and 1 give 16 + 8 + 32 + 8 + 16 = 80
        // bytes.
        for (int i = 0; i < 27; ++i)
            if ((masks[m] >> i) & 1u)
                writeEntry (1 + 27 * m + i);
    }
    juce::OSCMessage reply{juce::OSCAddressPattern ("/meters/reply")};
    reply.addBlob (blob.getMemoryBlock());
    return reply;
}

void SwitcherOscServer::run()
{
    while (!stopping)
    {
        ++passesBegun;
        // The listener must stay at index 0, where its result is looked up after the poll.
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        {
            // Held just while the descriptors are copied, so that tests can call in while poll
            // waits.
            std::lock_guard<std::mutex> guard (lock);
            // A stalled client's unread bytes would make poll return at once on each pass and the
            // loop spin.
            if (fault != Fault::stall)
                for (const auto& c : clients)
                    fds.push_back ({c.fd, POLLIN, 0});
        }
        if (::poll (fds.data(), (nfds_t)fds.size(), 20) <= 0)
            continue;

        std::lock_guard<std::mutex> guard (lock);
        if ((fds[0].revents & POLLIN) != 0)
        {
            sockaddr_in peer{};
            socklen_t size = sizeof (peer);
            // Takes one connection a pass; others wait in the listen queue and wake the next poll
            // at once.
            const int fd = ::accept4 (listener, (sockaddr*)&peer, &size, SOCK_CLOEXEC);
            if (fd >= 0 && (ntohl (peer.sin_addr.s_addr) >> 24) == 127)
            {
                const int on = 1;
                ::setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
                clients.push_back ({fd, {}});
                ++accepted;
            }
            else if (fd >= 0)
                ::close (fd);
        }
        if (fault == Fault::stall)
            continue;

        // Tries each client whatever poll reported, as the list may have changed since.
        // MSG_DONTWAIT makes this harmless for one with nothing to read, such as a client accepted
        // just above.
        for (auto it = clients.begin(); it != clients.end();)
        {
            char buffer[65536];
            const auto got = ::recv (it->fd, buffer, sizeof (buffer), MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            {
                ::close (it->fd);
                it = clients.erase (it);
                continue;
            }
            if (got > 0)
                it->pending.append (buffer, (size_t)got);

            // A bare packet starts with its address; a frame's length is a multiple of 4,
            // so its first byte is never '/'.
            if (it->pending.getSize() > 0 && *static_cast<const char*> (it->pending.getData()) == '/')
            {
                // A bare packet has no length, so all pending bytes are taken as one packet and
                // dropped afterwards, parsed or not. It is logged but not answered.
                try
                {
                    const auto element = Osc::readPacket (it->pending.getData(), it->pending.getSize());
                    if (element.isMessage())
                    {
                        received.push_back (element.getMessage());
                        unframed.push_back (element.getMessage());
                    }
                }
                catch (const juce::OSCFormatError&)
                {
                }
                it->pending.reset();
            }

            bool closeNow = false;
            while (it->pending.getSize() >= 4)
            {
                const auto length = (size_t)(uint32_t)juce::ByteOrder::littleEndianInt (it->pending.getData());
                // The frame is still incomplete: with length 20 and 14 bytes pending, it waits for
                // later reads to bring 24.
                if (it->pending.getSize() < 4 + length)
                    break;
                if (length == 0)
                    ++keepAlives;
                else
                {
                    try
                    {
                        const auto element = Osc::readPacket ((const char*)it->pending.getData() + 4, length);
                        if (element.isMessage() && element.getMessage().getAddressPattern().toString() == deliveryMarkerAddress)
                            ++deliveryMarkers;
                        else if (element.isMessage())
                        {
                            // Logged before the fault is looked at, so messages left unanswered
                            // are recorded too.
                            received.push_back (element.getMessage());
                            // Closing waits until the loop over the frames ends, because the
                            // client's buffer is still in use. Whole frames already pending behind
                            // this one are still logged.
                            if (fault == Fault::closeOnMessage)
                                closeNow = true;
                            else
                                handle (*it, element.getMessage());
                        }
                    }
                    catch (const juce::OSCFormatError&)
                    {
                    }
                }
                // Also reached after a packet that did not parse, so one bad frame does not block
                // those behind it.
                it->pending.removeSection (0, 4 + length);
            }
            if (closeNow)
            {
                ::close (it->fd);
                it = clients.erase (it);
                continue;
            }
            ++it;
        }
    }
}
} // namespace emulators
