// The pad tiles and the bank panel on an emulated console: what a tile draws for an active
// pad, that a full state or a type arriving from the console rewrites nothing, which drags
// a tile takes, the bank arrows' walk per model, and the colour selector that writes only
// what the user moves.

#include "PadsEditorRig.h"

#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"
#include "ui/console/pads/PadColours.h"
#include "ui/console/quelby/PresentationSelector.h"

namespace pad_tile_and_bank_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
// Adds nothing to the rig; it gives these tests a suite name of their own.
struct Tiles : PadsEditorRig
{
};
} // namespace

// The walk runs from bank 0 to one bank past the highest that holds a pad, then wraps. With 8 pads
// per bank, pad 31 is in bank 3, so up from 3 gives 4, up from 4 gives 0, and down from 0 gives 4.
// nextBank is static and takes everything as arguments, so no editor is needed.
TEST (PadBankArrows, WalkTheBanksHoldingPadsAndOneMoreForEachModel)
{
    struct Case
    {
        const char* model;
        // lastBank counts from zero and is itself outside the walk, which ends at lastBank - 1 at
        // the latest. With 7 and a pad in bank 6, down from 0 gives 6 and not 7; with 1, bank 0 is
        // the only stop.
        int lastBank, perBank;
        std::vector<int> padIndices;
        int from;
        bool up;
        int expected;
    };
    // Pad indices sit at the edges of their bank: 24 and 31 are the first and last of bank 3 at 8
    // per bank, 12 and 17 those of bank 2 at 6 per bank. Starting outside the walk, at 7 or -1,
    // leads to bank 0.
    const std::vector<Case> cases{
        {"Halvex, no pads", 7, 8, {}, 0, true, 1},
        {"Halvex, no pads", 7, 8, {}, 1, true, 0},
        {"Halvex, no pads", 7, 8, {}, 0, false, 1},
        {"Halvex, bank 3", 7, 8, {24}, 0, true, 1},
        {"Halvex, bank 3", 7, 8, {31}, 3, true, 4},
        {"Halvex, bank 3", 7, 8, {31}, 4, true, 0},
        {"Halvex, bank 3", 7, 8, {24}, 0, false, 4},
        {"Halvex, bank 6", 7, 8, {48}, 0, false, 6},
        {"Halvex, bank 6", 7, 8, {55}, 6, true, 0},
        {"Halvex, shown bank 7", 7, 8, {48}, 7, true, 0},
        {"Halvex, shown bank 7", 7, 8, {48}, 7, false, 0},
        {"Halvex, negative bank", 7, 8, {}, -1, true, 0},
        {"Halvex, a pad of bank 7 counts for nothing", 7, 8, {56}, 0, false, 1},
        {"Brisko, bank 2", 7, 6, {12}, 0, false, 3},
        {"Brisko, bank 2", 7, 6, {17}, 3, true, 0},
        {"Quelby, bank 14", 15, 4, {56}, 0, false, 14},
        {"Quelby, bank 14", 15, 4, {56}, 14, true, 0},
        {"Quelby legacy", 1, 4, {}, 0, true, 0},
        {"Quelby legacy", 1, 4, {}, 0, false, 0},
        {"Quelby legacy, pads in bank 1", 1, 4, {4}, 0, true, 0},
    };
    for (const auto& c : cases)
    {
        const auto hasPad = [&c] (int index)
        { return std::find (c.padIndices.begin(), c.padIndices.end(), index) != c.padIndices.end(); };
        EXPECT_EQ (PadBankPanel::nextBank (c.from, c.up, c.lastBank, c.perBank, hasPad), c.expected)
            << c.model << ": from " << c.from << (c.up ? " up" : " down");
    }
}

