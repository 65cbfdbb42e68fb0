/*
 * Runs a PadAssigner against an emulated console and a temporary folder that serves as the
 * console's pad volume, then compares the files left on the volume and the console's pad record
 * with what they should be. A test starts an operation, runs the message loop while the assigner's
 * own thread works, and reads the outcome from the results the shared fixture collects from the
 * finished signal. Switching off the emulator's remount answers stops an operation just before its
 * commit, where tests cancel, time out, unplug or restart. Table-driven suites repeat this for
 * assignments that fail, leftovers of a killed program and exports.
 */
#include "media/PadAssigner.h"

#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"

#include "HeldCheck.h"
#include "MessageLoop.h"
#include "OpenHeldWav.h"
#include "TempDirectory.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "emulators/PadStorageEmulator.h"
#include "emulators/audio/HostileWavFiles.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <string_view>
#include <thread>

#include <sys/resource.h>

namespace
{
namespace rec = emulators::recordings;

/** The session as the pad assigner sees it: one console sync client, a drive path and the
    free space of the drive. */
struct ConsoleOnlySession : PadAssignerSession
{
    SyncMultiClient& getSyncClient() override { return client; }
    // The console id is ignored: one property answers for whichever console is asked about. Tests
    // empty it to play an unplugged console, or point it at a path that is no volume.
    Property_Base<juce::String>& getConsoleDrivePath (uint64_t) override { return drive; }
    // Returns the number a test set, whatever file is asked about, so a full volume can be tested
    // without filling a disk.
    juce::int64 getFreeSpace (const juce::File&) override { return freeSpace; }

    SyncMultiClient client;
    Property_Base<juce::String> drive;
    // One tebibyte, more than any sound here needs. The cast comes before the shift because
    // shifting a 32-bit int by 40 bits is undefined.
    juce::int64 freeSpace = juce::int64 (1) << 40;
};

/** A console with five pads: two sound pads, an effect pad and two censor mixer pads (the
    first with its own sound). */
juce::ValueTree consoleWithPads()
{
    // Tree indices count from 0 while folders on the console count from 1, so the pad with padIdx
    // 0 has its sound under pads/1. The records name sounds, but no file is made here: a test that
    // needs the old sound puts it on the volume itself.
    juce::ValueTree root ("HALVEX");
    juce::ValueTree system ("SYSTEM");
    system.setProperty ("remountPadStorage", false, nullptr);
    root.appendChild (system, nullptr);
    juce::ValueTree soundPads ("SOUNDPADS");
    // One type per pad, by index: 1 is a sound pad, 2 an effect pad, 3 a mixer pad. With
    // padMixerCensorCustom set for index 3 alone, indices 3 and 4 differ only in whether the pad
    // has a sound of its own.
    const int types[] = {1, 1, 2, 3, 3};
    for (int i = 0; i < 5; ++i)
    {
        juce::ValueTree pad ("PAD");
        pad.setProperty ("padIdx", i, nullptr);
        pad.setProperty ("padType", types[i], nullptr);
        pad.setProperty ("padName", "Old" + juce::String (i), nullptr);
        pad.setProperty ("padMixerMode", 0, nullptr);
        pad.setProperty ("padMixerCensorCustom", i == 3, nullptr);
        pad.setProperty ("padIsInternal", true, nullptr);
        pad.setProperty ("padFilePath", "/Application/emmc-data/pads/" + juce::String (i + 1) + "/sound.wav", nullptr);
        soundPads.appendChild (pad, nullptr);
    }
    root.appendChild (soundPads, nullptr);
    return root;
}

// A folder or a missing file gives an empty block, not an error. filesUnder reads folders through
// here too and labels them by their kind instead.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

/** Returns ffprobe's "codec,rate" of the file's audio stream. */
juce::String probe (const juce::File& file)
{
    // The arguments ask for bare values without section names, so a converted sound reads as
    // "pcm_s24le,48000". The path is an argument of its own and needs no quoting when it holds
    // spaces.
    juce::ChildProcess ffprobe;
    juce::StringArray command;
    for (const auto* arg : {"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=codec_name,sample_rate", "-of", "csv=p=0"})
        command.add (arg);
    command.add (file.getFullPathName());
    if (!ffprobe.start (command))
        return "<ffprobe did not start>";
    // The output is read to its end before the process is waited for. The other way round, a
    // process blocked on a full pipe could not end. The trim drops the newline, so the result can
    // be compared with a plain literal.
    const auto out = ffprobe.readAllProcessOutput().trim();
    ffprobe.waitForProcessToFinish (10000);
    return out;
}

/** Every file and folder under `root` (hidden ones too) with its bytes, by relative path. */
std::map<juce::String, juce::String> filesUnder (const juce::File& root)
{
    // Keys are relative to the root, so a snapshot of the volume compares equal to one taken after
    // the folder was renamed, and a sound on a pad can be matched with its source by value.
    std::map<juce::String, juce::String> found;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto& f = entry.getFile();
        const auto bytes = bytesOf (f);
        const auto hash = std::hash<std::string_view>{}(std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
        // A file becomes its size and a hash, such as "4 bytes #" and hex digits, so a failed
        // comparison prints one short line per file instead of megabytes of audio. Folders get a
        // fixed label, which makes an empty folder left behind visible too.
        found[f.getRelativePathFrom (root)] = f.isDirectory() ? juce::String ("<folder>") : juce::String ((juce::int64)bytes.getSize()) + " bytes #" + juce::String::toHexString ((juce::int64)hash);
    }
    return found;
}

/** Writes to files of the process stop at `bytes` while it lives, as on a volume that fills
    up (the write fails instead of the process receiving SIGXFSZ). */
struct FileSizeLimit
{
    // The limit belongs to the process, not to a thread, so it reaches the assigner's thread as
    // well. It also stops the test's own writes, which is why sources are written before one of
    // these is made.
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        // Ignored before the limit is lowered, so no write can raise the signal with its default
        // action, which would end the test program.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        // Only the soft limit goes down. The hard limit keeps its value, because a process without
        // privileges could not raise it again in the destructor.
        const rlimit limit{bytes, previous.rlim_max};
        setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Restored in reverse order: the limit is lifted while the signal is still ignored, and
        // only then does the old handler return.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

// The base of the suites here: a connected console with five pads, an empty volume and an idle
// assigner. `starts` and `results` collect what stateChanged and finished report over the whole
// test, so a test with several operations tells them apart by their position.
struct PadAssignerTest : ::testing::Test
{
    void SetUp() override
    {
        rec::registerEngineFormats (formats);
        // The path and the link are in the session before the assigner is built from it. The link
        // connects only after that, so the assigner is there to receive the pads when they come.
        session.drive.set (volume.dir.getFullPathName());
        session.client.addConnection (link);
        assigner = std::make_unique<PadAssigner> (session, formats);
        started = assigner->stateChanged.connect ([this] (PadAssigner::State s)
                                                  { starts.push_back (s); });
        ended = assigner->finished.connect ([this] (PadAssigner::State s)
                                            { results.push_back (s); });
        link->connect();
        // Index 4 is the last of the five pads, so the console's list has arrived before a test
        // body uses one.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return assigner->getPads().contains (4); },
                                                           5000));
    }

    /** Waits for the n-th operation's end (counted from 1) and returns it; Idle on time-out. */
    PadAssigner::State waitForResult (size_t n = 1, int timeoutMs = 20000)
    {
        // Looks at the count, not at a new event, so a result that came before the call is
        // returned at once. A second operation therefore needs n = 2, or `results` cleared first;
        // with the default it would get the first one's outcome.
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return results.size() >= n; },
                                                   timeoutMs))
            return PadAssigner::Idle;
        return results[n - 1];
    }

    // Reads the console's own tree, not the assigner's copy of the pads, so an expectation on it
    // shows what was really committed. A ValueTree shares its data, so setting a property on the
    // returned node changes the console's pad.
    juce::ValueTree consolePad (int index) const { return console.findNode ({"SOUNDPADS", "PAD"}, index); }

    /** Assigns the sound to pad 1 (console index 0), holds the assignment at the console's
        remount, takes the volume away (unmounted, the path still set) and cancels. Sets what
        the cancel ended with and what its rollback left on the volume, which is back after. */
    void cancelWithTheVolumeAway (const juce::File& newSound, PadAssigner::State& result, std::map<juce::String, juce::String>& asLeft)
    {
        // Remounts stay unanswered from before the assignment starts, otherwise it could commit
        // before the volume is taken away. An ASSERT in here returns from this helper alone, so
        // callers check HasFatalFailure() before they go on.
        storage.answerRemounts = false;
        assigner->assignSoundFile (1, 0, newSound.getFullPathName());
        // Both are awaited: the console has the request and the assigner has reached its wait. By
        // then the new sound is in place on the volume and the record still names the old one.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return storage.remountPending() && assigner->getState() == PadAssigner::Remounting; }));
        // A sibling of the volume, so the move renames the whole tree within one parent folder.
        // The session's drive path now leads to nothing.
        const auto away = volume.dir.getSiblingFile (volume.dir.getFileName() + "-away");
        ASSERT_TRUE (volume.dir.moveFileTo (away));
        assigner->cancel();
        result = waitForResult();
        // Taken while the volume is still away, before a later transfer can settle what the
        // rollback could not undo.
        asLeft = filesUnder (away);
        ASSERT_TRUE (away.moveFileTo (volume.dir));
    }

    juce::File source (const char* name) const { return sources.dir.getChildFile (name); }

    emulators::ConsoleEmulator console{consoleWithPads()};
    std::shared_ptr<emulators::EmulatedSyncLink> link = console.openLink();
    testing_support::TempDirectory volume{"corvane-pads"};
    testing_support::TempDirectory sources{"corvane-sources"};
    // Built from the console and the volume's folder, so it has to be declared after both.
    emulators::PadStorageEmulator storage{console, volume.dir};
    ConsoleOnlySession session;
    juce::AudioFormatManager formats;
    // Declared after the session and the formats it is built with, so it is destroyed before them.
    std::unique_ptr<PadAssigner> assigner;
    std::vector<PadAssigner::State> starts;
    std::vector<PadAssigner::State> results;
    // The connections come last and so are cut first: no signal can reach `starts` or `results`
    // once those vectors are being destroyed.
    sigslot::scoped_connection started;
    sigslot::scoped_connection ended;
};
} // namespace

