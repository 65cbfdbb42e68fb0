#pragma once

// The per-source page of the switcher's audio processing view: the selected source's gain
// with its meter and, by the kind of source, the combo input's type and phantom power, the
// LINK/UNLINK of a mono pair, the wireless transmitter's pairing and status, a hosted USB
// microphone's settings or the switcher's Bluetooth state; the processing panel to the right.
// It binds in two steps (the followed switcher, then the selected source), each dropping
// the previous one's subscriptions first, and keeps the bound source's bit in the meters
// client's processing mask while bound.
//
// Message thread only; the mask is the one word shared with the meters thread.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"
#include "ui/common/MeterComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/audio/InputComboTypeSelector.h"
#include "ui/switcher/audio/InputLevelPanel.h"
#include "ui/switcher/audio/USBHostingPanels.h"
#include "ui/switcher/audio/ZantorLinkButtons.h"
#include "ui/switcher/panels/SonvarProcessingPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class Session;
class ZantorDialogues;

namespace zantor_audio
{
/** The gain range of a source index (before a hosted USB device changes it). */
std::pair<int, int> sourceGainRange (int sourceIndex);

/** The text of a wireless microphone type ("PELLAN2" .. "Pellan"); empty outside 0 to 4. */
juce::String wirelessTypeText (int type);

class SourcePanel : public juce::Component, public juce::Button::Listener
{
public:
    using SourceType = ZantorInfo::AudioSourceType;

    SourcePanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, Property_Base<SourceType>& selectedSource,
                 Property_Base<bool>& keepOpen, ZantorDialogues& dialogues);
    ~SourcePanel() override;

    Property_Base<bool> active{false};

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The children, for the owner's meter refresh and for tests.
    InputLevelPanel levelPanel;
    MeterComponent meter{MeterComponent::horizontalBars};
    juce::Label inputTypeLabel;
    InputComboTypeSelector inputTypeSelector;
    std::unique_ptr<ToggleWithHold> phantomToggle;
    juce::Label phantomLabel;
    std::unique_ptr<ToggleWithHold> padToggle;
    juce::Label padLabel;
    ZantorLinkButton linkButton;
    ZantorUnlinkButton unlinkButton;
    juce::Label wirelessStatusLabel;
    juce::TextButton wirelessGainwiseButton, wirelessPadButton;
    juce::TextButton pairButton, unpairButton, searchingButton;
    FillComponent separator{juce::Colour (0xff000000), FillComponent::rectangle, 3.0f};
    SonvarProcessingPanel processingPanel;
    juce::Label usbInputTypeLabel;
    USBHostingTypePanel usbTypePanel;
    USBHostingHPFPanel usbHpfPanel;
    std::unique_ptr<ToggleWithHold> hfBoostToggle;
    USBHostUpdateRequiredOverlay updateRequiredOverlay;
    juce::TextButton turnOnButton, turnOffButton, disconnectButton;

    const juce::AttributedString& getBluetoothText() const noexcept { return bluetoothText; }
    bool isRecordingShown() const noexcept { return recording; }
    const juce::Drawable* getBatteryIcon() const noexcept { return batteryIcon.get(); }
    const juce::Drawable* getSignalIcon() const noexcept { return signalIcon.get(); }
    /** The index bound now (27 when none). */
    int getBoundSource() const noexcept { return boundIndex; }

private:
    void activeChanged (bool nowActive);
    void bindDevice (BaseSessionInfo::UID key);
    void bindSource (int index);
    /** Leaves the bound source besides its binding: the USB widgets and the meter request. */
    void unbindSource();

    void inputTypeChanged (InputComboType type);
    void updatePhantomPower();
    void updateLinkButtons();
    void updateWireless (int index);
    void setBatteryLevel (int level);
    void setSignalQuality (int level);
    void setWirelessPad (bool on);
    void setWirelessGainwise (int mode);
    void usbHostedDeviceChanged (uint16_t pid);
    void updateBluetooth();

    /** The bound switcher's model, or null. */
    ZantorInfo* boundInfo();
    /** The bound source's record, or null. */
    ZantorInfo::AudioSource* boundRecord();
    void setMeterBit (int index, bool on);
    void select (int index);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    Property_Base<SourceType>& selectedSource;
    Property_Base<bool>& keepOpen;

    std::unique_ptr<juce::Drawable> batteryIcon, signalIcon, hfBoostIcon;
    juce::AttributedString bluetoothText;
    bool recording = false;

    BaseSessionInfo::UID boundKey = emptySessionKey;
    int boundIndex = 27;

    RecordBinding lifetime;
    // Follows the window's switcher; each one binds `sourceBinding` to its selected source.
    RecordBinding deviceBinding;
    RecordBinding sourceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourcePanel)
};
} // namespace zantor_audio
