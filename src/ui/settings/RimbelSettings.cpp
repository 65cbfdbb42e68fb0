/*
 * Shows two input channels and their direct monitoring in one row, with the channel mode deciding
 * how the second channel behaves. The mode comes from the device's family record, the rest from
 * its slot; clicks step a value there and the followers redraw the buttons. In stereo mode
 * `levelLink` joins the two level controls, and updateModeButton and unbindDevice keep it from
 * outlasting the mode or the device.
 */
#include "ui/settings/RimbelSettings.h"

#include "core/DeviceClasses.h"
#include "ui/common/AppColours.h"
#include "ui/common/WirelessIcons.h"

RimbelSettings::RimbelSettings (Session& s)
    : MicrophoneRowPage (s, DeviceClass::rimbel)
{
    addRow (modeButton, modeCaption, juce::translate ("Mode"));
    addRow (inputLevel1, inputLevel1Caption, juce::translate ("INPUT_LEVEL") + " 1");
    addRow (inputLevel2, inputLevel2Caption, juce::translate ("INPUT_LEVEL") + " 2");
    addRow (hpf1, hpf1Caption, juce::translate ("HPF1"));
    addRow (hpf2, hpf2Caption, juce::translate ("HPF2"));
    addRow (directMonitor, directMonitorCaption, juce::translate ("DIRECT_MONITOR"));
    // Only these controls get a fixed description; the mode and high-pass buttons have theirs
    // rebuilt with each value shown.
    inputLevel1.setDescription (inputLevel1Caption.getText());
    inputLevel2.setDescription (inputLevel2Caption.getText());
    directMonitor.setDescription (directMonitorCaption.getText());
    addCallout (inputLevel1.getCallout());
    addCallout (inputLevel2.getCallout());
    addCallout (directMonitor.getCallout());

    connectInputLevel (inputLevel1, 0);
    connectInputLevel (inputLevel2, 1);
    // Direct monitoring writes both channels; the page shows channel 1.
    directMonitorOnConnection = directMonitor.enabled.changed.connect ([this] (bool on)
                                                                       {
        // Without the second test, showing a slot's channel 1 would write that value over channel
        // 2. The first keeps the default slot untouched when no device is shown.
        if (deviceKey.get() == emptySessionKey || isShowingSlot())
            return;
        slot().directMonitor.set (on);
        slot().directMonitor2.set (on); });
    directMonitorLevelConnection = directMonitor.level.changed.connect ([this] (uint8_t v)
                                                                        {
        if (deviceKey.get() == emptySessionKey || isShowingSlot())
            return;
        slot().directMonitorLevel.set (v);
        slot().directMonitorLevel2.set (v); });

    addFramedButton (modeButton);
    addFramedButton (hpf1);
    addFramedButton (hpf2);
    lookAndFeelChanged();
    updateModeButton (Rimbel::channelsMerged);
    updateHpfButton (hpf1, hpf1Caption, highPassOff);
    updateHpfButton (hpf2, hpf2Caption, highPassOff);
}

RimbelSettings::~RimbelSettings()
{
    // Also clears levelLink through unbindDevice, while both level controls still exist.
    releaseDevice();
}

void RimbelSettings::bindDevice (UID key)
{
    auto& s = slot();
    binding.followAndShow (session.getFamilyRecord<RimbelSlotRecord> (key).channelMode, [this] (Rimbel::ChannelModeType m)
                           { updateModeButton (m); });
    followInputLevel (inputLevel1, 0);
    followInputLevel (inputLevel2, 1);
    binding.followAndShow (s.highPass, [this] (HighPassFiltrable v)
                           { updateHpfButton (hpf1, hpf1Caption, v); });
    binding.followAndShow (s.highPass2, [this] (HighPassFiltrable v)
                           { updateHpfButton (hpf2, hpf2Caption, v); });
    // keyChanged guards only the first display; later slot changes arrive outside it, so the
    // callback needs its own guard. When the two nest, the inner one restores true, not false.
    binding.followAndShow (s.directMonitor, [this] (bool on)
                           { showingSlot ([&]
                                          { directMonitor.enabled.set (on); }); });
    binding.followAndShow (s.directMonitorLevel, [this] (uint8_t v)
                           { showingSlot ([&]
                                          { directMonitor.level.set (v); }); });
}

void RimbelSettings::unbindDevice()
{
    // The link isn't held by `binding`, so it is dropped here; otherwise the levels would stay
    // joined with no device shown.
    levelLink.clear();
}

void RimbelSettings::buttonClicked (juce::Button* button)
{
    if (deviceKey.get() == emptySessionKey)
        return;
    if (button == &modeButton)
    {
        auto& mode = session.getFamilyRecord<RimbelSlotRecord> (deviceKey.get()).channelMode;
        // nextStep runs through the raw values 0, 1, 2 and back to 0. The button's new look comes
        // from the follower in bindDevice.
        mode.set (nextStep (mode.get()));
    }
    else if (button == &hpf1)
        slot().highPass.set (nextStep (slot().highPass.get()));
    else if (button == &hpf2)
        slot().highPass2.set (nextStep (slot().highPass2.get()));
}

void RimbelSettings::timerCallback()
{
    applySlider (inputLevel1);
    applySlider (inputLevel2);
    directMonitor.getCallout().applySliderValue();
}

void RimbelSettings::updateModeButton (Rimbel::ChannelModeType mode)
{
    using I = WirelessIcons::Icon;
    // Stereo shares the split icon, so the button's text has to tell the two apart.
    auto image = WirelessIcons::make (mode == Rimbel::channelsMerged ? I::merged : I::split);
    auto copy = image->createCopy();
    setRecolouredButtonImages (modeButton, std::move (image), std::move (copy), juce::Colours::transparentBlack,
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    const char* key = mode == Rimbel::channelsMerged ? "MERGED" : mode == Rimbel::channelsSplit ? "SPLIT"
                                                                                                : "STEREO_INPUT_1";
    modeButton.setButtonText (juce::translate (key));
    // Read back after setButtonText, so the description names the mode just set.
    modeButton.setDescription (modeCaption.getText() + " " + modeButton.getButtonText());

    const bool stereo = mode == Rimbel::stereoInput1;
    const float o = stereo ? 0.5f : 1.0f;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&inputLevel2Caption, &inputLevel2, &hpf2Caption, &hpf2})
        c->setAlpha (o);
    // Disabling blocks the user's input only; the link can still move the level.
    inputLevel2.setEnabled (!stereo);
    hpf2.setEnabled (!stereo);

    // In stereo the second input follows the first, both ways.
    levelLink.clear();
    // The link is cleared in every mode first, so leaving stereo ends it and a repeated stereo
    // value doesn't add a second one.
    if (stereo)
        levelLink.link (inputLevel1.level, inputLevel2.level);
}

void RimbelSettings::updateHpfButton (HpfControl& button, const juce::Label& caption, HighPassFiltrable value)
{
    const auto text = showHpfState (button, value);
    // `caption` must already hold its text, so addRow comes before the first call.
    button.setDescription (caption.getText() + " " + text);
}
