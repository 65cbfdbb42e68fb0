#pragma once

// The page of the Marven+ USB microphone (class 24): the input level, the high-pass filter
// and the four processing switches (noise gate, compressor, exciter, bass enhancer). A
// switch reloads its processor's model defaults, whichever way it goes. Each click on a
// button says `settingsChanged`; the container's "SAVE_TO_MICROPHONE" button asks, through
// `saveRequested`, that the microphone stores its settings.
//
// Message thread only.

#include "ui/common/HpfControl.h"
#include "ui/common/SettingsButton.h"
#include "ui/settings/LevelControls.h"
#include "ui/settings/MicrophoneRowPage.h"

class MarvenPlusSettings : public MicrophoneRowPage
{
public:
    explicit MarvenPlusSettings (Session& session);
    ~MarvenPlusSettings() override;

    /** Emitted by the container's save button; forwarded to the shown slot. */
    sigslot::signal<> saveRequested;
    /** Emitted after every click on the high-pass button or a processing switch. */
    sigslot::signal<> settingsChanged;

    void buttonClicked (juce::Button* button) override;
    /** Copies the call-out slider into the input-level control. */
    void timerCallback() override;

    InputLevelControl inputLevel{0};
    HpfControl hpf{HpfControl::plainMicrophone};
    SettingsButton noiseGateButton, compressorButton, exciterButton, bassEnhancerButton;
    juce::Label inputLevelCaption, hpfCaption, noiseGateCaption, compressorCaption, exciterCaption, bassEnhancerCaption;

private:
    void bindDevice (UID key) override;
    void forwardSaveRequest();
    void showProcessor (SettingsButton& button, int icon, bool on);

    sigslot::scoped_connection saveConnection;
};
