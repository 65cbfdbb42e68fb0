#pragma once

// The source processing page of a console channel's configuration: the processing switch,
// basic or advanced controls and the Advanced toggle on every model; on the four- and
// two-channel consoles also the Processing and Effects tabs, the effects row, the preset
// list with its toggle and Add preset button, and the way to the pads page; on the
// streaming console a "Processing" header instead.
//
// A host builds one page per model with one SrcProcessingInputs (all three share them) and
// places it; each page acts only while the selected console is of its model. Building and
// binding write nothing; only a user's gesture does. Message thread only.

#include "core/BaseSessionInfo.h"
#include "core/CorvanePropertyEngine.h"
#include "core/HalvexUIMode.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncFxPresets.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/source/ChannelEditorTypes.h"
#include "ui/console/source/EffectsBasicControls.h"
#include "ui/console/source/PresetSelector.h"
#include "ui/console/source/ProcessingAdvancedControls.h"
#include "ui/console/source/ProcessingBasicControls.h"
#include "ui/console/source/SourceProcessingButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** What the pages are built on; none of it is owned, all must outlive the pages. */
struct SrcProcessingInputs
{
    SyncTree& tree;
    /** The configuration pop-up's channel (-1 none) and its show request. */
    Property_Base<int>& selectedChannel;
    sigslot::signal<bool>& showRequest;
    /** The configuration page's close signal, processor editor and effect editor. */
    sigslot::signal<>& closeColourSelector;
    Property_Base<ChannelProcessorType>& processorType;
    Property_Base<ChannelFXTypes>& effectType;
    /** The main component's dialogs: delete preset, advanced off (whose answers are the
        reset and the save request). */
    sigslot::signal<bool>& deletePresetRequest;
    sigslot::signal<>& deletePresetConfirmed;
    sigslot::signal<bool>& disableAdvancedRequest;
    sigslot::signal<>& resetProcessingRequest;
    sigslot::signal<>& savePresetRequest;
    /** The configuration page's overwrite dialog. */
    sigslot::signal<bool>& showOverwriteDialog;
    PresetSelector::OverwriteRequest& overwriteRequest;
    TdSyncTypes::FxPresets& presets;
    Property_Base<BaseSessionInfo::UID>& selectedDevice;
    Property_Base<HalvexUIMode>& uiMode;
    CorvanePropertyEngine& engine;
};

/** What every model's page has: the switch row, the basic and advanced controls, the
    Advanced toggle, the mode, the bound channel and the reset. Held by each page. */
class SrcProcessingCore
{
public:
    SrcProcessingCore (SrcProcessingInputs& inputs, uint32_t model);
    ~SrcProcessingCore();

    /** Returns true while the selected console is of the page's model. */
    bool isActiveModel() const;
    /** Writes preset 1 into the bound channel (the processing reset), when active. */
    void resetChannelProcessing();
    /** The Advanced toggle: switches advanced on, or asks the shell to switch it off. */
    void advancedToggleClicked();
    /** Bypass look of the basic and advanced controls. */
    void setProcessingActive (bool active);

    SrcProcessingInputs& in;
    const uint32_t model;
    Property_Base<SrcProcMode> mode{SrcProcMode::Processing};
    Property_Base<bool> advanced{false};
    std::shared_ptr<TdSyncTypes::Channel> channel;
    ProcessingBypassButton bypassRow;
    ProcessingBasicControls basicControls;
    ProcessingAdvancedControls advancedControls;
    AdvancedToggleButton advancedToggle;
    RecordBinding binding;
};

/** The four- and two-channel consoles' page. */
class SrcProcessingHalvexBriskoShared : public juce::Component,
                                        private juce::Button::Listener
{
public:
    /** `model` is the device class the page serves (1 or 2). */
    SrcProcessingHalvexBriskoShared (SrcProcessingInputs& inputs, uint32_t model);
    ~SrcProcessingHalvexBriskoShared() override;

    /** Binds the channel shown (9 stands in for a USB host input with a hosted microphone). */
    void bindChannel (int index);
    /** Shows the children of a mode, when the model is active. */
    void setMode (SrcProcMode m);
    /** Adds a preset of the channel's current values, when the model is active. */
    void addPreset();
    /** Applies the current mode again, when the model is active. */
    void refreshMode();
    /** Returns true while the selected console is of this page's model. */
    bool isActiveModel() const { return core.isActiveModel(); }

    SrcProcessingCore& getCore() noexcept { return core; }
    ProcessingModeButton& getProcessingTab() noexcept { return processingTab; }
    ProcessingModeButton& getEffectsTab() noexcept { return effectsTab; }
    PresetsToggleButton& getPresetsToggle() noexcept { return presetsToggle; }
    AddPresetButton& getAddPresetButton() noexcept { return addPresetButton; }
    GoToNIMBLButton& getNimblButton() noexcept { return nimblButton; }
    EffectsBasicControls& getEffectsControls() noexcept { return effectsControls; }
    PresetSelector& getPresetSelector() noexcept { return presetSelector; }
    bool isEffectsAvailable() const noexcept { return effectsAvailable; }
    bool isHostedMicrophone() const noexcept { return hostedMicrophone; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void onHostedDeviceTypeChanged (int type);
    void updateHostedDeviceRestrictions();
    void applyMode (SrcProcMode m);
    void setProcessingActive (bool active);

    SrcProcessingCore core;
    bool hostedMicrophone = false;
    ProcessingModeButton processingTab;
    ProcessingModeButton effectsTab;
    PresetsToggleButton presetsToggle;
    AddPresetButton addPresetButton;
    GoToNIMBLButton nimblButton;
    EffectsBasicControls effectsControls;
    PresetSelector presetSelector;
    juce::Rectangle<int> gap;
    const juce::String presetNameBase;
    bool effectsAvailable = true;
    RecordBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SrcProcessingHalvexBriskoShared)
};

/** The four-channel console's page. */
class SrcProcessingHalvex : public SrcProcessingHalvexBriskoShared
{
public:
    explicit SrcProcessingHalvex (SrcProcessingInputs& inputs);
};

/** The two-channel console's page. */
class SrcProcessingBrisko : public SrcProcessingHalvexBriskoShared
{
public:
    explicit SrcProcessingBrisko (SrcProcessingInputs& inputs);
};

/** The streaming console's page: a header, no tabs, effects or presets. */
class SrcProcessingQuelby : public juce::Component,
                            private juce::Button::Listener,
                            private SyncPropertyBase<bool>::Listener
{
public:
    explicit SrcProcessingQuelby (SrcProcessingInputs& inputs);
    ~SrcProcessingQuelby() override;

    /** Binds a channel 0 to 2 while a streaming console is selected. */
    void bindChannel (int index);
    /** Shows the basic or advanced controls. */
    void setMode (SrcProcMode m);

    SrcProcessingCore& getCore() noexcept { return core; }
    juce::Label& getHeader() noexcept { return header; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void unbind();

    SrcProcessingCore core;
    juce::Label header;
    juce::Rectangle<float> headerArea;
    RecordBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SrcProcessingQuelby)
};
