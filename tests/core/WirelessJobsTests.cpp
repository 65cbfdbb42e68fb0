/*
 * Drives the backup, format and factory-reset jobs slice by slice against an emulated unit and a
 * clock moved by hand, then checks their states, the traffic the unit logged and the files on
 * disk. Each fixture hands its job to the rig, which queues the job's posted calls until they are
 * delivered, and collects the `finished` states in `results`; tests therefore read `results` after
 * runUntilEnded, which delivers after each slice. A test plugs a unit, sets the job's deviceId,
 * calls start and then alternates slices with clock steps. A unit is taken away in two steps: its
 * emulator is destroyed, then the device list is scanned again.
 */
#include "TempDirectory.h"
#include "WirelessJobTestSupport.h"
#include "core/DeviceClasses.h"
#include "core/wireless/Pellan2BackUp.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "devices/WirelessGainPresets.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "emulators/audio/HostileWavFiles.h"

#include <gtest/gtest.h>

using namespace wireless_jobs_testing;

namespace
{
// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper but not the
// calling test, which goes on with the failure recorded.
void writeFile (const juce::File& f, size_t bytes, char fill)
{
    // Paths such as REC/2026/TX0002.WAV name folders that a fresh temporary directory lacks, and
    // writing a file does not create them.
    f.getParentDirectory().createDirectory();
    std::vector<char> data (bytes, fill);
    ASSERT_TRUE (f.replaceWithData (data.data(), data.size()));
}

// A file that cannot be read gives an empty block instead of a failure, so a comparison means
// something because the source side is known to hold bytes.
juce::MemoryBlock contents (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

/** A stream that accepts a number of bytes and then refuses every write. */
struct FailingStream : juce::OutputStream
{
    explicit FailingStream (int64_t allowedBytes)
        : allowed (allowedBytes)
    {
    }
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return written; }
    // Takes a block whole or not at all: one that would pass the limit is refused and leaves the
    // count as it was. The bytes are counted and dropped, so nothing reaches the disk through this
    // stream.
    bool write (const void*, size_t n) override
    {
        if (written + (int64_t)n > allowed)
            return false;
        written += (int64_t)n;
        return true;
    }
    int64_t allowed;
    int64_t written = 0;
};
} // namespace

// ---------------------------------------------------------------------------------------
// Backup

struct BackUpTest : ::testing::Test
{
    BackUpTest()
    {
        backup.setVolumeProvider (&volumes);
        backup.setDestinationParent (desktop.dir);
        // The time passed in is ignored, which keeps the folder name the same on any day and in
        // any locale. The text holds characters unsuited to file names: "17/12/2026, 22:50" has to
        // come out as "BackUp 17-12-2026, 22-50".
        backup.setDateTimeFormatter ([] (juce::int64)
                                     { return juce::String ("17/12/2026, 22:50"); });
        rig.prepare (backup);
        backup.finished.connect ([this] (Pellan2BackUp::State s)
                                 { results.push_back (s); });
    }

    /** A transmitter with storage whose USB serial is its volume serial. */
    void plugTransmitter (uint16_t productId = 86)
    {
        // The serial is text here; unitBecomesDrive offers a volume whose number is the same eight
        // hex digits, and that match is what ties the drive to the unit.
        unit = rig.bench.plug (productId, 0x0300, "1A2B3C4D");
        backup.deviceId = unit->deviceId();
    }

    /** The unit leaves as it restarts and its drive appears. */
    void unitBecomesDrive()
    {
        // The emulator has to be gone before the scan, or the scan would still find it. The volume
        // is listed last, so the drive turns up once the unit has left.
        unit.reset();
        rig.bench.devices->scan();
        volumes.volumes.push_back ({drive.dir.getFullPathName(), 0x1A2B3C4D});
    }

    // Declared ahead of the job because members are built in this order and the job's initialiser
    // takes the rig's device list, thread and clock.
    JobRig rig;
    Pellan2BackUp backup{*rig.bench.devices, rig.thread, rig.clock};
    // Starts with no volumes, so a test that never calls unitBecomesDrive leaves the job without a
    // drive to find.
    FixtureVolumes volumes;
    testing_support::TempDirectory desktop{"i16-desktop"};
    testing_support::TempDirectory drive{"i16-drive"};
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    std::vector<Pellan2BackUp::State> results;
};

