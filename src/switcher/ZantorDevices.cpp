#include "switcher/ZantorDevices.h"

#include "sync/BoundedXml.h"
#include "sync/RetiredThreads.h"

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const juce::String defaultUpdateMode ("master-version");

/** Parses a reply's root element; nullptr when the text is not XML (or nested too deep). */
std::unique_ptr<juce::XmlElement> parseReply (const juce::String& text)
{
    return parseBoundedXml (text);
}

sockaddr_in socketAddress (uint32_t address, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl (address);
    a.sin_port = htons ((uint16_t)port);
    return a;
}

void closeSocket (int& fd)
{
    if (fd >= 0)
    {
        ::shutdown (fd, SHUT_RDWR);
        ::close (fd);
    }
    fd = -1;
}

ZantorDevices::ConnectionKind kindOf (const BroadcastInterface& adapter)
{
    if (adapter.linkType == 1)
        return ZantorDevices::wireless;
    if (adapter.linkType == 0)
        return ipv4ToText (adapter.address).contains ("169.254.") ? ZantorDevices::wiredLinkLocal : ZantorDevices::wired;
    return ZantorDevices::otherConnection;
}

/** Socket waits are real time whatever clock drives the cycle: a stepped clock must not
    make a wait for a peer endless. */
int64_t realNowMs()
{
    return (int64_t)juce::Time::getMillisecondCounterHiRes();
}

constexpr int presenceConnectTimeoutMs = 3000;
constexpr int presenceWaitMs = 500;
// A cycle takes replies for eleven polls of 100 ms after its broadcast. The worker waits
// for them in one wait on every socket, not in eleven: an idle network wakes it once.
constexpr int replyWindowMs = 11 * 100;
constexpr int maxRepliesPerWait = 64;
constexpr int adapterScanIntervalMs = 3000;
constexpr int presenceCheckIntervalMs = 500;
// Every wait of a step also waits on the stop event, so the thread ends as soon as it is
// told; one that does not (a call that hangs) is let go after this.
constexpr int stopLimitMs = 2000;
} // namespace

struct ZantorDevices::BroadcastSocket
{
    ~BroadcastSocket() { closeSocket (fd); }
    int fd = -1;
    uint32_t broadcastAddress = 0;
    ConnectionKind kind = otherConnection;
};

struct ZantorDevices::PresenceConnection
{
    ~PresenceConnection() { closeSocket (fd); }
    int fd = -1;
    juce::String address;
    bool connected = false;
    int missCount = 0;
};

// The worker: everything a step touches is its own (sockets, the cycle's replies, its
// times), so one that does not end when told can be let go while its owner goes.
class ZantorDevices::Worker : public juce::Thread
{
public:
    Worker (Clock& c, std::unique_ptr<NetworkAdapterProvider> provider, std::shared_ptr<ZantorDevices*> owner)
        : juce::Thread ("ZantorDevices")
        , clock (c)
        , adapterProvider (std::move (provider))
        , self (std::move (owner))
        , stopEvent (::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
    }

    ~Worker() override
    {
        adapters.clear();
        presenceConnections.clear();
        replies.clear();
        broadcastSockets.clear();
        if (stopEvent >= 0)
            ::close (stopEvent);
    }

    /** Asks the thread to exit and ends its socket waits at once (any thread). */
    void requestStop()
    {
        signalThreadShouldExit();
        if (stopEvent >= 0)
        {
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write (stopEvent, &one, sizeof (one));
        }
        notify();
    }

    void run() override
    {
        while (!threadShouldExit())
            if (const int waitMs = step(); waitMs > 0)
                wait (waitMs);
    }

    int step();

    Settings settings;

private:
    void rebuildSockets();
    void sendBroadcast();
    /** Waits up to the time for datagrams on every broadcast socket and reads all that
        came in; true when any was read. */
    bool receiveReplies (int timeoutMs);
    /** Reads one datagram of the socket, kept in the cycle's replies when it is a reply;
        false when none was waiting. */
    bool readReply (const BroadcastSocket& socket);
    void connectNewResponders();
    /** (Re)opens a presence connection to its address. */
    void openPresence (PresenceConnection& presence);
    void checkConnections (int64_t now);
    /** Waits until the descriptor is ready for the events or the time passes, in short
        slices that end early when the worker is asked to stop; true when ready. */
    bool waitReady (int fd, short events, int timeoutMs);
    void post (std::function<void (ZantorDevices&)> call);

