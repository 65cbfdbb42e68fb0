/*
 * Checks how a session turns mounted volumes into drive slots, and when a console takes a volume
 * for itself instead. Volumes are temporary folders announced to a virtual computer, and a table
 * decides which device serial each belongs to. Most tests call the drive watch by hand, so each
 * call stands for one timer tick, and then compare the reported keys with the slots. The last two
 * tests cover the timer itself, which can rest when the platform announces mounts and there is
 * nothing to follow.
 */
#include "SessionTestFixture.h"

#include "TempDirectory.h"
#include "core/DeviceClasses.h"
#include "devices/console/SyncTreeDevice.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "transport/hid/DriveMatcher.h"

#include <map>

using UID = BaseSessionInfo::UID;

namespace
{
/** Answers drive questions from a table: which device serial each drive belongs to. */
struct TableDriveMatcher : DriveMatcher
{
    // Keyed by mount point, exactly as mount() returns it; the value is the serial of the device
    // that holds the drive.
    std::map<juce::String, juce::String> serialOfDrive;
    // Set to false, it makes each question fail, as if the drive could not be looked into.
    bool examinable = true;
    // Filled before the examinable check, so failed questions are counted too.
    std::vector<juce::String> asked;

    // Keeps two answers apart: the return value says whether the drive could be examined, and
    // matched says whether it belongs to the expected device. A drive missing from the table gives
    // true with matched false, a definite no, while examinable set to false gives false and leaves
    // the matter open.
    bool matchVolumeToDevicePath (const juce::String& drive, const juce::String& expected, bool& matched) override
    {
        asked.push_back (drive);
        matched = false;
        if (!examinable)
            return false;
        const auto it = serialOfDrive.find (drive);
        matched = it != serialOfDrive.end() && it->second == expected;
        return true;
    }
};

struct ConsoleDriveFixture : SessionFixture
{
    emulators::VirtualUsbBackend computer;
    TableDriveMatcher matcher;
    testing_support::TempDirectory media{"corvane-media"};

    void SetUp() override
    {
        SessionFixture::SetUp();
        // The session gets pointers to two fixture members, so a test can change the mounts or the
        // table afterwards and the next look sees it.
        session->setStoragePlatform (&computer, &matcher);
    }

    /** Mounts a volume whose root holds the named entries (folders, or files when the name ends in "~"). */
    juce::String mount (const juce::String& name, juce::StringArray entries)
    {
        const auto root = media.dir.getChildFile (name);
        root.createDirectory();
        for (auto entry : entries)
        {
            // The mark is cut off before the file is made: "Tandrel~" creates a file called
            // Tandrel, where "Tandrel" creates a folder.
            if (entry.endsWithChar ('~'))
                root.getChildFile (entry.dropLastCharacters (1)).create();
            else
                root.getChildFile (entry).createDirectory();
        }
        // The same full path is mounted and returned, so callers can unmount it or use it as a key
        // in the matcher's table without converting it.
        computer.mount (root.getFullPathName());
        return root.getFullPathName();
    }

    // Picks out the drive slots from all connected keys, since consoles and other devices are in
    // the same list.
    std::vector<UID> driveKeys() const
    {
        std::vector<UID> keys;
        for (const auto& k : session->getConnectedDeviceKeys())
            if (k.deviceClass == DeviceClass::consoleDrive)
                keys.push_back (k);
        return keys;
    }

    juce::String drivePathOf (UID key) { return session->getStorageDrivePath (key).get(); }
};
} // namespace

TEST_F (ConsoleDriveFixture, ADriveWithARecordingsFolderGetsASlotUntilItIsUnplugged)
{
    const auto stick = mount ("STICK", {"Tandrel"});
    session->watchStorageDrives();

    // A drive has no HID id, so its key carries the slot index in that place. The session is empty
    // here, which makes it 0.
    const UID key{0, DeviceClass::consoleDrive};
    EXPECT_EQ (listChanges, std::vector<UID>{key});
    EXPECT_EQ (driveKeys(), std::vector<UID>{key});
    EXPECT_EQ (drivePathOf (key), stick + "/Tandrel");
    // A drive slot has a path but no device object, so code that walks the slots must expect null
    // here.
    EXPECT_EQ (session->getDeviceState (key).device, nullptr);

    // Nothing changed: nothing is reported.
    listChanges.clear();
    session->watchStorageDrives();
    EXPECT_TRUE (listChanges.empty());

    computer.unmount (stick);
    // Goes through the timer entry point instead of calling the watch directly, to show that a
    // tick leads to the same look.
    session->timerCallback (Session::driveWatchTimerId);
    EXPECT_EQ (listChanges, std::vector<UID>{key});
    EXPECT_TRUE (driveKeys().empty());
    EXPECT_EQ (session->findSlotIndex (key), -1);
    EXPECT_FALSE (session->getDeviceState ({0, 0}).present.get());
}

