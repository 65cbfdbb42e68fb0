/*
 * Updates emulated devices through the firmware updater and compares the commands they received,
 * the flash they end up with and the outcome that is reported. A test adds an image to the rig,
 * creates an emulator on the rig's backend and hands its id to the updater; setting `deviceId` is
 * what starts an update. The emulator notes one letter per command, so a whole update reads as
 * text: 'R' restarts, 'I' identifies, 'E' and 'P' go with each page, 'W' announces a length and
 * 'U' replaces the bootloader. Time limits run on the rig's manual clock, so a test moves it by
 * hand to reach them. Loops over several devices clear `finals` on each pass, because each pass
 * expects exactly one end.
 */
#include "FirmwareTestRig.h"

using namespace firmware_test;
using emulators::BootloaderEmulator;

namespace
{
// Release 0x0117 reads as 1.1.7, one hex digit each for the last two parts, so the 1.1.8 image the
// tests add is newer.
BootloaderEmulator::Options belvixOptions (bool startInBootloader = false)
{
    BootloaderEmulator::Options o;
    o.productId = 74;
    o.bootloaderProductId = 75;
    o.applicationRelease = 0x0117;
    o.pageSize = 256;
    o.startInBootloader = startInBootloader;
    o.serial = "BX-1";
    return o;
}

// The bootloader's release is the argument because it decides the path: 0x0101 is replaced first,
// 0x0103 is not. After a replacement the emulator reports 0x0103, so the updater finds nothing
// left to replace.
BootloaderEmulator::Options talvoProOptions (uint16_t bootloaderRelease)
{
    BootloaderEmulator::Options o;
    o.productId = 26;
    o.bootloaderProductId = 27;
    o.applicationRelease = 0x0202;
    o.bootloaderRelease = bootloaderRelease;
    o.upgradedBootloaderRelease = 0x0103;
    o.pageSize = 512;
    o.serial = "TP-1";
    return o;
}

// -1 means the model has no separate bootloader id, so it is written under its application id and
// does not restart.
BootloaderEmulator::Options directOptions (uint16_t pageSize)
{
    BootloaderEmulator::Options o;
    o.productId = 34;
    o.bootloaderProductId = -1;
    o.applicationRelease = 0x0100;
    o.pageSize = pageSize;
    o.serial = "TL-1";
    return o;
}

std::string repeated (const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Drops a letter that equals the one before it: "RIIEP" becomes "RIEP", while "EPEP" stays. A
// command that is sent several times in a row then does not upset the comparison.
std::string withoutRepeats (const std::string& letters)
{
    std::string out;
    for (auto c : letters)
        if (out.empty() || out.back() != c)
            out += c;
    return out;
}
} // namespace

//==============================================================================
TEST_F (FirmwareRig, AnOrdinaryUpdateRestartsIntoTheBootloaderWritesEveryPageAndComesBack)
{
    // 43008 bytes are exactly 168 pages of 256, so "EP" is expected 168 times and the flash has no
    // filled-up rest.
    const auto& image = images.add ({"Application-Belvix_v1.1.8.bin", 43008}, {1, 1, 8});
    BootloaderEmulator unit (backend, belvixOptions());

    ASSERT_TRUE (updateAndWait (unit.applicationId()));
    expectEndedOnce (State::Succeeded);
    EXPECT_EQ (unit.flash(), padded (image, 256));
    // The restart into the bootloader, the identification, the pages, the restart back.
    EXPECT_EQ (withoutRepeats (unit.commandLetters()), "RI" + repeated ("EP", 43008 / 256) + "R");
    EXPECT_FALSE (unit.inBootloader());
    EXPECT_EQ (states, std::vector<State>{State::Idle}) << "no download: the idle state is announced once";
    EXPECT_EQ (unit.commands().front().reportId, 2) << "a Belvix USB takes its restart on report 2";

    // Progress rises steadily to 1 (one step per page) and the selection is cleared
    // before the final state is reported.
    EXPECT_TRUE (std::is_sorted (progressValues.begin(), progressValues.end()));
    EXPECT_EQ (progressValues.size(), 43008u / 256u);
    expectWholeProgressRoseToFull();
    // The order matters to a listener: when it hears of the end, the device is no longer selected.
    const auto last = events.size();
    ASSERT_GE (last, 2u);
    EXPECT_EQ (events[last - 2], "deviceId -1");
    EXPECT_EQ (events[last - 1], "finished Succeeded");
}

TEST_F (FirmwareRig, ADeviceAlreadyInItsBootloaderIsWrittenWithoutTheFirstRestart)
{
    const auto& image = images.add ({"Application-Belvix_v1.1.8.bin", 43008}, {1, 1, 8});
    BootloaderEmulator unit (backend, belvixOptions (true));

    ASSERT_TRUE (updateAndWait (unit.bootloaderId()));
    expectEndedOnce (State::Succeeded);
    // The first command identifies the device; a restart here would be sent to a device that is
    // already where it should be.
    EXPECT_EQ (unit.commandLetters().front(), 'I');
    EXPECT_EQ (unit.flash(), padded (image, 256));
}

TEST_F (FirmwareRig, AModelWithoutBootloaderIdIsWrittenInPlaceAndPaddedWithFF)
{
    // 1000 bytes at 64 a page need 16 pages, which hold 1024 bytes, so the last 24 are filled with
    // 0xFF. The length sent with 'W' stays 1000, without the filling.
    const auto image = syntheticImage (1000, {1, 0, 0});
    updater->givenImage = image;
    BootloaderEmulator unit (backend, directOptions (64));

    ASSERT_TRUE (updateAndWait (unit.applicationId()));
    expectEndedOnce (State::Succeeded);
    // 'I', 'W' with the length, then 16 pages without 'E' and no restart.
    EXPECT_EQ (unit.commandLetters(), "IW" + std::string (16, 'P'));
    EXPECT_EQ (unit.commands()[1].argument, 1000);
    const auto flash = unit.flash();
    // Has to hold before the count below, which starts 1000 bytes into the flash.
    ASSERT_EQ (flash.size(), 1024u);
    EXPECT_EQ (flash, padded (image, 64));
    EXPECT_EQ (std::count (flash.begin() + 1000, flash.end(), 0xFF), 24);
}

TEST_F (FirmwareRig, AnEarlyTalvoProBootloaderIsReplacedFirst)
{
    // Both answers to 'U' have to lead to the same result: the bootloader is replaced and the main
    // image follows.
    for (const char answer : {'A', 'N'})
    {
        SCOPED_TRACE (std::string ("'U' answered ") + answer);
        finals.clear();
        const auto& image = images.add ({"TALVO_PRO v2.1.2.bin", 51200}, {2, 1, 2});
        const auto& loader = images.add (talvoProBootloaderImage, {1, 0, 1}, 7);
        auto options = talvoProOptions (0x0101);
        // A serial of its own for each pass, so the second emulator is a different device from the
        // first.
        options.serial = juce::String ("TP-") + answer;
        BootloaderEmulator unit (backend, options);
        unit.upgradeAnswer = answer;

        ASSERT_TRUE (updateAndWait (unit.applicationId()));
        expectEndedOnce (State::Succeeded);
        EXPECT_EQ (unit.bootloaderFlash(), padded (loader, 512));
        EXPECT_EQ (unit.flash(), padded (image, 512));
        const auto letters = withoutRepeats (unit.commandLetters());
        // Restart, identify, ask for the replacement, then the first page of the new bootloader.
        EXPECT_EQ (letters.substr (0, 4), "RIUE");
        // Across the seam: the last page of the bootloader, a restart, a new identification and
        // the first page of the main image.
        EXPECT_NE (letters.find ("PRIEP"), std::string::npos) << "upgraded, identified again, then the main image";
    }
}

TEST_F (FirmwareRig, ALaterTalvoProBootloaderGoesStraightToTheMainImage)
{
    // Both images are on offer, so it is the device's release that keeps the bootloader from being
    // written.
    images.add ({"TALVO_PRO v2.1.2.bin", 51200}, {2, 1, 2});
    images.add (talvoProBootloaderImage, {1, 0, 1}, 7);
    BootloaderEmulator unit (backend, talvoProOptions (0x0103));

    ASSERT_TRUE (updateAndWait (unit.applicationId()));
    expectEndedOnce (State::Succeeded);
    EXPECT_EQ (unit.commandLetters().find ('U'), std::string::npos);
    EXPECT_TRUE (unit.bootloaderFlash().empty());
}

TEST_F (FirmwareRig, AnUpdateThatKeepsMakingProgressIsNotCutOffByTheLimit)
{
    // 50 pages, each taking 1.2 s of the clock: 60 s in all, never 20 s without progress.
    const auto& image = images.add ({"TALVO_PRO v2.1.2.bin", 51200}, {2, 1, 2});
    // 51200 bytes at 1024 a page give the 50 pages. Three times the 20 s limit passes in total, so
    // the update survives only if each page starts the limit anew.
    auto options = talvoProOptions (0x0103);
    options.pageSize = 1024;
    BootloaderEmulator unit (backend, options);
    unit.onPage = [this]
    { clock.advanceMs (1200); };

    ASSERT_TRUE (updateAndWait (unit.applicationId()));
    expectEndedOnce (State::Succeeded);
    EXPECT_GE (clock.monotonicMs(), 60000.0);
    EXPECT_EQ (unit.flash(), padded (image, 1024));
}

TEST_F (FirmwareRig, PausingPastTheLimitIsHarmless)
{
    images.add ({"Application-Belvix_v1.1.8.bin", 43008}, {1, 1, 8});
    BootloaderEmulator unit (backend, belvixOptions());
    ASSERT_TRUE (waitForDevice (unit.applicationId()));

    // Paused before the device is selected, so that no command can slip out first.
    updater->paused.set (true);
    updater->deviceId.set (unit.applicationId());
    ASSERT_TRUE (waitUntilTheUpdateIsOnItsThread());
    ASSERT_TRUE (waitForAStepOfTheUpdate());
    // Three times the limit. The wait for another step afterwards gives the update the chance to
    // see the new time, without which an empty `finals` would prove nothing.
    clock.advanceMs (60000);
    ASSERT_TRUE (waitForAStepOfTheUpdate());
    EXPECT_TRUE (finals.empty());
    EXPECT_TRUE (unit.commands().empty()) << "nothing is done while paused";

    // The paused minute must not count once the update goes on, or it would fail here at once.
    updater->paused.set (false);
    ASSERT_TRUE (waitForFinal());
    expectEndedOnce (State::Succeeded);
}

//==============================================================================
TEST_F (FirmwareRig, FailuresEndOnceWithAReason)
{
    // `fault` sets up the emulator before the update starts. `deviceWritten` says whether the
    // message has to tell the user that the device is still in its bootloader and needs another
    // run.
    struct Case
    {
        const char* name;
        std::function<void (BootloaderEmulator&)> fault;
        const char* reasonContains;
        bool deviceWritten;
    };
    const Case cases[] = {
        {"page 7 refused", [] (BootloaderEmulator& u)
         { u.refusePage = 7; },
         "page 7", true},
        {"no 'I' answer", [] (BootloaderEmulator& u)
         { u.silentOn = 'I'; },
         "identify", true},
        {"unplugged while 'E' waits", [] (BootloaderEmulator& u)
         { u.unplugOn = 'E'; },
         "page 0", true},
    };

    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        finals.clear();
        images.add ({"Application-Belvix_v1.1.8.bin", 43008}, {1, 1, 8});
        auto options = belvixOptions();
        // A new serial on each pass, since the device of the pass before may have been left in its
        // bootloader.
        options.serial = "F-" + juce::String (++serial);
        BootloaderEmulator unit (backend, options);
        c.fault (unit);

        // The clock moves only for the silent case's reply wait; the others end by themselves.
        const bool moveClock = c.reasonContains == juce::String ("identify");
        if (moveClock)
        {
            ASSERT_TRUE (waitForDevice (unit.applicationId()));
            updater->deviceId.set (unit.applicationId());
            // The clock may move only after 'I' has been sent; earlier it could use up the time
            // for the restart and fail the update for another reason.
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return unit.commandLetters().find ('I') != std::string::npos; }));
            // Moved in small steps: the wait may begin after any one of them.
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               {
                                                                   clock.advanceMs (20);
                                                                   return !finals.empty(); }));
        }
        else
            ASSERT_TRUE (updateAndWait (unit.applicationId()));

        expectEndedOnce (State::Failed);
        EXPECT_TRUE (updater->statusText.get().contains (c.reasonContains)) << updater->statusText.get();
        EXPECT_EQ (updater->statusText.get().contains ("bootloader; run the update again"), c.deviceWritten);
    }
}

