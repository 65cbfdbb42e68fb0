// The mixer pad page inside each model's editor on an emulated console: the trigger pair and
// the mode tiles write changes only (a tile whose press scrolled the row writes nothing), the
// part below the row per mode and model, the ducking depth (shown clamped, written only on
// an edit), and the page's layout points.

#include "PadsEditorRig.h"

#include "ui/console/pads/PadsMixerPage.h"

namespace pads_mixer_page_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
// Drives the page from both ends: consoleSetsPadOf and consoleSets change the console and the page
// must follow, while clicks and typed text go through the page and changes() tells what it wrote.
// The page belongs to the editor, so tests hold only a reference to it.
struct MixerPage : PadsEditorRig
{
    /** Builds a model's editor with mixer pads 3 and 4 and selects pad 3. */
    PadsMixerPage& start (PadsEditorKind kind = PadsEditorKind::halvex)
    {
        auto& e = startEditor ({{3, Pad::mixerPad}, {2, Pad::mixerPad}}, true, {}, kind);
        selectedPad.set (3);
        // The selection is delivered before the changes are forgotten, so nothing from building or
        // binding is left in changes(). The fixed size below is what the layout test measures
        // against.
        deliverPosted();
        forgetReceivedChanges();
        auto& page = *e.getMixerPage();
        page.setSize (700, 500);
        return page;
    }

    void type (juce::Label& label, const juce::String& text)
    {
        // Notifies synchronously, so the page handles the text as a finished edit before the pump
        // runs.
        label.setText (text, juce::sendNotificationSync);
        deliverPosted();
    }

    /** What shows below the row: "censor", "fade", "back", "ducking", "banter" or "". */
    static juce::String shownPart (PadsMixerPage& page)
    {
        // Parts are joined with "+", so two showing at once give a text such as "censor+fade",
        // which matches no expected single part.
        juce::StringArray parts;
        if (page.getCensorPage().isVisible())
            parts.add ("censor");
        if (page.getFadePage().isVisible())
            parts.add ("fade");
        // The back channel page is null on a model without that mode, so the pointer is tested
        // before its visibility.
        if (page.getBackChannelPage() != nullptr && page.getBackChannelPage()->isVisible())
            parts.add ("back");
        // Ducking needs both the page's own flag and a visible depth label, so a label that stayed
        // hidden makes the part count as missing.
        if (page.showsDuckingControls() && page.getDepthLabel().isVisible())
            parts.add ("ducking");
        if (page.showsBanterguardText())
            parts.add ("banter");
        return parts.joinIntoString ("+");
    }

    /** Sets each mode on the console and checks the part shown and the marked tile. */
    void expectParts (PadsEditorKind kind, std::vector<juce::String> parts, std::vector<int> marked)
    {
        auto& page = start (kind);
        // Walks modes 0 to 4, so `parts` and `marked` each need five entries. Only the console
        // changes the mode here, hence the final check that the page wrote nothing in return.
        for (int m = 0; m < 5; ++m)
        {
            consoleSetsPadOf (3, "padMixerMode", m);
            EXPECT_EQ (shownPart (page), parts[(size_t)m]) << "mode " << m;
            // Stays -1 when no tile is selected, which is the expected result for a mode the model
            // has no tile for.
            int shown = -1;
            for (auto& item : page.getSelector().items)
                if (item->isSelected())
                    shown = item->getMode();
            EXPECT_EQ (shown, marked[(size_t)m]) << "mode " << m;
        }
        EXPECT_TRUE (changes().empty()) << "showing writes nothing";
    }
};
} // namespace

TEST_F (MixerPage, TheFourChannelConsoleShowsAPartForEveryMode)
{
    expectParts (PadsEditorKind::halvex, {"censor", "banter", "fade", "back", "ducking"}, {0, 1, 2, 3, 4});
    EXPECT_EQ (editor->getMixerPage()->getBackChannelPage()->getChannelButtons().size(), 4u);
}

TEST_F (MixerPage, TheTwoChannelConsoleHasTwoBackChannels)
{
    expectParts (PadsEditorKind::brisko, {"censor", "banter", "fade", "back", "ducking"}, {0, 1, 2, 3, 4});
    auto& page = *editor->getMixerPage();
    EXPECT_EQ (page.getBackChannelPage()->getChannelButtons().size(), 2u);
    EXPECT_EQ (page.getFadePage().getExcludeCaption().getText(), "Exclude Host");
}

TEST_F (MixerPage, TheStreamingConsoleShowsNothingForModesWithoutATile)
{
    // Modes 1 and 3 have no tile on this model. If the console reports one anyway, the page shows
    // no part and marks no tile, rather than keeping the previous one.
    expectParts (PadsEditorKind::quelby, {"censor", "", "fade", "", "ducking"}, {0, -1, 2, -1, 4});
    auto& page = *editor->getMixerPage();
    EXPECT_EQ (page.getBackChannelPage(), nullptr);
    EXPECT_EQ (page.getFadePage().getExcludeCaption().getText(), "Exclude Microphone");
    consoleSetsPadOf (3, "padMixerMode", 4);
    EXPECT_EQ (page.getDescription(), "Ducking will temporarily lower the level of other channels while sound is present\nin the microphone.");
}

