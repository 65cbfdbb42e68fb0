// The streaming console's information window and presentation help on an emulated console:
// the rows and the program choice follow the console, and only the user's choice writes.

#include "ui/common/CornerButtons.h"
#include "ui/console/quelby/PresentInfoPopup.h"
#include "ui/console/quelby/QuelbyInfoPop.h"

#include "ConsoleInfoPagesRig.h"

#include <gtest/gtest.h>

namespace console_info_pages_tests
{
namespace
{
using Changes = std::vector<juce::String>;

// Drives the two windows from three sides: the emulated console's properties, the request to show
// and the user's clicks or menu choice. Values set on the console must travel to the rows or the
// box without a write coming back, so those steps run inside expectNoWrites. A choice in the box
// goes the other way and has to arrive as one change. An open window holds the shared interface
// flag false until its close button is clicked.
const juce::Rectangle<int> quelbyWindowArea{0, 0, 1000, 700};

struct QuelbyWindows : ConsoleInfoPagesRig
{
    sigslot::signal<bool> showPresentationInfo;

    /** The help window, its request forwarded as the shell does. */
    PresentInfoPopup& buildHelp()
    {
        auto& help = make<PresentInfoPopup> (quelbyWindowArea, interfaceEnabled, showPresentationInfo, *misc);
        // Assigning to the scoped connection ends the one it held, so after a second buildHelp() a
        // request reaches the new window and no longer the earlier one.
        forward = showPresentationInfo.connect ([&help] (bool shown)
                                                { help.showRequest (shown); });
        return help;
    }

    /** Chooses an item as the box's menu does, and lets the write go. */
    static void choose (juce::ComboBox& box, int id)
    {
        // The box reports an asynchronous choice through a posted message, so without the delivery
        // below the write would not have happened when the caller looks.
        box.setSelectedId (id, juce::sendNotificationAsync);
        testing_support::deliverPostedMessages();
    }

    // Declared after the signal it listens to, so it is disconnected before the signal is
    // destroyed.
    sigslot::scoped_connection forward;
};
} // namespace

// ---- Device information ----

TEST_F (QuelbyWindows, TheInformationRowsFollowTheConsoleAndTheMixerBuildJoinsItsTwoParts)
{
    key = plugConsole (56, DeviceClass::quelby);
    auto& info = make<QuelbyInfoPop> (quelbyWindowArea, consoleTree(), interfaceEnabled);
    auto& card = info.getCard();
    EXPECT_EQ (card.getValue (QuelbyInfoComp::firmwareRow).getText(), "");
    EXPECT_EQ (card.getValue (QuelbyInfoComp::serialRow).getText(), "");
    // The build text is the version, a "#" and the hash; with both parts still empty the separator
    // is left alone.
    EXPECT_EQ (card.getValue (QuelbyInfoComp::mixerBuildRow).getText(), "#");
    EXPECT_EQ (card.getCaption (QuelbyInfoComp::mixerBuildRow).getText(), juce::translate ("Mixer Build") + ":");

    ASSERT_TRUE (switchOn (key));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (card.getValue (QuelbyInfoComp::firmwareRow).getText(), "2.1.0");
    EXPECT_EQ (card.getValue (QuelbyInfoComp::serialRow).getText(), "SN-0042");
    EXPECT_EQ (card.getValue (QuelbyInfoComp::mixerBuildRow).getText(), "1.2.3#abc");

    expectNoWrites ([&]
                    {
        // The two parts arrive one at a time, and each has to be joined to the current value of
        // the other: 1.2.3#abc becomes 1.2.3#f00d, then 1.3.0#f00d.
        consoleSetsAndArrives ({"BUILD"}, "buildMixerModulesGitSha", "f00d");
        EXPECT_EQ (card.getValue (QuelbyInfoComp::mixerBuildRow).getText(), "1.2.3#f00d");
        consoleSetsAndArrives ({"BUILD"}, "buildMixerVersion", "1.3.0");
        EXPECT_EQ (card.getValue (QuelbyInfoComp::mixerBuildRow).getText(), "1.3.0#f00d"); });

    // The card in the middle, its rows in the black body.
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> ((1000 - 545) / 2, (700 - 266) / 2, 545, 266));
    // The body keeps equal side margins in the 545 wide card: 47 + 451 + 47.
    EXPECT_EQ (card.getBody(), juce::Rectangle<int> (47, 66, 451, 173));
    EXPECT_EQ (card.getValue (QuelbyInfoComp::mixerBuildRow).getBounds(), juce::Rectangle<int> (272, 167, 171, 31));
}

TEST_F (QuelbyWindows, OnlyTheCloseButtonHidesTheInformationWindow)
{
    startConsole (56);
    auto& info = make<QuelbyInfoPop> (quelbyWindowArea, consoleTree(), interfaceEnabled);
    expectNoWrites ([&]
                    {
        info.showRequest (true);
        EXPECT_TRUE (info.isVisible());
        EXPECT_FALSE (interfaceEnabled.get());
        // The title bar's close must leave the window open and the flag held; the click on the
        // card's own button is what ends both.
        info.closeButtonPressed();
        EXPECT_TRUE (info.isVisible());
        click (info.getCard().getCloseButton()); });
    EXPECT_FALSE (info.isVisible());
    EXPECT_TRUE (interfaceEnabled.get());
}

