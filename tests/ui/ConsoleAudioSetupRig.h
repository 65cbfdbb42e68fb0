#pragma once

// An emulated four- or two-channel console plugged in and switched on, and the audio set-up
// page built on the session's tree as the console container builds it.

#include "ui/console/home/AudioSetupPanel.h"
#include "ui/console/home/InputSourceAssignment.h"

#include "ConsoleEngineFixture.h"
#include "support/MessageLoop.h"

#include <map>
#include <memory>

namespace console_audio_setup_tests
{
/** Channel index to source; channels not named carry no source. */
using ChannelSources = std::map<int, int>;

/** Returns a shape that puts the given sources on channels 0 to 8 and clears the rest;
    `colours` sets INPUTSOURCE colours (source to ARGB), `extra` edits the state further. */
inline std::function<void (juce::ValueTree&)> shapeWith (ChannelSources channelSources, std::map<int, juce::uint32> colours = {},
                                                         std::function<void (juce::ValueTree&)> extra = {})
{
    return [channelSources, colours, extra] (juce::ValueTree& state)
    {
        for (int c = 0; c < audioSetupChannels; ++c)
        {
            const auto it = channelSources.find (c);
            getChildOfTypeAt (state, "CHANNEL", c).setProperty ("channelInputSource", it == channelSources.end() ? -1 : it->second, nullptr);
        }

        for (int s = 0; s < audioSetupSources; ++s)
        {
            const auto it = colours.find (s);
            getChildOfTypeAt (state, "INPUTSOURCE", s).setProperty ("inputColour", juce::String::toHexString (it == colours.end() ? 0xff000000u : it->second), nullptr);
        }

        if (extra)
            extra (state);
    };
}

struct ConsoleAudioSetupRig : ConsoleEngineFixture
{
    Property_Base<bool> interfaceEnabled{true};
    sigslot::signal<int> openChannelConfig;
    std::unique_ptr<TdSyncTypes::Output> output;
    std::unique_ptr<AudioSetupPanel> page;
    uint32_t deviceClass = DeviceClass::halvex;

    void TearDown() override
    {
        page.reset();
        output.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Plugs a console of the model (48 Halvex, 79 Brisko) with the shape and switches it on. */
    void startConsole (uint16_t productId, std::function<void (juce::ValueTree&)> shape)
    {
        deviceClass = productId == 79 ? DeviceClass::brisko : DeviceClass::halvex;
        const auto key = plugConsole (productId, deviceClass, std::move (shape));
        ASSERT_TRUE (switchOn (key));
        output = std::make_unique<TdSyncTypes::Output> (consoleTree());
    }

    /** Builds the page of the console's class, sized like the page area. */
    void buildPage (int width = 1000, int height = 700)
    {
        page = makeAudioSetupPanel (deviceClass, consoleTree(), interfaceEnabled, *output, openChannelConfig);
        ASSERT_NE (page, nullptr);
        page->setSize (width, height);
    }

    /** Starts a Halvex with these sources and builds its page. */
    void startWith (ChannelSources sources, std::map<int, juce::uint32> colours = {}, uint16_t productId = 48)
    {
        startConsole (productId, shapeWith (std::move (sources), std::move (colours)));
        buildPage();
    }

    /** Returns the sources of channels 0 to 8 as the console holds them. */
    std::vector<int> consoleSources()
    {
        std::vector<int> result;
        for (int c = 0; c < audioSetupChannels; ++c)
            result.push_back ((int)consoleValue ({"CHANNEL"}, c, "channelInputSource"));
        return result;
    }

    /** Returns the console's colour of a source as ARGB. */
    juce::uint32 consoleColour (int source)
    {
        return (juce::uint32)consoleValue ({"INPUTSOURCE"}, source, "inputColour").toString().getHexValue32();
    }

    /** Returns what the session's tree holds for a channel's source. */
    int sessionSource (int channel)
    {
        return (int)getChildOfTypeAt (consoleTree().getRoot(), "CHANNEL", channel).getProperty ("channelInputSource");
    }

    /** Returns the session's node of a path and index (-1: the first of its type). */
    juce::ValueTree sessionNode (const SyncNodePath& path, int index)
    {
        auto node = consoleTree().getRoot();
        for (size_t i = 0; i < path.size() && node.isValid(); ++i)
            node = (i + 1 == path.size() && index >= 0) ? getChildOfTypeAt (node, path[i], index) : node.getChildWithName (path[i]);
        return node;
    }

    /** Waits until the console's change has reached the page's records. */
    void consoleSetsAndArrives (const SyncNodePath& path, int index, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets (path, index, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return sessionNode (path, index).getProperty (id) == value; }));
        testing_support::deliverPostedMessages();
    }
};
} // namespace console_audio_setup_tests
