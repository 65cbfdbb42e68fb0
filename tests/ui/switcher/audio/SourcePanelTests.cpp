/*
 * Tests the source page on its own, bound to a model that a simulated switcher keeps in step over
 * OSC. The selected property decides which audio source the page shows; a new selection, a change
 * of active or the loss of the switcher makes it bind again. Most tests pick a source, change the
 * model or call a button handler, and then check the controls, the model and the messages sent
 * after a mark. Indexes run from 0 in the model but from 1 in OSC addresses. The shared processing
 * meter mask shows which source is bound at the moment.
 */
#include "ui/switcher/audio/ZantorSourcePanel.h"

#include "switcher/ZantorMetersClient.h"
#include "transport/hid/SupportedModels.h"
#include "ui/switcher/ZantorDialogues.h"

#include "SwitcherAudioSessionRig.h"

#include <gtest/gtest.h>

using switcher_audio_testing::SwitcherAudioFixture;
using zantor_audio::SourcePanel;

namespace
{
// The page gets the selection property by name and changes it itself when sources are linked, so a
// test can read the outcome from selected.
struct SourcePageFixture : SwitcherAudioFixture
{
    // Starts at 27, the same value that getBoundSource gives when nothing is bound, so the page
    // begins without a source.
    Property_Base<ZantorInfo::AudioSourceType> selected{ZantorInfo::AudioSourceType (27)};
    std::unique_ptr<ZantorDialogues> dialogues;
    std::unique_ptr<SourcePanel> page;

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        // Stops when the base set-up failed, since the session used below may then be null.
        if (HasFatalFailure())
            return;
        dialogues = std::make_unique<ZantorDialogues>();
        page = std::make_unique<SourcePanel> (*session, deviceUID, selected, keepOpen, *dialogues);
        page->setSize (859, 342);
        follow();
        page->active.set (true);
    }

    void TearDown() override
    {
        // The page was built with a reference to the dialogues, so it has to go first.
        page.reset();
        dialogues.reset();
        SwitcherAudioFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }
    // The index is not checked: select (-1) is a valid way to clear the choice, but record (-1)
    // would turn into a huge index.
    ZantorInfo::AudioSource& record (int i) { return model().audioSources[(size_t)i]; }
    void select (int i) { selected.set (ZantorInfo::AudioSourceType (i)); }
    // One bit for each source, with bit i standing for index i. The value is loaded anew on each
    // call, so a test sees the present state.
    uint64_t meterMask() { return session->findZantorMetersClient (rig->key).processingMeterMask.load(); }
};
} // namespace