// Steps through the whole state sequence by hand up to the copy. One slice finds the unit, the
// next sends the restart, one ends the wait and one more finds the drive; the later backup tests
// repeat these steps as their set-up.
TEST_F (BackUpTest, RestartsTheUnitFindsItsDriveAndCopiesTheWholeTree)
{
    writeFile (drive.dir.getChildFile ("REC/TX0001.WAV"), 300000, 'a');
    writeFile (drive.dir.getChildFile ("REC/2026/TX0002.WAV"), 70000, 'b');
    writeFile (drive.dir.getChildFile ("INFO.TXT"), 10, 'c');
    plugTransmitter();
    backup.limits.bytesPerSlice = 64 * 1024;

    backup.start();
    EXPECT_TRUE (backup.isRegistered());
    backup.useTimeSlice();
    EXPECT_EQ (backup.getState(), Pellan2BackUp::restarting);
    backup.useTimeSlice();
    EXPECT_EQ (unit->restarts(), 1);
    EXPECT_EQ (backup.getState(), Pellan2BackUp::waitingAfterRestart);

    unitBecomesDrive();
    // The two advances pin the length of the wait: 2990 ms after the restart the job still waits,
    // and at 2990 + 10 = 3000 ms the next slice moves on.
    rig.clock.advanceMs (2990);
    backup.useTimeSlice();
    EXPECT_EQ (backup.getState(), Pellan2BackUp::waitingAfterRestart);
    rig.clock.advanceMs (10);
    backup.useTimeSlice();
    EXPECT_EQ (backup.getState(), Pellan2BackUp::lookingForDrive);

    backup.useTimeSlice();
    EXPECT_EQ (backup.getState(), Pellan2BackUp::copying);
    const auto destination = backup.getDestination();
    EXPECT_EQ (destination.getFileName(), "BackUp 17-12-2026, 22-50");
    EXPECT_EQ (destination.getParentDirectory(), desktop.dir);

    // The three files hold 300000 + 70000 + 10 = 370010 bytes. At 65536 bytes a slice that takes
    // at least six slices, since five move no more than 327680.
    const int slices = rig.runUntilEnded (backup, 10);
    EXPECT_GT (slices, 5) << "the copy is spread over many slices";
    ASSERT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::finishedOk});
    // The job drops its choice of unit when it ends, so another run has to set deviceId again.
    EXPECT_EQ (backup.deviceId.get(), -1);
    EXPECT_EQ (contents (destination.getChildFile ("REC/TX0001.WAV")), contents (drive.dir.getChildFile ("REC/TX0001.WAV")));
    EXPECT_EQ (contents (destination.getChildFile ("REC/2026/TX0002.WAV")), contents (drive.dir.getChildFile ("REC/2026/TX0002.WAV")));
    EXPECT_EQ (destination.getChildFile ("INFO.TXT").getSize(), 10);
    EXPECT_TRUE (drive.dir.getChildFile ("REC/TX0001.WAV").existsAsFile()) << "the drive is left as it was";
}

// Opening a pipe for reading blocks until something opens it for writing, so a job that treated it
// as a file could hang inside a slice. Passing over it does not count as a failure: the run still
// ends as finishedOk.
TEST_F (BackUpTest, APipeOnTheDriveIsPassedOverAndTheRestIsCopied)
{
    writeFile (drive.dir.getChildFile ("REC/TX0001.WAV"), 3000, 'a');
    ASSERT_TRUE (emulators::hostile::makePipe (drive.dir.getChildFile ("REC/TX0002.WAV")));
    plugTransmitter();
    backup.start();
    backup.useTimeSlice();
    backup.useTimeSlice();
    unitBecomesDrive();
    rig.clock.advanceMs (3000);
    backup.useTimeSlice();
    backup.useTimeSlice();
    ASSERT_EQ (backup.getState(), Pellan2BackUp::copying);

    rig.runUntilEnded (backup, 10);
    ASSERT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::finishedOk});
    const auto destination = backup.getDestination();
    EXPECT_EQ (contents (destination.getChildFile ("REC/TX0001.WAV")), contents (drive.dir.getChildFile ("REC/TX0001.WAV")));
    EXPECT_FALSE (destination.getChildFile ("REC/TX0002.WAV").exists()) << "a pipe is not copied";
}

// Numbering starts at 2, as the plain name counts as the first. The second folder is created by
// hand so that the next call has to step past two taken names.
TEST_F (BackUpTest, AnExistingFolderNameGetsTheFirstFreeNumber)
{
    desktop.dir.getChildFile ("BackUp 17-12-2026, 22-50").createDirectory();
    EXPECT_EQ (Pellan2BackUp::makeBackupFolder (desktop.dir, "17/12/2026, 22:50").getFileName(), "BackUp 17-12-2026, 22-50 (2)");
    desktop.dir.getChildFile ("BackUp 17-12-2026, 22-50 (2)").createDirectory();
    EXPECT_EQ (Pellan2BackUp::makeBackupFolder (desktop.dir, "17/12/2026, 22:50").getFileName(), "BackUp 17-12-2026, 22-50 (3)");
}

