/*
 * Connects five controls to the selected microphone's stored state. The pad and the boost live in
 * a family record of switches, the other values in the device's slot. bindDevice() makes the
 * controls follow those properties, and user input writes to the same properties, so a click
 * changes a button's look by way of the stored value. The showingSlot() and isShowingSlot() pair
 * keeps values on their way to the direct monitor control from being written back.
 */
#include "ui/settings/TalvoGo2Settings.h"

#include "core/DeviceClasses.h"
#include "devices/usbmic/TalvoGo2.h"
#include "ui/common/AppColours.h"
#include "ui/common/SettingsGlyphs.h"
#include "ui/common/WirelessIcons.h"

namespace
{
/** The switch indexes of the TalvoGo2 block: the pad and the high-frequency boost. */
constexpr size_t talvoGo2PadSwitch = 0, talvoGo2BoostSwitch = 1;
} // namespace

TalvoGo2Settings::TalvoGo2Settings (Session& s)
    : MicrophoneRowPage (s, DeviceClass::talvoGo2)
{
    addRow (padButton, padCaption, juce::translate ("-6_DB_PAD"));
    addRow (inputLevel, inputLevelCaption, juce::translate ("INPUT_LEVEL"));
    addRow (hpf, hpfCaption, juce::translate ("HPF"));
    addRow (boostButton, boostCaption, juce::translate ("HF_BOOST"));
    addRow (directMonitor, directMonitorCaption, juce::translate ("DIRECT_MONITOR"));
    inputLevel.setDescription (inputLevelCaption.getText());
    directMonitor.setDescription (directMonitorCaption.getText());
    padButton.imageIndent.set (0.19f);
    boostButton.imageIndent.set (0.275f);
    addCallout (inputLevel.getCallout());
    addCallout (directMonitor.getCallout());

    connectInputLevel (inputLevel, 0);
    // Fires for the user's changes and also when bindDevice() shows a stored value. Only the first
    // kind is written, and only while a device is selected; the level handler below follows the
    // same rule.
    directMonitorOnConnection = directMonitor.enabled.changed.connect ([this] (bool on)
                                                                       {
        if (deviceKey.get() != emptySessionKey && !isShowingSlot())
            slot().directMonitor.set (on); });
    directMonitorLevelConnection = directMonitor.level.changed.connect ([this] (uint8_t v)
                                                                        {
        if (deviceKey.get() != emptySessionKey && !isShowingSlot())
            slot().directMonitorLevel.set (v); });

    addFramedButton (padButton);
    addFramedButton (hpf);
    addFramedButton (boostButton);
    lookAndFeelChanged();
    // Gives the buttons a text and a description before any device is bound.
    showSwitch (padButton, padCaption, false);
    showSwitch (boostButton, boostCaption, false);
    hpf.setDescription (hpfCaption.getText() + " " + showHpfState (hpf, highPassOff));
}

TalvoGo2Settings::~TalvoGo2Settings()
{
    // Done here and not left to the base class: by the time a base destructor runs, this class's
    // controls are gone and virtual calls no longer reach its overrides.
    releaseDevice();
}

void TalvoGo2Settings::bindDevice (UID key)
{
    auto& switches = session.getFamilyRecord<TalvoGo2SlotRecord> (key);
    auto& s = slot();
    binding.followAndShow (switches[talvoGo2PadSwitch], [this] (bool on)
                           { showSwitch (padButton, padCaption, on); });
    followInputLevel (inputLevel, 0);
    binding.followAndShow (s.highPass, [this] (HighPassFiltrable v)
                           { hpf.setDescription (hpfCaption.getText() + " " + showHpfState (hpf, v)); });
    binding.followAndShow (switches[talvoGo2BoostSwitch], [this] (bool on)
                           { showSwitch (boostButton, boostCaption, on); });
    // Setting `enabled` fires the handler connected in the constructor; showingSlot() marks the
    // change as coming from the slot, so that handler leaves it alone.
    binding.followAndShow (s.directMonitor, [this] (bool on)
                           { showingSlot ([&]
                                          { directMonitor.enabled.set (on); }); });
    binding.followAndShow (s.directMonitorLevel, [this] (uint8_t v)
                           { showingSlot ([&]
                                          { directMonitor.level.set (v); }); });
}

void TalvoGo2Settings::buttonClicked (juce::Button* button)
{
    // Without a device there is no record to change, so the click is dropped.
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return;
    auto& switches = session.getFamilyRecord<TalvoGo2SlotRecord> (key);
    // Only the stored value is flipped. With the pad off, a click sets its switch to true, and the
    // callback from bindDevice() then updates the button through showSwitch().
    if (button == &padButton)
        switches[talvoGo2PadSwitch].set (!switches[talvoGo2PadSwitch].get());
    else if (button == &boostButton)
        switches[talvoGo2BoostSwitch].set (!switches[talvoGo2BoostSwitch].get());
    else if (button == &hpf)
        slot().highPass.set (nextStep (slot().highPass.get()));
}

void TalvoGo2Settings::timerCallback()
{
    applySlider (inputLevel);
    // A level that changes here goes on to the slot through the handler connected in the
    // constructor.
    directMonitor.getCallout().applySliderValue();
}

void TalvoGo2Settings::refreshImages()
{
    using I = WirelessIcons::Icon;
    setRecolouredButtonImages (padButton, WirelessIcons::makeRecoloured (I::padOff, AppColours::get (0), AppColours::get (22)),
                               WirelessIcons::makeRecoloured (I::padOn, AppColours::get (0), AppColours::get (24)),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    using G = SettingsGlyphs::Glyph;
    // One glyph serves both states and only its colour differs, whereas the pad has a separate
    // icon for each state.
    setRecolouredButtonImages (boostButton, SettingsGlyphs::makeRecoloured (G::hfBoost, juce::Colour (0xff666666), juce::Colour (0xff848484)),
                               SettingsGlyphs::makeRecoloured (G::hfBoost, juce::Colour (0xff666666), AppColours::get (24)),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
}

void TalvoGo2Settings::showSwitch (SettingsButton& button, const juce::Label& caption, bool on)
{
    // Sent without notification, so that showing a state does not count as a click.
    button.setToggleState (on, juce::dontSendNotification);
    button.setButtonText (juce::translate (on ? "On" : "Off"));
    // Reads the button's text back, so it must come after setButtonText().
    button.setDescription (caption.getText() + " " + button.getButtonText());
}
