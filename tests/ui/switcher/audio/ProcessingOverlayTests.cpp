/*
 * Exercises the processing overlay inside a real AudioPanel that is shown in a headless window, so
 * mouse clicks and keyboard focus travel through the component tree. Two properties steer the
 * overlay: source chooses the audio source and mode chooses the page, and closing puts them back
 * to -1 and none. The tests set these properties, or press the overlay's own controls, and then
 * compare the visible pages, the model and the OSC messages sent. Focus leaving the overlay closes
 * it unless keepOpen is set, which is how it survives the reset prompt.
 */
#include "ui/switcher/audio/ZantorAudioProcessingComponent.h"

#include "ui/switcher/ZantorAudioMixerComponent.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/panels/AudioPanel.h"

#include "HeadlessWindow.h"
#include "SwitcherAudioSessionRig.h"
#include "SwitcherAudioWidgetsRig.h"

#include <gtest/gtest.h>

using switcher_audio_testing::SwitcherAudioFixture;
using Mode = ZantorAudioProcessingComponent::ModeType;

namespace
{
// The panel is built with references to the session and the dialogues, so both have to exist
// before it and outlive it. The window holds the panel as a child without owning it.
struct OverlayFixture : SwitcherAudioFixture
{
    std::unique_ptr<ZantorDialogues> dialogues;
    std::unique_ptr<testing_support::HeadlessWindow> window;
    std::unique_ptr<AudioPanel> audioPanel;
    juce::TextEditor mixerField; // a focusable control of the mixer underneath

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the code below would go on to dereference a session that may not have been made.
        if (HasFatalFailure())
            return;
        dialogues = std::make_unique<ZantorDialogues>();
        window = std::make_unique<testing_support::HeadlessWindow>();
        audioPanel = std::make_unique<AudioPanel> (*session, deviceUID, *dialogues);
        window->setBounds (0, 0, 1197, 560);
        audioPanel->setBounds (window->getLocalBounds());
        window->addAndMakeVisible (*audioPanel);
        mixerField.setBounds (0, 0, 100, 20);
        audioPanel->getMixerPanel().addAndMakeVisible (mixerField);
        // Sent behind its siblings so that the field can take the focus without lying on top of
        // the overlay.
        mixerField.toBack();
        // JUCE gives keyboard focus only to components that are showing, which needs a desktop
        // window; the focus tests depend on this.
        window->addToDesktop (0);
        window->setVisible (true);
        audioPanel->active.set (true);
        follow();
    }

    void TearDown() override
    {
        // Reverse order of creation: the panel goes while its window and dialogues still exist.
        // mixerField is a plain member, so the panel drops it as a child without deleting it.
        audioPanel.reset();
        window.reset();
        dialogues.reset();
        SwitcherAudioFixture::TearDown();
    }

    ZantorAudioProcessingOverlay& overlay() { return audioPanel->getMixerPanel().getProcessingOverlay(); }
    ZantorAudioProcessingComponent& panel() { return overlay().getProcessingComponent(); }
    ZantorInfo& model() { return rig->model(); }

    void openSource (int s)
    {
        // The source is chosen before the mode, so the page has its source by the time it opens.
        overlay().source.set (ZantorInfo::AudioSourceType (s));
        overlay().mode.set (ZantorAudioProcessingComponent::sourcePage);
    }

    /** Gives sources their places in the mixer: (index, position, enabled). */
    void arrange (std::initializer_list<std::tuple<int, int, bool>> places)
    {
        // Sources that are not listed keep their old positions but are disabled, so they don't
        // count as neighbours for the navigation. An index must lie within audioSources, since it
        // is not checked.
        for (auto& record : model().audioSources)
            record.enabled.set (false);
        for (const auto& [index, position, enabled] : places)
        {
            model().audioSources[(size_t)index].position.set (position);
            model().audioSources[(size_t)index].enabled.set (enabled);
        }
    }
};
} // namespace

