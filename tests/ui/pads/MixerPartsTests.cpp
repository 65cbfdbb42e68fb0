// The parts below a mixer pad's mode row, inside the editor on an emulated console: the back
// channel toggles (channel 1 and the two-channel console's Mic3 never), the fade times (shown
// clamped, written on typing, dragging and the wheel only) and the censor sound (beep or
// custom, loaded through the chooser, cleared, previewed from the mounted storage).

#include "PadsEditorRig.h"

#include "ui/console/pads/PadsMixerPage.h"

namespace mixer_parts_tests
{
using namespace pads_rig;
using Pad = TdSyncTypes::Pad;

namespace
{
// Adds two mixer pads to the rig, plus ways to edit a label and turn the wheel over a component
// without a real mouse. The helpers deliver the posted messages before they return, so a test can
// read changes() straight after them.
struct MixerParts : PadsEditorRig
{
    /** Builds a model's editor with mixer pads 0 and 3 and selects pad `selected`. */
    PadsMixerPage& start (PadsEditorKind kind = PadsEditorKind::halvex, int selected = 3)
    {
        auto& e = startEditor ({{3, Pad::mixerPad}, {0, Pad::mixerPad}}, true, {}, kind);
        selectedPad.set (selected);
        deliverPosted();
        // Drops what building the editor and selecting the pad may have sent, so that a later
        // changes() holds only the results of the test's own steps.
        forgetReceivedChanges();
        return *e.getMixerPage();
    }

    // Stands in for typing: no text editor is opened, but the synchronous notification runs the
    // label's listeners before setText returns, as a finished edit would.
    void type (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::sendNotificationSync);
        deliverPosted();
    }

    // Calls the component's handler directly, so neither the real pointer position nor the page's
    // visibility matters. A positive deltaY is a turn up, which raises a fade time.
    static void wheel (juce::Component& c, float deltaY)
    {
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (source, {4.0f, 4.0f}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {4.0f, 4.0f}, now, 0, false);
        c.mouseWheelMove (e, juce::MouseWheelDetails{0.0f, deltaY, false, false, false});
        deliverPosted();
    }
};
} // namespace

TEST_F (MixerParts, BackChannelButtonsToggleThePadsPropertiesButChannelOne)
{
    auto& back = *start().getBackChannelPage();
    // Mode 3 brings up the back channel page. The mode is set from the console's side, so the
    // click checks below do not find it among the editor's own changes.
    consoleSetsPadOf (3, "padMixerMode", 3);
    ASSERT_TRUE (back.isVisible());
    back.setSize (683, 400);
    const auto& channels = back.getChannelButtons();
    ASSERT_EQ (channels.size(), 4u);
    EXPECT_TRUE (channels[0]->isOn());
    EXPECT_EQ (channels[0]->getDescription(), "Channel 1: always on");
    EXPECT_EQ (channels[1]->getDescription(), "Channel 2 is off. Click to turn on.");

    click (*channels[0]);
    EXPECT_TRUE (changes().empty()) << "channel 1 is always in the mix";

    const struct
    {
        juce::Button* button;
        const char* property;
    } cases[] = {{channels[1].get(), "padMixerBackChannelMic2"}, {channels[3].get(), "padMixerBackChannelMic4"}, {&back.getUsbChatButton(), "padMixerBackChannelUsb1Comms"}, {&back.getUsbMainButton(), "padMixerBackChannelUsb2Main"}, {&back.getBluetoothButton(), "padMixerBackChannelBluetooth"}};
    // Each button starts off, so one click has to send "1". The button's own state is read only
    // after the posted messages ran, because it follows the pad's property and not the click.
    for (const auto& c : cases)
    {
        click (*c.button);
        EXPECT_EQ (valueOf (changes(), c.property), "1") << c.property;
        deliverPosted();
        // The cast to a reference throws std::bad_cast if a button is of another type, so a wrong
        // type fails the test instead of reading through a null pointer.
        EXPECT_TRUE (dynamic_cast<BackChannelPage::BackChanButton&> (*c.button).isOn()) << c.property << " follows the tree";
    }
    EXPECT_EQ (channels[1]->getDescription(), "Channel 2 is on. Click to turn off.");

    consoleSetsPadOf (3, "padMixerBackChannelMic3", true);
    EXPECT_TRUE (channels[2]->isOn()) << "the console's change shows";
    consoleSetsPadOf (3, "padMixerBackChannelBluetooth", false);
    EXPECT_FALSE (back.getBluetoothButton().isOn());

    // A pad index without a record leaves the buttons as they were and the page unbound.
    selectedPad.set (6);
    deliverPosted();
    forgetReceivedChanges();
    EXPECT_EQ (back.getBoundPad(), nullptr);
    EXPECT_TRUE (channels[2]->isOn());
    // Channel 3 still looks on here, but with no bound pad its click has no property to change and
    // must send nothing.
    click (*channels[2]);
    EXPECT_TRUE (changes().empty()) << "nothing to write to";
}

