#include "transport/ChangeWatch.h"

#include "sync/RetiredThreads.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
/** The kernel's multicast group of uevents (udev's own re-sent events are group 2). */
constexpr uint32_t kernelUeventGroup = 1;

int openKernelDeviceEvents()
{
    const int fd = ::socket (AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (fd < 0)
        return -1;

    // Plugging a hub brings dozens of events at once: room for them, or they are lost (which
    // still counts as a change, see readDeviceEvents).
    const int bufferSize = 1 << 20;
    ::setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof (bufferSize));

    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kernelUeventGroup;
    if (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}

void closeIfOpen (int& fd)
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}

/** How long the watch's end waits for its thread: the poll wakes at once on the stop event,
    so only a notice that runs on is waited for, and not for long. */
constexpr int watcherStopWaitMs = 1000;
} // namespace

/** The watching thread and everything its run uses: kept apart from the watch, so that a
    run still in a notice when the watch goes can be let go. */
class SystemChangeWatch::Watcher final : public juce::Thread
{
public:
    Watcher (const juce::String& threadName, Notice n)
        : juce::Thread (threadName)
        , notice (std::move (n))
    {
    }

    // Freed once its run has ended.
    ~Watcher() override
    {
        closeIfOpen (deviceFd);
        closeIfOpen (inotifyFd);
        closeIfOpen (mountFd);
        closeIfOpen (stopFd);
    }

    bool open (Sources sources);

    /** Asks the run to end: it calls no notice from now on. */
    void requestStop()
    {
        signalThreadShouldExit();
        if (stopFd >= 0)
        {
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write (stopFd, &one, sizeof (one));
        }
    }

private:
    void run() override;
    bool readDeviceEvents();
    bool readFolderEvents();

    Notice notice;
    juce::StringArray subsystems;
    int stopFd = -1;
    int deviceFd = -1;
    int inotifyFd = -1;
    int mountFd = -1;
    struct WatchedFolder
    {
        int descriptor;
        juce::StringArray names;
    };
    std::vector<WatchedFolder> watchedFolders;
};

std::unique_ptr<ChangeWatch> SystemChangeWatch::create (const juce::String& threadName, Sources sources, Notice notice)
{
    auto watcher = std::make_unique<Watcher> (threadName, std::move (notice));
    if (!watcher->open (std::move (sources)))
        return nullptr;
    watcher->startThread (juce::Thread::Priority::low);
    return std::unique_ptr<ChangeWatch> (new SystemChangeWatch (std::move (watcher)));
}

SystemChangeWatch::SystemChangeWatch (std::unique_ptr<Watcher> w)
    : watcher (std::move (w))
{
}

SystemChangeWatch::~SystemChangeWatch()
{
    watcher->requestStop();
    stopOrLetGo (watcher, watcherStopWaitMs);
}

