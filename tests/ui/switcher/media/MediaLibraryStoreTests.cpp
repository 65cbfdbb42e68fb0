/*
 * Runs the media library panel end to end against a live file store: files are written into the
 * show folder or dropped on the panel, and the tests look at the panel, the dialogue, the transfer
 * overlay and the store's folder on disk. The fixture records task outcomes, titles and progress
 * through signal connections while the tests run. Results arrive through the client's listings and
 * tasks, so nearly every check follows a bounded wait that delivers them. Tests that need a task
 * not to have happened wait for whole client cycles instead of a fixed time.
 */
#include "MediaLibraryRig.h"

#include "AudioPeers.h"
#include "ui/switcher/settings/ZantorLogo.h"

#include <gtest/gtest.h>

namespace
{
using switcher_testing::MediaLibraryStoreFixture;
using Task = ZantorSFTPClient::Task;

struct MediaLibraryStoreTest : MediaLibraryStoreFixture
{
    std::vector<Task> succeeded, failed;
    juce::StringArray titles;
    std::vector<float> progressSeen;
    // A scoped connection disconnects when it is destroyed, so clearing this vector ends all the
    // recording.
    std::vector<sigslot::scoped_connection> watches;

    void SetUp() override
    {
        MediaLibraryStoreFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // asked for again here. Without a local sshd the panel was never built, and the lines
        // below would use a null pointer.
        if (HasFatalFailure() || IsSkipped())
            return;
        watches.emplace_back (client().taskSucceeded.connect ([this] (const Task& t)
                                                              { succeeded.push_back (t); }));
        watches.emplace_back (client().taskFailed.connect ([this] (const Task& t)
                                                           { failed.push_back (t); }));
        auto& overlay = panel->getTransferOverlay();
        // Every title the overlay shows, the empty one of a delete included.
        watches.emplace_back (overlay.title.changed.connect ([this] (const juce::String& t)
                                                             { titles.addIfNotAlreadyThere (t); }));
        // Reads the title at the moment the overlay appears, so one that was already standing is
        // recorded even if no title change is signalled for this transfer.
        watches.emplace_back (overlay.active.changed.connect ([this, &overlay] (bool shown)
                                                              {
                                                                  if (shown)
                                                                      titles.addIfNotAlreadyThere (overlay.title.get()); }));
        watches.emplace_back (overlay.progress.changed.connect ([this] (float p)
                                                                { progressSeen.push_back (p); }));
    }

    void TearDown() override
    {
        // The connections go before the base teardown, which destroys the panel and with it the
        // overlay that three of them listen to.
        watches.clear();
        MediaLibraryStoreFixture::TearDown();
    }

    // Gives false on a timeout instead of failing the test, so the caller decides: tests wrap it
    // in ASSERT_TRUE and waitForAWholeCycle passes the result on.
    bool waitForItem (const juce::String& fullName, int timeoutMs = 10000)
    {
        return rig->waitFor ([&]
                             { return panel->findItem (fullName) != nullptr; },
                             timeoutMs);
    }

    /** Waits (bounded) until the client has gone through a whole cycle that began after the
        call: a file put on the server now is listed at the start of a cycle, and a second one,
        put there once the first shows, at the start of a later one. A cycle runs the newest
        queued task after its listing, so a task queued before the call has run by then and
        what it posted has been delivered. */
    bool waitForAWholeCycle()
    {
        for (int step = 0; step < 2; ++step)
        {
            // The second mark is written only after the first has shown in the panel; written
            // together, both could be found by one and the same listing.
            const auto name = "cycle mark " + juce::String (++cycleMarks) + ".png";
            if (!writePng (show (name), 8, 8) || !waitForItem (name))
                return false;
        }
        return testing_support::deliverPostedMessages();
    }

    // Counts on across calls so that each mark gets a new name: the first call in a test writes
    // marks 1 and 2, the next one 3 and 4. A reused name would still be listed from before, and
    // the wait would end at once without proving a cycle.
    int cycleMarks = 0;

