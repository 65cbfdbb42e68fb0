// The wireless diagnostics wizard's button test over an engine with an emulated Pellan2
// receiver: the time from the unit's button report until the next button's instruction is
// drawn (the checker on the engine's background thread sees the press, the wizard moves on
// and the panel paints the new instruction).

#if CORVANE_BENCH_HAS_EMULATORS

#include "WirelessPageBenchRig.h"
#include "core/ApplicationSettings.h"
#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "core/OutputDeviceWatcher.h"
#include "devices/KnownFirmware.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace
{
using DiagnosticsWizard = WirelessDiagnosticsComponent;

/** Runs the message loop in 1 ms turns until the condition holds (false after timeoutMs). */
bool pumpDiagnosticsUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return true;
}

/** An engine over the virtual computer with one Pellan2 receiver (46), held back from the
    session as the main component does while the wizard is up, and the wizard over it. */
struct DiagnosticsBenchRig : BenchEngineRig
{
    DiagnosticsBenchRig()
        : BenchEngineRig ("corvane-diagnostics-bench")
    {
        // The session's start-up look at the suspension flag runs first, then it is held back.
        pumpDiagnosticsUntil ([]
                              { return false; },
                              20);
        engine->getSession().paused.set (true);

        emulators::WirelessUnitDescription description;
        description.productId = 46;
        description.serialNumber = "DB-46";
        unit = std::make_unique<emulators::WirelessUnitEmulator> (hid, description);
        unit->setIntegrityAnswers (false, false);
        engine->getHidDevices().scan();

        window = std::make_unique<WirelessDiagnosticsWindow> (engine->getHidDevices(), engine->getSession(), engine->getPellan2Checker(),
                                                              firmwareRequest, settings->InformationSiteUrl);
        window->active = true;
    }

    ~DiagnosticsBenchRig()
    {
        window->getContent().step = DiagnosticsWizard::report;
        engine->getPellan2Checker().cancel();
        pumpDiagnosticsUntil ([this]
                              { return !engine->getPellan2Checker().isRegistered(); });
        window.reset();
        engine.reset();
        unit.reset();
    }

    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    sigslot::signal<> firmwareRequest;
    std::unique_ptr<WirelessDiagnosticsWindow> window;
};
} // namespace

// One press of the button under test, from the unit's report to the next instruction drawn.
// The receiver's three buttons are tested in turn; after the last the test starts again
// (not timed). The message loop runs in 1 ms turns, which bounds the resolution.
static void BM_Diagnostics_ButtonPressToNextInstruction (benchmark::State& state)
{
    DiagnosticsBenchRig rig;
    auto& wizard = rig.window->getContent();
    auto& panel = wizard.getButtonTestPanel();
    wizard.currentDevice = rig.unit->deviceId();
    int presses = 0;
    for (auto _ : state)
    {
        if (wizard.step.get() != DiagnosticsWizard::buttonTest)
            wizard.step = DiagnosticsWizard::buttonTest;
        if (!pumpDiagnosticsUntil ([&]
                                   { return rig.unit->bridgeEnabled(); }))
        {
            state.SkipWithError ("the bridge was never switched on");
            break;
        }
        const auto button = panel.currentButton.get();
        const auto bit = ButtonBridge::buttonBit (46, Pellan2Checker::powerButton + (int)button);

        const auto start = std::chrono::steady_clock::now();
        rig.unit->pressButton (bit);
        const bool moved = pumpDiagnosticsUntil ([&]
                                                 { return panel.currentButton.get() != button || wizard.step.get() != DiagnosticsWizard::buttonTest; });
        auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (200, 90));
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        if (!moved)
        {
            state.SkipWithError ("the press did not move the test on");
            break;
        }
        state.SetIterationTime (elapsed);
        ++presses;
    }
    state.counters["presses"] = presses;
}
BENCHMARK (BM_Diagnostics_ButtonPressToNextInstruction)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (60);

#endif