TEST_F (FirmwareRig, ADeviceThatNeverComesBackFailsAfterTwentySecondsOfTheClock)
{
    images.add ({"Application-Belvix_v1.1.8.bin", 43008}, {1, 1, 8});
    BootloaderEmulator unit (backend, belvixOptions());
    unit.neverReturn = true;
    ASSERT_TRUE (waitForDevice (unit.applicationId()));
    updater->deviceId.set (unit.applicationId());
    // The first 'R' is the restart into the bootloader. Asking for more than two letters makes
    // sure that this is the 'R' after the pages.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { const auto l = unit.commandLetters(); return l.size() > 2 && l.back() == 'R'; }));
    ASSERT_TRUE (waitForAStepOfTheUpdate());
    EXPECT_TRUE (finals.empty());

    // 19000 ms are within the 20 s limit, and the 1001 ms below bring the total to 20001, just
    // past it.
    clock.advanceMs (19000);
    ASSERT_TRUE (waitForAStepOfTheUpdate());
    EXPECT_TRUE (finals.empty()) << "the limit runs from the last accepted command";
    clock.advanceMs (1001);
    ASSERT_TRUE (waitForFinal());
    expectEndedOnce (State::Failed);
    EXPECT_TRUE (updater->statusText.get().contains ("did not come back")) << updater->statusText.get();
}

