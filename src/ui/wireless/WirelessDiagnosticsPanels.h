#pragma once

// The step panels of the wireless diagnostics wizard (WirelessDiagnosticsWindow.h), each
// 445 x 221 below the wizard's banner, drawn in white on its dark background:
// - set-up: the prompt, the firmware warning and the wait for exactly one eligible unit;
// - tests: the firmware and memory checks, then the button test;
// - the report of every unit tested, and the verdict with the report text.
//
// The panels from the wait on have an `active` flag set by the wizard; they follow the HID
// layer and the checker only while it is true. Message thread only.

#include "core/wireless/Pellan2Checker.h"
#include "ui/common/OnScreenProgressBar.h"
#include "ui/common/OnScreenTextEditor.h"
#include "ui/common/RecordBinding.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class DesktopOpener;

/** Colours of the wizard, in one place. */
namespace DiagnosticsColours
{
inline const juce::Colour background{0xff222222};
inline const juce::Colour text{0xffffffff};
inline const juce::Colour buttonGrey{0xff505050};
inline const juce::Colour highlightBlue{0xff5394f6};
inline const juce::Colour notRun{0xff8d8d8d};
inline const juce::Colour passed{0xff10cc00};
inline const juce::Colour issues{0xffff9900};
inline const juce::Colour reportBox{0xff4a4a4a};

/** Returns the colour of a category state in the report. */
juce::Colour forCategory (DiagnosticsCategoryState state);
} // namespace DiagnosticsColours

/** The panels' shared measures and fonts. */
namespace DiagnosticsLayout
{
constexpr int margin = 18;
constexpr int buttonHeight = 33;
constexpr int bottomMargin = 16;
/** The button row's top, from the panel's bottom. */
constexpr int rowFromBottom = 49;

/** The application font at a point height, regular or bold. */
juce::Font regular (float points);
juce::Font bold (float points);
} // namespace DiagnosticsLayout

/** Gives a wizard button its text, the "diagnosticsStyle" look, white text and a fill. */
void styleDiagnosticsButton (juce::TextButton& button, const juce::String& text,
                             juce::Colour fill = DiagnosticsColours::buttonGrey);

//==============================================================================
/** Step 0: the introduction. */
class WirelessDiagnosticsComponent::PromptPanel final : public juce::Component
{
public:
    explicit PromptPanel (Property_Base<ModeType>& step);

    juce::TextButton readyButton, notReadyButton;

    void paint (juce::Graphics&) override;
    void resized() override;
};

/** Step 1: the firmware compatibility warning. */
class WirelessDiagnosticsComponent::WarningPanel final : public juce::Component
{
public:
    WarningPanel (Property_Base<ModeType>& step, sigslot::signal<>& exitRequest);

    juce::TextButton goBackButton, exitButton;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> icon;
};

/** Step 2: waits until exactly one eligible unit is connected, after none was. */
class WirelessDiagnosticsComponent::WaitForDevicePanel final : public juce::Component
{
public:
    WaitForDevicePanel (HidDevices& hidDevices, Session& session, sigslot::signal<>& firmwareWindowRequest,
                        Property_Base<ModeType>& step, sigslot::signal<>& exitRequest);

    Property_Base<bool> active{false};
    /** The eligible ids last seen. */
    Property_Base<std::vector<int>> devices;

    /** Sets `devices` from the eligible units (always emitting). */
    void refreshDevices();

    juce::TextButton cancelButton, beginButton, updateNowButton;
    juce::String messageText, deviceNameText, statusText;
    std::unique_ptr<juce::Drawable> deviceImage;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onActiveChanged (bool isActive);
    void onConnectedDevicesChanged (std::vector<int> ids);

    HidDevices& hidDevices;
    Session& session;
    bool emptyListSeen = false;
    sigslot::scoped_connection activeConnection, addedConnection, removedConnection, devicesConnection, answerConnection;
};

/** Steps 3 and 4: the firmware integrity check, then the memory and settings check. */
class WirelessDiagnosticsComponent::IntegrityCheckPanel final : public juce::Component
{
public:
    IntegrityCheckPanel (HidDevices& hidDevices, Pellan2Checker& checker, Property_Base<int>& currentDevice,
                         Property_Base<ModeType>& step, DeviceReports& reports);

    Property_Base<bool> active{false};

    juce::TextButton stopButton;
    juce::String statusText;
    double progress = 0.0;
    OnScreenProgressBar progressBar{progress};
    std::unique_ptr<juce::Drawable> firmwareIcon, memoryIcon;
    /** True while the icon of that check shows it running. */
    bool firmwareIconLit = false, memoryIconLit = false;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onActiveChanged (bool isActive);
    void startCheck (ModeType s);
    void onCheckStarted();
    void onCheckFinished (Pellan2Checker::State state);
    void onProgress (double value);