// Pins the export settings that conversions rely on: 48 kHz, 24-bit WAV is what the other tests
// find on a pad after a sound had to be converted.
TEST_F (PadAssignerTest, ConstructionStartsItsThreadAndAPlainWavExporter)
{
    EXPECT_EQ (assigner->getThread().getThreadName(), "PadAssigner");
    EXPECT_TRUE (assigner->getThread().isThreadRunning());
    EXPECT_EQ (assigner->getState(), PadAssigner::Idle);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::None);

    const auto settings = assigner->getExporter().settings.get();
    EXPECT_EQ (settings.extension, ".wav");
    EXPECT_EQ (settings.sampleRate, 48000.0);
    EXPECT_EQ (settings.bitDepth, 24);
    EXPECT_EQ (settings.loudnessTarget, 0);
    EXPECT_EQ (settings.gainMode, 1);

    assigner.reset(); // stops its thread and leaves the sync client
    // The link drops after the assigner has gone, so a connection it had left behind in the sync
    // client would be called here.
    link->disconnect();
}

TEST_F (PadAssignerTest, AConvertedSoundWaitsForTheConsoleToRemount)
{
    // An AIFF is not played by the console as it is, so this sound takes the converting path, and
    // at 22.05 kHz its rate has to change as well.
    const auto aiff = rec::aiff (source ("other.aiff"), 22050.0, 2205);
    rec::put (storage.padFolder (0).getChildFile ("sound.wav"), juce::MemoryBlock ("old", 3));
    storage.answerRemounts = false;
    assigner->assignSoundFile (1, 0, aiff.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountPending() && assigner->getState() == PadAssigner::Remounting; },
                                                       10000));
    EXPECT_EQ (probe (storage.padFolder (0).getChildFile ("sound.wav")), "pcm_s24le,48000") << "in place when the console remounts";
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "Old0") << "not yet: the console has not remounted";

    storage.finishRemount();
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "other");
    // The map counts folders too: "1" and "1/sound.wav" make two. A third entry would be a hidden
    // neighbour, such as the old folder set aside or a marker.
    EXPECT_EQ (filesUnder (volume.dir).size(), 2u) << "the pad's folder and its sound, nothing beside";
}

// A sound on a drive that does not answer (a stalled network folder) holds the assigner's
// check, never the window: the job starts at once, and the sound lands once the file answers.
TEST_F (PadAssignerTest, ASoundWhoseOpenIsHeldLeavesTheWindowAnsweringAndLandsOnThePadOnceItAnswers)
{
    const auto wav = rec::wav (source ("held.wav"), 48000.0, 4800);
    auto* held = new testing_support::OpenHeldWav (wav);
    // The list is emptied first so that the held format is asked before the program's own. The
    // manager owns it once it is registered, and `held` stays usable as long as the manager does.
    formats.clearFormats();
    formats.registerFormat (held, true);
    rec::registerEngineFormats (formats);
    session.freeSpace = juce::int64 (1) << 40;
    // The hold is ended whatever the test's outcome, before the assigner goes.
    struct Release
    {
        // A local of the test body, so it is destroyed before the fixture's members. Without it a
        // failed ASSERT would leave the assigner's thread inside the held open while the assigner
        // is being destroyed.
        juce::WaitableEvent& released;
        ~Release() { released.signal(); }
    } release{held->released};

    assigner->assignSoundFile (1, 0, wav.getFullPathName());
    // Checked before the message loop has run at all: the start is reported from within the call
    // itself, not once the file has been looked at.
    EXPECT_EQ (starts, std::vector<PadAssigner::State>{PadAssigner::AssignRequested}) << "the job shows at once";
    // A wait of zero only polls. A longer one would block the very thread whose freedom this test
    // is about.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return held->entered.wait (0); }));
    EXPECT_FALSE (held->openedOnMessageThread.load());
    EXPECT_TRUE (testing_support::windowAnswers());
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (assigner->checkingSound.get()) << "the job says it is checking";
    // The record is unchanged while the check is held, so an open that never ends costs the pad
    // nothing.
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");

    held->released.signal();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !assigner->checkingSound.get(); }));
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "held");
    // A WAV the console plays as it is gets copied, not converted, so the sizes must agree.
    EXPECT_EQ (storage.padFolder (0).getChildFile ("sound.wav").getSize(), wav.getSize());
}

// No message loop runs between the disconnect and the check, so the list has to be empty by the
// time the call returns.
TEST_F (PadAssignerTest, LosingTheConsoleEmptiesThePadList)
{
    link->disconnect();
    EXPECT_TRUE (assigner->getPads().getElements().empty());
}

// The index counts from 0 and the folder from 1: index 0 gives pads/1 and index 15 gives pads/16.
// The file name is carried over with its extension, which the console's record needs to tell a WAV
// from an MP3.
TEST (PadAssignerPaths, ThePadFilePathOnTheConsoleCountsPadsFromOne)
{
    EXPECT_EQ (PadAssigner::getDevicePadFilePath (0, "sound.wav"), "/Application/emmc-data/pads/1/sound.wav");
    EXPECT_EQ (PadAssigner::getDevicePadFilePath (15, "sound.mp3"), "/Application/emmc-data/pads/16/sound.mp3");
}

TEST (PadAssignerSoundFiles, TheConsolePlaysWavAndFullRateMp3AsTheyAre)
{
    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);

    // Writes one channel of silence in the given format and returns the path. The writer is
    // destroyed when the lambda ends and completes the header then, so the file is whole by the
    // time a case is checked.
    auto write = [&] (const char* name, juce::AudioFormat& format, double rate, int samples)
    {
        const auto file = temp.dir.getChildFile (name);
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
        // A JUCE writer owns the stream it was created on and deletes it, so the unique_ptr gives
        // it up here. Kept in both, the stream would be deleted twice.
        stream.release();
        // At least one sample long even when none are wanted. With `samples` 0 nothing is written
        // from it, and the file is a header without audio.
        juce::AudioBuffer<float> silence (1, juce::jmax (1, samples));
        silence.clear();
        if (samples > 0)
            writer->writeFromAudioSampleBuffer (silence, 0, samples);
        return file.getFullPathName();
    };
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    velk::LAMEEncoderAudioFormat mp3;

    // `plain` says the console can play the file untouched, `valid` that it can be assigned at
    // all. Neither implies the other: the empty WAV is plain but not valid, while an AIFF is valid
    // but not plain.
    struct Case
    {
        juce::String path;
        bool plain;
        bool valid;
    };
    const Case cases[] = {
        {write ("low.wav", wav, 8000.0, 4000), true, true},    // any WAV as it is
        {write ("full.mp3", mp3, 44100.0, 44100), true, true}, // MP3 of 44.1 kHz or more as it is
        {write ("low.mp3", mp3, 32000.0, 32000), false, true}, // lower MP3 rates are converted
        {write ("other.aiff", aiff, 48000.0, 4800), false, true},
        {write ("empty.wav", wav, 48000.0, 0), true, false}, // no samples: unsupported
        // A header that claims ten seconds over 0.1 s held would be handed on as it lies.
        {rec::put (temp.dir.getChildFile ("cut.wav"), emulators::hostile::dataClaimingMore (4800, 48000 * 2 * 10)).getFullPathName(), false, true},
        {temp.dir.getChildFile ("missing.wav").getFullPathName(), false, false},
        {"", false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PadAssigner::canReadSoundFile (formats, c.path), c.plain) << c.path;
        EXPECT_EQ (PadAssigner::isValidAudioFile (formats, c.path), c.valid) << c.path;
    }
}