TEST_F (OverlayFixture, EachModeShowsItsPageAndActivatesOnlyIt)
{
    EXPECT_FALSE (overlay().isVisible());
    // Each page is checked for both visibility and its active property, as a hidden page must also
    // stop working. The navigation belongs to the source page alone.
    struct Case
    {
        Mode mode;
        bool levorant, delay, source, navigation;
    };
    // The last row returns to none after a page was open, so it checks that the overlay closes and
    // not just that it starts hidden.
    const std::vector<Case> cases{
        {ZantorAudioProcessingComponent::levorantPage, true, false, false, false},
        {ZantorAudioProcessingComponent::delayPage, false, true, false, false},
        {ZantorAudioProcessingComponent::sourcePage, false, false, true, true},
        {ZantorAudioProcessingComponent::none, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int)c.mode);
        overlay().mode.set (c.mode);
        EXPECT_EQ (overlay().isVisible(), c.mode != ZantorAudioProcessingComponent::none);
        EXPECT_EQ (panel().getLevorantPanel().isVisible(), c.levorant);
        EXPECT_EQ (panel().getLevorantPanel().active.get(), c.levorant);
        EXPECT_EQ (panel().getDelayPanel().isVisible(), c.delay);
        EXPECT_EQ (panel().getDelayPanel().active.get(), c.delay);
        EXPECT_EQ (panel().getSourcePanel().isVisible(), c.source);
        EXPECT_EQ (panel().getSourcePanel().active.get(), c.source);
        EXPECT_EQ (panel().getNavigation().isVisible(), c.navigation);
    }
    // Centred in the width of 1197: (1197 - 859) / 2 = 169. The navigation is centred in the
    // panel, (859 - 156) / 2 truncated to 351, and the source page fills the rest below it, 89 +
    // 342 = 431. The mode is none by now, so the layout holds with no page open.
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (169, 8, 859, 431));
    EXPECT_EQ (panel().getNavigation().getBounds(), juce::Rectangle<int> (351, 11, 156, 69));
    EXPECT_EQ (panel().getSourcePanel().getBounds(), juce::Rectangle<int> (0, 89, 859, 342));
}

TEST_F (OverlayFixture, ClosesOnAClickOutsideTheCloseButtonAndFocusLeaving)
{
    openSource (0);
    // A click on the panel keeps it open; one on the dimmed area closes it.
    window->sendMouse ({400, 200}, true);
    // Press and release are sent as a pair each time, so no button is still held when the next
    // click begins.
    window->sendMouse ({400, 200}, false);
    EXPECT_TRUE (overlay().isVisible());
    window->sendMouse ({50, 300}, true);
    window->sendMouse ({50, 300}, false);
    EXPECT_FALSE (overlay().isVisible());
    EXPECT_EQ ((int)overlay().source.get(), -1);

    openSource (1);
    panel().getCloseButton().triggerClick();
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // the posted click
    EXPECT_FALSE (overlay().isVisible());

    // Focus inside (the delay editor) keeps it open; focus on the mixer closes it, except
    // while keepOpen is held.
    overlay().mode.set (ZantorAudioProcessingComponent::delayPage);
    panel().getDelayPanel().getValueEditor().grabKeyboardFocus();
    EXPECT_TRUE (overlay().isVisible());
    overlay().keepOpen.set (true);
    mixerField.grabKeyboardFocus();
    EXPECT_TRUE (overlay().isVisible());
    overlay().keepOpen.set (false);
    // The focus already sits on the mixer when keepOpen is released. It is moved back inside
    // first, so that the next grab is a new departure from the overlay.
    panel().getDelayPanel().getValueEditor().grabKeyboardFocus();
    mixerField.grabKeyboardFocus();
    EXPECT_FALSE (overlay().isVisible());
}