    HidDevices& hidDevices;
    Pellan2Checker& checker;
    Property_Base<int>& currentDevice;
    Property_Base<ModeType>& step;
    DeviceReports& reports;
    sigslot::scoped_connection activeConnection, stepConnection, startedConnection, finishedConnection, progressConnection;
};

/** Step 5: one check per physical button of the unit. */
class WirelessDiagnosticsComponent::ButtonTestPanel final : public juce::Component
{
public:
    ButtonTestPanel (HidDevices& hidDevices, Pellan2Checker& checker, Property_Base<ModeType>& step,
                     Property_Base<int>& currentDevice, DeviceReports& reports);

    Property_Base<bool> active{false};
    /** The "Button Not Working?" help replaces the instruction. */
    Property_Base<bool> helpShown{false};
    Property_Base<ButtonType> currentButton{powerButton};

    /** Moves on to the next button, or to the report when failed or none is left. */
    void advance (bool failed);

    /** Which way an arrow points. */
    enum class Arrow
    {
        down,
        left,
        up
    };
    /** Where the arrow for a button points on the picture card, and which way. */
    struct ArrowPlace
    {
        juce::Point<int> point;
        Arrow arrow;
    };
    static ArrowPlace arrowFor (ButtonType button, bool receiver, bool dolvar);

    juce::TextButton notWorkingButton, skipButton, pressingButton;
    std::unique_ptr<juce::Drawable> devicePicture;
    bool isReceiver = false;
    uint16_t productId = 0;
    /** Buttons still to test, taken from the back. */
    std::vector<int> buttonsToTest;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onActiveChanged (bool isActive);
    void onDeviceChanged (int deviceId);
    void onHelpShownChanged (bool shown);
    void onButtonChanged (ButtonType button);
    void onCheckStarted();
    void onCheckFinished (Pellan2Checker::State state);

    HidDevices& hidDevices;
    Pellan2Checker& checker;
    Property_Base<ModeType>& step;
    Property_Base<int>& currentDevice;
    DeviceReports& reports;
    std::unique_ptr<juce::Drawable> arrowDown, arrowLeft, arrowUp;
    sigslot::scoped_connection activeConnection, helpConnection, buttonConnection, startedConnection, finishedConnection;
    RecordBinding deviceBinding; // follows the unit tested while active
};

/** Step 6: every unit tested since the window came up, with a status icon per category. */
class WirelessDiagnosticsComponent::ReportPanel final : public juce::Component
{
public:
    /** One row: "Device <n> (<name>)" and the three category icons. */
    class Item final : public juce::Component
    {
    public:
        Item (const DeviceReport& report, int index);

        juce::String label;
        juce::Colour firmwareColour, memoryColour, buttonColour;

        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> firmwareIcon, memoryIcon, buttonIcon;
    };

    ReportPanel (Property_Base<ModeType>& step, DeviceReports& reports);

    Property_Base<bool> active{false};

    /** Rebuilds the rows from the records, in start order. */
    void rebuildItems();

    juce::TextButton anotherButton, finishedButton;
    juce::Viewport viewport;
    juce::Component rowHolder;
    std::vector<std::unique_ptr<Item>> items;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onActiveChanged (bool isActive);

    DeviceReports& reports;
    sigslot::scoped_connection activeConnection;
};

/** Step 7: the verdict and the report text. */
class WirelessDiagnosticsComponent::DonePanel final : public juce::Component
{
public:
    /** The path of the support contact page on the maker's site. */
    static constexpr const char* supportContactPath = "/support/contact";

    /** "Contact Support" leads to the support page of `informationSite` (enabled while it is set). */
    DonePanel (DeviceReports& reports, sigslot::signal<>& exitRequest, Property_Base<juce::String>& informationSite);

    /** Replaces the desktop opener that shows the support page (default: the desktop's). */
    void setOpener (DesktopOpener& newOpener) { opener = &newOpener; }

    Property_Base<bool> active{false};
    bool issuesFound = false;

    /** A text editor only while on screen. */
    OnScreenTextEditor reportView;
    juce::TextButton contactSupportButton, closeButton;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onActiveChanged (bool isActive);

    DeviceReports& reports;
    Property_Base<juce::String>& informationSite;
    DesktopOpener* opener;
    sigslot::scoped_connection activeConnection, siteConnection;
};
