#pragma once

// The scene builder window against the switcher emulator through the real remote control,
// with the switcher followed and helpers to give it layouts and stored scenes.

#include "ZantorWindowRig.h"

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorLayouts.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"

#include <memory>

namespace switcher_testing
{
struct ZantorSceneBuilderFixture : ZantorWindowFixture
{
    juce::PropertySet settingsStore;
    Property_Base<bool> pageShowWindowOpen{false};
    std::unique_ptr<ZantorSceneBuilderWindow> window;

    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        window = std::make_unique<ZantorSceneBuilderWindow> (*session, chooser, settingsStore, pageShowWindowOpen);
    }

    void TearDown() override
    {
        window.reset();
        ZantorWindowFixture::TearDown();
    }

    ZantorSceneBuilderComponent& builder() { return window->getSceneBuilder(); }
    ZantorInfo& model() { return rig->model(); }

    void follow()
    {
        ASSERT_TRUE (rig->connect());
        window->selectedDeviceUID.set (rig->key);
        ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    }

    /** Gives scene `index` the layout and `layers` used layers, so it counts as stored. */
    void storeScene (int index, int layout, int layers)
    {
        auto& scene = model().scenes[(size_t)index];
        scene.layout.set (layout);
        for (int j = 0; j < layers; ++j)
            scene.layers[(size_t)j].index.set (j);
    }

    static ZantorLayouts::Rectangle rectangle (int left, int top, int cropR, int cropB, float scale)
    {
        ZantorLayouts::Rectangle r;
        r.left = left;
        r.top = top;
        r.cropL = 0;
        r.cropT = 0;
        r.cropR = cropR;
        r.cropB = cropB;
        r.scale = scale;
        return r;
    }
};
} // namespace switcher_testing
