#pragma once

// The settings page of the Varnel wireless family: the Varnel and Pellan3 receivers
// (classes 10, 13), the Varnel, Pellan3 and Dolvar transmitters (11, 12, 14) and, below a
// receiver's own sections, one sub-page per Varnel-family transmitter the receiver reports
// (classes 19 and 20 with the receiver's id). One class serves all of them; the class of
// the key decides which of the sixteen rows show. A sub-page edits the receiver's copy of
// its transmitter's settings; the recording edits are held until the user applies them.
//
// Building and binding write nothing; only a user's gesture does, and never for a key the
// session does not know. A device change cancels every open confirmation (nothing is
// sent), and no confirmation outlives the look-and-feel that draws it.
//
// Message thread only.

#include "devices/VarnelRx.h"
#include "sync/DesktopOpener.h"
#include "ui/wireless/LumeoSettings.h"
#include "ui/wireless/Pellan2SettingsBase.h"
#include "ui/wireless/VarnelGainModes.h"

#include <array>
#include <memory>
#include <vector>

class FillComponent;
class HpfControl;
class Pellan2DiskFormatter;
class Pellan2GainPresetsPopover;
class VarnelRoutingPopup;
class WirelessButtonModePopOver;
class WirelessFineGainButton;
class WirelessPresetGainButton;
class WirelessVolumeButton;