bool SystemChangeWatch::Watcher::open (Sources sources)
{
    const bool wantsDevices = !sources.deviceSubsystems.isEmpty() || sources.deviceEventSocket >= 0;
    if (!wantsDevices && sources.folders.empty() && sources.mountTable == juce::File())
        return false;

    stopFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0)
    {
        closeIfOpen (sources.deviceEventSocket);
        return false;
    }

    if (wantsDevices)
    {
        subsystems = sources.deviceSubsystems;
        deviceFd = sources.deviceEventSocket >= 0 ? sources.deviceEventSocket : openKernelDeviceEvents();
        if (deviceFd < 0)
            return false;
        ::fcntl (deviceFd, F_SETFL, ::fcntl (deviceFd, F_GETFL) | O_NONBLOCK);
    }

    if (!sources.folders.empty())
    {
        inotifyFd = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        if (inotifyFd < 0)
            return false;
        for (const auto& entries : sources.folders)
        {
            const int descriptor = ::inotify_add_watch (inotifyFd, entries.folder.getFullPathName().toRawUTF8(),
                                                        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
            if (descriptor < 0)
                return false;
            watchedFolders.push_back ({descriptor, entries.names});
        }
    }

    if (sources.mountTable != juce::File())
    {
        mountFd = ::open (sources.mountTable.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (mountFd < 0)
            return false;
    }
    return true;
}

void SystemChangeWatch::Watcher::run()
{
    // A negative descriptor is skipped by poll().
    std::array<pollfd, 4> fds{{{stopFd, POLLIN, 0}, {deviceFd, POLLIN, 0}, {inotifyFd, POLLIN, 0}, {mountFd, POLLPRI, 0}}};

    while (!threadShouldExit())
    {
        for (auto& fd : fds)
            fd.revents = 0;

        if (::poll (fds.data(), (nfds_t)fds.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;

        bool changed = false;
        if (fds[1].revents != 0)
            changed = readDeviceEvents() || changed;
        if (fds[2].revents != 0)
            changed = readFolderEvents() || changed;
        // The flag rises once per change of the table and is lowered by this poll itself.
        if ((fds[3].revents & (POLLPRI | POLLERR)) != 0)
            changed = true;

        // A source that hung up would wake every poll from now on: it is given up, after
        // one last look.
        for (size_t i = 1; i < fds.size(); ++i)
        {
            if ((fds[i].revents & (POLLHUP | POLLNVAL)) != 0)
            {
                fds[i].fd = -1;
                changed = true;
            }
        }

        if (changed && !threadShouldExit())
            notice();
    }
}

bool SystemChangeWatch::Watcher::readDeviceEvents()
{
    bool changed = false;
    std::array<char, 8192> buffer{};
    for (;;)
    {
        sockaddr_storage sender{};
        socklen_t senderLength = sizeof (sender);
        const auto n = ::recvfrom (deviceFd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*> (&sender), &senderLength);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            // Events were lost: something may have changed.
            if (errno == ENOBUFS)
                changed = true;
            return changed;
        }
        if (n == 0)
            return changed;

        // Only the kernel speaks on this group; anything else is not believed.
        if (sender.ss_family == AF_NETLINK && reinterpret_cast<const sockaddr_nl&> (sender).nl_pid != 0)
            continue;
        if (isDeviceEventOf (buffer.data(), (size_t)n, subsystems))
            changed = true;
    }
}

bool SystemChangeWatch::Watcher::readFolderEvents()
{
    bool changed = false;
    alignas (inotify_event) std::array<char, 4096> buffer{};
    for (;;)
    {
        const auto n = ::read (inotifyFd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return changed;

        for (ssize_t offset = 0; offset + (ssize_t)sizeof (inotify_event) <= n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (buffer.data() + offset);
            offset += (ssize_t)sizeof (inotify_event) + (ssize_t)event->len;

            // Lost events, or the folder itself went: look again.
            if ((event->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0)
            {
                changed = true;
                continue;
            }
            for (const auto& folder : watchedFolders)
                if (folder.descriptor == event->wd)
                    if (event->len > 0 && matchesName (juce::String::fromUTF8 (event->name, (int)strnlen (event->name, event->len)), folder.names))
                        changed = true;
        }
    }
}

bool SystemChangeWatch::isDeviceEventOf (const char* data, size_t length, const juce::StringArray& wanted)
{
    // "action@devpath", then "KEY=value" fields, each ended by a zero byte.
    for (size_t start = 0; start < length;)
    {
        const auto* field = data + start;
        const auto fieldLength = strnlen (field, length - start);
        constexpr char key[] = "SUBSYSTEM=";
        constexpr size_t keyLength = sizeof (key) - 1;
        if (fieldLength > keyLength && std::memcmp (field, key, keyLength) == 0)
            return wanted.contains (juce::String::fromUTF8 (field + keyLength, (int)(fieldLength - keyLength)));
        start += fieldLength + 1;
    }
    return false;
}

bool SystemChangeWatch::matchesName (const juce::String& name, const juce::StringArray& names)
{
    if (names.isEmpty())
        return true;
    for (const auto& wanted : names)
        if (wanted.endsWithChar ('*') ? name.startsWith (wanted.dropLastCharacters (1)) : name == wanted)
            return true;
    return false;
}
