#include "FirmwareTestRig.h"
#include "TempDirectory.h"
#include "emulators/ConsoleOsInstall.h"
#include "emulators/LocalPeer.h"
#include "update/HalvexFirmwareUpdater.h"

using namespace firmware_test;
using emulators::ConsoleOsInstall;

namespace console_os_test
{
/** Writes through the real file system, with faults on request. */
struct ConsoleFileWriter : FileWriter
{
    std::atomic<bool> failWrites{false}, corrupt{false}, failSync{false};

    bool write (const juce::File& f, const void* d, size_t n) override { return FileWriter::system().write (f, d, n); }
    bool move (const juce::File& a, const juce::File& b) override { return FileWriter::system().move (a, b); }
    bool remove (const juce::File& f) override { return FileWriter::system().remove (f); }
    bool sync (const juce::File& f) override { return !failSync.load() && FileWriter::system().sync (f); }

    std::unique_ptr<juce::OutputStream> openForWriting (const juce::File& file, size_t bufferSize) override
    {
        auto real = FileWriter::system().openForWriting (file, bufferSize);
        if (real == nullptr || (!failWrites.load() && !corrupt.load()))
            return real;
        struct Faulty : juce::OutputStream
        {
            std::unique_ptr<juce::OutputStream> out;
            bool fails = false, flips = false;
            void flush() override { out->flush(); }
            bool setPosition (juce::int64 p) override { return out->setPosition (p); }
            juce::int64 getPosition() override { return out->getPosition(); }
            bool write (const void* data, size_t n) override
            {
                if (fails && getPosition() > 8192)
                    return false;
                if (!flips || n == 0)
                    return out->write (data, n);
                // One bit turned on its way to the drive.
                std::vector<uint8_t> copy (static_cast<const uint8_t*> (data), static_cast<const uint8_t*> (data) + n);
                copy[n / 2] ^= 0x10;
                flips = false;
                return out->write (copy.data(), n);
            }
        };
        auto faulty = std::make_unique<Faulty>();
        faulty->out = std::move (real);
        faulty->fails = failWrites.load() && file.getFileName() == "archive.tar.gz";
        faulty->flips = corrupt.load() && file.getFileName() == "archive.tar.gz";
        return faulty;
    }
};

/** Runs the eject: unmounting the drive, as udisksctl does. */
struct EjectRunner : ProcessRunner
{
    ConsoleOsInstall* console = nullptr;
    std::atomic<bool> fails{false};
    std::mutex lock;
    std::vector<juce::StringArray> calls;

    Result run (const juce::StringArray& argv, int) override
    {
        {
            const std::lock_guard<std::mutex> l (lock);
            calls.push_back (argv);
        }
        Result r;
        r.started = true;
        r.exitCode = fails.load() ? 1 : 0;
        if (!fails.load() && argv.size() > 1 && argv[1] == "unmount" && console != nullptr)
            console->unmountDrive();
        return r;
    }
};

struct ConsoleRig : FirmwareRig
{
    testing_support::TempDirectory served{"corvane-console-served"};
    testing_support::TempDirectory cache{"corvane-console-cache"};
    testing_support::TempDirectory driveFolder{"corvane-console-drive"};
    testing_support::TempDirectory tables{"corvane-console-mounts"};
    emulators::LocalPeer server;
    emulators::VirtualUsbBackend usb;
    ConsoleFileWriter writer;
    EjectRunner runner;
    juce::MemoryBlock archive = syntheticImage (300000, {}, 77);
    std::unique_ptr<RunningManualClock> running;

    juce::File drive() const { return driveFolder.dir.getChildFile ("CONSOLE"); }

