/*
 * Tests the processing panel of an input against a switcher rig, from the view it presents to the
 * messages the switcher receives. The fixture builds the panel on a session, a switcher key, a
 * source property and the dialogues; show then picks an input, a hosted product id and the
 * advanced flag, and presentation sums up the visible parts in one string. Tests take a mark, act,
 * and compare what was sent after that mark, so set-up edits have to come before it. Clicks and
 * prompt answers arrive as messages and must be pumped before the model is checked.
 */
#include "ui/switcher/panels/SonvarProcessingPanel.h"

#include "ui/switcher/ZantorDialogues.h"

#include "../../audio/SwitcherAudioSessionRig.h"
#include "MixerPressRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using mixer_testing::pressFor;
using switcher_audio_testing::SwitcherAudioFixture;
using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

namespace sonvar_processing_panel_tests
{
// Inputs are numbered from 0 here and from 1 in the messages: input (23) appears as
// /audioProcessing/24.
struct ProcessingPanelFixture : SwitcherAudioFixture
{
    Property_Base<ZantorInfo::AudioSourceType> source{ZantorInfo::AudioSourceType (27)};
    std::unique_ptr<ZantorDialogues> dialogues;
    std::unique_ptr<SonvarProcessingPanel> panel;

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // panel would be built on a rig that did not come up.
        if (HasFatalFailure())
            return;
        dialogues = std::make_unique<ZantorDialogues>();
        panel = std::make_unique<SonvarProcessingPanel> (*session, deviceUID, source, keepOpen, *dialogues);
        panel->setSize (609, 342);
        follow();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the panel was given the dialogues and the session, so it has to go
        // before either of them.
        panel.reset();
        dialogues.reset();
        SwitcherAudioFixture::TearDown();
    }

    ZantorInfo::AudioSource& input (int i) { return rig->model().audioSources[(size_t)i]; }

    /** Shows input `i` with the hosted device `pid` and the advanced flag as given. */
    void show (int i, uint16_t pid, bool advanced)
    {
        // Inactive while input, product id and flag change, so the panel shows the finished
        // combination when it is activated and does not carry a view over from the previous case.
        panel->active.set (false);
        input (i).usbHosting.pid.set (pid);
        input (i).dsp.advanced.set (advanced);
        source.set (ZantorInfo::AudioSourceType (i));
        panel->active.set (true);
    }

    /** What the panel shows, in a fixed order of words. */
    std::string presentation()
    {
        // The order of the words is fixed by this code and not by the layout, so the expected
        // strings must keep it: logo, power, dsp, selector, active, panel, tiles, advanced.
        juce::StringArray parts;
        if (panel->isLogoVisible())
            parts.add ("logo");
        if (panel->getPowerToggle().isVisible())
            parts.add ("power");
        if (panel->getDspPanel().isVisible())
            parts.add ("dsp");
        if (panel->getTypeSelector().isVisible())
            parts.add ("selector:" + processingTypeName ((int)panel->selectedType.get()));
        if (panel->getActiveToggle().isVisible())
            parts.add ("active");
        for (int t = 0; t <= 6; ++t)
            if (panel->getProcessorPanel (t)->isVisible())
                parts.add ("panel:" + juce::String (t));
        // One number per visible tile, in the order of the chain toggles. A type with two tiles
        // shows twice, as in 5,5 or 10,10.
        juce::StringArray tiles;
        for (auto* tile : panel->getChainToggles())
            if (tile->toggle->isVisible())
                tiles.add (juce::String ((int)tile->type));
        if (!tiles.isEmpty())
            parts.add ("tiles:" + tiles.joinIntoString (","));
        if (panel->getAdvancedToggle().isVisible())
            parts.add ("advanced");
        return parts.joinIntoString (" ").toStdString();
    }

    /** The first tile of a type in grid order. */
    ToggleWithHold& tile (int type, int nth = 0)
    {
        // The && stops at a tile of another type, so nth counts down on matching tiles only: tile
        // (10, 1) skips the first 10 and returns the second.
        for (auto* t : panel->getChainToggles())
            if ((int)t->type == type && nth-- == 0)
                return *t->toggle;
        throw std::runtime_error ("no such tile");
    }

    /** Clicks the way a user's click ends (the click arrives as a message) and waits until
        it and what it posted before have run. */
    void clickAndPump (juce::Button& b)
    {
        b.triggerClick();
        EXPECT_TRUE (deliverPostedMessages());
    }

