// The effect pad page inside each model's editor on an emulated console: the effect buttons
// ask for an editor and light only when the console reports the effect on, the trigger pair
// writes changes only, the input row per model (four slots, the middle two, none) and its
// writes, and the layout of the grid.

#include "PadsEditorRig.h"

#include "ui/console/pads/PadsFXPage.h"

namespace pads_fx_page_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
struct EffectPage : PadsEditorRig
{
    /** Builds the editor of a model with effect pad 1 (its set first under PADEFFECTS)
        and selects it. */
    PadsFXPage& start (PadsEditorKind kind = PadsEditorKind::halvex)
    {
        effectSetKeys = {1};
        auto& e = startEditor ({{1, Pad::effectPad}, {2, Pad::effectPad}}, true, {}, kind);
        selectedPad.set (1);
        deliverPosted();
        forgetReceivedChanges();
        return *e.getFxPage();
    }

    /** The input buttons' x in a 700-pixel page; a click on the other buttons never writes the input. */
    void expectInputRow (PadsEditorKind kind, std::vector<int> slots)
    {
        auto& page = start (kind);
        page.setSize (700, 520);
        ASSERT_EQ (page.getInputButtons().size(), slots.size());
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ (page.getInputButtons()[i]->getBounds(), juce::Rectangle<int> (slots[i], 74 + (145 - 62) / 2, 62, 62)) << "input " << i;
        click (page.getLatching());
        for (int i = 0; i < PadsFXPage::effectCount; ++i)
            click (page.getEffectButton (i));
        for (const auto& change : changes())
            EXPECT_FALSE (change.contains ("padEffectInput")) << change;
    }
};
} // namespace

TEST_F (EffectPage, EffectButtonsAskForTheEditorAndLightOnlyWhenTheConsoleSaysOn)
{
    auto& page = start();
    ASSERT_TRUE (page.isVisible());
    effectRequest.set (EffectType::none);
    int requests = 0;
    sigslot::scoped_connection watch = effectRequest.changed.connect ([&] (EffectType)
                                                                      { ++requests; });

    click (page.getEffectButton (1));
    EXPECT_EQ (effectRequest.get(), EffectType::echo);
    EXPECT_EQ (requests, 1);
    click (page.getEffectButton (1));
    EXPECT_EQ (requests, 1) << "the request it holds already emits nothing";
    click (page.getEffectButton (5));
    EXPECT_EQ (effectRequest.get(), EffectType::pitch);
    EXPECT_TRUE (changes().empty()) << "a request switches nothing";
    for (int i = 0; i < PadsFXPage::effectCount; ++i)
        EXPECT_FALSE (page.getEffectButton (i).isSelected()) << "effect " << i;

    consoleSetsEffect (0, "echoOn", true);
    EXPECT_TRUE (page.getEffectButton (1).isSelected()) << "lit by the console's echo";
    EXPECT_FALSE (page.getEffectButton (0).isSelected());
    consoleSetsEffect (0, "echoOn", false);
    EXPECT_FALSE (page.getEffectButton (1).isSelected());

    // Another pad's set is not this page's: pad 2 has none, so its buttons keep their look.
    consoleSetsEffect (0, "robotOn", true);
    selectedPad.set (2);
    deliverPosted();
    EXPECT_EQ (page.getEffects(), nullptr);
    EXPECT_TRUE (page.getEffectButton (3).isSelected()) << "no set: the last look stays";

    // The set the chooser makes later for pad 2 is followed from then on.
    getSharedPadEffects (consoleTree())->getOrCreate (2);
    deliverPosted();
    ASSERT_NE (page.getEffects(), nullptr);
    EXPECT_FALSE (page.getEffectButton (3).isSelected()) << "the new set's robot is off";
}

