#pragma once

// The console configuration's output pages built on an emulated, switched-on console as the
// configuration panel builds them: the application properties they are handed, and the
// panel's confirmation signals recorded.

#include "devices/console/TdSyncOutput.h"

#include "ConsoleAudioSetupRig.h"

#include <functional>
#include <utility>
#include <vector>

namespace output_pages_tests
{
using console_audio_setup_tests::ChannelSources;
using console_audio_setup_tests::shapeWith;
using Changes = std::vector<juce::String>;

struct OutputPagesRig : console_audio_setup_tests::ConsoleAudioSetupRig
{
    Property_Base<UID> selectedDevice{UID{-1, 0}};
    Property_Base<int> selectedMix{0};
    Property_Base<bool> mainViewAccessible{true};
    Property_Base<std::pair<UID, bool>> reconnectSelection{std::pair<UID, bool>{UID{-1, 0}, false}};
    sigslot::signal<std::function<void()>> applyRequest;
    sigslot::signal<juce::String> applyPrompt;
    std::vector<std::function<void()>> requestedActions;
    juce::StringArray prompts;
    std::vector<sigslot::scoped_connection> recorders;
    UID consoleKey;

    void SetUp() override
    {
        ConsoleAudioSetupRig::SetUp();
        recorders.emplace_back (applyRequest.connect ([this] (std::function<void()> action)
                                                      { requestedActions.push_back (std::move (action)); }));
        recorders.emplace_back (applyPrompt.connect ([this] (juce::String text)
                                                     { prompts.add (text); }));
    }

    void TearDown() override
    {
        recorders.clear();
        requestedActions.clear();
        prompts.clear();
        reconnectSelection.set ({UID{-1, 0}, false});
        selectedDevice.set (UID{-1, 0});
        selectedMix.set (0);
        ConsoleAudioSetupRig::TearDown();
    }

    /** Plugs a console of the model with the shape, switches it on and selects it. */
    void startSelected (uint16_t productId, std::function<void (juce::ValueTree&)> shape = {})
    {
        deviceClass = productId == 79 ? DeviceClass::brisko : DeviceClass::halvex;
        consoleKey = plugConsole (productId, deviceClass, std::move (shape));
        ASSERT_TRUE (switchOn (consoleKey));
        output = std::make_unique<TdSyncTypes::Output> (consoleTree());
        selectedDevice.set (consoleKey);
    }

    /** Clicks as the framework does (the click arrives as a message), then lets writes go. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        testing_support::deliverPostedMessages();
    }

    /** Returns the changes the console received that name `id`. */
    Changes receivedChangesOf (const juce::String& id)
    {
        Changes result;
        for (const auto& change : receivedChanges())
            if (change.contains ("." + id + "="))
                result.push_back (change);
        return result;
    }
};
} // namespace output_pages_tests
