/*
 * Checks what a system change watch takes for a change and when it gives notice. The first cases
 * feed made-up device events and entry names straight to its static filters. The later ones create
 * a watch on a folder, the mount table or one end of a socket pair, cause changes and count the
 * calls of its callback. Those calls come while the test thread merely sleeps, so the counters are
 * atomic and the tests poll them with a time limit.
 */
#include "TempDirectory.h"
#include "transport/ChangeWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
/** Waits until the condition holds; false after five seconds. */
template <typename Condition>
bool eventually (Condition condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    // The condition is checked once more after the last sleep, so a change during that sleep still
    // counts. It may run up to 501 times and must bear repeating.
    return condition();
}

std::string uevent (std::initializer_list<const char*> fields)
{
    std::string text;
    for (const auto* field : fields)
    {
        text += field;
        // The zero byte is pushed as a character, since appending the literal "\0" would add
        // nothing.
        text.push_back ('\0');
    }
    return text;
}
} // namespace

TEST (SystemChangeWatch, PicksDeviceEventsBySubsystem)
{
    const auto expectEvent = [] (const std::string& event, juce::StringArray subsystems, bool expected)
    {
        // Zero bytes are shown as bars, so a failure prints the event whole.
        EXPECT_EQ (SystemChangeWatch::isDeviceEventOf (event.data(), event.size(), subsystems), expected)
            << juce::String (event.data(), event.size()).replaceCharacter (0, '|');
    };
    const auto add = uevent ({"add@/devices/pci0000:00/usb1/1-2/1-2:1.3/0003:1234:0030.0007/hidraw/hidraw3", "ACTION=add", "SUBSYSTEM=hidraw", "DEVNAME=hidraw3"});
    expectEvent (add, {"hidraw"}, true);
    expectEvent (add, {"usb", "hidraw"}, true);
    // The device path contains usb1, yet the event belongs to hidraw: the path is not searched.
    expectEvent (add, {"usb"}, false);
    // An empty subsystem list picks nothing, whereas an empty name list in matchesName accepts any
    // name.
    expectEvent (add, {}, false);
    expectEvent (uevent ({"remove@/devices/x", "ACTION=remove", "SUBSYSTEM=usb"}), {"usb"}, true);
    expectEvent (uevent ({"change@/devices/x", "ACTION=change", "SUBSYSTEM=hidrawx"}), {"hidraw"}, false);
    // The text sits inside another field here. It must begin a field to count.
    expectEvent (uevent ({"add@/devices/x", "ACTION=add", "DEVPATH=/SUBSYSTEM=usb"}), {"usb"}, false);
    expectEvent (uevent ({"add@/devices/x", "ACTION=add"}), {"usb"}, false);
    expectEvent ("", {"usb"}, false);
    // The last field may lack its zero byte; a field cut short is not the subsystem.
    expectEvent (std::string ("add@/x\0SUBSYSTEM=usb", 20), {"usb"}, true);
    // The length is given because the string would otherwise end at the first zero byte: 6
    // characters, the zero and 12 more make 19.
    expectEvent (std::string ("add@/x\0SUBSYSTEM=us", 19), {"usb"}, false);
}

TEST (SystemChangeWatch, MatchesEntryNamesExactlyOrByPrefix)
{
    const auto expectName = [] (const char* name, juce::StringArray names, bool expected)
    { EXPECT_EQ (SystemChangeWatch::matchesName (name, names), expected) << name; };
    expectName ("hidraw3", {"hidraw*"}, true);
    // The star may stand for no characters at all.
    expectName ("hidraw", {"hidraw*"}, true);
    expectName ("xhidraw3", {"hidraw*"}, false);
    expectName (".asoundrc", {".asoundrc"}, true);
    expectName (".asoundrc~", {".asoundrc"}, false);
    expectName ("asound.conf", {".asoundrc", "asound.conf"}, true);
    expectName ("anything", {}, true);
}

TEST (SystemChangeWatch, IsMadeOnlyWhenEverySourceCanBeWatched)
{
    EXPECT_EQ (SystemChangeWatch::create ("Test Watch", {}, [] {}), nullptr) << "nothing to watch";

    testing_support::TempDirectory folder ("change-watch");
    SystemChangeWatch::Sources missing;
    // One absent folder is enough to refuse the whole watch, although the other folder exists.
    missing.folders = {{folder.dir, {}}, {folder.dir.getChildFile ("absent"), {}}};
    EXPECT_EQ (SystemChangeWatch::create ("Test Watch", missing, [] {}), nullptr);

    SystemChangeWatch::Sources mounts;
    mounts.mountTable = juce::File ("/proc/self/mountinfo");
    EXPECT_NE (SystemChangeWatch::create ("Test Watch", mounts, [] {}), nullptr);
}

TEST (SystemChangeWatch, NoticesOnlyTheDeviceEventsOfItsSubsystems)
{
    int ends[2];
    ASSERT_EQ (::socketpair (AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends), 0);
    // A duplicate shares the same socket queue, so it can be asked about unread data without
    // reading any. The test closes this copy itself and leaves ends[0] to the watch.
    const int watchedEnd = ::dup (ends[0]); // to see when the watch has read what was sent

    std::atomic<int> notices{0};
    SystemChangeWatch::Sources sources;
    sources.deviceSubsystems = {"usb"};
    sources.deviceEventSocket = ends[0];
    auto watch = SystemChangeWatch::create ("Test Watch", sources, [&]
                                            { ++notices; });
    ASSERT_NE (watch, nullptr);

    const auto send = [&] (const std::string& event)
    { ASSERT_EQ (::send (ends[1], event.data(), event.size(), 0), (ssize_t)event.size()); };
    const auto unread = [&]
    {
        int bytes = 0;
        ::ioctl (watchedEnd, FIONREAD, &bytes);
        return bytes;
    };

    send (uevent ({"add@/devices/virtual/block/loop3", "ACTION=add", "SUBSYSTEM=block"}));
    // An empty queue shows that the event has been read. Without this wait, a count of zero could
    // simply mean the watch had not got to it yet.
    ASSERT_TRUE (eventually ([&]
                             { return unread() == 0; }));
    EXPECT_EQ (notices.load(), 0) << "another subsystem's event is no change";

    send (uevent ({"add@/devices/pci0000:00/usb1/1-2", "ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_device"}));
    EXPECT_TRUE (eventually ([&]
                             { return notices.load() == 1; }));

    // The watch goes first, because it still reads the socket and its callback refers to the local
    // counter.
    watch.reset();
    ::close (watchedEnd);
    ::close (ends[1]);
}

TEST (SystemChangeWatch, NoticesEntriesOfAWatchedFolder)
{
    testing_support::TempDirectory folder ("change-watch");
    std::atomic<int> notices{0};
    SystemChangeWatch::Sources sources;
    sources.folders = {{folder.dir, {"hidraw*"}}};
    auto watch = SystemChangeWatch::create ("Test Watch", sources, [&]
                                            { ++notices; });
    ASSERT_NE (watch, nullptr);

    ASSERT_TRUE (folder.dir.getChildFile ("hidraw0").create());
    // One creation may bring more than one notice, so the test asks for at least one and takes the
    // count afterwards as the base for the removal.
    EXPECT_TRUE (eventually ([&]
                             { return notices.load() >= 1; }));
    const int afterCreation = notices.load();
    ASSERT_TRUE (folder.dir.getChildFile ("hidraw0").deleteFile());
    EXPECT_TRUE (eventually ([&]
                             { return notices.load() > afterCreation; }))
        << "a removal is a change too";
}
