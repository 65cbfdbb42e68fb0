#pragma once

// The advanced view of a channel's source processing: one round button per unit of the
// channel's chain, lit while the unit is on. A click opens the unit's editor (it sets the
// page's processor type). On the console's USB host input with a known USB microphone the
// grid shows only that microphone's units, and some of them switch the microphone's own
// processing directly. Hovering a unit shows its name in a bubble tag and announces it once.
// Building it writes nothing. Message thread only.

#include "devices/MicProcessingParams.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/source/BubbleTag.h"
#include "ui/console/source/ChannelEditorTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ProcessingAdvancedControls : public juce::Component,
                                   private juce::Timer
{
public:
    /** The units in grid order. */
    enum Unit
    {
        highPassUnit,
        deesserUnit,
        noiseGateUnit,
        compressorUnit,
        equaliserUnit,
        exciterUnit,
        bassUnit,
        panningUnit,
        highBoostUnit,
        numUnits
    };

    /** All must outlive the controls. */
    ProcessingAdvancedControls (Property_Base<int>& selectedChannel, Property_Base<ChannelProcessorType>& processorType,
                                sigslot::signal<>& closeColourSelector, Property_Base<int>& hostedDeviceType,
                                MicProcessingParams& processing, Property_Base<bool>& deesserOn, Property_Base<bool>& hpfOn,
                                Property_Base<bool>& eqOn, Property_Base<bool>& panOn, Property_Base<bool>& usbSourceSelected);
    ~ProcessingAdvancedControls() override;

    /** Disables the units and draws at 40 % while bypassed. */
    void setBypassed (bool bypassed);

    /** Returns true when the foreground window belongs to another process; the default asks
        the framework. Tests put their own in place. */
    void setForegroundQuery (std::function<bool()> query) { otherProcessInFront = std::move (query); }

    /** Returns a unit's button. */
    DeviceConfigPropertyButton& getButton (Unit unit) noexcept { return *buttons[(size_t)unit]; }
    /** Returns a unit's tag. */
    BubbleTag& getTag (Unit unit) noexcept { return *tags[(size_t)unit]; }

    /** Shows the units of the source and hosted device. */
    void updateUnitVisibility();
    /** Makes the noise gate, compressor, exciter and bass clicks toggle or open editors. */
    void bindUnitActions();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    void timerCallback() override;
    void hideTags();
    /** Returns a click action that opens the editor of a unit. */
    std::function<void()> opensEditor (ChannelProcessorType type);
    /** True when clicks switch the hosted microphone's processing directly. */
    bool togglesOnMicrophone() const;
    /** The layout form: 0 the console's eight, 21, 51 (also 53, 62, 74) or 26 (also 28). */
    int layoutForm() const;

    Property_Base<int>& selectedChannel;
    Property_Base<ChannelProcessorType>& processorType;
    sigslot::signal<>& closeColourSelector;
    Property_Base<int>& hostedDeviceType;
    MicProcessingParams& processing;
    Property_Base<bool>& deesserOn;
    Property_Base<bool>& hpfOn;
    Property_Base<bool>& eqOn;
    Property_Base<bool>& panOn;
    Property_Base<bool>& usbSourceSelected;

    std::array<std::unique_ptr<DeviceConfigPropertyButton>, numUnits> buttons;
    std::array<std::unique_ptr<BubbleTag>, numUnits> tags;
    std::array<juce::String, numUnits> hoverNames;
    juce::String lastAnnounced;
    std::function<bool()> otherProcessInFront;
    RecordBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessingAdvancedControls)
};