class VarnelSettings : public Pellan2SettingsBase,
                       private juce::Timer
{
public:
    /** The header's height, and the page heights by role. */
    static constexpr int headerHeightPx = 223, varnelReceiverHeight = 493, pellan3ReceiverHeight = 294, transmitterHeight = 364,
                         diagnosticsStep = 52, subPageStep = 209, subPagePlacedHeight = 202, timecodePanelHeight = 192;
    /** How long after an Apply the REC row stays locked. */
    static constexpr int applyLockMs = 4000;

    /** The page's alert windows, as on the Lumeo page. */
    using LookAndFeel = LumeoSettings::LookAndFeel;

    /** The rows, in the order they are registered. */
    enum Row
    {
        routingRow,
        gainModeRow,
        outputGainRow,
        presetRow,
        headsetVolumeRow,
        headphoneVolumeRow,
        dimRow,
        buttonModeRow,
        muteButtonRow,
        plugInDetectRow,
        gainwiseRow,
        micGainRow,
        ledsRow,
        recRow,
        hpfRow,
        timeoutRow,
        rowCount
    };

    /** The receiver's timecode section: on/off, frame rate, real time, reset and the timecode
        routing choice. It knows no device: the page links its properties to the record. Every
        change that can disturb a recording is confirmed first; only "Continue" acts. */
    class TimeCodePanel : public juce::Component,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener
    {
    public:
        TimeCodePanel();
        ~TimeCodePanel() override;

        Property_Base<bool> timecodeEnabled{false};
        Property_Base<VarnelRx::FrameRate> frameRate{VarnelRx::fps23976};
        Property_Base<bool> realTime{false};
        /** The user asked for the timecode routing choice. */
        sigslot::signal<> modesRequested;
        /** The user confirmed a timecode reset. */
        sigslot::signal<> resetRequested;

        void paint (juce::Graphics& g) override;
        void resized() override;
        void buttonClicked (juce::Button* b) override;
        void comboBoxChanged (juce::ComboBox* box) override;

        /** Ends an open confirmation with result 0, letting go of what draws it first. */
        void cancelConfirmation();
        /** Returns the open confirmation, or nullptr. */
        juce::AlertWindow* getOpenConfirmation() noexcept { return confirmation.getComponent(); }

        juce::ToggleButton& getTimecodeSwitch() noexcept { return timecodeSwitch; }
        juce::TextButton& getModesButton() noexcept { return modesButton; }
        juce::ComboBox& getFrameRateBox() noexcept { return frameRateBox; }
        juce::ToggleButton& getRealTimeSwitch() noexcept { return realTimeSwitch; }
        ColouredDrawableButton& getResetButton() noexcept { return *resetButton; }
        juce::Label& getResetLabel() noexcept { return resetLabel; }

    private:
        void updateEnablement();
        void confirm (const juce::String& message, std::function<void (TimeCodePanel&)> onContinue, std::function<void (TimeCodePanel&)> onOther = {});

        juce::Label timecodeLabel;
        juce::ToggleButton timecodeSwitch;
        juce::TextButton modesButton;
        juce::Label frameRateLabel;
        juce::ComboBox frameRateBox;
        juce::Label realTimeLabel;
        juce::ToggleButton realTimeSwitch;
        std::unique_ptr<ColouredDrawableButton> resetButton;
        juce::Label resetLabel;
        juce::Component::SafePointer<juce::AlertWindow> confirmation;
        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeCodePanel)
    };

    /** The gain mode list the page opens in a call-out box under its Gain Mode row. */
    class GainModePopover : public juce::Component
    {
    public:
        GainModePopover();
        ~GainModePopover() override;

        Property_Base<WirelessDevice::OutputGainMode> outputGainMode{WirelessDevice::outputGainManual};
        Property_Base<VarnelRx::RoutingType> routingType{VarnelRx::routingSplit};
        /** An item was clicked. */
        sigslot::signal<WirelessDevice::OutputGainMode> modeChosen;

        /** Makes the items anew: Manual and Preset always, Headphone and Headset unless the
            routing is "TC 1" or "TC 5". */
        void rebuild();
        /** Marks the item of mode m as selected, and only that one. */
        void selectMode (WirelessDevice::OutputGainMode m);
        void resized() override;

        const std::vector<std::unique_ptr<GainModeItem>>& getItems() const noexcept { return items; }

    private:
        std::vector<std::unique_ptr<GainModeItem>> items;
        sigslot::scoped_connection modeConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainModePopover)
    };

    VarnelSettings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTargetKey, Pellan2DiskFormatter& diskFormatter,
                    Property_Base<bool>& pageHidden);
    ~VarnelSettings() override;

    /** The information site whose explainer the information mark opens (its host setting)
        and the opener it hands it to; sub-pages are given the same. */
    void setInformationSite (Property_Base<juce::String>* site, DesktopOpener& opener = DesktopOpener::system());
    /** Opens the gain explainer of the shown model; false when nothing was opened. */
    bool openGainExplainer();

    void bindDevice (UID key);
    void unbindDevice();
    void buttonClicked (juce::Button* b) override;
    void refreshRows();
    void updateHeight();
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Row displays. */
    void showRouting (VarnelRx::RoutingType r);
    void showRoutingCaption (bool timecodeOn);
    void showGainMode (WirelessDevice::OutputGainMode m);
    void showPreset (int index);
    void showBacklight (uint8_t v);
    void showButtonMode (int mode);
    void showMuteButton (bool lockMute);
    void showPlugInDetect (bool on);
    void showGainwise (int mode);
    void showRecordingMode (int mode);
    void showHighPass (int value);
    void showTimeout (bool on);
    void showChargingCase (bool inCase);

    /** The Mic Gain row's user steps: a manual gain written as the gain and the mode. */
    void micGainChanged (int v);
    void gainModeChosen (WirelessDevice::OutputGainMode mode);
    /** The routing popup's Apply: the routing, and bits 0 to 4 of the timecode byte. */
    void routingApplied();
    /** Opens the routing popup on `type`. */
    void showRoutingPopup (int type);
    void showTimecodeRouting();
    void storageCalculatingChanged (bool calculating);

    /** Sub-pages (receivers only). */
    void rebuildTransmitterPages();
    void pendingKeysChanged (const std::vector<UID>& keys);

    // Parts the tests and the settings container reach.
    juce::Component& getRowControl (Row r) noexcept { return *rowControls[(size_t)r]; }
    juce::Button& getRowButton (Row r) noexcept { return *dynamic_cast<juce::Button*> (rowControls[(size_t)r]); }
    juce::TextEditor& getRowCaption (Row r) noexcept { return *rowCaptions[(size_t)r]; }
    WirelessFineGainButton& getOutputGainControl() noexcept { return *outputGainControl; }
    WirelessVolumeButton& getHeadsetVolume() noexcept { return *headsetVolume; }
    WirelessVolumeButton& getHeadphoneVolume() noexcept { return *headphoneVolume; }
    WirelessVolumeButton& getMicGain() noexcept { return *micGain; }
    TimeCodePanel& getTimecodePanel() noexcept { return *timecodePanel; }
    GainModePopover& getGainModePopover() noexcept { return *gainModePopover; }
    VarnelRoutingPopup& getRoutingPopup() noexcept { return *routingPopup; }
    WirelessButtonModePopOver& getButtonModePopover() noexcept { return *buttonModePopover; }
    Pellan2GainPresetsPopover& getPresetsPopover() noexcept { return *gainPresetsPopover; }
    juce::ToggleButton& getDropoutToggle() noexcept { return dropoutToggle; }
    juce::Component& getDropoutBackground() noexcept;
    juce::Component& getGainInfoIcon() noexcept { return gainInfoIcon; }
    juce::TextButton& getApplyButton() noexcept { return applyButton; }
    juce::TextButton& getDiscardButton() noexcept { return discardButton; }
    VarnelSettings* getTransmitterPage (int i) noexcept { return i == 0 ? txPage1.get() : txPage2.get(); }
    const juce::String& getRoleBadge() const noexcept { return roleBadge; }
    bool showsHeadsetGraphic() const noexcept { return headsetShown; }
    bool isApplyLocked() const noexcept { return isTimerRunning(); }
    juce::AlertWindow* getOpenNotice() noexcept { return notice.getComponent(); }
    /** Ends the lock after Apply, as its timer does. */
    void timerCallback() override;

