#pragma once

// An emulated console plugged in, switched on and selected, with the property engine that
// follows it and the records the source setup pages read; the pages are built on them as the
// channel configuration pop-up builds them, showing the channel the console selects.

#include "core/CorvanePropertyEngine.h"
#include "ui/console/source/SourceSetupPage.h"

#include "ConsoleEngineFixture.h"
#include "support/MessageLoop.h"

#include <map>
#include <memory>
#include <vector>

namespace source_setup_tests
{
using Changes = std::vector<juce::String>;

/** What a test changes in the console's shaped state. */
struct ConsoleShape
{
    /** Channel to source (the shaped state puts source c on channel c). */
    std::map<int, int> channelSources;
    /** Source to microphone type. */
    std::map<int, int> microphoneTypes;
    /** Source to input mode. */
    std::map<int, int> inputModes;
    /** Source to transmitter serial. */
    std::map<int, juce::String> serials;
    /** The hosted USB device (the shaped state hosts 85, which no page knows). */
    int hostedDevice = 85;
    std::function<void (juce::ValueTree&)> extra;
};

inline std::function<void (juce::ValueTree&)> shaped (ConsoleShape shape, int selectedChannel)
{
    return [shape, selectedChannel] (juce::ValueTree& state)
    {
        state.getChildWithName ("SYSTEM").setProperty ("systemChannelSelected", selectedChannel, nullptr);
        state.getChildWithName ("SYSTEM").setProperty ("usbHostOnUsb2", shape.hostedDevice, nullptr);

        for (const auto& [channel, source] : shape.channelSources)
            getChildOfTypeAt (state, "CHANNEL", channel).setProperty ("channelInputSource", source, nullptr);

        for (const auto& [source, type] : shape.microphoneTypes)
            getChildOfTypeAt (state, "INPUTSOURCE", source).setProperty ("inputMicrophoneType", type, nullptr);

        for (const auto& [source, mode] : shape.inputModes)
            getChildOfTypeAt (state, "INPUTSOURCE", source).setProperty ("inputType", mode, nullptr);

        for (const auto& [source, serial] : shape.serials)
            getChildOfTypeAt (state, "INPUTSOURCE", source).setProperty ("inputWirelessSN", serial, nullptr);

        if (shape.extra)
            shape.extra (state);
    };
}

/** Edits transmitter `index` (0 or 1) of a state. */
inline juce::ValueTree transmitterOf (juce::ValueTree& state, int index)
{
    return getChildOfTypeAt (state.getChildWithName ("RADIO"), "RADIOTX", index);
}

struct SourceSetupRig : ConsoleEngineFixture
{
    Property_Base<UID> selectedDevice{UID{}};
    std::unique_ptr<CorvanePropertyEngine> engine;
    std::unique_ptr<TdSyncTypes::Radio> radio;
    std::unique_ptr<TdSyncTypes::Network> network;
    std::unique_ptr<TdSyncTypes::SoundPads> pads;
    std::unique_ptr<SyncProperty<int>> selectedBank;

    sigslot::signal<> closeColourSelector;
    sigslot::signal<juce::Colour> channelColourChanged;
    Property_Base<int> selectedChannel{-1};
    sigslot::signal<bool> showRequest;
    Property_Base<HalvexUIMode> uiMode{HalvexUIMode::Home};
    Property_Base<int> configTab{1};
    Property_Base<int> configButton{7};
    Property_Base<int> mixType{0};

    std::unique_ptr<SourceSetupBase> page;
    uint32_t deviceClass = DeviceClass::halvex;
    int closeCount = 0;
    std::vector<bool> showRequests;
    std::vector<juce::Colour> colours;
    std::vector<sigslot::scoped_connection> watches;

