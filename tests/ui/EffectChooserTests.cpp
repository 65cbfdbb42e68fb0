// The effect chooser on an emulated console: it opens with the editor of the requested
// effect (through the shell's rule, wired here as the main component wires it), the first
// press on an effect's button shows that editor and the second switches the effect, Done
// closes and Escape does not; it binds only to an effect pad. Its reach: a console's tile
// clicked in the running main component, then an effect asked for.

#include "MainComponentRig.h"
#include "VoiceEffectRig.h"
#include "EffectArtworkTexts.h"

#include "ui/console/pads/EffectsPopup.h"
#include "ui/console/processors/EffectArtwork.h"

// Names stay in this file's own namespace: the tests are compiled in unity batches.
namespace effect_chooser_tests
{
using namespace voice_effect_tests;
using testing_support::deliverPostedMessages;

namespace
{
// An index into the parameter sets, not a pad number: the tests select pad 1, while changes coming
// from the console address set 0.
constexpr int setOfPad1 = 0;

// Two properties drive the chooser: selectedPad decides which parameter set it binds to and
// effectType which editor it shows. Showing and hiding the popup is left to the rule connected in
// makeChooser, so a test opens and closes it by changing effectType.
struct EffectChooser : VoiceEffectRig
{
    // Shared by the popup, the shell's rule and the tests, with none meaning closed. It is
    // declared before the popup and so outlives it.
    Property_Base<EffectType> effectType{EffectType::none};
    std::unique_ptr<EffectsPopup> popup;
    sigslot::scoped_connection shellRule;
    juce::Component parent;

    void TearDown() override
    {
        // The rule goes first because its callback dereferences the popup. The popup goes next,
        // before the rig it was built on is torn down.
        shellRule.disconnect();
        popup.reset();
        VoiceEffectRig::TearDown();
    }

    /** Builds the chooser over a parent the size of the main window, with the shell's rule. */
    EffectsComponent& makeChooser()
    {
        // The rig's pads are dereferenced here, so they must exist already; the tests call
        // startConsole first.
        popup = std::make_unique<EffectsPopup> (selectedPad, effectType, consoleTree(), *pads);
        parent.setSize (1200, 800);
        // Adds the popup without making it visible, so it stays hidden until the rule asks for it.
        parent.addChildComponent (*popup);
        popup->setBounds (parent.getLocalBounds());
        shellRule = effectType.changed.connect ([this] (EffectType type)
                                                {
            const bool wanted = type != EffectType::none;
            // Acts only when the visibility has to change. Going from reverb to echo keeps the
            // popup open without a second request, and a change to none while it is closed does
            // nothing.
            if (wanted != popup->isVisible())
                popup->showRequest (wanted); });
        return popup->getContent();
    }

