// The longest gap between two turns of the message loop while long work starts from a
// user's gesture: a click on a two-hour MP3 recording, and an export of it (argument 0 is
// the anchor, the recording has its ".rsk" side file; 1 the case measured, it has none, so
// its frames must be scanned); a new firmware download asked for while the catalogue checks
// a cached archive (0: a small one, 1: 256 MiB); another recordings folder chosen while
// the scan of the last one waits for a file that does not answer (0: a folder that
// answers); the Delete of a recording on a console's storage whose folder holds many files
// (0: a few); a pad's sound cleared whose folder holds 20000 files, and a transmitter's
// storage row shown while its volume takes two seconds to say its size (for these two,
// argument 0 replays the old path, the delete or the volume question made on the message
// thread, beside 1, the path as it is). The counter "longestGapMs" is the figure to read.
#if CORVANE_BENCH_HAS_EMULATORS
#include "AudioPeers.h"
#include "LoopGapMeter.h"
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "WirelessPageBenchRig.h"
#include "audio/export/AudioExporter.h"
#include "audio/formats/Mp3FrameScan.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/players/FilePlayer.h"
#include "audio/streams/FileOutputAudioStream.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "emulators/LocalPeer.h"
#include "emulators/PadStorageEmulator.h"
#include "emulators/audio/RecordingFolderBuilder.h"
#include "media/CorvaneContents.h"
#include "media/PadAssigner.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/wireless/WirelessStorage.h"
#include "update/FirmwareDataOTA.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** A two-hour 128 kbit/s MP3 with an information frame, made in a temporary folder that
    goes with the object: ten seconds encoded by ffmpeg, then looped by stream copy. */
struct TwoHourMp3
{
    explicit TwoHourMp3 (bool withSideFile)
    {
        const auto ten = folder.dir.getChildFile ("ten.mp3");
        ok = testing_support::runPeer ({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=10:sample_rate=48000", "-ac", "2", "-c:a",
                                        "libmp3lame", "-b:a", "128k", ten.getFullPathName()})
                 .ok() &&
             testing_support::runPeer ({"ffmpeg", "-v", "error", "-stream_loop", "719", "-i", ten.getFullPathName(), "-c", "copy", file.getFullPathName()})
                 .ok();
        if (ok && withSideFile)
            ok = velk::writeSeekTable (velk::buildFrameIndex (file.getFullPathName()), velk::getSeekTableFile (file.getFullPathName()));
    }

    testing_support::TempDirectory folder{"corvane-bench-mp3"};
    juce::File file = folder.dir.getChildFile ("show.mp3");
    bool ok = false;
};

/** The engine's formats and its background thread. */
struct Engine
{
    Engine()
    {
        emulators::recordings::registerEngineFormats (formats);
        thread.startThread();
    }
    ~Engine() { thread.stopThread (10000); }

    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    juce::AudioFormatManager& formats = *sharedFormats;
    juce::TimeSliceThread thread{"Corvane Background"};
};

/** An exporter on the engine's thread with the settings, keeping its result, and the item
    that exports the whole of a recording into a folder as "export". */
struct BenchExport
{
    BenchExport (Engine& engine, const AudioExporter::ExportSettings& settings, const juce::File& recording, const juce::File& folder)
        : exporter (engine.thread, engine.formats)
    {
        connection = exporter.finished.connect ([this] (AudioExporter::State r)
                                                { result = r; });
        exporter.settings.set (settings);
        item.files = {recording.getFullPathName()};
        item.outputPath = folder.getChildFile ("export").getFullPathName();
    }

    AudioExporter exporter;
    std::optional<AudioExporter::State> result;
    sigslot::scoped_connection connection;
    AudioExporter::ExportItem item;
};

void report (benchmark::State& state, double gapMs)
{
    state.counters["longestGapMs"] = gapMs;
    state.SetLabel (state.range (0) == 0 ? "side file" : "no side file");
}
} // namespace

