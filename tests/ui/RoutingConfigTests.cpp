// The routing page and its mix strips on an emulated console, through the framework's
// component API: what each model, mix and mode shows, what the user's gestures send (in
// order), and that nothing else sends anything.

#include "ui/console/config/MixType.h"
#include "ui/console/config/RoutingConfig.h"

#include "OutputPagesRig.h"

#include <gtest/gtest.h>

namespace output_pages_tests
{
namespace
{
using Level = TdSyncTypes::Mix::LevelWithAnchorT;

/** Puts `text` on every MIX node and `host` on SYSTEM usbHostOnUsb2. */
std::function<void (juce::ValueTree&)> routingShape (ChannelSources sources, juce::String mixText = "0.5|0.25", int host = 53)
{
    // The text and the host are captured by value, because the function returned here runs after
    // this call has ended and its parameters are gone.
    return shapeWith (std::move (sources), {}, [mixText, host] (juce::ValueTree& state)
                      {
                          // The 160 nodes are sixteen sources times ten mixes, and a send sits at
                          // source * 10 + mix, so node 73 is source 7 in mix 3. With the same text
                          // on them all, a test that wants to tell two sends apart first has to
                          // change one of them.
                          for (int m = 0; m < 160; ++m)
                              getChildOfTypeAt (state, "MIX", m).setProperty ("mixLevelWithAnchor", mixText, nullptr);
                          // The default of 53 is the hosted type that makes the USB 2 strip
                          // disappear in mode 3. Another value, such as 0, keeps that strip
                          // visible.
                          state.getChildWithName ("SYSTEM").setProperty ("usbHostOnUsb2", host, nullptr); });
}

// Fixture for the page on top of the emulated console. A test first selects a console with
// startSelected and then calls buildPage; panel() and strip() dereference the page, so they may be
// used only after that.
struct RoutingPage : OutputPagesRig
{
    std::unique_ptr<RoutingConfig> page;

    void TearDown() override
    {
        // The page goes before the rig does, since it was built on the rig's console tree,
        // selections and HID session.
        page.reset();
        OutputPagesRig::TearDown();
    }

    // Builds the page over the current selection, replacing an earlier one. Passing false leaves
    // it inactive, so that a test can look at it before it starts following the console.
    void buildPage (bool activate = true)
    {
        page = std::make_unique<RoutingConfig> (consoleTree(), selectedDevice, *hid, selectedMix);
        // The expected button positions depend on this width: a full row is 648 wide, so it starts
        // at (700 - 648) / 2 = 26.
        page->setSize (700, 640);
        if (activate)
            page->active.set (true);
    }

    RoutingConfig::MixesPanel& panel() { return page->getModePanel(); }
    MixStrip& strip (int channel) { return panel().getStrip (channel); }

