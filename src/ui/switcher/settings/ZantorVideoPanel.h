#pragma once

// The video page of the switcher's device configuration and its four sub-pages, exactly one
// shown at a time: the HDMI output sources, the frame rate, the switching mode and the
// recording mode. Each sub-page binds to the selected switcher's model when the selected
// device changes (never when built), shows the members it edits and sets them with the
// property protocol; the remote control sends them and writes the switcher's replies back.
// The page owns the look-and-feel that builds its sub-pages' alert windows.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class Session;
class ToggleWithHold;

class ZantorVideoPanel : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    enum class Mode : int32_t
    {
        hdmiOutputPage = 0,
        frameRatePage = 1,
        switchingPage = 2,
        recordingPage = 3
    };

    /** "HDMI Output": what each HDMI output shows. The left box ("HDMI A") edits
        `hdmiOut2`, the right one ("HDMI B") `hdmiOut1`. */
    class HDMIPanel : public juce::Component,
                      public juce::Button::Listener
    {
    public:
        HDMIPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~HDMIPanel() override;

        void deviceChanged (UID uid);
        void hdmiOut1Changed (ZantorInfo::HdmiOutputType v);
        void hdmiOut2Changed (ZantorInfo::HdmiOutputType v);
        void switchingModeChanged (ZantorInfo::SwitchingModeType m);

        void buttonClicked (juce::Button*) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** Column 0 is "HDMI A" (left), 1 "HDMI B"; rows Preview, Program, Multiview. */
        ToggleWithHold& getToggle (int column, int row) { return *toggles[(size_t)(column * 3 + row)]; }
        juce::Label& getLabel (int column, int row) { return *labels[(size_t)(column * 3 + row)]; }

    private:
        void showColumn (int column, ZantorInfo::HdmiOutputType v);

        Session& session;
        Property_Base<UID>& selectedDevice;
        juce::Label title;
        std::unique_ptr<juce::Drawable> icon;
        std::array<std::unique_ptr<ToggleWithHold>, 6> toggles;
        std::array<std::unique_ptr<juce::Label>, 6> labels;
        RecordBinding model;
    };

    /** "Frame Rate": one button per supported rate, confirmed before it is set. */
    class FrameRatePanel : public juce::Component
    {
    public:
        FrameRatePanel (Session* session, Property_Base<UID>* selectedDevice);
        ~FrameRatePanel() override;

        void deviceChanged (UID uid);
        void frameRateChanged (int key);
        void updateEnablement();
        /** A rate button's click: confirmation, or the ISO notice. */
        void rateClicked (int key);

        void paint (juce::Graphics&) override;
        void resized() override;

        int getNumRateButtons() const { return (int)rateButtons.size(); }
        juce::TextButton& getRateButton (int index) { return *rateButtons[(size_t)index]; }
        /** The button of a rate key, or null. */
        juce::TextButton* findRateButton (int key);

        static inline const juce::Identifier keyID{"keyID"};

    private:
        /** True when the rate may be chosen with ISO recording in the given state. */
        static bool rateAllowed (int key, bool isoOn, bool exempt);
        void showIsoNotice();

        Session& session;
        Property_Base<UID>& selectedDevice;
        juce::Label title;
        std::vector<std::unique_ptr<juce::TextButton>> rateButtons;
        std::unique_ptr<juce::Drawable> icon;
        RecordBinding model;
    };

    /** "Switching Mode": instant or studio switching. */
    class SwitchingPanel : public juce::Component,
                           public juce::Button::Listener
    {
    public:
        SwitchingPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~SwitchingPanel() override;

        void deviceChanged (UID uid);
        void switchingModeChanged (ZantorInfo::SwitchingModeType m);

        void buttonClicked (juce::Button*) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        ToggleWithHold& getInstantToggle() { return *instantToggle; }
        ToggleWithHold& getStudioToggle() { return *studioToggle; }

    private:
        Session& session;
        Property_Base<UID>& selectedDevice;
        juce::Label title;
        std::unique_ptr<ToggleWithHold> instantToggle;
        juce::Label instantLabel;
        std::unique_ptr<juce::Drawable> instantIcon;
        std::unique_ptr<ToggleWithHold> studioToggle;
        juce::Label studioLabel;
        std::unique_ptr<juce::Drawable> studioIcon;
        RecordBinding model;
    };

    /** "Recording Mode": isolated (ISO) recording, only at 30 frames per second or less. */
    class RecordingPanel : public juce::Component,
                           public juce::Button::Listener
    {
    public:
        RecordingPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~RecordingPanel() override;

        void deviceChanged (UID uid);
        void videoInRecChanged (bool v);
        void recordChanged (bool r);

        void buttonClicked (juce::Button*) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::ToggleButton& getIsoSwitch() { return isoSwitch; }
        juce::Label& getIsoLabel() { return isoLabel; }

    private:
        Session& session;
        Property_Base<UID>& selectedDevice;
        juce::Label title;
        juce::Label isoLabel;
        juce::ToggleButton isoSwitch;
        RecordBinding model;
    };

    ZantorVideoPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~ZantorVideoPanel() override;

    /** The visible sub-page; the device configuration's column writes it. */
    Property_Base<Mode> mode{Mode::hdmiOutputPage};

    /** Shows the sub-page of `m` and hides the three others. */
    void setMode (Mode m);
    void resized() override;

    HDMIPanel& getHdmiPanel() { return *hdmiPanel; }
    FrameRatePanel& getFrameRatePanel() { return *frameRatePanel; }
    SwitchingPanel& getSwitchingPanel() { return *switchingPanel; }
    RecordingPanel& getRecordingPanel() { return *recordingPanel; }
    AlertWindowLookAndFeel& getAlertLookAndFeel() { return *alertLookAndFeel; }

private:
    std::unique_ptr<HDMIPanel> hdmiPanel;
    std::unique_ptr<FrameRatePanel> frameRatePanel;
    std::unique_ptr<SwitchingPanel> switchingPanel;
    std::unique_ptr<RecordingPanel> recordingPanel;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorVideoPanel)
};