TEST_F (EffectPage, TheTriggerPairWritesOnlyAChangeAndFollowsTheConsole)
{
    auto& page = start();
    EXPECT_TRUE (page.getMomentary().isSelected()) << "the shaped pad is momentary";
    EXPECT_FALSE (page.getLatching().isSelected());

    click (page.getMomentary());
    EXPECT_TRUE (changes().empty()) << "already momentary";
    click (page.getLatching());
    EXPECT_EQ (valueOf (changes(), "padEffectTriggerMode"), "1");
    deliverPosted();
    EXPECT_TRUE (page.getLatching().isSelected()) << "marked once the tree holds it";
    click (page.getLatching());
    EXPECT_TRUE (changes().empty());

    consoleSetsPadOf (1, "padEffectTriggerMode", 0);
    EXPECT_TRUE (page.getMomentary().isSelected());

    selectedPad.set (-1);
    deliverPosted();
    forgetReceivedChanges();
    click (page.getLatching());
    click (page.getEffectButton (0));
    EXPECT_TRUE (changes().empty()) << "nothing without a selection";
}

TEST_F (EffectPage, InputButtonsFormOneChoiceAndWriteEvenWhenChosen)
{
    auto& page = start();
    const auto& inputs = page.getInputButtons();
    ASSERT_EQ (inputs.size(), 4u);
    EXPECT_TRUE (inputs[0]->isSelected()) << "the shaped pad's input 0";
    EXPECT_EQ (inputs[2]->getDescription(), "Input 3 effects");

    click (*inputs[2]);
    EXPECT_EQ (valueOf (changes(), "padEffectInput"), "2");
    deliverPosted();
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ (inputs[i]->isSelected(), i == 2) << "input " << i;

    // A change of another pad's input is not shown.
    consoleSetsPadOf (2, "padEffectInput", 3);
    EXPECT_TRUE (inputs[2]->isSelected());
    consoleSetsPadOf (1, "padEffectInput", 3);
    EXPECT_TRUE (inputs[3]->isSelected());
}

TEST_F (EffectPage, TheFourChannelConsoleHasFourInputSlots)
{
    expectInputRow (PadsEditorKind::halvex, {137, 258, 379, 500});
}

TEST_F (EffectPage, TheTwoChannelConsoleTakesTheMiddleTwoSlots)
{
    expectInputRow (PadsEditorKind::brisko, {258, 379});
}

TEST_F (EffectPage, TheStreamingConsoleHasNoInputRowAndNeverWritesTheInput)
{
    expectInputRow (PadsEditorKind::quelby, {});
}

TEST_F (EffectPage, TheGridTakesWhatTheRowsLeaveAndALowPageKeepsItsLastBounds)
{
    auto& page = start();
    page.setSize (700, 520);
    EXPECT_EQ (page.getLatching().getBounds(), juce::Rectangle<int> (18, 28, 280, 46));
    EXPECT_EQ (page.getMomentary().getBounds(), juce::Rectangle<int> (402, 28, 280, 46));
    EXPECT_EQ (page.getSeparatorArea(), juce::Rectangle<int> (140, 219, 420, 2));
    // Grid: 56 below the separator, G = 520 - 221 - 56 - 80 = 163, U = 81, L = 82.
    EXPECT_EQ (page.getEffectButton (0).getBounds(), juce::Rectangle<int> (168, 277, 121, 62));
    EXPECT_EQ (page.getEffectLabel (0).getBounds(), juce::Rectangle<int> (168, 339, 121, 19));
    EXPECT_EQ (page.getEffectLabel (5).getBounds(), juce::Rectangle<int> (410, 420, 121, 20));
    EXPECT_EQ (page.getEffectButton (5).getBounds(), juce::Rectangle<int> (410, 358, 121, 62));
    EXPECT_EQ (page.getPanelArea(), juce::Rectangle<int> (168, 358 + 25 - 10, 363, 82 - 25 + 20));

    const auto before = page.getEffectButton (4).getBounds();
    page.setSize (700, 219);
    EXPECT_EQ (page.getEffectButton (4).getBounds(), before) << "no room for the grid";
}
} // namespace pads_fx_page_tests