    void SetUp() override
    {
        FirmwareRig::SetUp();
        ASSERT_TRUE (served.dir.getChildFile ("os.tar.gz").replaceWithData (archive.getData(), archive.getSize()));
        ASSERT_TRUE (served.dir.getChildFile ("os.md5").replaceWithText (juce::MD5 (archive).toHexString() + "\n", false, false, nullptr));
        ASSERT_TRUE (server.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles)) << server.getOutput();
        const auto mounts = tables.dir.getChildFile ("mounts");
        ASSERT_TRUE (mounts.replaceWithText ("/dev/virtual " + drive().getFullPathName() + " vfat rw 0 0\n"));
        drives = {&usb, &writer, &runner, mounts};
        useManifest ("/os.tar.gz");
        running = std::make_unique<RunningManualClock> (clock, 50.0);
    }

    void TearDown() override
    {
        running.reset();
        FirmwareRig::TearDown();
    }

    /** The four-channel consoles' manifest on the local service, naming this archive. */
    void useManifest (const juce::String& archivePath)
    {
        const auto host = "127.0.0.1:" + juce::String (server.getPort());
        const auto manifest = "{\"master-version\": {\"os-version\": \"2.0.0\", \"os-URL\": \"" + host + archivePath + "\", \"os-md5\": \"" + host + "/os.md5\"}}";
        FirmwareDataOTA::DownloadOptions options;
        options.service = {server.getHttpUrl()};
        options.cacheFolder = cache.dir.getChildFile ("firmware");
        options.clock = &clock;
        options.intervalScale = 0.02;
        makeUpdater (std::make_unique<FirmwareDataOTA> (true, juce::String(), manifest, juce::String(), false, false, options));
    }

    ConsoleOsInstall::Options console (const juce::String& serial = "HVX-OS-0001") const
    {
        ConsoleOsInstall::Options o;
        o.serialNumber = serial;
        o.path = "console-" + serial;
        return o;
    }

    static bool sameBytes (const juce::File& a, const juce::File& b)
    {
        juce::ChildProcess cmp;
        return cmp.start (juce::StringArray{"cmp", "-s", a.getFullPathName(), b.getFullPathName()}) && cmp.waitForProcessToFinish (20000) && cmp.getExitCode() == 0;
    }
};
} // namespace console_os_test

using namespace console_os_test;

TEST (ConsoleOsUpdate, TheConsolesDriveIsNamedByExactlyEightHexDigits)
{
    auto serialOf = [] (const char* text)
    {
        std::array<uint8_t, 63> reply{};
        reply[0] = 'A';
        for (size_t i = 0; text[i] != 0 && i + 1 < reply.size(); ++i)
            reply[i + 1] = (uint8_t)text[i];
        return HalvexFirmwareUpdater::volumeSerialFromReply (reply.data(), reply.size());
    };
    EXPECT_EQ (serialOf ("ABCD-1234"), "ABCD1234");
    EXPECT_EQ (serialOf ("abcd-12ef"), "ABCD12EF");
    EXPECT_EQ (serialOf ("CD-1234"), "") << "a part of another drive's serial names no drive";
    EXPECT_EQ (serialOf ("ABCD12345"), "");
    EXPECT_EQ (serialOf ("WXYZ-1234"), "");
    EXPECT_EQ (serialOf (""), "");
    EXPECT_EQ (HalvexFirmwareUpdater::formatVolumeSerial (0xABCD1234), "ABCD1234");
    EXPECT_EQ (HalvexFirmwareUpdater::formatVolumeSerial (0x1234), "00001234");
}