TEST_F (Tiles, AnActiveSoundPadDrawsItsColourGradientNameAndRemainingPie)
{
    startEditor ({{0, Pad::soundPad}, {7, Pad::soundPad}, {3, Pad::soundPad}});
    consoleSetsPadOf (7, "padColourIndex", 7);
    consoleSetsPadOf (3, "padColourIndex", 3);
    for (int p : {7, 3})
    {
        consoleSetsPadOf (p, "padActive", true);
        consoleSetsPadOf (p, "padName", "My_Pad");
        consoleSetsPadOf (p, "padEnvStart", 0.2);
        consoleSetsPadOf (p, "padEnvStop", 0.6);
        consoleSetsPadOf (p, "padProgress", 0.4);
    }
    selectedPad.set (7);
    deliverPosted();

    auto& yellow = tile (7);
    // The underscore in the stored name is shown as a space, in the tile's text as well as in its
    // description.
    EXPECT_EQ (yellow.getText(), "My Pad");
    EXPECT_EQ (yellow.getDescription(), "Sound Pad My Pad");
    EXPECT_EQ (yellow.getTextColour(), AppColours::get (65)) << "only colour 7 takes 65";
    EXPECT_EQ (tile (3).getTextColour(), AppColours::get (64));
    // The rest of the envelope over its length: (0.6 - 0.4) / (0.6 - 0.2) = 0.5.
    EXPECT_DOUBLE_EQ (yellow.getRemaining(), 0.5);

    const auto padColour = PadColours::get (7);
    const int w = yellow.getWidth(), h = yellow.getHeight();
    // The left edge column, away from the disc: the gradient from colour x 0.625 down to the colour.
    EXPECT_TRUE (near (pixelOf (yellow, 1, 6), PadColours::tileGradientTop (padColour), 12)) << describe (pixelOf (yellow, 1, 6));
    EXPECT_TRUE (near (pixelOf (yellow, 1, h - 6), padColour, 12)) << describe (pixelOf (yellow, 1, h - 6));

    // The pie covers the half to the left of twelve o'clock (counter-clockwise) and leaves the
    // right half showing the black disc.
    const auto centre = yellow.getIconArea().getCentre();
    // The disc's diameter is a fixed share of the tile's width, cut to whole pixels before it is
    // halved: a width of 100 gives 48 and a radius of 24. Sampling at half the radius stays well
    // inside the disc, away from its smoothed edge and its centre.
    const int r = (int)(w * 0.4814815) / 2;
    const auto leftOfCentre = pixelOf (yellow, centre.x - r / 2, centre.y);
    const auto rightOfCentre = pixelOf (yellow, centre.x + r / 2, centre.y);
    EXPECT_TRUE (near (rightOfCentre, AppColours::get (128), 4)) << describe (rightOfCentre);
    EXPECT_FALSE (near (leftOfCentre, AppColours::get (128), 20)) << describe (leftOfCentre);

    // Stop now equals start, so the envelope has no length to divide by, and the progress of 0.4
    // lies beyond its end. The remaining share must come out as 0, leaving the disc black on the
    // left too.
    consoleSetsPadOf (7, "padEnvStop", 0.2);
    EXPECT_DOUBLE_EQ (yellow.getRemaining(), 0.0) << "an empty envelope draws no pie";
    const auto nowLeft = pixelOf (yellow, centre.x - r / 2, centre.y);
    EXPECT_TRUE (near (nowLeft, AppColours::get (128), 4)) << describe (nowLeft);

    // Not selected: the tile is veiled; an empty place is at half opacity in colour 70.
    EXPECT_FALSE (near (pixelOf (tile (3), 1, 6), PadColours::tileGradientTop (PadColours::get (3)), 6));
    EXPECT_NEAR (tile (1).getAlpha(), 0.5f, 0.01f);
}

TEST_F (Tiles, ATypeOrAFullStateFromTheConsoleRewritesNothing)
{
    startEditor ({{0, Pad::soundPad}, {1, Pad::effectPad}, {13, Pad::mixerPad}});
    // An index set on purpose, so that a tile which picked a colour of its own on a type change
    // would be noticed.
    consoleSetsPadOf (0, "padColourIndex", 9);
    forgetReceivedChanges();

    // Changing the type is where an editor could be tempted to fill in defaults. Those belong to
    // the user's edits; a type that comes from the console must be shown and not answered.
    consoleSetsPadOf (0, "padType", (int)Pad::effectPad);
    consoleSetsPadOf (1, "padType", (int)Pad::mixerPad);
    EXPECT_TRUE (changes().empty()) << "a type from the console leaves colour and switch alone";

    expectNoWrites ([] {});
    EXPECT_EQ ((int)consolePad (0, "padColourIndex"), 9);
    EXPECT_EQ (consolePad (1, "padActive"), juce::var (false));
}

