// A scan pass meets a file that does not answer (its reader waits in its first read, as a
// read on a stalled USB stick does). The rows before it are listed meanwhile; past the
// pass's bound the rows after it are listed too, and its own once it answers. Choosing
// another folder meanwhile lists that folder at once; the stalled pass, once its file
// answers, is dropped; closing the model while a read is held loses and crashes nothing.
#include "media/CorvaneContents.h"

#include "audio/formats/CheckedWavAudioFormat.h"
#include "sync/RegularFile.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/audio/RecordingFolderBuilder.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rec = emulators::recordings;

namespace
{
/** The program's WAV format, but the stalled recordings' readers wait in their first read,
    as on a stalled stick, until the test answers: the stalled files, and every file in the
    stalled drive's folder. */
struct StallingWavFormat final : velk::CheckedWavAudioFormat
{
    StallingWavFormat (juce::Array<juce::File> files, juce::File drive)
        : stalled (std::move (files))
        , stalledDrive (std::move (drive))
    {
    }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        stallAtTheFile (stream);
        return velk::CheckedWavAudioFormat::createReaderFor (stream, deleteStream);
    }

    std::unique_ptr<juce::AudioFormatReader> createReaderWithMetadata (juce::InputStream* stream, Metadata wanted) override
    {
        stallAtTheFile (stream);
        return velk::CheckedWavAudioFormat::createReaderWithMetadata (stream, wanted);
    }

    void stallAtTheFile (const juce::InputStream* stream)
    {
        const auto file = fileOfStream (stream);
        if (stalled.contains (file) || file.isAChildOf (stalledDrive))
        {
            ++reads;
            entered.signal();
            answered.wait (60000);
        }
    }

    const juce::Array<juce::File> stalled;
    const juce::File stalledDrive;
    juce::WaitableEvent entered{true}, answered{true};
    std::atomic<int> reads{0}; // reads that reached a stalled file
};

/** A folder whose first recording does not answer until answer() (its other recording
    would be listed after it), and another folder that answers, with one recording. */
struct StalledFolder : ::testing::Test
{
    StalledFolder()
    {
        slow.createDirectory();
        quick.createDirectory();
        formats.registerFormat (stalling = new StallingWavFormat ({stalled, stalledMix}, drive), false);
        rec::registerEngineFormats (formats);
        contents->setRecordingNamesFile (store.dir.getChildFile ("names.settings"));
        EXPECT_TRUE (stalled.replaceWithText ({}));
        rec::wav (slow.getChildFile ("REC0002.WAV"), 48000.0, 4800);
        rec::wav (quick.getChildFile ("Interview.WAV"), 48000.0, 4800);
        contents->listChanged.connect ([this] (int32_t n)
                                       { lists.push_back (n); });
    }

    ~StalledFolder() override
    {
        answer(); // a pass still waiting goes on, so the model can go
    }

    /** Waits (bounded) until the pass has reached the stalled file, which keeps it waiting
        there, in its first read, until answer(). */
    bool waitForThePassAtTheFile() { return stalling->entered.wait (5000); }

    /** The stalled file answers (with its end: it is an empty file). */
    void answer() { stalling->answered.signal(); }

    juce::String listedNames() const
    {
        juce::StringArray names;
        for (const auto& e : contents->getEntries())
            names.add (e.name);
        return names.joinIntoString (",");
    }

    /** The listed names in alphabetical order (the list's own order goes by creation time). */
    juce::String sortedNames() const
    {
        juce::StringArray names;
        for (const auto& e : contents->getEntries())
            names.add (e.name);
        names.sort (false);
        return names.joinIntoString (",");
    }