TEST_F (MixerPage, TriggerAndModeWritesAreChangesOnlyAndADraggedTileWritesNothing)
{
    auto& page = start();
    click (page.getMomentary());
    EXPECT_TRUE (changes().empty()) << "already momentary";
    click (page.getLatching());
    EXPECT_EQ (valueOf (changes(), "padMixerTriggerMode"), "1");
    deliverPosted();
    EXPECT_TRUE (page.getLatching().isSelected());
    EXPECT_FALSE (page.getMomentary().isSelected());

    // The cast gives access to the scrolling row's viewport and glide target; on a model with
    // another selector it would throw.
    auto& selector = dynamic_cast<MixModeSelectorHalvex&> (page.getSelector());
    click (*selector.items[0]);
    EXPECT_TRUE (changes().empty()) << "censor is the mode already";
    click (*selector.items[2]);
    EXPECT_EQ (valueOf (changes(), "padMixerMode"), "2");
    deliverPosted();
    EXPECT_TRUE (page.getFadePage().isVisible()) << "shown once the tree holds the mode";
    // Choosing a tile scrolls the row towards it. Depending on timing the glide is still running
    // or has already arrived, so either counts.
    EXPECT_TRUE (selector.isGliding() || selector.getViewport().getViewPositionX() == selector.getTargetX());

    // A press whose row scrolled more than 6 pixels under it is no choice.
    auto& tile = *selector.items[4];
    // The event never moves: press and release use the same position, so only the scrolling of the
    // row can make this a drag.
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &tile, &tile, now, {}, now, 1, false);
    const int x = selector.getViewport().getViewPositionX();
    tile.mouseDown (e);
    // Scrolls by 20 pixels, well over the limit of 6. The direction depends on where the row
    // stands, so that the move is not cut short at the left end.
    selector.getViewport().setViewPosition (x > 100 ? x - 20 : x + 20, 0);
    tile.mouseUp (e);
    ASSERT_TRUE (tile.wasDragged());
    // Calls the page's handler directly, so the check covers the page's own refusal of a dragged
    // tile and not merely whether the tile sent a click.
    page.buttonClicked (&tile);
    deliverPosted();
    EXPECT_TRUE (changes().empty()) << "a dragged tile writes nothing";
}

TEST_F (MixerPage, TheDepthIsShownClampedAndWrittenOnlyOnAnEdit)
{
    auto& page = start();
    consoleSetsPadOf (3, "padMixerMode", 4);
    auto& depth = page.getDepthLabel();
    EXPECT_EQ (depth.getText(), "-6.0") << "the console's depth";

    consoleSets ({"DUCKER"}, 0, "duckerDepth", -15.0);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return depth.getText() == "-12.0"; }));
    // Pumps once more after the text has changed, so a late write of the clamped value would have
    // arrived before the check.
    deliverPosted();
    EXPECT_TRUE (changes().empty()) << "a depth of -15 is shown as -12 and not written back";

    // The range is -12 to 0: 5 becomes 0 and -20 becomes -12. "1.2.3" is refused and the -6.0 of
    // the case before it returns, so the order of the cases matters. A lone "." reads as 0.
    const struct
    {
        const char* typed;
        const char* written; // nullptr: nothing
        const char* shown;
    } cases[] = {{"5", "0", "0.0"}, {"-6", "-6", "-6.0"}, {"1.2.3", nullptr, "-6.0"}, {"-20", "-12", "-12.0"}, {".", "0", "0.0"}};
    for (const auto& c : cases)
    {
        type (depth, c.typed);
        deliverPosted();
        const auto written = valueOf (changes(), "duckerDepth");
        if (c.written == nullptr)
            EXPECT_EQ (written, "<none>") << c.typed;
        else
            EXPECT_EQ (written.getFloatValue(), juce::String (c.written).getFloatValue()) << c.typed;
        EXPECT_EQ (depth.getText(), juce::String (c.shown)) << c.typed;
    }

    // Dragging down from -12 writes nothing; up by 22 pixels writes -11.
    type (depth, "-12");
    // Drops the write of the typed -12, which would otherwise be found by the check after the
    // downward drag.
    forgetReceivedChanges();
    show (*editor);
    drag (depth, 0, 40);
    deliverPosted();
    EXPECT_TRUE (changes().empty());
    drag (depth, 0, -22);
    deliverPosted();
    EXPECT_FLOAT_EQ (valueOf (changes(), "duckerDepth").getFloatValue(), -11.0f);
}

// The points follow from a page of 700 by 500. The margins are 18, so the row is 700 - 36 = 664
// wide and the right button ends at 682. The row starts 10 below the buttons, at 22 + 46 + 10 =
// 78, and the part below it at 78 + 115 + 10 = 203, which leaves 297 for the censor page.
TEST_F (MixerPage, ThePageLaysOutItsRowsAtTheGivenPoints)
{
    auto& page = start();
    EXPECT_EQ (page.getLatching().getBounds(), juce::Rectangle<int> (18, 22, 280, 46));
    EXPECT_EQ (page.getMomentary().getBounds(), juce::Rectangle<int> (402, 22, 280, 46));
    EXPECT_EQ (page.getSelector().getBounds(), juce::Rectangle<int> (18, 78, 664, 115));
    EXPECT_EQ (page.getTextArea(), juce::Rectangle<int> (0, 203, 700, 76));
    EXPECT_EQ (page.getCensorPage().getBounds(), juce::Rectangle<int> (0, 203, 700, 297));
    EXPECT_EQ (page.getDepthCaption().getBounds(), juce::Rectangle<int> (265, 323, 170, 45));
    EXPECT_EQ (page.getDepthUnitCaption().getBounds(), juce::Rectangle<int> (265, 429, 170, 52));
    // Only the centre and top of the depth label are fixed: it is centred in the 700 pixels and
    // starts where its caption ends, at 323 + 45 = 368.
    const auto label = page.getDepthLabel().getBounds();
    EXPECT_EQ (label.getCentreX(), 350);
    EXPECT_EQ (label.getY(), 368);
}
} // namespace pads_mixer_page_tests