TEST_F (SourcePageFixture, EachIndexBindsItsControls)
{
    // range holds the lowest and highest gain. link and unlink tell which of the two buttons is
    // visible; no row shows both, and several show neither.
    struct Case
    {
        int index;
        std::pair<int, int> range;
        bool inputType, processing, link, unlink;
        const char* suffix;
        bool stereoMeter;
    };
    // Sources 0 and 1 offer to link, while 2, the one they join into, offers to unlink and has a
    // stereo meter. Sources 13 and 15 do the same with the HDMI suffix. Index 26 has the empty
    // range 0 to 0 but still has processing.
    const std::vector<Case> cases{
        {0, {0, 76}, true, true, true, false, " 1-2", false},
        {1, {0, 76}, true, true, true, false, " 1-2", false},
        {2, {0, 76}, true, true, false, true, " 1-2", true},
        {3, {-12, 12}, false, true, false, false, "", false},
        {5, {-24, 0}, false, false, false, false, "", true},
        {6, {-24, 0}, false, false, false, false, "", true},
        {13, {-24, 0}, false, true, true, false, " HDMI", false},
        {15, {-24, 0}, false, true, false, true, " HDMI", true},
        {19, {-24, 0}, false, true, false, false, "", true},
        {23, {-24, 0}, false, true, false, false, "", true},
        {25, {-24, 0}, false, true, false, false, "", true},
        {26, {0, 0}, false, true, false, false, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        select (c.index);
        EXPECT_EQ (page->levelPanel.range.get(), c.range);
        EXPECT_EQ (page->inputTypeSelector.isVisible(), c.inputType);
        EXPECT_EQ (page->inputTypeLabel.isVisible(), c.inputType);
        EXPECT_EQ (page->processingPanel.isVisible(), c.processing);
        EXPECT_EQ (page->linkButton.isVisible(), c.link);
        EXPECT_EQ (page->unlinkButton.isVisible(), c.unlink);
        EXPECT_EQ (page->linkButton.suffix.get(), c.suffix);
        EXPECT_EQ (page->meter.stereo.get(), c.stereoMeter);
        // Only the bound source's processing meter is asked for.
        EXPECT_EQ (meterMask(), uint64_t (1) << c.index);
    }
}

TEST_F (SourcePageFixture, GainFollowsBothWays)
{
    // Set before the selection, so the first check covers the value read on binding; the later
    // steps cover changes while bound.
    record (0).level.set (30);
    select (0);
    EXPECT_EQ (page->levelPanel.value.get(), 30);

    const auto mark = this->mark();
    // The handler is called directly and runs at once: 30 becomes 31 in the model, and one message
    // carries the new value out.
    page->levelPanel.buttonClicked (&page->levelPanel.getPlusButton());
    EXPECT_EQ (record (0).level.get(), 31);
    EXPECT_EQ (sent (mark, 1, "/audioSource"), lines ({"/audioSource/1/level i:31"}));

    juce::OSCMessage report ("/audioSource/1/level");
    report.addInt32 (40);
    rig->push (report);
    // 40 differs from the 31 already shown, so the wait can't succeed on the old value.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return page->levelPanel.value.get() == 40; }));
}

TEST_F (SourcePageFixture, PhantomPowerOnlyForMicrophoneTypes)
{
    // Phantom power is on in the model but the type is not a microphone, so the switch must stay
    // hidden whatever its state.
    record (1).type.set (InputComboType (0));
    record (1).p48.set (true);
    select (1);
    EXPECT_FALSE (page->phantomToggle->isVisible());

    // The user picks Condenser: it reaches the switcher and the P48 switch shows its state.
    auto mark = this->mark();
    // Item ids are the type plus one, because JUCE reserves id 0 for no selection: id 4 stands for
    // type 3. The synchronous notification runs the handler before the next line.
    page->inputTypeSelector.getComboBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ ((int)record (1).type.get(), 3);
    EXPECT_TRUE (page->phantomToggle->isVisible());
    // The state comes from the p48 value set at the start, so showing the switch must not reset
    // it.
    EXPECT_TRUE (page->phantomToggle->getToggleState());
    EXPECT_EQ (sent (mark, 1, "/audioSource"), lines ({"/audioSource/2/type i:3"}));

    mark = this->mark();
    page->phantomToggle->triggerClick();
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // the posted click
    EXPECT_FALSE (record (1).p48.get());
    EXPECT_EQ (sent (mark, 1, "/audioSource"), lines ({"/audioSource/2/p48 i:0"}));

    // A type the table lacks selects nothing and hides P48; nothing is written back.
    mark = this->mark();
    record (1).type.set (InputComboType (99));
    // Id 0 means that the combo box has no item selected.
    EXPECT_EQ (page->inputTypeSelector.getComboBox().getSelectedId(), 0);
    EXPECT_FALSE (page->phantomToggle->isVisible());
}

TEST_F (SourcePageFixture, LinkAndUnlinkEmitAndSelectThePairedSource)
{
    struct Case
    {
        int from;
        bool link;
        int expected;
    };
    // Linking moves on to the joined source, 1 to 2 and 14 to 15; unlinking goes back to the first
    // of the pair, 2 to 0 and 15 to 13. Sources 7 and 8 have other distances: 7 goes to 9 and 8
    // returns to 7.
    const std::vector<Case> cases{{1, true, 2}, {2, false, 0}, {14, true, 15}, {15, false, 13}, {7, true, 9}, {8, false, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.from);
        select (c.from);
        int emitted = 0;
        // The connection lasts for one pass and is declared after the counter it refers to, so it
        // is cut before the counter goes out of scope.
        sigslot::scoped_connection watch = (c.link ? record (c.from).link : record (c.from).unlink).connect ([&]
                                                                                                             { ++emitted; });
        // The casts give both arms of the conditional the pointer type that buttonClicked takes.
        page->buttonClicked (c.link ? (juce::Button*)&page->linkButton : (juce::Button*)&page->unlinkButton);
        EXPECT_EQ (emitted, 1);
        // The page writes the selection itself and binds to it at once, so both values already
        // agree when the handler returns.
        EXPECT_EQ ((int)selected.get(), c.expected);
        EXPECT_EQ (page->getBoundSource(), c.expected);
    }
}

TEST_F (SourcePageFixture, RecordingOrLiveDisablesLinking)
{
    select (1);
    EXPECT_TRUE (page->linkButton.isEnabled());
    // Each flag is tested alone: it is cleared again before the next one is set. The button stays
    // visible and is only disabled, unlike for sources that can't be linked at all.
    for (auto* flag : {&model().record, &model().live})
    {
        flag->set (true);
        EXPECT_TRUE (page->linkButton.isVisible());
        EXPECT_FALSE (page->linkButton.isEnabled());
        flag->set (false);
        EXPECT_TRUE (page->linkButton.isEnabled());
    }
}

TEST_F (SourcePageFixture, WirelessStateConnectedAndType)
{
    // pair, searching and unpair are the three buttons, of which one is visible for each state: 0,
    // 1 and 2 in that order. icons stands for the battery icon.
    struct Case
    {
        const char* what;
        int state;
        bool connected;
        int type;
        bool pair, searching, unpair;
        const char* status;
        bool gainwise, pad, icons;
    };
    // Being out of reach outranks the type: type 1 without a connection shows DISCONNECTED and no
    // extra controls. Type 0 alone gets the pad and type 2 the gainwise button. An unknown type
    // keeps the icon but has no name.
    const std::vector<Case> cases{
        {"unpaired", 0, false, 0, true, false, false, "", false, false, false},
        {"pairing", 1, false, 0, false, true, false, "", false, false, false},
        {"paired out of reach", 2, false, 1, false, false, true, "DISCONNECTED", false, false, false},
        {"paired type 0", 2, true, 0, false, false, true, "PELLAN2", false, true, true},
        {"paired type 2", 2, true, 2, false, false, true, "Ostrel", true, false, true},
        {"paired type 4", 2, true, 4, false, false, true, "Pellan", false, false, true},
        {"an unknown type", 2, true, 9, false, false, true, "", false, false, true},
    };
    select (3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One record is reused for all rows, so all three properties are set each time and nothing
        // is carried over from the row before.
        auto& w = record (3).wireless;
        w.type.set (WirelessMicrophoneType (c.type));
        w.connected.set (c.connected);
        w.state.set (WirelessDevice::PairingState (c.state));
        EXPECT_EQ (page->pairButton.isVisible(), c.pair);
        EXPECT_EQ (page->searchingButton.isVisible(), c.searching);
        EXPECT_EQ (page->unpairButton.isVisible(), c.unpair);
        EXPECT_EQ (page->wirelessStatusLabel.getText(), c.status);
        EXPECT_EQ (page->wirelessGainwiseButton.isVisible(), c.gainwise);
        EXPECT_EQ (page->wirelessPadButton.isVisible(), c.pad);
        EXPECT_EQ (page->getBatteryIcon() != nullptr, c.icons);
    }
}

TEST_F (SourcePageFixture, WirelessActionsReachTheSwitcher)
{
    select (4);
    auto& w = record (4).wireless;
    auto mark = this->mark();
    page->buttonClicked (&page->pairButton);
    EXPECT_EQ (w.state.get(), WirelessDevice::pairing);
    EXPECT_EQ (sent (mark, 1, "/wirelessAudioSource"), lines ({"/wirelessAudioSource/5/state i:1"}));

    // The test writes the result of the pairing into the model itself, including the type, since
    // the controls below belong to a connected microphone.
    w.state.set (WirelessDevice::paired);
    w.connected.set (true);
    w.type.set (WirelessMicrophoneType (1));
    w.gainwiseMode.set (WirelessDevice::GainwiseMode (0));
    EXPECT_EQ (page->wirelessGainwiseButton.getButtonText(), "GAINWISE: AUTO");
    // Three presses go once round the cycle from AUTO, so the last one also checks the wrap back
    // to the start.
    for (const char* expected : {"GAINWISE: DYNAMIC", "GAINWISE: OFF", "GAINWISE: AUTO"})
    {
        page->buttonClicked (&page->wirelessGainwiseButton);
        EXPECT_EQ (page->wirelessGainwiseButton.getButtonText(), expected);
    }

    w.pad.set (false);
    page->buttonClicked (&page->wirelessPadButton);
    EXPECT_TRUE (w.pad.get());
    EXPECT_EQ (page->wirelessPadButton.getButtonText(), "PAD: ON");
    // The text and the colour both mark the pad as on, so both have to be refreshed by the click.
    EXPECT_EQ (page->wirelessPadButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff1fd6ef));

    w.record.set (true);
    EXPECT_TRUE (page->isRecordingShown());
    mark = this->mark();
    // Unpairing goes out as state 0, the counterpart of the 1 sent for pairing above.
    page->buttonClicked (&page->unpairButton);
    EXPECT_EQ (w.state.get(), WirelessDevice::notPaired);
    EXPECT_EQ (sent (mark, 1, "/wirelessAudioSource"), lines ({"/wirelessAudioSource/5/state i:0"}));
}

