// The pads editor's questions in the running main component, on an emulated console in
// transfer mode: leaving the pads page takes an open question down (it does not stay up out
// of sight, holding the window, to come back later), and a question holds the window
// together with the other covering windows, none freeing it under another.

#include "MainComponentRig.h"

#include "ui/common/TDDialogPopup.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"

namespace
{
struct PadsQuestionsReach : MainComponentRig
{
    CustomizePadsPage* editor = nullptr;

    /** True when the component and each parent below the main component are visible: the
        rig's main component is not on the desktop (nor made visible), so isShowing() cannot
        tell, and the main component's own flag says nothing. */
    bool shownInMainComponent (const juce::Component& c) const { return isShownWithin (*component, c); }

    /** Opens a Halvex from the sidebar, puts it in transfer mode and shows its pads page. */
    void openPadsPage()
    {
        const auto key = openConsoleFromSidebar (48, "CON-PADQ");
        ASSERT_TRUE (key.has_value());
        auto& state = session().getConsoleState (*key);
        state.transferMode.set (TransferModeType (2));
        engine->halvexUIMode.set (HalvexUIMode::CustomizePads);
        testing_support::deliverPostedMessages();
        editor = component->getRightPanel().getSettingsPage().getConsolePage().getPadsEditor();
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (shownInMainComponent (*editor));
        ASSERT_FALSE (editor->getModeOverlay().isVisible());
        ASSERT_TRUE (engine->interfaceEnabled.get());
    }
};
} // namespace

TEST_F (PadsQuestionsReach, LeavingThePadsPageTakesAnOpenQuestionDown)
{
    openPadsPage();
    struct Question
    {
        const char* name;
        TDDialogPopup& dialog;
    };
    const std::vector<Question> questions{{"clear", editor->getClearDialog()},
                                          {"type change", editor->getTypeChangeDialog()},
                                          {"replace", editor->getReplaceDialog()}};
    for (const auto& q : questions)
    {
        for (auto leaveFor : {HalvexUIMode::Home, HalvexUIMode::DeviceConfiguration, HalvexUIMode::TransferRecordings})
        {
            editor->assignTargetPad.set (3);
            q.dialog.visibility (true);
            ASSERT_TRUE (q.dialog.isVisible()) << q.name;
            EXPECT_FALSE (engine->interfaceEnabled.get()) << q.name << ": the question holds the window";

            engine->halvexUIMode.set (leaveFor);
            testing_support::deliverPostedMessages();
            EXPECT_FALSE (q.dialog.isVisible()) << q.name;
            EXPECT_TRUE (engine->interfaceEnabled.get()) << q.name << ": the window is free again";
            EXPECT_EQ (editor->assignTargetPad.get(), -1) << q.name << ": an unanswered question is declined";

            engine->halvexUIMode.set (HalvexUIMode::CustomizePads);
            testing_support::deliverPostedMessages();
            EXPECT_FALSE (q.dialog.isVisible()) << q.name << ": it does not come back";
            EXPECT_TRUE (engine->interfaceEnabled.get()) << q.name;
        }
    }
}

TEST_F (PadsQuestionsReach, AQuestionAndAnotherCoveringWindowHoldTheWindowTogether)
{
    openPadsPage();
    TDDialogPopup other (2, &engine->interfaceEnabled);
    component->addChildComponent (other);
    auto& question = editor->getClearDialog();

    // The other window closes first: the question still holds the window.
    question.visibility (true);
    other.visibility (true);
    other.visibility (false);
    EXPECT_FALSE (engine->interfaceEnabled.get()) << "the question is still up";
    question.visibility (false);
    EXPECT_TRUE (engine->interfaceEnabled.get());

    // The question closes first: the other window still holds it.
    other.visibility (true);
    question.visibility (true);
    question.visibility (false);
    EXPECT_FALSE (engine->interfaceEnabled.get()) << "the other window is still up";
    other.visibility (false);
    EXPECT_TRUE (engine->interfaceEnabled.get());

    // Two of the editor's questions at once hold it until the last goes.
    question.visibility (true);
    editor->getReplaceDialog().visibility (true);
    question.visibility (false);
    EXPECT_FALSE (engine->interfaceEnabled.get());
    editor->getReplaceDialog().visibility (false);
    EXPECT_TRUE (engine->interfaceEnabled.get());
    component->removeChildComponent (&other);
}