    // Makes a real H.264 file of five frames (0.2 s at 25 per second), which is quick to encode
    // and upload. False when ffmpeg cannot do it, for example because it lacks libx264; the caller
    // then skips.
    static bool makeVideo (const juce::File& file)
    {
        return testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=25:duration=0.2", "-c:v",
                                          "libx264", "-pix_fmt", "yuv420p", file.getFullPathName()},
                                         60000)
            .ok();
    }

    // One second of a 440 Hz tone. MP3 is the kind that must be converted before its upload, so
    // this file drives the extra conversion task.
    static bool makeMp3 (const juce::File& file)
    {
        return testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=44100", "-c:a",
                                          "libmp3lame", file.getFullPathName()},
                                         60000)
            .ok();
    }
};
} // namespace

TEST_F (MediaLibraryStoreTest, AFileAddedOnTheServerAppearsAndItsThumbnailReplacesIt)
{
    ASSERT_TRUE (writePng (show ("arrived.png"), 64, 36));
    ASSERT_TRUE (waitForItem ("arrived.png"));
    auto* first = panel->findItem ("arrived.png");
    EXPECT_TRUE (first->hasPlaceholderIcon());

    // The thumbnail belongs to its picture by place and name: the folder "thumbnail" in the show
    // folder, and the full file name, extension included, followed by "_small.png".
    ASSERT_TRUE (show ("thumbnail").createDirectory());
    ASSERT_TRUE (writePng (show ("thumbnail/arrived.png_small.png"), 32, 18));
    ASSERT_TRUE (rig->waitFor ([&]
                               {
                                   // Looked up again on every poll, because a new listing may
                                   // replace the item component. For the same reason the pointer
                                   // taken before the thumbnail arrived is not used from here on.
                                   auto* now = panel->findItem ("arrived.png");
                                   return now != nullptr && now->getThumbnail().isVisible(); },
                               15000));
    // Still a single entry: neither the thumbnail folder nor the picture in it is listed as media.
    EXPECT_EQ (panel->getItemNames(), juce::StringArray{"arrived.png"});
    EXPECT_EQ (panel->findItem ("arrived.png")->getBounds(), juce::Rectangle<int> (0, 0, 212, 58));
}

TEST_F (MediaLibraryStoreTest, DroppedAndChosenMediaArriveInTheShowFolder)
{
    const auto png = work.dir.getChildFile ("picture.png");
    const auto mp4 = work.dir.getChildFile ("clip.mp4");
    const auto wav = work.dir.getChildFile ("voice.wav");
    const auto bwf = work.dir.getChildFile ("take.bwf");
    const auto mp3 = work.dir.getChildFile ("tone.mp3");
    ASSERT_TRUE (writePng (png, 320, 180));
    ASSERT_TRUE (writeWav (wav, 1));
    ASSERT_TRUE (writeWav (bwf, 1));
    if (!makeVideo (mp4) || !makeMp3 (mp3))
        GTEST_SKIP() << "ffmpeg with libx264 and libmp3lame is needed";

    // Three files come in by drop and two through the chooser, without waiting in between, so both
    // ways in share the client's queue.
    panel->filesDropped ({png.getFullPathName(), mp4.getFullPathName(), wav.getFullPathName()}, 20, 300);
    // The probe answers with these files as if the user had picked them.
    chooser.files = {bwf, mp3};
    panel->getAddMediaButton().triggerClick();
    EXPECT_EQ (dialogueText(), "");

    // Five files make six tasks, since the MP3 takes two: its conversion and then the upload of
    // tone.wav. Failures count as well, so that a failed task ends the wait and is reported below
    // instead of running into the timeout.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return succeeded.size() + failed.size() >= 6; },
                               60000))
        << succeeded.size() << " done, " << failed.size() << " failed";
    EXPECT_TRUE (failed.empty());
    // Equal sizes show that the whole file arrived, not just that one of that name was created.
    // The converted file has no source to compare with, so only its existence is checked.
    EXPECT_EQ (show ("picture.png").getSize(), png.getSize());
    EXPECT_EQ (show ("clip.mp4").getSize(), mp4.getSize());
    EXPECT_EQ (show ("voice.wav").getSize(), wav.getSize());
    EXPECT_EQ (show ("take.bwf").getSize(), bwf.getSize());
    EXPECT_TRUE (show ("tone.wav").existsAsFile()) << "the MP3 arrives converted";
    EXPECT_FALSE (show ("tone.mp3").exists());

    for (const auto* title : {"Uploading picture.png", "Uploading clip.mp4", "Uploading voice.wav", "Uploading take.bwf", "Converting tone.mp3",
                              "Uploading tone.wav"})
        EXPECT_TRUE (titles.contains (title)) << title << " in " << titles.joinIntoString (" | ");
    EXPECT_TRUE (std::any_of (progressSeen.begin(), progressSeen.end(), [] (float p)
                              { return p > 0.0f; }));
    EXPECT_FALSE (panel->getTransferOverlay().active.get());
    EXPECT_EQ (settingsStore.getValue ("lastZantorMediaPath"), work.dir.getFullPathName());

    // The listed kinds appear; BWF stays off the list.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return panel->getItemNames().size() == 4; },
                               10000))
        << panel->getItemNames().joinIntoString (",");
    EXPECT_EQ (panel->getItemNames(), (juce::StringArray{"clip.mp4", "picture.png", "tone.wav", "voice.wav"}));
}

