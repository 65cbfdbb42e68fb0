/*
 * Collects the artwork texts in one array, so that a test can loop over them without naming each.
 */
#pragma once

// Every text of the effect artwork, for the tests that go through all of them.

#include "ui/console/processors/EffectArtwork.h"

#include <array>

namespace effect_artwork_texts
{
// The size is fixed: a text too many does not compile, but one too few leaves a null pointer at
// the end, so change the number together with the list.
inline std::array<const char*, 25> all()
{
    return {EffectArtwork::echoTitle, EffectArtwork::switchBase, EffectArtwork::echoLeverOn, EffectArtwork::echoLeverOff,
            EffectArtwork::reverbTitle, EffectArtwork::megaphonePicture, EffectArtwork::megaphoneTitle,
            EffectArtwork::pitchTitle, EffectArtwork::robotTitle, EffectArtwork::littleRobot, EffectArtwork::mediumRobot,
            EffectArtwork::bigRobot, EffectArtwork::robotMarkOn, EffectArtwork::robotMarkOff, EffectArtwork::robotLeverOn,
            EffectArtwork::robotLeverOff, EffectArtwork::disguiseDisc, EffectArtwork::disguisePicture,
            EffectArtwork::disguiseTitle, EffectArtwork::reverbIcon, EffectArtwork::echoIcon, EffectArtwork::megaphoneIcon,
            EffectArtwork::robotIcon, EffectArtwork::disguiseIcon, EffectArtwork::pitchIcon};
}
} // namespace effect_artwork_texts