// ---- Presentation help ----

TEST_F (QuelbyWindows, TheProgramChoiceWritesOnlyTheUsersChoice)
{
    startConsole (56); // the shaped state holds Keynote (1)
    PresentInfoPopup* help = nullptr;
    expectNoWrites ([&]
                    { help = &buildHelp(); });
    auto& card = help->getCard();
    auto& box = card.getSoftwareBox();
    // Item ids are the console's value plus one, because a combo box uses id 0 for no selection:
    // the stored 1 selects item 2.
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (card.getStartKeyLabel().getText(), "(Opt+Cmd+p)");

    struct Case
    {
        int id;
        const char* text;
        const char* key;
    };
    // The order makes each choice a real change, from the initial 2 to 4, 1, 3 and back to 2;
    // choosing the item already selected would notify nobody and write nothing.
    for (const auto& c : {Case{4, "Google Slides (WIN)", "(Ctrl+F5)"}, Case{1, "PowerPoint", "(F5)"}, Case{3, "Google Slides (MAC)", "(Cmd+Enter)"},
                          Case{2, "Keynote", "(Opt+Cmd+p)"}})
    {
        SCOPED_TRACE (c.text);
        choose (box, c.id);
        // The id goes back to the console's numbering, so item 4 writes 3, and exactly one change
        // may arrive for each choice.
        EXPECT_EQ (receivedChanges(), Changes{"SYSTEM[0].presenterSoftware=" + juce::String (c.id - 1)});
        EXPECT_EQ (box.getText(), c.text);
        EXPECT_EQ (card.getStartKeyLabel().getText(), c.key);
        // Reads the console's own value, which shows that the change was applied there and not
        // merely received.
        EXPECT_EQ ((int)consoleValue ({"SYSTEM"}, -1, "presenterSoftware"), c.id - 1);
    }
}

TEST_F (QuelbyWindows, TheConsolesProgramSelectsItsItemAndIsNeverWrittenBack)
{
    startConsole (56);
    auto& card = buildHelp().getCard();
    auto& box = card.getSoftwareBox();

    expectNoWrites ([&]
                    {
        consoleSetsAndArrives ({"SYSTEM"}, "presenterSoftware", 3);
        EXPECT_EQ (box.getSelectedId(), 4);
        EXPECT_EQ (card.getStartKeyLabel().getText(), "(Ctrl+F5)");

        // A value no program stands for leaves the choice as it was.
        consoleSetsAndArrives ({"SYSTEM"}, "presenterSoftware", 7);
        // The value 7 would be item 8, which the box does not have, so both the item and its key
        // text stay those of value 3.
        EXPECT_EQ (box.getSelectedId(), 4);
        EXPECT_EQ (card.getStartKeyLabel().getText(), "(Ctrl+F5)"); });
    EXPECT_EQ ((int)consoleValue ({"SYSTEM"}, -1, "presenterSoftware"), 7);

    // Built while the console holds 7: the first item shows, nothing is written.
    built.clear();
    // A new window has no earlier choice to keep, unlike the one above, so it falls back to item
    // 1. That item stands for value 0, and writing it would overwrite the console's 7.
    PresentInfoPopup* again = nullptr;
    expectNoWrites ([&]
                    { again = &buildHelp(); });
    EXPECT_EQ (again->getCard().getSoftwareBox().getSelectedId(), 1);
    EXPECT_EQ ((int)consoleValue ({"SYSTEM"}, -1, "presenterSoftware"), 7);
}

TEST_F (QuelbyWindows, TheHelpOpensOnRequestAndItsCloseButtonHidesIt)
{
    startConsole (56);
    auto& help = buildHelp();
    EXPECT_FALSE (help.isVisible());

    expectNoWrites ([&]
                    {
        // Raised through the signal instead of calling the window, so the forwarding set up by
        // buildHelp() is exercised as well.
        showPresentationInfo (true);
        EXPECT_TRUE (help.isVisible());
        EXPECT_FALSE (interfaceEnabled.get());
        help.closeButtonPressed();
        EXPECT_TRUE (help.isVisible());
        click (help.getCard().getCloseButton()); });
    EXPECT_FALSE (help.isVisible());
    EXPECT_TRUE (interfaceEnabled.get());

    // The card's fixed layout.
    auto& card = help.getCard();
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> ((1000 - 703) / 2, (700 - 500) / 2, 703, 500));
    EXPECT_EQ (card.getSoftwareBox().getBounds(), juce::Rectangle<int> (513, 450, 136, 22));
    EXPECT_EQ (card.getCalloutBox (0), juce::Rectangle<float> (285, 92, 133, 40));
    EXPECT_EQ (card.getPictureArea(), juce::Rectangle<int> (152, 141, 321, 261));
    // The key label is the lower half of callout 0: the callout runs from 92 to 132, the label
    // from 112 to 132, both 285 from the left and 133 wide.
    EXPECT_EQ (card.getStartKeyLabel().getBounds(), juce::Rectangle<int> (285, 112, 133, 20));
}
} // namespace console_info_pages_tests