TEST_F (OverlayFixture, AfterTheResetPromptEitherAnswerLeavesTheOverlayClosingOnFocusLoss)
{
    // The window's prompts lie over everything, as in the mixer window.
    window->addChildComponent (*dialogues);
    dialogues->setBounds (window->getLocalBounds());
    // Pointers to member functions pick the answer button; CANCEL runs first, then CONTINUE.
    for (auto answer : {&ZantorDialogues::getSecondaryButton, &ZantorDialogues::getPrimaryButton})
    {
        const bool confirmed = answer == &ZantorDialogues::getPrimaryButton;
        SCOPED_TRACE (confirmed ? "CONTINUE" : "CANCEL");
        // Set again in each round because CONTINUE turns it off, and the prompt is wanted for
        // switching ADVANCED off.
        model().audioSources[0].dsp.advanced.set (true);
        openSource (0);
        auto& processing = panel().getSourcePanel().processingPanel;
        auto& advanced = processing.getAdvancedToggle();
        ASSERT_TRUE (advanced.getToggleState());

        // The user presses ADVANCED (the focus goes with the click), then answers the prompt.
        advanced.grabKeyboardFocus();
        advanced.triggerClick();
        // The click is posted and handled later by the message loop, so the test waits up to two
        // seconds for the prompt.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return dialogues->isVisible(); },
                                                           2000));
        auto& button = (dialogues.get()->*answer)();
        // The prompt lies outside the overlay, so this takes the focus away from it; only keepOpen
        // prevents it from closing here.
        button.grabKeyboardFocus();
        EXPECT_TRUE (overlay().isVisible()) << "held open while the prompt is up";
        button.triggerClick();
        // Waiting for the prompt to vanish is not enough: while keepOpen is still held, the focus
        // change at the end of the round would not close the overlay.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !dialogues->isVisible() && !overlay().keepOpen.get(); },
                                                           2000));
        EXPECT_TRUE (overlay().isVisible());
        // CANCEL leaves the advanced setting on, CONTINUE switches it off.
        EXPECT_EQ (model().audioSources[0].dsp.advanced.get(), !confirmed);

        mixerField.grabKeyboardFocus();
        EXPECT_FALSE (overlay().isVisible()) << "the focus left the overlay";
    }
}

TEST_F (OverlayFixture, NavigationStepsByPositionAndStopsAtGapsAndEnds)
{
    // Positions: 3 at 0, 0 at 1, 5 at 2 (disabled), 1 at 3, 19 at 4.
    arrange ({{3, 0, true}, {0, 1, true}, {5, 2, false}, {1, 3, true}, {19, 4, true}});
    // Source 3 stands at position 0, so there is nothing before it. The next step goes to position
    // 1, which is source 0: the order comes from the positions, not from the source indexes.
    openSource (3);
    auto& nav = panel().getNavigation();
    EXPECT_FALSE (nav.previousButton.isEnabled());
    EXPECT_TRUE (nav.nextButton.isEnabled());

    nav.buttonClicked (&nav.nextButton);
    EXPECT_EQ ((int)overlay().source.get(), 0);
    EXPECT_EQ (panel().getSourcePanel().getBoundSource(), 0);
    EXPECT_EQ ((int)nav.sourceButton.type.get(), 0);

    // The disabled source at position 2 is a gap: the button is enabled but does nothing.
    EXPECT_TRUE (nav.nextButton.isEnabled());
    nav.buttonClicked (&nav.nextButton);
    EXPECT_EQ ((int)overlay().source.get(), 0);

    // Source 19 has the last position, 4, so next is off. Previous leads to position 3, which
    // holds source 1.
    overlay().source.set (ZantorInfo::AudioSourceType (19));
    EXPECT_FALSE (nav.nextButton.isEnabled());
    nav.buttonClicked (&nav.previousButton);
    EXPECT_EQ ((int)overlay().source.get(), 1);

    // Closed, the choice is cleared and both arrows are off.
    overlay().closeRequest();
    EXPECT_FALSE (nav.previousButton.isEnabled());
    EXPECT_FALSE (nav.nextButton.isEnabled());
}

TEST_F (OverlayFixture, ArrowColourFollowsTheMix)
{
    auto& nav = panel().getNavigation();
    struct Case
    {
        int mix;
        juce::Colour mixColour;
    };
    const std::vector<Case> cases{{0, juce::Colour (0xFFEC78FF)}, {4, juce::Colour (0xFFFF0055)}, {7, juce::Colour (0xFF2F6FD0)}, {11, juce::Colour (0xFF1FD6EF)}, {12, juce::Colour (0xFF000000)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mix);
        // The mix is changed on the mixer panel, not on the overlay, so this also checks that the
        // navigation is wired to it.
        audioPanel->getMixerPanel().mixType.set (ZantorInfo::MixType (c.mix));
        EXPECT_EQ (nav.sourceButton.colour.get(), c.mixColour);
        // The expected value comes from the same helper the navigation may use, so this proves
        // only the link to the mix colour; the fixed value for black below checks the arithmetic.
        EXPECT_EQ (nav.getArrowColour(), ZantorAudioProcessingComponent::SourceNavigation::arrowColourOf (c.mixColour));
    }
    // Two sevenths toward white, truncated: black becomes 72, 72, 72.
    EXPECT_EQ (ZantorAudioProcessingComponent::SourceNavigation::arrowColourOf (juce::Colour (0xFF000000)), juce::Colour (0xFF484848));
    // The arrows sit at both ends of the 156 wide strip, 111 + 45 = 156, and start 10 above its
    // top edge. The name fills the bottom, 48 + 21 = 69.
    EXPECT_EQ (nav.previousButton.getBounds(), juce::Rectangle<int> (0, -10, 45, 60));
    EXPECT_EQ (nav.nextButton.getBounds(), juce::Rectangle<int> (111, -10, 45, 60));
    EXPECT_EQ (nav.sourceButton.getBounds(), juce::Rectangle<int> (57, 0, 41, 41));
    EXPECT_EQ (nav.nameEditor.getBounds(), juce::Rectangle<int> (0, 48, 156, 21));
}