TEST_F (ConsoleRig, TheArchiveReachesTheDriveWholeAndTheConsoleInstallsAndReturns)
{
    auto options = console();
    options.returnAs = 55;
    ConsoleOsInstall os (backend, usb, drive(), options);
    runner.console = &os;
    // Another drive first in sorted order, whose serial holds the console's digits.
    usb.mountWithSerial (driveFolder.dir.getChildFile ("A-OTHER").getFullPathName(), 0x0ABCD123);
    const auto firstId = os.deviceId();

    ASSERT_TRUE (updateAndWait (firstId, 60000)) << os.letters();
    expectEndedOnce (State::Succeeded);
    // The copy's block counts are folded into the latest one while the message thread is busy.
    expectWholeProgressRoseToFull (false);

    EXPECT_EQ (os.letters(), "VMU");
    ASSERT_TRUE (os.sawInstall());
    EXPECT_FALSE (os.driveMountedAtInstall()) << "ejected before 'U'";
    EXPECT_TRUE (sameBytes (drive().getChildFile ("archive.tar.gz"), served.dir.getChildFile ("os.tar.gz")));
    EXPECT_TRUE (sameBytes (drive().getChildFile ("archive.md5"), served.dir.getChildFile ("os.md5")));
    EXPECT_EQ (os.filesAtInstall().size(), 2u);
    EXPECT_FALSE (driveFolder.dir.getChildFile ("A-OTHER").exists()) << "nothing written to the other drive";

    // Indeterminate while the drive appears; two copies from 0 to 1; then the install's -1,
    // 0.5 and a ramp up from there.
    const auto driveWait = std::find (progressValues.begin(), progressValues.end(), -1.0);
    ASSERT_NE (driveWait, progressValues.end());
    const auto copies = std::find (driveWait, progressValues.end(), 0.0);
    ASSERT_NE (copies, progressValues.end());
    const auto install = std::find (copies, progressValues.end(), -1.0);
    ASSERT_NE (install, progressValues.end());
    EXPECT_EQ (std::count (copies, install, 0.0), 2);
    EXPECT_EQ (std::count (copies, install, 1.0), 2) << "both copies reach 1";
    EXPECT_TRUE (std::is_sorted (copies + 1, std::find (copies + 1, install, 0.0))) << "the first copy only rises";
    ASSERT_NE (install + 1, progressValues.end());
    EXPECT_EQ (*(install + 1), 0.5);
    EXPECT_TRUE (std::any_of (install + 1, progressValues.end(), [] (double p)
                              { return p > 0.5 && p < 1.0; }))
        << "the installation's ramp";

    const auto returned = HidDevices::makeDeviceId (makerUsbVendorId, 55, options.serialNumber);
    EXPECT_NE (std::find (events.begin(), events.end(), "deviceId " + juce::String (returned)), events.end()) << "the update followed the console";

    const std::lock_guard<std::mutex> l (runner.lock);
    ASSERT_FALSE (runner.calls.empty());
    EXPECT_EQ (runner.calls.front().joinIntoString (" "), "udisksctl unmount --block-device /dev/virtual --no-user-interaction");
}

TEST_F (ConsoleRig, AResetSendsROnceBeforeTheMassStorageCommand)
{
    ConsoleOsInstall os (backend, usb, drive(), console());
    runner.console = &os;
    ASSERT_TRUE (waitForDevice (os.deviceId()));
    updater->deviceId.set (os.deviceId());
    updater->reset();
    ASSERT_TRUE (waitForFinal (60000));
    expectEndedOnce (State::Succeeded);
    EXPECT_EQ (os.letters(), "VRMU");
}

TEST_F (ConsoleRig, ADriveAlreadyMountedOrAnUnansweredMassStorageCommandStillWorks)
{
    {
        ConsoleOsInstall os (backend, usb, drive(), console ("HVX-MOUNTED"));
        runner.console = &os;
        os.mountDrive();
        ASSERT_TRUE (updateAndWait (os.deviceId(), 60000));
        expectEndedOnce (State::Succeeded);
        EXPECT_EQ (os.letters(), "VU") << "no 'M' for a drive that is there";
    }

    finals.clear();
    drive().deleteRecursively();
    ConsoleOsInstall os (backend, usb, drive(), console ("HVX-QUIET"));
    runner.console = &os;
    os.answerM = 0;
    ASSERT_TRUE (updateAndWait (os.deviceId(), 60000));
    expectEndedOnce (State::Succeeded);
    EXPECT_EQ (os.letters(), "VMU");
}

