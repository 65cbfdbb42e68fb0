/*
 * Checks which programs ejecting a drive runs, in what order, and what result it reports, without
 * starting a real process. ScriptedRunner stands in for the process runner: it records each
 * command and answers with a scripted exit code. MountTable supplies a mount table in a temporary
 * file, from which the mount point's device is looked up. The tests then compare both the returned
 * result and the full list of commands.
 */
#include "TempDirectory.h"
#include "transport/hid/DriveEject.h"

#include <gtest/gtest.h>

namespace
{
/** Records every argument vector and answers from a script: per program name, whether it
    starts and the exit code it gives. */
struct ScriptedRunner final : ProcessRunner
{
    std::vector<juce::StringArray> runs;
    std::map<juce::String, int> exitCodes; // absent: the program cannot be started

    Result run (const juce::StringArray& argv, int) override
    {
        // Recorded before the script is consulted, so a program that cannot be started also
        // appears in the list.
        runs.push_back (argv);
        Result r;
        // The key is the program and its first argument, such as "udisksctl unmount". Further
        // arguments do not affect the answer and are checked through the recorded runs.
        const auto key = argv[0] + (argv.size() > 1 ? " " + argv[1] : juce::String());
        const auto it = exitCodes.find (key);
        if (it == exitCodes.end())
            return r;
        r.started = true;
        r.exitCode = it->second;
        return r;
    }
};

struct MountTable
{
    testing_support::TempDirectory tmp { "corvane-mounts" };
    // Initialised from tmp, which therefore has to be declared first.
    juce::File file = tmp.dir.getChildFile ("mounts.txt");
    MountTable()
    {
        // A mount table writes a space as the octal escape \040, so the third mount point reads
        // HALVEX DRIVE once decoded.
        file.replaceWithText ("sysfs /sys sysfs rw,nosuid 0 0\n"
                              "/dev/sda2 / ext4 rw,relatime 0 0\n"
                              "/dev/sdb1 /media/user/HALVEX\\040DRIVE vfat rw,nosuid 0 0\n"
                              "server:/export /mnt/nfs nfs rw 0 0\n");
    }
};

const juce::StringArray udisksUnmount{"udisksctl", "unmount", "--block-device", "/dev/sdb1", "--no-user-interaction"};
const juce::StringArray udisksPowerOff{"udisksctl", "power-off", "--block-device", "/dev/sdb1", "--no-user-interaction"};
} // namespace

TEST (EjectDrive, FindsTheBlockDeviceOfAMountPoint)
{
    MountTable mounts;
    EXPECT_EQ (findMountSource ("/media/user/HALVEX DRIVE", mounts.file), "/dev/sdb1");
    EXPECT_EQ (findMountSource ("/media/user/HALVEX DRIVE/", mounts.file), "/dev/sdb1");
    EXPECT_EQ (findMountSource ("/media/user/OTHER", mounts.file), "");
}

TEST (EjectDrive, UnmountsAndPowersOffThroughUdisksAndReportsTheRealOutcome)
{
    MountTable mounts;
    struct Case
    {
        const char* name;
        std::map<juce::String, int> exitCodes;
        // A failed power-off makes the result false even though the volume is already unmounted.
        // Where udisksctl cannot be started, a successful umount alone is enough.
        bool expected;
        std::vector<juce::StringArray> runs;
    };
    const Case cases[] = {
        {"both steps succeed", {{"udisksctl unmount", 0}, {"udisksctl power-off", 0}}, true, {udisksUnmount, udisksPowerOff}},
        {"unmount refused: no power-off", {{"udisksctl unmount", 1}, {"udisksctl power-off", 0}}, false, {udisksUnmount}},
        {"power-off fails", {{"udisksctl unmount", 0}, {"udisksctl power-off", 1}}, false, {udisksUnmount, udisksPowerOff}},
        {"no udisks: umount", {{"umount /media/user/HALVEX DRIVE", 0}}, true, {udisksUnmount, {"umount", "/media/user/HALVEX DRIVE"}}},
        {"no udisks, umount fails", {{"umount /media/user/HALVEX DRIVE", 32}}, false, {udisksUnmount, {"umount", "/media/user/HALVEX DRIVE"}}},
    };
    for (const auto& c : cases)
    {
        ScriptedRunner runner;
        runner.exitCodes = c.exitCodes;
        EXPECT_EQ (ejectDrive ("/media/user/HALVEX DRIVE", runner, mounts.file), c.expected) << c.name;
        // Comparing the whole list also catches an extra command, such as a power-off after a
        // refused unmount.
        EXPECT_EQ (runner.runs, c.runs) << c.name;
    }
}

TEST (EjectDrive, RefusesWhatIsNotAMountedVolumeWithoutRunningAnything)
{
    MountTable mounts;
    // The root is in the table with a block device and is refused all the same.
    for (auto bad : {"", "media/user/HALVEX DRIVE", "/", "/media/user/OTHER", "-f", "E:"})
    {
        ScriptedRunner runner;
        // Both steps are scripted to succeed, so a false result has to come from the refusal.
        runner.exitCodes = {{"udisksctl unmount", 0}, {"udisksctl power-off", 0}};
        EXPECT_FALSE (ejectDrive (bad, runner, mounts.file)) << bad;
        EXPECT_TRUE (runner.runs.empty()) << bad;
    }

    ScriptedRunner runner;
    runner.exitCodes = {{"umount /mnt/nfs", 0}};
    EXPECT_TRUE (ejectDrive ("/mnt/nfs", runner, mounts.file)) << "a volume without a block device is unmounted directly";
    EXPECT_EQ (runner.runs, (std::vector<juce::StringArray>{{"umount", "/mnt/nfs"}}));
}