    /** Opens the reset prompt with ADVANCED (the advanced view must show). */
    void askForReset()
    {
        // ADVANCED must be on, since it is the click that would switch it off that brings up the
        // prompt.
        ASSERT_TRUE (panel->getAdvancedToggle().getToggleState());
        clickAndPump (panel->getAdvancedToggle());
        ASSERT_TRUE (dialogues->isVisible());
    }

    void answer (juce::TextButton& button)
    {
        button.triggerClick();
        // The prompt is hidden by the posted click, so this waits for it, for two seconds at most.
        // The delivery below then runs what was still queued.
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return !dialogues->isVisible(); },
                                          2000));
        deliverPostedMessages();
    }
};
} // namespace sonvar_processing_panel_tests

using namespace sonvar_processing_panel_tests;

TEST_F (ProcessingPanelFixture, ThePresentationFollowsTheHostedDeviceAndTheAdvancedFlag)
{
    struct Case
    {
        int input;
        uint16_t pid;
        bool advanced;
        const char* shows;
    };
    // The product id picks the view on inputs 23 and 24: 0 and 74 give the normal views, 53 four
    // hosted tiles, 10 and 106 the logo alone, 38 and 78 nothing, and 200, which has no view of
    // its own, the grid of eight. With 74 the advanced view starts at the noise gate instead of
    // the high pass filter.
    const std::vector<Case> cases{
        {0, 0, false, "logo power dsp advanced"},
        {0, 0, true, "logo power selector:HIGH PASS FILTER active panel:0 advanced"},
        {0, 53, false, "logo power dsp advanced"}, // only inputs 23 and 24 host a device
        {23, 0, true, "logo power selector:HIGH PASS FILTER active panel:0 advanced"},
        {23, 74, false, "logo power dsp advanced"},
        {23, 74, true, "logo power selector:NOISE GATE active panel:2 advanced"},
        {23, 53, false, "logo tiles:8,9,10,10"},
        {24, 53, true, "logo tiles:8,9,10,10"},
        {24, 10, false, "logo"},
        {23, 106, true, "logo"},
        {24, 38, false, ""},
        {23, 78, true, ""},
        {24, 200, false, "logo tiles:0,1,2,3,4,5,5,6"},
    };
    for (const auto& c : cases)
    {
        show (c.input, c.pid, c.advanced);
        EXPECT_EQ (presentation(), c.shows) << "input " << c.input << ", pid " << c.pid << ", advanced " << c.advanced;
    }
}

TEST_F (ProcessingPanelFixture, AdvancedOnSelectsTheFirstOfferedProcessorAndReachesTheSwitcher)
{
    // Both ids offer ADVANCED but differ in the first processor: type 0 for 0 and type 2 for 74.
    // show clears the flag that the previous round switched on.
    for (uint16_t pid : {(uint16_t)0, (uint16_t)74})
    {
        show (23, pid, false);
        // Taken after show, so the writes to the model made there do not count as messages of the
        // click.
        const auto mark = this->mark();
        clickAndPump (panel->getAdvancedToggle());
        EXPECT_TRUE (input (23).dsp.advanced.get());
        EXPECT_EQ (sent (mark, 1, "/audioProcessing/24/dsp"), lines ({"/audioProcessing/24/dsp/advanced i:1"}));
        EXPECT_EQ (presentation(), pid == 0 ? "logo power selector:HIGH PASS FILTER active panel:0 advanced"
                                            : "logo power selector:NOISE GATE active panel:2 advanced");
    }
}

TEST_F (ProcessingPanelFixture, ABadProductIdFromTheSwitcherShowsTheDefaultTilesAndIsNotEchoed)
{
    show (23, 0, false);
    const auto mark = this->mark();
    juce::OSCMessage report ("/usbHostingAudioSource/24/pid");
    // 0xFFFF is the largest value the 16-bit product id can hold. It must be kept as it is and
    // lead to the tile grid.
    report.addInt32 (0xFFFF);
    rig->push (report);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return input (23).usbHosting.pid.get() == 0xFFFF; }));
    EXPECT_EQ (presentation(), "logo tiles:0,1,2,3,4,5,5,6");
    // Neither taking in the id nor building the new view may send anything back to the switcher.
    EXPECT_EQ (sent (mark, 0, "/usbHostingAudioSource"), "");
    EXPECT_EQ (sent (mark, 0, "/audioProcessing"), "");

    // The device leaves: the simple view again.
    juce::OSCMessage gone ("/usbHostingAudioSource/24/pid");
    gone.addInt32 (0);
    rig->push (gone);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return input (23).usbHosting.pid.get() == 0; }));
    EXPECT_EQ (presentation(), "logo power dsp advanced");
}

