#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

/** Notices that something on the computer may have changed (a device came or went, the mount
    table changed), handed to a function until the watch is deleted. Notices come on any
    thread, in bursts, and say nothing of what changed: the receiver looks again. Watchers
    that are given one look only when told to, instead of on a timer. */
class ChangeWatch
{
public:
    using Notice = std::function<void()>;

    /** Ends the notices: when it returns, the function is not running and is never called again. */
    virtual ~ChangeWatch() = default;
};

/** The change watch of Linux: a thread of its own sleeps in poll() on the kernel's device
    events (a netlink socket of uevents, filtered by subsystem), on folders (inotify, filtered
    by entry name) and on the mount table (whose poll priority flag rises on every mount
    and unmount), and calls the notice function for each event that passes. Nothing runs
    while nothing happens. Made only when every source asked for could be watched: a watcher
    that gets none keeps polling. Its end waits a bounded time for a notice that runs; a
    thread still in one then is let go (and never calls it again). */
class SystemChangeWatch final : public ChangeWatch
{
public:
    /** Entries of one folder: created, deleted, moved or changed in their attributes. */
    struct FolderEntries
    {
        juce::File folder;
        /** Names that matter (exact, or a prefix when ending in "*"); empty: every name. */
        juce::StringArray names;
    };

    struct Sources
    {
        /** Kernel device events of these subsystems ("hidraw", "usb", "sound"). */
        juce::StringArray deviceSubsystems;
        /** Folders whose entries are watched. */
        std::vector<FolderEntries> folders;
        /** A file that signals changes by poll priority ("/proc/self/mountinfo"); none when empty. */
        juce::File mountTable;
        /** A socket to read device events from instead of the kernel's (tests); taken over. */
        int deviceEventSocket = -1;
    };

    /** Starts watching on a thread of the given name; nullptr when a source cannot be watched
        (no netlink socket, a folder missing, no mount table). */
    static std::unique_ptr<ChangeWatch> create (const juce::String& threadName, Sources sources, Notice notice);

    ~SystemChangeWatch() override;

    /** Returns true when a device event (one uevent datagram) is of one of the subsystems. */
    static bool isDeviceEventOf (const char* data, size_t length, const juce::StringArray& subsystems);

    /** Returns true when an entry name matches one of the names (see FolderEntries::names). */
    static bool matchesName (const juce::String& name, const juce::StringArray& names);

private:
    class Watcher;
    explicit SystemChangeWatch (std::unique_ptr<Watcher> watcher);

    std::unique_ptr<Watcher> watcher;
};
