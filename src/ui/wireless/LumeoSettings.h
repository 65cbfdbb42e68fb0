#pragma once

// The settings page of the Lumeo wireless system. The settings container shows one page for
// a Lumeo receiver (class 15): its Routing, LEDs and Output Gain tiles, and below them one
// transmitter sub-page per Lumeo transmitter the receiver works with. A sub-page is itself a
// LumeoSettings, bound to the transmitter's own slot (class 19 or 20 with the receiver's
// id); it edits that slot, and while the session lists it among the transmitters whose
// settings differ from the receiver's copy it offers Apply (after a notice) and Discard.
//
// Building and binding write nothing. A device change cancels an open notice (nothing is
// sent), and no notice outlives the look-and-feel that draws it.
//
// Message thread only.

#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/wireless/Pellan2SettingsBase.h"

#include <functional>
#include <memory>

class Pellan2DiskFormatter;

class LumeoSettings : public Pellan2SettingsBase,
                      private juce::Timer
{
public:
    /** The header's height, and what each transmitter sub-page adds to a receiver page. */
    static constexpr int headerHeightPx = 160, subPageStep = 137, subPageHeight = 130;
    /** How long after an Apply the buttons stay hidden. */
    static constexpr int applyLockMs = 4000;

    /** The page's alert windows: the warning icon, one button answering Return and Escape
        (result 1), or two (Escape 0, Return 1); every button 112 wide. */
    class LookAndFeel : public CorvaneLookAndFeel
    {
    public:
        LookAndFeel();
        juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                              const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
                                              int numButtons, juce::Component* associatedComponent) override;
        juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;

        /** Opens an alert without icon type, built by `owner`'s look-and-feel and associated
            with it, modal and deleted once dismissed; `onResult` gets its result. Returns it. */
        static juce::AlertWindow* openAlert (juce::Component& owner, const juce::String& message, const juce::String& button1,
                                             const juce::String& button2, int numButtons, std::function<void (int)> onResult);
        /** Ends an open alert with result 0 after it lets go of everything its look-and-feel
            lent it (the icon, the look-and-feel itself): the modal manager deletes it later,
            when the page that drew it may be gone. Nothing for nullptr. */
        static void releaseAlert (juce::AlertWindow* window);

    private:
        std::unique_ptr<juce::Drawable> alertIcon;
    };

    LumeoSettings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<UID>& powerTargetKey,
                   Pellan2DiskFormatter& diskFormatter, Property_Base<bool>& pageHidden);
    ~LumeoSettings() override;

    void bindDevice (UID key);
    void unbindDevice();
    void buttonClicked (juce::Button* b) override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

    void showRoutingType (int routing);
    void showOutputGain (int gain);
    void showNoiseReduction (int mode);
    void updateApplyButtons (const std::vector<UID>& pending);
    void rebuildTransmitterPages();
    void updateHeight();

    juce::TextButton& getApplyButton() noexcept { return applyButton; }
    juce::TextButton& getDiscardButton() noexcept { return discardButton; }
    SettingsButton& getRoutingButton() noexcept { return *routingButton; }
    SettingsButton& getOutputGainButton() noexcept { return *outputGainButton; }
    SettingsButton& getNoiseReductionButton() noexcept { return *noiseReductionButton; }
    LumeoSettings* getTransmitterPage (int i) noexcept { return i == 0 ? txPage1.get() : txPage2.get(); }
    const juce::String& getRoleBadge() const noexcept { return roleBadge; }
    bool isApplyLocked() const noexcept { return isTimerRunning(); }
    /** Ends the lock after Apply, as its timer does. */
    void timerCallback() override { stopTimer(); }
    juce::AlertWindow* getOpenNotice() noexcept { return notice.getComponent(); }

private:
    void showApplyNotice();

    sigslot::signal<>& startDiagnostics;
    Pellan2DiskFormatter& diskFormatter;
    juce::TextButton applyButton, discardButton;
    std::unique_ptr<SettingsButton> routingButton;
    juce::TextEditor routingTitle, ledsRowTitle;
    std::unique_ptr<SettingsButton> noiseReductionButton;
    juce::TextEditor noiseReductionTitle;
    std::unique_ptr<SettingsButton> outputGainButton;
    juce::TextEditor outputGainTitle;
    juce::String roleBadge;
    std::unique_ptr<juce::Drawable> devicePicture;
    std::unique_ptr<LumeoSettings> txPage1, txPage2;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    std::unique_ptr<juce::Drawable> splitRoutingIcon, mergedRoutingIcon;
    juce::Component::SafePointer<juce::AlertWindow> notice;
    RecordBinding deviceBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumeoSettings)
};

/** Makes a Lumeo page; the settings container's only way to make one. */
std::unique_ptr<LumeoSettings> makeLumeoSettings (Session& session, sigslot::signal<>& startDiagnostics, Property_Base<BaseSessionInfo::UID>& powerTargetKey,
                                                  Pellan2DiskFormatter& diskFormatter, Property_Base<bool>& pageHidden);