TEST_F (FirmwareRig, UnusableImagesAndDevicesFailBeforeAnyCommand)
{
    struct Case
    {
        const char* name;
        // Empty means that the updater has to look among the rig's images instead.
        std::optional<juce::MemoryBlock> image;
        BootloaderEmulator::Options options;
    };
    // 0x0090 stands for 0.9.0 and 0x0100 for 1.0.0. The first fails although an image is on offer,
    // so its release is the reason.
    auto talvoGo2 = [] (uint16_t release)
    {
        BootloaderEmulator::Options o;
        o.productId = 28;
        o.bootloaderProductId = 29;
        o.applicationRelease = release;
        o.serial = "G2-" + juce::String (release);
        return o;
    };
    // 65536 is one more than 16 bits can hold, so the length could not be sent with 'W'. The case
    // without an image empties the rig's store for good and has to stay last.
    const Case cases[] = {
        {"a 37-byte image", syntheticImage (37, {}), belvixOptions()},
        {"too long for a 16-bit length", syntheticImage (65536, {1, 0, 0}), directOptions (64)},
        {"TalvoGo2 at 0.9.0", std::nullopt, talvoGo2 (0x0090)},
        {"TalvoGo2 at 1.0.0 without image", std::nullopt, talvoGo2 (0x0100)},
    };

    images.add ({"TALVOGO2 v1.1.9.bin", 46080}, {1, 1, 9});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        finals.clear();
        updater->givenImage = c.image;
        if (juce::String (c.name).contains ("without image"))
            images.blocks.clear();
        BootloaderEmulator unit (backend, c.options);

        ASSERT_TRUE (updateAndWait (unit.applicationId()));
        expectEndedOnce (State::Failed);
        EXPECT_TRUE (unit.commands().empty()) << unit.commandLetters();
        EXPECT_TRUE (updater->statusText.get().contains ("device was not changed")) << updater->statusText.get();
    }
}

TEST_F (FirmwareRig, APageCountBeyondSixteenBitsIsRefusedBeforeAnyPage)
{
    // At one byte a page this makes 65537 pages, while a 16-bit count ends at 65535. The refusal
    // comes after 'I', so unlike the cases above the device has already been restarted by then.
    updater->givenImage = syntheticImage (65536 + 1, {1, 0, 0});
    auto options = belvixOptions();
    options.pageSize = 1;
    BootloaderEmulator unit (backend, options);

    ASSERT_TRUE (updateAndWait (unit.applicationId()));
    expectEndedOnce (State::Failed);
    EXPECT_EQ (unit.commandLetters(), "RI") << "identified, then refused: no 'W', 'E' or 'P'";
}
