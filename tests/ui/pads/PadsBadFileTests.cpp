// A file the pad assigner refuses, chosen or dropped for a pad that holds a sound, on an
// emulated console with its pad storage in a folder: the pad, its record on the console and
// its folder stay as they were, whichever way the file came. A good file dropped on a tile
// replaces the sound in place.

#include "PadsEditorRig.h"

#include "ui/console/pads/PadsMixerPage.h"

namespace pads_bad_file_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
struct PadsBadFile : PadsEditorRig
{
    juce::File keptSound;

    /** Builds the editor with sound pads 0, 1 and 2 and a custom censor mixer pad 3, each
        holding a sound in its folder on the storage, named and trimmed by the user. */
    void startWithSounds()
    {
        startEditor ({{0, Pad::soundPad}, {1, Pad::soundPad}, {2, Pad::soundPad}, {3, Pad::mixerPad}});
        keptSound = soxFile ("kept.wav");
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_TRUE (storage->padFolder (i).createDirectory());
            ASSERT_TRUE (keptSound.copyFileTo (storage->padFolder (i).getChildFile ("sound.wav")));
            consoleSetsPadOf (i, "padFilePath", PadAssigner::getDevicePadFilePath (i, "sound.wav"));
            consoleSetsPadOf (i, "padName", "Mine" + juce::String (i));
            consoleSetsPadOf (i, "padEnvStop", 0.75);
        }
        consoleSetsPadOf (3, "padMixerCensorCustom", true);
        testing_support::deliverPostedMessages();
        forgetReceivedChanges();
    }

    /** Gives a file to the editor and returns the final state of the assigner's job it
        started. The count is taken first: a refused file ends its job at once, within the
        posted calls the giving itself lets run. */
    int finalStateAfter (const std::function<void()>& give)
    {
        const auto before = finishedStates.size();
        give();
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return finishedStates.size() > before; },
                                                           20000));
        EXPECT_EQ (finishedStates.size(), before + 1) << "one job for one file";
        return finishedStates.size() > before ? finishedStates.back() : -1;
    }

    /** Expects pad i on the console and on the storage as startWithSounds left it. */
    void expectPadKept (int i, const juce::String& why)
    {
        EXPECT_TRUE (pads->contains (i)) << why;
        EXPECT_EQ (consolePad (i, "padFilePath").toString(), PadAssigner::getDevicePadFilePath (i, "sound.wav")) << why;
        EXPECT_EQ (consolePad (i, "padName").toString(), "Mine" + juce::String (i)) << why;
        EXPECT_EQ ((double)consolePad (i, "padEnvStop"), 0.75) << why;
        const auto onStorage = storage->padFolder (i).getChildFile ("sound.wav");
        EXPECT_TRUE (onStorage.existsAsFile()) << why;
        EXPECT_TRUE (onStorage.hasIdenticalContentTo (keptSound)) << why;
    }
};
} // namespace

TEST_F (PadsBadFile, ARefusedFileLeavesThePadItsRecordAndItsFolderAsTheyWere)
{
    startWithSounds();
    const auto notAudio = sources.dir.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("these are words, not sound"));
    const auto brokenMp3 = sources.dir.getChildFile ("broken.mp3");
    ASSERT_TRUE (brokenMp3.replaceWithText ("ID3 but nothing after it"));

    struct Route
    {
        const char* name;
        int pad;
        std::function<void (PadsBadFile&, const juce::File&)> give;
    };
    const std::vector<Route> routes{
        {"Choose File on the sound page", 0, [] (PadsBadFile& t, const juce::File& f)
         {
             t.chooser.answer = f;
             click (t.editor->getSoundPage().getChooseFileButton());
         }},
        {"a drop on the sound page, replacement confirmed", 1, [] (PadsBadFile& t, const juce::File& f)
         {
             t.editor->getSoundPage().filesDropped ({f.getFullPathName()}, 1, 1);
             testing_support::deliverPostedMessages();
             ASSERT_TRUE (t.editor->getReplaceDialog().isVisible());
             answer (t.editor->getReplaceDialog(), 1);
         }},
        {"a drop on the tile, replacement confirmed", 2, [] (PadsBadFile& t, const juce::File& f)
         {
             t.tile (2).filesDropped ({f.getFullPathName()}, 1, 1);
             testing_support::deliverPostedMessages();
             ASSERT_TRUE (t.editor->getReplaceDialog().isVisible());
             answer (t.editor->getReplaceDialog(), 1);
         }},
        {"the censor page's Load", 3, [] (PadsBadFile& t, const juce::File& f)
         {
             ASSERT_TRUE (t.editor->getMixerPage()->getCensorPage().isVisible());
             t.chooser.answer = f;
             click (t.editor->getMixerPage()->getCensorPage().getLoadButton());
         }},
    };

    for (const auto& file : {notAudio, brokenMp3})
        for (const auto& route : routes)
        {
            const auto why = juce::String (route.name) + " with " + file.getFileName();
            selectedPad.set (route.pad);
            testing_support::deliverPostedMessages();
            forgetReceivedChanges();

            EXPECT_EQ (finalStateAfter ([&]
                                        { route.give (*this, file); }),
                       (int)PadAssigner::Failed)
                << why;
            testing_support::deliverPostedMessages();

            const auto names = propertyNames (changes());
            EXPECT_EQ (std::find (names.begin(), names.end(), "-"), names.end()) << why << ": no record removed";
            EXPECT_EQ (std::find (names.begin(), names.end(), "padFilePath"), names.end()) << why << ": the sound stays";
            for (int i = 0; i < 4; ++i)
                expectPadKept (i, why + ", pad " + juce::String (i));
            EXPECT_EQ (selectedPad.get(), route.pad) << why << ": the pad stays selected";
            EXPECT_EQ (editor->assignTargetPad.get(), -1) << why;
        }
}

TEST_F (PadsBadFile, AGoodFileDroppedOnATileReplacesTheSoundInPlace)
{
    startWithSounds();
    const auto fresh = soxFile ("fresh.wav", 0.5);
    consoleSetsPadOf (2, "padColourIndex", 11);
    forgetReceivedChanges();

    tile (2).filesDropped ({fresh.getFullPathName()}, 1, 1);
    testing_support::deliverPostedMessages();
    ASSERT_TRUE (editor->getReplaceDialog().isVisible());
    EXPECT_TRUE (changes().empty()) << "nothing before the answer";
    ASSERT_EQ (finalStateAfter ([&]
                                { answer (editor->getReplaceDialog(), 1); }),
               (int)PadAssigner::Finished);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return (double)consolePad (2, "padEnvStop") == 1.0 && consolePad (2, "padName").toString() == "fresh"; },
                                                       5000));

    const auto names = propertyNames (changes());
    EXPECT_EQ (std::find (names.begin(), names.end(), "-"), names.end()) << "the record is kept, not made anew";
    EXPECT_EQ (consolePad (2, "padFilePath").toString(), PadAssigner::getDevicePadFilePath (2, "sound.wav"));
    EXPECT_EQ ((int)consolePad (2, "padColourIndex"), 11) << "the user's colour stays";
    EXPECT_EQ ((double)consolePad (2, "padEnvStart"), 0.0) << "the envelope starts afresh for the new sound";
    const auto onStorage = storage->padFolder (2).getChildFile ("sound.wav");
    EXPECT_TRUE (onStorage.hasIdenticalContentTo (fresh)) << "the new sound took the old one's place";
    EXPECT_EQ (selectedPad.get(), 2);
    for (int i : {0, 1, 3})
        expectPadKept (i, "pad " + juce::String (i));
}
} // namespace pads_bad_file_tests
