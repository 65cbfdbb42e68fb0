#include "core/CorvaneEngine.h"

#include "audio/players/FilePlayer.h"
#include "core/ApplicationSettings.h"
#include "core/ConsoleSyncRecords.h"
#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/OutputDeviceWatcher.h"
#include "devices/KnownFirmware.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/audio/UggRecordingBuilder.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include "MessageLoop.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using testing_support::runMessageLoopUntil;

/** Writes a short stereo WAV file and returns its path. */
juce::String writeWav (const juce::File& folder, const juce::String& name)
{
    auto file = folder.getChildFile (name);
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.release(), 48000.0, 2, 16, {}, 0));
    juce::AudioBuffer<float> buffer (2, 4800);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.25f), buffer.setSample (1, i, -0.25f);
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file.getFullPathName();
}

/** The computer the engine sees: no sound card but the test device type's outputs, virtual
    HID and USB, settings in a folder of the test's own. */
class EngineTest : public ::testing::Test
{
protected:
    EngineTest()
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        audio->outputs = {{"Speakers"}, {"Headphones"}};
        watcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek", "Zeltra"}, audioSource(), 0);
        settings = std::make_unique<ApplicationSettings> (*watcher, folder.dir);
    }

    ~EngineTest() override
    {
        engine.reset();
        settings.reset();
        watcher.reset();
    }

    OutputDeviceWatcher::DeviceSource audioSource()
    {
        return {[s = audio]
                { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                {}};
    }

    CorvaneEngine::Environment environment()
    {
        CorvaneEngine::Environment env;
        env.hidBackend = &hidBackend;
        env.usbBackend = &usbBackend;
        env.makeAudioDeviceTypes = emulators::makeTestAudioDeviceTypes (audio);
        env.trace = [this] (const char* step)
        {
            steps.emplace_back (step);
            if (onStep)
                onStep (steps.back());
        };
        return env;
    }

    CorvaneEngine& start()
    {
        engine = std::make_unique<CorvaneEngine> (*settings, appUpdater, catalogue, suspended, environment());
        return *engine;
    }

    /** Runs attempts as the timer would, until it stops or `limit` ran; returns how many ran. */
    int runAttempts (int limit = 20)
    {
        int ran = 0;
        while (engine->isTimerRunning() && ran < limit)
        {
            engine->timerCallback();
            ++ran;
        }
        return ran;
    }

    emulators::TestAudioDevice* openDevice()
    {
        return dynamic_cast<emulators::TestAudioDevice*> (engine->getDeviceManager().getCurrentAudioDevice());
    }

    testing_support::TempDirectory folder{"corvane-engine"};
    std::shared_ptr<emulators::TestAudioSystem> audio = std::make_shared<emulators::TestAudioSystem>();
    emulators::VirtualHidBackend hidBackend;
    emulators::VirtualUsbBackend usbBackend;
    std::unique_ptr<OutputDeviceWatcher> watcher;
    std::unique_ptr<ApplicationSettings> settings;
    CorvaneAppUpdater appUpdater{"", "", "0.1.0"};
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    Property_Base<bool> suspended{false};
    std::vector<std::string> steps;
    std::function<void (const std::string&)> onStep;
    std::unique_ptr<CorvaneEngine> engine;
};
} // namespace

// ---- building and tearing down ------------------------------------------------------------

TEST_F (EngineTest, BuildsAndTearsDownItsServicesInOrder)
{
    start();
    const std::vector<std::string> built{"deviceInfo", "deviceManager", "formatManager", "backgroundThread", "exporter",
                                         "hidDevices", "firmwareUpdater", "pellan2BackUp", "pellan2Checker",
                                         "pellan2DiskFormatter", "pellan2FactoryResetter", "session", "filePlayer",
                                         "contents", "padAssigner", "usbWatch", "audioCallback", "formats",
                                         "backgroundThread started", "consoleRecords"};
    EXPECT_EQ (steps, built);

    steps.clear();
    engine.reset();
    const std::vector<std::string> deleted{"audioCallback removed", "~consoleRecords", "~usbWatch", "~padAssigner",
                                           "~contents", "~filePlayer", "~session", "~pellan2FactoryResetter",
                                           "~pellan2DiskFormatter", "~pellan2Checker", "~pellan2BackUp",
                                           "~firmwareUpdater", "~hidDevices", "~exporter", "~backgroundThread",
                                           "~formatManager", "~deviceManager", "~deviceInfo"};
    EXPECT_EQ (steps, deleted);
}

