#pragma once

// The streaming console pages' own pictures, held as SVG texts: the stream and headphone
// marks of the faders and the table, the HDMI input, the link states, the table's on and
// off marks and the strips' setup glyph. The pictures shared with the other consoles'
// audio set-up (microphone, headset, wireless, pads, USB) come from its icon set.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

enum class QuelbyIcon
{
    stream,     // 24 x 18, white broadcast waves
    headphones, // 24 x 23, gradient fill
    hdmi,       // 27 x 11, white
    linked,     // 47 x 20, its links in 0xffdb950d
    unlinked,   // 57 x 20, its links in 0xffdb950d
    setup,      // 16 x 17, white
    onMark,     // 18 x 14, a check in #05FF00
    offMark     // 22 x 18, a muted speaker in #FF0000
};

/** Returns a new drawable of the icon. */
std::unique_ptr<juce::Drawable> makeQuelbyIcon (QuelbyIcon icon);

/** Returns a new drawable of input `stripIndex` (0 to 6: combo input, headset, wireless mic,
    sound pads, USB 1, HDMI, USB 2) drawn white; null for any other index. */
std::unique_ptr<juce::Drawable> makeQuelbyInputIcon (int stripIndex);
