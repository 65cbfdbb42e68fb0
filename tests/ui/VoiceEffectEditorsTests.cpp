// The voice-effect editors on an emulated console: how the six pad editors follow the
// selected pad and the channel editors the channel, what a gesture writes (and in which
// order), and that console values only change the look: values between steps, out of range
// or NaN are shown at the nearest step and never written back.

#include "VoiceEffectRig.h"

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/console/processors/ChannelEffects.h"

// Names stay in this file's own namespace: the tests are compiled in unity batches.
namespace voice_effect_editor_tests
{
using namespace voice_effect_tests;
using testing_support::deliverPostedMessages;

namespace
{
/** Position of each pad's set under PADEFFECTS in the standard shape (keys 1, 0, 5). */
constexpr int setOfPad1 = 0, setOfPad0 = 1, setOfPad5 = 2;

// Adds nothing to the rig; it only gives these tests their own suite name. GoogleTest builds a
// fresh fixture for each TEST_F, so no console, selection or editor carries over from one test to
// the next.
struct VoiceEffectEditors : VoiceEffectRig
{
};

/** Returns the set node the editor's bound set views, or an invalid tree. */
juce::ValueTree boundNode (VoiceEffectEditor& editor)
{
    // getParameters() is null while the editor is unbound. Callers compare the result with ==,
    // which for a ValueTree asks whether both refer to the same node, so a different node with
    // equal properties does not pass.
    auto* set = editor.getParameters();
    return set != nullptr ? set->effectsIdx.getNode() : juce::ValueTree();
}
} // namespace

// ---- binding ------------------------------------------------------------------------------

TEST_F (VoiceEffectEditors, SixPadEditorsFollowTheSelectedPadToItsEffectSet)
{
    startConsole();
    makeAllPadEditors();

    // The steps build on each other and cannot be reordered: each one starts from the selection
    // and pad types left by the one before. Pad 0, for example, changes its type while it is still
    // selected.
    struct Step
    {
        const char* name;
        std::function<void()> action;
        // Position of the set under PADEFFECTS, not the pad number: pad 5 expects 2.
        int boundSet; // -1: unbound
    };
    // Selecting a sound pad unbinds the editors, but a selected effect pad that turns into a sound
    // pad keeps them bound to its set. Only the next selection decides again, which is why the
    // same pad 0 as a sound pad expects -1 in one row and setOfPad0 in another.
    const Step steps[] = {
        {"nothing selected", [] {}, -1},
        {"an effect pad", [&]
         { selectedPad.set (1); },
         setOfPad1},
        {"a sound pad", [&]
         { selectedPad.set (0); },
         -1},
        {"the sound pad becomes an effect pad", [&]
         { consoleSetsPad (0, "padType", 2); },
         setOfPad0},
        {"the effect pad becomes a sound pad again", [&]
         { consoleSetsPad (0, "padType", 1); },
         setOfPad0},
        {"an effect pad whose set stands last", [&]
         { selectedPad.set (5); },
         setOfPad5},
        {"no selection", [&]
         { selectedPad.set (-1); },
         -1},
        {"an effect pad without a set", [&]
         { selectedPad.set (2); },
         -1},
        {"a mixer pad", [&]
         { selectedPad.set (3); },
         -1},
        {"an index no pad has", [&]
         { selectedPad.set (9); },
         -1},
    };

    for (const auto& step : steps)
    {
        // Each editor is checked after every step, so one that misses a selection or type change
        // is reported under that step's name.
        step.action();
        for (auto& editor : editors)
        {
            if (step.boundSet < 0)
            {
                EXPECT_FALSE (editor->isBound()) << step.name;
            }
            else
            {
                ASSERT_TRUE (editor->isBound()) << step.name;
                EXPECT_EQ (boundNode (*editor), sessionEffect (step.boundSet)) << step.name;
            }
        }
    }
}

// Unbinding leaves the controls as they are. The test first binds to pad 1 and gives the controls
// values that differ from what the later gestures ask for, so a kept value can be told from a
// changed one.
TEST_F (VoiceEffectEditors, AnUnboundEditorIsInertAndKeepsItsControls)
{
    startConsole();
    auto& echo = makePadEditor<EchoInterface>();
    auto& robot = makePadEditor<RobotInterface>();
    selectedPad.set (1);
    consoleSetsEffect (setOfPad1, "echoMix", 0.8);
    consoleSetsEffect (setOfPad1, "robotMix", 2.0 / 3.0);
    ASSERT_NEAR (echo.getRotary (EchoEditor::level).getValue(), 0.8, 1e-6);
    ASSERT_TRUE (robot.getRobotButton (2).isSelected());

    selectedPad.set (0); // a sound pad
    // Drops the two console changes above, so that writes() below reports only what the gestures
    // cause.
    forgetReceivedChanges();
    click (echo.getPowerSwitch());
    // The synchronous notification runs the slider's listeners before setValue returns, so a write
    // made by them would already be there for the check below.
    echo.getRotary (EchoEditor::level).setValue (0.1, juce::sendNotificationSync);
    click (robot.getRobotButton (0));
    click (robot.getPowerSwitch());
    EXPECT_TRUE (writes().empty());

    EXPECT_DOUBLE_EQ (echo.getRotary (EchoEditor::level).getValue(), 0.1) << "the control stays where it was put";
    EXPECT_TRUE (echo.getRotary (EchoEditor::level).isEnabled());
    // Button 0 was clicked while unbound, yet button 2 stays selected: the click alone does not
    // move the selection.
    EXPECT_TRUE (robot.getRobotButton (2).isSelected()) << "the robot pictures keep the last pad's voice";
}

// Unlike the pad editors, which unbind at -1, the channel editors stay on their last channel. They
// are unbound only until a first channel is chosen, which is why the test starts at -1.
TEST_F (VoiceEffectEditors, ChannelEditorsFollowTheChannelAndKeepItWhenNoneIsChosen)
{
    startConsole();
    Property_Base<int> channel{-1};
    ChannelEcho echo (consoleTree(), channel);
    ChannelReverb reverb (consoleTree(), channel);
    EXPECT_FALSE (echo.isBound());
    EXPECT_FALSE (reverb.isBound());

    channel.set (3);
    ASSERT_TRUE (echo.isBound());
    // Channel sets are direct children of the root and are counted from 0, so channel 3 is the
    // fourth. Echo and reverb are two views of this one node.
    const auto channelNode = getChildOfTypeAt (consoleTree().getRoot(), "EFFECTS_PARAMETERS", 3);
    EXPECT_EQ (echo.getEcho()->echoMix.getNode(), channelNode);
    EXPECT_EQ (reverb.getReverb()->reverbMix.getNode(), channelNode);
    // The shaped console gives channel c the echo level (c + 1) / 20.
    EXPECT_NEAR (echo.getRotary (EchoEditor::level).getValue(), 0.2, 1e-6);

    channel.set (-1);
    ASSERT_TRUE (echo.isBound()) << "no channel keeps the last one";
    EXPECT_EQ (echo.getEcho()->echoMix.getNode(), channelNode);

    // The channel is still -1 here, so this click shows that the kept binding also takes writes:
    // they go to channel 3.
    forgetReceivedChanges();
    click (reverb.getPowerSwitch());
    const auto w = writes();
    ASSERT_EQ (w.size(), 1u);
    EXPECT_EQ (w[0].node, "EFFECTS_PARAMETERS[3]");
    EXPECT_EQ (w[0].property, "reverbOn");

    EXPECT_EQ (echo.getRotary (EchoEditor::lowCut).getDescription(), "Low Cut");
    EXPECT_EQ (reverb.getRotary (ReverbEditor::highCut).getDescription(), "Hight Cut");
    EXPECT_EQ (reverb.getRotary (ReverbEditor::sizeModel).getDescription(), "Size Slider");
}

TEST_F (VoiceEffectEditors, ChannelEffectsPanelShowsTheChosenEditorAndDoneClosesTheChoice)
{
    startConsole();
    Property_Base<int> channel{3};
    Property_Base<ChannelFXTypes> choice{echoEffect};
    int choiceChanges = 0;
    // Declared after the counter it refers to, so the scoped connection is released first when the
    // test ends.
    sigslot::scoped_connection counter = choice.changed.connect ([&] (ChannelFXTypes)
                                                                 { ++choiceChanges; });
    ChannelEffects panel (consoleTree(), channel, choice);
    panel.setSize (600, 300);
    EXPECT_FALSE (panel.getEcho().isVisible()) << "the current choice is not applied at construction";
    EXPECT_FALSE (panel.getReverb().isVisible());
    // Of the 300 pixels the editor gets 244. Done is centred, (600 - 118) / 2 = 241, and ends at
    // 252 + 39 = 291, inside the panel.
    EXPECT_EQ (panel.getEcho().getBounds(), juce::Rectangle<int> (0, 0, 600, 244));
    EXPECT_EQ (panel.getDoneButton().getBounds(), juce::Rectangle<int> (241, 252, 118, 39));

    choice.set (reverbEffect);
    EXPECT_TRUE (panel.getReverb().isVisible());
    EXPECT_FALSE (panel.getEcho().isVisible());
    EXPECT_EQ (panel.getReverb().getReverb()->reverbOn.getNode(), getChildOfTypeAt (consoleTree().getRoot(), "EFFECTS_PARAMETERS", 3));

    // With no channel the panel ignores the change of choice. The choice now says echo while the
    // reverb editor is still the one on show.
    channel.set (-1);
    choice.set (echoEffect);
    EXPECT_TRUE (panel.getReverb().isVisible()) << "without a channel nothing is shown or hidden";
    EXPECT_FALSE (panel.getEcho().isVisible());

    channel.set (3);
    // The choice already holds echoEffect from the step without a channel. Going through
    // reverbEffect first makes the second set a real change that the panel can react to.
    choice.set (reverbEffect);
    choice.set (echoEffect);
    ASSERT_TRUE (panel.getEcho().isVisible());
    // Counts from here, so that only the changes caused by Done are seen.
    choiceChanges = 0;
    click (panel.getDoneButton());
    EXPECT_EQ (choice.get(), noEffect);
    EXPECT_EQ (choiceChanges, 1) << "the pop-up's own listeners hear it too";
    EXPECT_FALSE (panel.getEcho().isVisible());
    click (panel.getDoneButton());
    EXPECT_EQ (choiceChanges, 1) << "Done with nothing chosen changes nothing";

    // At this height the editor takes the full 200 instead of 56 less than the panel, which leaves
    // no room for Done inside it.
    panel.setSize (600, 200);
    EXPECT_EQ (panel.getEcho().getHeight(), 200);
    EXPECT_GT (panel.getDoneButton().getBottom(), 200) << "a short panel pushes Done below its edge";
}

// ---- gestures write -----------------------------------------------------------------------

TEST_F (VoiceEffectEditors, EchoRotariesWriteTheStoredValueAndThePowerSwitchChangesOnlyWhenTheValueReturns)
{
    startConsole();
    auto& echo = makePadEditor<EchoInterface>();
    selectedPad.set (1);
    // The editor has to be in the window before the gestures, since the mouse events below are
    // sent in window coordinates.
    show (echo);
    forgetReceivedChanges();

    auto& lowCut = echo.getRotary (EchoEditor::lowCut);
    drag (lowCut, 200, -400);
    // Lets posted messages run, so that the changes made by the drag have arrived before they are
    // read.
    deliverPostedMessages();
    auto w = writes();
    // Guards the w.back() calls below, which are undefined on an empty vector.
    ASSERT_FALSE (w.empty());
    for (const auto& x : w)
        EXPECT_EQ (x.property, "echoLowCut");
    // Index 0 is the position of pad 1's set, not the pad number.
    EXPECT_EQ (w.back().node, "PADEFFECTS[0]/EFFECTS_PARAMETERS[0]");
    // A drag may write several values on its way, so only the last one is fixed. The tree holds
    // the normalised 1, and getRealValue() turns it into 500.
    EXPECT_DOUBLE_EQ (w.back().value, 1.0) << "the end of Low Cut's travel stores 1 (500 Hz)";
    EXPECT_NEAR (echo.getEcho()->echoLowCut.getRealValue(), 500.0f, 1e-3f);

    auto& power = echo.getPowerSwitch();
    ASSERT_FALSE (power.isOn());
    // Collects what is announced, to show that one toggle speaks once and only with the new state.
    std::vector<juce::String> heard;
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, AccessibilityAnnouncer::Priority)
                                             { heard.push_back (text); });
    // Only the middle area of the switch toggles. Its centre is converted from the switch's own
    // coordinates to those of the window.
    const auto centre = window.getLocalPoint (&power, power.getMiddleArea().getCentre());
    window.sendMouse (centre, false);
    window.sendMouse (centre, true);
    window.sendMouse (centre, false);
    // Must be checked before the messages are delivered: the click has ended, but the value has
    // not come back yet. A switch that changed its own picture at once would fail here.
    EXPECT_FALSE (power.isOn()) << "the picture waits for the value to come back";
    deliverPostedMessages();
    EXPECT_TRUE (power.isOn());
    EXPECT_EQ (power.getDescription(), "Power switch is On. Click to turn off.");
    EXPECT_EQ (heard, std::vector<juce::String> ({"Power switch is On. Click to turn off."}));
    // writes() starts afresh after each call, so the drag's changes from the earlier call are not
    // in this list.
    w = writes();
    ASSERT_EQ (w.size(), 1u);
    EXPECT_EQ (w[0].property, "echoOn");
    EXPECT_EQ (w[0].value, 1.0);

    // A click on a caption does not toggle.
    const auto caption = window.getLocalPoint (&power, juce::Point<int> (power.getWidth() / 2, 4));
    window.sendMouse (caption, false);
    window.sendMouse (caption, true);
    window.sendMouse (caption, false);
    // Delivered before the check, so a toggle that arrives late would be noticed too.
    deliverPostedMessages();
    EXPECT_TRUE (writes().empty());
}