    void SetUp() override
    {
        ConsoleEngineFixture::SetUp();
        engine = std::make_unique<CorvanePropertyEngine> (consoleTree(), *session, selectedDevice);
        radio = std::make_unique<TdSyncTypes::Radio> (consoleTree());
        network = std::make_unique<TdSyncTypes::Network> (consoleTree());
        pads = std::make_unique<TdSyncTypes::SoundPads> (consoleTree());
        selectedBank = std::make_unique<SyncProperty<int>> (consoleTree(), SyncNodePath{"GUI"}, "selectedBank", 0);
        watches.emplace_back (closeColourSelector.connect ([this]
                                                           { ++closeCount; }));
        watches.emplace_back (showRequest.connect ([this] (bool shown)
                                                   { showRequests.push_back (shown); }));
        watches.emplace_back (channelColourChanged.connect ([this] (juce::Colour c)
                                                            { colours.push_back (c); }));
    }

    void TearDown() override
    {
        page.reset();
        watches.clear();
        selectedBank.reset();
        pads.reset();
        network.reset();
        radio.reset();
        engine.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Plugs a console of the model (48 Halvex, 79 Brisko, 85 Quelby) that selects `channel`,
        switches it on and selects it; the engine then follows that channel. */
    UID startConsole (int channel, ConsoleShape shape = {}, uint16_t productId = 48)
    {
        deviceClass = productId == 79 ? DeviceClass::brisko : productId == 85 ? DeviceClass::quelby
                                                                              : DeviceClass::halvex;
        const auto key = plugConsole (productId, deviceClass, shaped (std::move (shape), channel));
        EXPECT_TRUE (switchOn (key));
        selectedDevice.set (key);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return engine->selectedChannel.get() == channel; }));
        testing_support::deliverPostedMessages();
        return key;
    }

    SourceSetupContext pageContext()
    {
        return {consoleTree(), *radio, closeColourSelector, selectedChannel, channelColourChanged, *engine};
    }

    SourceSetupConsoleContext consoleContext()
    {
        return {engine->hostedMic.padOn, *pads, *selectedBank, *network, showRequest, uiMode, configTab, configButton, mixType};
    }

    /** Builds the page of the console's model on the pop-up's channel (the console's own by default). */
    void buildPage (int channel)
    {
        selectedChannel.set (channel);
        page = makeSourceSetupPage (deviceClass, pageContext(), consoleContext());
        ASSERT_NE (page, nullptr);
        page->setSize (700, 420);
    }

    /** Starts a console selecting `channel` and builds its page on that channel. */
    void startWith (int channel, ConsoleShape shape = {}, uint16_t productId = 48)
    {
        startConsole (channel, std::move (shape), productId);
        buildPage (channel);
    }

    SourceSetupHalvexBriskoShared& shared() { return dynamic_cast<SourceSetupHalvexBriskoShared&> (*page); }
    SourceSetupQuelby& quelby() { return dynamic_cast<SourceSetupQuelby&> (*page); }

    /** The console changes a value; waits until the session's tree holds it. */
    void consoleChanges (const SyncNodePath& path, int index, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets (path, index, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return sessionNode (path, index).getProperty (id) == value; }));
        testing_support::deliverPostedMessages();
    }

    /** Returns the session's node of a path and index (-1: the first of its type). */
    juce::ValueTree sessionNode (const SyncNodePath& path, int index)
    {
        auto node = consoleTree().getRoot();
        for (size_t i = 0; i < path.size() && node.isValid(); ++i)
            node = (i + 1 == path.size() && index >= 0) ? getChildOfTypeAt (node, path[i], index) : node.getChildWithName (path[i]);
        return node;
    }

    /** Clicks a button as a user does and lets the click's writes reach the console. */
    Changes click (juce::Button& button)
    {
        forgetReceivedChanges();
        button.triggerClick();
        testing_support::deliverPostedMessages();
        return receivedChanges();
    }
};

inline juce::String inputChange (int source, const juce::String& property, const juce::var& value)
{
    return "INPUTSOURCE[" + juce::String (source) + "]." + property + "=" + value.toString();
}

inline juce::String transmitterChange (int index, const juce::String& property, const juce::var& value)
{
    return "RADIO[0]/RADIOTX[" + juce::String (index) + "]." + property + "=" + value.toString();
}

inline juce::String radioChange (const juce::String& property, const juce::var& value)
{
    return "RADIO[0]." + property + "=" + value.toString();
}
} // namespace source_setup_tests