    /** Makes the stalled file a take of its own, to be listed once it answers, and waits
        for the pass's end while its read is held: the takes before and after it listed. */
    void listTheFolderWhileTheStalledTakeIsHeld()
    {
        rec::wav (stalled, 48000.0, 9600);
        rec::wav (slow.getChildFile ("REC0000.WAV"), 48000.0, 4800);
        // A reader held for ever by another test in this process stays held; those that end
        // have ended by now.
        RetiredThreads::shared().waitUntilEmpty (2000);
        heldBefore = RetiredThreads::shared().heldCount();
        contents->setFileReadBoundMs (heldReadBoundMs);
        contents->location.set (slow.getFullPathName());
        ASSERT_TRUE (waitForThePassAtTheFile());
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !contents->scanning.get() && sortedNames() == "REC0000,REC0002"; },
                                                           settleMs))
            << "the takes after the held file are listed while it is held: " << sortedNames();
    }

    size_t heldBefore = 0; // readers let go before the test

    /** How long a pass waits for a read in these tests (a take of this size reads in
        milliseconds; one past it would still be listed, later). */
    static constexpr int heldReadBoundMs = 1000;
    /** Longer than the bound and the quarter second of the rows' hand-over, with margin. */
    static constexpr int settleMs = 20000;

    testing_support::TempDirectory temp;
    testing_support::TempDirectory store;
    const juce::File slow = temp.dir.getChildFile ("slow");
    const juce::File quick = temp.dir.getChildFile ("quick");
    const juce::File stalled = slow.getChildFile ("REC0001.WAV");
    const juce::File storage = temp.dir.getChildFile ("Tandrel");
    const juce::File stalledMix = storage.getChildFile ("B").getChildFile ("Stereo Mix.wav");
    const juce::File drive = temp.dir.getChildFile ("drive");
    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    juce::AudioFormatManager& formats = *sharedFormats;
    StallingWavFormat* stalling = nullptr; // owned by `formats`
    std::unique_ptr<CorvaneContents> contents = std::make_unique<CorvaneContents> (sharedFormats);
    std::vector<int32_t> lists;
};
} // namespace

TEST_F (StalledFolder, AnotherFolderChosenMidScanIsListedAndTheStalledPassIsDropped)
{
    contents->location.set (slow.getFullPathName());
    ASSERT_TRUE (waitForThePassAtTheFile());
    EXPECT_TRUE (contents->scanning.get());
    contents->location.set (quick.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !lists.empty() && lists.back() == 1; }));
    EXPECT_EQ (listedNames(), "Interview");
    EXPECT_FALSE (contents->scanning.get());

    // The stalled file answers: its pass goes on (to REC0002) and ends, and what it found is
    // not shown.
    answer();
    const auto listsBefore = lists.size();
    contents->rescan(); // a pass of its own, behind nothing: its result marks the end
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return lists.size() > listsBefore; }));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (listedNames(), "Interview");
}

TEST_F (StalledFolder, TheRowsBeforeAStalledFileAreListedWhileItHoldsThePass)
{
    rec::wav (slow.getChildFile ("REC0000.WAV"), 48000.0, 4800);
    contents->location.set (slow.getFullPathName());
    ASSERT_TRUE (waitForThePassAtTheFile());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return listedNames() == "REC0000"; }))
        << "the take before the stalled file is listed while it holds the pass";
    EXPECT_TRUE (contents->scanning.get());

    // Picked from the part shown: still the selection once the pass has ended.
    contents->selectedIndex.set (0);
    answer();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents->scanning.get(); }));
    const auto names = listedNames();
    EXPECT_TRUE (names == "REC0000,REC0002" || names == "REC0002,REC0000") << names;
    const auto selected = contents->selectedIndex.get();
    ASSERT_GE (selected, 0);
    EXPECT_EQ (contents->getEntry (selected).name, "REC0000");
}

TEST_F (StalledFolder, ARescanKeepsTheListedRowsUntilThePassHasEnded)
{
    rec::wav (slow.getChildFile ("REC0000.WAV"), 48000.0, 4800);
    answer();
    contents->location.set (slow.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents->scanning.get(); }));
    ASSERT_EQ (contents->getEntries().size(), 2u);

    // A new take, then a rescan: the list goes from the old rows to the new ones, never
    // through a part of them.
    rec::wav (slow.getChildFile ("REC0003.WAV"), 48000.0, 4800);
    lists.clear();
    contents->rescan();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents->scanning.get(); }));
    ASSERT_EQ (lists.size(), 1u);
    EXPECT_EQ (lists.front(), 3);
}

