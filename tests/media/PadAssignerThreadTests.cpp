// A cleared pad's folder is deleted on the assigner's own delete thread: a sound put on the
// same pad right after the clear survives it (the clear's delete runs first), the console is
// asked to remount only once the folder has gone, and an assigner destroyed right after a
// clear finishes the delete the user asked for.

#include "media/PadAssigner.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "emulators/PadStorageEmulator.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

namespace
{
namespace rec = emulators::recordings;

// A session with fixed answers. The same drive property comes back for each console id, so the
// path the fixture stores in it is the one the assigner is given.
struct ConsoleOnlySession : PadAssignerSession
{
    SyncMultiClient& getSyncClient() override { return client; }
    Property_Base<juce::String>& getConsoleDrivePath (uint64_t) override { return drive; }
    // The cast has to come before the shift, since 40 exceeds the width of an int. The result is
    // 2^40 bytes, or 1 TiB.
    juce::int64 getFreeSpace (const juce::File&) override { return juce::int64 (1) << 40; }

    SyncMultiClient client;
    Property_Base<juce::String> drive;
};

/** A console with two sound pads. */
juce::ValueTree consoleWithSoundPads()
{
    juce::ValueTree root ("HALVEX");
    juce::ValueTree system ("SYSTEM");
    system.setProperty ("remountPadStorage", false, nullptr);
    root.appendChild (system, nullptr);
    juce::ValueTree soundPads ("SOUNDPADS");
    for (int i = 0; i < 2; ++i)
    {
        juce::ValueTree pad ("PAD");
        pad.setProperty ("padIdx", i, nullptr);
        pad.setProperty ("padType", 1, nullptr);
        pad.setProperty ("padName", "Old" + juce::String (i), nullptr);
        pad.setProperty ("padMixerMode", 0, nullptr);
        pad.setProperty ("padMixerCensorCustom", false, nullptr);
        pad.setProperty ("padIsInternal", true, nullptr);
        // Folder numbers start at 1 while padIdx starts at 0, so pad 0 plays
        // /Application/emmc-data/pads/1/sound.wav.
        pad.setProperty ("padFilePath", "/Application/emmc-data/pads/" + juce::String (i + 1) + "/sound.wav", nullptr);
        soundPads.appendChild (pad, nullptr);
    }
    root.appendChild (soundPads, nullptr);
    return root;
}

// Member order matters here. The assigner is built from session and formats, so it is declared
// after both and destroyed before them. The connection comes last and is dropped first, because
// its callback writes to results.
struct PadFolderDeleteTest : ::testing::Test
{
    void SetUp() override
    {
        rec::registerEngineFormats (formats);
        // The drive path and the link are set before the assigner exists, and the link connects
        // only once the finished callback is in place. The wait then ends when the assigner lists
        // pads under id 1, the id the tests pass in their calls.
        session.drive.set (volume.dir.getFullPathName());
        session.client.addConnection (link);
        assigner = std::make_unique<PadAssigner> (session, formats);
        ended = assigner->finished.connect ([this] (PadAssigner::State s)
                                            { results.push_back (s); });
        link->connect();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return assigner->getPads().contains (1); }));
    }

    /** Fills a pad's folder with its sound and many other files, so its delete takes a while. */
    void fillPadFolder (int padIndex, int files)
    {
        const auto folder = storage.padFolder (padIndex);
        // The three bytes differ from the content of a real WAV, so a leftover old sound cannot
        // pass for a new one.
        rec::put (folder.getChildFile ("sound.wav"), juce::MemoryBlock ("old", 3));
        for (int i = 0; i < files; ++i)
            rec::put (folder.getChildFile ("take" + juce::String (i) + ".bin"), juce::MemoryBlock ("x", 1));
    }

    emulators::ConsoleEmulator console{consoleWithSoundPads()};
    std::shared_ptr<emulators::EmulatedSyncLink> link = console.openLink();
    testing_support::TempDirectory volume{"corvane-pad-deletes"};
    testing_support::TempDirectory sources{"corvane-pad-sources"};
    emulators::PadStorageEmulator storage{console, volume.dir};
    ConsoleOnlySession session;
    juce::AudioFormatManager formats;
    std::unique_ptr<PadAssigner> assigner;
    std::vector<PadAssigner::State> results;
    sigslot::scoped_connection ended;
};
} // namespace

