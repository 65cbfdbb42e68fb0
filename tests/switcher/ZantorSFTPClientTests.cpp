#include "switcher/ZantorSFTPClient.h"

#include "AudioPeers.h"
#include "HeldCheck.h"
#include "MessageLoop.h"
#include "SftpCycles.h"
#include "TempDirectory.h"
#include "TestFileWriter.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "emulators/audio/HostileWavFiles.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "sync/RetiredThreads.h"

#include <libssh2.h>
#include <libssh2_sftp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using emulators::SwitcherFileStore;
using Task = ZantorSFTPClient::Task;

namespace
{
bool runTool (const juce::StringArray& argv, juce::String* output = nullptr)
{
    const auto result = testing_support::runPeer (argv, 30000);
    if (output != nullptr)
        *output = result.output;
    return result.ok();
}

/** Writes a file of zeros of the size, in MiB. */
void writeZeros (const juce::File& file, int mebibytes)
{
    juce::FileOutputStream out (file);
    juce::HeapBlock<char> block (1 << 20, true);
    for (int i = 0; i < mebibytes; ++i)
        out.write (block, 1 << 20);
}

/** Writes a file of the size, in MiB, whose every block differs from the others, so that a
    block lost, doubled or out of place shows in a comparison. */
void writePattern (const juce::File& file, int mebibytes)
{
    juce::FileOutputStream out (file);
    std::vector<uint32_t> block ((1 << 20) / sizeof (uint32_t));
    uint32_t x = 12345;
    for (int i = 0; i < mebibytes; ++i)
    {
        for (auto& word : block)
            word = x = x * 1664525u + 1013904223u;
        out.write (block.data(), 1 << 20);
    }
}

/** Returns the files in the folder, hidden ones too. */
juce::Array<juce::File> filesIn (const juce::File& folder, const juce::String& pattern = "*")
{
    return folder.findChildFiles (juce::File::findFiles, false, pattern);
}

/** Returns the bytes of the files in the folder that match, hidden ones too. */
juce::int64 bytesArrivedIn (const juce::File& folder, const juce::String& pattern)
{
    juce::int64 bytes = 0;
    for (const auto& file : filesIn (folder, pattern))
        bytes += file.getSize();
    return bytes;
}

/** Returns the bytes written so far to the files in the folder that match, hidden ones too:
    the blocks the files hold, not their sizes. A download over two connections writes the
    second one's part further on in the file, so the file's size runs ahead of what arrived
    and stops growing while the first part is still being fetched. */
juce::int64 bytesWrittenIn (const juce::File& folder, const juce::String& pattern)
{
    juce::int64 bytes = 0;
    for (const auto& file : filesIn (folder, pattern))
    {
        struct stat info
        {
        };
        if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0)
            bytes += (juce::int64)info.st_blocks * 512;
    }
    return bytes;
}

/** One store and one client for a test; the client's cycle is stepped on a manual clock. */
class ZantorSftp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<SwitcherFileStore>();
        if (!store->isRunning())
            GTEST_SKIP() << "no local sshd: " << store->getProblem();
        makeClient();
    }

    /** Makes the client anew (as the next start of the program does) with the store's
        settings, changed as asked, and follows it. */
    void makeClient (const std::function<void (SftpClientSettings&)>& change = {})
    {
        c.clear();
        client.reset();
        SftpClientSettings settings;
        settings.port = store->getPort();
        settings.privateKeyFile = store->getPrivateKeyFile();
        settings.knownHostsFile = work.dir.getChildFile ("ZantorKnownHosts");
        if (change)
            change (settings);
        client = std::make_unique<ZantorSFTPClient> (settings, clock);
        client->host.set ("127.0.0.1");
        client->user.set (store->getAccount());
        client->showFolder.set (store->defaultShowFolder());
        c.emplace_back (client->taskStarted.connect ([this] (Task t)
                                                     { started.push_back (t); }));
        c.emplace_back (client->taskSucceeded.connect ([this] (Task t)
                                                       { succeeded.push_back (t); }));
        c.emplace_back (client->taskFailed.connect ([this] (Task t)
                                                    { failed.push_back (t); }));
    }

    void TearDown() override
    {
        c.clear();
        // A store left frozen would hold the client's worker in its goodbye: it is let go,
        // and the process could end before it does.
        if (store != nullptr)
            store->thaw();
        client.reset();
        EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "a worker let go has ended";
        store.reset();
    }

    /** Runs the message loop until the condition holds, a bounded time. */
    static bool settles (const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        return testing_support::runMessageLoopUntil (condition, timeoutMs);
    }

    bool cycleUntil (const std::function<bool()>& condition, int cycles = 40)
    {
        return testing_support::cycleUntil (*client, clock, condition, cycles);
    }

    /** Queues the upload of a 256 MiB file and runs the client until its first bytes went. */
    juce::File startBigUpload()
    {
        const auto local = work.dir.getChildFile ("big.mp4");
        writeZeros (local, 256);
        client->addTask ({local.getFullPathName(), remote ("big.tmp"), ZantorSFTPClient::upload});
        client->enabled.set (true);
        EXPECT_TRUE (cycleUntil ([&]
                                 { return client->progress.get() > 0.0f || outcomes() > 0; }));
        return local;
    }

    /** Queues the download of a 256 MiB file and runs the client until its first bytes arrived. */
    juce::File startBigDownload()
    {
        writeZeros (show ("big.mp4"), 256);
        const auto local = work.dir.getChildFile ("big.mp4");
        client->downloadMediaFile (local.getFullPathName(), {"big", ".mp4", nullptr});
        client->enabled.set (true);
        EXPECT_TRUE (cycleUntil ([&]
                                 { return bytesArrivedIn (work.dir, "*big*") > 0 || outcomes() > 0; }));
        return local;
    }

    juce::File show (const juce::String& name) const { return store->local (store->defaultShowFolder() + "/" + name); }
    /** Returns where a replace of the client set the file aside (".<name>.<token>.replaced"
        beside it); a file that does not exist when there is none. */
    static juce::File setAsideOf (const juce::File& file)
    {
        const auto found = file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "." + file.getFileName() + ".*.replaced");
        return found.isEmpty() ? file.getSiblingFile (".none.replaced") : found[0];
    }
    juce::String remote (const juce::String& name) const { return client->getCurrentShowFolder() + name; }
    size_t outcomes() const { return succeeded.size() + failed.size(); }

    testing_support::TempDirectory work{"corvane-sftp"};
    ManualClock clock{5000};
    std::unique_ptr<SwitcherFileStore> store;
    std::unique_ptr<ZantorSFTPClient> client;
    std::vector<Task> started, succeeded, failed;
    std::vector<sigslot::scoped_connection> c;
};
} // namespace

TEST_F (ZantorSftp, ListsTheShowFolderAndSkipsEntriesThatAreNoSafeNames)
{
    for (const auto* name : {"clip.mp4", "._clip.mp4", "my clip.final.mp4", "README", "song.wav"})
        show (name).replaceWithText ("x");
    show ("logos").createDirectory();

    int changes = 0;
    c.emplace_back (client->itemsChanged.connect ([&]
                                                  { ++changes; }));
    client->enabled.set (true);
    EXPECT_TRUE (client->loading.get());
    ASSERT_TRUE (cycleUntil ([&]
                             { return client->items.size() == 5; }));
    EXPECT_FALSE (client->loading.get());

    juce::StringArray seen;
    for (const auto& item : client->items)
        seen.add (item.name + "|" + item.extension);
    seen.sort (false);
    EXPECT_EQ (seen.joinIntoString (","), "clip|.mp4,logos|,my clip.final|.mp4,song|.wav,|README");

    // The same listing again signals nothing.
    const auto before = changes;
    clock.advanceMs (1000);
    client->wake();
    testing_support::pumpMessages (300);
    EXPECT_EQ (changes, before);
}

TEST_F (ZantorSftp, TasksRunLastInFirstOutAndAFailureDropsOnlyTheRestOfItsOperation)
{
    // Two operations of two owners, queued in reverse order of their steps; the second
    // step of the first operation fails.
    const int mediaPage = 0, showPage = 0;
    client->addTask ({{}, remote ("other"), ZantorSFTPClient::createFolder}); // on its own
    {
        const ZantorSFTPClient::QueuedBy by (*client, &showPage);
        client->addTask ({{}, remote ("D"), ZantorSFTPClient::createFolder});
    }
    {
        const ZantorSFTPClient::QueuedBy by (*client, &mediaPage);
        client->addTask ({{}, remote ("A"), ZantorSFTPClient::createFolder});
        client->addTask ({remote ("missing.mp4"), remote ("B.mp4"), ZantorSFTPClient::renameFile});
        client->addTask ({{}, remote ("C"), ZantorSFTPClient::createFolder});
    }
    EXPECT_EQ (client->hasPendingTasks(), 5);
    EXPECT_EQ (client->pendingTasksOf (&mediaPage), 3);
    EXPECT_EQ (client->pendingTasksOf (&showPage), 1);

    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 4; }));
    ASSERT_TRUE (testing_support::deliverPostedMessages());

    juce::StringArray order;
    for (const auto& t : started)
        order.add (t.second.fromLastOccurrenceOf ("/", false, false) + (t.owner == &mediaPage ? "@media" : t.owner == &showPage ? "@show"
                                                                                                                                : "@none"));
    EXPECT_EQ (order.joinIntoString (" "), "C@media B.mp4@media D@show other@none");
    ASSERT_EQ (failed.size(), 1u);
    EXPECT_TRUE (failed[0].second.endsWith ("/B.mp4"));
    EXPECT_EQ (client->hasPendingTasks(), 0);
    EXPECT_TRUE (show ("C").isDirectory());
    EXPECT_FALSE (show ("A").exists()) << "the failed operation's remaining step is dropped";
    EXPECT_TRUE (show ("D").isDirectory()) << "another owner's operation goes on";
    EXPECT_TRUE (show ("other").isDirectory());
}

TEST_F (ZantorSftp, AnOperationStillBeingQueuedWaitsWhileOtherTasksRun)
{
    // The steps of an operation run last in, first out: one taken before the rest are in
    // would run before the steps it needs (an upload into a folder not yet made).
    const int showPage = 0;
    client->addTask ({{}, remote ("other"), ZantorSFTPClient::createFolder});
    client->enabled.set (true);
    {
        const ZantorSFTPClient::QueuedBy by (*client, &showPage);
        client->addTask ({{}, remote ("staging/inner"), ZantorSFTPClient::createFolder});
        ASSERT_TRUE (cycleUntil ([&]
                                 { return outcomes() == 1; }));
        EXPECT_FALSE (cycleUntil ([&]
                                  { return started.size() > 1; },
                                  3))
            << "a step of the open operation started";
        client->addTask ({{}, remote ("staging"), ZantorSFTPClient::createFolder});
    }
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 3; }));

    juce::StringArray order;
    for (const auto& t : started)
        order.add (t.second.fromFirstOccurrenceOf (client->getCurrentShowFolder(), false, false));
    EXPECT_EQ (order.joinIntoString (" "), "other staging staging/inner");
    EXPECT_TRUE (failed.empty());
    EXPECT_TRUE (show ("staging/inner").isDirectory());
}

TEST_F (ZantorSftp, UnknownTaskTypesFailAfterTheirTries)
{
    client->addTask ({{}, {}, 0});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return failed.size() == 1; }));
    EXPECT_EQ (failed[0].type, 0);
}

TEST_F (ZantorSftp, UploadsArriveUnderAUniqueFinalNameOnlyWhenComplete)
{
    show ("clip.mp4").replaceWithText ("old");
    const auto local = work.dir.getChildFile ("clip.mp4");
    juce::MemoryBlock data (300000);
    for (size_t i = 0; i < data.getSize(); ++i)
        data[i] = (char)(i * 7);
    local.replaceWithData (data.getData(), data.getSize());

    client->addTask ({local.getFullPathName(), remote ("clip.tmp"), ZantorSFTPClient::upload});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);

    juce::MemoryBlock arrived;
    ASSERT_TRUE (show ("clip (1).mp4").loadFileAsData (arrived));
    EXPECT_EQ (arrived, data);
    EXPECT_EQ (show ("clip.mp4").loadFileAsString(), "old");
    EXPECT_FALSE (show ("clip (1).tmp").exists());
    EXPECT_FLOAT_EQ (client->progress.get(), 1.0f);
}