// Product 88 is a receiver and 68 a transmitter without storage. The job rejects them by time, not
// at once: 1990 ms after the start it is still looking, and from 2000 ms it may fail.
TEST_F (BackUpTest, ReceiversAndTheTransmitterWithoutStorageFailAfterTwoSecondsWithoutTraffic)
{
    for (uint16_t productId : {88, 68})
    {
        results.clear();
        unit = rig.bench.plug (productId, 0x0300, "1A2B3C4D");
        // Clears whatever plugging in has logged, so the two empty-log checks below speak for the
        // job alone.
        unit->clearLog();
        backup.deviceId = unit->deviceId();
        backup.start();
        rig.clock.advanceMs (1990);
        backup.useTimeSlice();
        EXPECT_EQ (backup.getState(), Pellan2BackUp::lookingForUnit) << productId;
        rig.clock.advanceMs (10);
        rig.runUntilEnded (backup, 10);
        EXPECT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::failed}) << productId;
        EXPECT_TRUE (unit->commands().empty()) << productId;
        EXPECT_TRUE (unit->parameterRequests().empty()) << productId;
        // Unplugged before the next pass, so that the next product is the one unit on the bench.
        unit.reset();
        rig.bench.devices->scan();
    }
}

// The five seconds run from the slice that enters lookingForDrive, not from the restart. At 4999
// ms the job is still looking; one millisecond later it may give up.
TEST_F (BackUpTest, NoDriveWithinFiveSecondsOfTheWaitFails)
{
    plugTransmitter();
    backup.start();
    backup.useTimeSlice();
    backup.useTimeSlice();
    unit.reset();
    rig.bench.devices->scan();
    rig.clock.advanceMs (3000);
    backup.useTimeSlice();
    ASSERT_EQ (backup.getState(), Pellan2BackUp::lookingForDrive);
    rig.clock.advanceMs (4999);
    backup.useTimeSlice();
    EXPECT_EQ (backup.getState(), Pellan2BackUp::lookingForDrive);
    rig.clock.advanceMs (1);
    rig.runUntilEnded (backup, 10);
    EXPECT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::failed});
    EXPECT_EQ (desktop.dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "no folder without a drive";
}

// The first slice has already found the unit and reached the restarting state. The unit goes
// before the second slice, the one that would send the restart, so finding it once is not enough.
TEST_F (BackUpTest, UnitVanishingBeforeTheRestartFails)
{
    plugTransmitter();
    backup.start();
    backup.useTimeSlice();
    unit.reset();
    rig.bench.devices->scan();
    rig.runUntilEnded (backup, 10);
    EXPECT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::failed});
}

TEST_F (BackUpTest, AFailedWriteEndsAsFailedAndLeavesNoCutFile)
{
    writeFile (drive.dir.getChildFile ("A.WAV"), 1000, 'a');
    writeFile (drive.dir.getChildFile ("B.WAV"), 100000, 'b');
    // Replaces the way the job opens its target files, which lets one file fail while the others
    // are written for real.
    backup.setOutputOpener ([] (const juce::File& target) -> std::unique_ptr<juce::OutputStream>
                            {
                                // B is written to disk in part, then the disk is full.
                                if (target.getFileName() == "B.WAV")
                                {
                                    // FailingStream puts nothing on disk, so the cut file is made
                                    // here. Without it, the later check that B.WAV is gone would
                                    // pass even if the job removed nothing.
                                    target.replaceWithText ("partial");
                                    // Half of B's 100000 bytes. Written in blocks of 16384, three
                                    // fit (49152) and the fourth would reach 65536 and is refused,
                                    // so the failure comes in the middle of the file.
                                    return std::make_unique<FailingStream> (50000);
                                }
                                return std::make_unique<juce::FileOutputStream> (target); });
    backup.limits.bytesPerSlice = 16 * 1024;
    plugTransmitter();
    backup.start();
    backup.useTimeSlice();
    backup.useTimeSlice();
    unitBecomesDrive();
    rig.clock.advanceMs (3000);
    rig.runUntilEnded (backup, 10);

    EXPECT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::failed});
    const auto destination = backup.getDestination();
    // Depends on A.WAV being copied before B.WAV, as the failed write ends the whole job. Renaming
    // the files could change that order.
    EXPECT_TRUE (destination.getChildFile ("A.WAV").existsAsFile()) << "whole copies stay";
    EXPECT_FALSE (destination.getChildFile ("B.WAV").exists()) << "the cut copy is removed";
    EXPECT_EQ (drive.dir.getChildFile ("B.WAV").getSize(), 100000) << "the source is untouched";
}