private:
    bool isReceiverKey() const noexcept;
    bool isSubPageKey() const noexcept;
    /** Class 14, or a sub-page of a type 99 transmitter. */
    bool isDolvar() const;
    /** The key's class, or for a sub-page the class of the transmitter's own model. */
    uint32_t ownTransmitterClass() const;
    void setRowVisible (Row r, bool visible);
    void showApplyNotice();
    void styleRowButton (ColouredDrawableButton& b);

    sigslot::signal<>& startDiagnostics;
    Pellan2DiskFormatter& diskFormatter;
    Property_Base<juce::String>* informationSite = nullptr;
    DesktopOpener* opener = &DesktopOpener::system();

    juce::TextButton applyButton, discardButton;
    juce::String roleBadge;
    std::unique_ptr<juce::Drawable> linkIcon, headsetGraphic, gainInfoDrawable;
    std::unique_ptr<SettingsButton> routingButton, gainModeButton, dimButton, buttonModeButton, muteButton, plugInDetectButton, gainwiseButton,
        recButton, timeoutButton;
    std::unique_ptr<WirelessFineGainButton> outputGainControl;
    std::unique_ptr<WirelessPresetGainButton> presetButton;
    std::unique_ptr<WirelessVolumeButton> headsetVolume, headphoneVolume, micGain;
    std::unique_ptr<HpfControl> hpfButton;
    std::array<juce::TextEditor, rowCount> captionEditors;
    std::array<juce::Component*, rowCount> rowControls{};
    std::array<juce::TextEditor*, rowCount> rowCaptions{};
    juce::Component gainInfoIcon;
    std::unique_ptr<TimeCodePanel> timecodePanel;
    std::unique_ptr<FillComponent> dropoutBackground;
    juce::Label dropoutLabel;
    juce::ToggleButton dropoutToggle;
    juce::Label dropoutDescription;
    std::unique_ptr<VarnelRoutingPopup> routingPopup;
    std::unique_ptr<GainModePopover> gainModePopover;
    std::unique_ptr<Pellan2GainPresetsPopover> gainPresetsPopover;
    std::unique_ptr<WirelessButtonModePopOver> buttonModePopover;
    std::unique_ptr<VarnelSettings> txPage1, txPage2;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    juce::Component::SafePointer<juce::AlertWindow> notice;
    juce::Rectangle<int> linkIconArea, headsetArea;
    bool storageCalculating = false;
    bool headsetShown = false;
    /** True while the page itself shows a Gainwise mode on the Mic Gain row. */
    bool showingGainwise = false;

    RecordBinding deviceBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnelSettings)
};

/** Makes a Varnel page; the settings container's only way to make one. */
std::unique_ptr<VarnelSettings> makeVarnelSettings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<BaseSessionInfo::UID>& powerTargetKey,
                                                    Pellan2DiskFormatter& diskFormatter, Property_Base<bool>& pageHidden);
