// The pads editor on an emulated console: a click on an empty tile makes a sound pad, the
// type tabs change a pad's type (asking when it has content), the clear and replace
// questions, the pad assigner's final states, and the transfer-mode overlay.

#include "PadsEditorRig.h"

namespace pads_editor_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
// Numbers the type tabs from 1, as the padType property does, so a test can use one number for the
// tab and for the value written: 1 sound, 2 effect, 3 mixer.
struct PadsEditor : PadsEditorRig
{
    // getTypeTab counts from zero, so tab (3) is getTypeTab (2). Valid types are 1 to 4.
    PadTypeTab& tab (int type) { return editor->getTypeTab (type - 1); }
};

// Works on its own copy of the list and keeps the order of what remains, so positions in the
// result can still be compared.
std::vector<juce::String> without (std::vector<juce::String> names, const juce::String& name)
{
    names.erase (std::remove (names.begin(), names.end(), name), names.end());
    return names;
}
} // namespace

TEST_F (PadsEditor, BuildingItWritesNothingAndAClickOnAnEmptyTileMakesASoundPad)
{
    // startEditor forgets the changes made by plugging in and entering transfer mode just before
    // it builds the editor, so whatever is logged on return came from the building itself.
    auto& e = startEditor ({{0, Pad::soundPad}});
    EXPECT_TRUE (changes().empty()) << "building the editor writes nothing";
    EXPECT_FALSE (e.getModeOverlay().isVisible());
    EXPECT_FALSE (e.getSoundPage().isVisible());
    for (int t = 1; t <= 4; ++t)
        EXPECT_FALSE (tab (t).isEnabled()) << "nothing selected";

    // Pad 5 has no record yet, since only pad 0 was plugged in, but its tile exists because this
    // console shows eight pads per bank.
    click (tile (5));
    const auto c = changes();
    ASSERT_FALSE (c.empty());
    // The properties belong to the new node, so the console has to see the node added before any
    // of them.
    EXPECT_TRUE (c.front().startsWithChar ('+')) << "the record comes first: " << c.front();
    EXPECT_EQ (valueOf (c, "padType"), "1");
    EXPECT_EQ (valueOf (c, "padColourIndex"), "5") << "the default colour of pad 5";
    EXPECT_EQ (selectedPad.get(), 5);
    EXPECT_TRUE (e.getSoundPage().isVisible());
    EXPECT_TRUE (tab (1).isActive());
    EXPECT_FALSE (tab (2).isActive());
    for (int t = 1; t <= 4; ++t)
        EXPECT_TRUE (tab (t).isEnabled());
    EXPECT_EQ ((double)consolePad (5, "padEnvStop"), 1.0);

    selectedPad.set (-1);
    deliverPosted();
    EXPECT_FALSE (e.getSoundPage().isVisible());
    // Calls the editor directly, because the tabs are disabled without a selection. No
    // forgetReceivedChanges stands between this and the click, so the check below relies on the
    // earlier changes() call having emptied the log.
    e.setPadType (1);
    EXPECT_TRUE (changes().empty()) << "no selection, no type";
}