    /** Returns the effects whose editor is visible. */
    std::vector<int> visibleEditors()
    {
        std::vector<int> shown;
        // Reads each editor's own visibility flag, which does not depend on the popup being open,
        // so an editor left visible in a closed popup is still found. The numbers returned are the
        // enum values, such as 1 for echo and 2 for megaphone.
        for (int i = 0; i < EffectsComponent::effectCount; ++i)
            if (popup->getContent().getEditor ((EffectType)i).isVisible())
                shown.push_back (i);
        return shown;
    }
};
} // namespace

TEST_F (EffectChooser, OpensWithTheRequestedEditorAndOnlyDoneClosesIt)
{
    startConsole();
    auto& chooser = makeChooser();
    selectedPad.set (1);
    EXPECT_FALSE (popup->isVisible());
    EXPECT_TRUE (visibleEditors().empty()) << "no editor shows before an effect is asked for";
    // The content is centred with halves rounded down: (1200 - 781) / 2 = 209 and (800 - 428) / 2
    // = 186.
    EXPECT_EQ (chooser.getBounds(), juce::Rectangle<int> ((1200 - 781) / 2, (800 - 428) / 2, 781, 428));

    effectType.set (EffectType::megaphone);
    EXPECT_TRUE (popup->isVisible());
    EXPECT_EQ (visibleEditors(), std::vector<int> ({2}));
    // The editor fills the width between a 104-pixel strip above and an 80-pixel strip below: 104
    // + 244 + 80 = 428.
    EXPECT_EQ (chooser.getEditor (EffectType::megaphone).getBounds(), juce::Rectangle<int> (0, 104, 781, 244));

    // The call goes through the juce::Component base, where keyPressed is public. Returning true
    // means the key is used up here and goes to no other component.
    EXPECT_TRUE (static_cast<juce::Component&> (*popup).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The close route is called directly as well, and delivering the posted messages gives a
    // delayed close the chance to happen before the check.
    popup->closeButtonPressed();
    deliverPostedMessages();
    EXPECT_TRUE (popup->isVisible()) << "Escape leaves the chooser open";
    EXPECT_EQ (effectType.get(), EffectType::megaphone);

    click (chooser.getDoneButton());
    // Done puts the shared property back to none, and the rule turns that into hiding the popup.
    EXPECT_EQ (effectType.get(), EffectType::none);
    EXPECT_FALSE (popup->isVisible());
    EXPECT_TRUE (visibleEditors().empty());
}

TEST_F (EffectChooser, FirstPressShowsTheEditorAndTheSecondSwitchesTheEffect)
{
    startConsole();
    auto& chooser = makeChooser();
    selectedPad.set (1);
    // Another effect is open first, so the echo button's first press has an editor to change.
    effectType.set (EffectType::reverb);
    forgetReceivedChanges();

    auto& echoButton = chooser.getEffectButton (EffectType::echo);
    click (echoButton);
    EXPECT_EQ (effectType.get(), EffectType::echo);
    EXPECT_EQ (visibleEditors(), std::vector<int> ({1}));
    EXPECT_TRUE (writes().empty()) << "the first press only shows the editor";
    // The selected look follows the effect's switch and not the editor being shown, so the button
    // stays unlit although its editor is open.
    EXPECT_FALSE (echoButton.isSelected());

    click (echoButton);
    // Reading the writes also takes them out of the record, so the list at the end of this test no
    // longer contains this echoOn.
    auto w = writes();
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"echoOn"}));
    EXPECT_EQ (w[0].value, 1.0);
    EXPECT_TRUE (echoButton.isSelected()) << "lit once the value came back";

    // Reverb, echo and megaphone combine with each other and with one of the other three.
    for (auto effect : {EffectType::reverb, EffectType::megaphone, EffectType::robot})
    {
        // The first press brings up the editor and the second switches the effect, because each
        // effect in the loop differs from the one shown before it.
        click (chooser.getEffectButton (effect));
        click (chooser.getEffectButton (effect));
    }
    for (auto effect : {EffectType::reverb, EffectType::echo, EffectType::megaphone, EffectType::robot})
        EXPECT_TRUE (chooser.getEffectButton (effect).isSelected()) << (int)effect;
    // Six presses give three writes, one for each second press. No switch is written off, so the
    // robot joins the other three without replacing them. The megaphone's switch goes by the name
    // distortionOn.
    EXPECT_EQ (namesOf (writes()), std::vector<juce::String> ({"reverbOn", "distortionOn", "robotOn"}));
}

TEST_F (EffectChooser, PitchOnSwitchesTheRobotOffFirstAndPitchOffTouchesNothingElse)
{
    startConsole();
    auto& chooser = makeChooser();
    selectedPad.set (1);
    // The robot is switched on from the console's side, so the chooser has to learn of it through
    // the bound set and not from a press of its own.
    consoleSetsEffect (setOfPad1, "robotOn", true);
    // The pitch editor is already showing, so the single press below switches the effect at once.
    effectType.set (EffectType::pitch);
    ASSERT_TRUE (chooser.getEffectButton (EffectType::robot).isSelected());
    forgetReceivedChanges();

    auto& pitch = chooser.getEffectButton (EffectType::pitch);
    click (pitch);
    auto w = writes();
    // The order matters: the robot's off is sent before the pitch's on, so the console is not told
    // to run both in between.
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"robotOn", "pitchShiftOn"}));
    EXPECT_EQ (w[0].value, 0.0);
    EXPECT_EQ (w[1].value, 1.0);
    EXPECT_TRUE (pitch.isSelected());
    EXPECT_FALSE (chooser.getEffectButton (EffectType::robot).isSelected());

    click (pitch);
    w = writes();
    // Switching pitch off sends only its own switch; the robot that it displaced is not brought
    // back.
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"pitchShiftOn"}));
    EXPECT_EQ (w[0].value, 0.0);
}

