#pragma once

// The page of the TalvoGo2 camera microphone (class 22): the -6 dB pad, the input level, the
// high-pass filter, the high-frequency boost and direct monitoring (channel 1 only). Every
// change is applied at once.
//
// Message thread only.

#include "ui/common/HpfControl.h"
#include "ui/common/SettingsButton.h"
#include "ui/settings/LevelControls.h"
#include "ui/settings/MicrophoneRowPage.h"

class TalvoGo2Settings : public MicrophoneRowPage
{
public:
    explicit TalvoGo2Settings (Session& session);
    ~TalvoGo2Settings() override;

    void buttonClicked (juce::Button* button) override;
    /** Copies the call-out sliders into the controls. */
    void timerCallback() override;

    SettingsButton padButton;
    InputLevelControl inputLevel{0};
    HpfControl hpf{HpfControl::plainMicrophone};
    SettingsButton boostButton;
    DirectMonitorControl directMonitor;
    juce::Label padCaption, inputLevelCaption, hpfCaption, boostCaption, directMonitorCaption;

private:
    void bindDevice (UID key) override;
    void refreshImages() override;
    void showSwitch (SettingsButton& button, const juce::Label& caption, bool on);

    sigslot::scoped_connection directMonitorOnConnection, directMonitorLevelConnection;
};