TEST_F (PadsEditor, ATypeChangeWithoutContentIsAtOnceAndWithContentAsksAndResetsTheEffectSet)
{
    // With eight pads per bank, pad 9 is the second pad of bank 1 and pad 0 the first of bank 0,
    // so the test has to switch banks to reach both.
    auto& e = startEditor ({{0, Pad::soundPad}, {9, Pad::effectPad}});
    TdSyncTypes::PadEffects sets (consoleTree());
    // Both values differ from what the reset must leave (0.5 and off). Had they been equal, the
    // reset would have nothing to report and the checks on reverbMix and robotOn would find no
    // change.
    sets.getOrCreate (9)->reverb.reverbMix.setNow (0.9f);
    sets.get (9)->robot.robotOn.setNow (true);
    currentBank->setNow (1);
    deliverPosted();

    // An empty sound pad becomes an effect pad at once, and is switched on while selected.
    selectedPad.set (0);
    // Pad 0 must lie in the shown bank, otherwise its tabs stay disabled and the click below would
    // do nothing.
    currentBank->setNow (0);
    deliverPosted();
    forgetReceivedChanges();
    click (tab (2));
    EXPECT_FALSE (e.getTypeChangeDialog().isVisible());
    auto c = changes();
    auto names = propertyNames (c);
    ASSERT_GE (names.size(), 2u);
    // A type change replaces the record instead of editing it: the log shows a removal, then an
    // addition, then the new record's properties.
    EXPECT_EQ (names[0], "-") << "the old record goes first";
    EXPECT_EQ (names[1], "+");
    EXPECT_EQ (valueOf (c, "padType"), "2");
    // Default names count pads from 1: index 0 gives "Effect1", and index 9 further down gives
    // "Mixer10".
    EXPECT_EQ (valueOf (c, "padName"), "Effect1");
    EXPECT_EQ (valueOf (c, "padEffectTriggerMode"), "1");
    EXPECT_EQ (valueOf (c, "padActive"), "1") << "the selected effect pad is switched on";
    EXPECT_TRUE (tab (2).isActive());

    // Pad 9 lies in bank 1: no type page and no tabs while bank 0 shows.
    selectedPad.set (9);
    deliverPosted();
    EXPECT_FALSE (tab (3).isEnabled());

    // The effect pad of bank 1 has content: the question first, then the reset and "Mixer10".
    currentBank->setNow (1);
    deliverPosted();
    EXPECT_TRUE (tab (3).isEnabled());
    forgetReceivedChanges();
    click (tab (3));
    auto& dialog = e.getTypeChangeDialog();
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.content->getText(), "Changing the pad type will\noverwrite this pad. This cannot be undone");
    EXPECT_FALSE (mainAccessible.get()) << "a question holds the main view";
    EXPECT_TRUE (changes().empty()) << "nothing before the answer";
    // Button 1 confirms. The reset, the removal and the new record must all have been written once
    // the posted calls have run.
    answer (dialog, 1);
    EXPECT_TRUE (mainAccessible.get());
    c = changes();
    // padActive is switched by selection as well as by the type change, so it is left out before
    // the order of the remaining changes is examined.
    names = without (propertyNames (c), "padActive");
    const auto reverbAt = std::find (names.begin(), names.end(), "reverbMix");
    const auto removedAt = std::find (names.begin(), names.end(), "-");
    ASSERT_NE (reverbAt, names.end()) << "the effect set is reset";
    // Both iterators point into the same list, so the smaller one is the earlier change.
    EXPECT_LT (reverbAt, removedAt) << "before the pad record goes";
    EXPECT_EQ (valueOf (c, "reverbMix"), "0.5");
    EXPECT_EQ (valueOf (c, "robotOn"), "0");
    EXPECT_EQ (valueOf (c, "padName"), "Mixer10");
    EXPECT_EQ (valueOf (c, "padType"), "3");
    EXPECT_EQ (valueOf (c, "padColourIndex"), "9");
    EXPECT_TRUE (tab (3).isActive());
    EXPECT_FALSE (tab (2).isActive());

    // The tab of the current type does nothing.
    click (tab (3));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (changes().empty());
}

TEST_F (PadsEditor, ClearAsksAndRemovesThePadAndItsSound)
{
    auto& e = startEditor ({{2, Pad::soundPad}});
    storage->padFolder (2).createDirectory();
    // The content is not audio. Only the file's presence matters, as the test checks that clearing
    // deletes it.
    storage->padFolder (2).getChildFile ("sound.wav").replaceWithText ("x");
    // The console's path counts pad folders from 1, so pad index 2 is folder 3.
    consoleSetsPadOf (2, "padFilePath", "/Application/emmc-data/pads/3/sound.wav");
    selectedPad.set (2);
    deliverPosted();
    forgetReceivedChanges();

    click (panel().getClearButton());
    auto& dialog = e.getClearDialog();
    EXPECT_TRUE (dialog.isVisible());
    // Button 2 cancels. The same dialog object is used again for the second question below.
    answer (dialog, 2);
    EXPECT_TRUE (changes().empty()) << "Cancel clears nothing";
    EXPECT_TRUE (pads->contains (2));

    click (panel().getClearButton());
    answer (dialog, 1);
    EXPECT_FALSE (pads->contains (2));
    EXPECT_EQ (selectedPad.get(), -1);
    EXPECT_FALSE (storage->padFolder (2).getChildFile ("sound.wav").exists());
    const auto names = propertyNames (changes());
    EXPECT_NE (std::find (names.begin(), names.end(), "-"), names.end());
}