TEST_F (EngineTest, SharesOneThreadFormatManagerAndConsoleTreeAcrossItsServices)
{
    auto& e = start();

    EXPECT_TRUE (e.getBackgroundThread().isThreadRunning());
    EXPECT_EQ (e.getBackgroundThread().getThreadName(), "Corvane Worker");
    EXPECT_EQ (&e.getConsoleRecords().getTree(), static_cast<SyncTree*> (&e.getSession().getSyncClient()));

    // The program's formats in order, then the framework's, WAV the default.
    auto& formats = e.getFormatManager();
    ASSERT_GE (formats.getNumKnownFormats(), 4);
    EXPECT_EQ (formats.getKnownFormat (0)->getFormatName(), "MP3 file");
    EXPECT_EQ (formats.getKnownFormat (1)->getFormatName(), "UGG file");
    EXPECT_EQ (formats.getKnownFormat (2)->getFormatName(), "EGG file");
    EXPECT_TRUE (formats.getKnownFormat (2)->getFileExtensions().contains (".EGG"));
    ASSERT_NE (formats.getDefaultFormat(), nullptr);
    EXPECT_EQ (formats.getDefaultFormat()->getFormatName(), "WAV file");

    EXPECT_EQ (e.halvexUIMode.get(), HalvexUIMode::Home);
    EXPECT_TRUE (e.interfaceEnabled.get());
    EXPECT_FALSE (e.appSettingsShown.get());
    EXPECT_EQ (e.selectedDevice.get(), BaseSessionInfo::UID{});
    EXPECT_EQ (e.pageDevice.get(), BaseSessionInfo::UID{});
}

TEST_F (EngineTest, OpensCodedUggRecordingsThroughItsFormatManager)
{
    auto& formats = start().getFormatManager();
    namespace ugg = emulators::ugg;
    const auto codec = ugg::noisePackets (ugg::Stream::recordingCodec, 4, 1);
    const auto sheersnd = ugg::noisePackets (ugg::Stream::sheersnd, 4, 2);
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        int64_t length;
    };
    const Case cases[] = {
        {"REC0001.UGG", ugg::recording (ugg::Stream::recordingCodec, ugg::paged (codec, 2)), 4 * 480},
        {"REC0002.UGG", ugg::recording (ugg::Stream::sheersnd, ugg::paged (sheersnd, 2)), 4 * 204},
        {"REC0003.UGG", ugg::recording (ugg::Stream::sheersnd, ugg::paged (sheersnd, 1), {48000, 1, true}), 4 * 204},
    };
    for (const auto& c : cases)
    {
        const auto file = folder.dir.getChildFile (c.name);
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_EQ (reader->getFormatName(), "UGG file") << c.name;
        EXPECT_EQ (reader->lengthInSamples, c.length) << c.name;
        juce::AudioBuffer<float> buffer (1, 300);
        EXPECT_TRUE (reader->read (&buffer, 0, 300, 0, true, false)) << c.name;
    }
}

TEST_F (EngineTest, HandsTheConsoleAddressToTheSessionOnlyWhenOneIsSet)
{
    struct Case
    {
        const char* ip;
        int port;
        const char* expectedHost;
        int expectedPort;
    };
    for (const auto& c : {Case{"", 4321, "", 0}, Case{"127.0.0.1", 4321, "127.0.0.1", 4321}, Case{"127.0.0.1", 1234, "127.0.0.1", 1234}})
    {
        SCOPED_TRACE (c.ip);
        settings->HalvexIp = c.ip;
        settings->HalvexPort = c.port;
        start();
        EXPECT_EQ (engine->getSession().getConsoleHost(), juce::String (c.expectedHost));
        EXPECT_EQ (engine->getSession().getConsolePort(), c.expectedPort);
        engine.reset();
    }
}