TEST_F (ProcessingPanelFixture, GridTilesSelectOnAClickAndSwitchOnAHold)
{
    // With processing off the processor tiles are disabled and would not react to a press.
    input (24).dsp.processing.set (true);
    show (24, 200, false);
    const bool wasOn = input (24).comp.on.get();

    auto mark = this->mark();
    // The hold switches the compressor in the model and on the tile but selects nothing, so the
    // grid stays.
    pressFor (tile (3), 600);
    EXPECT_EQ (input (24).comp.on.get(), !wasOn);
    EXPECT_EQ (sent (mark, 1, "/audioProcessing/25/comp"), lines ({juce::String ("/audioProcessing/25/comp/on i:") + (wasOn ? "0" : "1")}));
    EXPECT_EQ (tile (3).getToggleState(), !wasOn);
    EXPECT_EQ (panel->selectedType.get(), noProcessing);
    EXPECT_EQ (presentation(), "logo tiles:0,1,2,3,4,5,5,6");

    // The short press does the opposite: the compressor keeps its state, and the grid gives way to
    // the selector and panel 3.
    pressFor (tile (3), 0);
    EXPECT_EQ (input (24).comp.on.get(), !wasOn);
    EXPECT_EQ (presentation(), "logo selector:COMPRESSOR active panel:3");
    EXPECT_EQ (panel->getActiveToggle().getToggleState(), !wasOn);

    // Only a change of device, or of advanced to false, brings the grid back.
    input (24).dsp.advanced.set (true);
    EXPECT_EQ (presentation(), "logo selector:COMPRESSOR active panel:3");
    input (24).dsp.advanced.set (false);
    EXPECT_EQ (presentation(), "logo tiles:0,1,2,3,4,5,5,6");
}

TEST_F (ProcessingPanelFixture, HostedTilesOnlySwitchAndTheTwoExciterTilesMoveTogether)
{
    show (23, 53, false);
    // A known start, so that the two presses must send 1 and then 0.
    input (23).exciter.on.set (false);
    const bool gateWas = input (23).gate.on.get();

    auto mark = this->mark();
    // Both tiles of type 10 stand for the one exciter switch of the input, so pressing either has
    // to move the two together. Its messages go out under the name sonvar.
    pressFor (tile (10, 0), 0);
    EXPECT_TRUE (input (23).exciter.on.get());
    EXPECT_TRUE (tile (10, 0).getToggleState());
    EXPECT_TRUE (tile (10, 1).getToggleState());
    pressFor (tile (10, 1), 0);
    EXPECT_FALSE (input (23).exciter.on.get());
    EXPECT_FALSE (tile (10, 0).getToggleState());
    EXPECT_EQ (sent (mark, 2, "/audioProcessing/24/sonvar"), lines ({"/audioProcessing/24/sonvar/on i:1", "/audioProcessing/24/sonvar/on i:0"}));

    pressFor (tile (8), 600); // a hold on a hosted tile does nothing
    EXPECT_EQ (input (23).gate.on.get(), gateWas);
    EXPECT_EQ (panel->selectedType.get(), noProcessing);
    EXPECT_EQ (presentation(), "logo tiles:8,9,10,10");
}

