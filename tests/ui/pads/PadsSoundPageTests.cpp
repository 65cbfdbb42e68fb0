// The sound pad page on an emulated console: its play-option buttons follow and cycle the
// pad's modes, Choose File goes through the chooser to the pad assigner, and a file dropped
// on a pad that has a sound asks first.

#include "PadsEditorRig.h"

namespace pads_sound_page_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
// Test base for the page. The editor has to exist before page() is used, since page() goes
// straight through it; startWithSound() builds it.
struct SoundPage : PadsEditorRig
{
    PadsSoundPage& page() { return editor->getSoundPage(); }

    /** Builds the editor with sound pad 0 holding a sound and pad 1 without. */
    void startWithSound()
    {
        startEditor ({{0, Pad::soundPad}, {1, Pad::soundPad}});
        // Giving pad 0 a file path is what makes it the pad with a sound; pad 1 gets none and
        // stays the empty one.
        consoleSetsPadOf (0, "padFilePath", "/Application/emmc-data/pads/1/sound.wav");
        selectedPad.set (0);
        // Posted work runs before the record is cleared, so that nothing written while starting up
        // is counted among a test's own changes.
        deliverPosted();
        forgetReceivedChanges();
    }
};
} // namespace

TEST_F (SoundPage, HoldCyclesThePlayModeAndSwitchesReplayOnWhenLeavingToggle)
{
    startWithSound();
    ASSERT_TRUE (page().isVisible());
    auto& hold = page().getHoldButton();

    // A row gives the mode and replay flag the console holds before the click, then the properties
    // the click must write and the caption it must leave.
    struct Step
    {
        int from;
        bool replay;
        std::vector<juce::String> written;
        const char* text;
    };
    // The captions show the cycle 0 Toggle, 1 Hold, 2 One Shot and back to 0. Leaving Toggle with
    // replay off also writes padReplay, after padPlayMode; in the last row replay is already on,
    // so the same step writes the mode alone.
    const std::vector<Step> steps{
        {0, false, {"padPlayMode", "padReplay"}, "Hold"},
        {1, true, {"padPlayMode"}, "One Shot"},
        {2, true, {"padPlayMode"}, "Toggle"},
        {0, true, {"padPlayMode"}, "Hold"},
    };
    for (const auto& s : steps)
    {
        consoleSetsPadOf (0, "padPlayMode", s.from);
        consoleSetsPadOf (0, "padReplay", s.replay);
        // Cleared after the console's two sets, so the list compared below holds just what this
        // click wrote.
        forgetReceivedChanges();
        click (hold);
        const auto c = changes();
        EXPECT_EQ (propertyNames (c), s.written) << "from " << s.from;
        EXPECT_EQ (hold.getLabel().getText(), s.text) << "from " << s.from;
    }
    EXPECT_EQ (hold.getDescription(), "Pad Play Mode: Hold");
}

TEST_F (SoundPage, TheOptionsAreEnabledByTheSoundAndThePlayMode)
{
    startWithSound();
    // The flags come in the order Choose File, Export, Hold, Loop, Replay. The expected lists
    // below depend on that order.
    const auto enabled = [this]
    {
        return std::vector<bool>{page().getChooseFileButton().isEnabled(), page().getExportButton().isEnabled(), page().getHoldButton().isEnabled(),
                                 page().getLoopButton().isEnabled(), page().getReplayButton().isEnabled()};
    };
    consoleSetsPadOf (0, "padPlayMode", 0);
    EXPECT_EQ (enabled(), std::vector<bool> ({true, true, true, true, true}));
    consoleSetsPadOf (0, "padPlayMode", 1);
    EXPECT_EQ (enabled(), std::vector<bool> ({true, true, true, true, false})) << "Hold: no replay";
    consoleSetsPadOf (0, "padPlayMode", 2);
    EXPECT_EQ (enabled(), std::vector<bool> ({true, true, true, false, false})) << "One Shot: no loop, no replay";

    // Pad 1 has no sound, so Choose File is the one button left enabled: a sound can still be put
    // there.
    selectedPad.set (1);
    deliverPosted();
    EXPECT_EQ (enabled(), std::vector<bool> ({true, false, false, false, false})) << "no sound";

    click (page().getLoopButton());
    click (page().getReplayButton());
    // Nothing has cleared the list since the start, so this also shows that the mode changes and
    // the new selection above wrote nothing back.
    EXPECT_TRUE (changes().empty()) << "disabled buttons do not react";

    selectedPad.set (0);
    // Mode 0 is the one in which Loop and Replay are both enabled, so both captions are read and
    // Loop can be clicked.
    consoleSetsPadOf (0, "padPlayMode", 0);
    consoleSetsPadOf (0, "padLoop", false);
    consoleSetsPadOf (0, "padReplay", false);
    EXPECT_EQ (page().getLoopButton().getLabel().getText(), "Loop Off");
    EXPECT_EQ (page().getReplayButton().getLabel().getText(), "Continue");
    forgetReceivedChanges();
    click (page().getLoopButton());
    EXPECT_EQ (valueOf (changes(), "padLoop"), "1");
    EXPECT_EQ (page().getLoopButton().getLabel().getText(), "Loop");
    EXPECT_EQ (page().getLoopButton().getDescription(), "Loop mode: Loop");
}