TEST_F (StalledFolder, TheRowsAfterAHeldFileAreListedAndItsOwnOnceItAnswers)
{
    listTheFolderWhileTheStalledTakeIsHeld();
    if (HasFatalFailure())
        return;

    // Picked while the file is held: still the selection once its row comes in.
    const auto& entries = contents->getEntries();
    const auto picked = std::find_if (entries.begin(), entries.end(), [] (const RecordingEntry& e)
                                      { return e.name == "REC0002"; });
    ASSERT_NE (picked, entries.end());
    contents->selectedIndex.set ((int32_t)(picked - entries.begin()));
    lists.clear();

    answer();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return sortedNames() == "REC0000,REC0001,REC0002"; },
                                                       settleMs))
        << "the held take is listed once its read answers: " << sortedNames();
    EXPECT_FALSE (contents->scanning.get());
    EXPECT_EQ (lists, std::vector<int32_t>{3}) << "the list went from two rows to three at once";
    const auto selected = contents->selectedIndex.get();
    ASSERT_GE (selected, 0);
    EXPECT_EQ (contents->getEntry (selected).name, "REC0002");
    const auto held = std::find_if (contents->getEntries().begin(), contents->getEntries().end(), [] (const RecordingEntry& e)
                                    { return e.name == "REC0001"; });
    ASSERT_NE (held, contents->getEntries().end());
    EXPECT_EQ (held->totalFrames, 9600) << "the late row is read as any other";
    EXPECT_EQ (contents->newCount.get(), 3);
}

TEST_F (StalledFolder, ARescanWhileAFileIsHeldListsItOnceWhenItAnswers)
{
    listTheFolderWhileTheStalledTakeIsHeld();
    if (HasFatalFailure())
        return;

    // The rescan meets the same held file: it too ends without it, keeping the rows.
    rec::wav (slow.getChildFile ("REC0003.WAV"), 48000.0, 4800);
    lists.clear();
    contents->rescan();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents->scanning.get(); },
                                                       settleMs));
    EXPECT_EQ (sortedNames(), "REC0000,REC0002,REC0003");
    EXPECT_EQ (lists, std::vector<int32_t>{3});

    // Both passes' reads of it answer; the take is listed once.
    answer();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return contents->getEntries().size() >= 4; },
                                                       settleMs));
    // Every held read has answered and been handed over by now.
    ASSERT_TRUE (RetiredThreads::shared().waitUntilAtMost (heldBefore, settleMs));
    testing_support::runTimersDueWithin (1000);
    EXPECT_EQ (sortedNames(), "REC0000,REC0001,REC0002,REC0003");
}

TEST_F (StalledFolder, AnotherFolderChosenWhileAFileIsHeldNeverShowsItsRow)
{
    listTheFolderWhileTheStalledTakeIsHeld();
    if (HasFatalFailure())
        return;
    contents->location.set (quick.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents->scanning.get() && listedNames() == "Interview"; },
                                                       settleMs));
    answer();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilAtMost (heldBefore, settleMs));
    testing_support::runTimersDueWithin (1000);
    EXPECT_EQ (listedNames(), "Interview");
}

TEST_F (StalledFolder, ClosingTheModelWhileAReadIsHeldIsBoundedAndTheReadEndsAlone)
{
    listTheFolderWhileTheStalledTakeIsHeld();
    if (HasFatalFailure())
        return;
    const auto start = juce::Time::getMillisecondCounter();
    contents.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u) << "the model's end waits for no held read";
    EXPECT_GE (RetiredThreads::shared().heldCount(), heldBefore + 1) << "the held read is let go, not freed under its feet";

    answer();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilAtMost (heldBefore, settleMs)) << "the read ends once its file answers";
    testing_support::deliverPostedMessages(); // nothing it found reaches the gone model
}

TEST_F (StalledFolder, AShowRecordingHeldIsAddedOnceItAnswersKeepingANameGivenMeanwhile)
{
    for (const auto* name : {"A", "B", "C"})
    {
        const auto folder = storage.getChildFile (name);
        ASSERT_TRUE (folder.createDirectory());
        rec::wav (folder.getChildFile ("Stereo Mix.wav"), 48000.0, 4800);
        rec::meta (folder, juce::String ("Take ") + name, 1, false, {});
    }
    contents->setFileReadBoundMs (heldReadBoundMs);
    contents->location.set (storage.getFullPathName());
    ASSERT_TRUE (waitForThePassAtTheFile());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents->scanning.get() && sortedNames() == "Take A,Take C"; },
                                                       settleMs))
        << sortedNames();

    // Renamed while B is held: the name stays when B's row comes in.
    const auto& entries = contents->getEntries();
    const auto a = std::find_if (entries.begin(), entries.end(), [] (const RecordingEntry& e)
                                 { return e.name == "Take A"; });
    ASSERT_NE (a, entries.end());
    contents->selectedIndex.set ((int32_t)(a - entries.begin()));
    contents->selectedName.set ("Opening");
    answer();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return contents->getEntries().size() == 3; },
                                                       settleMs));
    EXPECT_EQ (sortedNames(), "Opening,Take B,Take C");
    const auto selected = contents->selectedIndex.get();
    ASSERT_GE (selected, 0);
    EXPECT_EQ (contents->getEntry (selected).name, "Opening");
    ASSERT_TRUE (testing_support::waitUntil ([&]
                                             { return !contents->isWritingMeta(); },
                                             settleMs));
}