TEST_F (PadAssignerTest, AWavIsCopiedByteForByteAndThePadChangesOnlyAfterTheRemount)
{
    // The file's name without its extension becomes the pad's name at the commit, with the space
    // kept. 44.1 kHz is on purpose: a WAV keeps its own rate, so the bytes on the pad must match.
    const auto wav = rec::wav (source ("Jingle One.wav"), 44100.0, 30000, 24);
    rec::put (storage.padFolder (0).getChildFile ("sound.mp3"), juce::MemoryBlock ("old", 3)); // the pad's old sound
    storage.answerRemounts = false;

    assigner->assignSoundFile (1, 0, wav.getFullPathName());
    EXPECT_EQ (starts, (std::vector<PadAssigner::State>{PadAssigner::AssignRequested}));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountPending(); },
                                                       10000));

    const auto copy = volume.dir.getChildFile ("1/sound.wav");
    EXPECT_EQ (bytesOf (copy), bytesOf (wav));
    EXPECT_EQ (bytesOf (storage.padFolder (0).getChildFile ("sound.mp3")), juce::MemoryBlock ("old", 3)) << "the file the record names stays until it names the new one";
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav") << "the old sound's until the console has the new one";
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "Old0") << "not yet: the console has not remounted";
    EXPECT_EQ (assigner->getState(), PadAssigner::Remounting);
    EXPECT_TRUE (results.empty());

    storage.finishRemount();
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
    // The result and the console's record arrive separately, so the record is awaited, not read
    // straight after the result.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return consolePad (0).getProperty ("padName").toString() == "Jingle One"; }));
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");
    EXPECT_FALSE ((bool)consolePad (0).getProperty ("padIsInternal"));
    EXPECT_EQ (assigner->progress.get(), 1.0);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::None);
    EXPECT_EQ (storage.remountRequests, 1);
    EXPECT_EQ (assigner->getState(), PadAssigner::Idle);
    // Compares the whole volume. The value taken from the source folder holds its size and hash,
    // so one comparison shows that the copy is identical, that the old sound.mp3 has gone and that
    // no hidden folder remains.
    const std::map<juce::String, juce::String> onVolume{{"1", "<folder>"}, {"1/sound.wav", filesUnder (sources.dir)["Jingle One.wav"]}};
    EXPECT_EQ (filesUnder (volume.dir), onVolume) << "the old folder is gone, nothing is left beside the pad's";
}

TEST_F (PadAssignerTest, AFullRateMp3IsKeptAndEverythingElseIsConvertedTo48kHz24Bit)
{
    // Gives the name the sound must take on the pad and how to check it. The cases run in turn on
    // the same pad, so each after the first also has to replace what the one before it left.
    struct Case
    {
        juce::File file;
        const char* padFile;
        const char* probed; // ffprobe's codec and rate; empty: compared byte for byte
    };
    const Case cases[] = {
        {rec::mp3 (source ("full.mp3"), 44100.0, 44100), "sound.mp3", ""},
        {rec::mp3 (source ("low.MP3"), 32000.0, 32000), "sound.wav", "pcm_s24le,48000"},
        {rec::aiff (source ("other.aiff"), 22050.0, 2205), "sound.wav", "pcm_s24le,48000"},
    };

    size_t n = 0;
    for (const auto& c : cases)
    {
        const auto& path = c.file;
        assigner->assignSoundFile (1, 1, path.getFullPathName());
        ASSERT_EQ (waitForResult (++n), PadAssigner::Finished) << path.getFileName();
        const auto onPad = storage.padFolder (1).getChildFile (c.padFile);
        ASSERT_TRUE (onPad.existsAsFile()) << path.getFileName();
        // One file exactly: after the MP3 case the pad holds sound.mp3, and the next case must
        // leave sound.wav in its place, not beside it.
        EXPECT_EQ (storage.padFolder (1).getNumberOfChildFiles (juce::File::findFiles), 1) << path.getFileName();
        if (juce::String (c.probed).isEmpty())
            EXPECT_EQ (bytesOf (onPad), bytesOf (path));
        else
            EXPECT_EQ (probe (onPad), c.probed) << path.getFileName();
        // Awaited before the next case starts, so that one begins with a record that names the
        // file really on the pad.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return consolePad (1).getProperty ("padFilePath").toString() == juce::String ("/Application/emmc-data/pads/2/") + c.padFile; }));
    }
}

TEST_F (PadAssignerTest, AFullVolumeAndAnUnreadableFileAreReportedWithoutTouchingThePad)
{
    const auto wav = rec::wav (source ("take.wav"), 48000.0, 4800);
    const auto text = source ("notes.wav");
    text.replaceWithText ("no audio here");

    struct Case
    {
        juce::File file;
        juce::int64 freeSpace;
        PadAssigner::ErrorType error;
    };
    // Two minutes of 32 kHz MP3: a small file, over 17 MB as the 48 kHz 24-bit WAV it becomes.
    const auto low = rec::mp3 (source ("low.mp3"), 32000.0, 32000 * 120);
    // 48000 frames a second for 120 seconds at 3 bytes each is 17,280,000 bytes, leaving out the
    // header. The case offers one byte less.
    const auto converted = (juce::int64)48000 * 120 * 3;
    // Guards the case itself. The MP3 would fit several times into the space offered, so a refusal
    // can only come from reckoning with the converted size, not the source's.
    ASSERT_LT (low.getSize() * 4, converted);
    const Case cases[] = {
        {wav, wav.getSize(), PadAssigner::NotEnoughSpace}, // equal to the free space is too big
        {low, converted - 1, PadAssigner::NotEnoughSpace},
        {text, juce::int64 (1) << 40, PadAssigner::UnsupportedFile},
        {source ("missing.wav"), juce::int64 (1) << 40, PadAssigner::UnsupportedFile},
    };
    size_t n = 0;
    for (const auto& c : cases)
    {
        session.freeSpace = c.freeSpace;
        assigner->assignSoundFile (1, 0, c.file.getFullPathName());
        EXPECT_EQ (starts.back(), PadAssigner::AssignRequested) << "the sound is checked on the assigner's thread";
        EXPECT_EQ (waitForResult (++n), PadAssigner::Failed);
        EXPECT_EQ (assigner->errorType.get(), c.error) << c.file.getFileName();
        EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");
        // The pad's folder is not even created: the space and the file are judged before anything
        // is written to the volume.
        EXPECT_FALSE (storage.padFolder (0).exists());
    }
    EXPECT_EQ (storage.remountRequests, 0);
}

TEST_F (PadAssignerTest, HostileFilesAndANamedPipeDroppedOnAPadAreRefusedOrReadAndNeverHang)
{
    // Those with samples are sounds like any other; the rest, and a pipe, are refused with
    // the reason the page shows, the pad untouched.
    std::vector<juce::File> refused;
    for (const auto& c : emulators::hostile::cases())
    {
        const auto file = rec::put (source (c.name), c.bytes);
        // The expectation comes from the case's own frame count: a broken file that still yields
        // samples is accepted, one without any is not. Only the latter go on to the refusal loop.
        EXPECT_EQ (PadAssigner::isValidAudioFile (formats, file.getFullPathName()), c.frames > 0) << c.name;
        if (c.frames <= 0)
            refused.push_back (file);
    }
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does. It must therefore be recognised before it is opened in the ordinary way.
    const auto pipe = source ("Pipe.wav");
    ASSERT_TRUE (emulators::hostile::makePipe (pipe));
    refused.push_back (pipe);

    session.freeSpace = juce::int64 (1) << 40;
    size_t n = 0;
    for (const auto& file : refused)
    {
        assigner->assignSoundFile (1, 0, file.getFullPathName());
        // The wait is bounded, so an assigner stuck in a file shows up as Idle where Failed is
        // expected, and the test does not hang with it.
        EXPECT_EQ (waitForResult (++n), PadAssigner::Failed) << file.getFileName();
        EXPECT_EQ (assigner->errorType.get(), PadAssigner::UnsupportedFile) << file.getFileName();
        EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");
    }
    EXPECT_EQ (storage.remountRequests, 0);
}

TEST_F (PadAssignerTest, ACancelledCopyReportsCancellingAndLeavesNoPartialFile)
{
    const auto wav = rec::wav (source ("long.wav"), 48000.0, 48000 * 60, 24); // about 8.6 MB: many slices
    storage.answerRemounts = false; // a copy done before the cancel arrives waits for it
    assigner->assignSoundFile (1, 0, wav.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getState() == PadAssigner::CopyingToDevice; }));
    // The copy may still be running or may just have finished and be waiting for the console.
    // Either way the outcome has to be Cancelling, so the test does not depend on how fast the
    // disk is.
    assigner->cancel();
    EXPECT_EQ (waitForResult(), PadAssigner::Cancelling);
    EXPECT_FALSE (storage.padFolder (0).getChildFile ("sound.wav").exists());
    // Stricter than the line before it: the pad's folder did not exist at the start, so neither it
    // nor a hidden working folder or marker may be left.
    EXPECT_TRUE (filesUnder (volume.dir).empty()) << "no part of the new sound stays";
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav") << "the pad keeps its sound";
    EXPECT_EQ (results.size(), 1u) << "reported once";
}

