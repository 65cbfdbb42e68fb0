#pragma once

// The switcher source page's view of a USB microphone hosted on USB 4 or USB 5: its model
// name, its high-pass filter (a click anywhere cycles it through the settings the device
// has) and the cover shown while its firmware must be updated first. Each holds only its
// properties; the source page sets them from the model.
//
// Message thread only.

#include "devices/HighPassFiltrable.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/processing/ToggleWithHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

/** The ids under which the switcher reports a hosted console: its own, not USB product ids. */
constexpr uint16_t switcherHostedHalvexId = 38;
constexpr uint16_t switcherHostedBriskoId = 78;

/** Returns the model name of a hosted device-type id; empty for an id not hosted. */
juce::String usbHostedModelName (uint16_t pid);

class USBHostingTypePanel : public juce::Component
{
public:
    USBHostingTypePanel();
    ~USBHostingTypePanel() override;

    Property_Base<uint16_t> pid{0};

    const juce::String& getModelName() const noexcept { return modelName; }

    void paint (juce::Graphics&) override;

private:
    juce::String modelName;
    sigslot::scoped_connection pidConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBHostingTypePanel)
};

class USBHostingHPFPanel : public juce::Component
{
public:
    USBHostingHPFPanel();
    ~USBHostingHPFPanel() override;

    Property_Base<bool> has150Hz{false};
    /** The low setting is 60 Hz instead of 75 Hz. */
    Property_Base<bool> sixtyHz{false};
    Property_Base<HighPassFiltrable> filter{highPassOff};

    ToggleWithHold& getToggle() { return *toggle; }
    juce::Label& getTitleLabel() { return titleLabel; }
    juce::Label& getValueLabel() { return valueLabel; }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    void update();

    std::unique_ptr<ToggleWithHold> toggle;
    juce::Label titleLabel;
    juce::Label valueLabel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBHostingHPFPanel)
};

class USBHostUpdateRequiredOverlay : public juce::Component
{
public:
    USBHostUpdateRequiredOverlay();
    ~USBHostUpdateRequiredOverlay() override;

    /** The area of the warning icon's square for a width. */
    static juce::Rectangle<int> iconSquare (int width) { return {(width - 70) / 2, 50, 70, 70}; }

    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBHostUpdateRequiredOverlay)
};
