#pragma once

// The voice effect of an effect pad that the effect chooser edits; `none` closes it.

enum class EffectType : int
{
    reverb = 0,
    echo = 1,
    megaphone = 2,
    robot = 3,
    disguise = 4,
    pitch = 5,
    none = 6
};