TEST_F (PadAssignerTest, ACopysProgressReachesTheListenerAsItsLatestValueOnly)
{
    const auto wav = rec::wav (source ("long.wav"), 48000.0, 48000 * 60, 24); // about 8.6 MB: over a hundred slices
    std::vector<double> seen;
    // Records each call of the listener, not the property's value, because the number of calls is
    // what is being tested.
    sigslot::scoped_connection following = assigner->progress.changed.connect ([&] (double v)
                                                                               { seen.push_back (v); });
    storage.answerRemounts = false;
    assigner->assignSoundFile (1, 0, wav.getFullPathName());

    // The message thread is held while the whole copy runs: every slice's progress is
    // posted meanwhile, and only the latest may wait for it.
    const auto limit = juce::Time::getMillisecondCounter() + 20000;
    // Spins without running the message loop, so nothing posted can be delivered meanwhile. The
    // state is therefore read from the assigner directly, and the time limit ends the loop if the
    // copy never gets there.
    while (assigner->getState() != PadAssigner::Remounting && juce::Time::getMillisecondCounter() < limit)
        std::this_thread::yield();
    ASSERT_EQ (assigner->getState(), PadAssigner::Remounting);
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    ASSERT_FALSE (seen.empty());
    EXPECT_EQ (seen.size(), 1u) << "one pending progress call, not one per slice";
    EXPECT_TRUE (std::is_sorted (seen.begin(), seen.end()));

    // From here the message loop runs as usual, so the console can take up the request and the
    // last progress value, 1.0, can follow.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountPending(); }));
    storage.finishRemount();
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
    EXPECT_TRUE (std::is_sorted (seen.begin(), seen.end()));
    EXPECT_EQ (seen.back(), 1.0);
}

TEST_F (PadAssignerTest, ACancelledConversionStopsTheExporter)
{
    // Two minutes of audio, so the conversion lasts long enough to be seen in progress and
    // cancelled there.
    const auto mp3 = rec::mp3 (source ("low.mp3"), 32000.0, 32000 * 120);
    assigner->assignSoundFile (1, 0, mp3.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getState() == PadAssigner::Converting; }));
    assigner->cancel();
    EXPECT_EQ (waitForResult(), PadAssigner::Cancelling);
    EXPECT_FALSE (storage.padFolder (0).getChildFile ("sound.wav").exists());
}

TEST_F (PadAssignerTest, ExportedSoundsCountTheirNameUpPastExistingFiles)
{
    testing_support::TempDirectory out;
    rec::put (storage.padFolder (0).getChildFile ("sound.wav"), juce::MemoryBlock ("pad one", 7));
    rec::put (storage.padFolder (1).getChildFile ("sound.wav"), juce::MemoryBlock ("pad two", 7));
    consolePad (0).setProperty ("padName", "Take0", nullptr);
    consolePad (1).setProperty ("padName", "Take7", nullptr);
    // The rename goes to the console's tree, while the export takes the name from the assigner's
    // copy. The second change is the one awaited, as it was made last.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getPads().get (1)->padName.get() == "Take7"; }));
    out.dir.getChildFile ("Take0.wav").replaceWithText ("taken");
    out.dir.getChildFile ("Take7.wav").replaceWithText ("taken");

    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    EXPECT_EQ (starts.back(), PadAssigner::ExportRequested);
    EXPECT_EQ (waitForResult (1), PadAssigner::Finished);
    assigner->exportPadSound (1, 1, out.dir.getFullPathName());
    EXPECT_EQ (waitForResult (2), PadAssigner::Finished);

    // The two names count up differently. "Take7" is taken, so its number goes up to "Take8";
    // "Take0" gets a 1 appended and becomes "Take01", not "Take1".
    EXPECT_EQ (out.dir.getChildFile ("Take01.wav").loadFileAsString(), "pad one");
    EXPECT_EQ (out.dir.getChildFile ("Take8.wav").loadFileAsString(), "pad two");
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "Take0") << "an export leaves the pad as it is";
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");
}

TEST_F (PadAssignerTest, APadNameIsMadeALegalFileNameInsideTheChosenFolder)
{
    testing_support::TempDirectory out;
    rec::put (storage.padFolder (0).getChildFile ("sound.wav"), juce::MemoryBlock ("pad one", 7));
    // A name with separators and parent steps, as a console could send it. Used as a path
    // unchanged, it would lead out of the chosen folder.
    consolePad (0).setProperty ("padName", "../../escape/me", nullptr);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getPads().get (0)->padName.get().startsWith (".."); }));

    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
    // Looks at files lying directly in the folder. The exact name is left open: what counts is
    // that there is one file, that it lies in the folder itself and that it holds the pad's sound.
    const auto files = out.dir.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getParentDirectory(), out.dir);
    EXPECT_EQ (files[0].loadFileAsString(), "pad one");
    EXPECT_FALSE (out.dir.getSiblingFile ("escape").exists());
}

TEST_F (PadAssignerTest, CallsWhileBusyAreIgnored)
{
    const auto wav = rec::wav (source ("a.wav"), 48000.0, 4800);
    storage.answerRemounts = false;
    assigner->assignSoundFile (1, 0, wav.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountPending(); }));

    assigner->assignSoundFile (1, 1, wav.getFullPathName());
    assigner->exportPadSound (1, 0, sources.dir.getFullPathName());
    // Neither call is queued or reported as a failure: no second start is announced, and the
    // running assignment keeps its state. The caller gets no signal that the call was dropped.
    EXPECT_EQ (starts.size(), 1u);
    EXPECT_EQ (assigner->getState(), PadAssigner::Remounting);
    EXPECT_FALSE (storage.padFolder (1).exists());
    EXPECT_EQ (consolePad (1).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/2/sound.wav");

    storage.finishRemount();
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
}

TEST_F (PadAssignerTest, ARemountThatNeverComesOrALostConsoleFailsTheTransfer)
{
    const auto wav = rec::wav (source ("a.wav"), 48000.0, 4800);
    storage.answerRemounts = false;
    // Short, so the time-out comes soon; the emulator never answers.
    assigner->setRemountTimeout (200);
    assigner->assignSoundFile (1, 0, wav.getFullPathName());
    EXPECT_EQ (waitForResult (1), PadAssigner::Failed);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::TransferFailed);

    // Longer than the 20 seconds waitForResult allows, so a failure seen in this half can only
    // come from the lost console and not from the time-out.
    assigner->setRemountTimeout (60000);
    assigner->assignSoundFile (1, 0, wav.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getState() == PadAssigner::Remounting; }));
    // The first half left TransferFailed here. Cleared, the last check proves that the lost
    // console set it again and does not just read the old value.
    assigner->errorType.set (PadAssigner::None);
    link->disconnect();
    EXPECT_EQ (waitForResult (2), PadAssigner::Failed);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::TransferFailed);
}

TEST_F (PadAssignerTest, WithoutAMountedVolumeNothingIsTouched)
{
    const auto wav = rec::wav (source ("a.wav"), 48000.0, 4800);
    // Three ways to have no volume: no path, a folder that does not exist, and a path that leads
    // to a file. The last is the source itself, whose survival is checked after the loop.
    for (const auto& drive : {juce::String(), volume.dir.getChildFile ("missing").getFullPathName(), wav.getFullPathName()})
    {
        session.drive.set (drive);
        // waitForResult() asks for the first result, so the one from the previous drive has to go
        // or it would be returned at once.
        results.clear();
        assigner->assignSoundFile (1, 0, wav.getFullPathName());
        EXPECT_EQ (waitForResult(), PadAssigner::Failed) << drive;
        EXPECT_EQ (assigner->errorType.get(), PadAssigner::NoPadStorage) << drive;
        // Clearing deletes files, so it has to refuse these paths as well. With the third one, a
        // careless delete would hit the source WAV.
        assigner->clearPadSound (1, 0);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !assigner->isClearingPadSounds(); }));
    }
    EXPECT_TRUE (wav.existsAsFile());
    EXPECT_EQ (storage.remountRequests, 0);
}

TEST_F (PadAssignerTest, ClearingRemovesOnlyThePadsOwnFolder)
{
    rec::put (storage.padFolder (0).getChildFile ("sound.wav"), juce::MemoryBlock ("one", 3));
    rec::put (storage.padFolder (2).getChildFile ("sound.wav"), juce::MemoryBlock ("fx", 2));

    // An effect pad only loses its file path: nothing is deleted, no remount is asked for.
    assigner->clearPadSound (1, 2);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return consolePad (2).getProperty ("padFilePath").toString().isEmpty(); }));
    EXPECT_TRUE (storage.padFolder (2).getChildFile ("sound.wav").exists());
    EXPECT_EQ (storage.remountRequests, 0);

    assigner->clearPadSound (1, 0);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !assigner->isClearingPadSounds(); }));
    EXPECT_FALSE (storage.padFolder (0).exists());
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return consolePad (0).getProperty ("padFilePath").toString().isEmpty(); }));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountRequests == 1; }));

    // A path whose file part climbs out, and a pad folder that is a link, leave the rest alone.
    testing_support::TempDirectory outside;
    outside.dir.getChildFile ("keep.wav").replaceWithText ("keep");
    // The link is created at the pad's folder and points to `outside`. A recursive delete that
    // followed it would empty a folder that is not on the volume at all.
    ASSERT_TRUE (outside.dir.createSymbolicLink (storage.padFolder (1), true));
    // Set on the assigner's copy of the pad, since this is what the clear reads its path from. It
    // names the file that lies behind the link.
    assigner->getPads().get (1)->padFilePath.setNow ("/Application/emmc-data/pads/2/keep.wav");
    assigner->clearPadSound (1, 1);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !assigner->isClearingPadSounds(); }));
    EXPECT_TRUE (outside.dir.getChildFile ("keep.wav").existsAsFile()) << "a link is removed, never followed";

    // As the last part of the path, "." means the pad's own folder and ".." the folder above it,
    // which is the volume. Taken as a file name to delete, the second would wipe the other pads
    // too. Index 3 is used because a censor pad with its own sound does have a file to clear.
    for (const auto* name : {"..", "."})
    {
        rec::put (storage.padFolder (3).getChildFile ("sound.wav"), juce::MemoryBlock ("mix", 3));
        assigner->getPads().get (3)->padFilePath.setNow (juce::String ("/Application/emmc-data/pads/4/") + name);
        assigner->clearPadSound (1, 3);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !assigner->isClearingPadSounds(); }));
        EXPECT_TRUE (storage.padFolder (3).getChildFile ("sound.wav").exists()) << name;
        EXPECT_TRUE (volume.dir.isDirectory());
    }
}