// The two off writes must come before the on write, so that the sequence never has two of these
// effects on. For robot: voiceDisguiseOn 0, pitchShiftOn 0, then robotOn 1.
TEST_F (VoiceEffectEditors, SwitchingOnOneOfRobotDisguiseAndPitchSwitchesTheOtherTwoOffFirst)
{
    startConsole();
    auto& pitch = makePadEditor<PitchShiftInterface>();
    auto& robot = makePadEditor<RobotInterface>();
    auto& disguise = makePadEditor<VoiceDisguiseInterface>();
    auto& megaphone = makePadEditor<MegaPhoneInterface>();
    selectedPad.set (1);

    struct Case
    {
        const char* name;
        juce::Button& button;
        // The setup also relies on the last entry: it turns on every switch except this one. The
        // order of the two off writes differs between editors and is checked exactly.
        std::vector<juce::String> order; // the last is the switch's own
    };
    const Case cases[] = {
        {"disguise", disguise.getPowerSwitch(), {"robotOn", "pitchShiftOn", "voiceDisguiseOn"}},
        {"robot", robot.getPowerSwitch(), {"voiceDisguiseOn", "pitchShiftOn", "robotOn"}},
        {"pitch", pitch.getPowerSwitch(), {"robotOn", "voiceDisguiseOn", "pitchShiftOn"}},
    };
    for (const auto& c : cases)
    {
        // The other two on, its own off.
        for (const auto* id : {"robotOn", "voiceDisguiseOn", "pitchShiftOn"})
            consoleSetsEffect (setOfPad1, id, juce::String (id) != c.order.back());
        forgetReceivedChanges();
        click (c.button);
        const auto w = writes();
        EXPECT_EQ (namesOf (w), c.order) << c.name;
        // Comparing i + 1 with the size finds the last write without subtracting from an unsigned
        // size. That one must be 1, those before it 0.
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_EQ (w[i].value, i + 1 == w.size() ? 1.0 : 0.0) << c.name << " " << w[i].property;
    }

    // Switching on with the others off writes only its own switch; off touches nothing else.
    for (const auto* id : {"robotOn", "voiceDisguiseOn", "pitchShiftOn"})
        consoleSetsEffect (setOfPad1, id, false);
    // All three are off now, so an off write for a switch that is already off would show up as an
    // extra name.
    forgetReceivedChanges();
    click (disguise.getPowerSwitch());
    auto w = writes();
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"voiceDisguiseOn"}));
    EXPECT_EQ (w[0].value, 1.0);
    EXPECT_TRUE (disguise.getPowerSwitch().isOn());
    // The console may turn on a second effect beside the disguise; the editor does not correct
    // that, and switching the disguise off leaves it alone.
    consoleSetsEffect (setOfPad1, "robotOn", true);
    forgetReceivedChanges();
    click (disguise.getPowerSwitch());
    w = writes();
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"voiceDisguiseOn"})) << "switching off leaves the robot on";
    EXPECT_EQ (w[0].value, 0.0);

    // The megaphone combines with them.
    consoleSetsEffect (setOfPad1, "pitchShiftOn", true);
    forgetReceivedChanges();
    // With pitch shift on, the megaphone's switch writes only itself, so it takes no part in the
    // exclusion.
    click (megaphone.getPowerButton());
    EXPECT_EQ (namesOf (writes()), std::vector<juce::String> ({"distortionOn"}));
    EXPECT_TRUE ((bool)sessionEffect (setOfPad1).getProperty ("pitchShiftOn"));
}

