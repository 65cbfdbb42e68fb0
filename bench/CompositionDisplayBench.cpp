// The scene builder's composition display over a switcher in a session slot (the emulator
// on 127.0.0.1): ten layers in the custom layout, one of them held by the transform editor
// mid-drag. Each iteration moves the held layer one step (its outline follows) and paints
// the preview area at the scene builder's 0.4 scale, with the selection frame, as the
// window's next frame would draw it.

#if CORVANE_BENCH_HAS_EMULATORS

#include "WirelessPageBenchRig.h"

#include "support/MessageLoop.h"
#include "support/ZantorSessionRig.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MouseEvent pointerEvent (juce::Component& target, juce::Point<float> down, juce::Point<float> now)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto t = juce::Time::getCurrentTime();
    return {source, now, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, t, down, t, 1, false};
}
} // namespace

static void BM_CompositionDisplay_RepaintTenCustomLayersMidDrag (benchmark::State& state)
{
    BenchEngineRig engineRig ("corvane-composition-display-bench");
    auto& session = engineRig.engine->getSession();
    switcher_testing::ZantorSessionRig switcher (session);
    if (!switcher.connect())
    {
        state.SkipWithError ("the emulated switcher did not answer");
        return;
    }
    auto chooser = makeSystemDirectoryChooser();
    juce::PropertySet store;
    Property_Base<bool> showWindowOpen{false};
    ZantorSceneBuilderWindow window (session, *chooser, store, showWindowOpen);
    window.selectedDeviceUID.set (switcher.key);
    testing_support::runMessageLoopUntil ([&]
                                          { return window.activeDeviceUID.get() == switcher.key; });

    auto& scene = switcher.model().scenes[2];
    scene.layout.set (-1);
    for (int j = 0; j < ZantorInfo::numLayers; ++j)
    {
        auto& layer = scene.layers[(size_t)j];
        layer.index.set (j);
        layer.transform.set (ZantorInfo::TransformInfo{}.withOutputRect ({60 + 170 * j, 40 + 90 * j, 640, 360}));
    }
    auto& builder = window.getSceneBuilder();
    switcher.model().sceneBuilderSelection.set (2);
    builder.editScene.selectedLayer.set (4);
    builder.editScene.hoveredLayer.set (2); // one outline drawn beside the held one
    auto& panel = builder.getPreview();
    auto& display = panel.getCompositionDisplay();
    auto& positioner = display.getTransformEditor().getPositioner();

    const juce::Point<float> press (100.0f, 100.0f);
    positioner.mouseDown (pointerEvent (positioner, press, press));
    juce::Image frame (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    int step = 0;
    for (auto _ : state)
    {
        const float dx = (float)(step++ % 40) - 20.0f;
        positioner.mouseDrag (pointerEvent (positioner, press, press + juce::Point<float> (dx, dx * 0.5f)));
        juce::Graphics g (frame);
        panel.paintEntireComponent (g, true);
    }
    state.counters["layers"] = (double)display.getLayerDisplays().size();
    state.counters["framed"] = display.framed.get() ? 1.0 : 0.0;
    positioner.mouseUp (pointerEvent (positioner, press, press));
    testing_support::pumpMessages (20);
}
BENCHMARK (BM_CompositionDisplay_RepaintTenCustomLayersMidDrag)->Unit (benchmark::kMicrosecond);

#endif
