// The listen and master processing pages of the console configuration, on an emulated
// console: the listen cards write the choice and the page follows the console's echo; the
// processing buttons ask for one processor each and write nothing.

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/console/config/ListenConfig.h"
#include "ui/console/config/MasterProcessingConfig.h"

#include "OutputPagesRig.h"

#include <gtest/gtest.h>

namespace output_pages_tests
{
namespace
{
// Fixture that builds the listen page on the rig's emulated console. A test has to call
// startWithPrefader() first, because page stays null until then.
struct ListenPage : OutputPagesRig
{
    std::unique_ptr<ListenConfig> page;

    void TearDown() override
    {
        // The page was built on *output, so it goes before the base class takes its rig down.
        page.reset();
        OutputPagesRig::TearDown();
    }

    void startWithPrefader (bool prefader)
    {
        // outputPrefader is put into the state tree before the page exists, so the page has to
        // take its first selection from the state and not from a change notification.
        startSelected (48, shapeWith ({}, {}, [prefader] (juce::ValueTree& state)
                                      { state.getChildWithName ("OUTPUT").setProperty ("outputPrefader", prefader, nullptr); }));
        page = std::make_unique<ListenConfig> (*output);
        page->setSize (582, 560);
    }
};
} // namespace

TEST_F (ListenPage, TheCardsShowTheConsolesChoice)
{
    startWithPrefader (true);
    EXPECT_TRUE (page->getCard (1).isSelected());
    EXPECT_FALSE (page->getCard (2).isSelected());
    EXPECT_EQ (page->getCard (1).getTextColour(), juce::Colour (0xffffffff));
    EXPECT_EQ (page->getCard (2).getTextColour(), juce::Colour (0x80ffffff));
    EXPECT_TRUE (page->showsPreFaderIllustration());
    EXPECT_EQ (page->getCard (2).getDescription(), "After-fader Listen. When solo is engaged, the host\n will hear the channel at the\nfader level.");

    // Cards under the illustration, the emblem centred on the gap between them.
    EXPECT_EQ (page->getCard (1).getBounds(), juce::Rectangle<int> (26, 294, 252, 206));
    // Card 1 ends at 26 + 252 = 278 and card 2 starts at 304, so the middle of the gap is 291,
    // which is also the emblem's middle, 269 + 22.
    EXPECT_EQ (page->getCard (2).getBounds(), juce::Rectangle<int> (304, 294, 252, 206));
    EXPECT_EQ (page->getEmblemArea(), juce::Rectangle<int> (269, 321, 44, 44));
}

TEST_F (ListenPage, ACardWritesTheChoiceAndTheIllustrationSwapsOnTheEcho)
{
    startWithPrefader (false);
    EXPECT_FALSE (page->showsPreFaderIllustration());
    const auto* before = page->getIllustration();
    // Drops what was recorded up to here, so the list below holds just the click's write.
    forgetReceivedChanges();

    // onClick is called directly, so no message is delivered between the click and the next check.
    page->getCard (1).onClick();
    EXPECT_FALSE (page->showsPreFaderIllustration()) << "the page waits for the tree to report the value";

    EXPECT_EQ (receivedChanges(), Changes ({"OUTPUT[0].outputPrefader=1"}));
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (page->showsPreFaderIllustration());
    EXPECT_NE (page->getIllustration(), before);
    EXPECT_TRUE (page->getCard (1).isSelected());

    // The card already chosen sends the same value, which changes nothing.
    click (page->getCard (1));
    EXPECT_TRUE (receivedChanges().empty());

    click (page->getCard (2));
    EXPECT_EQ (receivedChanges(), Changes ({"OUTPUT[0].outputPrefader=0"}));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (page->showsPreFaderIllustration());
}

TEST_F (ListenPage, ANarrowPageShrinksTheSecondCardFirst)
{
    startWithPrefader (true);
    page->setSize (400, 560);
    EXPECT_EQ (page->getCard (1).getWidth(), 252);
    // With 26 px margins and a first card of 252 px, 96 px are left. The right edge at 374 then
    // puts the second card's left edge at 278, so the gap between the cards is used up as well.
    EXPECT_EQ (page->getCard (2).getWidth(), 400 - 52 - 252);
    EXPECT_EQ (page->getCard (2).getRight(), 400 - 26);
    EXPECT_EQ (page->getEmblemArea().getWidth(), 44);
}

TEST_F (ListenPage, ConsoleChangesAndAFullStateWriteNothing)
{
    startWithPrefader (true);
    // A page that answered a console change by writing the value back would send it to the console
    // again; following the change must only move the selection.
    expectNoWrites ([&]
                    { consoleSetsAndArrives ({"OUTPUT"}, -1, "outputPrefader", false); });
    EXPECT_TRUE (page->getCard (2).isSelected());
}

//==============================================================================
TEST (MasterProcessingPage, EachButtonAsksForItsProcessorOnce)
{
    // The signal and the property are declared before the page, so they outlive it.
    sigslot::signal<MasterProcType> openProcessor;
    Property_Base<bool> mainViewAccessible{true};
    std::vector<MasterProcType> asked;
    sigslot::scoped_connection watch = openProcessor.connect ([&] (MasterProcType t)
                                                              { asked.push_back (t); });
    MasterProcessingConfig page (openProcessor, mainViewAccessible);
    page.setSize (600, 400);

    EXPECT_EQ (page.getButton (0).getDescription(), "Master Levorant");
    EXPECT_EQ (page.getButton (1).getDescription(), "Output Delay");
    EXPECT_EQ (page.getButton (0).getBounds(), juce::Rectangle<int> (156, 83, 288, 53));
    EXPECT_EQ (page.getButton (1).getBounds(), juce::Rectangle<int> (156, 173, 288, 53));

    // triggerClick() posts the click as a message, so nothing is asked until the messages are
    // delivered. With button 1 pressed first, the recorded order shows which button asks for which
    // processor.
    page.getButton (1).triggerClick();
    testing_support::deliverPostedMessages();
    page.getButton (0).triggerClick();
    testing_support::deliverPostedMessages();
    page.getButton (0).triggerClick();
    testing_support::deliverPostedMessages();
    // The second press of button 0 is recorded too: a button does not latch, and one press gives
    // one request.
    EXPECT_EQ (asked, std::vector<MasterProcType> ({MasterProcType::OutputDelay, MasterProcType::Levorant, MasterProcType::Levorant}));
}

TEST (MasterProcessingPage, ButtonsHideFromScreenReadersWhileAWindowIsShownAndDarkenOnlyWhenPressed)
{
    sigslot::signal<MasterProcType> openProcessor;
    Property_Base<bool> mainViewAccessible{true};
    MasterProcessingConfig page (openProcessor, mainViewAccessible);

    // The property changes after the page is built, so reading it once in the constructor would
    // not be enough.
    mainViewAccessible.set (false);
    EXPECT_FALSE (page.getButton (0).isAccessible());
    EXPECT_FALSE (page.getButton (1).isAccessible());
    mainViewAccessible.set (true);
    EXPECT_TRUE (page.getButton (0).isAccessible());

    EXPECT_EQ (MasterProcessingConfig::ProcButton::faceColour (false), juce::Colour (0xff2d2d2d));
    EXPECT_EQ (MasterProcessingConfig::ProcButton::faceColour (true), juce::Colour (0xff202020));
}
} // namespace output_pages_tests