TEST_F (EffectChooser, BindsOnlyAnEffectPadAndMakesItsMissingSetOnAPressOnly)
{
    startConsole();
    auto& chooser = makeChooser();
    // The echo editor is shown before any pad is chosen, so each press below would be a switching
    // press if a set were bound.
    effectType.set (EffectType::echo);
    forgetReceivedChanges();

    // Never bound: the buttons do nothing.
    click (chooser.getEffectButton (EffectType::echo));
    EXPECT_EQ (chooser.getBoundSet(), nullptr);
    EXPECT_TRUE (receivedChanges().empty());

    for (int pad : {0, 3, 9}) // a sound pad, a mixer pad, no pad
    {
        selectedPad.set (pad);
        // Choosing a pad that has no effects must leave no binding, or the press would change the
        // set of another pad.
        EXPECT_EQ (chooser.getBoundSet(), nullptr) << pad;
        click (chooser.getEffectButton (EffectType::echo));
        EXPECT_TRUE (receivedChanges().empty()) << "no set is made and nothing switched for pad " << pad;
    }

    // Selecting an effect pad without a set writes nothing; the first press makes its set,
    // and every editor binds to it at once.
    const auto setsBefore = sessionEffect (0).getParent().getNumChildren();
    selectedPad.set (2);
    EXPECT_EQ (chooser.getBoundSet(), nullptr);
    // The sets are counted as children of their common parent, which shows that selecting the pad
    // adds none to the session either.
    EXPECT_EQ (sessionEffect (0).getParent().getNumChildren(), setsBefore);
    EXPECT_TRUE (receivedChanges().empty()) << "selecting a pad writes nothing";
    click (chooser.getEffectButton (EffectType::echo));
    ASSERT_NE (chooser.getBoundSet(), nullptr);
    // The new set is appended, so its index equals the earlier count, and its effectsIdx of 2 ties
    // it to the selected pad.
    EXPECT_EQ (sessionEffect (0).getParent().getNumChildren(), setsBefore + 1);
    EXPECT_EQ ((int)sessionEffect (setsBefore).getProperty ("effectsIdx"), 2);
    for (int i = 0; i < EffectsComponent::effectCount; ++i)
    {
        auto& editor = chooser.getEditor ((EffectType)i);
        ASSERT_TRUE (editor.isBound()) << i;
        // The pointers are compared, so an editor bound to an equal but separate set would fail.
        EXPECT_EQ (editor.getParameters(), chooser.getBoundSet()) << i;
    }
    const auto changes = receivedChanges();
    ASSERT_FALSE (changes.empty());
    // The set's creation has to arrive first, since the switch that follows is addressed to that
    // set.
    EXPECT_EQ (changes.front(), "+PADEFFECTS[0]/EFFECTS_PARAMETERS[" + juce::String (setsBefore) + "]");
    // Looks in the console's own state this time: the set and its switch must have arrived there
    // and not just in the session.
    EXPECT_EQ ((int)consoleValue ({"PADEFFECTS", "EFFECTS_PARAMETERS"}, setsBefore, "effectsIdx"), 2);
    EXPECT_TRUE ((bool)consoleValue ({"PADEFFECTS", "EFFECTS_PARAMETERS"}, setsBefore, "echoOn")) << "the press switched echo on";

    // A negative index keeps the binding.
    auto* bound = chooser.getBoundSet();
    selectedPad.set (-1);
    EXPECT_EQ (chooser.getBoundSet(), bound);
    // The press still reaches the set bound before, which shows that the kept binding works and is
    // not just a leftover pointer.
    click (chooser.getEffectButton (EffectType::echo));
    EXPECT_EQ (namesOf (writes()), std::vector<juce::String> ({"echoOn"}));
}

// ---- reach ----------------------------------------------------------------------------------