TEST_F (SourcePageFixture, HostedUsbDevicesByPid)
{
    // has150Hz and sixtyHz describe the filter row and are never both true here. offset is checked
    // on its own: it is 22 for pid 74 while the range remains 0 to 41.
    struct Case
    {
        uint16_t pid;
        std::pair<int, int> range;
        int offset;
        bool typeShown, hpf, has150Hz, sixtyHz, hfBoost, pad;
    };
    // Pid 0 means no hosted device: the USB rows are hidden, the range is -24 to 0 and the meter
    // is stereo. Any other pid here gives 0 to 41 and a mono meter. 0xFFFF matches no known model,
    // so the type panel shows without a name and the device gets no filter, boost or pad.
    const std::vector<Case> cases{
        {0, {-24, 0}, 0, false, false, false, false, false, false},
        {26, {0, 41}, 0, true, true, true, false, true, true},
        {28, {0, 41}, 0, true, true, true, false, false, true},
        {51, {0, 41}, 0, true, true, true, false, false, false},
        {53, {0, 41}, 0, true, true, true, false, false, false},
        {62, {0, 41}, 0, true, true, true, false, false, false},
        {74, {0, 41}, 22, true, true, false, true, false, false},
        // The Marven Mini has corners of its own on the consoles, but the switcher's row
        // is not offered for it.
        {21, {0, 41}, 0, true, false, false, false, false, false},
        {10, {0, 41}, 0, true, false, false, false, false, false},
        {0xFFFF, {0, 41}, 0, false, false, false, false, false, false},
    };
    // Selected once, before the loop, so each row checks that the bound page reacts to a new pid
    // without another selection.
    select (23);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pid);
        record (23).usbHosting.pid.set (c.pid);
        EXPECT_EQ (page->levelPanel.range.get(), c.range);
        EXPECT_EQ (page->levelPanel.offset.get(), c.offset);
        EXPECT_EQ (page->usbTypePanel.isVisible(), c.pid != 0);
        EXPECT_EQ (page->usbTypePanel.getModelName().isNotEmpty(), c.typeShown);
        EXPECT_EQ (page->usbHpfPanel.isVisible(), c.hpf);
        EXPECT_EQ (page->usbHpfPanel.has150Hz.get(), c.has150Hz);
        EXPECT_EQ (page->usbHpfPanel.sixtyHz.get(), c.sixtyHz);
        EXPECT_EQ (page->hfBoostToggle->isVisible(), c.hfBoost);
        EXPECT_EQ (page->padToggle->isVisible(), c.pad);
        EXPECT_EQ (page->meter.stereo.get(), c.pid == 0);
    }
}