TEST_F (VoiceEffectEditors, SteppedControlsWriteTheirStepsOnAGesture)
{
    startConsole();
    auto& robot = makePadEditor<RobotInterface>();
    auto& reverb = makePadEditor<ReverbInterface>();
    auto& pitch = makePadEditor<PitchShiftInterface>();
    selectedPad.set (1);
    forgetReceivedChanges();

    click (robot.getRobotButton (2));
    auto w = writes();
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"robotMix"}));
    // Compared as float, because 2/3 rounded to float and widened again is not equal to the double
    // 2/3.
    EXPECT_EQ ((float)w[0].value, 0.6666667f);
    EXPECT_DOUBLE_EQ (robot.getRobotType().getValue(), robot.getRobotType().getMaximum());
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ (robot.getRobotButton (type).isSelected(), type == 2) << type;

    // Model positions lie 0.2 apart in the stored value, so position 2 stores 0.4.
    reverb.getRotary (ReverbEditor::sizeModel).setValue (2.0, juce::sendNotificationSync);
    w = writes();
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"reverbModel"}));
    EXPECT_EQ ((float)w[0].value, 0.4f);
    EXPECT_EQ (reverb.getModelName().getText(), "LARGE ROOM");

    // Starts just below a half: 3.4 shows Coarse at 3, and moving Fine to 3.5 has to carry Coarse
    // on to 4.
    consoleSetsEffect (setOfPad1, "pitchShiftSemitones", 3.4);
    forgetReceivedChanges();
    pitch.getFine().setValue (3.5, juce::sendNotificationSync);
    w = writes();
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"pitchShiftSemitones"}));
    EXPECT_FLOAT_EQ ((float)w[0].value, 3.5f);
    EXPECT_DOUBLE_EQ (pitch.getCoarse().getValue(), 4.0);
    EXPECT_EQ (pitch.getDisplay().getText(), "+3.5");
    // Coarse replaces the fraction as well: 3.5 becomes 5.0, not 5.5. Fine follows to 5, and the
    // single write shows that moving it along does not store a second time.
    pitch.getCoarse().setValue (5.0, juce::sendNotificationSync);
    w = writes();
    ASSERT_EQ (w.size(), 1u);
    EXPECT_FLOAT_EQ ((float)w[0].value, 5.0f) << "Coarse stores whole semitones";
    EXPECT_DOUBLE_EQ (pitch.getFine().getValue(), 5.0);
}

