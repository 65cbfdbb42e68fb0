#pragma once

// The settings page of the Ostrel wireless system: the receiver (class 7) and the
// transmitter (class 8). Both get the Gainwise tile with its explainer link and the LEDs
// tile; the receiver also the built-in microphone (OSTREL_MIC), Mode and Level tiles and
// one panel per paired transmitter, which edits that transmitter's own slot (class 19 or
// 20 with the receiver's id): the Gainwise switch, the -6 dB pad of a Pellan2 transmitter
// or the manual microphone gain of the Varnel family. Building, binding and showing write
// nothing; only a click or a user's step does, and never for a key the session does not
// know.
//
// Message thread only.

#include "sync/DesktopOpener.h"
#include "ui/wireless/Pellan2SettingsBase.h"

#include <memory>

class WirelessVolumeButton;

/** Shows a Gainwise mode on a value button: 0 "Auto", 1 "Dynamic", anything else "Off",
    with the mode's icon. The toggle state and the edge indent stay as they are. */
void showGainwiseMode (int mode, juce::DrawableButton& button);

/** A user's step of the manual microphone gain: while Gainwise is off (mode 2 or more) a
    gain of 0 to 30 becomes the last manual gain and the mode (gain + 2); nothing otherwise. */
void writeManualMicGain (WirelessState& w, int gain);

/** The explainer page of the Gainwise modes on the maker's information site. */
inline constexpr const char* gainwiseExplainerPath = "/ostrel-gain-mode-explainer";

class OstrelSettings : public Pellan2SettingsBase
{
public:
    /** The page's height, for both classes. */
    static constexpr int pageHeight = 230;

    /** The panel of one transmitter paired with the receiver. */
    class TxThruSettings : public juce::Component,
                           public juce::Button::Listener
    {
    public:
        /** `isSecond`: false for TX1, true for TX2. */
        TxThruSettings (Session& session, bool isSecond, OstrelSettings& page);
        ~TxThruSettings() override;

        /** The transmitter's own slot (class 19 or 20); the no-device key at first. */
        Property_Base<UID> deviceKey{emptySessionKey};

        void bindDevice (UID key);
        void unbindDevice();
        void onTypeChanged (uint16_t typeId);
        void onGainwiseChanged (int mode);
        void onManualGainChanged (int gain);

        void buttonClicked (juce::Button* b) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void lookAndFeelChanged() override;
        void resized() override;
        void paint (juce::Graphics& g) override;

        SettingsButton& getGainwiseButton() noexcept { return *gainwiseButton; }
        SettingsButton& getPadButton() noexcept { return *padButton; }
        WirelessVolumeButton& getMicGainStepper() noexcept { return *micGain; }
        juce::Component& getInfoIcon() noexcept { return infoIcon; }
        juce::TextEditor& getMicGainLabel() noexcept { return micGainLabel; }
        float getImageAlpha() const noexcept { return imageAlpha; }

    private:
        Session::DeviceSlot* findRecord();

        Session& session;
        OstrelSettings& page;
        std::unique_ptr<juce::Drawable> image;
        juce::Component infoIcon;
        std::unique_ptr<juce::Drawable> infoDrawable;
        juce::TextEditor gainwiseLabel, padLabel, micGainLabel;
        std::unique_ptr<SettingsButton> gainwiseButton, padButton;
        std::unique_ptr<WirelessVolumeButton> micGain;
        float imageAlpha = 0.5f;
        bool showingGainwise = false;
        RecordBinding typeBinding, valueBinding;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TxThruSettings)
    };

    OstrelSettings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTargetKey, Property_Base<bool>& pageHidden);
    ~OstrelSettings() override;

    /** The information site whose explainer the info icons open (its host setting) and the
        opener they hand it to. Without a site, or while it is empty, they open nothing. */
    void setInformationSite (Property_Base<juce::String>* site, DesktopOpener& opener = DesktopOpener::system());
    /** Opens the Gainwise explainer; false when nothing was opened. */
    bool openGainwiseExplainer();

    void bindDevice (UID key);
    void onDeviceListChanged();
    /** Hands the panels the keys of the receiver's transmitters, each only when it differs. */
    void assignTransmitters();

    void buttonClicked (juce::Button* b) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

    void showReceiverMic (uint8_t v);
    void showModeAvailable (bool available);

    SettingsButton& getGainwiseButton() noexcept { return *gainwiseButton; }
    SettingsButton& getMicButton() noexcept { return *micButton; }
    juce::Component& getInfoIcon() noexcept { return infoIcon; }
    TxThruSettings& getPanel (int i) noexcept { return i == 0 ? *tx1Panel : *tx2Panel; }
    juce::TextEditor& getModeTitle() noexcept { return modeTitle; }
    bool showsReceiverImage() const noexcept { return receiverShown; }

private:
    std::unique_ptr<juce::Drawable> receiverImage, transmitterImage, linkIcon, infoDrawable;
    juce::Component infoIcon;
    juce::TextEditor micTitle, gainwiseTitle;
    std::unique_ptr<SettingsButton> micButton, gainwiseButton;
    std::unique_ptr<TxThruSettings> tx1Panel, tx2Panel;
    Property_Base<juce::String>* informationSite = nullptr;
    DesktopOpener* opener = &DesktopOpener::system();
    bool receiverShown = false;
    juce::Rectangle<int> receiverImageArea, transmitterImageArea, linkIconArea;
    RecordBinding deviceBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelSettings)
};
