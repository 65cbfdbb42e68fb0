#pragma once

// An emulated streaming console plugged in and switched on, with its mix levels, links and
// active preset shaped per test, and the audio setup page or a single input strip built on
// the session's tree as the console container builds them. The custom mixes file lives in
// a folder of the test's own.

#include "ui/console/quelby/QuelbyAudioSetup.h"

#include "ConsoleEngineFixture.h"
#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"
#include "support/TempDirectory.h"

#include <array>
#include <memory>

namespace quelby_audio_tests
{
/** One input's levels and link as the console holds them. */
struct InputLevels
{
    float stream = 0.5f;
    float headphone = 0.5f;
    bool link = true;
};

using Inputs = std::array<InputLevels, quelbyStripCount>;

/** Every input at 0.5, linked. */
inline Inputs evenInputs()
{
    return {};
}

/** Returns the MIX node index of a strip's headphone send. */
inline int mixNodeOf (int strip)
{
    return quelbyStripInfo (strip).source * 10;
}

struct QuelbyAudioRig : ConsoleEngineFixture
{
    Property_Base<bool> interfaceEnabled{true};
    sigslot::signal<int> openChannelConfig;
    testing_support::TempDirectory mixes{"corvane-quelby-mixes"};
    std::unique_ptr<TdSyncTypes::QuelbyStreamMix> streamMix;
    std::unique_ptr<QuelbyAudioSetup> page;
    testing_support::HeadlessWindow window;

    void TearDown() override
    {
        window.removeFromDesktop();
        window.removeAllChildren();
        page.reset();
        streamMix.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Plugs a streaming console (56 or 85) holding these levels, preset and microphone
        input, and switches it on. */
    void startConsole (const Inputs& inputs, int preset = 0, int channelSelected = 0, uint16_t productId = 56)
    {
        const auto key = plugConsole (productId, DeviceClass::quelby, [=] (juce::ValueTree& state)
                                      {
            for (int s = 0; s < 16; ++s)
                getChildOfTypeAt (state, "INPUTSOURCE", s).setProperty ("inputColour", "ff000000", nullptr);
            for (int m = 0; m < 160; ++m)
            {
                auto mix = getChildOfTypeAt (state, "MIX", m);
                for (const char* flag : {"mixLink", "mixMute", "mixDisabled"})
                    mix.setProperty (flag, false, nullptr);
            }
            for (int i = 0; i < 16; ++i)
                appendChild (state, "QUELBYSTREAMMIX").setProperty ("streammixmixLevel", i < quelbyStripCount ? inputs[(size_t)i].stream : 0.0f, nullptr);
            for (int i = 0; i < quelbyStripCount; ++i)
            {
                auto mix = getChildOfTypeAt (state, "MIX", mixNodeOf (i));
                mix.setProperty ("mixLevelWithAnchor", TdSyncTypes::Mix::LevelWithAnchorT{inputs[(size_t)i].headphone, 0.25f}.toVar(), nullptr);
                mix.setProperty ("mixLink", inputs[(size_t)i].link, nullptr);
            }
            appendChild (state, "AUDIO").setProperty ("activeQuelbyMixPreset", preset, nullptr);
            state.getChildWithName ("SYSTEM").setProperty ("systemChannelSelected", channelSelected, nullptr); });
        ASSERT_TRUE (switchOn (key));
        streamMix = std::make_unique<TdSyncTypes::QuelbyStreamMix> (consoleTree());
        testing_support::deliverPostedMessages();
    }

    /** Builds the page, sized like the page area. */
    void buildPage (int width = 1000, int height = 700)
    {
        page = std::make_unique<QuelbyAudioSetup> (consoleTree(), openChannelConfig, *streamMix, interfaceEnabled, mixes.dir);
        page->setSize (width, height);
    }

    /** Puts the page in a desktop window so that mouse events go through the framework's dispatch. */
    void showInWindow (juce::Component& content)
    {
        window.setBounds (0, 0, content.getWidth(), content.getHeight());
        window.addAndMakeVisible (content);
        window.setVisible (true);
        window.addToDesktop (0);
    }

    // ---- The console's side ----

    float consoleStream (int strip) { return (float)consoleValue ({"QUELBYSTREAMMIX"}, strip, "streammixmixLevel"); }
    float consoleHeadphone (int strip)
    {
        return TdSyncTypes::Mix::LevelWithAnchorT::fromVar (consoleValue ({"MIX"}, mixNodeOf (strip), "mixLevelWithAnchor")).level;
    }
    float consoleAnchor (int strip)
    {
        return TdSyncTypes::Mix::LevelWithAnchorT::fromVar (consoleValue ({"MIX"}, mixNodeOf (strip), "mixLevelWithAnchor")).anchor;
    }
    bool consoleLink (int strip) { return (bool)consoleValue ({"MIX"}, mixNodeOf (strip), "mixLink"); }
    int consolePreset() { return (int)consoleValue ({"AUDIO"}, -1, "activeQuelbyMixPreset"); }

    /** The console changes a value and the session's tree has it when this returns. */
    void consoleChanges (const SyncNodePath& path, int index, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets (path, index, id, value);
        auto arrived = [&]
        {
            auto node = consoleTree().getRoot();
            for (size_t i = 0; i < path.size() && node.isValid(); ++i)
                node = (i + 1 == path.size() && index >= 0) ? getChildOfTypeAt (node, path[i], index) : node.getChildWithName (path[i]);
            return node.getProperty (id) == value;
        };
        EXPECT_TRUE (testing_support::runMessageLoopUntil (arrived));
        testing_support::deliverPostedMessages();
    }

    void consoleSetsStream (int strip, float level) { consoleChanges ({"QUELBYSTREAMMIX"}, strip, "streammixmixLevel", level); }
    void consoleSetsHeadphone (int strip, float level)
    {
        consoleChanges ({"MIX"}, mixNodeOf (strip), "mixLevelWithAnchor", TdSyncTypes::Mix::LevelWithAnchorT{level, 0.25f}.toVar());
    }

    /** Clicks a button as the framework does (the click arrives as a message). */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        testing_support::deliverPostedMessages();
    }

    /** Drags a fader's thumb by `dy` pixels (negative: up) through the window's peer, with
        `mods` (such as Ctrl) held at the release. The fader must be in the window. */
    void drag (QuelbyFader& fader, int dy, juce::ModifierKeys releaseMods = {})
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        auto& slider = fader.getSlider();
        const auto start = window.getLocalPoint (&slider, slider.getLocalBounds().getCentre()).toFloat();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        auto t = juce::Time::currentTimeMillis();
        const auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, t += 20);
        };
        send (start, {});
        send (start, left);
        send (start + juce::Point<float> (0.0f, (float)dy / 2), left);
        send (start + juce::Point<float> (0.0f, (float)dy), left);
        // The system's peer updates the keyboard modifiers before it hands the event on.
        juce::ModifierKeys::currentModifiers = releaseMods.withoutMouseButtons();
        send (start + juce::Point<float> (0.0f, (float)dy), releaseMods.withoutMouseButtons());
        juce::ModifierKeys::currentModifiers = {};
        testing_support::deliverPostedMessages();
    }
};
} // namespace quelby_audio_tests
