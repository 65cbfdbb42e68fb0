/*
 * Drives the scene audio panel against a connected switcher and compares its buttons, toggles and
 * layout with the model and with the messages received. The fixture first brings the model to a
 * known state: three enabled sources and all masks zero. Tests then select an item through
 * sceneBuilderSelection, click or write a mask, and read the log from a mark taken before the
 * action. The last test reaches the same panel through the scene builder window instead of the
 * fixture.
 */
#include "ui/switcher/panels/SceneAudioPanel.h"

#include "../ZantorWindowRig.h"
#include "MessageLoop.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/ControlPanel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"

#include <gtest/gtest.h>

#include <vector>

using switcher_testing::ZantorWindowFixture;

namespace scene_audio_panel_tests
{
// Builds a left-button press at the component's centre. Press position and press time equal the
// current ones, so it counts as a single click without a drag.
juce::MouseEvent pressOnSceneAudio (juce::Component& c)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
}

/** The panel on the session's switcher with sources 0, 1 and 26 enabled at rows 0, 1, 2. */
struct SceneAudioPanelTest : ZantorWindowFixture
{
    std::unique_ptr<SceneAudioPanel> panel;

    // The order matters: connect, settle, set the model, settle again, and only then create the
    // panel. It is bound by device and active last, so it first reads the prepared values.
    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        ASSERT_TRUE (rig->connect());
        // The state the connection asked for is in first, so that it cannot overwrite the
        // sources and masks below.
        ASSERT_TRUE (rig->waitUntilSettled());
        auto& info = rig->model();
        // Each pair is a source number and its row. Source 26 sits at row 2, which keeps number
        // and position apart in the layout checks.
        for (auto [k, row] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{26, 2}})
        {
            info.audioSources[(size_t)k].enabled.set (true);
            info.audioSources[(size_t)k].position.set (row);
            info.audioSources[(size_t)k].name.set ("Source " + std::to_string (k));
        }
        for (auto* masks : {&info.audioSettings.sceneAudioMasks, &info.audioSettings.mediaAudioMasks, &info.audioSettings.inputAudioMasks})
            for (auto& mask : *masks)
                mask.set (0);
        // What those changes sent has arrived before a test marks the log.
        ASSERT_TRUE (rig->waitUntilSettled());
        panel = std::make_unique<SceneAudioPanel> (*session);
        panel->setSize (232, 200);
        panel->device.set (rig->key);
        panel->active.set (true);
    }

    void TearDown() override
    {
        // The panel was built on the session, so it has to go before the base fixture takes that
        // down.
        panel.reset();
        ZantorWindowFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }

    /** The test's own write of a mask, waited for on the switcher's side. */
    void writeMask (Property_Base<uint64_t>& mask, uint64_t value)
    {
        // The mark comes before the write, and the write is waited for here, so a mark taken by
        // the test afterwards does not count this message.
        const auto mark = rig->mark();
        mask.set (value);
        ASSERT_EQ (rig->receivedSince (mark, 1, "/audio_settings").size(), 1);
    }

    void clickToggle (int k)
    {
        // Calls mouseDown directly, which bypasses the component's own enabled check. A disabled
        // toggle therefore has to ignore the press itself.
        auto& toggle = panel->getSourceToggle (k);
        toggle.mouseDown (pressOnSceneAudio (toggle));
    }
};
} // namespace scene_audio_panel_tests

using namespace scene_audio_panel_tests;