TEST_F (ProcessingPanelFixture, TheTilesOfOneRowAreCentredAndTwoRowsFillTheInsetArea)
{
    show (23, 53, false);
    std::vector<juce::Rectangle<int>> four;
    for (auto* t : panel->getChainToggles())
        if (t->toggle->isVisible())
            four.push_back (t->toggle->getBounds());
    // The tiles are 68 wide and 127 apart. The last ends at 461 + 68 = 529, which leaves 80 on the
    // right as on the left, and 137 + 34 = 171 is half of the height 342.
    EXPECT_EQ (four, (std::vector<juce::Rectangle<int>>{{80, 137, 68, 68}, {207, 137, 68, 68}, {334, 137, 68, 68}, {461, 137, 68, 68}}));

    show (23, 200, false);
    std::vector<juce::Rectangle<int>> eight;
    for (auto* t : panel->getChainToggles())
        if (t->toggle->isVisible())
            eight.push_back (t->toggle->getBounds());
    ASSERT_EQ (eight.size(), 8u);
    // Two rows keep the 80 pixel inset at top and bottom: the second starts at 194 and ends at
    // 262, which is 342 - 80.
    EXPECT_EQ (eight[0], juce::Rectangle<int> (80, 80, 68, 68));
    EXPECT_EQ (eight[3], juce::Rectangle<int> (461, 80, 68, 68));
    EXPECT_EQ (eight[4], juce::Rectangle<int> (80, 194, 68, 68));

    // The bottom row, from the right.
    EXPECT_EQ (panel->getAdvancedToggle().getBounds(), juce::Rectangle<int> (565, 296, 28, 28));
    EXPECT_EQ (panel->getAdvancedLabel().getBounds(), juce::Rectangle<int> (470, 296, 90, 28));
    EXPECT_EQ (panel->getPowerToggle().getBounds(), juce::Rectangle<int> (421, 296, 28, 28));
    EXPECT_EQ (panel->getProcessingLabel().getBounds(), juce::Rectangle<int> (296, 296, 120, 28));
}

TEST_F (ProcessingPanelFixture, PowerAndActiveSwitchTheModelAndProcessingOffGreysTheProcessors)
{
    input (0).dsp.processing.set (true);
    // Set off before the panel is shown, so the click on ACTIVE has to turn it on and send 1.
    input (0).hpf.on.set (false);
    show (0, 0, true);
    ASSERT_EQ (panel->selectedType.get(), highPassProcessing);

    auto mark = this->mark();
    // ACTIVE belongs to the selected type, here the high pass filter, so the message goes to hpf.
    clickAndPump (panel->getActiveToggle());
    EXPECT_TRUE (input (0).hpf.on.get());
    EXPECT_TRUE (panel->getActiveToggle().getToggleState());
    EXPECT_EQ (sent (mark, 1, "/audioProcessing/1/hpf"), lines ({"/audioProcessing/1/hpf/on i:1"}));

    mark = this->mark();
    clickAndPump (panel->getPowerToggle());
    EXPECT_FALSE (input (0).dsp.processing.get());
    EXPECT_FALSE (panel->getPowerToggle().getToggleState());
    EXPECT_EQ (sent (mark, 1, "/audioProcessing/1/dsp"), lines ({"/audioProcessing/1/dsp/processing i:0"}));

    // Processing off disables and dims the tiles of types 0 to 6. Tiles with higher types belong
    // to hosted devices and stay enabled at full alpha.
    for (auto* t : panel->getChainToggles())
    {
        const bool processor = (int)t->type <= 6;
        EXPECT_EQ (t->toggle->isEnabled(), !processor) << (int)t->type;
        EXPECT_NEAR (t->toggle->getAlpha(), processor ? 0.5f : 1.0f, 0.01f) << (int)t->type;
    }
    for (int t = 0; t <= 6; ++t)
    {
        // Both start as true, so the check fails unless the panel reports that neither it nor its
        // children take clicks.
        bool self = true, children = true;
        panel->getProcessorPanel (t)->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children) << t;
        EXPECT_NEAR (panel->getProcessorPanel (t)->getAlpha(), 0.5f, 0.01f) << t;
    }
    // The simple DSP panel is not dimmed with the processors.
    EXPECT_FLOAT_EQ (panel->getDspPanel().getAlpha(), 1.0f);

    // Switching on again must also undo the greying, not just the model value.
    clickAndPump (panel->getPowerToggle());
    EXPECT_TRUE (input (0).dsp.processing.get());
    EXPECT_TRUE (tile (0).isEnabled());
}