TEST_F (PadAssignerTest, OnlySoundPadsAndCensorPadsWithTheirOwnSoundTakeASound)
{
    // By index: both sound pads, not the effect pad, and of the two mixer pads only the one with
    // padMixerCensorCustom set.
    const bool expected[] = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (assigner->padHasSoundFile (i), expected[i]) << i;
    EXPECT_FALSE (assigner->padHasSoundFile (9)) << "no such pad";
}

// ---- the pad keeps its sound unless a new one arrives -----------------------------------------

namespace
{
// One way for an assignment to end without success, with the result and error it must report.
// `run` takes the fixture by reference, and the struct is named there before its definition,
// because the fixture in turn has KeepCase as its parameter.
struct KeepCase
{
    const char* name;
    /** Starts the assignment and does to it what the case does. */
    std::function<void (struct PadKeepsItsSoundTest&)> run;
    PadAssigner::State result;
    PadAssigner::ErrorType error;
};

// Starts with a pad that has a sound and remembers the volume and the record. Whatever a case does
// to the assignment, both must be the same afterwards.
struct PadKeepsItsSoundTest : PadAssignerTest, ::testing::WithParamInterface<KeepCase>
{
    void SetUp() override
    {
        PadAssignerTest::SetUp();
        // The pad's old sound, with what else its folder holds, and another pad's.
        rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 480);
        // A file the assigner knows nothing about. It comes through only if the pad's old folder
        // is kept or put back as a whole, not just its sound.
        storage.padFolder (0).getChildFile ("notes.txt").replaceWithText ("kept");
        rec::put (storage.padFolder (1).getChildFile ("sound.mp3"), juce::MemoryBlock ("two", 3));
        // Taken last, once the files are in place; a file put on the volume after this would count
        // as a leftover.
        before = filesUnder (volume.dir);
        recordBefore = padRecord();
    }

    juce::StringArray padRecord() const
    {
        // Each entry carries its property's name, so a mismatch shows which one changed.
        juce::StringArray record;
        for (const auto* id : {"padFilePath", "padName", "padIsInternal", "padType"})
            record.add (juce::String (id) + "=" + consolePad (0).getProperty (id).toString());
        return record;
    }

    void assign (const juce::File& file) { assigner->assignSoundFile (1, 0, file.getFullPathName()); }

    /** Waits until the assignment is in `s`, or has already moved on to `orLater`. */
    void waitFor (PadAssigner::State s, PadAssigner::State orLater = PadAssigner::Remounting)
    {
        // A quick copy can pass through `s` between two looks. In the cases that wait for a copy
        // or conversion the remount is unanswered, so the assignment then stands in Remounting and
        // can still be cancelled or unplugged there.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return assigner->getState() == s || assigner->getState() == orLater; },
                                                           20000));
    }

    juce::File longWav() { return rec::wav (source ("long.wav"), 48000.0, 48000 * 60, 24); } // about 8.6 MB: many slices

    std::map<juce::String, juce::String> before;
    juce::StringArray recordBefore;
    // Held by the fixture because it has to outlast `run`: the assigner's thread does its writing
    // after that function has returned.
    std::unique_ptr<FileSizeLimit> limit;
};

const KeepCase keepCases[] = {
    {"CancelWhileCopying", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false; // a copy done before the cancel waits for it
         t.assign (t.longWav());
         t.waitFor (PadAssigner::CopyingToDevice);
         t.assigner->cancel(); },
     PadAssigner::Cancelling, PadAssigner::None},
    {"CancelWhileConverting", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false;
         t.assign (rec::mp3 (t.source ("low.mp3"), 32000.0, 32000 * 120));
         t.waitFor (PadAssigner::Converting);
         t.assigner->cancel(); },
     PadAssigner::Cancelling, PadAssigner::None},
    {"CancelWhileTheConsoleRemounts", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false;
         t.assign (rec::wav (t.source ("short.wav"), 44100.0, 4410));
         t.waitFor (PadAssigner::Remounting);
         ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                            { return t.storage.remountPending(); }));
         t.assigner->cancel(); },
     PadAssigner::Cancelling, PadAssigner::None},
    {"TheCopyFailsPartWay", [] (PadKeepsItsSoundTest& t)
     {
         // The source is written before the limit exists, since the limit would cut it short too.
         // At 1 MiB the copy stops after about an eighth of the 8.6 MB.
         const auto wav = t.longWav();
         t.limit = std::make_unique<FileSizeLimit> (1 << 20);
         t.assign (wav); },
     PadAssigner::Failed, PadAssigner::TransferFailed},
    {"TheLastBytesDoNotFit", [] (PadKeepsItsSoundTest& t)
     {
         const auto wav = rec::wav (t.source ("short.wav"), 48000.0, 48000, 24);
         // Ten bytes short of the whole file: nearly the entire sound is written before a write
         // fails. A copy that checks only that it got going, or overlooks its last write, would
         // pass this off as done.
         t.limit = std::make_unique<FileSizeLimit> ((rlim_t)wav.getSize() - 10);
         t.assign (wav); },
     PadAssigner::Failed, PadAssigner::TransferFailed},
    {"ThePadStorageIsFull", [] (PadKeepsItsSoundTest& t)
     {
         const auto wav = rec::wav (t.source ("short.wav"), 48000.0, 4800);
         // Free space equal to the file's size already counts as too little, so this is refused
         // before a byte is written.
         t.session.freeSpace = wav.getSize();
         t.assign (wav); },
     PadAssigner::Failed, PadAssigner::NotEnoughSpace},
    {"TheConversionFails", [] (PadKeepsItsSoundTest& t)
     {
         const auto aiff = rec::aiff (t.source ("other.aiff"), 22050.0, 2205);
         t.assign (aiff);
         // Gone once the assigner's thread has checked it, before the exporter opens it
         // (the exporter's start waits for this thread, which runs no message loop here).
         ASSERT_TRUE (testing_support::waitUntil ([&]
                                                  { return t.assigner->getState() == PadAssigner::Converting; }));
         aiff.deleteFile(); },
     PadAssigner::Failed, PadAssigner::TransferFailed},
    {"TheConsoleNeverRemounts", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false;
         t.assigner->setRemountTimeout (300);
         t.assign (rec::wav (t.source ("short.wav"), 44100.0, 4410)); },
     PadAssigner::Failed, PadAssigner::TransferFailed},
    {"TheConsoleGoesWhileItRemounts", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false;
         t.assign (rec::wav (t.source ("short.wav"), 44100.0, 4410));
         t.waitFor (PadAssigner::Remounting);
         // The sync link goes but the drive path stays set, which counts as a failed transfer. The
         // later cases that empty the path report ConsoleUnplugged instead.
         t.link->disconnect(); },
     PadAssigner::Failed, PadAssigner::TransferFailed},
    {"CancelWhileTheConsoleRemountsAnMp3", [] (PadKeepsItsSoundTest& t)
     {
         // The new sound goes beside the record's sound.wav, which must come through whole.
         t.storage.answerRemounts = false;
         // At 44.1 kHz the MP3 is kept as it is and becomes sound.mp3, so it does not replace the
         // old sound.wav. Undoing it means removing one file from the folder, not swapping folders
         // back.
         t.assign (rec::mp3 (t.source ("full.mp3"), 44100.0, 44100));
         t.waitFor (PadAssigner::Remounting);
         ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                            { return t.storage.remountPending(); }));
         t.assigner->cancel(); },
     PadAssigner::Cancelling, PadAssigner::None},
    {"TheConsoleIsUnpluggedWhileCopying", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false;
         t.assign (t.longWav());
         t.waitFor (PadAssigner::CopyingToDevice);
         // Emptying the path is how the session shows that the drive has gone. The files are still
         // there underneath, so the test can look at what the assigner left.
         t.session.drive.set ({}); },
     PadAssigner::Failed, PadAssigner::ConsoleUnplugged},
    {"TheConsoleIsUnpluggedWhileConverting", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false;
         t.assign (rec::mp3 (t.source ("low.mp3"), 32000.0, 32000 * 120));
         t.waitFor (PadAssigner::Converting);
         t.session.drive.set ({}); },
     PadAssigner::Failed, PadAssigner::ConsoleUnplugged},
    {"TheConsoleIsUnpluggedWhileItRemounts", [] (PadKeepsItsSoundTest& t)
     {
         t.storage.answerRemounts = false;
         t.assign (rec::wav (t.source ("short.wav"), 44100.0, 4410));
         t.waitFor (PadAssigner::Remounting);
         t.session.drive.set ({}); },
     PadAssigner::Failed, PadAssigner::ConsoleUnplugged},
    {"TheFileIsNoSound", [] (PadKeepsItsSoundTest& t)
     {
         const auto text = t.source ("notes.wav");
         text.replaceWithText ("no audio here");
         t.assign (text); },
     PadAssigner::Failed, PadAssigner::UnsupportedFile},
};
} // namespace