TEST_F (SourcePageFixture, AMarvenMiniOnTheUsbInputGetsNoFilterRowWhileTheConsolesKeepItsCorners)
{
    // Plugged in where a TalvoPro sat: the row the TalvoPro had goes with it.
    record (24).usbHosting.pid.set (26);
    select (24);
    ASSERT_TRUE (page->usbHpfPanel.isVisible());
    // The pid changes while the page is bound, so the row has to be taken away, and its two flags
    // reset, rather than merely not shown.
    record (24).usbHosting.pid.set (21);
    EXPECT_FALSE (page->usbHpfPanel.isVisible());
    EXPECT_FALSE (page->usbHpfPanel.has150Hz.get());
    EXPECT_FALSE (page->usbHpfPanel.sixtyHz.get());
    EXPECT_TRUE (page->usbTypePanel.isVisible()) << "the model is still named";
    EXPECT_EQ (page->usbTypePanel.pid.get(), 21);

    // Shown freshly for the Marven Mini too.
    select (20);
    // Going to another source and back takes the binding path, where the pid is already 21,
    // instead of the path for a changed pid.
    select (24);
    EXPECT_FALSE (page->usbHpfPanel.isVisible());

    // The consoles' own processing still offers the Marven Mini its two corners.
    EXPECT_EQ (hostedHighPassCorners (21), 2);
    EXPECT_EQ (switcherHighPassCorners (21), 0);
}