TEST_F (ConsoleDriveFixture, OnlyTheRecordingsFolderEarnsASlotAndItsKeyIsTheSlotIndex)
{
    plug (8, "OTHER-DEVICE"); // a device without an object, in slot 0
    // Drops the report of the device just plugged in, leaving the drives' reports for the
    // comparison.
    listChanges.clear();

    const auto padsOnly = mount ("A-PADS", {"pads"});
    const auto both = mount ("B-BOTH", {"Tandrel", "pads"});
    mount ("C-NONE", {"Music"});
    const auto asFile = mount ("D-FILE", {"Tandrel~"});
    session->watchStorageDrives();

    // Slot 0 is taken, so the two accepted volumes get 1 and 2. The volumes without a Tandrel
    // entry use up no index.
    const UID b{1, DeviceClass::consoleDrive}, d{2, DeviceClass::consoleDrive};
    EXPECT_EQ (listChanges, (std::vector<UID>{b, d}));
    EXPECT_EQ (drivePathOf (b), both + "/Tandrel");
    // An entry of the right name counts even when it is a file.
    EXPECT_EQ (drivePathOf (d), asFile + "/Tandrel");
    juce::ignoreUnused (padsOnly);
}

TEST_F (ConsoleDriveFixture, WithoutAFreeSlotADriveWaitsForTheNextChangeOfTheLists)
{
    // Fills every slot and then mounts one volume more. Padding the number to two digits keeps the
    // names in numeric order, so S05 lands in slot 5.
    for (int i = 0; i < Session::slotCount; ++i)
        mount ("S" + juce::String (i).paddedLeft ('0', 2), {"Tandrel"});
    const auto late = mount ("T-LATE", {"Tandrel"});
    session->watchStorageDrives();
    EXPECT_EQ (driveKeys().size(), (size_t)Session::slotCount);

    // An unchanged list is not looked at again, full or not.
    listChanges.clear();
    session->watchStorageDrives();
    EXPECT_TRUE (listChanges.empty());

    computer.unmount (media.dir.getChildFile ("S05").getFullPathName());
    session->watchStorageDrives();
    const UID freed{5, DeviceClass::consoleDrive};
    // The same key is reported twice in one look: first S05 leaves slot 5, then the waiting drive
    // moves into it.
    EXPECT_EQ (listChanges, (std::vector<UID>{freed, freed}));
    EXPECT_EQ (drivePathOf (freed), late + "/Tandrel");
}

//==============================================================================
namespace
{
/** A console plugged into the session's HID backend, with its object in a slot. */
struct ConsoleInSession : ConsoleDriveFixture
{
    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<emulators::HidConsoleEmulator> hidConsole;
    UID consoleKey;
    std::vector<juce::String> ejected;

    // Returns void because the ASSERT macros leave the function with a plain return.
    void plugConsole()
    {
        console = emulators::ConsoleEmulator::fromFixture();
        hidConsole = std::make_unique<emulators::HidConsoleEmulator> (backend, *console);
        hid->scan();
        consoleKey = {hidConsole->deviceId(), DeviceClass::halvex};
        ASSERT_GE (slotIndexOf (consoleKey), 0);
        ASSERT_NE (consoleObject(), nullptr);
        // Replaces the ejector with one that notes the mount point and reports success, so no real
        // volume is touched.
        consoleObject()->setDriveEjector ([this] (const juce::String& mountPoint)
                                          {
                                              ejected.push_back (mountPoint);
                                              return true; });
        // Forgets the console's own arrival, so later counts cover the drives alone.
        listChanges.clear();
    }

    // Looks the object up afresh on each call and gives null when the slot holds no such object.
    SyncTreeDevice* consoleObject() { return dynamic_cast<SyncTreeDevice*> (session->getDeviceState (consoleKey).device.get()); }

    void TearDown() override
    {
        // The order matters: connections go before the session that they listen to, and the
        // session with its console object goes before the emulators. The base's own cleanup comes
        // last.
        watches.clear();
        session.reset();
        hidConsole.reset();
        console.reset();
        ConsoleDriveFixture::TearDown();
    }
};
} // namespace

TEST_F (ConsoleInSession, AnActiveConsoleClaimsItsOwnDriveWhichGetsNoSlot)
{
    plugConsole();
    consoleObject()->active = true;

    const auto own = mount ("CONSOLE", {"Tandrel"});
    const auto other = mount ("OTHER", {"Tandrel", "pads"});
    // Ties the volume to the emulated console by its serial. The second volume is not in the
    // table, so it stays an ordinary drive.
    matcher.serialOfDrive[own] = "HVX-EMU-0001";
    session->watchStorageDrives();

    EXPECT_EQ (consoleObject()->massStorageDrive.get(), own + "/Tandrel");
    // Claiming a drive also changes the transfer mode, not just the path.
    EXPECT_EQ (consoleObject()->transferMode.get(), TransferModeType (1));
    const auto keys = driveKeys();
    // Must stop the test on a mismatch, because the next line reads the first key.
    ASSERT_EQ (keys.size(), 1u);
    EXPECT_EQ (drivePathOf (keys[0]), other + "/Tandrel");
    // The matcher was asked about mount points, not about the folders on them.
    EXPECT_EQ (matcher.asked.front(), own);
}