    // Text of one change to a send as receivedChanges() reports it. Bluetooth is source 10, for
    // example, so its send to mix 5 reads "MIX[105].".
    juce::String sendChange (int source, int mix, const juce::String& id, const juce::String& value)
    {
        return "MIX[" + juce::String (source * 10 + mix) + "]." + id + "=" + value;
    }
};

/** The header line the page should show, as the console's users read it. */
juce::String expectedHeader (int mix, int mode)
{
    // Indexed by mix. The first four mixes share one name, so the header alone does not tell the
    // headphone mixes apart.
    const char* outputs[]{"Headphone", "Headphone", "Headphone", "Headphone", "Monitor", "Recording", "Bluetooth", "USB Main (Stereo)", "USB Chat", "USB Secondary"};
    // The first six are blank because mode 1 has a header only from mix 6 on, where the output has
    // an input of its own to leave out.
    const char* inputs[]{"", "", "", "", "", "", "Bluetooth", "USB Main", "USB Chat", "USB Secondary"};

    if (mode == 0)
        return juce::String ("All channels will be included in the ") + outputs[mix] + " output.";
    // Mix 7 in mode 1, for example, gives "USB Main input will not be included in the USB Main
    // (Stereo) output."
    if (mode == 1 && mix >= 6)
        return juce::String (inputs[mix]) + " input will not be included in the " + outputs[mix] + " output.";
    // Modes 2 and 3 have no header, and neither has mode 1 on a mix below 6.
    return {};
}
} // namespace

// ---- What each model, mix and mode shows ----

TEST_F (RoutingPage, EveryModelMixAndModeShowsItsButtonsTextsAndStrips)
{
    // Model 48 is the four-channel console and 79 the two-channel one; both go through all mixes
    // and modes, including combinations the buttons would not offer.
    for (uint16_t model : {(uint16_t)48, (uint16_t)79})
    {
        SCOPED_TRACE (model);
        const bool halvex = model == 48;
        startSelected (model, routingShape ({{0, COMBO1}, {1, USB2Main}, {2, Bluetooth}, {5, Game}}));
        buildPage();

        // The extra headphone mixes exist on the four-channel console only; the two-channel
        // console's first row is centred by one button and gap.
        const int x0 = (700 - 648) / 2;
        // Buttons are 120 wide with a gap of 12, so they step by 132 and five of them take 5 * 120
        // + 4 * 12 = 648. Without buttons 2 and 3 the row is 384 wide and starts at (700 - 384) /
        // 2 = 158, which is x0 + 132.
        EXPECT_EQ (page->getMixButton (2).isVisible(), halvex);
        EXPECT_EQ (page->getMixButton (3).isVisible(), halvex);
        EXPECT_EQ (page->getMixButton (0).getX(), halvex ? x0 : x0 + 132);
        EXPECT_EQ (page->getMixButton (4).getX(), halvex ? x0 + 4 * 132 : x0 + 3 * 132);
        // The second row keeps its five buttons on both models, so its last one stays in the fifth
        // place whatever the first row does.
        EXPECT_EQ (page->getMixButton (9).getBounds(), juce::Rectangle<int> (x0 + 4 * 132, 14 + 86 + 12, 120, 86));

        for (int mix = 0; mix < numMixTypes; ++mix)
        {
            for (int mode = 0; mode <= 3; ++mode)
            {
                SCOPED_TRACE ("mix " + juce::String (mix) + " mode " + juce::String (mode));
                // The mode arrives before the mix is selected. From mix 1 on, mode 0 therefore
                // comes in while another mix is showing and must be picked up by the selection,
                // while modes 1 to 3 come in as live changes of the mix already showing.
                consoleSetsAndArrives ({"MIXMINUSES"}, mix, "outputMixMinus", mode);
                selectedMix.set (mix);

                // The mix is selected through the property and not by a click, so the two-channel
                // console can end up on mix 2 or 3. No button is lit then.
                for (int b = 0; b < numMixTypes; ++b)
                    EXPECT_EQ (page->getMixButton (b).getToggleState(), b == mix && (halvex || (b != 2 && b != 3))) << "button " << b;

                const bool returnMix = mix >= 6;
                // Mode 3 counts as hosted only from mix 6 on. There a single button replaces the
                // other three; on a lower mix, buttons 0 and 2 stay.
                const bool hosted = returnMix && mode == 3;
                EXPECT_EQ (panel().getModeButton (0).isVisible(), !hosted);
                EXPECT_EQ (panel().getModeButton (1).isVisible(), returnMix && !hosted);
                EXPECT_EQ (panel().getModeButton (2).isVisible(), !hosted);
                EXPECT_EQ (panel().getModeButton (3).isVisible(), hosted);

                // Modes 2 and 3 both light button 2. The colour is checked even where the button
                // is hidden, as button 1 is below mix 6.
                const int lit = mode == 0 ? 0 : mode == 1 ? 1
                                                          : 2;
                for (int b = 0; b < 3; ++b)
                    EXPECT_EQ (panel().getModeButton (b).topColour.get(), b == lit ? juce::Colour (0xff0645bf) : juce::Colour (0xff000000)) << "mode button " << b;

                EXPECT_EQ (panel().getHeaderText(), expectedHeader (mix, mode));
                const auto warning = mode != 0  ? juce::String()
                                     : mix == 4 ? juce::String ("This setting can cause unwanted feedback if used incorrectly")
                                     : mix >= 6 ? juce::String ("This setting can cause unwanted echo if used incorrectly")
                                                : juce::String();
                // Warnings belong to mode 0 alone: feedback for mix 4, echo for mixes 6 to 9,
                // nothing for the headphone mixes or mix 5.
                EXPECT_EQ (panel().getWarningText(), warning);
                // The description joins header and warning with one space and must not end in a
                // space when there is no warning.
                EXPECT_EQ (panel().getDescription(), warning.isEmpty() ? expectedHeader (mix, mode) : expectedHeader (mix, mode) + " " + warning);

                // Strips show in the custom and hosted modes; in the hosted mode the USB 2
                // strip goes for the hosted type 53 and its link button never works.
                for (int c = 0; c < RoutingConfig::MixesPanel::numStrips; ++c)
                {
                    // Strip 1 is the USB 2 strip by its position, not by its source. Mode 3
                    // affects it on the lower mixes too, where the mode buttons do not change to
                    // the hosted one.
                    const bool usb2 = c == 1;
                    const bool shown = mode == 2 || (mode == 3 && !usb2);
                    EXPECT_EQ (strip (c).isVisible(), shown) << "strip " << c;
                    EXPECT_EQ (strip (c).linkEnabled, !(mode == 3 && usb2)) << "strip " << c;
                    // A component counts as disabled when its parent is, so the link button of a
                    // strip without a source is disabled in every mode. Only strips with a source
                    // can show the effect of linkEnabled.
                    if (strip (c).hasSource())
                    {
                        EXPECT_EQ (strip (c).getLinkButton().isEnabled(), !(mode == 3 && usb2)) << "strip " << c;
                    }
                }

                if (hosted)
                {
                    EXPECT_EQ (panel().getModeButton (3).getButtonText(), SupportedModels::nameOf (makerUsbVendorId, 53) + " Headphone Mix");
                }
            }
        }

        // Each model starts from a fresh rig within the same test. The last pass also ends with
        // SetUp, which leaves the fixture ready for the framework's own TearDown.
        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (RoutingPage, AnUnnamedHostedMicrophoneReadsAsAUsbMicrophone)
{
    // A host of 0 has no model name, so the button falls back to "USB Microphone". The strip and
    // its link button are separate rules: the strip stays visible because the host is not 53,
    // while the mode still disables the button.
    startSelected (48, routingShape ({{1, USB2Main}}, "0.5|0.25", 0));
    buildPage();
    consoleSetsAndArrives ({"MIXMINUSES"}, 9, "outputMixMinus", 3);
    selectedMix.set (9);

    EXPECT_EQ (panel().getModeButton (3).getButtonText(), "USB Microphone Headphone Mix");
    EXPECT_TRUE (strip (1).isVisible()) << "only the hosted type 53 hides the USB 2 strip";
    EXPECT_FALSE (strip (1).getLinkButton().isEnabled());

    // Back to a plain mode, the button gets its own text again.
    consoleSetsAndArrives ({"MIXMINUSES"}, 9, "outputMixMinus", 1);
    EXPECT_EQ (panel().getModeButton (3).getButtonText(), "USB Microphone Headphone Mix");
    EXPECT_TRUE (panel().getModeButton (1).isVisible());
}

TEST_F (RoutingPage, TheTwoChannelConsoleIgnoresItsMissingHeadphoneMixesAndAnOtherConsoleKeepsTheRow)
{
    startSelected (79, routingShape ({}));
    buildPage();
    const auto firstRow = page->getMixButton (0).getBounds();

    // A click on a hidden button has to leave the selection at 0, or the page would move to a mix
    // this console does not have.
    click (page->getMixButton (2));
    click (page->getMixButton (3));
    EXPECT_EQ (selectedMix.get(), 0);
    click (page->getMixButton (8));
    EXPECT_EQ (selectedMix.get(), 8);

    // A streaming console (or an unknown key) leaves the row and the hidden buttons as they are.
    const auto streaming = plug (56, "Q-1");
    selectedDevice.set (UID{streaming, DeviceClass::quelby});
    EXPECT_EQ (page->getDeviceType(), 56);
    EXPECT_EQ (page->getMixButton (0).getBounds(), firstRow);
    EXPECT_FALSE (page->getMixButton (2).isVisible());
    // No console is plugged in under this key, so the page keeps the type of the last one it
    // found, 56.
    selectedDevice.set (UID{12345, DeviceClass::halvex});
    EXPECT_EQ (page->getDeviceType(), 56);

    // A four-channel console shows them again and lays the row out anew.
    const auto fourChannel = plug (48, "H-2");
    selectedDevice.set (UID{fourChannel, DeviceClass::halvex});
    EXPECT_TRUE (page->getMixButton (2).isVisible());
    EXPECT_TRUE (page->getMixButton (3).isVisible());
    EXPECT_EQ (page->getMixButton (0).getX(), (700 - 648) / 2);
    click (page->getMixButton (3));
    EXPECT_EQ (selectedMix.get(), 3);
}

// ---- Mode buttons ----

TEST_F (RoutingPage, ModeButtonsWriteTheSelectedMixsModeAndTheDisplayFollowsTheEcho)
{
    startSelected (48, routingShape ({{0, COMBO1}}));
    buildPage();
    selectedMix.set (7);
    // Clears what building and selecting may have left behind, so that the comparison below sees
    // the click alone.
    forgetReceivedChanges();

    click (panel().getModeButton (1));
    // receivedChanges() also empties the list, which is why the next click is compared with its
    // own change only.
    EXPECT_EQ (receivedChanges(), Changes ({"MIXMINUSES[7].outputMixMinus=1"}));
    // The button's colour follows the value that comes back from the console, so the echo has to
    // be delivered before it is looked at.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (panel().getModeButton (1).topColour.get(), juce::Colour (0xff0645bf));

    click (panel().getModeButton (2));
    EXPECT_EQ (receivedChanges(), Changes ({"MIXMINUSES[7].outputMixMinus=2"}));
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (strip (0).isVisible());

    // Clicking the mix already selected changes nothing.
    click (page->getMixButton (7));
    // The mode is already 2, so this click has nothing to write either.
    click (panel().getModeButton (2));
    EXPECT_TRUE (receivedChanges().empty());
}

// ---- Strips ----

TEST_F (RoutingPage, AConsoleSourceChangeRebindsIconNameAndLevel)
{
    startSelected (48, routingShape ({{0, COMBO1}}));
    buildPage();
    // Node 70 is USB 1 Main in mix 0. It gets its own level while the strip still follows node 0,
    // so the 0.5 below shows that it is not followed yet, and the later 0.3 can only come from the
    // new binding.
    consoleSetsAndArrives ({"MIX"}, 7 * 10 + 0, "mixLevelWithAnchor", "0.3|0.6");
    const auto* comboIcon = strip (0).getIcon();
    ASSERT_NE (comboIcon, nullptr);
    EXPECT_FLOAT_EQ (strip (0).getFader().level.get(), 0.5f);

    consoleSetsAndArrives ({"CHANNEL"}, 0, "channelInputSource", (int)USB1Main);
    EXPECT_NE (strip (0).getIcon(), nullptr);
    EXPECT_TRUE (strip (0).getLinkButton().getDescription().startsWith ("USB 1 Main  "));
    EXPECT_FLOAT_EQ (strip (0).getFader().level.get(), 0.3f);
    EXPECT_FLOAT_EQ (strip (0).getFader().anchor.get(), 0.6f);

    // Later changes of the new source's send are followed, the old source's are not.
    consoleSetsAndArrives ({"MIX"}, 0, "mixLevelWithAnchor", "0.9|0.1");
    // Node 0 is the send of the source that was replaced. Had its binding survived, the fader
    // would jump to 0.9.
    EXPECT_FLOAT_EQ (strip (0).getFader().level.get(), 0.3f);
    consoleSetsAndArrives ({"MIX"}, 70, "mixLevelWithAnchor", "0.8|0.1");
    EXPECT_FLOAT_EQ (strip (0).getFader().level.get(), 0.8f);
}

TEST_F (RoutingPage, SwitchingTheMixUnbindsTheOldSendFirst)
{
    startSelected (48, routingShape ({{3, COMBO4}}));
    // Node 32 is Combo 4 in mix 2. Its level of 0.2 differs from the 0.5 of node 30, so the fader
    // shows which of the two is bound.
    consoleSets ({"MIX"}, 32, "mixLevelWithAnchor", "0.2|0.4");
    buildPage();
    const auto listening = strip (3).listenerCount();

    std::vector<std::size_t> heldWhileSwitching;
    // The count is taken from inside the signal, before the new mix is stored. It is right only
    // once the strip has answered the same signal. The connection is declared after the vector it
    // fills, so it is cut before the vector goes.
    sigslot::scoped_connection watch = selectedMix.aboutToChange.connect ([&] (int)
                                                                          { heldWhileSwitching.push_back (strip (3).listenerCount()); });
    testing_support::deliverPostedMessages();
    selectedMix.set (2);
    ASSERT_EQ (heldWhileSwitching.size(), 1u);
    // The order matters because a fader still bound to the old send while the mix changes could
    // mix up the two.
    EXPECT_EQ (heldWhileSwitching[0], listening - 3) << "the old send's three views are left before the new mix is stored";
    EXPECT_FLOAT_EQ (strip (3).getFader().level.get(), 0.2f) << "the fader jumps to the new mix's level";
    // The total is back where it was: three bindings dropped and three made. A higher count would
    // mean that the old send is still being followed.
    EXPECT_EQ (strip (3).listenerCount(), listening) << "the old send is left";

    consoleSetsAndArrives ({"MIX"}, 30, "mixLevelWithAnchor", "0.7|0.4");
    EXPECT_FLOAT_EQ (strip (3).getFader().level.get(), 0.2f);
    consoleSetsAndArrives ({"MIX"}, 32, "mixLevelWithAnchor", "0.6|0.4");
    EXPECT_FLOAT_EQ (strip (3).getFader().level.get(), 0.6f);
}

TEST_F (RoutingPage, ADragWritesTheLevelWithTheConsolesAnchorKept)
{
    startSelected (48, routingShape ({{0, COMBO1}, {4, Bluetooth}}));
    buildPage();
    selectedMix.set (5);
    forgetReceivedChanges();

    // The synchronous notification makes the slider's listeners run before setValue returns, as
    // they would during a user's drag.
    strip (4).getFader().getSlider().setValue (0.7, juce::sendNotificationSync);
    // Level and anchor share one property, so a new level has to be written together with the
    // anchor the console last gave, here the 0.25 from the shape. Leaving it out would overwrite
    // the console's anchor.
    EXPECT_EQ (receivedChanges(), Changes ({sendChange (Bluetooth, 5, "mixLevelWithAnchor", Level{0.7f, 0.25f}.toString())}));
    EXPECT_EQ (Level::fromVar (consoleValue ({"MIX"}, 105, "mixLevelWithAnchor")).anchor, 0.25f);
}

TEST_F (RoutingPage, ALevelTheConsoleSendsIsShownAndNeverWrittenBack)
{
    startSelected (48, routingShape ({{0, COMBO1}}));
    buildPage();

    // Texts the reader normalises: a longer number, a third part, no separator, out of range.
    expectNoWrites ([&]
                    {
        // These texts do not survive reading and writing unchanged: "0.50|0.25" would come back as
        // a different text for the same level. A strip that answered an incoming value with its
        // own version of it would show up here as a write.
        for (const juce::String text : {"0.50|0.25", "0.5|0.25|7", "0.5", "1.5|0.25", "x|y"})
            consoleSetsAndArrives ({"MIX"}, 0, "mixLevelWithAnchor", text); });

    EXPECT_LE (strip (0).getFader().getSlider().getValue(), 1.0) << "an out-of-range level is shown at the end of the fader";
}

TEST_F (RoutingPage, TheLinkButtonCyclesThroughItsThreeStates)
{
    startSelected (48, routingShape ({{2, COMBO3}}));
    buildPage();
    auto& s = strip (2);
    auto& button = s.getLinkButton();
    EXPECT_EQ (s.getLinkText(), "Unlinked. Click to disable.");
    forgetReceivedChanges();

    // Unlinked: a click leaves the source out of the mix.
    click (button);
    // Combo 3 is source 2, so its send to mix 0 is node 20.
    EXPECT_EQ (receivedChanges(), Changes ({sendChange (COMBO3, 0, "mixDisabled", "1")}));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (s.getLinkText(), "Disabled. Click to enable linked.");
    EXPECT_FALSE (s.getFader().isVisible());

    // Disabled: a click asks for the link and enables, and shows linked at once.
    click (button);
    // Checked before any posted message is delivered: the strip shows the link on the click
    // itself, without waiting for the console.
    EXPECT_EQ (s.getLinkText(), "Linked. Click to unlink.");
    const auto asked = receivedChanges();
    // Two writes in a fixed order, the link request first and then the enabling. Only the start of
    // the request is compared, as its value is not part of what is tested.
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_TRUE (asked[0].startsWith ("MIX[20].mixLinkRequest="));
    EXPECT_EQ (asked[1], sendChange (COMBO3, 0, "mixDisabled", "0"));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (s.getLinkText(), "Linked. Click to unlink.") << "still linked until the console answers";

    // The request is no more than a question; mixLink is the console's answer, and the fader's
    // linked state is checked once that has come.
    consoleSetsAndArrives ({"MIX"}, 20, "mixLink", true);
    EXPECT_EQ (s.getLinkText(), "Linked. Click to unlink.");
    EXPECT_TRUE (s.getFader().linked.get());
    EXPECT_EQ (button.getDescription(), "Combo 3  Linked. Click to unlink.");

    // Linked: a click asks the console to unlink.
    click (button);
    const auto unlink = receivedChanges();
    ASSERT_EQ (unlink.size(), 1u);
    EXPECT_TRUE (unlink[0].startsWith ("MIX[20].mixUnlinkRequest="));
    consoleSetsAndArrives ({"MIX"}, 20, "mixLink", false);
    EXPECT_EQ (s.getLinkText(), "Unlinked. Click to disable.");
}

TEST_F (RoutingPage, AChannelWithoutSourceIsDisabledAndSilent)
{
    startSelected (48, routingShape ({{0, COMBO1}}));
    buildPage();
    auto& s = strip (1);

    EXPECT_FALSE (s.isEnabled());
    EXPECT_NEAR (s.getAlpha(), 0.3f, 0.01f);
    EXPECT_EQ (s.getIcon(), nullptr);
    EXPECT_FALSE (s.getFader().isVisible());
    EXPECT_FALSE (s.getLinkButton().isVisible());

    expectNoWrites ([&]
                    {
        // setValue moves the slider even when it is disabled, so being disabled does not keep this
        // quiet by itself: the strip must have no send to write to.
        s.getFader().getSlider().setValue (0.4, juce::sendNotificationSync);
        s.getLinkButton().triggerClick(); });
}

TEST_F (RoutingPage, WhileInactiveNothingListensToTheConsole)
{
    startSelected (48, routingShape ({{0, COMBO1}, {1, USB1Main}}));
    buildPage (false);

    // Adds up the listeners of the panel and all its strips, so one binding left behind anywhere
    // keeps the total above zero.
    auto listeners = [this]
    {
        std::size_t n = panel().listenerCount();
        for (int c = 0; c < RoutingConfig::MixesPanel::numStrips; ++c)
            n += strip (c).listenerCount();
        return n;
    };
    EXPECT_EQ (listeners(), 0u);

    page->active.set (true);
    EXPECT_GT (listeners(), 0u);
    EXPECT_FLOAT_EQ (strip (1).getFader().level.get(), 0.5f);

    page->active.set (false);
    EXPECT_EQ (listeners(), 0u);
    consoleSetsAndArrives ({"MIX"}, 70, "mixLevelWithAnchor", "0.1|0.25");
    // The mix changes while nothing is bound. On activation the strip must therefore bind node 73,
    // USB 1 Main in mix 3, and not node 70, which it followed before.
    selectedMix.set (3);
    EXPECT_FLOAT_EQ (strip (1).getFader().level.get(), 0.5f) << "an inactive strip follows nothing";

    // Active again, it catches up.
    page->active.set (true);
    consoleSetsAndArrives ({"MIX"}, 73, "mixLevelWithAnchor", "0.15|0.25");
    EXPECT_FLOAT_EQ (strip (1).getFader().level.get(), 0.15f);
}

TEST_F (RoutingPage, BadConsoleValuesAreShownSafelyAndNeverWritten)
{
    startSelected (48, routingShape ({{0, COMBO1}, {1, COMBO3}}));
    buildPage();
    selectedMix.set (4);

    expectNoWrites ([&]
                    {
        // The modes the page knows are 0 to 3, so 7 gets neither a header nor strips.
        consoleSetsAndArrives ({"MIXMINUSES"}, 4, "outputMixMinus", 7);
        consoleSetsAndArrives ({"CHANNEL"}, 0, "channelInputSource", 20);
        // Input source 1 is Combo 2. Its type is made invalid before channel 1 switches to it, so
        // the strip meets the bad type while binding.
        consoleSetsAndArrives ({"INPUTSOURCE"}, 1, "inputType", 9);
        consoleSetsAndArrives ({"CHANNEL"}, 1, "channelInputSource", (int)COMBO2);
        // Node 14 is Combo 2 in mix 4, the send that strip 1 has just been bound to.
        consoleSetsAndArrives ({"MIX"}, 14, "mixLevelWithAnchor", "1.5|0.25"); });

    EXPECT_TRUE (panel().getHeaderText().isEmpty());
    for (int c = 0; c < RoutingConfig::MixesPanel::numStrips; ++c)
        EXPECT_FALSE (strip (c).isVisible()) << "mode 7 hides the strips";
    EXPECT_EQ (strip (0).getIcon(), nullptr);
    EXPECT_FALSE (strip (0).isEnabled()) << "a source outside the sixteen has nothing to edit";
    EXPECT_EQ (strip (1).getIcon(), nullptr) << "no icon for input type 9";
    // The level property keeps the 1.5 as received, while the slider stops at its end. The
    // slider's limit must not find its way back to the console as a write of 1.0.
    EXPECT_FLOAT_EQ (strip (1).getFader().level.get(), 1.5f);
    EXPECT_DOUBLE_EQ (strip (1).getFader().getSlider().getValue(), 1.0);
}

TEST_F (RoutingPage, BuildingAndActivatingThePageWritesNothing)
{
    for (uint16_t model : {(uint16_t)48, (uint16_t)79})
    {
        SCOPED_TRACE (model);
        startSelected (model, routingShape ({{0, COMBO1}, {2, COMBO3}, {6, USB2Main}}));
        expectNoWrites ([&]
                        {
            buildPage();
            // Switching mixes and going inactive and active again rebinds the strips each time,
            // and every rebinding loads values into the controls. None of that may be taken for a
            // user's gesture.
            selectedMix.set (9);
            selectedMix.set (0);
            page->active.set (false);
            page->active.set (true); });
        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (RoutingPage, TheTwoChannelConsolesHeadsetInputHasItsOwnWhiteIcon)
{
    for (uint16_t model : {(uint16_t)48, (uint16_t)79})
    {
        SCOPED_TRACE (model);
        // The same source is used on both models, so a different picture can only come from the
        // model.
        startSelected (model, routingShape ({{0, COMBO3}}));
        buildPage();
        const auto* icon = strip (0).getIcon();
        ASSERT_NE (icon, nullptr);
        // The headset picture is the only one large enough to be it.
        EXPECT_EQ (icon->getDrawableBounds().getWidth() > 100.0f, model == 79);
        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (RoutingPage, TheFaderShowsItsReferenceMarksNearTheReferenceAndMutesRed)
{
    startSelected (48, routingShape ({{0, COMBO1}}, "0.71|0.5"));
    buildPage();
    EXPECT_TRUE (strip (0).getFader().showsReferenceMarks());
    // The marks show at 0.71 and are gone at 0.73, so the edge of their range lies between the
    // two. The anchor stays at 0.5 and plays no part in the change.
    consoleSetsAndArrives ({"MIX"}, 0, "mixLevelWithAnchor", "0.73|0.5");
    EXPECT_FALSE (strip (0).getFader().showsReferenceMarks());

    // Mute belongs to the channel and not to a send, so it arrives through the CHANNEL record and
    // has to reach the fader from there.
    consoleSetsAndArrives ({"CHANNEL"}, 0, "channelOutputMute", true);
    EXPECT_EQ (strip (0).getFader().getSlider().findColour (juce::Slider::thumbColourId), juce::Colour (0xffff0000));
}
} // namespace output_pages_tests