TEST_F (PadsEditor, TheAssignersFinalStatesSelectTheCurrentTargetAndRemoveNothing)
{
    auto& e = startEditor ({{2, Pad::soundPad}, {3, Pad::soundPad}, {4, Pad::soundPad}});
    // Starts on a pad that is no job's target, so a selection that moves to 2 or 3 can only come
    // from the handler.
    selectedPad.set (4);

    e.assignTargetPad.set (2);
    // Emits the assigner's signal by hand, so no job runs and the editor's handler has finished
    // when the call returns. The rig's watcher records this state too.
    assigner->finished (PadAssigner::Finished);
    EXPECT_EQ (selectedPad.get(), 2) << "9 selects the target";
    EXPECT_EQ (e.assignTargetPad.get(), -1);

    e.assignTargetPad.set (3);
    deliverPosted();
    forgetReceivedChanges();
    assigner->finished (PadAssigner::Failed);
    EXPECT_TRUE (pads->contains (3)) << "7 keeps the pad the job was for";
    EXPECT_EQ (selectedPad.get(), 3) << "and selects it";
    EXPECT_EQ (e.assignTargetPad.get(), -1);
    // Views may queue their writes, so the posted calls must run before an empty log proves
    // anything.
    deliverPosted();
    EXPECT_TRUE (changes().empty()) << "a failed job writes nothing";

    // An export's end leaves no target behind: nothing is selected and nothing deleted.
    selectedPad.set (4);
    // assignTargetPad is still -1 from the failed job above, which is the state an export leaves.
    assigner->finished (PadAssigner::Cancelling);
    EXPECT_EQ (selectedPad.get(), -1) << "6 with no target clears the selection";
    selectedPad.set (4);
    deliverPosted();
    forgetReceivedChanges();
    assigner->finished (PadAssigner::Failed);
    EXPECT_TRUE (pads->contains (4)) << "a stale target deletes nothing";
    EXPECT_TRUE (pads->contains (2));
    EXPECT_TRUE (changes().empty());
}

TEST_F (PadsEditor, AFileDroppedOnATileIsAssignedAndOnAnotherKindAsksFirst)
{
    auto& e = startEditor ({{1, Pad::effectPad}});
    TdSyncTypes::PadEffects sets (consoleTree());
    // Gives the pad an effect set that differs from its defaults, so the reset at the end can be
    // seen.
    sets.getOrCreate (1)->echo.echoOn.setNow (true);
    deliverPosted();
    const auto wav = soxFile ("drop.wav");

    // An empty place: a sound pad at once, and the real assignment puts the file there.
    tile (6).filesDropped ({wav.getFullPathName()}, 1, 1);
    // The assignment ends later, through the message loop, so the test waits for the recorded
    // final state for up to 20 seconds.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !finishedStates.empty(); },
                                                       20000));
    EXPECT_EQ (finishedStates.back(), (int)PadAssigner::Finished);
    // The assigner's end does not mean the console already has the path, so this is a second wait.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return consolePad (6, "padFilePath").toString().isNotEmpty(); },
                                                       5000));
    EXPECT_EQ ((int)consolePad (6, "padType"), 1);
    EXPECT_EQ (selectedPad.get(), 6);
    EXPECT_EQ (e.assignTargetPad.get(), -1);

    // An effect pad: the type question, then a sound pad without its effects.
    tile (1).filesDropped ({wav.getFullPathName()}, 1, 1);
    deliverPosted();
    auto& dialog = e.getTypeChangeDialog();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ ((int)consolePad (1, "padType"), 2) << "nothing before the answer";
    answer (dialog, 2);
    EXPECT_EQ ((int)consolePad (1, "padType"), 2) << "Cancel keeps the effect pad";
    EXPECT_EQ (e.assignTargetPad.get(), -1);

    tile (1).filesDropped ({wav.getFullPathName()}, 1, 1);
    deliverPosted();
    answer (dialog, 1);
    // The first drop recorded one state and the cancelled one none, so a second entry can only
    // come from this job.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return finishedStates.size() >= 2; },
                                                       20000));
    EXPECT_EQ (finishedStates.back(), (int)PadAssigner::Finished);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return consolePad (1, "padFilePath").toString().isNotEmpty(); },
                                                       5000));
    // The path and the name travel in separate reports: read the pad once all has arrived.
    forgetReceivedChanges();
    EXPECT_EQ ((int)consolePad (1, "padType"), 1);
    EXPECT_EQ (consolePad (1, "padName").toString(), "drop") << "the finished upload names the pad after its file";
    EXPECT_EQ (consoleEffect (0, "echoOn"), juce::var (false)) << "the effect set is reset";
}

