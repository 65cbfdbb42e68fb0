#pragma once

// The channel processor chain view on an emulated console, built as the channel
// configuration pop-up builds it: on the property engine's groups for the console's
// selected channel, which the channel bridge keeps on the console's CHANNEL node.

#include "core/CorvanePropertyEngine.h"
#include "ui/console/processors/ChannelProcessorComp.h"

#include "VoiceEffectRig.h"

#include <functional>
#include <memory>

namespace chain_view_tests
{
using namespace voice_effect_tests;

struct ChainViewRig : VoiceEffectRig
{
    Property_Base<UID> selectedDevice{UID{}};
    std::unique_ptr<CorvanePropertyEngine> engine;
    Property_Base<int> popupChannel{-1};
    Property_Base<ChannelProcessorType> processor{highPassProcessor};
    sigslot::signal<> dismiss;
    int dismissCount = 0;
    sigslot::scoped_connection dismissConnection;
    std::unique_ptr<ChannelProcessorComp> view;
    int channel = 2;
    /** The console's channel whose processing a microphone with processing of its own on the USB 2 port uses. */
    static constexpr int hostedChannel = 9;

    void SetUp() override
    {
        VoiceEffectRig::SetUp();
        engine = std::make_unique<CorvanePropertyEngine> (consoleTree(), *session, selectedDevice);
        dismissConnection = dismiss.connect ([this]
                                             { ++dismissCount; });
    }

    void TearDown() override
    {
        window.removeAllChildren();
        view.reset();
        engine.reset();
        VoiceEffectRig::TearDown();
    }

    /** Returns a state edit that switches every processor of `c` on. */
    static std::function<void (juce::ValueTree&)> allProcessorsOn (int c, std::function<void (juce::ValueTree&)> more = {})
    {
        return [c, more] (juce::ValueTree& state)
        {
            auto node = getChildOfTypeAt (state, "CHANNEL", c);
            for (const char* id : {"hpfOn", "deesserOn", "noiseGateOn", "compressorOn", "eqOn", "eqLowOn", "eqMidOn", "eqHighOn", "sonvarOn", "channelPanOn"})
                node.setProperty (id, true, nullptr);
            if (more)
                more (state);
        };
    }

    /** Plugs and selects a Halvex after `shape` edited its state; the console and the pop-up show `channel`. */
    void selectConsole (std::function<void (juce::ValueTree&)> shape)
    {
        const auto key = plugConsole (48, DeviceClass::halvex, [this, shape] (juce::ValueTree& state)
                                      {
                                          state.getChildWithName ("SYSTEM").setProperty ("systemChannelSelected", channel, nullptr);
                                          if (shape)
                                              shape (state); });
        ASSERT_TRUE (switchOn (key));
        selectedDevice.set (key);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return engine->selectedChannel.get() == channel; }));
        popupChannel.set (channel);
        testing_support::deliverPostedMessages();
    }

    /** Builds the view as the pop-up does (760 x 335) and shows it in the rig's window. */
    ChannelProcessorComp& buildView()
    {
        auto& e = *engine;
        view = std::make_unique<ChannelProcessorComp> (processor, consoleTree(), popupChannel, dismiss, e.deesser, e.hpf, e.eq, e.pan, e.stereoSource,
                                                       e.processing, e.eqModes, e.hostedDeviceType, e.sourceIsUsb2Main);
        view->setSize (760, 335);
        show (*view);
        return *view;
    }

    /** The console changes a property of the rig's channel (or of channel `at`); waits until the session holds it. */
    void consoleSetsChannel (const juce::Identifier& id, const juce::var& value, int at = -1)
    {
        const int c = at < 0 ? channel : at;
        consoleSets ({"CHANNEL"}, c, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return getChildOfTypeAt (consoleTree().getRoot(), "CHANNEL", c).getProperty (id) == value; }));
        testing_support::deliverPostedMessages();
    }

    /** The console changes a SYSTEM property; waits until the session holds it. */
    void consoleSetsSystem (const juce::Identifier& id, const juce::var& value)
    {
        consoleSets ({"SYSTEM"}, -1, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return consoleTree().getRoot().getChildWithName ("SYSTEM").getProperty (id) == value; }));
        testing_support::deliverPostedMessages();
    }

    /** Returns the console's value of a property of the rig's channel. */
    double consoleChannel (const juce::Identifier& id) { return (double)consoleValue ({"CHANNEL"}, channel, id); }

    /** Returns where a rotary's knob is, in its own coordinates (its labels take mouse presses). */
    static juce::Point<int> knobCentre (const ParameterRotary& r)
    {
        const int side = juce::jmin (r.getWidth(), r.getHeight());
        return r.getLabelLayout() == ParameterRotary::labelsRight ? juce::Point<int> (side / 2, r.getHeight() / 2)
                                                                  : juce::Point<int> (r.getWidth() / 2, side / 2);
    }

    /** Presses at `local` of `c`, moves by (dx, dy) in ten steps and releases, through the window's peer. */
    void dragFrom (juce::Component& c, juce::Point<int> local, int dx, int dy, bool release = true)
    {
        const auto start = window.getLocalPoint (&c, local);
        window.sendMouse (start, false);
        window.sendMouse (start, true);
        for (int step = 1; step <= 10; ++step)
            window.sendMouse (start + juce::Point<int> (dx * step / 10, dy * step / 10), true);
        if (release)
            window.sendMouse (start + juce::Point<int> (dx, dy), false);
        testing_support::deliverPostedMessages();
    }

    /** Turns a rotary's knob up by dragging it `dy` pixels upward. */
    void turnUp (ParameterRotary& r, int dy = 100) { dragFrom (r, knobCentre (r), 0, -dy); }
};
} // namespace chain_view_tests
