#pragma once

// The audio set-up of the Belvix USB and Arvola 5th Gen microphones: an overlay that dims the
// whole main window and holds the set-up panel in its middle. The panel shows the
// microphone's picture and name, steps its input gain and hosts the processing pages: the
// depth, sparkle and punch page and the four processor pages it leads to. While the Arvola
// 5th Gen records in 32-bit float a notice replaces the processing.
//
// The microphone pages open it by setting `open`; the main component closes it when the
// page area turns to another device. Everything is read and written through the session's
// slot of the selected key; opening and binding write nothing.
//
// Message thread only; the constructors and the destructors assert it.

#include "core/Session.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/TitleBarButtons.h"
#include "ui/processing/DepthSparklePunchPanel.h"
#include "ui/processing/InputProcessorPages.h"
#include "ui/settings/InputSonvarExciterPanel.h"
#include "ui/settings/WriteFailedLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AudioSetupComponent : public juce::Component,
                            public juce::Timer
{
public:
    /** The panel's accent colour (its own, not a palette colour). */
    static constexpr juce::uint32 accent = 0xffad00ff;
    /** The period at which an open set-up commits what its shown page holds. */
    static constexpr int commitTimerMs = 50;

    /** The gain stepper of the microphone's input. */
    class InputGainPanel : public juce::Component,
                           private juce::Button::Listener
    {
    public:
        InputGainPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);
        ~InputGainPanel() override;

        /** Binds (true) or drops (false) the key and the slot value. */
        void onOpenChanged (bool isOpen);
        /** Follows the input gain of a key's slot (only the set-up's microphones). */
        void bindGain (BaseSessionInfo::UID key);
        /** Shows a gain value and enables the steps that stay in range. */
        void showGain (float v);

        ColouredDrawableButton minusButton{ColouredDrawableButton::roundedShape};
        ColouredDrawableButton plusButton{ColouredDrawableButton::roundedShape};
        const juce::String& getValueText() const noexcept { return valueText; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void buttonClicked (juce::Button*) override;

        Session& session;
        Property_Base<BaseSessionInfo::UID>& deviceKey;
        juce::String valueText;
        RecordBinding gainBinding; // the key while open, and the slot's gain
    };

    /** The chevron back to the main processing view. */
    class BackButton : public juce::Button
    {
    public:
        BackButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> chevron;
    };

    /** The notice shown instead of the processing while the microphone records in float. */
    class FloatModePanel : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    AudioSetupComponent (Session& session, Property_Base<bool>& open, Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~AudioSetupComponent() override;

    /** Follows the key while open; on closing shows no device. */
    void onOpenChanged (bool isOpen);
    /** Shows a device: its model, the main view, the float-mode notice, the commit timer. */
    void showDevice (BaseSessionInfo::UID key);
    /** Shows one processing view (InputProcessingPanel::PanelID) and the matching corner button. */
    void showPanel (InputProcessingPanel::PanelID page);
    /** Shows or hides the float-mode notice; turning on returns to the main view. */
    void setFloatMode (bool on);

    /** The commit tick: the shown page's values reach the slot (only what changed). */
    void timerCallback() override;

    CloseButton& getCloseButton() noexcept { return closeButton; }
    BackButton& getBackButton() noexcept { return backButton; }
    InputGainPanel& getGainPanel() noexcept { return gainPanel; }
    FloatModePanel& getFloatModePanel() noexcept { return floatModePanel; }
    DepthSparklePunchPanel& getMainPanel() noexcept { return mainPanel; }
    InputCompressorPanel& getCompressorPanel() noexcept { return compressorPanel; }
    InputNoiseGatePanel& getNoiseGatePanel() noexcept { return noiseGatePanel; }
    InputHighPassPanel& getHighPassPanel() noexcept { return highPassPanel; }
    InputSonvarExciterPanel& getExciterPanel() noexcept { return exciterPanel; }
    const juce::String& getModelName() const noexcept { return modelName; }
    const juce::String& getTitle() const noexcept { return title; }
    bool hasModelPicture() const noexcept { return picture != nullptr; }
    /** The line under the processing, visible only while the shown microphone has not
        taken the last change. */
    const juce::Label& getWriteFailedLine() const noexcept { return writeFailedLine; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Session& session;
    Property_Base<bool>& open;
    Property_Base<BaseSessionInfo::UID>& selectedKey;
    CloseButton closeButton{""};
    std::unique_ptr<juce::Drawable> picture;
    juce::String modelName, title;
    InputGainPanel gainPanel;
    BackButton backButton;
    DepthSparklePunchPanel mainPanel;
    InputCompressorPanel compressorPanel;
    InputNoiseGatePanel noiseGatePanel;
    InputHighPassPanel highPassPanel;
    InputSonvarExciterPanel exciterPanel;
    FloatModePanel floatModePanel;
    WriteFailedLine writeFailedLine;
    sigslot::scoped_connection gainOpenConnection, openConnection;
    RecordBinding deviceBinding; // the key while open, and the shown microphone's links

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSetupComponent)
};

class AudioSetupOverlay final : public juce::Component
{
public:
    /** The set-up panel's size, centred in the overlay. */
    static constexpr int panelWidth = 780, panelHeight = 422;

    /** Builds the overlay, hidden, over the session and the key of the device to set up
        (neither owned; both outlive it); its panel comes when it first opens. */
    AudioSetupOverlay (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~AudioSetupOverlay() override;

    /** The overlay is visible exactly while this is true. */
    Property_Base<bool> open{false};

    /** Returns where the set-up panel sits for the overlay's current size. */
    juce::Rectangle<int> getPanelBounds() const;

    /** Returns the set-up panel, built first if the overlay has not opened yet. */
    AudioSetupComponent& getComponent();

    /** Dims everything under it: palette colour 0 at alpha 0x99. */
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    std::unique_ptr<AudioSetupComponent> component;
    sigslot::scoped_connection buildConnection, openConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSetupOverlay)
};
