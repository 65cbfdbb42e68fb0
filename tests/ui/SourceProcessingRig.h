#pragma once

// An emulated console plugged in, switched on and selected, with the property engine that
// follows its selected channel: the source processing controls are built on its records.

#include "core/CorvanePropertyEngine.h"

#include "ConsoleEngineFixture.h"
#include "support/MessageLoop.h"

#include <cmath>
#include <memory>

namespace source_processing_tests
{
struct SourceProcessingRig : ConsoleEngineFixture
{
    Property_Base<UID> selectedDevice{UID{}};
    std::unique_ptr<CorvanePropertyEngine> engine;
    sigslot::signal<> closeColourSelector;
    int closeCount = 0;
    sigslot::scoped_connection closeConnection;

    void SetUp() override
    {
        ConsoleEngineFixture::SetUp();
        engine = std::make_unique<CorvanePropertyEngine> (consoleTree(), *session, selectedDevice);
        closeConnection = closeColourSelector.connect ([this]
                                                       { ++closeCount; });
    }

    /** The owner drops its controls before calling this. */
    void TearDown() override
    {
        engine.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Plugs a Halvex (or the model given) whose console selects `channel`, switches it on and selects it. */
    UID selectConsole (int channel = 2, uint16_t productId = 48, uint32_t deviceClass = DeviceClass::halvex)
    {
        const auto key = plugConsole (productId, deviceClass, [channel] (juce::ValueTree& state)
                                      { state.getChildWithName ("SYSTEM").setProperty ("systemChannelSelected", channel, nullptr); });
        EXPECT_TRUE (switchOn (key));
        selectedDevice.set (key);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return engine->selectedChannel.get() == channel; }));
        return key;
    }

    /** Returns the session's CHANNEL node. */
    juce::ValueTree sessionChannel (int channel)
    {
        return getChildOfTypeAt (consoleTree().getRoot(), "CHANNEL", channel);
    }

    /** The console changes a channel property; waits until the session's tree holds it. */
    void consoleSetsChannel (int channel, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets ({"CHANNEL"}, channel, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
                                                               const auto held = sessionChannel (channel).getProperty (id);
                                                               return held == value || (value.isDouble() && std::isnan ((double)value) && std::isnan ((double)held)); }));
        testing_support::deliverPostedMessages();
    }
};
} // namespace source_processing_tests
