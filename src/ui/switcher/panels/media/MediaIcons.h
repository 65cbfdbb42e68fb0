#pragma once

// The pictures of the media button editor and the media view, held in the program as SVG
// text (drawn in black unless said) and turned into drawables when a widget is built.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace MediaIcons
{
/** The icon, with every `from` replaced by `to`; none when it does not parse. */
std::unique_ptr<juce::Drawable> recoloured (std::unique_ptr<juce::Drawable> icon, juce::Colour from, juce::Colour to);

/** A film strip with a note, 26 x 17: the file row of the media editor. */
std::unique_ptr<juce::Drawable> makeMediaIcon();
/** A speaker with sound waves, 28 x 27: the media view of a sound. */
std::unique_ptr<juce::Drawable> makeAudioIcon();
/** Press mode "Toggle": a switch, 62 x 52. */
std::unique_ptr<juce::Drawable> makeToggleIcon();
/** Press mode "Hold": a pressed key, 20 x 19. */
std::unique_ptr<juce::Drawable> makeHoldIcon();
/** Press mode "1 Shot": a play mark with a one, 44 x 47. */
std::unique_ptr<juce::Drawable> makeOneShotIcon();
/** A loop, 31 x 15: "Loop On" and the video editor's "Loop". */
std::unique_ptr<juce::Drawable> makeLoopIcon();
/** The loop crossed by a bar, 59 x 52: "Loop Off". */
std::unique_ptr<juce::Drawable> makeLoopOffIcon();
/** A turning arrow, 17 x 14: "Replay". */
std::unique_ptr<juce::Drawable> makeReplayIcon();
/** A straight arrow through a bar, 26 x 18: "Continue" and the video editor's "Once". */
std::unique_ptr<juce::Drawable> makeContinueIcon();
} // namespace MediaIcons