TEST_F (MainComponentRig, EffectChooserOpensOverTheSelectedConsolesPad)
{
    startEngine();
    auto state = emulators::consoleShapedState();
    // The pads are put into the state before the emulator is made from it, so the console has them
    // from its first connection.
    shapeWithPads (standardPads(), {1, 0, 5}) (state);
    consoles.push_back (std::make_unique<emulators::ConsoleEmulator> (state));
    // The HID side is given a reference to the console emulator. The vector holds pointers, so
    // adding more consoles later does not move the emulator.
    consoleHids.push_back (std::make_unique<emulators::HidConsoleEmulator> (
        hidBackend, *consoles.back(), emulators::HidConsoleEmulator::Options{"virtual-CON-FX", 48, "CON-FX", 0x0100, 125, 32}));
    hid().scan();
    // The key combines the same 48 given in the options with the device's id, and has to match the
    // key of the tile clicked below.
    const auto key = makeDeviceKey (48, consoleHids.back()->deviceId());

    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    ASSERT_TRUE (clickSidebarTile (main, key));
    ASSERT_EQ (engine->selectedDevice.get(), key);
    auto& slot = session().getDeviceState (key);
    // The connection is made while messages are being handled, so the loop runs until it is up.
    // The assertion ends the test here if it never comes, before anything needs the pads.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return slot.console.connected.get(); },
                                                       10000));

    // The pad is chosen before the effect, so the chooser has its pad by the time the effect opens
    // it. No rule is wired in this test; the main component supplies its own.
    main.effectIndex.set (1);
    main.selectedEffect.set (EffectType::robot);
    auto& popup = main.getEffectsPopup();
    EXPECT_TRUE (popup.isVisible());
    auto& robot = popup.getContent().getEditor (EffectType::robot);
    EXPECT_TRUE (robot.isVisible());
    ASSERT_TRUE (robot.isBound());
    // The bound set carries the index chosen above, so the editor belongs to that pad and not
    // merely to some set.
    EXPECT_EQ ((int)robot.getParameters()->effectsIdx.get(), 1);

    click (popup.getContent().getDoneButton());
    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (main.selectedEffect.get(), EffectType::none);
}

// ---- painting -------------------------------------------------------------------------------

TEST_F (EffectChooser, EveryEditorPaintsWithItsArtworkOnAndOff)
{
    startConsole();
    auto& chooser = makeChooser();
    selectedPad.set (1);
    // Checks the texts on their own first, so a picture that cannot be parsed or has no area fails
    // here and is not just absent from a painted editor.
    for (const auto* svg : effect_artwork_texts::all())
    {
        const auto drawable = EffectArtwork::make (svg);
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    }

    // The pictures are kept only when this variable names a folder; without it the loop paints and
    // writes no files.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("CORVANE_KEEP_RENDERS", {});
    for (bool on : {false, true})
    {
        for (int i = 0; i < EffectsComponent::effectCount; ++i)
        {
            const auto effect = (EffectType)i;
            // The bound set is dereferenced, so the selected pad must have one, as pad 1 does. The
            // switch is set from the console to an exact value, whereas a press would depend on
            // the state before it.
            consoleSetsEffect (setOfPad1, getEffectSwitch (*chooser.getBoundSet(), effect)->getPropertyId(), on);
            effectType.set (effect);
            // A snapshot paints the visible children, so the effect must be chosen first for its
            // editor to be in the picture.
            const auto image = chooser.createComponentSnapshot (chooser.getLocalBounds());
            EXPECT_EQ (image.getWidth(), EffectsPopup::contentWidth);
            if (folder.isNotEmpty())
            {
                const auto file = juce::File (folder).getChildFile (juce::String (i) + (on ? "-on" : "-off") + ".png");
                // A JUCE file stream appends to an existing file, so an earlier picture is removed
                // before the new one, such as 1-on.png, is written.
                file.deleteFile();
                // A file that cannot be opened gives a null stream and is skipped, so a bad folder
                // does not fail the test.
                if (auto stream = file.createOutputStream())
                    juce::PNGImageFormat().writeImageToStream (image, *stream);
            }
        }
    }
}
} // namespace effect_chooser_tests