TEST_F (Tiles, TakeOneExistingAudioFileOnlyInTransferModeWithStorage)
{
    auto& e = startEditor ({{0, Pad::soundPad}});
    const auto wav = soxFile ("kick.wav");
    const auto second = soxFile ("snare.wav");
    const auto empty = sources.dir.getChildFile ("empty.wav");
    // Creates a file of zero bytes, so the refusal below is due to its size and not to its absence
    // or extension.
    empty.create();
    const auto unknown = sources.dir.getChildFile ("notes.txt");
    unknown.replaceWithText ("not audio");

    auto& t = tile (0);
    const auto paths = [] (std::initializer_list<juce::File> files)
    {
        juce::StringArray a;
        for (const auto& f : files)
            a.add (f.getFullPathName());
        return a;
    };
    // The accepted case comes first: each refusal below changes one condition of it, so a refusal
    // can be put down to that condition.
    EXPECT_TRUE (t.isInterestedInFileDrag (paths ({wav})));
    EXPECT_FALSE (t.isInterestedInFileDrag (paths ({wav, second}))) << "two files";
    EXPECT_FALSE (t.isInterestedInFileDrag (paths ({empty}))) << "an empty file";
    EXPECT_FALSE (t.isInterestedInFileDrag (paths ({unknown}))) << "an unknown extension";
    EXPECT_FALSE (t.isInterestedInFileDrag (paths ({sources.dir}))) << "a folder";
    EXPECT_FALSE (t.isInterestedInFileDrag (paths ({sources.dir.getChildFile ("gone.wav")}))) << "a missing file";
    EXPECT_FALSE (t.isInterestedInFileDrag ({})) << "nothing";

    e.dropsEnabled.set (false);
    EXPECT_FALSE (t.isInterestedInFileDrag (paths ({wav}))) << "a chooser is open";
    EXPECT_FALSE (e.getSoundPage().isInterestedInFileDrag (paths ({wav})));
    // Drops are allowed again before the storage is taken away; otherwise the next refusals would
    // pass for the wrong reason.
    e.dropsEnabled.set (true);

    auto& state = session->getConsoleState (consoleKey);
    state.drivePath.set ({});
    EXPECT_FALSE (t.isInterestedInFileDrag (paths ({wav}))) << "no storage";
    // The storage is put back so that only the transfer mode is missing in the next check.
    state.drivePath.set (volume.dir.getFullPathName());
    state.transferMode.set (TransferModeType (0));
    deliverPosted();
    // The tile is looked up again after the mode change instead of through t, so the check does
    // not depend on the old tile having outlived it.
    EXPECT_FALSE (panel().getTiles().front()->isInterestedInFileDrag (paths ({wav}))) << "not in transfer mode";

    // The hover shows the base name, split on the platform's separators.
    enterTransferMode();
    auto& again = tile (0);
    // Only the last extension is cut, so the dots within the name stay. The file is never created:
    // the hover text comes from the path alone.
    again.fileDragEnter (paths ({sources.dir.getChildFile ("my.take.two.wav")}), 1, 1);
    EXPECT_EQ (again.getHoverText(), "my.take.two");
    EXPECT_TRUE (again.fileHover.get());
    again.fileDragExit ({});
    EXPECT_FALSE (again.fileHover.get());
    EXPECT_EQ (again.getHoverText(), "");
}

