#pragma once

// The icons of the wireless pages, drawn in black or in the palette's grey and recoloured
// where they are used.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace WirelessIcons
{
/** The icons by role; each comment gives the artwork's size. */
enum class Icon
{
    merged,            ///< 36 x 12, one bar in grey 0xff767676
    split,             ///< 36 x 17, two bars in grey 0xff767676
    batteryOutline,    ///< 36 x 21, grey 0xff848484
    batteryFill,       ///< 26 x 15, green 0xff65c979
    power,             ///< 15 x 17, white
    clock,             ///< 12 x 14, black
    levelLow,          ///< 27 x 18, first segment grey 0xff848484
    levelMid,          ///< 27 x 18, two segments
    levelHigh,         ///< 27 x 18, three segments
    sun,               ///< 20 x 20, grey 0xff848484
    recordOff,         ///< 24 x 23, a crossed-out record symbol in grey
    recordOn,          ///< 24 x 24, a record dot in grey 0xff848484
    padOff,            ///< 24 x 23, black
    padOn,             ///< 24 x 23, black
    gainCoarse,        ///< 30 x 10, black
    gainFine,          ///< 32 x 10, black
    gainCamera,        ///< 23 x 18, black
    triangleDown,      ///< 8 x 6, grey 0xff767676
    safety,            ///< 14 x 17, black
    backlight,         ///< 20 x 20, as drawn
    prohibited,        ///< 202 x 201, black
    flag,              ///< 15 x 19, black
    micMuted,          ///< 14 x 20, white
    disc,              ///< 24 x 24, grey 0xff848484
    trash,             ///< 12 x 12, black
    overwrite,         ///< 14 x 14, black
    minus,             ///< 492 x 492, black
    plus,              ///< 492 x 492, black
    gainwiseAuto,      ///< 21 x 21, black: the automatic Gainwise mode
    gainwiseDynamic,   ///< 21 x 21, black: the dynamic Gainwise mode
    gainwiseOff,       ///< 21 x 21, black: Gainwise off (manual gain)
    info,              ///< 11 x 11, black: the information mark of explainer links
    ostrelMic,         ///< 94 x 96, black: the receiver's built-in microphone
    ostrelReceiver,    ///< 45 x 20, grey: the Ostrel receiver
    ostrelTransmitter, ///< 44 x 20, grey: the Ostrel transmitter
    transmitter1,      ///< 44 x 20, grey: a transmitter marked 1
    transmitter2,      ///< 44 x 20, grey: a transmitter marked 2
    link,              ///< 21 x 15, grey: two linked rings
    alert,             ///< 56 x 47, a yellow warning triangle with an exclamation mark
    noiseReduction,    ///< 20 x 20, black
    lumeoReceiver,     ///< 116 x 528, the Lumeo receiver's picture
    lumeoTransmitter,  ///< 388 x 740, the Lumeo transmitter's picture
    headsetGraphic,    ///< 81 x 21, grey 0xff848484: a headset on its cable
    safetyRouting,     ///< 36 x 22, grey 0xff767676: a full bar over a thin one
    timecodeRouting,   ///< 16 x 18, grey 0xff767676: a clock face on a bar
    headphoneMode,     ///< 21 x 21, green 0xff61ff00: headphones
    headsetMode,       ///< 20 x 24, blue 0xff0094ff: a headset with its microphone
    plug,              ///< 14 x 20, black: a jack plug
    timer,             ///< 21 x 20, black: a stopwatch
    hpfOff,            ///< 19 x 8, grey 0xff666666: a slash
    hpf75,             ///< 20 x 13, grey 0xff666666: reads 75
    hpf150,            ///< 36 x 20, grey 0xff666666: reads 150
    timecodeReset      ///< 12 x 14, black: two circular arrows
};

/** Returns a new drawable of the icon. */
std::unique_ptr<juce::Drawable> make (Icon icon);

/** Returns a new drawable of the icon with one colour replaced by another. */
std::unique_ptr<juce::Drawable> makeRecoloured (Icon icon, juce::Colour from, juce::Colour to);
} // namespace WirelessIcons
