#include "core/InstanceHandOver.h"

#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
/** How long stopping waits for the listener: a knock that sends nothing holds it for a
    second (its read's limit), which a quit does not wait out. */
constexpr int listenerStopWaitMs = 500;

/** Fills a socket address for the file; false when the path does not fit. */
bool makeHandOverAddress (const juce::File& file, sockaddr_un& address)
{
    std::memset (&address, 0, sizeof (address));
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName().toStdString();
    if (path.empty() || path.size() >= sizeof (address.sun_path))
        return false;
    std::memcpy (address.sun_path, path.c_str(), path.size());
    return true;
}

/** Fills `address` for the socket file and opens a local stream socket; -1 when the path
    does not fit or no socket could be made. */
int openHandOverSocket (const juce::File& file, sockaddr_un& address)
{
    if (!makeHandOverAddress (file, address))
        return -1;
    return ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

/** Waits for the descriptor to become readable; false on time-out or error. */
bool waitHandOverReadable (int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    for (;;)
    {
        const int r = ::poll (&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && (p.revents & POLLIN) != 0;
    }
}

/** Reads up to `size` bytes or until a line end, waiting at most `timeoutMs` in all. */
std::string readHandOverLine (int fd, size_t size, int timeoutMs)
{
    std::string text;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (text.size() < size && (text.empty() || text.back() != '\n'))
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= end || !waitHandOverReadable (fd, (int)(end - now)))
            break;
        char c[16];
        const auto n = ::read (fd, c, std::min (sizeof (c), size - text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append (c, (size_t)n);
    }
    return text;
}

bool writeAllHandOver (int fd, const char* text)
{
    size_t done = 0;
    const size_t size = std::strlen (text);
    while (done < size)
    {
        const auto n = ::send (fd, text + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t)n;
    }
    return true;
}
} // namespace

//==============================================================================
/** Accepts knocks on its own thread and answers each; the callback runs on the message thread.
    Freed once its run has ended: a run still reading a knock when listening stops is let go. */
class LocalSocketInstanceHandOver::Listener final : public juce::Thread
{
public:
    Listener (int listenFd, std::function<bool()> onKnock)
        : juce::Thread ("Instance knock")
        , fd (listenFd)
        , callback (std::make_shared<std::function<bool()>> (std::move (onKnock)))
    {
        if (::pipe2 (wake, O_CLOEXEC) != 0)
            wake[0] = wake[1] = -1;
        startThread();
    }

    ~Listener() override
    {
        for (int w : wake)
            if (w >= 0)
                ::close (w);
        ::close (fd);
    }

    /** Asks the run to end and cuts the callback, so a knock already posted finds none. */
    void requestStop()
    {
        CORVANE_ASSERT_MESSAGE_THREAD();
        signalThreadShouldExit();
        if (wake[1] >= 0)
        {
            const char c = 0;
            [[maybe_unused]] const auto n = ::write (wake[1], &c, 1);
        }
        // The run only ever copies the pointer; the function is used on this thread.
        *callback = nullptr;
    }

private:
    void run() override
    {
        while (!threadShouldExit())
        {
            pollfd p[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            // Without a wake pipe the thread looks at its exit flag twice a second.
            const int r = ::poll (p, wake[0] >= 0 ? 2 : 1, wake[0] >= 0 ? -1 : 500);
            if (threadShouldExit())
                return;
            if (r <= 0 || (p[0].revents & POLLIN) == 0)
                continue;

            const int client = ::accept4 (fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Only the one known request is answered, and only once the window came to the
            // front: a copy whose message thread is stuck or that is quitting leaves the later
            // start unanswered, so that start tells the user instead of ending without a word.
            if (readHandOverLine (client, 16, 1000) == knockText && raiseOnMessageThread())
                writeAllHandOver (client, answerText);
            ::close (client);
        }
    }

    /** Posts the knock to the message thread and waits, bounded, for its answer. */
    bool raiseOnMessageThread()
    {
        struct Answer
        {
            juce::WaitableEvent done;
            std::atomic<bool> raised{false};
        };
        auto answer = std::make_shared<Answer>();
        juce::MessageManager::callAsync ([weak = std::weak_ptr<std::function<bool()>> (callback), answer]
                                         {
                                             if (auto f = weak.lock(); f != nullptr && *f)
                                                 answer->raised = (*f)();
                                             answer->done.signal(); });
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)raiseWaitMs;
        while (!threadShouldExit())
        {
            const auto now = juce::Time::getMillisecondCounter();
            if (now >= end)
                return false;
            if (answer->done.wait ((int)std::min<juce::uint32> (end - now, 50)))
                return answer->raised;
        }
        return false;
    }

    const int fd;
    int wake[2] = {-1, -1};
    std::shared_ptr<std::function<bool()>> callback;
};

//==============================================================================
LocalSocketInstanceHandOver::LocalSocketInstanceHandOver (const juce::String& name, const juce::File& folder)
    : socketFile (folder.getChildFile (juce::File::createLegalFileName (name) + ".socket"))
{
}

LocalSocketInstanceHandOver::~LocalSocketInstanceHandOver()
{
    stopListening();
}

bool LocalSocketInstanceHandOver::listen (std::function<bool()> onKnock)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stopListening();

    sockaddr_un address;
    const int fd = openHandOverSocket (socketFile, address);
    if (fd < 0)
        return false;

    // Left over from a copy that ended: the caller holds the lock, so nobody else listens here.
    ::unlink (address.sun_path);
    // Only this user may knock, whatever the folder allows.
    const auto oldMask = ::umask (0177);
    const bool bound = ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    ::umask (oldMask);
    if (!bound || ::listen (fd, 4) != 0)
    {
        ::close (fd);
        return false;
    }

    listener = std::make_unique<Listener> (fd, std::move (onKnock));
    return true;
}

void LocalSocketInstanceHandOver::stopListening()
{
    if (listener == nullptr)
        return;
    listener->requestStop();
    stopOrLetGo (listener, listenerStopWaitMs);
    // Not File::deleteFile: the framework takes a socket for a folder (S_IFSOCK holds the
    // S_IFDIR bit) and tries rmdir.
    ::unlink (socketFile.getFullPathName().toRawUTF8());
}

bool LocalSocketInstanceHandOver::knock (int timeoutMs)
{
    sockaddr_un address;
    const int fd = openHandOverSocket (socketFile, address);
    if (fd < 0)
        return false;

    // A local connect ends at once: accepted into the backlog, or refused.
    bool answered = false;
    if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0 && writeAllHandOver (fd, knockText))
        answered = readHandOverLine (fd, 16, timeoutMs) == answerText;
    ::close (fd);
    return answered;
}