TEST_F (MediaLibraryStoreTest, ConfirmedDeleteRemovesTheFileAndCancelKeepsIt)
{
    ASSERT_TRUE (writePng (show ("old.png"), 16, 16));
    ASSERT_TRUE (waitForItem ("old.png"));
    ASSERT_TRUE (panel->findItem ("old.png")->editable.get());

    panel->findItem ("old.png")->getDeleteButton().triggerClick();
    // triggerClick posts the click as a message, so the dialogue can only be open once the
    // messages have been delivered.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (dialogueText(), "ARE YOU SURE YOU WANT TO DELETE old.png?");
    dialogues->getSecondaryButton().triggerClick();
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // the click
    ASSERT_TRUE (waitForAWholeCycle());                     // and a delete it queued would have run
    EXPECT_TRUE (show ("old.png").existsAsFile());
    EXPECT_NE (panel->findItem ("old.png"), nullptr);

    panel->findItem ("old.png")->getDeleteButton().triggerClick();
    testing_support::deliverPostedMessages();
    dialogues->getPrimaryButton().triggerClick();
    // Waits for both ends: the file has to leave the store, and the item has to leave the panel,
    // which may take until a later listing.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !show ("old.png").exists() && panel->findItem ("old.png") == nullptr; },
                               10000));
    EXPECT_TRUE (titles.contains (""));
    EXPECT_TRUE (std::find (progressSeen.begin(), progressSeen.end(), -1.0f) != progressSeen.end()) << "a delete runs the bar without a position";
    EXPECT_TRUE (failed.empty());
}

