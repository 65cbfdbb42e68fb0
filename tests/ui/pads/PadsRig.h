#pragma once

// The pads editor's pieces on an emulated Halvex: its pads shaped as a test needs them, the
// selection property the pages follow, and pixel and mouse helpers.

#include "../VoiceEffectRig.h"

#include <functional>
#include <vector>

namespace pads_rig
{
using namespace voice_effect_tests;

/** Returns a shape that adds bare PAD nodes (only "padIdx" and "padType") after `pads`' full ones. */
inline std::function<void (juce::ValueTree&)> shapeWithBarePads (std::vector<PadDescription> pads, std::vector<PadDescription> bare,
                                                                 std::vector<int> setKeys = {})
{
    auto full = shapeWithPads (std::move (pads), std::move (setKeys));
    return [full, bare] (juce::ValueTree& state)
    {
        full (state);
        auto soundPads = state.getChildWithName ("SOUNDPADS");
        for (const auto& p : bare)
        {
            juce::ValueTree pad ("PAD");
            pad.setProperty ("padIdx", p.index, nullptr);
            pad.setProperty ("padType", (int)p.type, nullptr);
            soundPads.appendChild (pad, nullptr);
        }
    };
}

struct PadsRig : VoiceEffectRig
{
    /** Plugs a console (a Halvex unless told) with full pads and bare ones, switches it on
        and builds the pad records. */
    void startWithPads (std::vector<PadDescription> full, std::vector<PadDescription> bare = {}, uint16_t productId = 48,
                        uint32_t deviceClass = DeviceClass::halvex)
    {
        const auto key = plugConsole (productId, deviceClass, shapeWithBarePads (std::move (full), std::move (bare), effectSetKeys));
        consoleKey = key;
        ASSERT_TRUE (switchOn (key));
        pads = std::make_unique<TdSyncTypes::SoundPads> (consoleTree());
    }

    /** Returns the position of the pad with this index among the console's PAD nodes. */
    int positionOf (int padIndex)
    {
        const auto soundPads = consoleTree().getRoot().getChildWithName ("SOUNDPADS");
        int position = 0;
        for (int i = 0; i < soundPads.getNumChildren(); ++i)
        {
            const auto child = soundPads.getChild (i);
            if (!child.hasType ("PAD"))
                continue;
            if ((int)child.getProperty ("padIdx", -1) == padIndex)
                return position;
            ++position;
        }
        return -1;
    }

    /** The console changes a property of the pad with this index. */
    void consoleSetsPadOf (int padIndex, const juce::Identifier& id, const juce::var& value)
    {
        consoleSetsPad (positionOf (padIndex), id, value);
    }

    /** Returns the console's value of a pad's property. */
    juce::var consolePad (int padIndex, const juce::Identifier& id)
    {
        return consoleValue ({"SOUNDPADS", "PAD"}, positionOf (padIndex), id);
    }

    UID consoleKey;
    /** The pads whose effect sets the console holds (under PADEFFECTS, in this order). */
    std::vector<int> effectSetKeys;
};

/** Returns the colour of one pixel of a component drawn alone. */
inline juce::Colour pixelOf (juce::Component& c, int x, int y)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (x, y);
}

/** Returns true when two colours differ by at most `tolerance` in every channel. */
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}
} // namespace pads_rig