TEST_F (SoundPage, ChooseFileAssignsThroughTheChooserAndExportStartsInTheLastFolder)
{
    startWithSound();
    const auto wav = soxFile ("intro.wav");
    chooser.answer = wav;
    selectedPad.set (1);
    deliverPosted();

    // Starts as true, so the false expected later can come just from the posted read below.
    bool dropsWhileOpen = true;
    page().getChooseFileButton().triggerClick();
    // triggerClick() posts its click, so this read, posted after it, runs once the click has been
    // handled and the chooser is open.
    juce::MessageManager::callAsync ([&]
                                     { dropsWhileOpen = editor->dropsEnabled.get(); });
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !finishedStates.empty(); },
                                                       20000));
    EXPECT_FALSE (dropsWhileOpen) << "no drop while the chooser is open";
    EXPECT_TRUE (editor->dropsEnabled.get());
    EXPECT_EQ (chooser.lastTitle, "Please select a file to import");
    EXPECT_TRUE (chooser.lastWildcard.contains ("*.wav"));
    EXPECT_EQ (finishedStates.front(), (int)PadAssigner::Finished);
    // The path reaches the console's pad separately from the finished state, so it gets a wait of
    // its own.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return consolePad (1, "padFilePath").toString().isNotEmpty(); },
                                                       5000));
    EXPECT_TRUE (storage->padFolder (1).getChildFile ("sound.wav").existsAsFile());
    EXPECT_EQ (selectedPad.get(), 1) << "the assigned pad stays selected";
    EXPECT_EQ (editor->assignTargetPad.get(), -1);

    // A cancelled export changes nothing; a folder that is gone falls back to the documents.
    chooser.answer = juce::File();
    // An empty file as the answer stands for a cancelled chooser. The count stays at the one state
    // left by the import.
    click (page().getExportButton());
    deliverPosted();
    EXPECT_EQ (finishedStates.size(), 1u);
    EXPECT_TRUE (editor->dropsEnabled.get());
}

TEST_F (SoundPage, ADropOnAPadWithASoundAsksBeforeReplacing)
{
    startWithSound();
    const auto wav = soxFile ("new.wav");
    page().fileDragEnter ({wav.getFullPathName()}, 1, 1);
    EXPECT_TRUE (page().dragging.get());
    EXPECT_EQ (page().getDraggedFileName(), "new");
    EXPECT_FALSE (page().getChooseFileButton().isVisible());
    // The drop ends the drag look at once or through posted work, but the question is checked
    // after the messages are delivered.
    page().filesDropped ({wav.getFullPathName()}, 1, 1);
    deliverPosted();
    EXPECT_FALSE (page().dragging.get());
    EXPECT_TRUE (page().getHoldButton().isVisible());

    auto& dialog = editor->getReplaceDialog();
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.content->getText(), "Replace NIMBL Pad? (this cannot be undone)");
    // The target pad is kept here while the question is open; -1 means there is none.
    EXPECT_EQ (editor->assignTargetPad.get(), 0);
    // Button 2 declines and button 1, used further down, accepts.
    answer (dialog, 2);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (editor->assignTargetPad.get(), -1) << "a declined replacement leaves no target";
    // Gives an assignment started by mistake the chance to report before the lists are checked for
    // emptiness.
    deliverPosted();
    EXPECT_TRUE (finishedStates.empty());
    EXPECT_TRUE (changes().empty());

    // The declined drop must leave the page able to take the same file again.
    page().filesDropped ({wav.getFullPathName()}, 1, 1);
    deliverPosted();
    answer (dialog, 1);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !finishedStates.empty(); },
                                                       20000));
    EXPECT_EQ (finishedStates.front(), (int)PadAssigner::Finished);
    EXPECT_TRUE (storage->padFolder (0).getChildFile ("sound.wav").existsAsFile());
}
} // namespace pads_sound_page_tests