TEST_F (ZantorSftp, AnMp3ArrivesAsA48kHz24BitWav)
{
    const auto mp3 = work.dir.getChildFile ("tone.mp3");
    if (!runTool ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=44100", "-c:a",
                   "libmp3lame", mp3.getFullPathName()}))
        GTEST_SKIP() << "ffmpeg with libmp3lame is needed";

    juce::String validation;
    c.emplace_back (client->validationFailed.connect ([&] (juce::String t)
                                                      { validation = t; }));
    client->uploadMediaFile (mp3.getFullPathName());
    EXPECT_TRUE (validation.isEmpty()) << validation;
    ASSERT_EQ (client->hasPendingTasks(), 2);

    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 2; }));
    ASSERT_EQ (succeeded.size(), 2u);
    EXPECT_EQ (succeeded[0].type, ZantorSFTPClient::convertAudio);

    juce::String probe;
    ASSERT_TRUE (runTool ({"ffprobe", "-v", "error", "-show_entries", "stream=sample_rate,bits_per_sample,codec_name", "-of", "csv=p=0",
                           show ("tone.wav").getFullPathName()},
                          &probe));
    EXPECT_EQ (probe.trim(), "pcm_s24le,48000,24");
    // The temporary WAV goes once it is on the switcher.
    EXPECT_FALSE (juce::File (succeeded[0].second).exists());
}

TEST_F (ZantorSftp, AnMp3ClaimingTwiceItsFramesConvertsTheSamplesItHolds)
{
    const auto mp3 = work.dir.getChildFile ("claims.mp3");
    if (!runTool ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=48000", "-c:a",
                   "libmp3lame", mp3.getFullPathName()}))
        GTEST_SKIP() << "ffmpeg with libmp3lame is needed";
    // The information frame's count doubled: 2 s claimed, within what the bytes could hold.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (mp3.loadFileAsData (bytes));
    auto* b = static_cast<uint8_t*> (bytes.getData());
    size_t at = 0;
    for (size_t i = 0; i + 12 < bytes.getSize() && i < 4096 && at == 0; ++i)
        if ((std::memcmp (b + i, "Info", 4) == 0 || std::memcmp (b + i, "Xing", 4) == 0) && (b[i + 7] & 1) != 0)
            at = i + 8;
    ASSERT_GT (at, 0u) << "the encoder writes an information frame";
    const auto frames = ((uint32_t)b[at] << 24) | ((uint32_t)b[at + 1] << 16) | ((uint32_t)b[at + 2] << 8) | b[at + 3];
    const auto claimed = frames * 2;
    for (int k = 0; k < 4; ++k)
        b[at + (size_t)k] = (uint8_t)(claimed >> (24 - 8 * k));
    ASSERT_TRUE (mp3.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto target = work.dir.getChildFile ("claims.wav");
    client->addTask ({mp3.getFullPathName(), target.getFullPathName(), ZantorSFTPClient::convertAudio});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);

    // The second claimed is not in the file: the conversion ends where its frames do.
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    const auto reader = openAudioFileReader (formats, target);
    ASSERT_NE (reader, nullptr);
    EXPECT_GT (reader->lengthInSamples, 46000);
    EXPECT_LT (reader->lengthInSamples, 48000 + 3 * 1152);
}

TEST_F (ZantorSftp, ALogoUploadReplacesTheShowsLogo)
{
    show ("logos").createDirectory();
    show ("logos/old.png").replaceWithText ("old logo");
    const auto logo = work.dir.getChildFile ("new.png");
    {
        juce::Image image (juce::Image::RGB, 64, 32, true);
        juce::FileOutputStream out (logo);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    EXPECT_EQ (client->uploadLogo (work.dir.getChildFile ("nothing.png").getFullPathName()), "File error nothing.png");
    // A sound or a video would pass the media check, but is no logo.
    for (const auto& [name, extension] : {std::pair{"song.wav", ".wav"}, std::pair{"clip.mp4", ".mp4"}})
    {
        const auto file = work.dir.getChildFile (name);
        ASSERT_TRUE (file.replaceWithText ("not a picture"));
        EXPECT_EQ (client->uploadLogo (file.getFullPathName()), juce::String ("Unsupported file extension ") + extension);
        EXPECT_EQ (client->validateLogoFile (file.getFullPathName()), juce::String ("Unsupported file extension ") + extension);
    }
    EXPECT_EQ (client->hasPendingTasks(), 0);
    EXPECT_EQ (client->uploadLogo (logo.getFullPathName()), "");

    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 7; }));
    EXPECT_TRUE (failed.empty());
    EXPECT_FALSE (show ("logos/old.png").exists());
    EXPECT_EQ (show ("logos/new.png").getSize(), logo.getSize());
    EXPECT_FALSE (show (ZantorSFTPClient::logoStagingFolderName()).exists()) << "nothing is left beside the show's logo";
    EXPECT_FALSE (show (".logos.replaced").exists());
}

TEST_F (ZantorSftp, ALogoUploadThatFailsAtAnyStepLeavesTheOldLogoInPlace)
{
    // The new logo waits beside the show's until it is whole; whichever step fails (its
    // folder cannot be made, the chosen file is gone, the link is lost before the upload
    // or before the swap), the show's own "logos" folder is as it was.
    const auto staging = ZantorSFTPClient::logoStagingFolderName();
    struct Case
    {
        const char* label;
        int failingType;
        /** The type of the task after whose success the store is killed; 0: none. */
        int killAfter;
        /** The chosen file is written to after its check (a file gone meanwhile is still
            sent as checked, being held open). */
        bool changeLocalFile;
        bool stagingNameTaken;
    };
    const Case cases[] = {
        {"the staging folder cannot be made", ZantorSFTPClient::createFolder, 0, false, true},
        {"the chosen file changed after its check", ZantorSFTPClient::upload, 0, true, false},
        {"the link is lost before the upload", ZantorSFTPClient::upload, ZantorSFTPClient::createFolder, false, false},
        {"the link is lost before the swap", ZantorSFTPClient::replaceFile, ZantorSFTPClient::upload, false, false},
    };
    std::atomic<int> killAfter{0};
    std::atomic<bool> killed{false};
    client->afterTask = [&] (const Task& task)
    {
        // Only a step of the logo's own folder counts (the staging folder's first steps do not).
        if (killAfter.load() != 0 && task.type == killAfter.load() && !killed.load() && (task.type != ZantorSFTPClient::createFolder || task.second.endsWith (staging + "/logos")))
        {
            killed = true;
            store->kill();
        }
    };
    show ("logos").createDirectory();
    const auto logo = work.dir.getChildFile ("new.png");
    client->enabled.set (true);
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        ASSERT_TRUE (show ("logos/old.png").replaceWithText ("old logo"));
        {
            juce::Image image (juce::Image::RGB, 64, 32, true);
            logo.deleteFile();
            juce::FileOutputStream out (logo);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
        show (staging).deleteRecursively();
        if (k.stagingNameTaken)
        {
            ASSERT_TRUE (show (staging).replaceWithText ("a file of the user's"));
        }
        killAfter = k.killAfter;
        killed = false;
        succeeded.clear();
        failed.clear();

        ASSERT_EQ (client->uploadLogo (logo.getFullPathName()), "");
        if (k.changeLocalFile)
        {
            juce::FileOutputStream out (logo);
            ASSERT_TRUE (out.openedOk() && out.writeText ("appended", false, false, nullptr));
        }
        ASSERT_TRUE (cycleUntil ([&]
                                 { return failed.size() == 1 && client->hasPendingTasks() == 0; },
                                 120));
        EXPECT_EQ (failed[0].type, k.failingType);
        if (k.killAfter != 0)
        {
            EXPECT_TRUE (failed[0].reason.isNotEmpty()) << "a lost link says why";
        }
        if (killed.load())
        {
            ASSERT_TRUE (store->restart());
        }
        EXPECT_EQ (show ("logos/old.png").loadFileAsString(), "old logo");
        EXPECT_EQ (filesIn (show ("logos")).size(), 1) << "the show's logo folder holds the old logo alone";
        EXPECT_FALSE (show (".logos.replaced").exists());
        if (k.stagingNameTaken)
        {
            EXPECT_EQ (show (staging).loadFileAsString(), "a file of the user's");
        }
    }
    killAfter = 0;

    // Once the switcher's files can be reached again, the next upload clears what a broken
    // one left and replaces the logo.
    show (staging).deleteFile();
    succeeded.clear();
    failed.clear();
    ASSERT_EQ (client->uploadLogo (logo.getFullPathName()), "");
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 7; },
                             120));
    EXPECT_TRUE (failed.empty());
    EXPECT_FALSE (show ("logos/old.png").exists());
    EXPECT_EQ (show ("logos/new.png").getSize(), logo.getSize());
    EXPECT_FALSE (show (staging).exists());
}