TEST_P (PadKeepsItsSoundTest, ThePadsRecordAndItsFilesStayAsTheyWere)
{
    GetParam().run (*this);
    EXPECT_EQ (waitForResult(), GetParam().result);
    // Lifted as soon as the result is in, so the process can write normally again; without a limit
    // in the case this does nothing.
    limit.reset();
    EXPECT_EQ (assigner->errorType.get(), GetParam().error);
    EXPECT_EQ (filesUnder (volume.dir), before) << "the old sound and its folder, nothing of the new one beside them";
    EXPECT_EQ (padRecord(), recordBefore);
    // A second report could still be waiting as a posted message, so the queue is emptied before
    // the results are counted.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (results.size(), 1u) << "reported once";
}

// Each case's name becomes part of the test's name, so it must be unique within the table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P (EveryEndButSuccess, PadKeepsItsSoundTest, ::testing::ValuesIn (keepCases),
                          [] (const ::testing::TestParamInfo<KeepCase>& info)
                          { return std::string (info.param.name); });

TEST_F (PadAssignerTest, AnExportThatFailsLeavesNoPartOfAFile)
{
    testing_support::TempDirectory out;
    // 20 seconds at 48 kHz and 3 bytes a frame are 2.88 MB, well over the 1 MiB limit. The file is
    // written before the limit is set.
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 48000 * 20, 24);
    {
        const FileSizeLimit limit (1 << 20);
        assigner->exportPadSound (1, 0, out.dir.getFullPathName());
        EXPECT_EQ (waitForResult(), PadAssigner::Failed);
    }
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::TransferFailed);
    EXPECT_TRUE (filesUnder (out.dir).empty());
}

TEST_F (PadAssignerTest, AnExportCutShortByAQuitLeavesNoFileUnderThePadsName)
{
    testing_support::TempDirectory out;
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 48000 * 60, 24); // many slices
    storage.answerRemounts = false;
    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getState() == PadAssigner::CopyingFromDevice || assigner->getState() == PadAssigner::Remounting; }));
    // Destroys the assigner in the middle of its work, as quitting does. Its thread has ended once
    // this returns, so what lies in the folder now is final.
    assigner.reset();
    const auto left = filesUnder (out.dir);
    // The copy may have finished before the quit came, so two outcomes are right. The second
    // demands the same size and hash as the pad's sound, which a cut copy cannot have.
    EXPECT_TRUE (left.empty() || left == (std::map<juce::String, juce::String>{{"Old0.wav", filesUnder (volume.dir)["1/sound.wav"]}}))
        << "nothing, or the whole sound: never a part of it, under any name";
    EXPECT_FALSE (out.dir.getChildFile (".Old0.partial.wav").exists());
}

TEST_F (PadAssignerTest, AnExportOfAPadWhoseSoundIsAPipeFailsInsteadOfWaiting)
{
    testing_support::TempDirectory out;
    // Here the pipe is the pad's own sound and not the dropped file, so the copying side has to
    // notice it as well: reading from it would wait for a writer that never comes.
    ASSERT_TRUE (emulators::hostile::makePipe (storage.padFolder (0).getChildFile ("sound.wav")));
    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    EXPECT_EQ (waitForResult(), PadAssigner::Failed);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::TransferFailed);
    EXPECT_TRUE (filesUnder (out.dir).empty());
}

TEST_F (PadAssignerTest, AWavWhoseHeaderClaimsMoreIsConvertedToTheLengthItHolds)
{
    // 1.56 s held, 10 s claimed.
    const auto cut = rec::put (source ("Cut.wav"), emulators::hostile::dataClaimingMore (74880, 48000 * 2 * 10));
    assigner->assignSoundFile (1, 0, cut.getFullPathName());
    ASSERT_EQ (waitForResult(), PadAssigner::Finished);
    const auto onPad = storage.padFolder (0).getChildFile ("sound.wav");
    EXPECT_EQ (probe (onPad), "pcm_s24le,48000");
    const auto reader = openAudioFileReader (formats, onPad);
    ASSERT_NE (reader, nullptr);
    // 74880 frames at 48 kHz are 1.56 seconds. The rate does not change in the conversion, so the
    // frame count must come out the same: neither the 480000 frames claimed nor a sound padded
    // with silence.
    EXPECT_EQ (reader->lengthInSamples, 74880);
    EXPECT_FALSE (velk::claimsMoreThanItHolds (*reader)) << "the console is handed a header that tells the truth";
}

TEST_F (PadAssignerTest, AClearWhileThePadsNewSoundAwaitsTheRemountLeavesThePadEmpty)
{
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 480);
    rec::put (storage.padFolder (1).getChildFile ("sound.mp3"), juce::MemoryBlock ("two", 3));
    const auto otherPad = filesUnder (volume.dir)["2/sound.mp3"];
    storage.answerRemounts = false;
    // The new sound takes the same file name as the old, so at this point the old folder is set
    // aside and the clear has two sounds to deal with.
    assigner->assignSoundFile (1, 0, rec::wav (source ("new.wav"), 44100.0, 4410).getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountPending() && assigner->getState() == PadAssigner::Remounting; }));

    assigner->clearPadSound (1, 0);
    storage.finishRemount(); // the console answers the assignment's remount after the clear
    // The assignment ends as if it had been cancelled, although cancel() was not called and the
    // console did answer.
    EXPECT_EQ (waitForResult(), PadAssigner::Cancelling);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "") << "the clear holds: the commit never names the new sound";
    // The name is still the old one and not "new", which shows that no part of the commit went
    // through.
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "Old0");
    const std::map<juce::String, juce::String> onVolume{{"2", "<folder>"}, {"2/sound.mp3", otherPad}};
    EXPECT_EQ (filesUnder (volume.dir), onVolume) << "neither sound of the cleared pad, nor anything of the assignment, stays";
}

namespace
{
// One way of placing a new sound, each of which needs a different undo. `markerText` is what the
// file .1.pending must say while the placement is not committed.
struct AwayCase
{
    const char* name;
    bool padHasAFolder;   // pad 1 holds "sound.wav" and a note before
    const char* newSound; // the source's file name
    const char* placedAs; // the name the new sound takes on the pad
    const char* markerText;
};

// With the same name the old folder is swapped out; with another extension the new file goes
// beside the old one; without a folder one is made. The marker names which of the three has to be
// undone.
const AwayCase awayCases[] = {
    {"TheSameName", true, "new.wav", "1/sound.wav", "swap"},
    {"AnotherExtension", true, "new.mp3", "1/sound.mp3", "beside"},
    {"ANewPad", false, "new.wav", "1/sound.wav", "new folder"},
};

struct PadRollbackAwayTest : PadAssignerTest, ::testing::WithParamInterface<AwayCase>
{
};
} // namespace

// A rollback that cannot be done (the volume away) says so whatever it had to undo, and the
// next transfer with the volume back does it.
TEST_P (PadRollbackAwayTest, SaysSoAndTheNextTransferUndoesIt)
{
    const auto& c = GetParam();
    if (c.padHasAFolder)
    {
        rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 480);
        storage.padFolder (0).getChildFile ("notes.txt").replaceWithText ("kept");
    }
    // The second pad's sound is what the later export copies. Exporting another pad shows that
    // settling is not limited to the pad being transferred.
    rec::put (storage.padFolder (1).getChildFile ("sound.wav"), juce::MemoryBlock ("two", 3));
    const auto before = filesUnder (volume.dir);
    const auto newSound = juce::String (c.newSound).endsWith (".mp3") ? rec::mp3 (source (c.newSound), 44100.0, 44100) : rec::wav (source (c.newSound), 44100.0, 4410);
    auto result = PadAssigner::Idle;
    std::map<juce::String, juce::String> asLeft;
    cancelWithTheVolumeAway (newSound, result, asLeft);
    if (HasFatalFailure())
        return;
    EXPECT_EQ (result, PadAssigner::Failed);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::RollbackFailed) << "the undo waits for the volume, and says so";
    // The new sound is still on the volume under its final name, byte for byte, because the
    // rollback could not reach it.
    EXPECT_EQ (asLeft.at (c.placedAs), filesUnder (sources.dir)[c.newSound]);
    EXPECT_EQ (volume.dir.getChildFile (".1.pending").loadFileAsString(), c.markerText);
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");

    // Back: the next transfer (an export of another pad) settles every pad the records know.
    storage.answerRemounts = true;
    storage.finishRemount();
    testing_support::TempDirectory out;
    assigner->exportPadSound (1, 1, out.dir.getFullPathName());
    EXPECT_EQ (waitForResult (2), PadAssigner::Finished);
    // Equal to the volume before the assignment, so the marker has gone too. In the case of a new
    // pad, this means its folder no longer exists.
    EXPECT_EQ (filesUnder (volume.dir), before);
}