// ---- console values change the look only --------------------------------------------------

TEST_F (VoiceEffectEditors, ConsoleValuesShowAtTheNearestStepAndAreNeverWrittenBack)
{
    startConsole();
    auto& echo = makePadEditor<EchoInterface>();
    auto& reverb = makePadEditor<ReverbInterface>();
    auto& megaphone = makePadEditor<MegaPhoneInterface>();
    auto& pitch = makePadEditor<PitchShiftInterface>();
    auto& robot = makePadEditor<RobotInterface>();

    // A fresh set as the console made it.
    selectedPad.set (1);
    // The ten steps share the range 0 to 1, so a value v shows step round(v * 9) + 1. 0.7 * 9 =
    // 6.3 gives 7; in the table below 0.5 * 9 = 4.5 rounds up and gives 6.
    EXPECT_EQ (megaphone.getShownStep(), 7) << "0.7 shows step 7";
    EXPECT_EQ (reverb.getModelName().getText(), "SMALL HALL");
    EXPECT_DOUBLE_EQ (reverb.getRotary (ReverbEditor::sizeModel).getValue(), 3.0);
    EXPECT_NEAR (reverb.getRotary (ReverbEditor::lowCut).getValue(), 0.66615, 1e-4);
    EXPECT_DOUBLE_EQ (pitch.getCoarse().getValue(), 7.0);
    EXPECT_EQ (pitch.getDisplay().getText(), "+7.0");
    EXPECT_TRUE (robot.getRobotButton (0).isSelected());
    forgetReceivedChanges();

    struct Case
    {
        const char* property;
        double consoleValue;
        std::function<void()> check;
    };
    // Expected looks follow from the nearest step. Model 0.55 lies closest to 0.6, position 3,
    // while 1.0 is past the last model and stays on it, like 0.8. Values beyond a range stop at
    // its end, and NaN shows as the lower end: -12 for pitch, 0 for the echo level.
    const Case cases[] = {
        {"reverbModel", 0.4, [&]
         { EXPECT_EQ (reverb.getModelName().getText(), "LARGE ROOM"); }},
        {"reverbModel", 0.55, [&]
         {
             EXPECT_DOUBLE_EQ (reverb.getRotary (ReverbEditor::sizeModel).getValue(), 3.0);
             EXPECT_EQ (reverb.getModelName().getText(), "SMALL HALL");
         }},
        {"reverbModel", 0.0, [&]
         { EXPECT_EQ (reverb.getModelName().getText(), "SMALL ROOM"); }},
        {"reverbModel", 0.2, [&]
         { EXPECT_EQ (reverb.getModelName().getText(), "MEDIUM ROOM"); }},
        {"reverbModel", 0.8, [&]
         { EXPECT_EQ (reverb.getModelName().getText(), "LARGE HALL"); }},
        {"reverbModel", 1.0, [&]
         { EXPECT_EQ (reverb.getModelName().getText(), "LARGE HALL"); }},
        {"distortionIntensity", 0.5, [&]
         { EXPECT_EQ (megaphone.getShownStep(), 6); }},
        {"distortionIntensity", 1.0 / 9.0, [&]
         { EXPECT_EQ (megaphone.getShownStep(), 2); }},
        {"distortionIntensity", 1.0, [&]
         { EXPECT_EQ (megaphone.getShownStep(), 10); }},
        {"robotMix", 0.0, [&]
         { EXPECT_TRUE (robot.getRobotButton (0).isSelected()); }},
        {"robotMix", 1.0 / 3.0, [&]
         { EXPECT_TRUE (robot.getRobotButton (1).isSelected()); }},
        {"robotMix", 2.0 / 3.0, [&]
         { EXPECT_TRUE (robot.getRobotButton (2).isSelected()); }},
        {"robotMix", 0.5, [&]
         {
             // 0.5 is halfway between 1/3 and 2/3, and the half goes up to the third picture.
             EXPECT_DOUBLE_EQ (robot.getRobotType().getValue(), robot.getRobotType().getMaximum());
             EXPECT_TRUE (robot.getRobotButton (2).isSelected());
             EXPECT_FALSE (robot.getRobotButton (1).isSelected());
         }},
        {"robotMix", 1.0, [&]
         { EXPECT_TRUE (robot.getRobotButton (2).isSelected()); }},
        {"pitchShiftSemitones", 3.4, [&]
         {
             // Coarse shows the nearest whole semitone while Fine keeps the fraction. Rounding
             // Coarse must not reach the tree, or 3.4 would come back as 3.
             EXPECT_DOUBLE_EQ (pitch.getCoarse().getValue(), 3.0);
             EXPECT_NEAR (pitch.getFine().getValue(), 3.4, 1e-9);
             EXPECT_EQ (pitch.getDisplay().getText(), "+3.4");
         }},
        {"pitchShiftSemitones", -3.5, [&]
         { EXPECT_EQ (pitch.getDisplay().getText(), "-3.5"); }},
        {"pitchShiftSemitones", 0.0, [&]
         { EXPECT_EQ (pitch.getDisplay().getText(), "+0.0"); }},
        {"pitchShiftSemitones", -12.0, [&]
         { EXPECT_EQ (pitch.getDisplay().getText(), "-12.0"); }},
        {"pitchShiftSemitones", 30.0, [&]
         {
             EXPECT_DOUBLE_EQ (pitch.getCoarse().getValue(), 12.0);
             EXPECT_EQ (pitch.getDisplay().getText(), "+12.0");
         }},
        {"pitchShiftSemitones", std::nan (""), [&]
         {
             EXPECT_DOUBLE_EQ (pitch.getCoarse().getValue(), -12.0);
             EXPECT_EQ (pitch.getDisplay().getText(), "-12.0");
         }},
        {"echoMix", std::nan (""), [&]
         { EXPECT_DOUBLE_EQ (echo.getRotary (EchoEditor::level).getValue(), 0.0); }},
        {"echoMix", 1.7, [&]
         { EXPECT_DOUBLE_EQ (echo.getRotary (EchoEditor::level).getValue(), 1.0); }},
        {"echoMix", -3.0, [&]
         { EXPECT_DOUBLE_EQ (echo.getRotary (EchoEditor::level).getValue(), 0.0); }},
        {"reverbMix", 1.7, [&]
         { EXPECT_DOUBLE_EQ (reverb.getRotary (ReverbEditor::level).getValue(), 1.0); }},
    };
    // The rows run in order on one set, so a property keeps its last value until a later row
    // changes it. Reading writes() in each round ties a write-back to the row that caused it.
    for (const auto& c : cases)
    {
        consoleSetsEffect (setOfPad1, c.property, c.consoleValue);
        // The checks are lambdas without a name of their own; the trace adds property and value to
        // their failure messages.
        SCOPED_TRACE (juce::String (c.property) + " " + juce::String (c.consoleValue));
        c.check();
        const auto w = writes();
        EXPECT_TRUE (w.empty()) << c.property << " was written back (" << w.size() << ")";
    }
}