    Clock& clock;
    const std::unique_ptr<NetworkAdapterProvider> adapterProvider;
    /** The owner while it lives; read on the message thread only. */
    const std::shared_ptr<ZantorDevices*> self;

    std::vector<std::unique_ptr<BroadcastSocket>> broadcastSockets;
    std::vector<DiscoveryReply> replies;
    std::vector<std::unique_ptr<PresenceConnection>> presenceConnections;
    int pollCounter = -1;
    std::vector<BroadcastInterface> adapters;
    int64_t lastAdapterScanMs = 0;
    int64_t lastBroadcastMs = 0;
    int64_t lastPresenceCheckMs = 0;
    /** When the open cycle's reply window ends in real time (socket waits are real time). */
    int64_t cycleEndRealMs = 0;
    /** What the worker last handed over, so that an unchanged result is not posted again. */
    bool lastPostedRepliesEmpty = false;
    bool repliesPostedSinceLiveList = false;
    bool liveListPosted = false;
    juce::StringArray lastPostedLive;
    /** Signalled by requestStop: ends the socket waits early. */
    const int stopEvent;
};

ZantorDevices::ZantorDevices (Clock& c, std::unique_ptr<NetworkAdapterProvider> provider)
    : self (std::make_shared<ZantorDevices*> (this))
    , worker (std::make_unique<Worker> (c, provider != nullptr ? std::move (provider) : std::make_unique<LinuxNetworkAdapters>(), self))
{
}

ZantorDevices::~ZantorDevices()
{
    *self = nullptr;
    if (worker != nullptr)
        worker->requestStop();
    if (!stopOrLetGo (worker, stopLimitMs))
        juce::Logger::writeToLog ("Switcher discovery did not stop within " + juce::String (stopLimitMs) + " ms and was let go");
    deviceMap.clear();
}

void ZantorDevices::configure (const Settings& s)
{
    worker->settings = s;
}

void ZantorDevices::start (const Settings& s)
{
    configure (s);
    if (worker->isThreadRunning())
        return;
    worker->startThread();
}

int ZantorDevices::useTimeSlice()
{
    return worker->step();
}

void ZantorDevices::Worker::post (std::function<void (ZantorDevices&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)]
                                     {
                                         if (auto* devices = *weak)
                                             call (*devices); });
}