// A check held by a stalled drive when the program quits: the client's end waits for it a
// bounded time and lets it go; its late answer reaches nobody.
TEST_F (ZantorSftp, AClientEndedWhileACheckIsHeldLetsTheCheckGoAndItsAnswerReachesNobody)
{
    const auto logo = work.dir.getChildFile ("held.png");
    {
        juce::Image image (juce::Image::RGB, 8, 8, true);
        juce::FileOutputStream out (logo);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    testing_support::HeldCheck held;
    client->beforeFileCheck = held.hold();
    int answers = 0;
    client->checkFile (logo.getFullPathName(), true, [&] (const ZantorSFTPClient::FileCheck&)
                       { ++answers; });
    ASSERT_TRUE (held.waitUntilHeld());
    c.clear();
    client.reset();
    EXPECT_GE (RetiredThreads::shared().heldCount(), 1u) << "the held check was let go, not waited for";

    held.release();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    EXPECT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (answers, 0);
}

// Between a file's check and its upload's turn the user's folder may change: a file renamed
// over the checked one, or the checked one written to. What reaches the switcher is the file
// the check read, or nothing with a reason, never a file no check has seen.
TEST_F (ZantorSftp, AFileChangedAfterItsCheckSendsWhatWasCheckedOrNothing)
{
    const auto writePng = [] (const juce::File& file, int width)
    {
        juce::Image image (juce::Image::RGB, width, 16, true);
        image.clear (image.getBounds(), juce::Colour (0xff204080));
        file.deleteFile();
        juce::FileOutputStream out (file);
        return juce::PNGImageFormat().writeImageToStream (image, out);
    };
    const auto writeWav = [] (const juce::File& file, double seconds)
    {
        file.deleteFile();
        auto out = file.createOutputStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 44100.0, 1, 16, {}, 0));
        if (writer == nullptr)
            return false;
        out.release();
        juce::AudioBuffer<float> tone (1, (int)(44100 * seconds));
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.25f * std::sin ((float)i * 0.06f));
        return writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    };
    enum class Kind
    {
        media,
        logo,
        converted
    };
    enum class Change
    {
        renamedOver,
        writtenTo
    };
    struct Case
    {
        const char* label;
        Kind kind;
        Change change;
    };
    const Case cases[] = {
        {"a picture renamed over", Kind::media, Change::renamedOver},
        {"a picture written to", Kind::media, Change::writtenTo},
        {"a logo renamed over", Kind::logo, Change::renamedOver},
        {"a logo written to", Kind::logo, Change::writtenTo},
        {"a sound to convert renamed over", Kind::converted, Change::renamedOver},
        {"a sound to convert written to", Kind::converted, Change::writtenTo},
    };
    ASSERT_TRUE (show ("logos").createDirectory());
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        client->enabled.set (false);
        ASSERT_TRUE (settles ([&]
                              { return !client->isThreadRunning(); }));
        succeeded.clear();
        failed.clear();
        ASSERT_TRUE (show ("logos").deleteRecursively() && show ("logos").createDirectory() && show ("logos/old.png").replaceWithText ("old logo"));
        const auto name = k.kind == Kind::converted ? juce::String ("tone.wav") : juce::String ("picture.png");
        show (name).deleteFile();
        show ("tone.tmp").deleteFile();
        show ("picture.tmp").deleteFile();

        const auto file = work.dir.getChildFile (name);
        const auto other = work.dir.getChildFile ("other-" + name);
        if (k.kind == Kind::converted)
        {
            ASSERT_TRUE (writeWav (file, 1.0) && writeWav (other, 3.0));
        }
        else
        {
            ASSERT_TRUE (writePng (file, 64) && writePng (other, 32));
        }
        juce::MemoryBlock checkedBytes;
        ASSERT_TRUE (file.loadFileAsData (checkedBytes));

        // Checked as the pages check, on the client's check thread.
        std::optional<ZantorSFTPClient::FileCheck> found;
        client->checkFile (file.getFullPathName(), k.kind == Kind::logo, [&] (const ZantorSFTPClient::FileCheck& f)
                           { found = f; });
        ASSERT_TRUE (settles ([&]
                              { return found.has_value(); }));
        ASSERT_EQ (found->error, "");
        ASSERT_EQ (found->needsConversion, k.kind == Kind::converted);

        // Queued while the client is off: the upload's turn comes after the change.
        if (k.kind == Kind::logo)
            client->uploadCheckedLogo (found->file);
        else
            client->uploadCheckedMediaFileInto (*found, client->getCurrentShowFolder());
        const auto queued = (size_t)client->hasPendingTasks();
        found.reset(); // the queue alone holds the checked file now

        if (k.change == Change::renamedOver)
        {
            ASSERT_TRUE (other.moveFileTo (file));
        }
        else
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk()); // at the end: appends
            out.writeText ("appended", false, false, nullptr);
        }

        client->enabled.set (true);
        if (k.change == Change::renamedOver)
        {
            ASSERT_TRUE (cycleUntil ([&]
                                     { return outcomes() == queued; },
                                     120));
            EXPECT_TRUE (failed.empty());
            if (k.kind == Kind::converted)
            {
                // The checked second, not the three of the file renamed over it.
                juce::AudioFormatManager formats;
                registerProgramAudioFormats (formats);
                const auto arrived = openAudioFileReader (formats, show (name));
                ASSERT_NE (arrived, nullptr);
                EXPECT_NEAR ((double)arrived->lengthInSamples / arrived->sampleRate, 1.0, 0.05);
            }
            else
            {
                juce::MemoryBlock arrived;
                ASSERT_TRUE ((k.kind == Kind::logo ? show ("logos/" + name) : show (name)).loadFileAsData (arrived));
                EXPECT_EQ (arrived, checkedBytes) << "the bytes checked arrived";
            }
        }
        else
        {
            ASSERT_TRUE (cycleUntil ([&]
                                     { return failed.size() == 1 && client->hasPendingTasks() == 0; },
                                     120));
            EXPECT_EQ (failed[0].reason, ZantorSFTPClient::changedSinceCheckText());
            EXPECT_EQ (failed[0].type, k.kind == Kind::converted ? ZantorSFTPClient::convertAudio : ZantorSFTPClient::upload);
            EXPECT_TRUE (ZantorSFTPClient::describeTaskError (failed[0], store->defaultShowFolder()).endsWith ("\n" + ZantorSFTPClient::changedSinceCheckText()));
            EXPECT_FALSE (show (name).exists());
            EXPECT_FALSE (show ("logos/" + name).exists());
            EXPECT_FALSE (show ("tone.tmp").exists() || show ("picture.tmp").exists()) << "nothing half sent";
            EXPECT_EQ (show ("logos/old.png").loadFileAsString(), "old logo");
        }
    }
}

TEST_F (ZantorSftp, AReplaceRemovesTheOldFileOnlyWhenTheNewOneIsThere)
{
    // OpenSSH's rename refuses an existing target: the replace must make room itself.
    show ("staged").createDirectory();
    show ("staged/clip.mp4").replaceWithText ("new clip");
    show ("clip.mp4").replaceWithText ("old clip");
    show ("kept.mp4").replaceWithText ("old kept");
    show ("staged/logos").createDirectory();
    show ("staged/logos/brand.png").replaceWithText ("new logo");
    struct Case
    {
        const char* from;
        const char* to;
        bool succeeds;
        const char* toHolds; // empty: a folder
    };
    const Case cases[] = {
        {"staged/clip.mp4", "clip.mp4", true, "new clip"},
        {"staged/missing.mp4", "kept.mp4", false, "old kept"},
        {"staged/logos", "logos", true, ""},
    };
    client->enabled.set (true);
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.from);
        succeeded.clear();
        failed.clear();
        client->addTask ({remote (k.from), remote (k.to), ZantorSFTPClient::replaceFile});
        ASSERT_TRUE (cycleUntil ([&]
                                 { return outcomes() == 1; }));
        EXPECT_EQ (succeeded.size(), k.succeeds ? 1u : 0u);
        if (juce::String (k.toHolds).isEmpty())
            EXPECT_EQ (show (juce::String (k.to) + "/brand.png").loadFileAsString(), "new logo");
        else
            EXPECT_EQ (show (k.to).loadFileAsString(), k.toHolds);
        EXPECT_FALSE (show (k.from).exists());
        if (!k.succeeds)
        {
            ASSERT_EQ (failed.size(), 1u);
            EXPECT_EQ (ZantorSFTPClient::describeTaskError (failed[0], store->defaultShowFolder()), "Error  renaming media:\n /kept.mp4");
        }
    }
}

TEST_F (ZantorSftp, AReplaceCutOffBetweenItsRenamesLeavesOneWholeFileUnderTheName)
{
    // Bytes of every value, so that any mix-up of the two files shows.
    juce::MemoryBlock oldBytes, newBytes;
    for (int i = 0; i < 300000; ++i)
    {
        oldBytes.append (juce::String::charToString ((juce::juce_wchar) ('a' + i % 26)).toRawUTF8(), 1);
        newBytes.append (juce::String::charToString ((juce::juce_wchar) ('A' + i % 26)).toRawUTF8(), 1);
    }
    show ("staged").createDirectory();
    ASSERT_TRUE (show ("staged/clip.mp4").replaceWithData (newBytes.getData(), newBytes.getSize()));
    ASSERT_TRUE (show ("clip.mp4").replaceWithData (oldBytes.getData(), oldBytes.getSize()));
    const auto holds = [] (const juce::File& f, const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock read;
        return f.loadFileAsData (read) && read == bytes;
    };

    // The file store dies the moment the old file is set aside.
    std::atomic<bool> killOnce{true};
    client->afterSetAside = [&] (const Task&)
    {
        if (killOnce.exchange (false))
            store->kill();
    };
    client->addTask ({remote ("staged/clip.mp4"), remote ("clip.mp4"), ZantorSFTPClient::replaceFile});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    EXPECT_EQ (failed.size(), 1u);
    EXPECT_FALSE (killOnce.load());

    // Once the store is back, the next connection puts the old file back under its name.
    ASSERT_TRUE (store->restart());
    ASSERT_TRUE (cycleUntil ([&]
                             { return holds (show ("clip.mp4"), oldBytes); }));
    EXPECT_FALSE (setAsideOf (show ("clip.mp4")).exists());
    EXPECT_TRUE (holds (show ("staged/clip.mp4"), newBytes)) << "the new file waits where it was";

    // Done again, the replace goes through and leaves nothing aside.
    client->addTask ({remote ("staged/clip.mp4"), remote ("clip.mp4"), ZantorSFTPClient::replaceFile});
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 2; }));
    EXPECT_EQ (succeeded.size(), 1u);
    EXPECT_TRUE (holds (show ("clip.mp4"), newBytes));
    EXPECT_FALSE (setAsideOf (show ("clip.mp4")).exists());
    EXPECT_FALSE (show ("staged/clip.mp4").exists());

    // An old file left aside by a program that quit mid-replace goes back before the next
    // replace of that name, which then replaces it.
    client->enabled.set (false);
    ASSERT_TRUE (show ("clip.mp4").moveFileTo (show (".clip.mp4.00112233445566ff.replaced")));
    ASSERT_TRUE (show ("staged/clip.mp4").replaceWithText ("third"));
    client->enabled.set (true);
    client->addTask ({remote ("staged/clip.mp4"), remote ("clip.mp4"), ZantorSFTPClient::replaceFile});
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 3; }));
    EXPECT_EQ (succeeded.size(), 2u);
    EXPECT_EQ (show ("clip.mp4").loadFileAsString(), "third");
    EXPECT_FALSE (setAsideOf (show ("clip.mp4")).exists());
}

// A quit between a replace's two renames takes the client's memory of what it set aside
// along. The next program's first connection finds each old file under its hidden name, in
// the shows folder and in any show's folder: where the name is empty the old file goes back,
// where the new file took the name the old copy goes. The user's own files stay untouched.
TEST_F (ZantorSftp, AReplaceCutOffByAQuitIsMendedAtTheNextProgramsFirstConnection)
{
    const auto shows = client->getShowsFolder();
    const auto inShows = [&] (const juce::String& name)
    { return store->local (shows + name); };

    // Cut for real: the program quits the moment the old clip is set aside.
    show ("staged").createDirectory();
    ASSERT_TRUE (show ("staged/clip.mp4").replaceWithText ("new clip"));
    ASSERT_TRUE (show ("clip.mp4").replaceWithText ("old clip"));
    std::atomic<bool> setAside{false};
    client->afterSetAside = [&] (const Task&)
    {
        store->kill();
        setAside = true;
    };
    client->addTask ({remote ("staged/clip.mp4"), remote ("clip.mp4"), ZantorSFTPClient::replaceFile});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return setAside.load(); }));
    client.reset();
    ASSERT_FALSE (show ("clip.mp4").exists());
    ASSERT_EQ (setAsideOf (show ("clip.mp4")).loadFileAsString(), "old clip");

    // What other cuts left, in the state a crash leaves them: a show file whose new copy
    // arrived (its old copy marked superseded), one whose name another file took before the
    // replace could say the new one was in, the logo folder of another show with its name
    // empty, and a user's own files, hidden ones of the same form too.
    ASSERT_TRUE (inShows ("Evening.zantorx").replaceWithText ("new evening"));
    ASSERT_TRUE (inShows (".Evening.zantorx.0123456789abcdef.superseded").replaceWithText ("old evening"));
    ASSERT_TRUE (inShows ("Morning.zantorx").replaceWithText ("whose?"));
    ASSERT_TRUE (inShows (".Morning.zantorx.fedcba9876543210.replaced").replaceWithText ("old morning"));
    ASSERT_TRUE (inShows ("Other/.logos.a1a1a1a1a1a1a1a1.replaced").createDirectory());
    ASSERT_TRUE (inShows ("Other/.logos.a1a1a1a1a1a1a1a1.replaced/brand.png").replaceWithText ("other logo"));
    ASSERT_TRUE (show (".notes.txt").replaceWithText ("mine"));
    ASSERT_TRUE (show ("song.replaced").replaceWithText ("mine too"));
    ASSERT_TRUE (show (".song.mp4.replaced").replaceWithText ("my hidden song"));
    ASSERT_TRUE (show ("intro.mp4").replaceWithText ("my intro"));
    ASSERT_TRUE (show (".intro.mp4.replaced").replaceWithText ("my older intro"));
    ASSERT_TRUE (show (".outro.mp4.1234.replaced").replaceWithText ("my outro"));

    ASSERT_TRUE (store->restart());
    makeClient();
    failed.clear();
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return show ("clip.mp4").existsAsFile() && inShows ("Other/logos").isDirectory() && !inShows (".Evening.zantorx.0123456789abcdef.superseded").exists(); }));
    EXPECT_EQ (show ("clip.mp4").loadFileAsString(), "old clip");
    EXPECT_FALSE (setAsideOf (show ("clip.mp4")).exists());
    EXPECT_EQ (show ("staged/clip.mp4").loadFileAsString(), "new clip") << "the new file waits where it was";
    EXPECT_EQ (inShows ("Evening.zantorx").loadFileAsString(), "new evening");
    EXPECT_EQ (inShows ("Other/logos/brand.png").loadFileAsString(), "other logo");
    EXPECT_FALSE (inShows ("Other/.logos.a1a1a1a1a1a1a1a1.replaced").exists());
    EXPECT_EQ (inShows ("Morning.zantorx").loadFileAsString(), "whose?") << "the record does not say the new one went in: both stay";
    EXPECT_EQ (inShows (".Morning.zantorx.fedcba9876543210.replaced").loadFileAsString(), "old morning");
    EXPECT_EQ (show (".notes.txt").loadFileAsString(), "mine");
    EXPECT_EQ (show ("song.replaced").loadFileAsString(), "mine too");
    EXPECT_EQ (show (".song.mp4.replaced").loadFileAsString(), "my hidden song") << "a user's own hidden file, though its name is empty";
    EXPECT_FALSE (show ("song.mp4").exists());
    EXPECT_EQ (show ("intro.mp4").loadFileAsString(), "my intro");
    EXPECT_EQ (show (".intro.mp4.replaced").loadFileAsString(), "my older intro") << "a user's own hidden file, though the name is there";
    EXPECT_EQ (show (".outro.mp4.1234.replaced").loadFileAsString(), "my outro");
    EXPECT_FALSE (show ("outro.mp4").exists());
    EXPECT_TRUE (failed.empty());
}

