#pragma once

// The wireless diagnostics wizard's window: built once by the main component, hidden, and
// brought up when a wireless page asks for diagnostics. While it is up (`active`) the main
// component pauses the session, so that a unit plugged in for testing gets no device object
// talking to it at the same time.
//
// The wizard walks through its steps one panel at a time (WirelessDiagnosticsPanels.h):
// the prompt, the firmware warning, the wait for exactly one eligible unit, the firmware and
// memory checks, the button test, the report of every unit tested since the window came up,
// and the verdict. The checks are the engine's Pellan2Checker on the background thread; the
// wizard starts, stops and observes it, and keeps what it finds in `reports`.
//
// Message thread only; the constructors, the destructors and the slots assert it.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ToolWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class HidDevices;
class Pellan2Checker;
class Session;
struct HidDeviceInfo;

/** What the wizard learnt of one unit since the window came up. */
struct DeviceReport
{
    /** Wall clock (ms since 1970) when the unit's latest check started; the report's order. */
    juce::int64 startTime = 0;
    juce::String deviceName;
    /** Findings per category; absent when the category's check did not complete. */
    std::optional<juce::StringArray> firmwareIssues, memoryIssues, buttonIssues;

    /** Returns true when any category has findings. */
    bool hasIssues() const;
    /** Sets the three per-category flags and returns whether any is set. */
    bool getIssueFlags (bool& firmware, bool& memory, bool& buttons) const;
};

/** The wizard's records, by HidDevices id. */
using DeviceReports = std::map<int, DeviceReport>;

/** The three states of a report category. */
enum class DiagnosticsCategoryState
{
    notRun, ///< absent
    passed, ///< present and empty
    issues  ///< present with findings
};

/** Returns the state of one category of a record. */
DiagnosticsCategoryState diagnosticsCategoryState (const std::optional<juce::StringArray>& findings);

/** Returns the records ordered by their start time, ascending. */
std::vector<DeviceReport> sortDiagnosticsReports (const DeviceReports& reports);

/** Returns the report text: one line per unit with issues, "-Device <n> (<name>):" and the
    findings of each category with issues; units are numbered in start order, also those
    without issues. Empty when no unit has issues. */
juce::String buildDiagnosticsReport (const DeviceReports& reports);

/** The wizard's content: the step model, the records and the seven step panels. */
class WirelessDiagnosticsComponent final : public juce::Component
{
public:
    static constexpr int standardWidth = 445;
    static constexpr int standardHeight = 350;
    static constexpr int headerHeight = 129;

    /** The wizard's steps. */
    enum ModeType : int
    {
        prompt = 0,
        warning = 1,
        waitForDevice = 2,
        firmwareCheck = 3,
        memoryCheck = 4,
        buttonTest = 5,
        report = 6,
        done = 7
    };

    /** The buttons the button test asks for. */
    enum ButtonType : int
    {
        powerButton = 0,
        muteButton = 1,
        pairButton = 2,
        leftNavigation = 3,
        rightNavigation = 4,
        record = 5
    };

    class PromptPanel;
    class WarningPanel;
    class WaitForDevicePanel;
    class IntegrityCheckPanel;
    class ButtonTestPanel;
    class ReportPanel;
    class DonePanel;

    /** Builds the content over the services (none owned), the main component's request for
        the firmware update window, the window's `active` flag and the information site
        setting (where "Contact Support" leads). */
    WirelessDiagnosticsComponent (HidDevices& hidDevices, Session& session, Pellan2Checker& checker,
                                  sigslot::signal<>& firmwareWindowRequest, Property_Base<bool>& windowActive,
                                  Property_Base<juce::String>& informationSite);
    ~WirelessDiagnosticsComponent() override;

    /** The current step. */
    Property_Base<ModeType> step{prompt};
    /** The HidDevices id of the unit under test; -1 when none. */
    Property_Base<int> currentDevice{-1};
    /** Emitted to close the wizard. */
    sigslot::signal<> exitRequest;
    /** One record per unit tested since the window came up. */
    DeviceReports reports;

    /** Returns the HID ids of the connected wireless receivers and transmitters that the
        wizard may test, ascending. */
    static std::vector<int> getEligibleDevices (HidDevices& hidDevices, Session& session);
    /** Returns true when the wizard must not offer a HID id: the id is unknown, or it is a
        Varnel receiver or transmitter sitting in its charging case. */
    static bool isDeviceExcluded (HidDevices& hidDevices, Session& session, int deviceId);
    /** Returns the unit's model name with " RX" for a receiver, " TX" for a transmitter
        (none for the Dolvar microphone or any other product). */
    static juce::String deviceDisplayName (const HidDeviceInfo& info);

    /** Shows the panel of a step (slot on the step's changed signal). */
    void showStep (ModeType s);
    /** Starts every showing afresh and stops the working panels on hiding. */
    void onActiveChanged (bool shown);
    /** Chooses the unit to test when the checks are about to start. */
    void onStepAboutToChange (ModeType coming);

    PromptPanel& getPromptPanel() noexcept { return *promptPanel; }
    WarningPanel& getWarningPanel() noexcept { return *warningPanel; }
    WaitForDevicePanel& getWaitForDevicePanel() noexcept { return *waitForDevicePanel; }
    IntegrityCheckPanel& getIntegrityCheckPanel() noexcept { return *integrityCheckPanel; }
    ButtonTestPanel& getButtonTestPanel() noexcept { return *buttonTestPanel; }
    ReportPanel& getReportPanel() noexcept { return *reportPanel; }
    DonePanel& getDonePanel() noexcept { return *donePanel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    HidDevices& hidDevices;
    Session& session;
    Pellan2Checker& checker;
    sigslot::signal<>& firmwareWindowRequest;
    Property_Base<bool>& windowActive;

    std::unique_ptr<juce::Drawable> headerPicture;
    std::unique_ptr<PromptPanel> promptPanel;
    std::unique_ptr<WarningPanel> warningPanel;
    std::unique_ptr<WaitForDevicePanel> waitForDevicePanel;
    std::unique_ptr<IntegrityCheckPanel> integrityCheckPanel;
    std::unique_ptr<ButtonTestPanel> buttonTestPanel;
    std::unique_ptr<ReportPanel> reportPanel;
    std::unique_ptr<DonePanel> donePanel;

    sigslot::scoped_connection activeConnection, stepShownConnection, stepComingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessDiagnosticsComponent)
};

/** Returns the name of a button of the button test ("Power Button"...); empty for other values. */
juce::String diagnosticsButtonName (int button);

/** The document window around WirelessDiagnosticsComponent: no native frame or title bar,
    no title-bar buttons, a 21-pixel title bar drawn by the look-and-feel. */
class WirelessDiagnosticsWindow final : public ToolWindow
{
public:
    static constexpr int titleBarHeight = 21;

    /** Builds the window and its content, hidden, off the desktop; nothing is owned. */
    WirelessDiagnosticsWindow (HidDevices& hidDevices, Session& session, Pellan2Checker& checker,
                               sigslot::signal<>& firmwareWindowRequest, Property_Base<juce::String>& informationSite);
    ~WirelessDiagnosticsWindow() override;

    /** True while the window is up. */
    Property_Base<bool> active{false};

    /** Brings the window up centred over `around` (only to the front when it is up
        already) and sets active. */
    void showAround (juce::Component& around);

    WirelessDiagnosticsComponent& getContent() noexcept { return *content; }

    /** The wizard closes through its own buttons only. */
    void closeButtonPressed() override {}

private:
    std::unique_ptr<WirelessDiagnosticsComponent> content;
    sigslot::scoped_connection exitConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessDiagnosticsWindow)
};
