#pragma once

#include <juce_core/juce_core.h>

namespace TdSyncTypes
{
/** The console's mix record. Its synchronised members belong to the console records; the
    level type is declared here because the property views of the sync layer convert it. */
struct Mix
{
    /** A console mix level together with its anchor, held in the tree as "level|anchor". */
    struct LevelWithAnchorT
    {
        float level = -1.0f;
        float anchor = -1.0f;

        /** Returns the float in slot 0 (level) or 1 (anchor); any other slot gives 0. */
        float getLevel (int slot) const noexcept;

        /** Reads a tree value: text without "|" gives the default, otherwise the numbers of
            the first two "|"-separated parts (a missing or unreadable part gives 0). */
        static LevelWithAnchorT fromVar (const juce::var& value);

        /** Returns the tree text: both floats widened to double in the framework's default decimal form, joined by "|". */
        juce::String toString() const;

        /** Returns the tree value (the text of toString). */
        juce::var toVar() const { return toString(); }

        /** Equal when both slots hold equal floats; a NaN equals nothing. */
        bool operator== (const LevelWithAnchorT&) const = default;
    };
};
} // namespace TdSyncTypes