// An upload whose source is no regular file (a named pipe nobody writes to) fails at once
// instead of holding the worker in its open for good, and the worker goes on with the next.
TEST_F (ZantorSftp, AnUploadFromANamedPipeFailsAndTheWorkerGoesOn)
{
    const auto pipe = work.dir.getChildFile ("Show.zantorx");
    ASSERT_TRUE (emulators::hostile::makePipe (pipe));
    const auto local = work.dir.getChildFile ("Real.zantorx");
    ASSERT_TRUE (local.replaceWithText ("<ZantorShow/>"));
    client->addTask ({local.getFullPathName(), remote ("Real.zantorx"), ZantorSFTPClient::upload});
    client->addTask ({pipe.getFullPathName(), remote ("Show.zantorx"), ZantorSFTPClient::upload});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 2; }));
    ASSERT_EQ (failed.size(), 1u);
    EXPECT_EQ (failed[0].first, pipe.getFullPathName());
    EXPECT_FALSE (show ("Show.zantorx").exists()) << "no empty show";
    EXPECT_EQ (show ("Real.zantorx").loadFileAsString(), "<ZantorShow/>");
}

TEST_F (ZantorSftp, AMediaUploadIntoAnotherFolderKeepsItsNameAndSaysWhereItLands)
{
    // A file of the same name in the show folder renames nothing elsewhere, and only the
    // ".tmp" ending is replaced when the upload completes.
    show ("shot.tmp.png").replaceWithText ("old");
    show ("staged").createDirectory();
    const auto local = work.dir.getChildFile ("shot.tmp.png");
    {
        juce::Image image (juce::Image::RGB, 64, 32, true);
        juce::FileOutputStream out (local);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    const auto broken = work.dir.getChildFile ("broken.png");
    broken.replaceWithText ("not a picture");
    juce::String validation;
    c.emplace_back (client->validationFailed.connect ([&] (juce::String t)
                                                      { validation = t; }));

    const auto refused = client->uploadMediaFileInto (broken.getFullPathName(), remote ("staged/"));
    EXPECT_EQ (refused.error, "Invalid image");
    EXPECT_TRUE (validation.isEmpty()) << "the caller reports its own refusals";
    EXPECT_EQ (client->hasPendingTasks(), 0);

    const auto queued = client->uploadMediaFileInto (local.getFullPathName(), remote ("staged/"));
    EXPECT_EQ (queued.error, "");
    EXPECT_EQ (queued.remotePath, remote ("staged/shot.tmp.png"));
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);
    EXPECT_EQ (show ("staged/shot.tmp.png").getSize(), local.getSize());
    EXPECT_EQ (show ("shot.tmp.png").loadFileAsString(), "old");
    EXPECT_FALSE (show ("staged/shot.tmp.tmp").exists());
}

TEST_F (ZantorSftp, DownloadsNeverOverwriteALocalFile)
{
    show ("clip.mp4").replaceWithText ("remote clip");
    const auto local = work.dir.getChildFile ("clip.mp4");
    local.replaceWithText ("mine");
    client->downloadMediaFile (local.getFullPathName(), {"clip", ".mp4", nullptr});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);
    EXPECT_EQ (local.loadFileAsString(), "mine");
    const auto copies = work.dir.findChildFiles (juce::File::findFiles, false, "clip*.mp4");
    ASSERT_EQ (copies.size(), 2);
    const auto& other = copies[0] == local ? copies[1] : copies[0];
    EXPECT_TRUE (other.getFileName().contains ("(")) << other.getFileName();
    EXPECT_EQ (other.loadFileAsString(), "remote clip");
}

// A crash mid-download leaves the hidden file behind: the next download into the folder
// takes it, but never a download still being written (by this program or another copy of
// it) nor a user's own hidden file.
TEST_F (ZantorSftp, ADownloadRemovesWhatACrashedDownloadLeftButNothingElse)
{
    show ("clip.mp4").replaceWithText ("remote clip");
    const auto local = work.dir.getChildFile ("clip.mp4");
    const auto crashed = work.dir.getChildFile (".take.mp4.0a1b2c3d.download");
    ASSERT_TRUE (crashed.replaceWithText ("left by a crash"));
    const auto holder = createPartialDownload (work.dir.getChildFile ("other.mp4"), 0666);
    ASSERT_NE (holder, nullptr);
    const juce::StringArray usersOwn{".clip.mp4.download", ".take.mp4.xyz.download", "clip.download"};
    for (const auto& name : usersOwn)
        ASSERT_TRUE (work.dir.getChildFile (name).replaceWithText ("mine"));

    client->downloadMediaFile (local.getFullPathName(), {"clip", ".mp4", nullptr});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);
    EXPECT_EQ (local.loadFileAsString(), "remote clip");
    EXPECT_FALSE (crashed.exists());
    EXPECT_TRUE (holder->getFile().existsAsFile()) << "another download's file in progress";
    for (const auto& name : usersOwn)
        EXPECT_EQ (work.dir.getChildFile (name).loadFileAsString(), "mine") << name;
}

TEST_F (ZantorSftp, ALargeDownloadArrivesByteForByte)
{
    // Several times the client's transfer blocks, and not a whole number of them.
    juce::MemoryBlock content ((size_t)(9 << 20) + 4321);
    juce::Random random (11);
    random.fillBitsRandomly (content.getData(), content.getSize());
    ASSERT_TRUE (show ("take.mp4").replaceWithData (content.getData(), content.getSize()));
    const auto local = work.dir.getChildFile ("take.mp4");
    client->downloadMediaFile (local.getFullPathName(), {"take", ".mp4", nullptr});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);
    juce::MemoryBlock arrived;
    ASSERT_TRUE (local.loadFileAsData (arrived));
    EXPECT_TRUE (arrived == content) << arrived.getSize() << " bytes arrived of " << content.getSize();
}

TEST_F (ZantorSftp, ALocalWriteThatFailsFailsTheDownloadAndLeavesNoFile)
{
    writeZeros (show ("big.mp4"), 8);
    const auto local = work.dir.getChildFile ("big.mp4");
    // The computer's disk takes 2 MiB of it: this process may write no larger file.
    ::signal (SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 2 << 20;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &limited), 0);
    client->downloadMediaFile (local.getFullPathName(), {"big", ".mp4", nullptr});
    client->enabled.set (true);
    const bool ended = cycleUntil ([&]
                                   { return outcomes() == 1; });
    ::setrlimit (RLIMIT_FSIZE, &previous);
    ASSERT_TRUE (ended);
    EXPECT_EQ (failed.size(), 1u);
    EXPECT_FALSE (local.exists());
    EXPECT_TRUE (filesIn (work.dir, "*big*").isEmpty()) << "nor is a part of it left";
}

TEST_F (ZantorSftp, AMissingLogoFailsAloneAndTheQueueGoesOn)
{
    {
        const int mediaPage = 0;
        const ZantorSFTPClient::QueuedBy by (*client, &mediaPage);
        client->addTask ({{}, remote ("later"), ZantorSFTPClient::createFolder});
    }
    client->downloadLogo (work.dir.getChildFile ("logo.png").getFullPathName(), "absent.png");
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return failed.size() == 1 && succeeded.size() == 1; }));
    EXPECT_EQ (failed[0].type, ZantorSFTPClient::fetchLogo);
    EXPECT_EQ (client->hasPendingTasks(), 0);
    EXPECT_TRUE (show ("later").isDirectory());
    EXPECT_FALSE (work.dir.getChildFile ("logo.png").exists());
}

TEST_F (ZantorSftp, TheQueueIsKeptAcrossDisableAndEnable)
{
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return !client->loading.get(); }));
    client->enabled.set (false);
    client->addTask ({{}, remote ("kept"), ZantorSFTPClient::createFolder});
    testing_support::pumpMessages (100);
    EXPECT_EQ (client->hasPendingTasks(), 1);
    EXPECT_FALSE (show ("kept").exists());

    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return succeeded.size() == 1; }));
    EXPECT_TRUE (show ("kept").isDirectory());
}

TEST_F (ZantorSftp, PreviewsAreAttachedToTheirItems)
{
    show ("clip.mp4").replaceWithText ("x");
    show ("later.mp4").replaceWithText ("x");
    show ("thumbnail").createDirectory();
    auto writePreview = [&] (const char* name)
    {
        juce::Image image (juce::Image::RGB, 160, 90, true);
        juce::FileOutputStream out (show (juce::String ("thumbnail/") + name));
        return juce::PNGImageFormat().writeImageToStream (image, out);
    };
    ASSERT_TRUE (writePreview ("clip.mp4_small.png"));

    auto thumbnailOf = [&] (const char* name)
    {
        for (const auto& item : client->items)
            if (item.name == name)
                return item.thumbnail;
        return std::shared_ptr<juce::Image>();
    };
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return thumbnailOf ("clip") != nullptr; }));
    EXPECT_EQ (thumbnailOf ("clip")->getWidth(), 160);
    EXPECT_EQ (thumbnailOf ("later"), nullptr);

    // A preview that appears later shows after a following listing.
    ASSERT_TRUE (writePreview ("later.mp4_small.png"));
    EXPECT_TRUE (cycleUntil ([&]
                             { return thumbnailOf ("later") != nullptr; }));
}

// The switcher's previews pass the checks of a local upload before any decoder: one of
// another kind (a GIF the framework would decode) or past the switcher's frame is not shown.
TEST_F (ZantorSftp, APreviewWithABadHeaderIsNotDecoded)
{
    show ("thumbnail").createDirectory();
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0, '!', 0xf9, 4, 1, 0, 0, 0, 0,
                           ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    auto writePng = [&] (const char* name, int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::FileOutputStream out (show (juce::String ("thumbnail/") + name));
        return juce::PNGImageFormat().writeImageToStream (image, out);
    };
    for (const char* name : {"a-gif", "b-huge", "c-good"})
        show (juce::String (name) + ".mp4").replaceWithText ("x");
    ASSERT_TRUE (show ("thumbnail/a-gif.mp4_small.png").replaceWithData (gif, sizeof (gif)));
    ASSERT_TRUE (writePng ("b-huge.mp4_small.png", 4000, 8));
    ASSERT_TRUE (writePng ("c-good.mp4_small.png", 160, 90));

    auto thumbnailOf = [&] (const char* name)
    {
        for (const auto& item : client->items)
            if (item.name == name)
                return item.thumbnail;
        return std::shared_ptr<juce::Image>();
    };
    client->enabled.set (true);
    // The three are small enough to arrive in the same pass: the good one's arrival marks
    // the point where all three were judged.
    ASSERT_TRUE (cycleUntil ([&]
                             { return thumbnailOf ("c-good") != nullptr; }));
    EXPECT_EQ (thumbnailOf ("c-good")->getWidth(), 160);
    EXPECT_EQ (thumbnailOf ("a-gif"), nullptr);
    EXPECT_EQ (thumbnailOf ("b-huge"), nullptr);
}

TEST_F (ZantorSftp, AMissingPreviewWaitsForTheNextListingOnTheSameConnection)
{
    show ("clip.mp4").replaceWithText ("x");
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return client->items.size() == 1; }));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !store->getSessionProcesses().isEmpty(); }));
    const auto sessions = store->getSessionProcesses();

    // Passes without the preview replace no connection: sshd keeps the same session processes.
    for (int i = 0; i < 5; ++i)
    {
        clock.advanceMs (1000);
        client->wake();
        testing_support::pumpMessages (100);
    }
    EXPECT_EQ (store->getSessionProcesses(), sessions);
    EXPECT_EQ (client->items.at (0).thumbnail, nullptr);
}