TEST_F (BackUpTest, CancelStopsTheCopyAtTheNextSlice)
{
    // 1048576 bytes at 65536 a slice need 16 slices. Of the five slices run below, two end the
    // wait and find the drive, so at most three have copied (196608 bytes) and the job is certain
    // to be in mid-file when it is cancelled.
    writeFile (drive.dir.getChildFile ("BIG.WAV"), 1 << 20, 'x');
    backup.limits.bytesPerSlice = 64 * 1024;
    plugTransmitter();
    backup.start();
    backup.useTimeSlice();
    backup.useTimeSlice();
    unitBecomesDrive();
    rig.clock.advanceMs (3000);
    for (int i = 0; i < 5; ++i)
        backup.useTimeSlice();
    ASSERT_EQ (backup.getState(), Pellan2BackUp::copying);

    backup.cancel();
    // A return of 1 means that the first slice after cancel both stopped the copy and had its end
    // delivered. A cancelled job reports the same state as a failed one.
    EXPECT_EQ (rig.runUntilEnded (backup, 10), 1);
    EXPECT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::failed});
    EXPECT_FALSE (backup.getDestination().getChildFile ("BIG.WAV").exists());
    EXPECT_EQ (drive.dir.getChildFile ("BIG.WAV").getSize(), 1 << 20);
}

TEST_F (BackUpTest, LinksOnTheDriveAreNotFollowed)
{
    testing_support::TempDirectory outside{"i16-outside"};
    writeFile (outside.dir.getChildFile ("secret.txt"), 5, 's');
    writeFile (drive.dir.getChildFile ("A.WAV"), 10, 'a');
    // JUCE calls this on the target and passes the link to create: "elsewhere" appears on the
    // drive and points to the folder outside it. Following it would copy files that are not on the
    // drive.
    ASSERT_TRUE (outside.dir.createSymbolicLink (drive.dir.getChildFile ("elsewhere"), true));
    plugTransmitter();
    backup.start();
    backup.useTimeSlice();
    backup.useTimeSlice();
    unitBecomesDrive();
    rig.clock.advanceMs (3000);
    rig.runUntilEnded (backup, 10);
    EXPECT_EQ (results, std::vector<Pellan2BackUp::State>{Pellan2BackUp::finishedOk});
    EXPECT_TRUE (backup.getDestination().getChildFile ("A.WAV").existsAsFile());
    EXPECT_FALSE (backup.getDestination().getChildFile ("elsewhere/secret.txt").exists());
}

// ---------------------------------------------------------------------------------------
// Format

struct FormatterTest : ::testing::Test
{
    FormatterTest()
    {
        rig.prepare (formatter);
        formatter.limits.replyMs = 100;
        formatter.finished.connect ([this] (Pellan2DiskFormatter::State s)
                                    { results.push_back (s); });
    }

    JobRig rig;
    Pellan2DiskFormatter formatter{*rig.bench.devices, rig.thread, rig.clock};
    std::vector<Pellan2DiskFormatter::State> results;
};