TEST_F (MixerParts, TheTwoChannelBackChannelIgnoresMicThree)
{
    auto& back = *start (PadsEditorKind::brisko).getBackChannelPage();
    ASSERT_EQ (back.getChannelButtons().size(), 2u);
    // A two-channel console can still hold values for Mic3 and Mic4. Neither may light a button:
    // only the button of type 0, channel 1, is on, and nothing is sent back.
    consoleSetsPadOf (3, "padMixerBackChannelMic3", true);
    consoleSetsPadOf (3, "padMixerBackChannelMic4", true);
    for (const auto& b : back.getChannelButtons())
        EXPECT_EQ (b->isOn(), b->getType() == 0) << "type " << b->getType();
    EXPECT_TRUE (changes().empty());
}

TEST_F (MixerParts, BackChannelButtonsSitInTheirSlots)
{
    auto& back = *start().getBackChannelPage();
    // The two widths are one pixel apart to pin the rounding. At 683 the channel buttons are 114
    // pixels apart, at 684 they are 115, so the first stays at 115 while the fourth moves from 457
    // to 460. The output row keeps its step of 117 and moves by one pixel as a whole.
    const struct
    {
        int width;
        std::vector<int> channelX, outputX;
    } cases[] = {{683, {115, 229, 343, 457}, {170, 287, 404}}, {684, {115, 230, 345, 460}, {171, 288, 405}}};
    for (const auto& c : cases)
    {
        back.setSize (c.width, 400);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (back.getChannelButtons()[i]->getBounds(), juce::Rectangle<int> (c.channelX[i], 135, 108, 85)) << c.width << " channel " << i;
        const juce::Component* outputs[] = {&back.getUsbChatButton(), &back.getUsbMainButton(), &back.getBluetoothButton()};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (outputs[i]->getBounds(), juce::Rectangle<int> (c.outputX[i], 237, 108, 85)) << c.width << " output " << i;
    }
    // Relies on the loop having left the page at its last width, 684, which puts the icon at x =
    // 309.
    EXPECT_EQ (back.getMicrophoneIconArea(), juce::Rectangle<int> ((684 - 66) / 2, 84, 23, 34));
}

TEST_F (MixerParts, FadeTimesAreShownClampedAndWrittenOnlyOnAnEdit)
{
    // A time of 5 from the console is shown as 3.0 and not written back, also when the
    // page is built with the pad already selected.
    auto& page = start();
    consoleSetsPadOf (3, "padMixerFadeOutSeconds", 5.0);
    auto& fade = page.getFadePage();
    EXPECT_EQ (fade.getFadeOutLabel().getText(), "3.0");
    // Going to pad 0 and back binds the page anew to a pad whose stored 5.0 is out of range.
    // Showing it as 3.0 must not send the clamped value.
    selectedPad.set (0);
    deliverPosted();
    selectedPad.set (3);
    deliverPosted();
    EXPECT_TRUE (changes().empty());

    // The rows build on each other, so their order matters. "1.2.3" is no number and leaves the
    // 0.5 of the row before it, and the last row leaves the fade-out at 0, where the wheel steps
    // below begin.
    const struct
    {
        juce::Label* label;
        const char* typed;
        const char* property;
        const char* written; // nullptr: nothing
        const char* shown;
    } cases[] = {{&fade.getFadeOutLabel(), "4", "padMixerFadeOutSeconds", "3", "3.0"},
                 {&fade.getFadeInLabel(), ".5", "padMixerFadeInSeconds", "0.5", "0.5"},
                 {&fade.getFadeInLabel(), "1.2.3", "padMixerFadeInSeconds", nullptr, "0.5"},
                 {&fade.getFadeOutLabel(), "2", "padMixerFadeOutSeconds", "2", "2.0"},
                 {&fade.getFadeOutLabel(), "0", "padMixerFadeOutSeconds", "0", "0.0"}};
    for (const auto& c : cases)
    {
        type (*c.label, c.typed);
        deliverPosted();
        const auto written = valueOf (changes(), c.property);
        if (c.written == nullptr)
            EXPECT_EQ (written, "<none>") << c.typed;
        else
            EXPECT_FLOAT_EQ (written.getFloatValue(), juce::String (c.written).getFloatValue()) << c.typed;
        EXPECT_EQ (c.label->getText(), juce::String (c.shown)) << c.typed;
    }

    // The wheel: down at 0 writes nothing, up writes 0.1.
    auto& out = fade.getFadeOutLabel();
    // The last typed row left the fade-out at 0, the lower limit, so a turn down clamps to the
    // value already there.
    wheel (out, -1.0f);
    EXPECT_TRUE (changes().empty());
    wheel (out, 1.0f);
    EXPECT_NEAR (valueOf (changes(), "padMixerFadeOutSeconds").getFloatValue(), 0.1f, 1.0e-6f);

    // A drag of 22 pixels up adds one second.
    consoleSetsPadOf (3, "padMixerMode", 2);
    ASSERT_TRUE (fade.isVisible());
    forgetReceivedChanges();
    drag (out, 0, -22);
    deliverPosted();
    // The drag starts from the 0.1 that the wheel left, so one second more makes 1.1. Dropping the
    // wheel step above would change this number.
    EXPECT_NEAR (valueOf (changes(), "padMixerFadeOutSeconds").getFloatValue(), 1.1f, 1.0e-5f);
}