TEST_F (StalledFolder, ADriveWhoseEveryFileIsHeldHoldsAtMostFourReadsAndListsThemAllOnceItAnswers)
{
    ASSERT_TRUE (drive.createDirectory());
    for (int i = 1; i <= 6; ++i)
        rec::wav (drive.getChildFile ("REC000" + juce::String (i) + ".WAV"), 48000.0, 4800);
    RetiredThreads::shared().waitUntilEmpty (2000);
    const auto heldBefore = RetiredThreads::shared().heldCount();
    contents->setFileReadBoundMs (heldReadBoundMs);
    contents->location.set (drive.getFullPathName());

    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return stalling->reads.load() >= 4; },
                                                       settleMs));
    // The fifth file is not tried while four reads are held: the pass waits for the drive.
    EXPECT_FALSE (testing_support::runMessageLoopUntil ([&]
                                                        { return stalling->reads.load() > 4; },
                                                        3 * heldReadBoundMs));
    EXPECT_TRUE (contents->scanning.get()) << "the scan of a stalled drive has not ended";

    answer();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents->scanning.get() && contents->getEntries().size() == 6; },
                                                       settleMs))
        << sortedNames();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilAtMost (heldBefore, settleMs)) << "every reader let go has ended";
}

TEST_F (StalledFolder, ClosingTheModelWhileAPassWaitsLosesAndCrashesNothing)
{
    contents->location.set (slow.getFullPathName());
    ASSERT_TRUE (waitForThePassAtTheFile());
    // The model goes while its pass waits in the file's read; the file answers meanwhile,
    // as a stalled stick does when it is pulled.
    std::thread file ([&]
                      { answer(); });
    contents.reset();
    file.join();
    testing_support::deliverPostedMessages(); // the pass's posted result dies with the model
}

namespace
{
/** Reads ".mp3" files as a reader that never returns would: its read waits on a FIFO that no
    writer ever opens. A pass held inside it keeps it, with its manager, to the end of the
    test program. */
struct NeverAnsweringFormat final : juce::AudioFormat
{
    explicit NeverAnsweringFormat (juce::File fifoFile)
        : juce::AudioFormat ("Never answering", ".mp3")
        , fifo (std::move (fifoFile))
    {
    }

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {16}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        if (deleteStream)
            delete stream;
        entered.signal();
        [[maybe_unused]] const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        return nullptr; // never reached: nobody opens the FIFO for writing
    }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    const juce::File fifo;
    juce::WaitableEvent entered;
};
} // namespace

TEST (ScanPassHeldForEver, TheModelGoesWithinItsBoundAndLetsThePassGo)
{
    // Outside any test folder, and never removed: the held pass keeps waiting on it.
    const auto fifo = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("corvane-held-scan", ".fifo", false);
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    auto* format = new NeverAnsweringFormat (fifo);
    auto formats = std::make_shared<juce::AudioFormatManager>();
    formats->registerFormat (format, false);

    testing_support::TempDirectory folder;
    ASSERT_TRUE (folder.dir.getChildFile ("REC0001.MP3").replaceWithText ("ID3"));
    testing_support::TempDirectory store;
    auto contents = std::make_unique<CorvaneContents> (formats);
    formats.reset(); // the held pass keeps it
    contents->setRecordingNamesFile (store.dir.getChildFile ("names.settings"));
    // Whatever an earlier test let go has ended by now.
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    contents->location.set (folder.dir.getFullPathName());
    ASSERT_TRUE (format->entered.wait (10000)) << "the pass reached the file";

    const auto start = juce::Time::getMillisecondCounter();
    contents.reset();
    const auto took = juce::Time::getMillisecondCounter() - start;
    EXPECT_LT (took, 3000u) << "the owner's destructor waits a bounded time";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the pass is let go, not freed under its feet";
    testing_support::deliverPostedMessages();
    // The path goes; the pass's open of it never returns.
    fifo.deleteFile();
}