TEST_F (ConsoleInSession, AnInactiveConsoleClaimsNothing)
{
    plugConsole();
    const auto own = mount ("CONSOLE", {"Tandrel"});
    matcher.serialOfDrive[own] = "HVX-EMU-0001";
    session->watchStorageDrives();
    EXPECT_EQ (consoleObject()->massStorageDrive.get(), "");
    // The serial matches here as well; the console being switched off is what leaves the drive its
    // slot.
    EXPECT_EQ (driveKeys().size(), 1u);
}

TEST_F (ConsoleInSession, AConsoleSwitchedOnLaterClaimsItsDriveListedAlready)
{
    plugConsole();
    const auto own = mount ("CONSOLE", {"Tandrel"});
    matcher.serialOfDrive[own] = "HVX-EMU-0001";
    session->watchStorageDrives();
    ASSERT_EQ (driveKeys().size(), 1u); // inactive, the console leaves it to the list

    // Switches on through the slot's console record, as a page would, where other tests set the
    // object's flag directly.
    session->getConsoleState (consoleKey).driveMode.set (true);
    ASSERT_TRUE (consoleObject()->active.get());
    listChanges.clear();
    // An unchanged list is normally skipped, so this look has to notice that the console's state
    // is what changed.
    session->watchStorageDrives(); // the drives themselves did not change

    EXPECT_EQ (consoleObject()->massStorageDrive.get(), own + "/Tandrel");
    EXPECT_EQ (consoleObject()->transferMode.get(), TransferModeType (1));
    EXPECT_TRUE (driveKeys().empty());
    EXPECT_EQ (listChanges.size(), 1u); // the drive's own slot left the list
}

TEST_F (ConsoleInSession, ADriveThatCannotBeExaminedIsLookedAtAgainAtEveryTick)
{
    plugConsole();
    mount ("STICK", {"Tandrel"});
    matcher.examinable = false;

    // Two looks at one unchanged volume give two questions, because a look that ended without an
    // answer does not count as done. The console is not switched on here, and the question is put
    // all the same.
    session->watchStorageDrives();
    session->watchStorageDrives();
    EXPECT_EQ (matcher.asked.size(), 2u);
    EXPECT_TRUE (driveKeys().empty()); // nothing is listed while the drives are not understood

    matcher.examinable = true;
    session->watchStorageDrives();
    EXPECT_EQ (driveKeys().size(), 1u);
}

TEST_F (ConsoleInSession, AConsoleArrivingAfterItsDriveClaimsItAtTheNextTick)
{
    const auto own = mount ("CONSOLE", {"Tandrel"});
    matcher.serialOfDrive[own] = "HVX-EMU-0001";
    session->watchStorageDrives();
    ASSERT_EQ (driveKeys().size(), 1u); // no console yet: an ordinary drive

    // Plugging in clears the recorded changes, so the single change counted at the end is the
    // drive leaving its slot.
    plugConsole();
    consoleObject()->active = true;
    session->watchStorageDrives(); // the drives themselves did not change

    EXPECT_EQ (consoleObject()->massStorageDrive.get(), own + "/Tandrel");
    EXPECT_TRUE (driveKeys().empty());
    EXPECT_EQ (listChanges.size(), 1u); // the drive's own slot left the list
}

//==============================================================================
// While nothing is mounted and no console is in the session, a platform that announces
// mount table changes leaves the drive watch resting until it does.
TEST_F (ConsoleDriveFixture, WithMountNoticesTheDriveWatchRestsWhileNothingIsToFollow)
{
    computer.announceChanges();
    // Handed over a second time because SetUp passed the computer in before it announced changes.
    session->setStoragePlatform (&computer, &matcher);
    EXPECT_TRUE (session->isTimerRunning (Session::driveWatchTimerId)) << "the first look comes from the timer";
    // Plays the first tick by hand. It finds neither drive nor console, and the timer stops.
    session->timerCallback (Session::driveWatchTimerId);
    EXPECT_FALSE (session->driveWatchNeedsPolling());
    EXPECT_FALSE (session->isTimerRunning (Session::driveWatchTimerId));

    const auto stick = mount ("STICK", {"Tandrel"});
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return !driveKeys().empty(); }))
        << "the mount is looked at when announced";
    EXPECT_TRUE (session->isTimerRunning (Session::driveWatchTimerId)) << "a mounted drive is followed";

    // With the last drive gone and no console present, the watch goes back to rest.
    computer.unmount (stick);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return driveKeys().empty(); }));
    EXPECT_FALSE (session->isTimerRunning (Session::driveWatchTimerId));
}

TEST_F (ConsoleInSession, AConsoleKeepsTheDriveWatchPollingEvenWithMountNotices)
{
    computer.announceChanges();
    session->setStoragePlatform (&computer, &matcher);
    session->timerCallback (Session::driveWatchTimerId);
    // Makes sure the watch is resting first, so the running timer below can be put down to the
    // console's arrival.
    ASSERT_FALSE (session->isTimerRunning (Session::driveWatchTimerId));

    plugConsole();
    EXPECT_TRUE (session->driveWatchNeedsPolling()) << "its drive mode is followed from the timer";
    EXPECT_TRUE (session->isTimerRunning (Session::driveWatchTimerId));
}