TEST_F (ProcessingPanelFixture, ResetAllWritesTheDefaultsAndTheToneByInputType)
{
    struct Row
    {
        int type;
        uint8_t depth, sparkle, punch;
        bool enabled;
    };
    // Only two sets of tone values occur: 70, 75, 70 for types 3, 5, 7, 8, 11 and 13, and 75, 80,
    // 70 for the others. Processing ends up on for types 1 to 10 and off outside that range.
    const std::vector<Row> rows{
        {-1, 75, 80, 70, false},
        {0, 75, 80, 70, false},
        {1, 75, 80, 70, true},
        {2, 75, 80, 70, true},
        {3, 70, 75, 70, true},
        {4, 75, 80, 70, true},
        {5, 70, 75, 70, true},
        {6, 75, 80, 70, true},
        {7, 70, 75, 70, true},
        {8, 70, 75, 70, true},
        {9, 75, 80, 70, true},
        {10, 75, 80, 70, true},
        {11, 70, 75, 70, false},
        {12, 75, 80, 70, false},
        {13, 70, 75, 70, false},
    };
    for (const auto& r : rows)
    {
        const auto v = processingResetValuesFor (r.type);
        EXPECT_EQ (v.depth, r.depth) << r.type;
        EXPECT_EQ (v.sparkle, r.sparkle) << r.type;
        EXPECT_EQ (v.punch, r.punch) << r.type;
        EXPECT_EQ (v.enabled, r.enabled) << r.type;
    }

    // Through the prompt, on a dynamic microphone input: the defaults, the kept values and
    // the order the switcher gets them in.
    auto& in = input (1);
    in.type.set (InputComboType (2));
    // These values differ from what the reset leaves behind, so a value it failed to write would
    // show.
    in.dsp.depth.set (10);
    in.dsp.sparkle.set (10);
    in.dsp.punch.set (10);
    in.dsp.processing.set (false);
    in.comp.threshold.set (-5.0f);
    in.gate.hold.set (77.0f);
    in.deesser.gain.set (4.0f);
    show (1, 0, true);
    // Cleared first, so that the check after askForReset proves that the prompt itself sets it.
    keepOpen.set (false);

    askForReset();
    EXPECT_TRUE (keepOpen.get());
    EXPECT_EQ (dialogues->getMessageEditor().getText(), "ALL PARAMETERS WILL BE RESET.");
    EXPECT_EQ (dialogues->getPrimaryButton().getButtonText(), "CONTINUE");
    EXPECT_EQ (dialogues->getSecondaryButton().getButtonText(), "CANCEL");
    EXPECT_EQ (dialogues->getPrimaryButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xff1fef81));
    EXPECT_EQ (dialogues->getSecondaryButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xffff0055));

    const auto mark = this->mark();
    answer (dialogues->getPrimaryButton());
    // The order counts: advanced goes off first, then the three tone values, and processing is
    // switched last. Type 2 gives 75, 80, 70 and on.
    EXPECT_EQ (sent (mark, 5, "/audioProcessing/2/dsp"),
               lines ({"/audioProcessing/2/dsp/advanced i:0", "/audioProcessing/2/dsp/depth i:75", "/audioProcessing/2/dsp/sparkle i:80",
                       "/audioProcessing/2/dsp/punch i:70", "/audioProcessing/2/dsp/processing i:1"}));
    EXPECT_FALSE (in.dsp.advanced.get());
    // The threshold goes from -5 to its default of -20, while the gate's hold and the de-esser's
    // gain keep what was set above. The reset does not touch these two.
    EXPECT_FLOAT_EQ (in.comp.threshold.get(), -20.0f);
    EXPECT_FLOAT_EQ (in.gate.hold.get(), 77.0f);
    EXPECT_FLOAT_EQ (in.deesser.gain.get(), 4.0f);
    EXPECT_TRUE (in.eq.on.get());
    EXPECT_FALSE (in.hpf.on.get());
    EXPECT_EQ (in.type.get(), InputComboType (2));
    EXPECT_EQ (panel->selectedType.get(), noProcessing);
    EXPECT_EQ (presentation(), "logo power dsp advanced");

    // Every input type through the prompt, 99 (from the switcher) among them.
    for (int type = -1; type <= 14; ++type)
    {
        const int t = type == 14 ? 99 : type;
        const auto expected = processingResetValuesFor (t);
        in.type.set (InputComboType (t));
        // The reset before this one switched advanced off, and askForReset needs it on.
        in.dsp.advanced.set (true);
        // No row has a depth of 1, so the expected depth can only come from this round's reset.
        in.dsp.depth.set (1);
        askForReset();
        answer (dialogues->getPrimaryButton());
        EXPECT_EQ (in.dsp.depth.get(), expected.depth) << t;
        EXPECT_EQ (in.dsp.sparkle.get(), expected.sparkle) << t;
        EXPECT_EQ (in.dsp.punch.get(), expected.punch) << t;
        EXPECT_EQ (in.dsp.processing.get(), expected.enabled) << t;
    }
}