TEST_F (EngineTest, ASettingChangedAfterTheEngineWentReachesNothing)
{
    start();
    engine.reset();
    settings->OutputDevice = "Headphones"; // would reach a deleted engine if still connected
    SUCCEED();
}

// ---- opening the output device ------------------------------------------------------------

TEST_F (EngineTest, OpensTheChosenOutputAt48kHzOnTheFirstAttempt)
{
    settings->OutputDevice = "Headphones";
    auto& e = start();
    EXPECT_TRUE (e.isTimerRunning()) << "the first attempt waits for the timer";
    EXPECT_EQ (openDevice(), nullptr);

    EXPECT_EQ (runAttempts(), 1);
    auto* device = openDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), "Headphones");
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (e.getDeviceInfo().sampleRate.get(), 48000.0);
    EXPECT_EQ (e.getDeviceInfo().bufferSize.get(), 1024);
    EXPECT_EQ (e.getFilePlayer().sampleRate.get(), 48000.0) << "the player renders at the device's rate";
    EXPECT_EQ (static_cast<int64_t> (e.getFilePlayer().blockSize.get()), 1024);

    // The callback is attached: a device period is cleared and handed to the silent player.
    for (const auto& channel : device->renderBlock (0.75f))
        for (float sample : channel)
            ASSERT_EQ (sample, 0.0f);
}

TEST_F (EngineTest, ADeviceRefusing48kHzOpensAt44kHzOnTheSameAttempt)
{
    // Listed but refused: the manager must try 48 kHz and be turned down.
    audio->outputs = {{"Speakers", {44100.0, 48000.0}, {44100.0}}};
    settings->OutputDevice = "Speakers";
    auto& e = start();

    EXPECT_EQ (runAttempts(), 1);
    ASSERT_NE (openDevice(), nullptr);
    EXPECT_EQ (openDevice()->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (e.getDeviceInfo().sampleRate.get(), 44100.0);
    EXPECT_TRUE (audio->openLog.contains ("Speakers@48000 refused")) << audio->openLog.joinIntoString (", ");
    EXPECT_EQ (audio->openLog.strings.getLast(), "Speakers@44100 ok");
}

TEST_F (EngineTest, AnAbsentDeviceGetsTenAttemptsThenSilenceAndANewChoiceStartsANewRound)
{
    audio->outputs = {{"Speakers", {44100.0, 48000.0}, {}}}; // refuses every rate
    settings->OutputDevice = "Speakers";
    auto& e = start();

    EXPECT_EQ (runAttempts(), CorvaneEngine::maxOpenAttempts);
    EXPECT_FALSE (e.isTimerRunning());
    EXPECT_EQ (e.getOpenAttempts(), 10);
    EXPECT_EQ (openDevice(), nullptr) << "a failed attempt leaves no device open";
    EXPECT_EQ (audio->openLog.size(), 20) << "each attempt tries 48 kHz, then 44.1 kHz";
    EXPECT_FALSE (e.getFilePlayer().outputAvailable.get()) << "the player knows it would be heard nowhere";

    // A device that appeared meanwhile is found by the next round.
    audio->outputs.push_back ({"USB Headset"});
    settings->OutputDevice = "USB Headset";
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getOpenAttempts(), 0);
    EXPECT_EQ (runAttempts(), 1);
    ASSERT_NE (openDevice(), nullptr);
    EXPECT_EQ (openDevice()->getName(), "USB Headset");
    EXPECT_TRUE (e.getFilePlayer().outputAvailable.get());
}