TEST_F (MixerParts, TheExcludeSwitchTogglesAndSpeaksOfTheHostOnEveryModel)
{
    auto& fade = start (PadsEditorKind::quelby).getFadePage();
    // The visible caption says Microphone while the description says Host. Both texts are pinned,
    // so changing either one breaks this test.
    EXPECT_EQ (fade.getExcludeCaption().getText(), "Exclude Microphone");
    EXPECT_EQ (fade.getExcludeSwitch().getDescription(), "Exclude Host off. Click to turn on.");
    click (fade.getExcludeSwitch());
    EXPECT_EQ (valueOf (changes(), "padMixerFadeExcludeHost"), "1");
    deliverPosted();
    EXPECT_TRUE (fade.getExcludeSwitch().isSelected());
    EXPECT_EQ (fade.getExcludeSwitch().getDescription(), "Exclude Host on. Click to turn off.");
}

TEST_F (MixerParts, CensorChoosesBeepOrCustomAndEnablesTheSoundControls)
{
    auto& censor = start().getCensorPage();
    // Nothing has set padMixerCensorCustom yet, so the beep is the starting choice and the sound
    // controls are disabled and dimmed to 0.4.
    EXPECT_TRUE (censor.getBeepToneButton().isSelected());
    for (juce::Component* c : std::initializer_list<juce::Component*>{&censor.getLoadButton(), &censor.getPlayButton(), &censor.getClearButton()})
    {
        EXPECT_FALSE (c->isEnabled());
        EXPECT_FLOAT_EQ (c->getAlpha(), 0.4f);
    }
    EXPECT_FLOAT_EQ (censor.getScrubber().getAlpha(), 0.4f);

    click (censor.getBeepToneButton());
    EXPECT_TRUE (changes().empty()) << "the choice made already";
    click (censor.getCustomButton());
    EXPECT_EQ (valueOf (changes(), "padMixerCensorCustom"), "1");
    deliverPosted();
    EXPECT_TRUE (censor.getCustomButton().isSelected());
    // Load needs only the custom choice. Play and Clear also need a file path, which arrives from
    // the console below.
    EXPECT_TRUE (censor.getLoadButton().isEnabled());
    EXPECT_FALSE (censor.getPlayButton().isEnabled()) << "no sound yet";
    EXPECT_FALSE (censor.getClearButton().isEnabled());

    // Folders on the console count from one, so pad index 3 has its sound in folder 4.
    consoleSetsPadOf (3, "padFilePath", "/Application/emmc-data/pads/4/sound.wav");
    EXPECT_TRUE (censor.getPlayButton().isEnabled());
    EXPECT_TRUE (censor.getClearButton().isEnabled());
    EXPECT_FLOAT_EQ (censor.getScrubber().getAlpha(), 1.0f);

    censor.setSize (700, 300);
    // At a width of 700 the three buttons stand 126 pixels apart: 305, 431 and 557.
    EXPECT_EQ (censor.getScrubber().getX(), 302);
    EXPECT_EQ (censor.getLoadButton().getX(), 305);
    EXPECT_EQ (censor.getPlayButton().getX(), 431);
    EXPECT_EQ (censor.getClearButton().getX(), 557);
}

