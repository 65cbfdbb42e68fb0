#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <variant>

namespace TdSyncEffects
{
/** A console's channel processing preset: a name and 52 slots of normalised parameter
    values and switches. The console keeps it as one text property of an FXPRESET node.

    Slots in order: depth, sparkle and punch for line, instrument and dynamic sources; the
    same three for the other sources; the advanced flag; then one slot per channel
    processing parameter (sonvar, compressor, de-esser, noise gate, equaliser, high-pass
    filter, panning). Each slot keeps the kind (bool or float) it has in the default, which
    decides how its part of the text is read. */
struct ChannelProcessingPreset
{
    using Slot = std::variant<bool, float>;
    static constexpr size_t numSlots = 52;

    /** The empty name and every slot at its default. */
    ChannelProcessingPreset();

    juce::String name;
    std::array<Slot, numSlots> slots;

    /** Returns the tree text: the name, then every slot, each after a "|"; switches as
        "1"/"0", numbers with six significant digits. */
    juce::String toText() const;
    /** Reads a tree text. One without "|" gives the default; slots without a part keep
        their defaults, parts beyond the last slot are ignored, and a part that does not
        start with a number reads as 0 (or false). */
    static ChannelProcessingPreset fromText (const juce::String& text);

    /** Returns the tree form (the text). */
    juce::var toVar() const { return toText(); }
    /** Reads the tree form. */
    static ChannelProcessingPreset fromVar (const juce::var& v) { return fromText (v.toString()); }

    /** Equal when the names match and every slot holds the same kind and value. */
    friend bool operator== (const ChannelProcessingPreset& a, const ChannelProcessingPreset& b)
    {
        return a.name == b.name && a.slots == b.slots;
    }
};
} // namespace TdSyncEffects
