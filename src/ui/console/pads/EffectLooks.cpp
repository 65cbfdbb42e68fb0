/*
 * Keeps one static table of icon, name and icon size, indexed by the effect's number;
 * makeEffectIcon reads it through getEffectLook and returns a new drawable that the caller owns.
 */
#include "ui/console/pads/EffectLooks.h"

#include "ui/console/processors/EffectArtwork.h"

const EffectLook& getEffectLook (EffectType effect)
{
    // In the order of EffectType.
    static const EffectLook looks[] = {{EffectArtwork::reverbIcon, "Reverb", 33.0f, 26.0f},
                                       {EffectArtwork::echoIcon, "Echo", 31.0f, 23.0f},
                                       {EffectArtwork::megaphoneIcon, "Megaphone", 24.0f, 21.0f},
                                       {EffectArtwork::robotIcon, "Robot", 27.0f, 29.0f},
                                       {EffectArtwork::disguiseIcon, "Disguise", 33.0f, 22.0f},
                                       {EffectArtwork::pitchIcon, "Pitch", 31.0f, 21.0f},
                                       {nullptr, "", 0.0f, 0.0f}};
    const auto n = (int)effect;
    // Entry 6 answers for `none` and for a number outside 0 to 5, so the reference is valid for
    // whatever is cast to the enum.
    return looks[n >= 0 && n < 6 ? n : 6];
}

std::unique_ptr<juce::Drawable> makeEffectIcon (EffectType effect)
{
    const auto& look = getEffectLook (effect);
    return look.svg != nullptr ? EffectArtwork::make (look.svg) : nullptr;
}