TEST_F (PadsEditor, TheOverlayCoversTheEditorOutsideTransferModeAndContinueAsksOnce)
{
    auto& e = startEditor ({{0, Pad::soundPad}});
    selectedPad.set (0);
    deliverPosted();
    effectRequest.set (EffectType::echo);

    auto& state = session->getConsoleState (consoleKey);
    // The rig started in mode 2; mode 0 takes the console out of it while the editor stays open.
    state.transferMode.set (TransferModeType (0));
    deliverPosted();
    EXPECT_TRUE (e.getModeOverlay().isVisible());
    EXPECT_EQ (selectedPad.get(), -1) << "leaving transfer mode clears the selection";
    EXPECT_EQ (effectRequest.get(), EffectType::none);
    EXPECT_FALSE (panel().isEnabled());
    EXPECT_EQ (e.getModeOverlay().getMessage(), "Your Halvex will be\n placed into Transfer Mode");
    EXPECT_EQ (e.getModeOverlay().getContinueButton().getDescription(), "Continue: Your Halvex will be placed into Transfer Mode.");

    // A question while the overlay shows leaves the main view's flag alone.
    e.getClearDialog().visibility (true);
    // The opposite of the type question, which sets this flag to false when it opens in transfer
    // mode.
    EXPECT_TRUE (mainAccessible.get());
    e.getClearDialog().visibility (false);

    forgetReceivedChanges();
    click (e.getModeOverlay().getContinueButton());
    // A second click must not send the mode again; the count below catches a duplicate.
    click (e.getModeOverlay().getContinueButton());
    deliverPosted();
    const auto c = changes();
    EXPECT_EQ (std::count_if (c.begin(), c.end(), [] (const juce::String& s)
                              { return s.contains ("transferModeType="); }),
               1)
        << "Continue sets mode 2 once";
    EXPECT_EQ (valueOf (c, "transferModeType"), "2");
    EXPECT_FALSE (e.getModeOverlay().isVisible());
    EXPECT_TRUE (panel().isEnabled());
}

TEST_F (PadsEditor, TheSelectedRecordRemovedByTheConsoleClearsTheSelection)
{
    startEditor ({{0, Pad::soundPad}, {1, Pad::effectPad}});
    selectedPad.set (1);
    deliverPosted();
    EXPECT_EQ (consolePad (1, "padActive"), juce::var (true)) << "a selected effect pad is on";
    selectedPad.set (0);
    // Only the selection moves, yet pad 1 must be written too: the pad left behind is switched
    // off.
    deliverPosted();
    EXPECT_EQ (consolePad (1, "padActive"), juce::var (false)) << "and off once another pad is selected";

    auto node = console->findNode ({"SOUNDPADS", "PAD"}, positionOf (0));
    // Removes the node from the emulated console's own tree, so the editor learns of it as it
    // would from the device, through the message loop and not at once.
    console->getRoot().getChildWithName ("SOUNDPADS").removeChild (node, nullptr);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !pads->contains (0); }));
    EXPECT_EQ (selectedPad.get(), -1);
}
} // namespace pads_editor_tests

namespace pads_editor_tests
{
// Finds the icon in a snapshot of each tab by its pixels, then compares the rectangle around them
// with the box given for that type.
TEST_F (PadsEditor, EachTypeTabDrawsItsIconAtItsSizeCentredAboveTheCaption)
{
    startEditor ({{0, Pad::soundPad}});
    struct Case
    {
        int type, width, height;
    };
    for (const auto c : {Case{1, 33, 31}, Case{2, 31, 31}, Case{3, 25, 27}, Case{4, 44, 17}})
    {
        SCOPED_TRACE (c.type);
        auto& t = tab (c.type);
        // More than 60 rows leaves at least 33 above the 28 kept out for the caption (61 - 28),
        // enough for the tallest box of 31.
        ASSERT_GT (t.getHeight(), 60);
        // What differs from the background, row by row, above the caption is the icon.
        const auto image = t.createComponentSnapshot (t.getLocalBounds(), true, 1.0f);
        juce::Rectangle<int> drawn;
        for (int y = 0; y < t.getHeight() - 28; ++y)
            for (int x = 1; x < t.getWidth(); ++x)
                if (image.getPixelAt (x, y).getARGB() != image.getPixelAt (0, y).getARGB())
                    drawn = drawn.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : drawn.getUnion ({x, y, 1, 1});
        ASSERT_FALSE (drawn.isEmpty());
        // The drawing keeps its proportions: it fills its box in one direction at least.
        EXPECT_LE (drawn.getWidth(), c.width + 2) << drawn.toString();
        EXPECT_LE (drawn.getHeight(), c.height + 2) << drawn.toString();
        // Integer arithmetic for "at least three quarters of the box in one direction". For type
        // 4, a width of 33 passes (33 * 4 / 44 = 3), and so does a height of 13 (52 / 17 = 3),
        // while 12 gives 2.
        EXPECT_GE (juce::jmax (drawn.getWidth() * 4 / c.width, drawn.getHeight() * 4 / c.height), 3) << drawn.toString();
        EXPECT_NEAR (drawn.getCentreX(), t.getWidth() / 2, 3) << drawn.toString();
    }
}
} // namespace pads_editor_tests
