#pragma once

// A video switcher plugged in over USB before its network session exists: its picture, its
// name and "USB", and an endless busy bar. It takes no clicks.

#include "ui/common/OnScreenProgressBar.h"
#include "ui/shell/DeviceComponent.h"

#include <memory>

class UsbZantorDevice : public DeviceComponent
{
public:
    UsbZantorDevice();
    ~UsbZantorDevice() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::ProgressBar& getProgressBar() noexcept { return bar; }

private:
    std::unique_ptr<juce::Drawable> picture;
    double progress = -1.0; ///< negative: the bar runs as a busy indicator
    OnScreenProgressBar bar{progress};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UsbZantorDevice)
};
