#pragma once

// The page of the Rimbel compact audio interface (class 21): channel mode, the two input
// levels, the two high-pass filters and direct monitoring. In stereo mode the second input
// follows the first, and its controls are dimmed and disabled. Direct monitoring shows
// channel 1 and writes both channels.
//
// Message thread only.

#include "devices/Rimbel.h"
#include "ui/common/HpfControl.h"
#include "ui/common/SettingsButton.h"
#include "ui/settings/LevelControls.h"
#include "ui/settings/MicrophoneRowPage.h"

class RimbelSettings : public MicrophoneRowPage
{
public:
    explicit RimbelSettings (Session& session);
    ~RimbelSettings() override;

    void buttonClicked (juce::Button* button) override;
    /** Copies the call-out sliders into the controls. */
    void timerCallback() override;

    /** Shows a channel mode: image, text, the second input's state and the level link. */
    void updateModeButton (Rimbel::ChannelModeType mode);

    SettingsButton modeButton;
    InputLevelControl inputLevel1{1}, inputLevel2{2};
    HpfControl hpf1{HpfControl::firstInput}, hpf2{HpfControl::secondInput};
    DirectMonitorControl directMonitor;
    juce::Label modeCaption, inputLevel1Caption, inputLevel2Caption, hpf1Caption, hpf2Caption, directMonitorCaption;

private:
    void bindDevice (UID key) override;
    void unbindDevice() override;
    void updateHpfButton (HpfControl& button, const juce::Label& caption, HighPassFiltrable value);

    /** The stereo link between the two input levels; cleared on every key change. */
    RecordBinding levelLink;
    sigslot::scoped_connection directMonitorOnConnection, directMonitorLevelConnection;
};
