// The keying panel on the scene builder's own edited input: selecting a camera input pad
// links the copy the panel edits, a press goes out once for that input, and moving the
// selection to another input sends nothing and retargets the panel.

#include "ui/switcher/TextToggle.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/panels/keying/KeyingControls.h"
#include "ui/switcher/panels/keying/KeyingPanel.h"

#include "../CompositionRig.h"
#include "../ZantorSceneBuilderRig.h"
#include "HeadlessWindow.h"

using composition_testing::lines;
using composition_testing::only;
using switcher_testing::ZantorSceneBuilderFixture;
using switcher_testing::ZantorSessionRig;

namespace
{
// The fixture adds a keying panel in a window of its own to the base fixture's session and scene
// builder. A pad selection changes the model, the scene builder links its editInput to that input,
// and the panel works on editInput.
struct KeyingInSceneBuilderTest : ZantorSceneBuilderFixture
{
    testing_support::HeadlessWindow host;
    ZantorDialogues dialogues;
    std::unique_ptr<KeyingPanel> panel;

    void SetUp() override
    {
        ZantorSceneBuilderFixture::SetUp();
        follow();
        // A failed ASSERT inside follow() only leaves follow(), so the failure has to be looked up
        // here before window and builder() are used.
        if (HasFatalFailure())
            return;
        panel = std::make_unique<KeyingPanel> (*session, window->activeDeviceUID, dialogues, builder().editInput);
        host.setSize (320, 900);
        host.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 302, 880);
        host.addChildComponent (dialogues);
        dialogues.setBounds (host.getLocalBounds());
        host.addToDesktop (0);
        host.setVisible (true);
    }

    void TearDown() override
    {
        // The panel was built on the session, the window's key and the builder's editInput, so it
        // goes before the base TearDown runs.
        panel.reset();
        host.removeFromDesktop();
        ZantorSceneBuilderFixture::TearDown();
    }

    void settle() { rig->receivedSince (rig->mark(), 0); }

    /** Selects camera input `index` (0 up) as its pad does. */
    void selectInput (int index) { model().sceneBuilderSelection.set (index - 65); }

    // Moves onto the toggle with the button up, presses, and releases at the same point. Posted
    // messages are then delivered, so work the click put off has run before the caller checks.
    void pressChroma()
    {
        auto& toggle = panel->getChromaToggle();
        const auto at = host.getLocalPoint (&toggle, toggle.getLocalBounds().getCentre());
        host.sendMouse (at, false);
        host.sendMouse (at, true);
        host.sendMouse (at, false);
        testing_support::deliverPostedMessages();
    }
};
} // namespace

TEST_F (KeyingInSceneBuilderTest, ThePanelEditsTheSelectedInputAndFollowsTheSelection)
{
    model().videoInputs[2].chromaKeyColour.set (0x3020F0u);
    model().videoInputs[1].keyMode.set (ZantorInfo::keyChroma);
    model().videoInputs[1].chromaKeyColour.set (0xFF00u);
    // Settled before the mark is taken, so the values set up above are not mixed with what the
    // press sends.
    settle();
    selectInput (2);
    ASSERT_EQ (builder().editInput.index.get(), model().videoInputs[2].index.get());
    auto mark = rig->mark();
    panel->active.set (true);
    EXPECT_FALSE (panel->getChromaToggle().on.get());
    pressChroma();
    // Model indexes count from 0 and addresses from 1, so input 2 is /videoIn/3. Its mostly blue
    // 0x3020F0 goes out as ff, pure blue, together with the mode. The list is not filtered, so a
    // stray message from activating the panel would fail here too.
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({"/videoIn/3/chroma_key_colour s:ff", "/videoIn/3/key_mode s:chroma"}));
    EXPECT_EQ (model().videoInputs[2].keyMode.get(), ZantorInfo::keyChroma);

    mark = rig->mark();
    selectInput (1);
    EXPECT_TRUE (panel->getChromaToggle().on.get()) << "the panel shows the newly selected input";
    EXPECT_TRUE (panel->getColourSelector().getGreenButton().getToggleState());
    EXPECT_EQ (lines (only (rig->quietSince (mark), "/videoIn")), "") << "a new selection writes nothing";

    pressChroma();
    // The mark still dates from before selectInput (1), so this one line covers both the selection
    // and the press. Input 1 was already keyed, so the press turns the key off and sends no
    // colour.
    EXPECT_EQ (lines (only (rig->receivedSince (mark, 1), "/videoIn")), lines ({"/videoIn/2/key_mode s:none"}));
    EXPECT_EQ (model().videoInputs[2].keyMode.get(), ZantorInfo::keyChroma) << "the input left behind keeps its key";
}