TEST_F (VoiceEffectEditors, BuildingSelectingAndANewWholeStateWriteNothing)
{
    startConsole();
    expectNoWrites ([&]
                    {
        // Built inside the action, so that construction is covered as well. The selections then go
        // through another set, an unbound state and back to the first set.
        makeAllPadEditors();
        selectedPad.set (1);
        selectedPad.set (5);
        selectedPad.set (0);
        selectedPad.set (1); });

    // The new whole state rebound every view; the editors follow the new records.
    for (auto& editor : editors)
    {
        // The whole state brought new nodes, so an editor still viewing the old record would fail
        // the comparison even if its values were the same.
        ASSERT_TRUE (editor->isBound());
        EXPECT_EQ (boundNode (*editor), sessionEffect (setOfPad1));
    }

    // Twice more, with the pad's type listener rebinding the editors from inside the old
    // record's own callback.
    expectNoWrites ([] {});
    // A console change after the repeated states shows that the editor still listens to the
    // current record and does not merely point at it.
    consoleSetsEffect (setOfPad1, "echoMix", 0.25);
    // The cast is unchecked and relies on makeAllPadEditors() putting the echo editor first.
    auto& echo = static_cast<EchoInterface&> (*editors.front());
    EXPECT_DOUBLE_EQ (echo.getRotary (EchoEditor::level).getValue(), 0.25);

    Property_Base<int> channel{3};
    expectNoWrites ([&]
                    {
        // Both editors start on channel 3 and move to 4, so the first binding and a rebinding are
        // covered; they are destroyed when the action ends.
        ChannelEcho channelEcho (consoleTree(), channel);
        ChannelReverb channelReverb (consoleTree(), channel);
        channel.set (4); });
}
} // namespace voice_effect_editor_tests