TEST_F (SourcePageFixture, HostedUsbFilterPadAndUpdateOverlay)
{
    record (24).usbHosting.pid.set (74);
    select (24);
    EXPECT_FALSE (page->usbHpfPanel.has150Hz.get());
    EXPECT_TRUE (page->usbHpfPanel.sixtyHz.get());

    auto mark = this->mark();
    // A hand-made event: the main mouse source, no position, one click and no drag. One press
    // steps the filter from off to its first corner.
    page->usbHpfPanel.mouseDown ({*juce::Desktop::getInstance().getMouseSource (0), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &page->usbHpfPanel, &page->usbHpfPanel, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false});
    EXPECT_EQ (record (24).usbHosting.hpf.get(), highPass1);
    // The label depends on the device as well as on the filter value: the first corner reads 60Hz
    // because sixtyHz is set for pid 74.
    EXPECT_EQ (page->usbHpfPanel.getValueLabel().getText(), "60Hz");
    EXPECT_EQ (sent (mark, 1, "/usbHostingAudioSource"), lines ({"/usbHostingAudioSource/25/hpf i:1"}));

    juce::OSCMessage report ("/usbHostingAudioSource/25/update_required");
    report.addInt32 (1);
    rig->push (report);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return page->updateRequiredOverlay.isVisible(); }));

    // Another source hides the overlay and the USB rows, and unlinks the filter.
    select (20);
    EXPECT_FALSE (page->updateRequiredOverlay.isVisible());
    EXPECT_FALSE (page->usbHpfPanel.isVisible());
    EXPECT_EQ (page->usbTypePanel.pid.get(), 0);
    // Source 24 is no longer bound, so this change must not reach the panel, which keeps the
    // highPass1 from before. A connection left over from the old source would show up as
    // highPassOff.
    record (24).usbHosting.hpf.set (highPassOff);
    EXPECT_EQ (page->usbHpfPanel.filter.get(), highPass1);
}