TEST_F (MediaLibraryStoreTest, SshdStoppedMidUploadShowsTheFailureAndNothingDone)
{
    const auto small = work.dir.getChildFile ("small.png");
    const auto big = work.dir.getChildFile ("long take.wav");
    ASSERT_TRUE (writePng (small, 16, 16));
    // 900 s of 48000 frames at 6 bytes each (two channels of 24 bits) come to 259,200,000 bytes.
    ASSERT_TRUE (writeWav (big, 900)); // about 260 MB: still running when sshd goes
    // The big one runs; the picture is dropped while it does, so it waits behind it.
    panel->filesDropped ({big.getFullPathName()}, 0, 0);
    // An active overlay alone could mean that the transfer is just starting; progress above zero
    // shows that data is on its way, so the stop really falls in the middle of the upload.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return panel->getTransferOverlay().active.get() && client().progress.get() > 0.0f; },
                               20000));
    EXPECT_EQ (panel->getTransferOverlay().title.get(), "Uploading long take.wav");
    store->freeze (false); // nothing more arrives while the picture is queued
    panel->filesDropped ({small.getFullPathName()}, 0, 0);
    store->kill();

    ASSERT_TRUE (rig->waitFor ([&]
                               { return !failed.empty(); },
                               60000));
    // A wait of its own, because the dialogue need not be up yet when the failure signal arrives.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return dialogueText().isNotEmpty(); }));
    // The order matters: the running upload has to be the first to fail, as the picture behind it
    // had not started.
    EXPECT_TRUE (failed.front().first.endsWith ("long take.wav"));
    // The failed transfer is named; the picture is a transfer of its own, not cancelled
    // by it (with sshd gone it cannot succeed either).
    EXPECT_TRUE (dialogueText().contains ("FAILED.")) << dialogueText();
    EXPECT_FALSE (dialogueText().contains ("CANCELLED")) << dialogueText();
    // The picture's transfer, queued behind, starts next and ends too; then nothing runs.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return failed.size() + succeeded.size() >= 2; },
                               30000));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_FALSE (panel->getTransferOverlay().active.get());
    EXPECT_TRUE (succeeded.empty()) << "nothing may be reported done";
    // show() gives paths in the store's local folder, so these checks work with sshd gone. An
    // interrupted upload must not leave a partial file under its final name.
    EXPECT_FALSE (show ("small.png").exists());
    EXPECT_FALSE (show ("long take.wav").exists());
}

TEST_F (MediaLibraryStoreTest, OneLogoFetchServesEveryViewAndItsFailureCancelsNothingElse)
{
    // Two views of the switcher's logo, as a show button and a show page would hold.
    Property_Base<BaseSessionInfo::UID> logoKey{emptySessionKey};
    // Both views are bound to the same key property, so the single set below points them at the
    // switcher together.
    ZantorLogo first (*session, logoKey), second (*session, logoKey);
    logoKey.set (rig->key);
    int fetches = 0, missing = 0;
    watches.emplace_back (client().taskStarted.connect ([&] (const Task& t)
                                                        { fetches += t.type == ZantorSFTPClient::fetchLogo ? 1 : 0; }));
    for (auto* view : {&first, &second})
        watches.emplace_back (view->missingLogo.connect ([&]
                                                         { ++missing; }));

    ASSERT_TRUE (show ("logos").createDirectory());
    // The picture is in place before the switcher names it, so that the first fetch finds it.
    ASSERT_TRUE (writePng (show ("logos/brand.png"), 30, 20));
    rig->model().logoFile.set ("brand.png");
    ASSERT_TRUE (rig->waitFor ([&]
                               { return first.getImageComponent().isVisible() && second.getImageComponent().isVisible(); },
                               20000));
    // Two views, one fetch: the result is shared and not requested once per view.
    EXPECT_EQ (fetches, 1);
    // The picture was written 30 by 20, so this width shows that the second view holds the real
    // image and not an empty one.
    EXPECT_EQ (second.getImageComponent().getImage().getWidth(), 30);

    // The user's upload and, while it waits or runs, the fetch of a logo the switcher
    // lacks, which fails.
    const auto png = work.dir.getChildFile ("picture.png");
    ASSERT_TRUE (writePng (png, 64, 36));
    panel->filesDropped ({png.getFullPathName()}, 20, 300);
    rig->model().logoFile.set ("gone.png");
    // The two successes are the fetch of brand.png from before and the upload of picture.png; the
    // failure is the fetch of gone.png.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return succeeded.size() == 2 && !failed.empty(); },
                               30000))
        << succeeded.size() << " done, " << failed.size() << " failed";
    EXPECT_EQ (fetches, 2);
    ASSERT_EQ (failed.size(), 1u);
    EXPECT_EQ (failed[0].type, ZantorSFTPClient::fetchLogo);
    EXPECT_EQ (show ("picture.png").getSize(), png.getSize()) << "the upload was not cancelled";
    EXPECT_EQ (dialogueText(), "") << "a logo fetch is not the media library's";
    // One signal from each of the two views, although only one fetch failed.
    EXPECT_EQ (missing, 2) << "each view is told once";
    EXPECT_FALSE (first.getImageComponent().isVisible());
    EXPECT_FALSE (second.getImageComponent().isVisible());
}
