#pragma once

// An emulated console with sound pads and pad effect sets, plugged in and switched on; the
// voice-effect editors are built on the session's tree as the effect chooser builds them.

#include "ui/console/processors/EchoEditor.h"
#include "ui/console/processors/MegaPhoneInterface.h"
#include "ui/console/processors/PitchShiftInterface.h"
#include "ui/console/processors/ReverbEditor.h"
#include "ui/console/processors/RobotInterface.h"
#include "ui/console/processors/VoiceDisguiseInterface.h"

#include "ConsoleEngineFixture.h"
#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace voice_effect_tests
{
using PadType = TdSyncTypes::Pad::PadTypeIds;

/** A pad of the shaped console: its index and type. */
struct PadDescription
{
    int index;
    PadType type;
};

/** Returns a shape that adds the pads (with every property a pad record reads) and, under
    PADEFFECTS, one complete effect set per key in `setKeys`, in that order; `edit` may
    change the state further (it gets the PADEFFECTS node). */
inline std::function<void (juce::ValueTree&)> shapeWithPads (std::vector<PadDescription> pads, std::vector<int> setKeys,
                                                             std::function<void (juce::ValueTree&)> edit = {})
{
    return [pads, setKeys, edit] (juce::ValueTree& state)
    {
        auto soundPads = state.getChildWithName ("SOUNDPADS");
        for (const auto& p : pads)
        {
            juce::ValueTree pad ("PAD");
            pad.setProperty ("padIdx", p.index, nullptr);
            pad.setProperty ("padType", (int)p.type, nullptr);
            soundPads.appendChild (pad, nullptr);
        }

        auto padEffects = state.getOrCreateChildWithName ("PADEFFECTS", nullptr);
        for (auto key : setKeys)
        {
            juce::ValueTree set ("EFFECTS_PARAMETERS");
            set.setProperty ("effectsIdx", key, nullptr);
            padEffects.appendChild (set, nullptr);
        }

        // Every property the records view gets its default on the console's side.
        emulators::ConsoleEmulator filler (state);
        {
            for (int i = 0; i < (int)pads.size(); ++i)
                TdSyncTypes::Pad pad (filler, {"SOUNDPADS", "PAD"}, i, pads[(size_t)i].index);
            for (int i = 0; i < (int)setKeys.size(); ++i)
                TdSyncEffects::EffectsParameters<0> set (filler, {"PADEFFECTS", "EFFECTS_PARAMETERS"}, i, setKeys[(size_t)i]);
        }
        state = filler.getRoot().createCopy();

        if (edit)
        {
            auto node = state.getChildWithName ("PADEFFECTS");
            edit (node);
        }
    };
}

/** The pads most tests use: 0 a sound pad, 1 and 2 effect pads (2 without a set), 3 a mixer
    pad, 5 an effect pad whose set is not the first child. */
inline std::vector<PadDescription> standardPads()
{
    return {{0, TdSyncTypes::Pad::soundPad}, {1, TdSyncTypes::Pad::effectPad}, {2, TdSyncTypes::Pad::effectPad}, {3, TdSyncTypes::Pad::mixerPad}, {5, TdSyncTypes::Pad::effectPad}};
}

/** One property change the console received, parsed from its log. */
struct Write
{
    juce::String node, property;
    double value;
};

struct VoiceEffectRig : ConsoleEngineFixture
{
    Property_Base<int> selectedPad{-1};
    std::unique_ptr<TdSyncTypes::SoundPads> pads;
    testing_support::HeadlessWindow window;

    void TearDown() override
    {
        window.removeAllChildren();
        window.removeFromDesktop();
        editors.clear();
        pads.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Plugs a Halvex shaped with the pads and sets and switches it on. */
    void startConsole (std::vector<PadDescription> padDescriptions = standardPads(), std::vector<int> setKeys = {1, 0, 5},
                       std::function<void (juce::ValueTree&)> edit = {})
    {
        const auto key = plugConsole (48, DeviceClass::halvex, shapeWithPads (std::move (padDescriptions), std::move (setKeys), std::move (edit)));
        ASSERT_TRUE (switchOn (key));
        pads = std::make_unique<TdSyncTypes::SoundPads> (consoleTree());
    }

    /** Builds a pad editor of type E on the rig's selection, sized as in the chooser. */
    template <typename E>
    E& makePadEditor()
    {
        auto editor = std::make_unique<E> (consoleTree(), selectedPad, *pads);
        editor->setSize (781, 244);
        auto& result = *editor;
        editors.push_back (std::move (editor));
        return result;
    }

    /** Builds the six pad editors. */
    void makeAllPadEditors()
    {
        makePadEditor<EchoInterface>();
        makePadEditor<ReverbInterface>();
        makePadEditor<MegaPhoneInterface>();
        makePadEditor<PitchShiftInterface>();
        makePadEditor<RobotInterface>();
        makePadEditor<VoiceDisguiseInterface>();
    }

    /** Puts a component in the rig's headless window so that it is showing and takes mouse events. */
    void show (juce::Component& c)
    {
        window.setBounds (0, 0, c.getWidth(), c.getHeight());
        window.addAndMakeVisible (c);
        if (!window.isOnDesktop())
            window.addToDesktop (0);
        window.setVisible (true);
    }

    /** Drags with the left button from the component's centre by (dx, dy) through the window's peer. */
    void drag (juce::Component& c, int dx, int dy)
    {
        const auto start = window.getLocalPoint (&c, c.getLocalBounds().getCentre());
        window.sendMouse (start, false);
        window.sendMouse (start, true);
        for (int step = 1; step <= 10; ++step)
            window.sendMouse (start + juce::Point<int> (dx * step / 10, dy * step / 10), true);
        window.sendMouse (start + juce::Point<int> (dx, dy), false);
    }

    /** The console's changes since the last call, parsed; ignores what is not a property set. */
    std::vector<Write> writes()
    {
        std::vector<Write> result;
        for (const auto& change : receivedChanges())
        {
            if (change.startsWithChar ('+') || change.startsWithChar ('-'))
                continue;
            const auto equals = change.indexOfChar ('=');
            const auto dot = change.substring (0, juce::jmax (0, equals)).lastIndexOfChar ('.');
            if (dot < 0 || equals < 0)
                continue;
            const auto value = change.substring (equals + 1);
            result.push_back ({change.substring (0, dot), change.substring (dot + 1, equals), value.getDoubleValue()});
        }
        return result;
    }

    /** Returns the property names of the writes, in order. */
    static std::vector<juce::String> namesOf (const std::vector<Write>& w)
    {
        std::vector<juce::String> names;
        for (const auto& x : w)
            names.push_back (x.property);
        return names;
    }

    /** The console changes a property of the effect set at `position` under PADEFFECTS; waits until the session holds it. */
    void consoleSetsEffect (int position, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets ({"PADEFFECTS", "EFFECTS_PARAMETERS"}, position, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
            const auto held = sessionEffect (position).getProperty (id);
            return held == value || (value.isDouble() && std::isnan ((double)value) && std::isnan ((double)held)); }));
        testing_support::deliverPostedMessages();
    }

    /** The console changes a pad's property; waits until the session holds it. */
    void consoleSetsPad (int position, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets ({"SOUNDPADS", "PAD"}, position, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return getChildOfTypeAt (consoleTree().getRoot().getChildWithName ("SOUNDPADS"), "PAD", position)
                                                                        .getProperty (id) == value; }));
        testing_support::deliverPostedMessages();
    }

    /** Returns the session's effect set node at `position` under PADEFFECTS. */
    juce::ValueTree sessionEffect (int position)
    {
        return getChildOfTypeAt (consoleTree().getRoot().getChildWithName ("PADEFFECTS"), "EFFECTS_PARAMETERS", position);
    }

    /** Returns a property of the console's effect set at `position`. */
    juce::var consoleEffect (int position, const juce::Identifier& id) const
    {
        return consoleValue ({"PADEFFECTS", "EFFECTS_PARAMETERS"}, position, id);
    }

    std::vector<std::unique_ptr<VoiceEffectEditor>> editors;
};

/** Clicks a button the way a user's click ends, and lets posted calls run. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    // The click arrives as a message: wait until it did, whatever the load.
    EXPECT_TRUE (testing_support::deliverPostedMessages());
}
} // namespace voice_effect_tests