TEST_F (Tiles, ADropSwitchesAnActivePadOffBeforeTheFileIsRequested)
{
    auto& e = startEditor ({{0, Pad::soundPad}});
    consoleSetsPadOf (0, "padActive", true);
    forgetReceivedChanges();
    std::vector<std::pair<int, juce::String>> requests;
    // The pad is checked inside the slot, at the moment of the request; a check after the drop
    // could not tell which came first. The connection is declared after the list it fills, so it
    // is cut before the list is destroyed.
    sigslot::scoped_connection watch = e.padFileRequest.connect ([&] (std::pair<int, juce::String> r)
                                                                 {
        EXPECT_FALSE (pads->get (0)->padActive.get()) << "switched off first";
        requests.push_back (r); });
    const auto wav = soxFile ("kick.wav");
    tile (0).filesDropped ({wav.getFullPathName()}, 1, 1);
    // The request is expected before any posted message is delivered, so the drop has to emit it
    // directly. The console learns of the switched-off pad only after the delivery below.
    ASSERT_EQ (requests.size(), 1u);
    deliverPosted();
    EXPECT_EQ (consolePad (0, "padActive"), juce::var (false));
    EXPECT_EQ (requests[0].first, 0);
    EXPECT_EQ (requests[0].second, wav.getFullPathName());
}

TEST_F (Tiles, TheColourSelectorWritesOnlyTheUsersMoves)
{
    startEditor ({{0, Pad::soundPad}, {1, Pad::soundPad}, {2, Pad::soundPad}});
    consoleSetsPadOf (1, "padColourIndex", 5);
    consoleSetsPadOf (2, "padColourIndex", 12);
    forgetReceivedChanges();

    selectedPad.set (1);
    deliverPosted();
    // Index n is shown at n + 0.5, the middle of its cell on the slider, so 5 gives 5.5.
    EXPECT_DOUBLE_EQ (panel().getColourSlider().getValue(), 5.5);

    selectedPad.set (2);
    deliverPosted();
    // The middle of cell 12 would be 12.5, beyond the slider's last cell, so the value is held at
    // 11.9. Holding it must not count as a move by the user, or the console's 12 would be
    // overwritten.
    EXPECT_DOUBLE_EQ (panel().getColourSlider().getValue(), 11.9) << "the last cell for a console's index of 12";
    EXPECT_TRUE (changes().empty()) << "showing an index writes nothing; 12 stays 12";
    EXPECT_EQ ((int)consolePad (2, "padColourIndex"), 12);
    EXPECT_EQ (tile (2).getPadColour(), AppColours::getIndexedColour (-1)) << "drawn in the fallback colour";

    // The console's value is read once everything sent has arrived.
    panel().getColourSlider().setValue (12.0, juce::sendNotificationSync);
    forgetReceivedChanges();
    EXPECT_EQ ((int)consolePad (2, "padColourIndex"), 11) << "the far right end is colour 11";
    panel().getColourSlider().setValue (3.4, juce::sendNotificationSync);
    forgetReceivedChanges();
    EXPECT_EQ ((int)consolePad (2, "padColourIndex"), 3);
}

TEST_F (Tiles, RenamingWritesTheNameWhenTheEditorCloses)
{
    startEditor ({{0, Pad::soundPad}});
    selectedPad.set (0);
    deliverPosted();
    auto& name = panel().getNameLabel();
    EXPECT_TRUE (panel().getRenameButton().isVisible());
    panel().getRenameButton().triggerClick();
    // triggerClick only posts the click, so the label has no text editor until the messages are
    // delivered.
    deliverPosted();
    auto* textEditor = name.getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    textEditor->setText ("Intro", false);
    // The argument false means that the typed text is kept, not discarded, and closing the editor
    // this way is what writes the name.
    name.hideEditor (false);
    deliverPosted();
    EXPECT_EQ (consolePad (0, "padName").toString(), "Intro");
    EXPECT_EQ (name.getText(), "Intro");

    // With -1 no pad is selected, so there is nothing to rename or clear.
    selectedPad.set (-1);
    deliverPosted();
    EXPECT_FALSE (panel().getClearButton().isEnabled());
    EXPECT_FALSE (name.isEnabled());
    EXPECT_NEAR (name.getAlpha(), 0.5f, 0.01f);
}