TEST_F (ProcessingPanelFixture, AnInputTypeOutsideTheListFromTheSwitcherResetsLikeTheLastRowAndIsNotEchoed)
{
    show (2, 0, true);
    auto mark = this->mark();
    // Sent as a report of the switcher for input 2, which is number 3 in the address, and not set
    // in the model directly.
    juce::OSCMessage report ("/audioSource/3/type");
    report.addInt32 (99);
    rig->push (report);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return (int)input (2).type.get() == 99; }));
    askForReset();
    answer (dialogues->getPrimaryButton());
    // 99 gets the values of type 13: a depth of 70 and processing off.
    EXPECT_EQ (input (2).dsp.depth.get(), 70);
    EXPECT_FALSE (input (2).dsp.processing.get());
    // The odd type must not be written back, neither when the report arrives nor by the reset.
    EXPECT_EQ (sent (mark, 0, "/audioSource"), "");
}

TEST_F (ProcessingPanelFixture, CancelChangesNothing)
{
    input (0).dsp.depth.set (12);
    show (0, 0, true);
    askForReset();
    // Taken with the prompt already open, so the check at the end covers the cancelling alone.
    const auto mark = this->mark();
    answer (dialogues->getSecondaryButton());
    EXPECT_TRUE (input (0).dsp.advanced.get());
    EXPECT_EQ (input (0).dsp.depth.get(), 12);
    // The prompt is gone: the overlay may close on a focus loss again.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !keepOpen.get(); },
                                      2000));
    EXPECT_EQ (sent (mark, 0, "/audioProcessing"), "");
}

TEST_F (ProcessingPanelFixture, TheResetActsOnlyOnTheSwitcherAndInputItAskedAbout)
{
    struct Case
    {
        const char* change;
        std::function<void()> apply;
    };
    auto& booth = useSecondSwitcher();
    // These changes run while the prompt is open. Whichever one happens, a later CONTINUE must not
    // reset the input that was asked about, nor the one shown now.
    const std::vector<Case> cases{
        {"another input", [&]
         { source.set (ZantorInfo::AudioSourceType (1)); }},
        {"another switcher", [&]
         { deviceUID.set (booth.key); }},
        {"the panel deactivated", [&]
         { panel->active.set (false); }},
    };
    for (const auto& c : cases)
    {
        // The second case leaves the panel on the other switcher, so each round starts by going
        // back to the first one.
        deviceUID.set (rig->key);
        for (int i : {0, 1})
        {
            input (i).dsp.advanced.set (true);
            input (i).dsp.depth.set (5);
            // The second switcher gets the same values, so a reset that went to the wrong switcher
            // would show there too.
            booth.model().audioSources[(size_t)i].dsp.advanced.set (true);
            booth.model().audioSources[(size_t)i].dsp.depth.set (5);
        }
        // Also undoes the other two cases: it sets the source back to input 0 and activates the
        // panel.
        show (0, 0, true);
        askForReset();
        c.apply();
        // Taken after the change, so only what the answer causes is counted.
        const auto mark = this->mark();
        // The edits made above for this switcher must have arrived before its mark is taken, or
        // they would be counted as results of the answer.
        booth.waitUntilDelivered();
        const auto boothMark = booth.mark();
        answer (dialogues->getPrimaryButton());
        for (int i : {0, 1})
        {
            EXPECT_TRUE (input (i).dsp.advanced.get()) << c.change << ", input " << i;
            EXPECT_EQ (input (i).dsp.depth.get(), 5) << c.change << ", input " << i;
            EXPECT_TRUE (booth.model().audioSources[(size_t)i].dsp.advanced.get()) << c.change << ", input " << i;
            EXPECT_EQ (booth.model().audioSources[(size_t)i].dsp.depth.get(), 5) << c.change << ", input " << i;
        }
        EXPECT_EQ (sent (mark, 0, "/audioProcessing"), "") << c.change;
        EXPECT_EQ (booth.quietSince (boothMark), juce::StringArray()) << c.change;
    }
}