INSTANTIATE_TEST_SUITE_P (VolumeAway, PadRollbackAwayTest, ::testing::ValuesIn (awayCases),
                          [] (const ::testing::TestParamInfo<AwayCase>& info)
                          { return std::string (info.param.name); });

TEST_F (PadAssignerTest, ARollbackOnAVolumeThatIsAwaySaysSoAndTheNextTransferPutsTheOldSoundBack)
{
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 480);
    storage.padFolder (0).getChildFile ("notes.txt").replaceWithText ("kept");
    const auto before = filesUnder (volume.dir);
    // The volume is away (unmounted, the path still set) when the cancel comes.
    auto result = PadAssigner::Idle;
    std::map<juce::String, juce::String> asLeft;
    cancelWithTheVolumeAway (rec::wav (source ("new.wav"), 44100.0, 4410), result, asLeft);
    if (HasFatalFailure())
        return;
    EXPECT_EQ (result, PadAssigner::Failed);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::RollbackFailed);
    // The layout of a swap that was neither committed nor undone: the new sound in the pad's
    // folder, the old folder whole under .1.previous, and a marker beside them. The marker's entry
    // is built the way filesUnder writes one, from the four bytes of "swap".
    const std::map<juce::String, juce::String> leftAside{
        {"1", "<folder>"},
        {"1/sound.wav", filesUnder (sources.dir)["new.wav"]},
        {".1.previous", "<folder>"},
        {".1.previous/sound.wav", before.at ("1/sound.wav")},
        {".1.previous/notes.txt", before.at ("1/notes.txt")},
        {".1.pending", "4 bytes #" + juce::String::toHexString ((juce::int64)std::hash<std::string_view>{}("swap"))}};
    EXPECT_EQ (asLeft, leftAside);
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "Old0") << "the record still names the old sound";

    // Back: the next transfer (an export here) finds the pad's sound where its record says.
    storage.answerRemounts = true;
    storage.finishRemount(); // the request the assignment made, answered late
    testing_support::TempDirectory out;
    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    EXPECT_EQ (waitForResult (2), PadAssigner::Finished);
    EXPECT_EQ (filesUnder (volume.dir), before);
    // The exported file is the old sound, so the volume was settled before the copy began and not
    // after it.
    EXPECT_EQ (filesUnder (out.dir)["Old0.wav"], before.at ("1/sound.wav"));
}

// ---- what a cut-short assignment leaves is settled by the pad's record --------------------

namespace
{
using Tree = std::map<juce::String, juce::String>;

// A volume as a killed program left it and what must become of it. With a "swap" marker the folder
// in .1.previous is the pad's sound and goes back; without one, the file the record names in the
// pad's folder stays and .1.previous goes. With "1/sound.wav" new and ".1.previous/sound.wav" old,
// the marker alone decides between old and new. What lies in .1.incoming or .1.replaced is dropped
// in each case here.
struct LeftoverCase
{
    const char* name;
    Tree left;              // the volume as the program's end left it: path -> content ("" a folder)
    const char* recordFile; // the file name the pad's record names ("" none)
    Tree settled;           // the volume once the next start's first transfer has settled it
};

/** Pad 1's folder and its hidden neighbours; "old"/"new" stand for the two sounds. */
const LeftoverCase leftoverCases[] = {
    {"KilledWhileTheConsoleRemountsTheSameName",
     {{"1/sound.wav", "new"}, {".1.previous/sound.wav", "old"}, {".1.previous/notes.txt", "kept"}, {".1.pending", "swap"}},
     "sound.wav",
     {{"1/sound.wav", "old"}, {"1/notes.txt", "kept"}}},
    // The same files, but the record was about to name the new sound (the marker had gone):
    // what the console plays since its remount stays, and so it does when the clean-up's
    // rename of the old folder failed, or an earlier version left the volume so.
    {"KilledAfterTheRecordNamedTheNewSoundOfTheSameName",
     {{"1/sound.wav", "new"}, {".1.previous/sound.wav", "old"}},
     "sound.wav",
     {{"1/sound.wav", "new"}}},
    {"TheCleanUpRenameFailedAfterTheSameNameSwap",
     {{"1/sound.wav", "new"}, {".1.previous/sound.wav", "old"}, {".1.previous/notes.txt", "kept"}},
     "sound.wav",
     {{"1/sound.wav", "new"}}},
    {"TheCleanUpRenameFailedBesideAnOldReplacedFolder",
     {{"1/sound.wav", "new"}, {".1.previous/sound.wav", "old"}, {".1.replaced/sound.wav", "older"}},
     "sound.wav",
     {{"1/sound.wav", "new"}}},
    {"KilledWhileTheConsoleRemountsBesideTheRecordsSound",
     {{"1/sound.mp3", "old"}, {"1/sound.wav", "new"}, {".1.pending", "beside"}},
     "sound.mp3",
     {{"1/sound.mp3", "old"}}},
    {"KilledWhileTheConsoleRemountsAnotherExtension",
     {{"1/sound.mp3", "old"}, {"1/sound.wav", "new"}, {"1/notes.txt", "kept"}},
     "sound.mp3",
     {{"1/sound.mp3", "old"}, {"1/notes.txt", "kept"}}},
    {"KilledBetweenTheFolderSwaps",
     {{".1.previous/sound.wav", "old"}, {".1.incoming/sound.wav", "new"}, {".1.pending", "swap"}},
     "sound.wav",
     {{"1/sound.wav", "old"}}},
    {"KilledWhileCopying",
     {{"1/sound.wav", "old"}, {".1.incoming/sound.wav", "ne"}},
     "sound.wav",
     {{"1/sound.wav", "old"}}},
    {"KilledAfterTheRecordNamedAnotherExtension",
     {{"1/sound.mp3", "old"}, {"1/sound.wav", "new"}},
     "sound.wav",
     {{"1/sound.wav", "new"}}},
    {"KilledWhileTheReplacedFolderWasDeleted",
     {{"1/sound.wav", "new"}, {".1.replaced/sound.wav", "old"}},
     "sound.wav",
     {{"1/sound.wav", "new"}}},
    {"KilledAfterTheRecordNamedTheNewSound",
     {{"1/sound.wav", "new"}, {".1.previous/sound.mp3", "old"}},
     "sound.wav",
     {{"1/sound.wav", "new"}}},
};

struct PadLeftoversTest : PadAssignerTest, ::testing::WithParamInterface<LeftoverCase>
{
    void put (const Tree& tree)
    {
        // Adds to what is there, so the tables' files and those of the second pad can be put one
        // after the other. Parent folders are not listed in the trees.
        for (const auto& [path, content] : tree)
            rec::put (volume.dir.getChildFile (path), juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()));
    }

    /** The volume's files by path with their text (folders left out: they follow the files). */
    Tree files() const
    {
        // Holds the files' text and not a hash, so it compares directly with the hand-written
        // trees. An empty folder left behind does not show here.
        Tree found;
        for (const auto& entry : juce::RangedDirectoryIterator (volume.dir, true, "*", juce::File::findFiles))
            found[entry.getFile().getRelativePathFrom (volume.dir)] = entry.getFile().loadFileAsString();
        return found;
    }
};
} // namespace

TEST_P (PadLeftoversTest, TheNextStartsFirstTransferFindsThePadsSoundWhereItsRecordSays)
{
    const auto& c = GetParam();
    // The files are laid out while the first assigner exists but does nothing, and a second one
    // then takes over, as after a restart.
    put (c.left);
    // Another pad, killed while its console remounted too: every pad the records know is settled.
    put ({{"2/sound.mp3", "two new"}, {".2.previous/sound.mp3", "two"}, {".2.pending", "swap"}});
    const auto record = juce::String ("/Application/emmc-data/pads/1/") + c.recordFile;
    consolePad (0).setProperty ("padFilePath", juce::String (c.recordFile).isEmpty() ? juce::String() : record, nullptr);
    consolePad (1).setProperty ("padFilePath", "/Application/emmc-data/pads/2/sound.mp3", nullptr);
    // Settling goes by the records, so both changes must have arrived before the assigner is
    // replaced.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getPads().get (0)->padFilePath.get() == consolePad (0).getProperty ("padFilePath").toString() && assigner->getPads().get (1)->padFilePath.get().endsWith ("mp3"); }));

    // A new start: a new assigner, knowing nothing of the last one's work.
    started.disconnect();
    ended.disconnect();
    // The new assigner is built before the assignment destroys the old one. Both signals were
    // disconnected first, so nothing the old one reports on its way out ends up in `results`.
    assigner = std::make_unique<PadAssigner> (session, formats);
    ended = assigner->finished.connect ([this] (PadAssigner::State s)
                                        { results.push_back (s); });
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getPads().contains (1); }));

    // Its first transfer is an export of the pad: it gets the sound the record names.
    testing_support::TempDirectory out;
    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    ASSERT_EQ (waitForResult(), PadAssigner::Finished);
    // Each case also has to undo the swap on pad 2, although the export is of pad 1.
    auto expected = c.settled;
    expected["2/sound.mp3"] = "two";
    EXPECT_EQ (files(), expected);
    const auto exported = out.dir.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (exported.size(), 1);
    // A new row in the table must have the file its record names in `settled`, otherwise at()
    // throws instead of reporting a mismatch.
    EXPECT_EQ (exported[0].loadFileAsString(), c.settled.at (juce::String ("1/") + c.recordFile));
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), record) << "an export leaves the record as it is";
}