// A click on the recording's row: the player opens it on its thread, goes to its start and
// the page reads its length once it is open, while the player's thread starts reading it.
static void BM_LoopGapMp3RowClick (benchmark::State& state)
{
    TwoHourMp3 mp3 (state.range (0) == 0);
    if (!mp3.ok)
    {
        state.SkipWithError ("ffmpeg could not make the recording");
        return;
    }
    Engine engine;
    double gap = 0;
    uint64_t length = 0;
    for (auto _ : state)
    {
        FilePlayer player (engine.thread, engine.formats);
        gap = longestGapDuring ([&]
                                {
                                    // As the recordings list does on a click; the
                                    // page takes the length once the file has opened.
                                    player.files.set ({mp3.file.getFullPathName()});
                                    player.setPosition (0); },
                                [&player]
                                { return !player.isOpening(); },
                                60000);
        length = player.getLengthInSamples();
    }
    state.counters["lengthSeconds"] = (double)length / 48000.0;
    report (state, gap);
}
BENCHMARK (BM_LoopGapMp3RowClick)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The Export button: the exporter opens the recording to make its job and starts writing
// a WAV; the gap is measured until the first progress, then the export is cancelled.
static void BM_LoopGapMp3ExportStart (benchmark::State& state)
{
    TwoHourMp3 mp3 (state.range (0) == 0);
    if (!mp3.ok)
    {
        state.SkipWithError ("ffmpeg could not make the recording");
        return;
    }
    Engine engine;
    testing_support::TempDirectory out{"corvane-bench-mp3-out"};
    double gap = 0;
    for (auto _ : state)
    {
        AudioExporter::ExportSettings settings;
        settings.extension = ".wav";
        settings.sampleRate = 48000;
        settings.bitDepth = 16;
        BenchExport run (engine, settings, mp3.file, out.dir);
        gap = longestGapDuring ([&]
                                { run.exporter.startExport ({run.item}); },
                                [&]
                                { return run.exporter.progress.get() > 0.0 || run.result.has_value(); },
                                60000);
        run.exporter.cancel();
        testing_support::runMessageLoopUntil ([&run]
                                              { return run.result.has_value(); },
                                              60000);
    }
    report (state, gap);
}
BENCHMARK (BM_LoopGapMp3ExportStart)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The end of a long MP3 export: closing the file flushes the encoder, writes its tags and
// scans every frame for the side file.
static void BM_LoopGapMp3ExportEnd (benchmark::State& state)
{
    constexpr double minutes = 20.0;
    TwoHourMp3 mp3 (true);
    if (!mp3.ok)
    {
        state.SkipWithError ("ffmpeg could not make the recording");
        return;
    }
    Engine engine;
    testing_support::TempDirectory out{"corvane-bench-mp3-end"};
    double gap = 0;
    for (auto _ : state)
    {
        if (state.range (0) == 0)
        {
            // The old end: the writer's file closed where the result was delivered.
            FileOutputAudioStream target (engine.thread, engine.formats);
            target.sampleRate.set (48000.0);
            target.numChannels.set (uint64_t{2});
            target.blockSize.set ((uint64_t)AudioExporter::blockSamples);
            target.quality.set (0);
            const auto path = out.dir.getChildFile ("old-end.mp3").getFullPathName();
            target.path.set (path);
            juce::AudioBuffer<float> block (2, AudioExporter::blockSamples);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (channel, i, 0.25f * (float)std::sin (i * 0.0575));
            for (double done = 0; done < minutes * 60.0 * 48000.0;)
            {
                if (target.getFreeSpace() < block.getNumSamples())
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    continue;
                }
                target.write (block);
                done += block.getNumSamples();
            }
            // As the writer did as it closed: the frames scanned for the side file.
            gap = longestGapDuring ([&]
                                    {
                                        target.close();
                                        velk::writeSeekTable (velk::buildFrameIndex (path), velk::getSeekTableFile (path)); },
                                    []
                                    { return true; },
                                    60000);
            continue;
        }
        AudioExporter::ExportSettings settings;
        settings.extension = ".mp3";
        settings.sampleRate = 48000;
        settings.bitRate = 128;
        BenchExport run (engine, settings, mp3.file, out.dir);
        run.item.endMs = (uint64_t)(minutes * 60000.0);
        run.exporter.startExport ({run.item});
        testing_support::runMessageLoopUntil ([&]
                                              { return run.exporter.progress.get() >= 0.97 || run.result.has_value(); },
                                              600000);
        LoopGapMeter meter;
        testing_support::runMessageLoopUntil ([&run]
                                              { return run.result.has_value(); },
                                              600000);
        gap = meter.longestGapMs();
        state.counters["done"] = run.result == AudioExporter::Done ? 1.0 : 0.0;
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (state.range (0) == 0 ? "closed on the message thread (old)" : "closed on the exporter's thread");
}
BENCHMARK (BM_LoopGapMp3ExportEnd)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// An update window asks the catalogue for a model's download again (a second unit, or the
// user's retry) while the catalogue's worker checks the MD5 of the cached archive.
static void BM_LoopGapDownloadRequestDuringArchiveCheck (benchmark::State& state)
{
    testing_support::TempDirectory served{"corvane-bench-served"};
    testing_support::TempDirectory cache{"corvane-bench-cache"};
    const auto cached = cache.dir.getChildFile ("firmware").getChildFile ("archive.tar.gz");
    {
        cached.getParentDirectory().createDirectory();
        juce::FileOutputStream out (cached);
        juce::MemoryBlock chunk (1 << 20, true);
        const int chunks = state.range (0) == 0 ? 1 : 256;
        for (int i = 0; i < chunks; ++i)
            out.write (chunk.getData(), chunk.getSize());
    }
    juce::FileInputStream in (cached);
    const auto digest = md5HexOf (in);
    served.dir.getChildFile ("rimbel.md5").replaceWithText (digest);
    emulators::LocalPeer server;
    if (!server.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles))
    {
        state.SkipWithError ("no local HTTP server");
        return;
    }
    const auto host = "127.0.0.1:" + juce::String (server.getPort());
    const auto manifest = juce::String (R"({"rimbel-manifest":{"main-version":{"update-version":"1.3.0","firmware-URL":")") + host + "/rimbel.bin\",\"firmware-md5\":\"" + host + "/rimbel.md5\"}}}";

    HidDeviceInfo device;
    device.vendorId = makerUsbVendorId;
    device.productId = 35;
    device.serialNumber = "D-35";
    double gap = 0;
    for (auto _ : state)
    {
        FirmwareDataOTA::DownloadOptions options;
        options.service = {server.getHttpUrl()};
        options.cacheFolder = cached.getParentDirectory();
        options.intervalScale = 0.02;
        FirmwareDataOTA catalogue (true, manifest, {}, {}, false, false, options);
        int finished = 0;
        sigslot::scoped_connection c = catalogue.downloadFinished.connect ([&finished]
                                                                           { ++finished; });
        catalogue.requestDownload (device, false);
        // The checksum is in: the worker now checks the cached archive.
        testing_support::runMessageLoopUntil ([&]
                                              { return catalogue.getDownloadState() == FirmwareDataOTA::DownloadState::FetchArchive; },
                                              10000);
        testing_support::runMessageLoopUntil ([]
                                              { return false; },
                                              50);
        gap = longestGapDuring ([&]
                                { catalogue.requestDownload (device, false); },
                                []
                                { return true; },
                                10000);
        testing_support::runMessageLoopUntil ([&]
                                              { return finished > 0 && catalogue.getDownloadState() == FirmwareDataOTA::DownloadState::Idle; },
                                              30000);
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (state.range (0) == 0 ? "1 MiB archive" : "256 MiB archive");
}
BENCHMARK (BM_LoopGapDownloadRequestDuringArchiveCheck)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The user picks another recordings folder while the scan of the last one waits for a file
// that does not answer: a FIFO named like a recording, whose open waits for a writer, as a
// read on a stalled USB stick does.
static void BM_LoopGapRecordingsFolderChangeDuringSlowScan (benchmark::State& state)
{
    testing_support::TempDirectory slow{"corvane-bench-slow"};
    testing_support::TempDirectory other{"corvane-bench-other"};
    const auto stalled = slow.dir.getChildFile ("REC0001.WAV");
    const bool stall = state.range (0) != 0;
    if (stall && ::mkfifo (stalled.getFullPathName().toRawUTF8(), 0600) != 0)
    {
        state.SkipWithError ("no FIFO");
        return;
    }
    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    juce::AudioFormatManager& formats = *sharedFormats;
    registerProgramAudioFormats (formats);

    double gap = 0;
    for (auto _ : state)
    {
        CorvaneContents contents (sharedFormats);
        contents.location.set (slow.dir.getFullPathName());
        // The scan is at the file by now (or, answering, done).
        testing_support::runMessageLoopUntil ([]
                                              { return false; },
                                              200);
        gap = longestGapDuring ([&]
                                { contents.location.set (other.dir.getFullPathName()); },
                                [&]
                                { return !contents.scanning.get(); },
                                10000);
        // The file answers at last (an end of file, then it is an empty file), so the
        // abandoned scan ends.
        if (stall)
        {
            const int fd = ::open (stalled.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            const auto empty = other.dir.getSiblingFile ("corvane-bench-empty");
            empty.replaceWithText ({});
            ::rename (empty.getFullPathName().toRawUTF8(), stalled.getFullPathName().toRawUTF8());
            if (fd >= 0)
                ::close (fd);
        }
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (stall ? "a file does not answer" : "folder answers");
}
BENCHMARK (BM_LoopGapRecordingsFolderChangeDuringSlowScan)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

namespace
{
/** A chooser that is never asked: the delete asks nothing. */
struct UnaskedChooser final : DirectoryChooser
{
    void chooseDirectory (const juce::String&, const juce::File&, Answer) override {}
    void chooseFile (const juce::String&, const juce::File&, const juce::String&, Answer) override {}
};
} // namespace

// The user confirms Delete of a recording on a console's own storage (a USB stick): its
// folder holds 20000 files (argument 1), or a few (0).
static void BM_LoopGapDeleteRecordingFolder (benchmark::State& state)
{
    testing_support::TempDirectory temp{"corvane-bench-delete"};
    const auto storage = temp.dir.getChildFile ("Tandrel");
    const auto recording = storage.getChildFile ("rec-a");
    emulators::recordings::wav (recording.getChildFile ("Stereo Mix.wav"), 48000.0, 4800);
    const int extra = state.range (0) == 0 ? 4 : 20000;
    for (int i = 0; i < extra; ++i)
        recording.getChildFile ("part" + juce::String (i)).replaceWithText ("x");

    Engine engine;
    CorvaneContents contents (engine.sharedFormats);
    contents.setRecordingNamesFile (temp.dir.getChildFile ("names.settings"));
    FilePlayer player (engine.thread, engine.formats);
    AudioExporter exporter (engine.thread, engine.formats);
    sigslot::signal<> deleteRequest, deleteConfirmed;
    UnaskedChooser chooser;
    double gap = 0;
    for (auto _ : state)
    {
        contents.location.set (storage.getFullPathName());
        testing_support::runMessageLoopUntil ([&]
                                              { return contents.getEntries().size() == 1 && !contents.scanning.get(); },
                                              10000);
        contents.selectedIndex.set (0);
        ExportPanel panel (exporter, player, contents, deleteRequest, deleteConfirmed, chooser);
        gap = longestGapDuring ([&]
                                { panel.deleteSelected(); },
                                [&]
                                { return !recording.exists() && contents.getEntries().empty(); },
                                60000);
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (state.range (0) == 0 ? "a few files" : "20000 files");
}
BENCHMARK (BM_LoopGapDeleteRecordingFolder)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

namespace
{
/** The pad assigner's view of the session: one console sync client and its drive. */
struct PadConsoleSession final : PadAssignerSession
{
    SyncMultiClient& getSyncClient() override { return client; }
    Property_Base<juce::String>& getConsoleDrivePath (uint64_t) override { return drive; }
    juce::int64 getFreeSpace (const juce::File&) override { return juce::int64 (1) << 40; }

    SyncMultiClient client;
    Property_Base<juce::String> drive;
};

juce::ValueTree consoleWithOneSoundPad()
{
    juce::ValueTree root ("HALVEX");
    juce::ValueTree system ("SYSTEM");
    system.setProperty ("remountPadStorage", false, nullptr);
    root.appendChild (system, nullptr);
    juce::ValueTree pads ("SOUNDPADS");
    juce::ValueTree pad ("PAD");
    pad.setProperty ("padIdx", 0, nullptr);
    pad.setProperty ("padType", 1, nullptr);
    pad.setProperty ("padFilePath", "/Application/emmc-data/pads/1/sound.wav", nullptr);
    pads.appendChild (pad, nullptr);
    root.appendChild (pads, nullptr);
    return root;
}
} // namespace

// The user clears a pad's sound on a console in Transfer Mode; the pad's folder on its USB
// volume holds 20000 files. Argument 0 deletes it on the message thread first, as the clear
// did before.
static void BM_LoopGapClearPadSound (benchmark::State& state)
{
    testing_support::TempDirectory volume{"corvane-bench-pads"};
    emulators::ConsoleEmulator console{consoleWithOneSoundPad()};
    auto link = console.openLink();
    emulators::PadStorageEmulator storage{console, volume.dir};
    const auto padFolder = storage.padFolder (0);
    emulators::recordings::wav (padFolder.getChildFile ("sound.wav"), 48000.0, 4800);
    for (int i = 0; i < 20000; ++i)
        padFolder.getChildFile ("part" + juce::String (i)).replaceWithText ("x");
    const bool oldPath = state.range (0) == 0;

    Engine engine;
    PadConsoleSession session;
    session.drive.set (volume.dir.getFullPathName());
    session.client.addConnection (link);
    double gap = 0;
    {
        PadAssigner assigner (session, engine.formats);
        link->connect();
        testing_support::runMessageLoopUntil ([&]
                                              { return assigner.getPads().contains (0); },
                                              10000);
        for (auto _ : state)
        {
            gap = longestGapDuring ([&]
                                    {
                                        if (oldPath)
                                            padFolder.deleteRecursively (false);
                                        assigner.clearPadSound (1, 0); },
                                    [&]
                                    { return !padFolder.exists() && storage.remountRequests == 1; },
                                    60000);
        }
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (oldPath ? "old path: deleted on the message thread" : "deleted on the delete thread");
}
BENCHMARK (BM_LoopGapClearPadSound)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// A transmitter exposing its storage is shown on its page while its volume takes 2 s to say
// its size. Argument 0 asks the volume on the message thread first, as the row did before.
static void BM_LoopGapStorageRowOnASlowVolume (benchmark::State& state)
{
    BenchEngineRig rig ("corvane-bench-storage-row");
    // The session's storage switch stands still: the volume is the one given here.
    ManualClock clock;
    rig.engine->getSession().setClock (clock);
    const auto tx = rig.plug ({45}).front();
    testing_support::runMessageLoopUntil ([&]
                                          { return rig.engine->getSession().getDeviceState (tx).uid == tx; },
                                          10000);
    testing_support::TempDirectory volume{"corvane-bench-volume"};
    auto& w = rig.engine->getSession().getDeviceState (tx).wireless;
    w.storagePath.set (volume.dir.getFullPathName());
    w.storageState.set (massStorageMounting);

    const bool oldPath = state.range (0) == 0;
    const VolumeSpaceQuery slowVolume = [] (const juce::String&) -> std::optional<VolumeSpace>
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (2000));
        return VolumeSpace{1000, 500};
    };
    double gap = 0;
    {
        WirelessStorage row (rig.engine->getSession(), rig.engine->getPellan2DiskFormatter());
        row.setVolumeSpaceQuery (slowVolume);
        for (auto _ : state)
        {
            gap = longestGapDuring ([&]
                                    {
                                        if (oldPath)
                                            benchmark::DoNotOptimize (slowVolume (w.storagePath.get()));
                                        row.deviceKey.set (tx); },
                                    [&]
                                    { return row.getRemainingLabel().getText().containsIgnoreCase ("hours remaining"); },
                                    10000);
        }
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (oldPath ? "old path: asked on the message thread" : "asked on a thread of its own");
}
BENCHMARK (BM_LoopGapStorageRowOnASlowVolume)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
#endif
