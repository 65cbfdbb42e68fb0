#pragma once

// The settings page of the Pellan2 wireless system: the receiver (class 5) and the
// transmitter (class 6). A transmitter gets the Auto Record, -6 dB pad, button mode and LEDs
// tiles and the onboard storage row; a receiver the backlight, gain mode with its gain tile,
// output mode, safety channel and button mode tiles. Each click sets one property of the
// device's record; the tiles show what the record's changed signals bring back.
//
// Message thread only.

#include "ui/wireless/Pellan2SettingsBase.h"

#include <memory>

class Pellan2DiskFormatter;
class Pellan2GainPresetsPopover;
class WirelessButtonModePopOver;
class WirelessFineGainButton;
class WirelessPresetGainButton;

/** Shows a -6 dB pad value on a value button, as every wireless page does: toggled and
    "On" while the lavalier gain is 0, "Off" otherwise. */
void showLavalierPad (uint8_t lavalierGain, juce::Button& button);

class Pellan2Settings : public Pellan2SettingsBase
{
public:
    /** Page heights: a transmitter's and a receiver's. */
    static constexpr int transmitterHeight = 419;
    static constexpr int receiverHeight = 276;

    Pellan2Settings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTargetKey,
                     Pellan2DiskFormatter& diskFormatter, Property_Base<bool>& pageHidden);
    ~Pellan2Settings() override;

    void bindDevice (UID key);
    void unbindDevice();
    void buttonClicked (juce::Button* b) override;
    void resized() override;
    void lookAndFeelChanged() override;

    void showRecordingMode (int mode);
    void showLavalierPad (uint8_t v);
    void showBacklight (uint8_t v);
    void showGainMode (int mode);
    void showFineGain (WirelessDevice::OutputFineGain v);
    void showPresetGain (int index);
    void showSafetyChannel();
    void showButtonMode (int mode);
    void updateGainTiles();
    void setTilesEnabled (bool calculating);
    void writeFineGain (WirelessDevice::OutputFineGain v);

    SettingsButton& getAutoRecordButton() noexcept { return *autoRecordButton; }
    SettingsButton& getPadButton() noexcept { return *padButton; }
    SettingsButton& getBacklightButton() noexcept { return *backlightButton; }
    SettingsButton& getGainModeButton() noexcept { return *gainModeButton; }
    WirelessFineGainButton& getFineGainControl() noexcept { return *fineGainControl; }
    WirelessPresetGainButton& getPresetButton() noexcept { return *presetButton; }
    SettingsButton& getSafetyButton() noexcept { return *safetyButton; }
    SettingsButton& getButtonModeButton() noexcept { return *buttonModeButton; }
    juce::TextEditor& getSafetyTitle() noexcept { return safetyTitle; }
    WirelessButtonModePopOver& getButtonModePopOver() noexcept { return *buttonModePopOver; }
    Pellan2GainPresetsPopover& getPresetsPopover() noexcept { return *presetsPopover; }

private:
    bool isTransmitter() const noexcept { return deviceKey.get().deviceClass == 6; }
    void setTileVisible (juce::Component& title, juce::Component& button, bool visible);

    juce::TextEditor autoRecordTitle;
    std::unique_ptr<SettingsButton> autoRecordButton;
    juce::TextEditor padTitle;
    std::unique_ptr<SettingsButton> padButton;
    juce::TextEditor backlightTitle;
    std::unique_ptr<SettingsButton> backlightButton;
    juce::TextEditor gainModeTitle;
    std::unique_ptr<SettingsButton> gainModeButton;
    juce::TextEditor fineGainTitle;
    std::unique_ptr<WirelessFineGainButton> fineGainControl;
    juce::TextEditor presetTitle;
    std::unique_ptr<WirelessPresetGainButton> presetButton;
    juce::TextEditor safetyTitle;
    std::unique_ptr<SettingsButton> safetyButton;
    juce::TextEditor buttonModeTitle;
    std::unique_ptr<SettingsButton> buttonModeButton;
    std::unique_ptr<WirelessButtonModePopOver> buttonModePopOver;
    std::unique_ptr<Pellan2GainPresetsPopover> presetsPopover;

    RecordBinding deviceBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pellan2Settings)
};
