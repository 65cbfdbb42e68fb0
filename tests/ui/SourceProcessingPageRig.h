#pragma once

// The three source processing pages on an emulated console, built as the configuration
// pop-up builds them: one set of inputs shared by all three.

#include "ui/console/source/SrcProcessingPages.h"

#include "SourceProcessingRig.h"

#include <memory>

namespace source_processing_tests
{
struct SourceProcessingPageRig : SourceProcessingRig
{
    Property_Base<int> popupChannel{-1};
    sigslot::signal<bool> showRequest;
    Property_Base<ChannelProcessorType> processorType{noProcessor};
    Property_Base<ChannelFXTypes> effectType{noEffect};
    sigslot::signal<bool> deletePresetRequest;
    sigslot::signal<> deletePresetConfirmed;
    sigslot::signal<bool> disableAdvancedRequest;
    sigslot::signal<> resetProcessingRequest;
    sigslot::signal<> savePresetRequest;
    sigslot::signal<bool> showOverwriteDialog;
    PresetSelector::OverwriteRequest overwriteRequest;
    Property_Base<HalvexUIMode> uiMode{HalvexUIMode::Home};
    std::unique_ptr<TdSyncTypes::FxPresets> presets;
    std::unique_ptr<SrcProcessingInputs> inputs;
    std::unique_ptr<SrcProcessingHalvex> halvex;
    std::unique_ptr<SrcProcessingBrisko> brisko;
    std::unique_ptr<SrcProcessingQuelby> quelby;

    void SetUp() override
    {
        SourceProcessingRig::SetUp();
        presets = std::make_unique<TdSyncTypes::FxPresets> (consoleTree());
        inputs.reset (new SrcProcessingInputs{consoleTree(), popupChannel, showRequest, closeColourSelector, processorType, effectType,
                                              deletePresetRequest, deletePresetConfirmed, disableAdvancedRequest, resetProcessingRequest,
                                              savePresetRequest, showOverwriteDialog, overwriteRequest, *presets, selectedDevice, uiMode, *engine});
    }

    void TearDown() override
    {
        quelby.reset();
        brisko.reset();
        halvex.reset();
        inputs.reset();
        presets.reset();
        SourceProcessingRig::TearDown();
    }

    void buildPages()
    {
        halvex = std::make_unique<SrcProcessingHalvex> (*inputs);
        brisko = std::make_unique<SrcProcessingBrisko> (*inputs);
        quelby = std::make_unique<SrcProcessingQuelby> (*inputs);
        for (juce::Component* page : std::initializer_list<juce::Component*>{halvex.get(), brisko.get(), quelby.get()})
            page->setSize (390, 330);
    }

    /** Plugs and selects a console after `shape` edited its state; the pop-up shows `channel`. */
    UID selectShapedConsole (int channel, std::function<void (juce::ValueTree&)> shape, uint16_t productId = 48,
                             uint32_t deviceClass = DeviceClass::halvex)
    {
        const auto key = plugConsole (productId, deviceClass, [channel, shape] (juce::ValueTree& state)
                                      {
                                          state.getChildWithName ("SYSTEM").setProperty ("systemChannelSelected", channel, nullptr);
                                          if (shape)
                                              shape (state); });
        EXPECT_TRUE (switchOn (key));
        selectedDevice.set (key);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return engine->selectedChannel.get() == channel; }));
        popupChannel.set (channel);
        testing_support::deliverPostedMessages();
        return key;
    }

    /** Returns a state edit that sets a channel property. */
    static std::function<void (juce::ValueTree&)> channelProperty (int channel, const juce::Identifier& id, const juce::var& value)
    {
        return [=] (juce::ValueTree& state)
        { getChildOfTypeAt (state, "CHANNEL", channel).setProperty (id, value, nullptr); };
    }

    /** The console adds a preset; waits until the session's list holds it. */
    void consoleAddsPreset (int index, const TdSyncEffects::ChannelProcessingPreset& preset)
    {
        consoleAddsPresetText (index, preset.toText());
    }

    void consoleAddsPresetText (int index, const juce::String& text)
    {
        auto list = console->findNode ({"FXPRESETS"}, -1);
        ASSERT_TRUE (list.isValid());
        juce::ValueTree node ("FXPRESET");
        node.setProperty ("fxPresetIdx", index, nullptr);
        node.setProperty ("fxPresetContents", text, nullptr);
        list.appendChild (node, nullptr);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return presets->contains (index); }));
        testing_support::deliverPostedMessages();
    }

    /** Returns a preset named `name` whose both sets hold the amounts, advanced as given. */
    static TdSyncEffects::ChannelProcessingPreset makePreset (const juce::String& name, float depth, float sparkle, float punch,
                                                              bool advanced = false)
    {
        TdSyncEffects::ChannelProcessingPreset p;
        p.name = name;
        p.slots[0] = depth;
        p.slots[1] = sparkle;
        p.slots[2] = punch;
        p.slots[3] = depth;
        p.slots[4] = sparkle;
        p.slots[5] = punch;
        p.slots[6] = advanced;
        return p;
    }

    double consoleChannel (int channel, const juce::Identifier& id) { return (double)consoleValue ({"CHANNEL"}, channel, id); }
};
} // namespace source_processing_tests
