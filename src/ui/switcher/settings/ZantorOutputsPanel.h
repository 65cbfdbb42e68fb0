#pragma once

// The audio outputs page of the switcher's device configuration: a frame showing one of four
// sub-panels (headphone types, the monitor's fixed level, multitrack of recordings and USB,
// audio on the HDMI output). Each sub-panel binds to the selected switcher's model when the
// selected device changes (never when built) and sets the members it edits with the property
// protocol; the remote control sends them and writes the switcher's replies back. The
// headphone and USB changes that raise a level or interrupt USB are confirmed first.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class AlertWindowLookAndFeel;
class LookAndFeelWithGradients;
class Session;
class ToggleWithHold;

class ZantorOutputsPanel : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    enum class Mode : int32_t
    {
        None = 0,
        Headphones = 1,
        Monitor = 2,
        Multitrack = 3,
        HdmiOutput = 4
    };

    /** "Headphones": the kind of headphones on each of the two outputs. Leaving High
        Sensitivity raises the output, so that change is confirmed first. */
    class HeadphonesPanel : public juce::Component,
                            public juce::Button::Listener
    {
    public:
        /** One tile: the type's picture, white while chosen. Only the panel toggles it. */
        class Button : public juce::Button
        {
        public:
            explicit Button (ZantorInfo::HeadphoneType type);
            ~Button() override;
            void paintButton (juce::Graphics&, bool, bool) override;

        private:
            std::unique_ptr<juce::Drawable> icon;
            int iconWidth = 0, iconHeight = 0;
        };

        HeadphonesPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~HeadphonesPanel() override;

        void deviceChanged (UID uid);
        void showOutput1 (ZantorInfo::HeadphoneType type);
        void showOutput2 (ZantorInfo::HeadphoneType type);

        void buttonClicked (juce::Button*) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** Output 0 (top row) or 1; type 0 to 2. */
        Button& getTile (int output, int type) { return *tiles[(size_t)(output * 3 + type)]; }

    private:
        void showOutput (int output, ZantorInfo::HeadphoneType type);
        void requestType (int output, ZantorInfo::HeadphoneType requested);

        Session& session;
        Property_Base<UID>& selectedDevice;
        std::array<std::unique_ptr<Button>, 6> tiles;
        std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
        RecordBinding model;
    };

    /** "Monitor": fixes the monitor output at line level. */
    class MonitorPanel : public juce::Component,
                         public juce::Button::Listener
    {
    public:
        MonitorPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~MonitorPanel() override;

        void deviceChanged (UID uid);
        void buttonClicked (juce::Button*) override;
        void resized() override;

        ToggleWithHold& getToggle() { return *toggle; }

    private:
        Session& session;
        Property_Base<UID>& selectedDevice;
        std::unique_ptr<ToggleWithHold> toggle;
        juce::Label label;
        juce::TextEditor description;
        RecordBinding model;
    };

    /** "Multitrack": off, pre-fader or post-fader for recordings and for USB 1, and the
        bypass of processing in pre-fader mode. USB 1 changes between off and on interrupt
        USB 1, so they are confirmed first; recording or streaming locks everything but the
        tabs. */
    class MultitrackPanel : public juce::Component,
                            public juce::Button::Listener
    {
    public:
        enum class Mode : int32_t
        {
            Recording = 0,
            Usb = 1
        };

        MultitrackPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~MultitrackPanel() override;

        Property_Base<Mode> mode{Mode::Recording};

        void deviceChanged (UID uid);
        void modeChanged (Mode m);
        void showType();
        void updateEnablement();

        void buttonClicked (juce::Button*) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::TextButton& getTabButton (Mode m) { return m == Mode::Recording ? recordingButton : usbButton; }
        juce::TextButton& getTypeButton (ZantorInfo::MultitrackType t) { return *typeButtons[(size_t)t]; }
        ToggleWithHold& getBypassToggle (Mode m) { return *(m == Mode::Recording ? recBypassToggle : usbBypassToggle); }
        juce::Label& getBypassLabel() { return bypassLabel; }
        /** The explanation drawn under the type buttons. */
        juce::String getExplanation() const;

    private:
        void chooseType (ZantorInfo::MultitrackType chosen);
        static Property_Base<ZantorInfo::MultitrackType>& typeOf (ZantorInfo& info, Mode tab);
        static Property_Base<bool>& bypassOf (ZantorInfo& info, Mode tab);

        Session& session;
        Property_Base<UID>& selectedDevice;
        juce::TextButton recordingButton, usbButton;
        std::array<std::unique_ptr<juce::TextButton>, 3> typeButtons;
        std::unique_ptr<juce::Drawable> warningIcon;
        std::unique_ptr<ToggleWithHold> recBypassToggle, usbBypassToggle;
        juce::Label bypassLabel;
        std::unique_ptr<LookAndFeelWithGradients> buttonLookAndFeel;
        std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
        int lastShownType = 0;
        RecordBinding model;
        sigslot::scoped_connection modeConnection;
    };

    /** "HDMI Output": the live mix audio or none on the HDMI output. Bound, and shown, only
        while `active`. */
    class HDMIOutputPanel : public juce::Component,
                            public juce::Button::Listener
    {
    public:
        HDMIOutputPanel (Session* session, Property_Base<UID>* selectedDevice);
        ~HDMIOutputPanel() override;

        Property_Base<bool> active{false};

        void activeChanged (bool isActive);
        void deviceChanged (UID uid);
        void buttonClicked (juce::Button*) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::TextButton& getOffButton() { return offButton; }
        juce::TextButton& getLiveMixButton() { return liveMixButton; }

    private:
        Session& session;
        Property_Base<UID>& selectedDevice;
        juce::Label label;
        juce::TextButton offButton, liveMixButton;
        std::unique_ptr<LookAndFeelWithGradients> buttonLookAndFeel;
        sigslot::scoped_connection activeConnection;
        RecordBinding model;
    };

    ZantorOutputsPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~ZantorOutputsPanel() override;

    Property_Base<bool> active{false};
    Property_Base<Mode> mode{Mode::Headphones};

    void showMode (Mode m);
    void activeChanged (bool isActive);
    void resized() override;

    HeadphonesPanel& getHeadphonesPanel() { return *headphonesPanel; }
    MonitorPanel& getMonitorPanel() { return *monitorPanel; }
    MultitrackPanel& getMultitrackPanel() { return *multitrackPanel; }
    HDMIOutputPanel& getHdmiOutputPanel() { return *hdmiOutputPanel; }

private:
    std::unique_ptr<HeadphonesPanel> headphonesPanel;
    std::unique_ptr<MonitorPanel> monitorPanel;
    std::unique_ptr<MultitrackPanel> multitrackPanel;
    std::unique_ptr<HDMIOutputPanel> hdmiOutputPanel;
    sigslot::scoped_connection activeConnection, modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorOutputsPanel)
};