TEST_F (SourcePageFixture, BluetoothTextsInOrderOfPrecedence)
{
    select (19);
    // Reads the label anew at each call, so the checks below always see the text after the latest
    // change.
    auto text = [&]
    { return page->getBluetoothText().getText(); };
    EXPECT_EQ (text(), "BLUETOOTH IS OFF");
    EXPECT_TRUE (page->turnOnButton.isVisible());

    const auto mark = this->mark();
    page->buttonClicked (&page->turnOnButton);
    EXPECT_TRUE (model().btDiscover.get());
    EXPECT_TRUE (text().startsWith ("NOW DISCOVERABLE AS\n"));
    EXPECT_TRUE (page->turnOffButton.isVisible());
    EXPECT_EQ (sent (mark, 1, "/device/bt"), lines ({"/device/bt/discover i:1"}));

    // Discovery is still on, so the name of a paired device takes precedence over it. The PIN code
    // below in turn outranks the name, which stays set.
    model().btDeviceName.set ("Phone");
    EXPECT_EQ (text(), "PAIRED TO\nPhone");
    EXPECT_TRUE (page->disconnectButton.isVisible());
    EXPECT_FALSE (page->turnOffButton.isVisible());

    model().btDeviceAddress.set ("4711");
    EXPECT_EQ (text(), "PIN CODE\n4711");
    EXPECT_FALSE (page->disconnectButton.isVisible());

    // These values belong to the device and not to one source, and they are still set here, so the
    // text must disappear because of the selection alone.
    select (20);
    EXPECT_TRUE (text().isEmpty());
    model().btDeviceAddress.set ({});
    model().btDeviceName.set ({});
    model().btDiscover.set (false);
}

TEST_F (SourcePageFixture, MeterBitIsSetOnBindAndClearedOnUnbind)
{
    select (4);
    EXPECT_EQ (meterMask(), uint64_t (1) << 4);
    // Deactivating unbinds but keeps the selection, which is why switching active on again
    // restores the same bit without a new select.
    page->active.set (false);
    EXPECT_EQ (meterMask(), 0u);
    page->active.set (true);
    EXPECT_EQ (meterMask(), uint64_t (1) << 4);

    // Losing the switcher clears the old switcher's bit first.
    deviceUID.set (emptySessionKey);
    EXPECT_EQ (meterMask(), 0u);
    EXPECT_EQ (page->getBoundSource(), 27);
    EXPECT_FALSE (page->linkButton.isVisible());

    // A cleared choice binds nothing.
    follow();
    // -1 must be caught before the mask is computed, as a shift by a negative count is undefined
    // in C++.
    select (-1);
    EXPECT_EQ (meterMask(), 0u);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // template brackets.
    EXPECT_EQ (page->levelPanel.range.get(), (std::pair<int, int> (0, 0)));
}

TEST_F (SourcePageFixture, LayoutAtTheSourcePageSize)
{
    // Some places are shared: the link button covers y 240 to 269 and the filter row 247 to 269.
    // The tables above show no source with both, so a change to either visibility rule has to keep
    // that true.
    EXPECT_EQ (page->levelPanel.getBounds(), juce::Rectangle<int> (36, 20, 176, 100));
    EXPECT_EQ (page->meter.getBounds(), juce::Rectangle<int> (37, 129, 173, 6));
    EXPECT_EQ (page->wirelessStatusLabel.getBounds(), juce::Rectangle<int> (36, 170, 175, 16));
    EXPECT_EQ (page->inputTypeSelector.getBounds(), juce::Rectangle<int> (37, 200, 173, 29));
    EXPECT_EQ (page->linkButton.getBounds(), juce::Rectangle<int> (37, 240, 173, 29));
    EXPECT_EQ (page->usbHpfPanel.getBounds(), juce::Rectangle<int> (37, 247, 174, 22));
    // Lies inside the filter row's bounds, at the same y and height, so a device with the boost
    // shows both in one line.
    EXPECT_EQ (page->hfBoostToggle->getBounds(), juce::Rectangle<int> (154, 247, 22, 22));
    EXPECT_EQ (page->phantomToggle->getBounds(), juce::Rectangle<int> (91, 282, 22, 22));
    EXPECT_EQ (page->padToggle->getBounds(), juce::Rectangle<int> (37, 275, 22, 22));
    // The separator ends where the processing panel begins, 248 + 2 = 250, and the panel reaches
    // the right edge, 250 + 609 = 859.
    EXPECT_EQ (page->separator.getBounds(), juce::Rectangle<int> (248, 0, 2, 342));
    EXPECT_EQ (page->processingPanel.getBounds(), juce::Rectangle<int> (250, 0, 609, 342));
}