TEST_F (MixerParts, CensorLoadsThroughTheChooserAndClearRenamesThePad)
{
    auto& censor = start (PadsEditorKind::halvex, 0).getCensorPage();
    consoleSetsPadOf (0, "padMixerCensorCustom", true);
    forgetReceivedChanges();

    // A cancel or a missing file changes nothing.
    chooser.answer = juce::File();
    click (censor.getLoadButton());
    deliverPosted();
    chooser.answer = sources.dir.getChildFile ("missing.wav");
    click (censor.getLoadButton());
    deliverPosted();
    EXPECT_EQ (chooser.asked, 2);
    EXPECT_EQ (chooser.lastTitle, "Please select a file to import");
    EXPECT_TRUE (chooser.lastWildcard.contains ("*.wav"));
    EXPECT_TRUE (changes().empty());

    chooser.answer = soxFile ("beep.wav");
    click (censor.getLoadButton());
    // The import finishes while the message loop runs, so the test waits up to 20 seconds for the
    // assigner's final state. The assertion stops the test before back() could be called on an
    // empty list.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !finishedStates.empty(); },
                                                       20000));
    EXPECT_EQ (finishedStates.back(), (int)PadAssigner::Finished);
    // The assigner's final state does not prove that the console has the new path yet, so that is
    // waited for separately.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return consolePad (0, "padFilePath").toString().isNotEmpty(); }));
    EXPECT_TRUE (storage->padFolder (0).getChildFile ("sound.wav").existsAsFile());
    EXPECT_EQ (selectedPad.get(), 0);
    deliverPosted();
    EXPECT_TRUE (censor.getClearButton().isEnabled());

    forgetReceivedChanges();
    click (censor.getClearButton());
    deliverPosted();
    // Kept in a variable because two properties are looked up in it, and a second call to
    // changes() would no longer hold the first call's entries.
    const auto c = changes();
    EXPECT_EQ (valueOf (c, "padName"), "Mixer1");
    EXPECT_EQ (valueOf (c, "padFilePath"), "");
    EXPECT_FALSE (storage->padFolder (0).getChildFile ("sound.wav").existsAsFile());
}

TEST_F (MixerParts, ThePreviewPlaysThePadsFileFromTheMountedStorage)
{
    auto& censor = start().getCensorPage();
    const auto source = soxFile ("preview.wav", 1.0);
    storage->padFolder (3).createDirectory();
    const auto onStorage = storage->padFolder (3).getChildFile ("sound.wav");
    ASSERT_TRUE (source.copyFileTo (onStorage));
    consoleSetsPadOf (3, "padMixerCensorCustom", true);
    // Pad index 3 maps to folder 4. The preview drops the console's own leading folders and puts
    // the rest under the mounted folder, giving "/4/sound.wav" there.
    consoleSetsPadOf (3, "padFilePath", "\\Application\\emmc-data\\pads\\4\\sound.wav");
    EXPECT_EQ (censor.previewPath(), volume.dir.getFullPathName() + "/4/sound.wav") << "either separator names the file";

    // Looping is switched on first so that the false expected below proves the preview turns it
    // off, rather than finding it off by default.
    player->loop.set (true);
    click (censor.getPlayButton());
    EXPECT_EQ (player->filePath.get(), onStorage.getFullPathName());
    EXPECT_FALSE (player->loop.get());
    EXPECT_DOUBLE_EQ (player->fadeInEndProportion, 0.0001);
    EXPECT_DOUBLE_EQ (player->fadeOutStartProportion, 0.999);

    // The page follows the shared player's playing flag, whoever moves it; a stop empties the
    // preview's file so that the next preview loads it again.
    player->stop();
    testing_support::runMessageLoopUntil ([&]
                                          { return !player->isPlaying.get(); });
    // The flag is set by hand, with no sound started, to show that the button follows the shared
    // player and not its own click.
    player->isPlaying.set (true);
    EXPECT_TRUE (censor.getPlayButton().isPlaying());
    EXPECT_EQ (censor.getPlayButton().getDescription(), "Stop");
    player->isPlaying.set (false);
    EXPECT_EQ (player->filePath.get(), "");
    EXPECT_FALSE (censor.getPlayButton().isPlaying());

    // The owner's stop request leaves another page's file alone.
    player->filePath.set (source.getFullPathName());
    // The player now holds a file that this page did not load, so stopping the preview must not
    // empty the path.
    stopPreview();
    EXPECT_EQ (player->filePath.get(), source.getFullPathName());
}

TEST_F (MixerParts, WithoutMountedStorageThereIsNoPreview)
{
    auto& censor = start().getCensorPage();
    consoleSetsPadOf (3, "padMixerCensorCustom", true);
    consoleSetsPadOf (3, "padFilePath", "/Application/emmc-data/pads/4/sound.wav");
    // The mount is taken away last, with the custom choice and the file path in place, so the
    // missing storage is the one reason left for having no preview.
    session->getConsoleState (consoleKey).drivePath.set ({});
    // A file where the root-relative path would point must not be picked up.
    EXPECT_EQ (censor.previewPath(), "");
    click (censor.getPlayButton());
    deliverPosted();
    EXPECT_EQ (player->filePath.get(), "");
    EXPECT_FALSE (player->isPlaying.get());
}
} // namespace mixer_parts_tests