TEST_F (ConsoleRig, EveryFaultEndsTheUpdateFailedWithItsProgressAtOne)
{
    struct Case
    {
        const char* name;
        std::function<void (ConsoleOsInstall::Options&)> before;
        std::function<void (ConsoleRig&, ConsoleOsInstall&)> arm;
        bool installSeen;
        double msPerTick;
    };
    auto nothing = [] (ConsoleOsInstall::Options&) {};
    auto noArm = [] (ConsoleRig&, ConsoleOsInstall&) {};
    const Case cases[] = {
        {"'M' refused", nothing, [] (ConsoleRig&, ConsoleOsInstall& os)
         { os.answerM = 'N'; },
         false, 50},
        {"no drive in 30 s", nothing, [] (ConsoleRig&, ConsoleOsInstall& os)
         { os.mountOnMassStorage = false; },
         false, 50},
        {"a serial that is only part of the drive's", [] (ConsoleOsInstall::Options& o)
         { o.volumeSerialText = "CD-1234"; },
         noArm, false, 50},
        {"a failed write", nothing, [] (ConsoleRig& r, ConsoleOsInstall&)
         { r.writer.failWrites = true; },
         false, 50},
        {"a corrupted copy", nothing, [] (ConsoleRig& r, ConsoleOsInstall&)
         { r.writer.corrupt = true; },
         false, 50},
        {"a failed sync", nothing, [] (ConsoleRig& r, ConsoleOsInstall&)
         { r.writer.failSync = true; },
         false, 50},
        {"a failed eject", nothing, [] (ConsoleRig& r, ConsoleOsInstall&)
         { r.runner.fails = true; },
         false, 50},
        {"'U' refused", nothing, [] (ConsoleRig&, ConsoleOsInstall& os)
         { os.answerU = 'N'; },
         true, 50},
        {"360 s without the console", [] (ConsoleOsInstall::Options& o)
         { o.returnAfterMs = 600000; },
         noArm, true, 500},
    };

    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        finals.clear();
        progressValues.clear();
        wholeValues.clear();
        writer.failWrites = writer.corrupt = writer.failSync = false;
        runner.fails = false;
        drive().deleteRecursively();
        running.reset();
        running = std::make_unique<RunningManualClock> (clock, c.msPerTick);

        auto options = console ("HVX-F" + juce::String (++serial));
        c.before (options);
        ConsoleOsInstall os (backend, usb, drive(), options);
        runner.console = &os;
        c.arm (*this, os);
        if (juce::String (c.name).contains ("part of"))
            usb.mountWithSerial (drive().getFullPathName(), 0xABCD1234); // the drive is there, yet not named

        ASSERT_TRUE (updateAndWait (os.deviceId(), 90000)) << os.letters();
        expectEndedOnce (State::Failed);
        expectWholeProgressNeverFull();
        EXPECT_EQ (os.sawInstall(), c.installSeen) << os.letters();
        if (juce::String (c.name).contains ("part of"))
        {
            EXPECT_FALSE (drive().getChildFile ("archive.tar.gz").exists()) << "never taken";
            usb.unmount (drive().getFullPathName());
        }
        runner.console = nullptr;
    }
}

TEST_F (ConsoleRig, AMissingArchiveFailsBeforeTheConsoleIsAsked)
{
    useManifest ("/missing.tar.gz");
    ConsoleOsInstall os (backend, usb, drive(), console ("HVX-404"));
    ASSERT_TRUE (updateAndWait (os.deviceId(), 60000));
    expectEndedOnce (State::Failed);
    EXPECT_EQ (os.letters(), "");
    EXPECT_TRUE (updater->statusText.get().contains ("could not be downloaded")) << updater->statusText.get();
    const auto paths = server.getRequestedPaths();
    EXPECT_NE (std::find (paths.begin(), paths.end(), "/missing.tar.gz"), paths.end());
}