TEST_F (ProcessingPanelFixture, AfterAChangeOfInputEditsReachOnlyTheNewInput)
{
    input (0).dsp.depth.set (20);
    input (1).dsp.depth.set (30);
    show (0, 0, false);
    EXPECT_EQ (panel->getDspPanel().settings.depth.get(), 20);

    // The source changes while the panel stays active, so the settings have to be bound again on
    // the spot.
    source.set (ZantorInfo::AudioSourceType (1));
    EXPECT_EQ (panel->getDspPanel().settings.depth.get(), 30);
    const auto mark = this->mark();
    // Writes through the panel's settings as a knob would. The value must land in input 1 and go
    // out once, as number 2.
    panel->getDspPanel().settings.depth.set (44);
    EXPECT_EQ (input (1).dsp.depth.get(), 44);
    EXPECT_EQ (input (0).dsp.depth.get(), 20);
    EXPECT_EQ (sent (mark, 1, "/audioProcessing"), lines ({"/audioProcessing/2/dsp/depth i:44"}));

    // The other direction: the previous input must no longer feed the panel, which keeps 44.
    input (0).dsp.depth.set (21);
    EXPECT_EQ (panel->getDspPanel().settings.depth.get(), 44);
    input (0).comp.on.set (!input (0).comp.on.get());
    // The compressor's state is bit 3 of the mask. It has to agree with input 1 although input 0
    // has just been switched.
    const bool shownOn = (panel->getTypeSelector().onMask.get() & (1u << compressorProcessing)) != 0;
    EXPECT_EQ (shownOn, input (1).comp.on.get());
}

TEST_F (ProcessingPanelFixture, AfterAChangeOfSwitcherEditsReachOnlyTheNewSwitcher)
{
    show (0, 0, true);
    ASSERT_EQ (panel->selectedType.get(), highPassProcessing);
    auto& booth = useSecondSwitcher();
    auto& otherInput = booth.model().audioSources[0];
    // Set on the other switcher too, so that the advanced view holds there after the change.
    otherInput.dsp.advanced.set (true);
    // 150 here and 90 on the first switcher, so the value shown tells which of the two the panel
    // is bound to.
    otherInput.hpf.freq.set (150.0f);
    input (0).hpf.freq.set (90.0f);

    const auto mark = this->mark();
    // The edits above are still on their way. Unless they arrive before the mark, they would look
    // like writes made by the binding.
    booth.waitUntilDelivered();
    const auto boothMark = booth.mark();
    deviceUID.set (booth.key);
    auto* hpf = dynamic_cast<SonvarHPFPanel*> (panel->getProcessorPanel (0));
    ASSERT_NE (hpf, nullptr);
    EXPECT_FLOAT_EQ (hpf->settings.freq.get(), 150.0f);
    EXPECT_EQ (booth.quietSince (boothMark), juce::StringArray()) << "binding writes nothing";

    hpf->settings.freq.set (200.0f);
    EXPECT_FLOAT_EQ (otherInput.hpf.freq.get(), 200.0f);
    EXPECT_FLOAT_EQ (input (0).hpf.freq.get(), 90.0f);
    EXPECT_EQ (booth.receivedSince (boothMark, 1, "/audioProcessing"), juce::StringArray{"/audioProcessing/1/hpf/freq f:200"});
    // A change on the first switcher still goes out to that switcher but must not reach the panel
    // any more.
    input (0).hpf.freq.set (95.0f);
    EXPECT_FLOAT_EQ (hpf->settings.freq.get(), 200.0f);
    // One message since the mark, the 95: the 200 set through the panel did not go to the first
    // switcher as well.
    EXPECT_EQ (sent (mark, 1, "/audioProcessing/1/hpf/freq"), lines ({"/audioProcessing/1/hpf/freq f:95"}));
}

