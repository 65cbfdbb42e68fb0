#pragma once

// The wireless diagnostics wizard in the running main component: the engine's checker on
// its background thread, timed by a manual clock, which the rig hurries along.

#include "MainComponentRig.h"

#include "ui/update/FirmwareUpdateWindow.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"

#include "support/MessageLoop.h"

#include <functional>
#include <string>
#include <vector>

namespace diagnostics_testing
{
using Wizard = WirelessDiagnosticsComponent;

inline void clickShown (juce::Button& button)
{
    ASSERT_TRUE (button.isShowing()) << button.getButtonText();
    button.triggerClick();
    testing_support::deliverPostedMessages();
}
} // namespace diagnostics_testing

class DiagnosticsRig : public MainComponentRig
{
protected:
    using Wizard = diagnostics_testing::Wizard;
    DiagnosticsRig()
    {
        wirelessJobClock = &jobClock;
        startEngine();
        makeComponent();
        component->setSize (MainComponent::standardWidth, MainComponent::standardHeight);
        // The session's start-up look at the suspension flag runs on a later turn; let it run
        // before the wizard holds the session paused.
        testing_support::deliverPostedMessages();
    }

    ~DiagnosticsRig() override
    {
        // The job ends before the wizard lets the session take the unit in; the report step
        // has no panel that would start the next check.
        if (window().active.get())
            wizard().step = Wizard::report;
        checker().cancel();
        waitFor ([this]
                 { return !checker().isRegistered(); });
        if (window().active.get())
            wizard().exitRequest();
    }

    WirelessDiagnosticsWindow& window() { return component->getWirelessDiagnosticsWindow(); }
    Wizard& wizard() { return window().getContent(); }
    Pellan2Checker& checker() { return engine->getPellan2Checker(); }
    Wizard::WaitForDevicePanel& waitPanel() { return wizard().getWaitForDevicePanel(); }
    Wizard::IntegrityCheckPanel& checkPanel() { return wizard().getIntegrityCheckPanel(); }
    Wizard::ButtonTestPanel& buttonPanel() { return wizard().getButtonTestPanel(); }

    void open() { component->showWirelessDiagnostics(); }

    /** Plugs a unit whose integrity answers are clean (no update pending, none running),
        and waits until it has answered whether it waits for an update. */
    emulators::WirelessUnitEmulator& plugClean (uint16_t productId, const juce::String& serial)
    {
        plugUnit (productId, serial, false);
        units.back()->setIntegrityAnswers (false, false);
        hid().scan();
        settleDeviceRequests();
        return *units.back();
    }

    /** Unplugs a unit; a unit left alone is then asked whether it waits for an update, and
        the rig waits for its answer. */
    void unplug (emulators::WirelessUnitEmulator& unit)
    {
        for (auto it = units.begin(); it != units.end(); ++it)
            if (it->get() == &unit)
            {
                units.erase (it);
                break;
            }
        hid().scan();
        settleDeviceRequests();
    }

    /** Runs the message loop, hurrying the checker, until the condition holds. */
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     {
                                        engine->getBackgroundThread().moveToFrontOfQueue (&checker());
                                        return condition(); },
                                                     timeoutMs);
    }

    /** As waitFor, moving the jobs' clock on, so timed checks come to their end. */
    bool runChecksUntil (Wizard::ModeType s)
    {
        return waitFor ([&]
                        {
                            jobClock.advanceMs (100);
                            return wizard().step.get() == s; });
    }

    /** Opens the wizard and takes it to the wait with the unit plugged in after. */
    void reachWaitWith (std::function<void()> plug)
    {
        open();
        diagnostics_testing::clickShown (wizard().getPromptPanel().readyButton);
        ASSERT_EQ (wizard().step.get(), Wizard::waitForDevice);
        plug();
        ASSERT_TRUE (waitPanel().beginButton.isVisible()) << waitPanel().messageText;
    }

    /** Counts the emulator's commands with a first byte. */
    static int commandsOf (const emulators::WirelessUnitEmulator& unit, uint8_t command)
    {
        int n = 0;
        for (const auto& c : unit.commands())
            n += !c.empty() && c[0] == command ? 1 : 0;
        return n;
    }

    ManualClock jobClock{1000.0};
};