TEST_F (ZantorSftp, AKillMidUploadLeavesNoFileUnderTheFinalName)
{
    startBigUpload();
    if (outcomes() > 0)
        GTEST_SKIP() << "the upload ended before it could be cut off";
    store->kill();
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    EXPECT_EQ (failed.size(), 1u);
    EXPECT_FALSE (show ("big.mp4").exists());
}

TEST_F (ZantorSftp, AKillMidDownloadLeavesNoLocalFile)
{
    const auto local = startBigDownload();
    EXPECT_FALSE (local.exists()) << "a file arriving has no name the user would take for it";
    store->kill();
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; }));
    EXPECT_EQ (failed.size(), 1u);
    EXPECT_FALSE (local.exists());
    EXPECT_TRUE (filesIn (work.dir, "*big*").isEmpty()) << "nor is a part of it left";
}

TEST_F (ZantorSftp, DestroyingTheClientMidDownloadLeavesNoLocalFile)
{
    const auto local = startBigDownload();
    if (outcomes() > 0)
        GTEST_SKIP() << "the download ended before it could be cut off";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    client.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 3000.0);
    EXPECT_FALSE (local.exists());
    EXPECT_TRUE (filesIn (work.dir, "*big*").isEmpty()) << "nor is a part of it left";
    testing_support::deliverPostedMessages(); // what the ended thread posted finds nobody
}

TEST_F (ZantorSftp, DisablingMidUploadEndsPromptlyAndKeepsTheTask)
{
    const auto local = startBigUpload();
    if (outcomes() > 0)
        GTEST_SKIP() << "the upload ended before it could be cut off";

    // The thread stops between buffers, never killed; the cut-off task waits for the next start.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    client->enabled.set (false);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0);
    testing_support::pumpMessages (100);
    EXPECT_EQ (client->hasPendingTasks(), 1);
    EXPECT_TRUE (failed.empty());
    EXPECT_FALSE (show ("big.mp4").exists());

    // The whole 256 MiB file goes again: under the sanitizers on a full machine that takes
    // longer than the usual bound.
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 1; },
                             200));
    EXPECT_EQ (succeeded.size(), 1u);
    EXPECT_EQ (show ("big.mp4").getSize(), local.getSize());
}

TEST_F (ZantorSftp, AFileThatFailsItsCheckQueuesNothing)
{
    const auto flac = work.dir.getChildFile ("tone.flac");
    flac.replaceWithText ("fLaC");
    juce::String validation;
    c.emplace_back (client->validationFailed.connect ([&] (juce::String t)
                                                      { validation = t; }));
    client->uploadMediaFile (flac.getFullPathName());
    EXPECT_EQ (validation, "Unsupported file extension .flac");
    EXPECT_EQ (client->hasPendingTasks(), 0);
}

TEST_F (ZantorSftp, HostileWavFilesAndANamedPipeAreConvertedOrRefusedAndTheQueueGoesOn)
{
    juce::String validation;
    c.emplace_back (client->validationFailed.connect ([&] (juce::String t)
                                                      { validation = t; }));
    const auto pipe = work.dir.getChildFile ("Pipe.wav");
    ASSERT_TRUE (emulators::hostile::makePipe (pipe));
    client->uploadMediaFile (pipe.getFullPathName());
    EXPECT_EQ (validation, "File error Pipe.wav");
    EXPECT_EQ (client->hasPendingTasks(), 0);

    // Each file converted on its own: those with samples arrive with the frames they hold,
    // the others (and the pipe) fail, and no conversion holds up the next.
    std::map<juce::String, juce::int64> expected;
    for (const auto& c : emulators::hostile::cases())
    {
        const auto local = work.dir.getChildFile (c.name);
        local.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        const auto target = work.dir.getChildFile (juce::String ("converted ") + c.name);
        client->addTask ({local.getFullPathName(), target.getFullPathName(), ZantorSFTPClient::convertAudio});
        expected[target.getFullPathName()] = c.frames;
    }
    client->addTask ({pipe.getFullPathName(), work.dir.getChildFile ("converted Pipe.wav").getFullPathName(), ZantorSFTPClient::convertAudio});
    expected[work.dir.getChildFile ("converted Pipe.wav").getFullPathName()] = -1;

    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == expected.size(); },
                             400));
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    for (const auto& t : succeeded)
    {
        ASSERT_GE (expected[t.second], 0) << t.first;
        const auto reader = openAudioFileReader (formats, juce::File (t.second));
        ASSERT_NE (reader, nullptr) << t.second;
        EXPECT_EQ (reader->lengthInSamples, expected[t.second]) << t.first;
    }
    for (const auto& t : failed)
    {
        EXPECT_LT (expected[t.second], 0) << t.first;
        EXPECT_FALSE (juce::File (t.second).exists()) << "no half-converted file: " << t.second;
    }
}

//==============================================================================
TEST_F (ZantorSftp, TheFirstLoginRecordsTheHostKeyAndAChangedOneIsRefused)
{
    juce::String error;
    const auto key = readPrivateKeyFile (store->getPrivateKeyFile(), error);
    ASSERT_TRUE (error.isEmpty()) << error;
    SshConnectionOptions options;
    options.port = store->getPort();
    options.knownHostsFile = work.dir.getChildFile ("hosts");

    libssh2_init (0);
    {
        Ssh2ScopedConnection first ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_TRUE (first.connected);
    }
    ASSERT_TRUE (options.knownHostsFile.existsAsFile());
    struct stat info
    {
    };
    ASSERT_EQ (::stat (options.knownHostsFile.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_TRUE (options.knownHostsFile.loadFileAsString().contains ("[127.0.0.1]:" + juce::String (store->getPort())));
    {
        Ssh2ScopedConnection again ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_TRUE (again.connected);
    }

    ASSERT_TRUE (store->changeHostKey());
    {
        Ssh2ScopedConnection changed ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_FALSE (changed.connected);
        EXPECT_TRUE (changed.hostKeyRejected);
        EXPECT_TRUE (changed.problem.contains ("host key differs")) << changed.problem;
        EXPECT_TRUE (changed.problem.contains (options.knownHostsFile.getFullPathName())) << "says which file to mend";
    }
    libssh2_exit();
}

TEST_F (ZantorSftp, AKnownHostsFileThatCannotBeReadWholeRefusesAndIsLeftAsItWas)
{
    juce::String error;
    const auto key = readPrivateKeyFile (store->getPrivateKeyFile(), error);
    ASSERT_TRUE (error.isEmpty()) << error;
    SshConnectionOptions options;
    options.port = store->getPort();
    options.knownHostsFile = work.dir.getChildFile ("hosts");
    // libssh2 reads up to the bad line only: the switcher (absent from the file) would count
    // as new, and recording it would write back the first line alone.
    const juce::String text = "[127.0.0.9]:22 ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl\n"
                              "not a host key\n"
                              "[127.0.0.8]:22 ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl\n";
    ASSERT_TRUE (options.knownHostsFile.replaceWithText (text, false, false, "\n"));

    libssh2_init (0);
    {
        Ssh2ScopedConnection refused ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_FALSE (refused.connected);
        EXPECT_FALSE (refused.hostKeyRejected);
        EXPECT_TRUE (refused.problem.contains ("cannot be read whole")) << refused.problem;
        EXPECT_TRUE (refused.problem.contains (options.knownHostsFile.getFullPathName()));
    }
    libssh2_exit();
    EXPECT_EQ (options.knownHostsFile.loadFileAsString(), text);
}

TEST_F (ZantorSftp, AKnownHostsPathThatCannotBeExaminedRefusesAndIsLeftAsItWas)
{
    juce::String error;
    const auto key = readPrivateKeyFile (store->getPrivateKeyFile(), error);
    ASSERT_TRUE (error.isEmpty()) << error;
    const auto plain = work.dir.getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("not a folder"));
    const auto folder = work.dir.getChildFile ("hosts-folder");
    ASSERT_TRUE (folder.createDirectory());
    struct Case
    {
        juce::File path;
        const char* reason;
    };
    const Case cases[] = {
        {folder, "a folder is in its place"},
        {plain.getChildFile ("hosts"), "Not a directory"}, // its folder cannot be looked into
    };
    libssh2_init (0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path.getFullPathName());
        SshConnectionOptions options;
        options.port = store->getPort();
        options.knownHostsFile = c.path;
        Ssh2ScopedConnection refused ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_FALSE (refused.connected);
        EXPECT_TRUE (refused.problem.contains ("cannot be examined")) << refused.problem;
        EXPECT_TRUE (refused.problem.contains (c.reason)) << refused.problem;
        EXPECT_TRUE (refused.problem.contains (c.path.getFullPathName())) << refused.problem;
    }
    libssh2_exit();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (plain.loadFileAsString(), "not a folder");
}

namespace
{
/** Connects three times to the store: with its key, whose file cannot take it (the writer
    refuses, or the file may not grow: a full disk); with the same key; with a changed one. */
void expectAFirstKeyHeldForTheRun (emulators::SwitcherFileStore& store, const juce::File& folder, bool fileFull)
{
    juce::String error;
    const auto key = readPrivateKeyFile (store.getPrivateKeyFile(), error);
    ASSERT_TRUE (error.isEmpty()) << error;
    // What the file held before: another switcher's key, which must stay as it was.
    const juce::String before = "[127.0.0.9]:22 ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl\n";
    ASSERT_TRUE (folder.createDirectory());
    testing_support::FailingFileWriter refusing;
    refusing.failWrite = [] (const juce::File&)
    { return true; };
    SshConnectionOptions options;
    options.port = store.getPort();
    options.knownHostsFile = folder.getChildFile ("hosts");
    ASSERT_TRUE (options.knownHostsFile.replaceWithText (before, false, false, "\n"));
    if (!fileFull)
        options.fileWriter = &refusing;

    rlimit old{};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    if (fileFull)
    {
        // No file of this process may grow past what the old one holds.
        rlimit full = old;
        full.rlim_cur = (rlim_t)before.getNumBytesAsUTF8();
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &full), 0);
    }
    libssh2_init (0);
    {
        Ssh2ScopedConnection first ("127.0.0.1", key, store.getAccount(), options);
        EXPECT_TRUE (first.connected) << first.problem;
        EXPECT_TRUE (first.notice.contains ("could not be saved to " + options.knownHostsFile.getFullPathName())) << first.notice;
        EXPECT_TRUE (first.notice.contains ("trusted until the program ends")) << first.notice;
    }
    {
        Ssh2ScopedConnection again ("127.0.0.1", key, store.getAccount(), options);
        EXPECT_TRUE (again.connected) << "the held key matches\n"
                                      << again.problem;
    }
    // The store makes its new key as a file of this process too.
    ::setrlimit (RLIMIT_FSIZE, &old);
    EXPECT_TRUE (store.changeHostKey());
    {
        Ssh2ScopedConnection changed ("127.0.0.1", key, store.getAccount(), options);
        EXPECT_FALSE (changed.connected);
        EXPECT_TRUE (changed.hostKeyRejected);
        EXPECT_TRUE (changed.problem.contains ("host key differs")) << changed.problem;
    }
    libssh2_exit();
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_EQ (options.knownHostsFile.loadFileAsString(), before) << "the file is left as it was";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file is left";
}
} // namespace

TEST_F (ZantorSftp, AFirstHostKeyTheWriterRefusesIsHeldForTheRunAndAChangedOneIsStillRefused)
{
    expectAFirstKeyHeldForTheRun (*store, work.dir.getChildFile ("unwritable"), false);
}

TEST_F (ZantorSftp, AFirstHostKeyOnAFullDiskIsHeldForTheRunAndAChangedOneIsStillRefused)
{
    expectAFirstKeyHeldForTheRun (*store, work.dir.getChildFile ("full"), true);
}