TEST_F (ProcessingPanelFixture, TheLevelPassPullsTheShownKnobsAndFeedsTheShownProcessor)
{
    input (0).dsp.depth.set (10);
    show (0, 0, false);
    // Moved without notification, so the model keeps its 10 until the level pass reads the knob.
    panel->getDspPanel().depth->setValue (42.0, juce::dontSendNotification);
    auto mark = this->mark();
    // The level pass doubles as the point where shown knobs are read: it writes 42 to the model,
    // which sends one message.
    panel->updateActivePanelLevel (0.0f);
    EXPECT_EQ (input (0).dsp.depth.get(), 42);
    EXPECT_EQ (sent (mark, 1, "/audioProcessing/1/dsp"), lines ({"/audioProcessing/1/dsp/depth i:42"}));

    // Without the advanced view the compressor's panel would not be shown, and the level goes to
    // the shown processor.
    input (0).dsp.advanced.set (true);
    panel->selectedType.set (compressorProcessing);
    auto* comp = dynamic_cast<SonvarCompressorPanel*> (panel->getProcessorPanel (3));
    ASSERT_NE (comp, nullptr);
    ASSERT_TRUE (comp->active.get());
    panel->updateActivePanelLevel (0.25f);
    EXPECT_FLOAT_EQ (comp->level.get(), 0.25f);
    EXPECT_FLOAT_EQ (panel->getActivePanelLevel(), 0.25f);
}

TEST_F (ProcessingPanelFixture, BindingWritesNothingAndADestroyedPanelLeavesNoLinkBehind)
{
    // Set before the mark, so its own message is not counted. It makes the step from input 3 to 4
    // one from the advanced to the simple view.
    input (3).dsp.advanced.set (true);
    auto mark = this->mark();
    source.set (ZantorInfo::AudioSourceType (3));
    panel->active.set (true);
    source.set (ZantorInfo::AudioSourceType (4));
    // Changing the source, activating and changing again only read from the model.
    EXPECT_EQ (sent (mark, 0, "/audioProcessing"), "");

    panel.reset();
    input (4).dsp.depth.set (33); // would reach a dead panel through a left-over link
    input (4).comp.on.set (!input (4).comp.on.get());
    // The source and the switcher key outlive the panel, so their changes would also call into it
    // if a connection were left.
    source.set (ZantorInfo::AudioSourceType (5));
    deviceUID.set (emptySessionKey);
    EXPECT_EQ (input (4).dsp.depth.get(), 33);
}

TEST_F (ProcessingPanelFixture, APlainSwitchActsOnALongPressAsOnAShortOne)
{
    input (0).dsp.processing.set (true);
    show (0, 0, false);
    const auto mark = this->mark();
    // 600 ms counts as a hold on these buttons. POWER and ADVANCED have no separate hold action,
    // so the long press has to switch them like a click.
    pressFor (panel->getPowerToggle(), 600);
    // The switch may follow the release by a message, so the test waits for it and the check below
    // reports a failure.
    runMessageLoopUntil ([&]
                         { return !input (0).dsp.processing.get(); });
    EXPECT_FALSE (input (0).dsp.processing.get());
    pressFor (panel->getAdvancedToggle(), 600);
    runMessageLoopUntil ([&]
                         { return input (0).dsp.advanced.get(); });
    EXPECT_TRUE (input (0).dsp.advanced.get());
    EXPECT_EQ (sent (mark, 2, "/audioProcessing/1/dsp"), lines ({"/audioProcessing/1/dsp/processing i:0", "/audioProcessing/1/dsp/advanced i:1"}));
}

TEST_F (ProcessingPanelFixture, ActivatingTwiceMoreLeavesOneBindingAndOneMessageAGesture)
{
    show (0, 0, true);
    // If activating again added a second binding, a click could switch twice and end where it
    // began, or send two messages.
    for (int i = 0; i < 2; ++i)
    {
        panel->active.set (false);
        panel->active.set (true);
    }
    const bool wasOn = input (0).hpf.on.get();
    const auto mark = this->mark();
    clickAndPump (panel->getActiveToggle());
    EXPECT_EQ (input (0).hpf.on.get(), !wasOn);
    EXPECT_EQ (sent (mark, 1, "/audioProcessing"), lines ({juce::String ("/audioProcessing/1/hpf/on i:") + (wasOn ? "0" : "1")}));

    // A report from the switcher shows once and is not sent back.
    const auto reportMark = this->mark();
    juce::OSCMessage report ("/audioProcessing/1/hpf/on");
    // Reports the state from before the click, the opposite of the present one, so both the model
    // and the button have to move.
    report.addInt32 (wasOn ? 1 : 0);
    rig->push (report);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return input (0).hpf.on.get() == wasOn; }));
    // The button may follow the model a little later, so it gets a wait of its own.
    EXPECT_TRUE (rig->waitFor ([&]
                               { return panel->getActiveToggle().getToggleState() == wasOn; }));
    EXPECT_EQ (sent (reportMark, 0, "/audioProcessing"), "");
}