TEST_F (SceneAudioPanelTest, TheSelectedItemsMaskIsEditedAndSentOnce)
{
    struct Case
    {
        int selection;
        juce::StringArray sent;
    };
    // Pressing Custom sets bit 63 and gives the first message; toggle 1 then adds bit 1, so the
    // low half goes from 0 to 2. Codes such as 7 and -1058 belong to no mask and expect no
    // message.
    const std::vector<Case> cases{
        {2, {"/audio_settings/scene_audio_mask i:2 i:0 i:-2147483648", "/audio_settings/scene_audio_mask i:2 i:2 i:-2147483648"}},
        {-1063, {"/audio_settings/media_audio_mask i:2 i:0 i:-2147483648", "/audio_settings/media_audio_mask i:2 i:2 i:-2147483648"}},
        {-62, {"/audio_settings/input_audio_mask i:3 i:0 i:-2147483648", "/audio_settings/input_audio_mask i:3 i:2 i:-2147483648"}},
        // The placeholder: the buttons still work, nothing reaches the switcher.
        {-1, {}},
        {7, {}},
        {-1058, {}},
    };
    for (const auto& c : cases)
    {
        model().sceneBuilderSelection.set (c.selection);
        const auto mark = rig->mark();
        panel->getCustomButton().triggerClick();
        // triggerClick only posts the click, so it has to be delivered before the button state is
        // read.
        testing_support::deliverPostedMessages();
        EXPECT_TRUE (panel->getCustomButton().getToggleState()) << c.selection;
        EXPECT_TRUE (panel->getSourceToggle (1).isEnabled()) << c.selection;
        clickToggle (1);
        // Asking for one message more than expected lets a surplus one show up in the comparison.
        EXPECT_EQ (rig->receivedSince (mark, (size_t)c.sent.size() + 1), c.sent) << c.selection;
    }
}

TEST_F (SceneAudioPanelTest, InStreamMixTheSwitchesAreDisabledButShowTheMask)
{
    model().sceneBuilderSelection.set (4);
    // Bits 26 and 0 are set and bit 63 is clear, which is stream mix. Toggles 0 and 26 must
    // therefore show on and toggle 1 off.
    writeMask (model().audioSettings.sceneAudioMasks[4], (uint64_t (1) << 26) | 1u);
    EXPECT_TRUE (panel->getStreamMixButton().getToggleState());
    EXPECT_FALSE (panel->getCustomButton().getToggleState());
    for (int k : {0, 1, 26})
    {
        EXPECT_FALSE (panel->getSourceToggle (k).isEnabled()) << k;
        EXPECT_EQ (panel->getSourceToggle (k).on.get(), k != 1) << k;
    }
    const auto mark = rig->mark();
    clickToggle (1);
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{});

    // The selection moving to another item shows that item's mask.
    writeMask (model().audioSettings.inputAudioMasks[0], (uint64_t (1) << 63) | 2u);
    // Code -65 is input mask 0, written just above with bits 63 and 1: Custom is lit, source 1 is
    // on and source 0 is off.
    model().sceneBuilderSelection.set (-65);
    EXPECT_TRUE (panel->getCustomButton().getToggleState());
    EXPECT_TRUE (panel->getSourceToggle (1).on.get());
    EXPECT_FALSE (panel->getSourceToggle (0).on.get());
}

TEST_F (SceneAudioPanelTest, VisibleSourcesSetTheHeightAndTheirRows)
{
    // The height is 40 for the top part plus 26 for each visible source. A toggle's top is 40 + 26
    // * position, so position 2 gives 92, and its width is the panel's 232 less 3 on either side.
    EXPECT_EQ (panel->preferredHeight.get(), 40 + 26 * 3);
    EXPECT_EQ (panel->getSourceToggle (0).getBounds(), juce::Rectangle<int> (3, 40, 226, 18));
    EXPECT_EQ (panel->getSourceToggle (26).getBounds(), juce::Rectangle<int> (3, 40 + 52, 226, 18));
    EXPECT_EQ (panel->getSourceToggle (26).text.get(), "Source 26");
    EXPECT_FALSE (panel->getSourceToggle (5).isVisible());

    // Two sources at one position share a row.
    model().audioSources[1].position.set (0);
    EXPECT_EQ (panel->getSourceToggle (1).getY(), panel->getSourceToggle (0).getY());

    // Disabling a source hides it, lowers the height and keeps its bit.
    model().sceneBuilderSelection.set (0);
    writeMask (model().audioSettings.sceneAudioMasks[0], (uint64_t (1) << 63) | (uint64_t (1) << 26));
    const auto mark = rig->mark();
    model().audioSources[26].enabled.set (false);
    EXPECT_FALSE (panel->getSourceToggle (26).isVisible());
    // Sources 0 and 1 now share position 0, yet the height still allows for two rows: it counts
    // visible sources, not distinct positions.
    EXPECT_EQ (panel->preferredHeight.get(), 40 + 26 * 2);
    EXPECT_EQ (model().audioSettings.sceneAudioMasks[0].get(), (uint64_t (1) << 63) | (uint64_t (1) << 26));
    EXPECT_EQ (rig->receivedSince (mark, 2, "/audio_settings"), juce::StringArray{});
}

