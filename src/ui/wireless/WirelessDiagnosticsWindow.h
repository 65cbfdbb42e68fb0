#pragma once

// The wireless diagnostics wizard's window: built once by the main component, hidden, and
// brought up when a wireless page asks for diagnostics. While it is up (`active`) the main
// component pauses the session, so that a unit plugged in for testing gets no device object
// talking to it at the same time. The wizard offers only the units that
// WirelessDiagnosticsComponent::getEligibleDevices lists.
//
// Message thread only; the constructors, the destructors and the slots assert it.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ToolWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class HidDevices;
class Pellan2Checker;
class Session;

/** The wizard's content. */
class WirelessDiagnosticsComponent final : public juce::Component
{
public:
    static constexpr int standardWidth = 445;
    static constexpr int standardHeight = 350;

    /** Builds the content over the services (none owned), the main component's request for
        the firmware update window and the window's `active` flag. */
    WirelessDiagnosticsComponent (HidDevices& hidDevices, Session& session, Pellan2Checker& checker,
                                  sigslot::signal<>& firmwareWindowRequest, Property_Base<bool>& windowActive);
    ~WirelessDiagnosticsComponent() override;

    /** Emitted to close the wizard. */
    sigslot::signal<> exitRequest;

    /** Returns the HID ids of the connected wireless receivers and transmitters that the
        wizard may test, ascending. */
    static std::vector<int> getEligibleDevices (HidDevices& hidDevices, Session& session);
    /** Returns true when the wizard must not offer a HID id: the id is unknown, or it is a
        Varnel receiver or transmitter sitting in its charging case. */
    static bool isDeviceExcluded (HidDevices& hidDevices, Session& session, int deviceId);

    void paint (juce::Graphics&) override;

private:
    HidDevices& hidDevices;
    Session& session;
    Pellan2Checker& checker;
    sigslot::signal<>& firmwareWindowRequest;
    Property_Base<bool>& windowActive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessDiagnosticsComponent)
};

/** The document window around WirelessDiagnosticsComponent: no native frame or title bar,
    no title-bar buttons, a 21-pixel title bar drawn by the look-and-feel. */
class WirelessDiagnosticsWindow final : public ToolWindow
{
public:
    static constexpr int titleBarHeight = 21;

    /** Builds the window and its content, hidden, on the desktop; nothing is owned. */
    WirelessDiagnosticsWindow (HidDevices& hidDevices, Session& session, Pellan2Checker& checker,
                               sigslot::signal<>& firmwareWindowRequest);
    ~WirelessDiagnosticsWindow() override;

    /** True while the window is up. */
    Property_Base<bool> active{false};

    /** Brings the window up centred over `around` (only to the front when it is up
        already) and sets active. */
    void showAround (juce::Component& around);

    WirelessDiagnosticsComponent& getContent() noexcept { return *content; }

    /** On the taskbar, with a drop shadow; no native frame or title bar. */
    /** The wizard closes through its own buttons only. */
    void closeButtonPressed() override {}

private:
    std::unique_ptr<WirelessDiagnosticsComponent> content;
    sigslot::scoped_connection exitConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessDiagnosticsWindow)
};