TEST_F (ZantorSftp, AServerThatOffersNoKeyLoginIsNotRecordedAsTrusted)
{
    juce::String error;
    const auto key = readPrivateKeyFile (store->getPrivateKeyFile(), error);
    SshConnectionOptions options;
    options.port = store->getPort();
    options.knownHostsFile = work.dir.getChildFile ("hosts");
    ASSERT_TRUE (store->setPublicKeyLogin (false));
    libssh2_init (0);
    {
        Ssh2ScopedConnection refused ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_FALSE (refused.connected);
        EXPECT_EQ (refused.sftp, nullptr);
        EXPECT_TRUE (refused.problem.contains ("offers no key login")) << refused.problem;
    }
    libssh2_exit();
    EXPECT_FALSE (options.knownHostsFile.exists());
}

TEST_F (ZantorSftp, TheNextTaskConnectsOnceTheSwitcherCanBeReachedAndARefusalIsTold)
{
    // The switcher's SSH is not up yet when the client starts.
    store->kill();
    client->addTask ({{}, remote ("Early"), ZantorSFTPClient::createFolder});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return failed.size() == 1; }));

    ASSERT_TRUE (store->setPublicKeyLogin (true)); // up now, on the same port
    client->addTask ({{}, remote ("Up"), ZantorSFTPClient::createFolder});
    ASSERT_TRUE (cycleUntil ([&]
                             { return succeeded.size() == 1; }));
    EXPECT_TRUE (show ("Up").isDirectory());
    EXPECT_TRUE (client->connectionProblem.get().isEmpty());

    // The switcher comes back with another host key: refused, and the user is told what to do.
    ASSERT_TRUE (store->changeHostKey());
    client->addTask ({{}, remote ("Changed"), ZantorSFTPClient::createFolder});
    ASSERT_TRUE (cycleUntil ([&]
                             { return client->connectionProblem.get().contains ("host key differs"); }));
    EXPECT_TRUE (client->connectionProblem.get().contains ("ZantorKnownHosts"));
    ASSERT_TRUE (cycleUntil ([&]
                             { return failed.size() == 2 && client->hasPendingTasks() == 0; }));
    EXPECT_FALSE (show ("Changed").exists());

    // Once the user removed the old key, the next task connects and records the new one.
    ASSERT_TRUE (work.dir.getChildFile ("ZantorKnownHosts").deleteFile());
    client->addTask ({{}, remote ("Trusted"), ZantorSFTPClient::createFolder});
    ASSERT_TRUE (cycleUntil ([&]
                             { return succeeded.size() == 2; }));
    EXPECT_TRUE (show ("Trusted").isDirectory());
    EXPECT_TRUE (client->connectionProblem.get().isEmpty());
    EXPECT_TRUE (work.dir.getChildFile ("ZantorKnownHosts").existsAsFile());
}

TEST_F (ZantorSftp, TheConnectionATaskMadeOnceTheSwitcherCameBackIsKeptForTheNextTasks)
{
    // The store's sessions serving each task, seen from the worker as the task ends.
    std::mutex lock;
    std::map<juce::String, juce::Array<int>> sessionsOf;
    client->afterTask = [&] (const Task& task)
    {
        const auto sessions = store->getSessionProcesses();
        const std::lock_guard<std::mutex> guard (lock);
        sessionsOf[task.second] = sessions;
    };
    store->kill();
    client->addTask ({{}, remote ("Early"), ZantorSFTPClient::createFolder});
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return failed.size() == 1; }));

    ASSERT_TRUE (store->restart());
    client->addTask ({{}, remote ("Up"), ZantorSFTPClient::createFolder});
    ASSERT_TRUE (cycleUntil ([&]
                             { return succeeded.size() == 1; }));
    client->addTask ({{}, remote ("Next"), ZantorSFTPClient::createFolder});
    ASSERT_TRUE (cycleUntil ([&]
                             { return succeeded.size() == 2; }));

    const std::lock_guard<std::mutex> guard (lock);
    EXPECT_FALSE (sessionsOf[remote ("Up")].isEmpty());
    EXPECT_EQ (sessionsOf[remote ("Next")], sessionsOf[remote ("Up")]) << "the connection made for the first task was dropped and made again";
}

TEST_F (ZantorSftp, NoPublicKeyLoginBadHostsAndExposedKeysGiveNoConnection)
{
    juce::String error;
    const auto key = readPrivateKeyFile (store->getPrivateKeyFile(), error);
    SshConnectionOptions options;
    options.port = store->getPort();
    options.knownHostsFile = work.dir.getChildFile ("hosts");
    libssh2_init (0);
    {
        Ssh2ScopedConnection byName ("localhost", key, store->getAccount(), options);
        EXPECT_FALSE (byName.connected);
        EXPECT_EQ (byName.socket, -1);
        Ssh2ScopedConnection wrongKey ("127.0.0.1", "not a key", store->getAccount(), options);
        EXPECT_FALSE (wrongKey.connected);
    }
    ASSERT_TRUE (store->setPublicKeyLogin (false));
    {
        Ssh2ScopedConnection refused ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_FALSE (refused.connected);
    }
    libssh2_exit();

    // A key file others may read is refused, as ssh refuses it.
    const auto exposed = work.dir.getChildFile ("exposed_key");
    store->getPrivateKeyFile().copyFileTo (exposed);
    ::chmod (exposed.getFullPathName().toRawUTF8(), 0644);
    EXPECT_TRUE (readPrivateKeyFile (exposed, error).isEmpty());
    EXPECT_TRUE (error.contains ("may be read by others"));
    EXPECT_FALSE (error.contains ("PRIVATE KEY"));
}

// sshd takes a chroot only below folders of root's that no one else may write: a home in
// the shared temporary folder still gives a store whose sessions open, and it leaves nothing.
TEST (SwitcherFileStoreHome, AHomeInAFolderOthersMayWriteStillGivesAStoreThatServesSessions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "sshd needs root for its chroot and privilege separation";
    const testing_support::TempDirectory home{"corvane-home"};
    struct stat shared
    {
    };
    ASSERT_EQ (::stat (home.dir.getParentDirectory().getFullPathName().toRawUTF8(), &shared), 0);
    ASSERT_NE (shared.st_mode & 002, 0u) << "the temporary folder may be written by anyone";
    const auto* previous = std::getenv ("HOME");
    const std::string before = previous != nullptr ? previous : "";
    ::setenv ("HOME", home.dir.getFullPathName().toRawUTF8(), 1);
    auto store = std::make_unique<SwitcherFileStore>();
    if (previous != nullptr)
        ::setenv ("HOME", before.c_str(), 1);
    else
        ::unsetenv ("HOME");
    ASSERT_TRUE (store->isRunning()) << store->getProblem();

    juce::String error;
    const auto key = readPrivateKeyFile (store->getPrivateKeyFile(), error);
    SshConnectionOptions options;
    options.port = store->getPort();
    options.knownHostsFile = home.dir.getChildFile ("hosts");
    libssh2_init (0);
    {
        Ssh2ScopedConnection session ("127.0.0.1", key, store->getAccount(), options);
        EXPECT_TRUE (session.connected) << session.problem;
        EXPECT_NE (session.sftp, nullptr);
        const auto folder = (store->defaultShowFolder() + "/Arrived").toStdString();
        EXPECT_EQ (libssh2_sftp_mkdir_ex (session.sftp, folder.c_str(), (unsigned int)folder.size(), 0755), 0);
    }
    libssh2_exit();
    EXPECT_TRUE (store->local (store->defaultShowFolder() + "/Arrived").isDirectory());

    const auto storeFolder = store->getPrivateKeyFile().getParentDirectory();
    store.reset();
    EXPECT_FALSE (storeFolder.exists()) << "the store's folder goes with it";
}

// A process killed while its store ran (a time-out, a benchmark stopped) leaves its sshd
// and its folder: the next store ends that sshd and removes the folder, and leaves alone the
// store of a process that still runs.
TEST (SwitcherFileStoreLeftovers, TheNextStoreEndsTheSshdAndRemovesTheFolderOfAStoreWhoseProcessEnded)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "sshd needs root for its chroot and privilege separation";
    const auto running = std::make_unique<SwitcherFileStore>();
    ASSERT_TRUE (running->isRunning()) << running->getProblem();
    const auto runningFolder = running->getPrivateKeyFile().getParentDirectory();

    // A store folder named after a process of the test's, served by an sshd of its own; once
    // that process has ended, it is what a killed one leaves (until then the stores of other
    // test processes leave it alone too).
    emulators::LocalPeer owner;
    ASSERT_TRUE (owner.start ({"/bin/sleep", "300"}));
    const auto ownerPid = owner.getProcessId();
    const auto left = runningFolder.getSiblingFile ("corvane-filestore-" + juce::String (ownerPid) + "-left");
    ASSERT_TRUE (left.createDirectory());
    for (const auto* name : {"host_ed25519", "authorized_keys"})
        ASSERT_TRUE (runningFolder.getChildFile (name).copyFileTo (left.getChildFile (name)));
    ::chmod (left.getChildFile ("host_ed25519").getFullPathName().toRawUTF8(), 0600);
    ASSERT_TRUE (left.getChildFile ("root").createDirectory());
    ASSERT_TRUE (left.getChildFile ("sshd_config")
                     .replaceWithText (runningFolder.getChildFile ("sshd_config").loadFileAsString().replace (runningFolder.getFullPathName(), left.getFullPathName())));
    emulators::LocalPeer leftSshd;
    ASSERT_TRUE (leftSshd.start ({"/usr/sbin/sshd", "-D", "-e", "-p", "{port}", "-f", left.getChildFile ("sshd_config").getFullPathName()}));
    ASSERT_TRUE (leftSshd.waitUntilListening (10000)) << leftSshd.getOutput();

    // A session it served stopped (as a test pausing the store left it), its client gone.
    juce::Array<int> session;
    {
        juce::String error;
        SshConnectionOptions options;
        options.port = leftSshd.getPort();
        options.knownHostsFile = left.getSiblingFile (left.getFileName() + "-hosts");
        libssh2_init (0);
        {
            Ssh2ScopedConnection connection ("127.0.0.1", readPrivateKeyFile (running->getPrivateKeyFile(), error), running->getAccount(), options);
            EXPECT_TRUE (connection.connected) << connection.problem;
            // Below the listener: the privileged half, and below it the chrooted one.
            session.add (leftSshd.getProcessId());
            for (int i = 0; i < session.size(); ++i)
                for (const auto& child : juce::StringArray::fromTokens (juce::File ("/proc/" + juce::String (session[i]) + "/task/" + juce::String (session[i]) + "/children").loadFileAsString(), " ", ""))
                    if (child.getIntValue() > 0)
                        session.addIfNotAlreadyThere (child.getIntValue());
            session.remove (0);
            EXPECT_EQ (session.size(), 2);
            for (const auto pid : session)
                ::kill (pid, SIGSTOP);
            // Its client is gone as a killed process's is: the socket closed, no goodbye.
            ::shutdown (connection.socket, SHUT_RDWR);
        }
        libssh2_exit();
        options.knownHostsFile.deleteFile();
    }
    owner.stop();

    const auto next = std::make_unique<SwitcherFileStore>();
    ASSERT_TRUE (next->isRunning()) << next->getProblem();
    EXPECT_TRUE (leftSshd.waitUntilEnded (10000)) << "the ended store's sshd was ended";
    for (const auto pid : session)
    {
        // Killed, it is no child of this process's to be waited for: gone, or a zombie.
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat");
        const auto ended = testing_support::runMessageLoopUntil ([&]
                                                                 { const auto text = stat.loadFileAsString();
                                                                   return text.isEmpty() || text.fromLastOccurrenceOf (")", false, false).trim().startsWith ("Z"); },
                                                                 10000);
        EXPECT_TRUE (ended) << "the stopped session " << pid << " was ended";
        if (!ended)
            ::kill (pid, SIGKILL); // the test's own: it leaves nothing behind
    }
    EXPECT_FALSE (left.exists()) << "the ended store's folder was removed";
    EXPECT_TRUE (running->isRunning()) << "a store whose process runs is left alone";
    EXPECT_TRUE (runningFolder.isDirectory());
    EXPECT_TRUE (next->getPrivateKeyFile().getParentDirectory().getFileName().startsWith ("corvane-filestore-" + juce::String (::getpid()) + "-"));
}