namespace
{
/** What happened to the formats of the let-go pass, in order: "read <name>" per reader the
    pass asked for, "freed" when the format went. Kept outside the format, which goes. */
struct FormatLog
{
    std::mutex lock;
    std::vector<std::string> events;

    void add (std::string event)
    {
        std::lock_guard<std::mutex> guard (lock);
        events.push_back (std::move (event));
    }

    std::vector<std::string> get()
    {
        std::lock_guard<std::mutex> guard (lock);
        return events;
    }
};

/** The program's WAV format, whose first reader of the held file waits until a writer opens
    the FIFO (a read on a stick that stalls, then answers); it logs every reader it makes and
    its own end. */
struct HeldOnceWavFormat final : velk::CheckedWavAudioFormat
{
    HeldOnceWavFormat (juce::File heldFile, juce::File fifoFile, FormatLog& eventLog)
        : held (std::move (heldFile))
        , fifo (std::move (fifoFile))
        , log (eventLog)
    {
    }

    ~HeldOnceWavFormat() override { log.add ("freed"); }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        holdOnceAndLog (stream);
        return velk::CheckedWavAudioFormat::createReaderFor (stream, deleteStream);
    }

    std::unique_ptr<juce::AudioFormatReader> createReaderWithMetadata (juce::InputStream* stream, Metadata wanted) override
    {
        holdOnceAndLog (stream);
        return velk::CheckedWavAudioFormat::createReaderWithMetadata (stream, wanted);
    }

    void holdOnceAndLog (const juce::InputStream* stream)
    {
        const auto file = fileOfStream (stream);
        const auto name = file != juce::File() ? file.getFileName() : juce::String ("?");
        if (file == held && !heldOnce.exchange (true))
        {
            entered.signal();
            const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close (fd);
        }
        log.add ("read " + name.toStdString());
    }

    const juce::File held, fifo;
    FormatLog& log;
    std::atomic<bool> heldOnce{false};
    juce::WaitableEvent entered;
};
} // namespace

TEST (ScanPassLetGo, KeepsTheFormatsItReadsWithUntilItEndsAndThenFreesThem)
{
    testing_support::TempDirectory fifoFolder;
    const auto fifo = fifoFolder.dir.getChildFile ("held.fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    testing_support::TempDirectory folder;
    const auto held = folder.dir.getChildFile ("REC0001.WAV");
    rec::wav (held, 48000.0, 4800);

    FormatLog log;
    auto formats = std::make_shared<juce::AudioFormatManager>();
    auto* format = new HeldOnceWavFormat (held, fifo, log);
    formats->registerFormat (format, true);
    const std::weak_ptr<juce::AudioFormatManager> watched = formats;

    testing_support::TempDirectory store;
    auto contents = std::make_unique<CorvaneContents> (formats);
    formats.reset(); // as the engine drops its formats after the model
    contents->setRecordingNamesFile (store.dir.getChildFile ("names.settings"));
    // A pass another test holds for ever stays held; those that end have ended by now.
    RetiredThreads::shared().waitUntilEmpty (2000);
    const auto heldBefore = RetiredThreads::shared().heldCount();
    contents->location.set (folder.dir.getFullPathName());
    ASSERT_TRUE (format->entered.wait (10000)) << "the pass reached the file";

    contents.reset();
    ASSERT_EQ (RetiredThreads::shared().heldCount(), heldBefore + 1) << "the pass was let go inside the file";
    EXPECT_FALSE (watched.expired()) << "the formats stay while the let-go pass may use them";

    // The file answers: the pass goes on with that file (its metadata and markers go through
    // the same formats) and ends.
    int writer = -1;
    ASSERT_TRUE (testing_support::waitUntil ([&]
                                             { return (writer = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
                                             10000));
    ::close (writer);
    ASSERT_TRUE (RetiredThreads::shared().waitUntilAtMost (heldBefore, 10000));
    testing_support::deliverPostedMessages(); // its posted result finds no model

    EXPECT_TRUE (watched.expired()) << "the pass freed its formats when it ended";
    const auto events = log.get();
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events.front(), "read REC0001.WAV");
    EXPECT_EQ (events.back(), "freed") << "nothing read through a freed format";
    EXPECT_GE (std::count (events.begin(), events.end(), "read REC0001.WAV"), 2) << "the pass went on reading after its owner went";
}