TEST_F (SceneAudioPanelTest, ALowPanelGetsShortButtonsAndAnInactiveOneIsHiddenAndUnbound)
{
    panel->setSize (232, 30);
    // At a height of 30 the buttons are 12 high and centred, (30 - 12) / 2 = 9. Each takes half of
    // the inner width, (232 - 6) / 2 = 113, so the second starts at 3 + 113 = 116.
    EXPECT_EQ (panel->getStreamMixButton().getBounds(), juce::Rectangle<int> (3, 9, 113, 12));
    EXPECT_EQ (panel->getCustomButton().getBounds(), juce::Rectangle<int> (116, 9, 113, 12));

    model().sceneBuilderSelection.set (1);
    panel->active.set (false);
    EXPECT_FALSE (panel->isVisible());
    const auto mark = rig->mark();
    panel->getCustomButton().triggerClick();
    testing_support::deliverPostedMessages();
    // This write would light Custom on a bound panel, because scene 1 is selected and bit 63 is
    // set.
    model().audioSettings.sceneAudioMasks[1].set (uint64_t (1) << 63);
    EXPECT_FALSE (panel->getCustomButton().getToggleState()) << "an unbound panel follows no mask";
    EXPECT_EQ (rig->receivedSince (mark, 2, "/audio_settings"), (juce::StringArray{"/audio_settings/scene_audio_mask i:1 i:0 i:-2147483648"}))
        << "only the model's own write reaches the switcher";
}

TEST_F (ZantorWindowFixture, TheSceneBuildersControlPanelHoldsTheSceneAudioOnItsSwitcher)
{
    juce::PropertySet settingsStore;
    Property_Base<bool> showWindowOpen{false};
    ZantorSceneBuilderWindow window (*session, chooser, settingsStore, showWindowOpen);
    ASSERT_TRUE (rig->connect());
    // Selecting the device is only a request; the window's panels can be checked once
    // activeDeviceUID has taken the key.
    window.selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window.activeDeviceUID, rig->key));

    auto& control = window.getSceneBuilder().getControlPanel();
    auto& audio = control.getSceneAudio();
    EXPECT_EQ (audio.device.get(), rig->key);
    EXPECT_FALSE (audio.isVisible()) << "shown only while its section is open";

    rig->model().sceneBuilderSelection.set (3);
    control.getSectionToggle (ControlPanel::sceneAudioSection).on.set (true);
    EXPECT_TRUE (audio.isVisible());
    EXPECT_TRUE (audio.active.get());
    const auto mark = rig->mark();
    audio.getCustomButton().triggerClick();
    // This test does not clear the masks, so the expected low half is read from the model. Setting
    // bit 63 leaves that half alone, and the casts give it the signed form in which it is sent.
    EXPECT_EQ (rig->receivedSince (mark, 2, "/audio_settings"), juce::StringArray{"/audio_settings/scene_audio_mask i:3 i:" + juce::String ((juce::int32) (uint32_t)(rig->model().audioSettings.sceneAudioMasks[3].get() & 0xffffffffu)) + " i:-2147483648"});
}