TEST (ZantorSftpTexts, TaskErrorsNameThePathWithinTheShow)
{
    const juce::String folder ("/home/z/Documents/Velk/ZANTOR/ZantorShows/Default");
    EXPECT_EQ (ZantorSFTPClient::describeTaskError ({"/tmp/a.mp4", folder + "/a.mp4", 2}, folder), "Error  downloading media:\n /a.mp4");
    EXPECT_EQ (ZantorSFTPClient::describeTaskError ({"/tmp/a.mp4", folder + "/a.tmp", 3}, folder), "Error  uploading media:\n /tmp/a.mp4");
    EXPECT_EQ (ZantorSFTPClient::describeTaskError ({folder + "/a.mp4", folder + "/", 4}, folder), "Error  deleting media:\n /a.mp4");
    EXPECT_EQ (ZantorSFTPClient::describeTaskError ({{}, {}, 8}, folder), "Error ");
}

TEST_F (ZantorSftp, ExportingAShowCopiesItsMediaLogoAndShowFileSideBySide)
{
    for (const auto* name : {"clip.mp4", "still.png", "song.wav", "notes.txt"})
        show (name).replaceWithText (name);
    show ("logos").createDirectory();
    show ("logos/logo.png").replaceWithText ("logo");
    const auto remoteShow = store->local (client->getShowsFolder() + "morning.zantorx");
    ASSERT_TRUE (remoteShow.replaceWithText ("<ZantorShow stream_key=\"k\"/>"));

    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return client->items.size() == 5; }));
    const auto out = work.dir.getChildFile ("export");
    ASSERT_TRUE (out.createDirectory());
    EXPECT_TRUE (client->downloadShow (out.getFullPathName(), "morning.zantorx", "Morning", "logo.png"));
    // The tasks start as soon as they are queued: what they did is counted once all ended.
    ASSERT_TRUE (cycleUntil ([&]
                             { return outcomes() == 5 && client->hasPendingTasks() == 0; }));
    EXPECT_TRUE (failed.empty());
    EXPECT_EQ (succeeded.size(), 5u);

    juce::StringArray names;
    for (const auto& file : out.findChildFiles (juce::File::findFiles, true))
        names.add (file.getRelativePathFrom (out));
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "Morning.zantorx,clip.mp4,logos/logo.png,song.wav,still.png");
    EXPECT_EQ (out.getChildFile ("Morning.zantorx").loadFileAsString(), "<ZantorShow stream_key=\"k\"/>");
    // The local copy holds the stream keys: its owner's alone.
    struct stat info
    {
    };
    ASSERT_EQ (::stat (out.getChildFile ("Morning.zantorx").getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

TEST_F (ZantorSftp, AnExportKeepsNamesFromTheSwitcherInTheirFolders)
{
    const auto out = work.dir.getChildFile ("export");
    struct Case
    {
        const char* showFile;
        const char* showName;
        const char* logo;
        int tasks;
    };
    const Case cases[] = {
        {"morning.zantorx", "Morning", "logo.png", 2},
        {"../../etc/passwd", "Morning", "", 0},
        {"morning.zantorx", "../../outside", "", 0},
        {"morning.zantorx", "a/b", "", 0},
        {"morning.zantorx", "..", "..", 1}, // "...zantorx" is one name, in the folder
        {"", "", "../logo.png", 0},
        {"morning.zantorx", "Morning", "x/../../logo.png", 1},
    };
    for (const auto& k : cases)
    {
        ZantorSFTPClient idle;
        idle.showFolder.set (store->defaultShowFolder());
        EXPECT_TRUE (idle.downloadShow (out.getFullPathName(), k.showFile, k.showName, k.logo));
        EXPECT_EQ (idle.hasPendingTasks(), k.tasks) << k.showFile << " " << k.showName << " " << k.logo;
    }
    EXPECT_FALSE (work.dir.getChildFile ("outside.zantorx").exists());
}

//==============================================================================
// The link rides through a pause of the switcher's file server; only a silence as long as
// the dead-link time ends a try, and the next try (or task) has a fresh connection.

TEST_F (ZantorSftp, ADownloadRidesThroughPausesOfTheFileServerOnItsOwnConnection)
{
    writePattern (show ("big.bin"), 256);
    const auto local = work.dir.getChildFile ("big.bin");
    client->addTask ({local.getFullPathName(), remote ("big.bin"), ZantorSFTPClient::download});
    client->enabled.set (true);
    juce::Array<int> sessions;
    for (const int pauseMs : {1000, 5000})
    {
        const auto before = bytesWrittenIn (work.dir, "*big*");
        ASSERT_TRUE (settles ([&]
                              { return bytesWrittenIn (work.dir, "*big*") > before || outcomes() > 0; }));
        // Stopped the moment bytes came, and only then looked at: the download cannot end
        // between the look and the pause (a store left stopped is let go in TearDown). The
        // listener is stopped too: a second connection made during the pause would fetch
        // the file on its own meanwhile.
        store->freeze (true);
        sessions = store->getSessionProcesses();
        const auto written = bytesWrittenIn (work.dir, "*big*");
        ASSERT_FALSE (local.exists()) << "the download ended before the pause of " << pauseMs << " ms";
        ASSERT_EQ (outcomes(), 0u) << "the download ended before the pause of " << pauseMs << " ms"
                                   << (failed.empty() ? juce::String() : ": " + failed.front().reason);
        ASSERT_LT (written, juce::int64 (256) << 20) << "the download was written whole before the pause of " << pauseMs << " ms";
        juce::Thread::sleep (pauseMs); // the pause is what is tested
        store->thaw();
    }
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);
    EXPECT_TRUE (local.hasIdenticalContentTo (show ("big.bin")));
    // No connection is new: the download's second one ends with it (its sshd processes a
    // moment after the client let it go).
    const auto onlyThoseOfThePause = [&]
    {
        for (const auto pid : store->getSessionProcesses())
            if (!sessions.contains (pid))
                return false;
        return true;
    };
    EXPECT_TRUE (settles (onlyThoseOfThePause, 10000)) << "a pause is waited out on the same connection";
}

TEST_F (ZantorSftp, AShowImportRidesThroughPausesOfTheFileServer)
{
    // A show import's steps as one operation: the files go up into a staging folder, then
    // take their names in the show folder.
    const auto staging = remote (".show-import");
    juce::Array<juce::File> parts;
    for (int i = 0; i < 4; ++i)
    {
        parts.add (work.dir.getChildFile ("part" + juce::String (i) + ".mp4"));
        writePattern (parts.getLast(), 64);
    }
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return !client->loading.get(); }));
    {
        const ZantorSFTPClient::QueuedBy importing (*client, this);
        for (const auto& part : parts) // last in, first out: the renames run last
            client->addTask ({staging + "/" + part.getFileName(), remote (part.getFileName()), ZantorSFTPClient::replaceFile});
        for (const auto& part : parts)
            client->addTask ({part.getFullPathName(), staging + "/" + part.getFileName(), ZantorSFTPClient::upload});
        client->addTask ({{}, staging, ZantorSFTPClient::createFolder});
    }
    const auto stagedBytes = [&]
    { return bytesWrittenIn (show (".show-import"), "*"); };
    for (const int pauseMs : {1000, 5000})
    {
        const auto before = stagedBytes();
        ASSERT_TRUE (settles ([&]
                              { return stagedBytes() > before || !failed.empty(); }));
        store->freeze (true); // the listener too, as for a download
        const auto staged = stagedBytes();
        ASSERT_LT (staged, 256 << 20) << "the uploads ended before the pause of " << pauseMs << " ms";
        juce::Thread::sleep (pauseMs); // the pause is what is tested
        store->thaw();
    }
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 9; }));
    EXPECT_TRUE (failed.empty()) << ZantorSFTPClient::describeTaskError (failed.at (0), store->defaultShowFolder());
    for (const auto& part : parts)
        EXPECT_TRUE (part.hasIdenticalContentTo (show (part.getFileName()))) << part.getFileName();
}

TEST_F (ZantorSftp, ASilenceOfTheDeadLinkTimeEndsTheTryAndTheRetryHasAFreshConnection)
{
    makeClient ([] (SftpClientSettings& s)
                { s.deadLinkMs = 1000; });
    writePattern (show ("big.bin"), 256);
    const auto local = work.dir.getChildFile ("big.bin");
    client->addTask ({local.getFullPathName(), remote ("big.bin"), ZantorSFTPClient::download});
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return bytesArrivedIn (work.dir, "*big*") > 0 || outcomes() > 0; }));
    ASSERT_EQ (outcomes(), 0u) << "the download ended before the switcher went quiet";

    // The session stays silent for good; the server still takes new connections.
    store->freeze (false);
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 1; }));
    ASSERT_EQ (succeeded.size(), 1u);
    EXPECT_TRUE (local.hasIdenticalContentTo (show ("big.bin")));
}

TEST_F (ZantorSftp, ASwitcherSilentLongerThanTheDeadLinkTimeFailsTheTaskWithItsReasonAndTheNextConnectsAfresh)
{
    makeClient ([] (SftpClientSettings& s)
                { s.deadLinkMs = 1000; });
    writePattern (show ("big.bin"), 256);
    const auto local = work.dir.getChildFile ("big.bin");
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return !client->loading.get(); }));
    // The client's own connections (a download adds one of its own for a while).
    const auto sessions = store->getSessionProcesses();
    client->addTask ({local.getFullPathName(), remote ("big.bin"), ZantorSFTPClient::download});
    ASSERT_TRUE (settles ([&]
                          { return bytesArrivedIn (work.dir, "*big*") > 0 || outcomes() > 0; }));
    ASSERT_EQ (outcomes(), 0u) << "the download ended before the switcher went quiet";

    // The whole server is stopped: the sessions are silent and new ones are never answered.
    store->freeze (true);
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 1; }));
    store->thaw();
    ASSERT_EQ (failed.size(), 1u);
    EXPECT_EQ (failed[0].reason, ZantorSFTPClient::silentLinkText (1000));
    EXPECT_TRUE (ZantorSFTPClient::describeTaskError (failed[0], store->defaultShowFolder()).endsWith ("/big.bin\n" + ZantorSFTPClient::silentLinkText (1000)));
    EXPECT_FALSE (local.exists());
    EXPECT_TRUE (filesIn (work.dir, "*big*").isEmpty()) << "nor is a part of it left";

    client->addTask ({{}, remote ("After"), ZantorSFTPClient::createFolder});
    ASSERT_TRUE (settles ([&]
                          { return succeeded.size() == 1; }));
    EXPECT_TRUE (show ("After").isDirectory());
    // The silent session was closed, and another serves the client in its place.
    EXPECT_TRUE (settles ([&]
                          {
                              const auto now = store->getSessionProcesses();
                              return now.size() == sessions.size() && now != sessions; }));
}

//==============================================================================
// Queued tasks run one after another at once; only the listing keeps its one-second pace
// (the fixture's clock is never stepped here).

TEST_F (ZantorSftp, QueuedTasksRunBackToBackWithoutWaitingForTheListing)
{
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return !client->loading.get(); }));
    {
        const ZantorSFTPClient::QueuedBy steps (*client, this);
        for (int i = 0; i < 6; ++i)
            client->addTask ({{}, remote ("step" + juce::String (i)), ZantorSFTPClient::createFolder});
    }
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 6; }));
    EXPECT_TRUE (failed.empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (show ("step" + juce::String (i)).isDirectory()) << i;
}

TEST_F (ZantorSftp, ATaskCountsAsPendingUntilItsOutcomeIsTold)
{
    // Callers run their next step once nothing is pending: with the next task already
    // running when an outcome is told, it must still count.
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return !client->loading.get(); }));
    std::vector<int> pendingSeen;
    c.emplace_back (client->taskSucceeded.connect ([&] (Task)
                                                   { pendingSeen.push_back (client->pendingTasksOf (this)); }));
    {
        const ZantorSFTPClient::QueuedBy steps (*client, this);
        for (int i = 0; i < 4; ++i)
            client->addTask ({{}, remote ("pending" + juce::String (i)), ZantorSFTPClient::createFolder});
    }
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 4; }));
    EXPECT_EQ (pendingSeen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ (client->hasPendingTasks(), 0);
}