// The unit stays plugged in throughout, so a unit that is present after confirming counts as being
// back; the job does not insist on seeing it leave.
TEST_F (FormatterTest, ConfirmedFormatEndsWhenTheUnitIsBack)
{
    auto unit = rig.bench.plug (86);
    // The first byte repeats the command and the second is the verdict: 0x41 confirms, while 0x4E
    // in the outcome table below refuses.
    unit->setCommandReply (0x4A, {0x4A, 0x41});
    formatter.deviceId = unit->deviceId();
    formatter.start();
    rig.runUntilEnded (formatter, 500);
    EXPECT_EQ (results, std::vector<Pellan2DiskFormatter::State>{Pellan2DiskFormatter::finishedOk});
    const auto commands = unit->commands();
    // Several slices run before the end, yet the format command may go out just once.
    ASSERT_EQ (commands.size(), 1u);
    EXPECT_EQ (std::vector<uint8_t> (commands[0].begin(), commands[0].begin() + 8),
               (std::vector<uint8_t>{0x4A, 0x01, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ (formatter.deviceId.get(), -1);
    EXPECT_FALSE (rig.bench.devices->isOpen (unit->deviceId())) << "the lease is released";
}

TEST_F (FormatterTest, OutcomesByUnitAndReply)
{
    struct Case
    {
        uint16_t productId;
        std::vector<uint8_t> reply; // empty: no reply
        Pellan2DiskFormatter::State expected;
    };
    // The receiver in the last row is set to answer with a confirmation, so its failure cannot
    // come from the reply; it has to come from the kind of unit.
    const Case cases[] = {
        {86, {0x4A, 0x41}, Pellan2DiskFormatter::finishedOk},
        {30, {0x4A, 0x41}, Pellan2DiskFormatter::finishedOk},
        {86, {0x4A, 0x4E}, Pellan2DiskFormatter::failed}, // refused
        {86, {}, Pellan2DiskFormatter::failed},           // silent
        {88, {0x4A, 0x41}, Pellan2DiskFormatter::failed}, // receiver: not formatted
    };
    for (const auto& c : cases)
    {
        // The fixture's vector is shared by the passes, and the comparison below expects exactly
        // one state.
        results.clear();
        auto unit = rig.bench.plug (c.productId);
        if (c.reply.empty())
            unit->silenceCommand (0x4A);
        else
            unit->setCommandReply (0x4A, c.reply);
        formatter.deviceId = unit->deviceId();
        formatter.start();
        rig.runUntilEnded (formatter, 500);
        EXPECT_EQ (results, std::vector<Pellan2DiskFormatter::State>{c.expected}) << c.productId;
        unit.reset();
        rig.bench.devices->scan();
    }
}

// The wait for the return is timed from the confirmation and not from the start, so a slow reply
// does not eat into it.
TEST_F (FormatterTest, ALateConfirmationGetsItsOwnWindowForTheReturn)
{
    auto unit = rig.bench.plug (86);
    unit->setCommandReply (0x4A, {0x4A, 0x41});
    formatter.deviceId = unit->deviceId();
    formatter.start();
    formatter.useTimeSlice(); // checks the unit
    rig.clock.advanceMs (500);
    formatter.useTimeSlice(); // format command confirmed...
    ASSERT_EQ (formatter.getState(), Pellan2DiskFormatter::waitingForReturn);
    // ...but the unit is away longer than the rest of the start's budget.
    unit.reset();
    rig.bench.devices->scan();
    // Now 500 + 3600 = 4100 ms after the start but 3600 ms after the confirmation. A wait timed
    // from the start would have run out here.
    rig.clock.advanceMs (3600);
    formatter.useTimeSlice();
    EXPECT_EQ (formatter.getState(), Pellan2DiskFormatter::waitingForReturn);

    // This is a new emulator with no command reply set, so the job can finish only on the unit's
    // presence and not on a second confirmation.
    unit = rig.bench.plug (86);
    rig.clock.advanceMs (300); // 4400 ms after the start, 3900 ms after the confirmation
    formatter.useTimeSlice();
    rig.runUntilEnded (formatter, 500);
    EXPECT_EQ (results, std::vector<Pellan2DiskFormatter::State>{Pellan2DiskFormatter::finishedOk});
}

// Two slices check the unit and get the format confirmed; then the unit goes for good. A
// confirmation alone is not success, and the wait has to end by time.
TEST_F (FormatterTest, AUnitThatNeverReturnsFails)
{
    auto unit = rig.bench.plug (86);
    unit->setCommandReply (0x4A, {0x4A, 0x41});
    formatter.deviceId = unit->deviceId();
    formatter.start();
    formatter.useTimeSlice();
    formatter.useTimeSlice();
    unit.reset();
    rig.bench.devices->scan();
    rig.runUntilEnded (formatter, 500);
    EXPECT_EQ (results, std::vector<Pellan2DiskFormatter::State>{Pellan2DiskFormatter::failed});
}

// ---------------------------------------------------------------------------------------
// Factory reset

namespace
{
/** The head of a command as the table writes it: report-9 bytes up to the last non-zero. */
std::vector<int> shown (const ResetCommand& c)
{
    // Trims the zero padding from the end while zeros between other bytes stay: 0x3E, 0, 0x0E and
    // then zeros gives those three values. A command of zeros alone gives an empty list.
    size_t n = c.length;
    while (n > 0 && c.data[n - 1] == 0)
        --n;
    return std::vector<int> (c.data.begin(), c.data.begin() + (long)n);
}

// Appends 24 bytes of 0xFF, so ones ({3, 0}) has 26 values. None of them is zero at the end, so
// trimming leaves the list whole.
std::vector<int> ones (std::vector<int> head)
{
    head.insert (head.end(), 24, 0xFF);
    return head;
}

// Builds the command that names preset 0; the third value is the preset number, which
// withEmptyPresets runs from 1 to 9. Five characters are always read, which is why "VELK " carries
// a space, and that space survives trimming because it is not a zero byte.
std::vector<int> preset0 (const char* name)
{
    std::vector<int> v{0x08, 0, 0, 6};
    for (int i = 0; i < 5; ++i)
        v.push_back (name[i]);
    return v;
}

// Puts the nine commands {0x08, 0, n, 0xFF} between the two lists. Their place matters, as the
// test compares whole sequences: for the pellan2 receiver 4 + 9 + 3 gives 16 commands in order.
std::vector<std::vector<int>> withEmptyPresets (std::vector<std::vector<int>> before, std::vector<std::vector<int>> after)
{
    for (int n = 1; n <= 9; ++n)
        before.push_back ({0x08, 0, n, 0xFF});
    before.insert (before.end(), after.begin(), after.end());
    return before;
}
} // namespace

struct ResetterTest : ::testing::Test
{
    ResetterTest()
    {
        rig.prepare (resetter);
        resetter.limits.replyMs = 100;
        resetter.finished.connect ([this] (Pellan2FactoryResetter::State s)
                                   { results.push_back (s); });
    }

    JobRig rig;
    // Has to stand before the resetter, whose initialiser takes this folder.
    testing_support::TempDirectory presets{"i16-presets"};
    Pellan2FactoryResetter resetter{*rig.bench.devices, rig.thread, rig.clock, presets.dir};
    std::vector<Pellan2FactoryResetter::State> results;
};

// Runs a whole reset for each class and compares what the unit logged with a hand-written list, so
// an extra, absent or reordered command fails.
TEST_F (ResetterTest, EachClassSendsItsListToTheUnit)
{
    using namespace DeviceClass;
    const std::vector<int> rfStatus{0x4A, 0x01};
    const auto varnelRxTail = std::vector<std::vector<int>>{{0x15, 0, 0x16}, {0x15}, {0x0A}, {0x25}, {0x24, 0, 1}, {0x13}};
    auto varnelRxFull = withEmptyPresets ({ones ({3, 0}), {4, 0, 1}, {7}, {6, 0, 1}, {5, 0, 1, 6}, preset0 ("VELK ")}, varnelRxTail);
    // The copy is taken before 0x28 and 0x27 are added below, so the pellan3 receiver's list ends
    // without them. Moving this line down would give it both.
    auto pellan3RxList = varnelRxFull;
    varnelRxFull.push_back ({0x28});
    varnelRxFull.push_back ({0x27});

    struct Case
    {
        uint16_t productId;
        uint32_t deviceClass;
        std::vector<std::vector<int>> parameterCommands;
        std::vector<int> reportOne; // empty: none
    };
    // Parameter lists are written without their trailing zeros, so {7} stands for a 7 followed by
    // nothing but zeros. The galvo classes have an empty list and get just the one report 1
    // command.
    const std::vector<Case> cases = {
        {31, pellan2Rx, withEmptyPresets ({ones ({3, 0}), {4, 0, 1}, {5, 0, 1, 6}, preset0 ("PELL2")}, {{6}, {7}, {0x0A}}), {0x52}},
        {30, pellan2Tx, {ones ({3, 0}), {4}, {5}, {6, 0, 1}, {8, 0, 1}, {0x0A, 0, 1}, ones ({0x0B, 0}), {0x0C, 0, 0xDF}, {0x0F}, {0x0D}, {0x0E, 0, 1}}, rfStatus},
        {70, ostrelRx, withEmptyPresets ({ones ({3, 0}), {5}, preset0 ("PELL2")}, {{6}, {0x11, 0, 0xDF}, {0x15}, {0x12}, {6, 0, 1}, {0x14}}), {}},
        {68, ostrelTx, {ones ({3, 0}), ones ({0x0B, 0}), {0x0C, 0, 0xDF}, {0x15}}, {}},
        {88, varnelRx, varnelRxFull, {0x52}},
        {86, varnelTx, {ones ({3, 0}), {4, 0, 1}, {8, 0, 1}, {0x0A}, ones ({0x0B, 0}), {0x0C, 0, 0xDF}, {0x23, 0, 1}, {0x25}, {0x13, 0, 1}, {0x0D}, {0x15, 0, 0x16}, {0x15}}, rfStatus},
        {97, pellan3Rx, pellan3RxList, {0x52}},
        {95, pellan3Tx, {ones ({3, 0}), {4, 0, 1}, {8, 0, 1}, {0x0A}, ones ({0x0B, 0}), {0x0C, 0, 0xDF}, {0x23, 0, 1}, {0x25}, {0x13, 0, 1}, {0x0D}, {0x15, 0, 0x16}, {0x15}}, rfStatus},
        {99, dolvar, {ones ({3, 0}), {0x25}, {0x0A}, {4}, ones ({0x0B, 0}), {0x0C, 0, 0xDF}, {0x15, 0, 0x16}, {0x15}, {0x13, 0, 1}, {0x0D}, {0x23, 0, 1}}, rfStatus},
        {106, lumeoRx, {{0x33, 1}, {0x33, 2}, {0x33}, {0x3E, 0, 0x0E}, {0x14, 0, 1}}, {0x52}},
        {112, galvoRx, {}, {0x52}},
        {110, galvoTx, {}, {0x52}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        results.clear();
        auto unit = rig.bench.plug (c.productId);
        // Confirms the {0x4A, 0x01} command, which would otherwise go without the answer that the
        // reset waits for. It is set for each unit, including those that are never sent that
        // command.
        unit->setCommandReply (0x4A, {0x4A, 0x41});
        // The generic unit takes [id][1] as a read: give the Lumeo receiver's first command
        // something to answer.
        if (c.deviceClass == lumeoRx)
            unit->setParameter (0x33, {0});
        resetter.deviceId = unit->deviceId();
        ASSERT_EQ (resetter.getDeviceClass(), c.deviceClass);
        // Comes after the unit is chosen and before the start, so traffic from plugging in or
        // choosing does not mix with the reset's own.
        unit->clearLog();
        resetter.start();
        rig.runUntilEnded (resetter, 500);
        EXPECT_EQ (results, std::vector<Pellan2FactoryResetter::State>{Pellan2FactoryResetter::finishedOk});
        EXPECT_DOUBLE_EQ (resetter.progress.get(), 1.0);

        std::vector<std::vector<int>> written;
        for (const auto& w : unit->parameterRequests())
        {
            // Trims as `shown` does, so a padded report can equal the short entry in the table.
            auto head = w.head (w.bytes.size());
            while (!head.empty() && head.back() == 0)
                head.pop_back();
            written.push_back (head);
        }
        EXPECT_EQ (written, c.parameterCommands);
        if (c.reportOne.empty())
            EXPECT_TRUE (unit->commands().empty());
        else
        {
            const auto commands = unit->commands();
            ASSERT_EQ (commands.size(), 1u);
            // Compares just the leading bytes that the table gives; the rest of the report is not
            // looked at.
            EXPECT_EQ (std::vector<int> (commands[0].begin(), commands[0].begin() + (long)c.reportOne.size()), c.reportOne);
        }
        unit.reset();
        rig.bench.devices->scan();
    }
}

// Looks at the command table itself, with no unit involved. The sizes agree with the lists above
// plus one report 1 command: 5 + 1 for lumeoRx and 11 + 1 for dolvar.
TEST_F (ResetterTest, TableShapesOfTheOtherClasses)
{
    using namespace DeviceClass;
    const auto& lumeo = resetCommandsForClass (lumeoRx);
    ASSERT_EQ (lumeo.size(), 6u);
    // The length is the padded one: the first command has two bytes that matter and still counts
    // 37.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (lumeo[i].length, 37);
    EXPECT_EQ (shown (lumeo[0]), (std::vector<int>{0x33, 1}));
    EXPECT_EQ (shown (lumeo[3]), (std::vector<int>{0x3E, 0, 0x0E}));
    EXPECT_EQ (lumeo[5].reportId, 1);
    EXPECT_FALSE (lumeo[5].expectsReply);

    const auto& dolvarList = resetCommandsForClass (dolvar);
    ASSERT_EQ (dolvarList.size(), 12u);
    EXPECT_EQ (shown (dolvarList[1]), std::vector<int>{0x25});
    EXPECT_EQ (shown (dolvarList[11]), (std::vector<int>{0x4A, 1}));
    EXPECT_TRUE (dolvarList[11].expectsReply);

    for (auto galvo : {galvoRx, galvoTx})
    {
        ASSERT_EQ (resetCommandsForClass (galvo).size(), 1u);
        EXPECT_EQ (shown (resetCommandsForClass (galvo)[0]), std::vector<int>{0x52});
    }
    // Comparing sizes is enough here, as the test above holds identical entries for both
    // transmitters.
    EXPECT_EQ (resetCommandsForClass (pellan3Tx).size(), resetCommandsForClass (varnelTx).size());
    // A class without a list gives an empty one, and so does 0, so callers can loop over the
    // result without a check first.
    for (auto none : {nestra, lumeoTx, halvex, 0u})
        EXPECT_TRUE (resetCommandsForClass (none).empty());
}

TEST_F (ResetterTest, PresetFileGoesOnlyAfterACompletedReset)
{
    auto unit = rig.bench.plug (88, 0x0300, "RX-77");
    // The file name is derived from the serial, so it has to be the same text that the unit was
    // plugged with.
    const auto file = presets.dir.getChildFile (gainPresetFileName ("RX-77"));
    ASSERT_TRUE (file.replaceWithText ("{}"));

    resetter.deviceId = unit->deviceId();
    EXPECT_TRUE (file.existsAsFile()) << "choosing the receiver deletes nothing";

    // A reset that stops at a refused command keeps the file.
    unit->setFault (0x07, emulators::WirelessUnitEmulator::Fault::notAccepted, 1);
    resetter.start();
    rig.runUntilEnded (resetter, 500);
    EXPECT_EQ (results, std::vector<Pellan2FactoryResetter::State>{Pellan2FactoryResetter::failed});
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_LT (resetter.progress.get(), 1.0);

    // The fault was armed for a single refusal, so the same unit now accepts the full list, and
    // the file's removal can be put down to completion.
    results.clear();
    resetter.deviceId = unit->deviceId();
    resetter.start();
    rig.runUntilEnded (resetter, 500);
    EXPECT_EQ (results, std::vector<Pellan2FactoryResetter::State>{Pellan2FactoryResetter::finishedOk});
    EXPECT_FALSE (file.existsAsFile());
}

// A unit with no list is not refused at once: the job runs out its time limit first and sends
// nothing meanwhile.
TEST_F (ResetterTest, ChargingCaseSendsNothingAndFailsAfterSixteenSeconds)
{
    auto unit = rig.bench.plug (90); // charging case: no reset list
    resetter.deviceId = unit->deviceId();
    unit->clearLog();
    resetter.start();
    const int slices = rig.runUntilEnded (resetter, 500);
    EXPECT_EQ (results, std::vector<Pellan2FactoryResetter::State>{Pellan2FactoryResetter::failed});
    // The clock moves 500 ms after each slice, so slice n runs at (n - 1) * 500 ms and the 33rd is
    // the first at 16000 ms. The bound of 32 leaves one slice to spare.
    EXPECT_GE (slices, 32);
    EXPECT_TRUE (unit->parameterRequests().empty());
    EXPECT_TRUE (unit->commands().empty());
}

// Product 68 has four commands and no report 1 command. The first slice prepares and the second
// sends one command, which makes the progress 1 / 4 = 0.25.
TEST_F (ResetterTest, UnitVanishingMidResetStopsAtTheNextCommand)
{
    auto unit = rig.bench.plug (68);
    resetter.deviceId = unit->deviceId();
    resetter.start();
    resetter.useTimeSlice();
    resetter.useTimeSlice();
    // Slices run by hand leave posted calls in the queue; they are delivered here before the
    // progress is read.
    rig.deliver();
    EXPECT_DOUBLE_EQ (resetter.progress.get(), 0.25);
    unit.reset();
    rig.bench.devices->scan();
    rig.runUntilEnded (resetter, 500);
    EXPECT_EQ (results, std::vector<Pellan2FactoryResetter::State>{Pellan2FactoryResetter::failed});
    // Failure leaves the progress where it stood, neither reset to 0 nor filled up to 1.
    EXPECT_DOUBLE_EQ (resetter.progress.get(), 0.25);
}

TEST_F (ResetterTest, NoUnitWithinSixteenSecondsFails)
{
    // Nothing is plugged in, so this id matches no unit.
    resetter.deviceId = 12345;
    resetter.start();
    // Pins the limit from below: at 15999 ms the job is still preparing, and one more millisecond
    // lets it fail.
    rig.clock.advanceMs (15999);
    resetter.useTimeSlice();
    EXPECT_EQ (resetter.getState(), Pellan2FactoryResetter::preparing);
    rig.clock.advanceMs (1);
    rig.runUntilEnded (resetter, 500);
    EXPECT_EQ (results, std::vector<Pellan2FactoryResetter::State>{Pellan2FactoryResetter::failed});
}