bool ZantorDevices::Worker::waitReady (int fd, short events, int timeoutMs)
{
    const auto end = realNowMs() + timeoutMs;
    for (;;)
    {
        if (threadShouldExit())
            return false;
        const auto left = (int)(end - realNowMs());
        if (left <= 0)
            return false;
        // One wait for the whole time: the stop event ends it early.
        pollfd p[2]{{fd, events, 0}, {stopEvent, POLLIN, 0}};
        const int r = ::poll (p, stopEvent >= 0 ? 2 : 1, left);
        if (r > 0)
            return (p[0].revents & (events | POLLERR | POLLHUP)) != 0;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

int ZantorDevices::Worker::step()
{
    const auto now = (int64_t)clock.monotonicMs();

    if (now - lastAdapterScanMs >= adapterScanIntervalMs)
    {
        const auto list = getBroadcastInterfaces (adapterProvider->listAdapters(), settings.adapters);
        int result = 1;
        if (!(list == adapters && broadcastSockets.size() == list.size()))
        {
            adapters = list;
            rebuildSockets();
            pollCounter = -1;
            result = 500;
        }
        if (adapters == list && broadcastSockets.size() == list.size())
            lastAdapterScanMs = now;
        return result;
    }

    checkConnections (now);

    if (pollCounter == -1)
    {
        const auto interval = presenceConnections.empty() ? 1000 : 5000;
        if (now - lastBroadcastMs >= interval)
        {
            replies.clear();
            sendBroadcast();
            pollCounter = 0;
            lastBroadcastMs = now;
            cycleEndRealMs = realNowMs() + replyWindowMs;
        }
    }
    else if (now - lastBroadcastMs < replyWindowMs)
    {
        ++pollCounter;
        // Wait for replies until the window closes, but wake for the next presence check
        // and adapter scan, which keep their own pace.
        auto due = lastBroadcastMs + replyWindowMs;
        if (!presenceConnections.empty())
            due = std::min (due, lastPresenceCheckMs + presenceCheckIntervalMs);
        due = std::min (due, lastAdapterScanMs + adapterScanIntervalMs);
        // With no socket nothing can come in: the thread's own wait serves.
        const auto waitMs = broadcastSockets.empty() ? 0 : std::clamp<int64_t> (std::min (due - now, cycleEndRealMs - realNowMs()), 0, replyWindowMs);
        if (waitMs > 0 && receiveReplies ((int)waitMs))
            return 1; // more may follow at once
        // The wait ran out: nothing is due before `due` (at once when the clock is real).
        return (int)std::clamp<int64_t> (due - (int64_t)clock.monotonicMs(), 1, presenceCheckIntervalMs);
    }
    else
    {
        receiveReplies (0); // what came in since the last wait
        connectNewResponders();
        pollCounter = -1;
    }

    if (pollCounter != -1)
        return 1;
    // Between cycles nothing is due before the next broadcast, presence check or adapter
    // scan: sleep until the first of them instead of looking every millisecond.
    const auto interval = presenceConnections.empty() ? 1000 : 5000;
    const auto due = std::min ({lastBroadcastMs + interval, lastPresenceCheckMs + presenceCheckIntervalMs,
                                lastAdapterScanMs + adapterScanIntervalMs});
    return (int)std::clamp<int64_t> (due - now, 1, presenceCheckIntervalMs);
}

void ZantorDevices::Worker::rebuildSockets()
{
    broadcastSockets.clear();
    for (const auto& adapter : adapters)
    {
        auto s = std::make_unique<BroadcastSocket>();
        s->fd = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s->fd < 0)
            continue;
        const int on = 1;
        ::setsockopt (s->fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof (on));
        ::setsockopt (s->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
        auto local = socketAddress (adapter.address, 0);
        sockaddr_in bound{};
        socklen_t boundSize = sizeof (bound);
        if (::bind (s->fd, (const sockaddr*)&local, sizeof (local)) != 0 || ::getsockname (s->fd, (sockaddr*)&bound, &boundSize) != 0 || ntohs (bound.sin_port) == 0)
            continue;
        s->broadcastAddress = adapter.broadcastAddress;
        s->kind = kindOf (adapter);
        broadcastSockets.push_back (std::move (s));
    }
}

void ZantorDevices::Worker::sendBroadcast()
{
    for (const auto& s : broadcastSockets)
    {
        const auto target = socketAddress (s->broadcastAddress, settings.discoveryPort);
        ::sendto (s->fd, broadcastText, std::strlen (broadcastText), MSG_DONTWAIT | MSG_NOSIGNAL, (const sockaddr*)&target,
                  sizeof (target));
    }
}

bool ZantorDevices::Worker::receiveReplies (int timeoutMs)
{
    std::vector<pollfd> waits;
    for (const auto& s : broadcastSockets)
        if (s->fd >= 0)
            waits.push_back ({s->fd, POLLIN, 0});
    if (stopEvent >= 0)
        waits.push_back ({stopEvent, POLLIN, 0});

    const auto end = realNowMs() + timeoutMs;
    int ready = 0;
    for (;;)
    {
        if (threadShouldExit())
            return false;
        const auto left = std::max<int64_t> (0, end - realNowMs());
        ready = ::poll (waits.data(), (nfds_t)waits.size(), (int)left);
        if (ready >= 0 || errno != EINTR)
            break;
    }
    if (ready <= 0 || threadShouldExit())
        return false;

    bool read = false;
    for (const auto& s : broadcastSockets)
    {
        const auto w = std::find_if (waits.begin(), waits.end(), [&] (const pollfd& p)
                                     { return p.fd == s->fd; });
        if (s->fd < 0 || w == waits.end() || (w->revents & POLLIN) == 0)
            continue;
        // What is in, up to a bound (a flood must not hold the step): duplicates of a
        // sender are read and dropped.
        for (int n = 0; n < maxRepliesPerWait && readReply (*s); ++n)
            read = true;
    }
    return read;
}

bool ZantorDevices::Worker::readReply (const BroadcastSocket& s)
{
    char buffer[maxReplySize + 1];
    sockaddr_in sender{};
    socklen_t senderSize = sizeof (sender);
    const auto got = ::recvfrom (s.fd, buffer, sizeof (buffer), MSG_DONTWAIT | MSG_TRUNC, (sockaddr*)&sender, &senderSize);
    if (got < 0)
        return false; // none left (or an error: the next wait tells)
    if (got == 0 || got > maxReplySize || ntohs (sender.sin_port) != settings.discoveryPort)
        return true;

    const auto length = std::find (buffer, buffer + got, '\0') - buffer;
    if (length == 0 || !isValidUtf8 (buffer, (size_t)length))
        return true;

    const auto address = ipv4ToText (ntohl (sender.sin_addr.s_addr));
    if (std::any_of (replies.begin(), replies.end(), [&] (const DiscoveryReply& r)
                     { return r.address == address; }))
        return true;
    // A reply that is not XML names no switcher: no presence connection, no record.
    auto text = juce::String::fromUTF8 (buffer, (int)length);
    if (parseReply (text) == nullptr)
        return true;
    replies.push_back ({address, std::move (text), s.kind});
    return true;
}

void ZantorDevices::Worker::connectNewResponders()
{
    for (const auto& reply : replies)
    {
        if (threadShouldExit())
            return;
        if (std::any_of (presenceConnections.begin(), presenceConnections.end(), [&] (const auto& p)
                         { return p->address == reply.address; }))
            continue;

        auto presence = std::make_unique<PresenceConnection>();
        presence->address = reply.address;
        auto* p = presence.get();
        presenceConnections.push_back (std::move (presence));
        openPresence (*p);
    }

    // An empty cycle after an empty cycle changes nothing on the message thread (the
    // first one took every simulator away): it is not sent.
    if (!replies.empty() || !lastPostedRepliesEmpty)
    {
        post ([copy = replies] (ZantorDevices& d)
              { d.applyReplies (copy); });
        repliesPostedSinceLiveList = true;
    }
    lastPostedRepliesEmpty = replies.empty();
}

void ZantorDevices::Worker::openPresence (PresenceConnection& p)
{
    closeSocket (p.fd);
    p.connected = false;
    p.fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (p.fd < 0)
        return;

    const auto target = socketAddress (parseIpv4Address (p.address), settings.presencePort);
    const int r = ::connect (p.fd, (const sockaddr*)&target, sizeof (target));
    if (r == 0)
        p.connected = true;
    else if (errno == EINPROGRESS && waitReady (p.fd, POLLOUT, presenceConnectTimeoutMs))
    {
        int error = 0;
        socklen_t size = sizeof (error);
        p.connected = ::getsockopt (p.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
}

void ZantorDevices::Worker::checkConnections (int64_t now)
{
    if (now - lastPresenceCheckMs < presenceCheckIntervalMs)
        return;

    static const char ping[5] = {'p', 'i', 'n', 'g', 0};
    for (auto& p : presenceConnections)
    {
        bool answered = false;
        if (p->connected && !threadShouldExit() && ::send (p->fd, ping, sizeof (ping), MSG_DONTWAIT | MSG_NOSIGNAL) == (ssize_t)sizeof (ping))
        {
            // The answer must be complete within the wait: a short one is a miss.
            char answer[5];
            size_t got = 0;
            const auto end = realNowMs() + presenceWaitMs;
            while (got < sizeof (answer))
            {
                const auto left = (int)(end - realNowMs());
                if (left <= 0 || !waitReady (p->fd, POLLIN, left))
                    break;
                const auto n = ::recv (p->fd, answer + got, sizeof (answer) - got, MSG_DONTWAIT);
                if (n <= 0)
                    break;
                got += (size_t)n;
            }
            answered = got == sizeof (answer);
        }
        p->missCount = answered ? 0 : p->missCount + 1;
        // A switcher that restarted (or lost its link for a moment) answers on a new
        // connection only: open one for the next check. Misses still count until it answers.
        if (!answered && p->missCount < 6 && !threadShouldExit())
            openPresence (*p);
    }

    presenceConnections.erase (std::remove_if (presenceConnections.begin(), presenceConnections.end(), [] (const auto& p)
                                               { return p->missCount >= 6; }),
                               presenceConnections.end());

    juce::StringArray live;
    for (const auto& p : presenceConnections)
        live.add (p->address);
    // The same list again removes nothing, unless a cycle added switchers since.
    if (!liveListPosted || live != lastPostedLive || repliesPostedSinceLiveList)
    {
        post ([live] (ZantorDevices& d)
              { d.applyLiveAddresses (live); });
        lastPostedLive = live;
        liveListPosted = true;
        repliesPostedSinceLiveList = false;
    }

    lastPresenceCheckMs = now;
}

std::optional<ZantorDevices::Device> ZantorDevices::getDevice (uint32_t key) const
{
    auto it = deviceMap.find (key);
    if (it == deviceMap.end())
        return std::nullopt;
    return it->second;
}

std::vector<uint32_t> ZantorDevices::getDeviceAddresses() const
{
    std::vector<uint32_t> keys;
    keys.reserve (deviceMap.size());
    for (const auto& entry : deviceMap)
        keys.push_back (entry.first);
    return keys;
}

uint32_t ZantorDevices::parseIpv4Address (const juce::String& text)
{
    auto parts = juce::StringArray::fromTokens (text, ".", "");
    if (parts.size() < 4)
        return 0;

    uint32_t key = 0;
    for (int i = 0; i < 4; ++i)
    {
        auto part = parts[i].trim();
        auto digits = part.startsWithChar ('-') ? part.substring (1) : part;
        if (digits.isEmpty() || !digits.containsOnly ("0123456789"))
            return 0;
        key = (key << 8) | ((uint32_t)part.getIntValue() & 0xFFu);
    }
    return key;
}

ZantorDevices::Device ZantorDevices::parseDeviceReply (const DiscoveryReply& reply)
{
    Device device;
    device.connectionKind = reply.connectionKind;

    auto root = parseReply (reply.text);
    if (root == nullptr)
        return device;

    device.name = root->getStringAttribute ("name");
    device.address = reply.address;
    device.serialNumber = root->getStringAttribute ("serial_no");
    device.softwareVersion = root->getStringAttribute ("sw_version");
    device.updateMode = root->getStringAttribute ("updateMode");
    if (device.updateMode.isEmpty())
        device.updateMode = defaultUpdateMode;
    device.simulator = root->hasAttribute ("simulator");
    return device;
}

void ZantorDevices::addDevice (const DiscoveryReply& reply)
{
    auto key = parseIpv4Address (reply.address);
    deviceMap[key] = parseDeviceReply (reply);
    deviceAdded (key);
}

void ZantorDevices::removeDevice (uint32_t key)
{
    deviceMap.erase (key);
    deviceRemoved (key);
}

void ZantorDevices::applyReplies (const std::vector<DiscoveryReply>& replies)
{
    for (const auto& reply : replies)
    {
        // A reply that is not XML names no switcher; adding it would only make a record
        // that the next presence list removes again.
        if (parseReply (reply.text) == nullptr)
            continue;

        if (deviceMap.empty())
        {
            addDevice (reply);
            continue;
        }

        bool done = false;
        for (auto& [key, record] : deviceMap)
        {
            if (record.address == reply.address)
            {
                // The answer is the switcher's word on everything it carries: a new firmware
                // version shows at once, not only after the switcher was lost and found.
                const auto fresh = parseDeviceReply (reply);
                // A known switcher's update mode is the attribute as it stands (empty when it
                // is missing); the default is only for a text that does not parse.
                const auto root = parseReply (reply.text);
                const auto mode = root != nullptr ? root->getStringAttribute ("updateMode") : defaultUpdateMode;
                const auto recordKey = key;
                const bool otherDetails = fresh.softwareVersion != record.softwareVersion || fresh.serialNumber != record.serialNumber || fresh.simulator != record.simulator || fresh.connectionKind != record.connectionKind;
                record.softwareVersion = fresh.softwareVersion;
                record.serialNumber = fresh.serialNumber;
                record.simulator = fresh.simulator;
                record.connectionKind = fresh.connectionKind;
                if (otherDetails)
                    detailsChanged (recordKey);

                // A listener may have changed the map: find the record again before each step.
                auto again = deviceMap.find (recordKey);
                if (again != deviceMap.end() && fresh.name != again->second.name)
                {
                    again->second.name = fresh.name;
                    nameChanged (recordKey);
                }
                again = deviceMap.find (recordKey);
                if (again != deviceMap.end() && mode != again->second.updateMode)
                {
                    again->second.updateMode = mode;
                    updateModeChanged (recordKey);
                }
                done = true;
                break;
            }

            if (parseDeviceReply (reply).serialNumber == record.serialNumber)
            {
                done = true; // the switcher is known under another address
                break;
            }
        }

        if (!done)
            addDevice (reply);
    }

    // Simulators vanish with the first cycle they miss.
    std::vector<uint32_t> gone;
    for (const auto& entry : deviceMap)
    {
        // A named reference, not a structured binding: lambdas may not capture those in C++20.
        const auto& address = entry.second.address;
        if (entry.second.simulator && std::none_of (replies.begin(), replies.end(), [&] (const DiscoveryReply& r)
                                                    { return r.address == address; }))
            gone.push_back (entry.first);
    }

    for (auto key : gone)
        removeDevice (key);
}

void ZantorDevices::applyLiveAddresses (const juce::StringArray& liveAddresses)
{
    std::vector<uint32_t> gone;
    for (const auto& [key, record] : deviceMap)
        if (!record.simulator && !liveAddresses.contains (record.address))
            gone.push_back (key);

    for (auto key : gone)
        removeDevice (key);
}