TEST_F (ZantorSftp, UploadsBackToBackStillTakeNamesTheOnesBeforeThemLeftFree)
{
    const auto local = work.dir.getChildFile ("clip.mp4");
    local.replaceWithText ("clip");
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return !client->loading.get(); }));
    for (int i = 0; i < 3; ++i)
        client->uploadFileUnique (local.getFullPathName());
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 3; }));
    EXPECT_TRUE (failed.empty());
    for (const auto* name : {"clip.mp4", "clip (1).mp4", "clip (2).mp4"})
        EXPECT_EQ (show (name).loadFileAsString(), "clip") << name;
}

//==============================================================================
// A large download is fetched over two connections at once, into one file: it arrives
// byte for byte whatever becomes of the second connection.

TEST_F (ZantorSftp, ALargeDownloadOverTwoConnectionsArrivesByteForByte)
{
    for (const int mebibytes : {16, 64})
    {
        const auto name = "two" + juce::String (mebibytes) + ".bin";
        writePattern (show (name), mebibytes);
        // Not a whole number of blocks: the last range ends mid-block.
        {
            juce::FileOutputStream tail (show (name));
            tail.writeText ("tail", false, false, nullptr);
        }
        client->addTask ({work.dir.getChildFile (name).getFullPathName(), remote (name), ZantorSFTPClient::download});
    }
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 2; }));
    EXPECT_EQ (succeeded.size(), 2u);
    for (const int mebibytes : {16, 64})
    {
        const auto name = "two" + juce::String (mebibytes) + ".bin";
        EXPECT_TRUE (work.dir.getChildFile (name).hasIdenticalContentTo (show (name))) << name;
    }
    EXPECT_EQ (filesIn (work.dir, "*two*").size(), 2) << "no part is left beside them";
}

TEST_F (ZantorSftp, ADownloadWhoseSecondConnectionIsNotTakenArrivesOverTheFirstAlone)
{
    // The store stops taking connections once the client's are made: the second one is
    // refused, or it is never answered.
    for (const bool refused : {true, false})
    {
        SCOPED_TRACE (refused ? "refused" : "never answered");
        store = std::make_unique<SwitcherFileStore>();
        ASSERT_TRUE (store->isRunning());
        makeClient();
        failed.clear();
        succeeded.clear();
        writePattern (show ("alone.bin"), 64);
        client->enabled.set (true);
        ASSERT_TRUE (settles ([&]
                              { return !client->loading.get(); }));
        store->stopAccepting (refused);
        const auto local = work.dir.getChildFile (refused ? "refused.bin" : "unanswered.bin");
        client->addTask ({local.getFullPathName(), remote ("alone.bin"), ZantorSFTPClient::download});
        ASSERT_TRUE (settles ([&]
                              { return outcomes() == 1; }));
        EXPECT_EQ (succeeded.size(), 1u);
        EXPECT_TRUE (local.hasIdenticalContentTo (show ("alone.bin")));
        client.reset();
        store->thaw();
    }
}

TEST_F (ZantorSftp, ADownloadWhoseSecondConnectionsServerStopsOrDiesArrivesWhole)
{
    // The sshd processes of the second connection only are stopped for good, or killed,
    // while it fetches its part; the first connection fetches what it left.
    for (const bool killed : {false, true})
    {
        SCOPED_TRACE (killed ? "killed" : "stopped");
        store = std::make_unique<SwitcherFileStore>();
        ASSERT_TRUE (store->isRunning());
        makeClient();
        failed.clear();
        succeeded.clear();
        writePattern (show ("parts.bin"), 256);
        client->enabled.set (true);
        ASSERT_TRUE (settles ([&]
                              { return !client->loading.get(); }));
        const auto before = store->getSessionProcesses();
        const auto local = work.dir.getChildFile (killed ? "killed.bin" : "stopped.bin");
        client->addTask ({local.getFullPathName(), remote ("parts.bin"), ZantorSFTPClient::download});
        // The second connection has written its first block once the file reaches past
        // its middle (the first one starts at its beginning).
        ASSERT_TRUE (settles ([&]
                              { return bytesArrivedIn (work.dir, "*" + local.getFileNameWithoutExtension() + "*") > (128 << 20) || outcomes() > 0; }));
        if (outcomes() > 0)
            GTEST_SKIP() << "the download ended before its second connection could be cut off";
        juce::Array<int> second;
        for (auto pid : store->getSessionProcesses())
            if (!before.contains (pid))
                second.add (pid);
        ASSERT_FALSE (second.isEmpty());
        if (killed)
            for (auto pid : second)
                ::kill (pid, SIGKILL);
        else
            store->freezeProcesses (second);
        ASSERT_TRUE (settles ([&]
                              { return outcomes() == 1; }));
        EXPECT_EQ (succeeded.size(), 1u);
        EXPECT_TRUE (local.hasIdenticalContentTo (show ("parts.bin")));
        EXPECT_EQ (filesIn (work.dir, "*" + local.getFileNameWithoutExtension() + "*").size(), 1) << "no part is left beside it";
        client.reset();
        store->thaw();
    }
}

//==============================================================================
// A large upload is sent over two connections at once, into one remote file: it lands
// byte for byte on the store's disk whatever becomes of the second connection.

TEST_F (ZantorSftp, ALargeUploadOverTwoConnectionsLandsByteForByte)
{
    for (const int mebibytes : {16, 64})
    {
        const auto local = work.dir.getChildFile ("up" + juce::String (mebibytes) + ".bin");
        writePattern (local, mebibytes);
        // Not a whole number of blocks: the last range ends mid-block.
        {
            juce::FileOutputStream tail (local);
            tail.writeText ("tail", false, false, nullptr);
        }
        client->addTask ({local.getFullPathName(), remote (local.getFileNameWithoutExtension() + ".tmp"), ZantorSFTPClient::upload});
    }
    client->enabled.set (true);
    ASSERT_TRUE (settles ([&]
                          { return outcomes() == 2; }));
    EXPECT_EQ (succeeded.size(), 2u);
    for (const int mebibytes : {16, 64})
    {
        const auto name = "up" + juce::String (mebibytes) + ".bin";
        EXPECT_TRUE (show (name).hasIdenticalContentTo (work.dir.getChildFile (name))) << name;
        EXPECT_FALSE (show ("up" + juce::String (mebibytes) + ".tmp").exists()) << name;
    }
}

TEST_F (ZantorSftp, AnUploadWhoseSecondConnectionIsNotTakenLandsOverTheFirstAlone)
{
    // The store stops taking connections once the client's are made: the second one is
    // refused, or it is never answered.
    for (const bool refused : {true, false})
    {
        SCOPED_TRACE (refused ? "refused" : "never answered");
        store = std::make_unique<SwitcherFileStore>();
        ASSERT_TRUE (store->isRunning());
        makeClient();
        failed.clear();
        succeeded.clear();
        const auto local = work.dir.getChildFile (refused ? "refused.bin" : "unanswered.bin");
        writePattern (local, 64);
        client->enabled.set (true);
        ASSERT_TRUE (settles ([&]
                              { return !client->loading.get(); }));
        store->stopAccepting (refused);
        client->addTask ({local.getFullPathName(), remote ("alone.tmp"), ZantorSFTPClient::upload});
        ASSERT_TRUE (settles ([&]
                              { return outcomes() == 1; }));
        EXPECT_EQ (succeeded.size(), 1u);
        EXPECT_TRUE (show ("alone.bin").hasIdenticalContentTo (local));
        client.reset();
        store->thaw();
    }
}

TEST_F (ZantorSftp, AnUploadWhoseSecondConnectionsServerStopsOrDiesLandsWhole)
{
    // The sshd processes of the second connection only are stopped for good, or killed,
    // while it sends its part; the first connection sends what it left.
    for (const bool killed : {false, true})
    {
        SCOPED_TRACE (killed ? "killed" : "stopped");
        store = std::make_unique<SwitcherFileStore>();
        ASSERT_TRUE (store->isRunning());
        makeClient();
        failed.clear();
        succeeded.clear();
        const auto local = work.dir.getChildFile ("parts.bin");
        writePattern (local, 256);
        client->enabled.set (true);
        ASSERT_TRUE (settles ([&]
                              { return !client->loading.get(); }));
        const auto before = store->getSessionProcesses();
        client->addTask ({local.getFullPathName(), remote ("parts.tmp"), ZantorSFTPClient::upload});
        // The second connection has written its first block once the remote file reaches
        // past its middle (the first one starts at its beginning).
        ASSERT_TRUE (settles ([&]
                              { return show ("parts.tmp").getSize() > (128 << 20) || outcomes() > 0; }));
        if (outcomes() > 0)
            GTEST_SKIP() << "the upload ended before its second connection could be cut off";
        juce::Array<int> second;
        for (auto pid : store->getSessionProcesses())
            if (!before.contains (pid))
                second.add (pid);
        ASSERT_FALSE (second.isEmpty());
        if (killed)
            for (auto pid : second)
                ::kill (pid, SIGKILL);
        else
            store->freezeProcesses (second);
        ASSERT_TRUE (settles ([&]
                              { return outcomes() == 1; }));
        EXPECT_EQ (succeeded.size(), 1u);
        EXPECT_TRUE (show ("parts.bin").hasIdenticalContentTo (local));
        EXPECT_FALSE (show ("parts.tmp").exists());
        client.reset();
        store->thaw();
    }
}

//==============================================================================
// With the switcher's file store down, the client asks again as the remote-control link
// does: a few times at first, then at a slow pace, never in bursts.

namespace
{
/** A file store that is down: its port takes each connection and closes it at once. Notes
    when each came. Any thread. */
class ClosingTcpPeer
{
public:
    ClosingTcpPeer()
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t size = sizeof (address);
        if (listener < 0 || ::bind (listener, (sockaddr*)&address, sizeof (address)) != 0 || ::listen (listener, 16) != 0 || ::getsockname (listener, (sockaddr*)&address, &size) != 0)
            return;
        boundPort = ntohs (address.sin_port);
        worker = std::thread ([this]
                              {
                                  while (!stopping)
                                  {
                                      pollfd p{listener, POLLIN, 0};
                                      if (::poll (&p, 1, 20) <= 0)
                                          continue;
                                      const int fd = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);
                                      if (fd < 0)
                                          continue;
                                      {
                                          const std::lock_guard<std::mutex> guard (lock);
                                          times.push_back (juce::Time::getMillisecondCounterHiRes());
                                      }
                                      ::close (fd);
                                  } });
    }

    ~ClosingTcpPeer()
    {
        stopping = true;
        if (worker.joinable())
            worker.join();
        if (listener >= 0)
            ::close (listener);
    }

    int port() const { return boundPort; }
    /** When each connection came (the millisecond counter). */
    std::vector<double> arrivals() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return times;
    }

private:
    int listener = -1;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    std::vector<double> times;
    std::thread worker;
};
} // namespace

TEST (ZantorSftpBackOff, AStoreThatIsDownIsAskedAgainAsTheRemoteControlLinkDoes)
{
    ClosingTcpPeer down;
    ASSERT_NE (down.port(), 0);
    testing_support::TempDirectory work{"corvane-sftp-down"};
    SftpClientSettings settings;
    settings.port = down.port();
    settings.privateKeyFile = work.dir.getChildFile ("no-key");
    settings.knownHostsFile = work.dir.getChildFile ("ZantorKnownHosts");
    ZantorSFTPClient client (settings, Clock::system());
    client.host.set ("127.0.0.1");
    client.user.set ("show");
    client.showFolder.set ("/home/show/Documents/Velk/ZANTOR/ZantorShows/Default");
    client.enabled.set (true);

    // The time is what is tested: attempts are due after 0.5 s, 1 s, then every 2 s.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return juce::Time::getMillisecondCounterHiRes() - start >= 6000.0; },
                                                       7000));
    const auto arrivals = down.arrivals();
    client.enabled.set (false);

    const auto delays = defaultRelinkDelaysMs();
    ASSERT_GE (arrivals.size(), 3u) << "the client gave up asking";
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_GE (arrivals[i] - arrivals[i - 1], delays[std::min (i - 1, delays.size() - 1)] - 2.0) << "attempt " << i << " came in a burst";
    // At 0, 0.5, 1.5, 3.5 and 5.5 s: five in six seconds, and one every 2 s from then on
    // (31 in a minute), where a connection a second made 60 or more.
    EXPECT_LE (arrivals.size(), 5u);
}
