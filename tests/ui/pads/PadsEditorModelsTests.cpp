// Each console model's pads editor on its emulated console: which editor a console takes,
// its bank panel and pages (also when a pad is selected before it is built), the page shown
// per pad type, the streaming console's presentation mode, and that neither building nor a
// new full state from the console writes anything.

#include "PadsEditorRig.h"

#include "ui/common/MultilineLabel.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMixerPage.h"

namespace pads_editor_models_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
struct ModelEditor : PadsEditorRig
{
    /** Builds the editor of a model with pads of every type in bank 0; `preselected` is
        selected before the editor is built. */
    CustomizePadsPage& start (PadsEditorKind kind, int preselected = -1)
    {
        selectedPad.set (preselected);
        return startEditor ({{0, Pad::soundPad}, {1, Pad::effectPad}, {2, Pad::mixerPad}, {3, Pad::triggerPad}}, true, {}, kind);
    }

    /** Returns the name of the one type page shown ("sound", "effect", "mixer", "trigger") or "". */
    static juce::String shownPage (CustomizePadsPage& e)
    {
        juce::StringArray shown;
        if (e.getSoundPage().isVisible())
            shown.add ("sound");
        if (e.getFxPage()->isVisible())
            shown.add ("effect");
        if (e.getMixerPage()->isVisible())
            shown.add ("mixer");
        if (e.getMidiPage().isVisible())
            shown.add ("trigger");
        return shown.joinIntoString ("+");
    }

    /** Builds the model's editor with pad 2 selected and checks its parts and its pages. */
    void expectModel (PadsEditorKind kind, int padsPerBank, bool streaming, const char* panelName, size_t inputs)
    {
        auto& e = start (kind, 2);
        EXPECT_EQ (e.getPadsPerBank(), padsPerBank);
        EXPECT_EQ (e.isStreamingConsole(), streaming);
        ASSERT_NE (e.getBankPanel(), nullptr);
        EXPECT_EQ (e.getBankPanel()->getTiles().size(), (size_t)padsPerBank);
        EXPECT_TRUE (juce::String (typeid (*e.getBankPanel()).name()).contains (panelName)) << typeid (*e.getBankPanel()).name();
        ASSERT_NE (e.getFxPage(), nullptr);
        ASSERT_NE (e.getMixerPage(), nullptr);
        EXPECT_EQ (e.getFxPage()->getInputButtons().size(), inputs);
        EXPECT_EQ (e.getFxPage()->getParentComponent(), &e);
        EXPECT_EQ (e.getMixerPage()->getBounds(), e.getSoundPage().getBounds()) << "the pages share the left part";

        // A mixing console keeps the pad selected before the editor came; the streaming
        // consoles start with nothing selected.
        EXPECT_EQ (selectedPad.get(), streaming ? -1 : 2);
        EXPECT_EQ (shownPage (e), streaming ? "" : "mixer");
        EXPECT_NE (e.getMixerPage()->getBoundPad(), nullptr) << "the mixer page binds the pad selected when it was built";
        expectNoWrites ([] {});

        // After the new state: each type's page, on the records made from it.
        const char* const pages[] = {"sound", "effect", "mixer", "trigger"};
        for (int pad = 0; pad < 4; ++pad)
        {
            selectedPad.set (pad);
            deliverPosted();
            EXPECT_EQ (shownPage (e), juce::String (pages[pad])) << "pad " << pad;
        }
    }
};
} // namespace

TEST (PadsEditorModelTable, EachConsoleTakesItsModelsEditor)
{
    const struct
    {
        ConsoleFamily family;
        int firmware;
        const char* name;
    } cases[] = {{ConsoleFamily::halvex, 0, "CustomizePadsPageHalvex"},
                 {ConsoleFamily::brisko, 0x020000, "CustomizePadsPageBrisko"},
                 {ConsoleFamily::quelby, 0x010105, "CustomizePadsPageQuelby"},
                 {ConsoleFamily::quelby, 0x010104, "CustomizePadsPageQuelby_Legacy"},
                 {ConsoleFamily::quelby, 0, "CustomizePadsPageQuelby_Legacy"},
                 {ConsoleFamily::none, 0x020000, ""}};
    for (const auto& c : cases)
    {
        const auto kind = padsEditorKindFor (c.family, c.firmware);
        EXPECT_EQ (kind.has_value() ? padsEditorName (*kind) : juce::String(), juce::String (c.name)) << c.firmware;
    }
}

TEST_F (ModelEditor, TheFourChannelEditorBuildsItsPanelAndPages)
{
    expectModel (PadsEditorKind::halvex, 8, false, "PadBankPanelHalvex", 4);
    EXPECT_EQ (editor->getModeOverlay().getMessage(), "Your Halvex will be\n placed into Transfer Mode");
}

TEST_F (ModelEditor, TheTwoChannelEditorBuildsItsPanelAndPages)
{
    expectModel (PadsEditorKind::brisko, 6, false, "PadBankPanelBrisko", 2);
}

TEST_F (ModelEditor, TheStreamingEditorBuildsItsPanelAndPages)
{
    expectModel (PadsEditorKind::quelby, 4, true, "PadBankPanelQuelby", 0);
    EXPECT_EQ (editor->getModeOverlay().getMessage(), "Your Quelby will be\n placed into Transfer Mode");
}

TEST_F (ModelEditor, TheLegacyStreamingEditorBuildsItsPanelAndPages)
{
    expectModel (PadsEditorKind::quelbyLegacy, 4, true, "PadBankPanelQuelby_Legacy", 0);
}

TEST_F (ModelEditor, PresentationModeClearsTheSelectionAndShowsTheNotice)
{
    auto& e = start (PadsEditorKind::quelby);
    selectedPad.set (1);
    deliverPosted();
    EXPECT_EQ (shownPage (e), "effect");
    forgetReceivedChanges();

    misc->presenterMode.setNow (true);
    deliverPosted();
    EXPECT_EQ (selectedPad.get(), -1);
    EXPECT_EQ (shownPage (e), "");
    EXPECT_TRUE (e.getPresentationLabel().isVisible());
    EXPECT_EQ (e.getDescription(), "Presentation Mode is enabled.\nDisable for regular NIMBL Pad functionality.");
    for (int t = 0; t < 4; ++t)
        EXPECT_FALSE (e.getTypeTab (t).isEnabled());

    // A selection made now shows the notice still.
    selectedPad.set (2);
    deliverPosted();
    EXPECT_EQ (shownPage (e), "");
    EXPECT_TRUE (e.getPresentationLabel().isVisible());

    misc->presenterMode.setNow (false);
    deliverPosted();
    EXPECT_EQ (selectedPad.get(), -1) << "nothing selected afterwards";
    EXPECT_FALSE (e.getPresentationLabel().isVisible());
    EXPECT_EQ (e.getDescription(), "");
    selectedPad.set (0);
    deliverPosted();
    EXPECT_EQ (shownPage (e), "sound");
}

TEST_F (ModelEditor, AStreamingEffectPadGetsInputSeven)
{
    auto& e = start (PadsEditorKind::quelbyLegacy);
    selectedPad.set (0);
    deliverPosted();
    forgetReceivedChanges();
    click (e.getTypeTab (1));
    EXPECT_EQ (valueOf (changes(), "padEffectInput"), "7");
}
} // namespace pads_editor_models_tests