TEST_F (OverlayFixture, RenamesGoBothWays)
{
    model().audioSources[4].name.set ("Host");
    openSource (4);
    auto& editor = panel().getNavigation().nameEditor;
    EXPECT_EQ (editor.name.get(), "Host");

    // The call needs this-> because the new variable already hides the method of the same name
    // within its own initializer.
    const auto mark = this->mark();
    switcher_audio_testing::click (editor);
    // fromUTF8 is needed for the two bytes that encode the one letter outside ASCII; the model and
    // the OSC message must both carry it unchanged.
    editor.getEditor().setText (juce::String::fromUTF8 ("G\xc3\xa4st"), true);
    editor.textEditorReturnKeyPressed (editor.getEditor());
    EXPECT_EQ (model().audioSources[4].name.get(), "G\xc3\xa4st");
    // OSC addresses count sources from 1, so index 4 appears as 5.
    EXPECT_EQ (sent (mark, 1, "/audioSource"), lines ({juce::String::fromUTF8 ("/audioSource/5/name s:G\xc3\xa4st")}));

    juce::OSCMessage report ("/audioSource/5/name");
    report.addString ("Guest 2");
    rig->push (report);
    // The report arrives asynchronously, so the test polls until the editor shows the new name.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return editor.name.get() == "Guest 2"; }));
}

TEST_F (OverlayFixture, SourceMetersReachThePageAndNoSwitcherGivesZero)
{
    openSource (2);
    auto& meters = session->findZantorMetersClient (rig->key);
    // The last term of the index is the opened source, 2. The three stored levels differ, so the
    // expected 0.5 points to the first value of the first pair.
    auto& entry = meters.entries[(size_t)(1 + 27 + 2)];
    entry.pairs[0].first.store (0.5f);
    entry.pairs[0].second.store (0.25f);
    entry.pairs[1].first.store (0.4f);
    panel().refreshMeters();
    EXPECT_FLOAT_EQ (panel().getSourcePanel().processingPanel.getActivePanelLevel(), 0.5f);
    EXPECT_GT (panel().getSourcePanel().meter.getLevelPositions().first, 0.0f);

    // With no switcher to read from, the refresh must write zero instead of leaving the last level
    // of 0.5 on the page.
    deviceUID.set (emptySessionKey);
    panel().refreshMeters();
    EXPECT_FLOAT_EQ (panel().getSourcePanel().processingPanel.getActivePanelLevel(), 0.0f);
}

TEST_F (OverlayFixture, TheMixerWindowsContentHoldsTheOverlay)
{
    // A second, independent panel on the same session; the checks below look at its overlay and
    // not at the fixture's.
    ZantorAudioMixerComponent content (*session, deviceUID);
    content.setSize (1197, 644);
    content.getAudioPanel().active.set (true);
    auto& held = content.getAudioPanel().getMixerPanel().getProcessingOverlay();
    EXPECT_FALSE (held.isVisible());
    held.mode.set (ZantorAudioProcessingComponent::delayPage);
    EXPECT_TRUE (held.isVisible());
    EXPECT_TRUE (held.getProcessingComponent().getDelayPanel().active.get());
    // The overlay covers the whole mixer panel, which lets it catch clicks beside the processing
    // panel.
    EXPECT_EQ (held.getBounds(), content.getAudioPanel().getMixerPanel().getLocalBounds());
    held.closeRequest();
    EXPECT_FALSE (held.isVisible());
}