TEST_F (Tiles, TheBankArrowsWriteTheBankAndTheTilesFollow)
{
    startEditor ({{0, Pad::soundPad}, {24, Pad::soundPad}});
    EXPECT_EQ (panel().getTiles().size(), 8u);
    EXPECT_EQ (panel().getBankLabel().getText(), "1");
    forgetReceivedChanges();

    // Down from bank 0 wraps to the end of the walk. Pad 24 is in bank 3, so the end is the empty
    // bank 4, shown as "5" because the label counts from one, and its first tile is pad 4 * 8 =
    // 32.
    panel().getDecrementButton().triggerClick();
    deliverPosted();
    EXPECT_EQ (valueOf (changes(), "selectedBank"), "4");
    EXPECT_EQ (panel().getBankLabel().getText(), "5");
    EXPECT_EQ (panel().getTiles().front()->getPadIndex(), 32);
    // Up from bank 4, the end of the walk, wraps to bank 0.
    panel().getIncrementButton().triggerClick();
    deliverPosted();
    EXPECT_EQ (currentBank->get(), 0);
}
TEST_F (Tiles, TheStreamingConsolesPanelsShowThePresentationActionsInPresentationMode)
{
    startEditor ({{6, Pad::soundPad}});
    // The panels are given this signal when they are built, so it is declared before them and
    // destroyed after them.
    sigslot::signal<bool> showPresentationInfo;
    int infoRequests = 0;
    sigslot::scoped_connection watch = showPresentationInfo.connect ([&] (bool)
                                                                     { ++infoRequests; });
    // With 4 tiles per bank, bank 1 starts at pad 4, which makes pad 6 the third tile. The bank is
    // set before the panels are built, so they have to start on it.
    currentBank->setNow (1);
    deliverPosted();
    PadBankPanelQuelby quelby (editor->makeBankPanelLinks(), showPresentationInfo);
    PadBankPanelQuelby_Legacy legacy (editor->makeBankPanelLinks(), showPresentationInfo);
    quelby.setSize (284, 700);
    legacy.setSize (284, 700);
    EXPECT_EQ (quelby.getTiles().size(), 4u);
    EXPECT_EQ (quelby.getTiles().front()->getPadIndex(), 4);
    EXPECT_FALSE (quelby.getPresentationSelector().isVisible()) << "its strip stays empty";
    EXPECT_EQ (legacy.getPresentationSelector().getParentComponent(), &legacy);
    EXPECT_GT (legacy.getPresentationSelector().getHeight(), 0);
    EXPECT_FALSE (quelby.isPresentationMode());

    forgetReceivedChanges();
    misc->presenterMode.setNow (true);
    deliverPosted();
    ASSERT_TRUE (quelby.isPresentationMode());
    // Presentation mode takes over the tile of pad 6, which holds a sound pad: its name and its
    // file drops give way to the action.
    auto& close = *quelby.getTiles()[2];
    EXPECT_EQ (close.getPadIndex(), 6);
    EXPECT_EQ (close.getText(), "Close Presentation");
    EXPECT_EQ (close.getDescription(), "Close Presentation");
    EXPECT_TRUE (close.isPresentationTile());
    EXPECT_FALSE (close.isInterestedInFileDrag ({}));
    EXPECT_FALSE (quelby.getBankLabel().isVisible());
    EXPECT_FALSE (quelby.getColourSlider().isVisible());
    int clicks = 0;
    sigslot::scoped_connection clicked = quelby.padClicked.connect ([&] (int)
                                                                    { ++clicks; });
    // The click has to leave presentation mode through presenterMode alone, without reaching
    // padClicked, which would treat the tile as a pad, and without asking for the presentation
    // info.
    close.triggerClick();
    deliverPosted();
    EXPECT_EQ (clicks, 0) << "a presentation tile takes no clicks";
    EXPECT_EQ (propertyNames (changes()), std::vector<juce::String> ({"presenterMode"}));
    EXPECT_EQ (infoRequests, 0);
}
} // namespace pad_tile_and_bank_tests