INSTANTIATE_TEST_SUITE_P (CutShort, PadLeftoversTest, ::testing::ValuesIn (leftoverCases),
                          [] (const ::testing::TestParamInfo<LeftoverCase>& info)
                          { return std::string (info.param.name); });

TEST_F (PadAssignerTest, AfterAKillWhileTheConsoleRemountedTheNextSoundForThatPadKeepsTheOldOneUntilItIsCommitted)
{
    // As a kill during Remounting leaves it: the never-committed sound in the pad's folder,
    // the pad's own beside it, the marker of the placement, the record naming the old one.
    rec::wav (storage.padFolder (0).getSiblingFile (".1.previous").getChildFile ("sound.wav"), 48000.0, 480);
    // The two sounds differ in rate and length, so their sizes and hashes tell which of them ended
    // up on the pad.
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 44100.0, 441);
    ASSERT_TRUE (storage.padFolder (0).getSiblingFile (".1.pending").replaceWithText ("swap"));
    const auto oldSound = filesUnder (volume.dir).at (".1.previous/sound.wav");
    started.disconnect();
    ended.disconnect();
    assigner = std::make_unique<PadAssigner> (session, formats);
    ended = assigner->finished.connect ([this] (PadAssigner::State s)
                                        { results.push_back (s); });

    storage.answerRemounts = false;
    // Two things happen in this one call: the leftover swap has to be settled first, then the new
    // sound is placed. Without the first, the never-committed sound would be set aside as the
    // pad's old one, and the cancel below would bring it back.
    assigner->assignSoundFile (1, 0, rec::wav (source ("next.wav"), 44100.0, 4410).getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountPending() && assigner->getState() == PadAssigner::Remounting; }));
    assigner->cancel();
    EXPECT_EQ (waitForResult(), PadAssigner::Cancelling);
    // The old sound lies where the record says, with no marker and no folder aside from either the
    // killed assignment or the cancelled one.
    const std::map<juce::String, juce::String> onVolume{{"1", "<folder>"}, {"1/sound.wav", oldSound}};
    EXPECT_EQ (filesUnder (volume.dir), onVolume) << "the sound the record names is the pad's, through both ends";
    EXPECT_EQ (consolePad (0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "Old0");
}

TEST_F (PadAssignerTest, AnExportWhoseConsoleIsUnpluggedSaysSoAndLeavesNothing)
{
    testing_support::TempDirectory out;
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 48000 * 60, 24); // many slices
    // Taken before the export, to be compared with the exported file if the copy turns out to have
    // been complete.
    const auto sound = filesUnder (volume.dir).at ("1/sound.wav");
    storage.answerRemounts = false; // a copy done before the unplug waits for the console
    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getState() == PadAssigner::CopyingFromDevice || assigner->getState() == PadAssigner::Remounting; }));
    session.drive.set ({});
    const auto result = waitForResult();
    // Cut during the copy: nothing. Done before the unplug was seen: the whole sound, the user's.
    if (result == PadAssigner::Failed)
    {
        EXPECT_EQ (assigner->errorType.get(), PadAssigner::ConsoleUnplugged);
        EXPECT_TRUE (filesUnder (out.dir).empty()) << "no part of the sound, under any name";
    }
    else
    {
        // An export whose copy is whole counts as done even when the console has gone: the file
        // already has its final name and belongs to the user.
        EXPECT_EQ (result, PadAssigner::Finished);
        EXPECT_EQ (filesUnder (out.dir), (std::map<juce::String, juce::String>{{"Old0.wav", sound}}));
    }
}

// ---- an export whose copy is whole keeps it, however the wait for the console ends -------

namespace
{
// One way to end the wait for the remount, applied after the copy is complete. On an assignment
// the same four events lead to Failed or Cancelling, since the console has not taken the new
// sound; here they change nothing.
struct ExportWaitCase
{
    const char* name;
    std::function<void (PadAssignerTest&)> endTheWait;
};

// The last entry shortens the time-out while the wait is already running, so the new value has to
// take effect on a wait in progress.
const ExportWaitCase exportWaitCases[] = {
    {"TheConsoleIsUnplugged", [] (PadAssignerTest& t)
     { t.session.drive.set ({}); }},
    {"CancelIsPressed", [] (PadAssignerTest& t)
     { t.assigner->cancel(); }},
    {"TheConsoleIsLost", [] (PadAssignerTest& t)
     { t.link->disconnect(); }},
    {"TheWaitRunsOut", [] (PadAssignerTest& t)
     { t.assigner->setRemountTimeout (200); }},
};

struct ExportWaitTest : PadAssignerTest, ::testing::WithParamInterface<ExportWaitCase>
{
};
} // namespace

TEST_P (ExportWaitTest, TheExportedFileStaysAndTheExportIsDone)
{
    testing_support::TempDirectory out;
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 4800, 24);
    const auto sound = filesUnder (volume.dir).at ("1/sound.wav");
    storage.answerRemounts = false;
    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    // Both conditions together mean that the copy is finished and the console has been asked, so
    // the event that follows can hit nothing but the wait.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getState() == PadAssigner::Remounting && storage.remountPending(); }));
    GetParam().endTheWait (*this);
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
    // An error set by a late message would still be in the queue, so the queue is emptied before
    // the error and the files are checked.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::None);
    EXPECT_EQ (filesUnder (out.dir), (std::map<juce::String, juce::String>{{"Old0.wav", sound}})) << "renamed into its place whole: the user's";
}

INSTANTIATE_TEST_SUITE_P (AfterTheCopy, ExportWaitTest, ::testing::ValuesIn (exportWaitCases),
                          [] (const ::testing::TestParamInfo<ExportWaitCase>& info)
                          { return std::string (info.param.name); });

// The console goes just as the record names the new sound: the clean-up's rename of the old
// folder fails, the pad plays the new sound, and the next start keeps it.
TEST_F (PadAssignerTest, ACleanUpRenameThatFailsAfterTheCommitKeepsTheNewSound)
{
    rec::wav (storage.padFolder (0).getChildFile ("sound.wav"), 48000.0, 480);
    const auto newSound = rec::wav (source ("new.wav"), 44100.0, 4410);
    const auto away = volume.dir.getSiblingFile (volume.dir.getFileName() + "-away");
    std::atomic<bool> movedAway{false};
    // Takes the volume away at the one point where the record is committed and the old folder
    // still waits to be renamed. It captures locals of this test by reference, so the assigner
    // that holds it must not run it after they are gone; the assigner is replaced below.
    assigner->beforeOldSoundGoes = [&]
    { movedAway = volume.dir.moveFileTo (away); };
    assigner->assignSoundFile (1, 0, newSound.getFullPathName());
    // The commit has happened, so the operation counts as finished even though the clean-up after
    // it could not be done.
    EXPECT_EQ (waitForResult(), PadAssigner::Finished);
    ASSERT_TRUE (movedAway.load());
    const auto asLeft = filesUnder (away);
    ASSERT_TRUE (away.moveFileTo (volume.dir));
    EXPECT_EQ (asLeft.at ("1/sound.wav"), filesUnder (sources.dir)["new.wav"]);
    EXPECT_TRUE (asLeft.count (".1.previous/sound.wav") == 1) << "the rename of the old folder failed";
    EXPECT_EQ (consolePad (0).getProperty ("padName").toString(), "new");

    started.disconnect();
    ended.disconnect();
    // The new assigner finds .1.previous without a marker beside it. That is the sign of a
    // committed swap, so it has to delete the old folder and not put it back.
    assigner = std::make_unique<PadAssigner> (session, formats);
    ended = assigner->finished.connect ([this] (PadAssigner::State s)
                                        { results.push_back (s); });
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getPads().contains (1); }));
    testing_support::TempDirectory out;
    assigner->exportPadSound (1, 0, out.dir.getFullPathName());
    // The second result, although this assigner is new: `results` belongs to the fixture and still
    // holds the outcome of the assignment.
    EXPECT_EQ (waitForResult (2), PadAssigner::Finished);
    const std::map<juce::String, juce::String> onVolume{{"1", "<folder>"}, {"1/sound.wav", filesUnder (sources.dir)["new.wav"]}};
    EXPECT_EQ (filesUnder (volume.dir), onVolume);
    // The export is named after the pad, whose name became "new" with the commit, so the file is
    // new.wav and not Old0.wav.
    EXPECT_EQ (filesUnder (out.dir)["new.wav"], filesUnder (sources.dir)["new.wav"]);
}