TEST_F (PadFolderDeleteTest, ASoundPutOnAPadRightAfterItsClearSurvivesTheClear)
{
    fillPadFolder (0, 2000);
    // The source lies in a directory outside the volume, so the pad gets this sound only if it is
    // copied there. 4800 samples at 48 kHz last 0.1 s.
    const auto wav = rec::wav (sources.dir.getChildFile ("new.wav"), 48000.0, 4800);

    // No message loop runs between these two calls, so the assignment is requested without waiting
    // for the delete of 2001 files to report back.
    assigner->clearPadSound (1, 0);
    assigner->assignSoundFile (1, 0, wav.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !results.empty(); },
                                                       20000));
    // Reading the front relies on the assertion above, which leaves the test if no result came.
    EXPECT_EQ (results.front(), PadAssigner::Finished);
    EXPECT_FALSE (assigner->isClearingPadSounds());

    const auto folder = storage.padFolder (0);
    juce::MemoryBlock copied, original;
    folder.getChildFile ("sound.wav").loadFileAsData (copied);
    wav.loadFileAsData (original);
    EXPECT_EQ (copied, original) << "the new sound is on the pad, not deleted by the clear before it";
    // take0.bin existed only in the old folder. Its absence together with the new sound's bytes
    // proves the order: delete first, copy second.
    EXPECT_FALSE (folder.getChildFile ("take0.bin").exists()) << "the clear removed the old folder";
    EXPECT_EQ (console.findNode ({"SOUNDPADS", "PAD"}, 0).getProperty ("padFilePath").toString(), "/Application/emmc-data/pads/1/sound.wav");
}

TEST_F (PadFolderDeleteTest, TheRemountIsAskedForOnceTheFolderHasGone)
{
    // Pad 0 gets a folder too, so the last check can show that clearing pad 1 leaves it alone.
    fillPadFolder (0, 1);
    fillPadFolder (1, 2000);
    const auto folder = storage.padFolder (1);
    // What the console sees when the request arrives.
    struct RemountWatch : juce::ValueTree::Listener
    {
        RemountWatch (juce::ValueTree s, juce::File f)
            : system (std::move (s))
            , padFolder (std::move (f))
        {
            // JUCE ties a listener to the particular ValueTree object it was added to, so the
            // watch keeps its own handle on the shared node and removes itself from that same
            // handle.
            system.addListener (this);
        }
        ~RemountWatch() override { system.removeListener (this); }
        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
        {
            // The folder is looked at inside the callback, at the moment the flag turns true. A
            // look after the wait could not tell which came first. Setting the flag back to false
            // is ignored.
            if (property == juce::Identifier ("remountPadStorage") && (bool)node.getProperty (property))
                folderGoneAtRemount = !padFolder.exists();
        }
        juce::ValueTree system;
        juce::File padFolder;
        bool folderGoneAtRemount = false;
    } watch (console.getRoot().getChildWithName ("SYSTEM"), folder);

    assigner->clearPadSound (1, 1);
    // The pad's path goes at once; the folder and the remount follow.
    EXPECT_TRUE (assigner->getPads().get (1)->padFilePath.get().isEmpty());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storage.remountRequests == 1; }));
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (watch.folderGoneAtRemount);
    EXPECT_TRUE (storage.padFolder (0).exists()) << "the other pad keeps its folder";
}

TEST_F (PadFolderDeleteTest, AnAssignerDestroyedRightAfterAClearFinishesTheDelete)
{
    fillPadFolder (0, 2000);
    assigner->clearPadSound (1, 0);
    // The destructor runs before the test turns the message loop again, so the delete cannot
    // depend on a later message to be completed.
    assigner.reset();
    // Messages posted before the assigner went are delivered here, while the fixture still exists.
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (storage.padFolder (0).exists()) << "the delete the user asked for is not cut short";
    // The delete must stop at the pad's folder and leave the volume's root.
    EXPECT_TRUE (volume.dir.isDirectory());
}