TEST_F (EngineTest, ReopeningKeepsThePlayersFilesLoadedWithoutStartingPlayback)
{
    audio->outputs.push_back ({"Broken", {44100.0, 48000.0}, {}}); // refuses every rate
    settings->OutputDevice = "Speakers";
    auto& e = start();
    ASSERT_EQ (runAttempts(), 1);

    auto& player = e.getFilePlayer();
    const juce::StringArray files{writeWav (folder.dir, "a.wav"), writeWav (folder.dir, "b.wav")};
    player.files = files;
    player.play();

    testing_support::runMessageLoopUntil ([&]
                                          { return player.isPlaying.get(); }); // the player's state follows on its timer
    ASSERT_TRUE (player.isPlaying.get());

    settings->OutputDevice = "Headphones";
    EXPECT_TRUE (player.files.get().isEmpty());
    testing_support::runMessageLoopUntil ([&]
                                          { return !player.isPlaying.get(); });
    EXPECT_FALSE (player.isPlaying.get()) << "playback stops while the device reopens";
    EXPECT_EQ (e.getSavedPlayerFiles(), files);
    EXPECT_EQ (openDevice(), nullptr);

    // Neither a second change before the device is back nor a round that fails loses it.
    settings->OutputDevice = "Broken";
    EXPECT_EQ (e.getSavedPlayerFiles(), files);
    ASSERT_EQ (runAttempts(), CorvaneEngine::maxOpenAttempts);
    EXPECT_TRUE (player.files.get().isEmpty());

    settings->OutputDevice = "Speakers";
    EXPECT_EQ (e.getSavedPlayerFiles(), files);
    ASSERT_EQ (runAttempts(), 1);
    EXPECT_EQ (player.files.get(), files);
    // What the reopening posted has run; the player's tick then shows whether it plays.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    player.timerCallback();
    EXPECT_FALSE (player.isPlaying.get()) << "loaded again, not restarted";
}

// ---- shutting down with a console ---------------------------------------------------------

TEST_F (EngineTest, ShutDownSwitchesAConsoleOutOfTransferModeBeforeTheRecordsGo)
{
    auto state = emulators::consoleShapedState();
    state.getChildWithName ("SYSTEM").setProperty ("transferModeType", 1, nullptr);
    emulators::ConsoleEmulator console (state);
    auto& e = start();
    emulators::HidConsoleEmulator consoleHid (hidBackend, console, {"virtual-CON-1", 48, "CON-1", 0x0100, 125, 32});
    e.getHidDevices().scan();

    const BaseSessionInfo::UID key{consoleHid.deviceId(), DeviceClass::halvex};
    auto& slot = e.getSession().getDeviceState (key);
    slot.console.driveMode.set (true);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return slot.console.connected.get(); }));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return static_cast<int> (e.getConsoleRecords().miscSystem.transferModeType.get()) == 1; }));

    int treeValueWhenRecordsWent = -1;
    onStep = [&] (const std::string& step)
    {
        if (step == "audioCallback removed")
            treeValueWhenRecordsWent = static_cast<int> (e.getConsoleRecords().miscSystem.transferModeType.get());
    };
    // What the host had to say while the console came up has gone out.
    auto connection = e.getSession().getSyncClient().getActiveConnection();
    ASSERT_NE (connection, nullptr);
    ASSERT_TRUE (connection->waitUntilSent (10000));
    connection.reset();

    // Changes made just before quitting are still queued (one report each, paced) when the
    // engine goes: the end of transfer mode must not be lost behind them.
    auto& records = e.getConsoleRecords();
    records.selectedBank.setNow (2);
    records.masterChannel.masterLevorantOn.setNow (true);
    records.masterChannel.masterDelayOn.setNow (true);

    engine.reset();
    EXPECT_EQ (treeValueWhenRecordsWent, 0);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return static_cast<int> (console.findNode ({"SYSTEM"}, -1).getProperty ("transferModeType")) == 0; }))
        << "the console never heard it";
    EXPECT_TRUE (static_cast<bool> (console.findNode ({"MASTERCHANNEL"}, -1).getProperty ("masterDelayOn")));
}
