#pragma once

// The pictures of a channel configuration page's top band: the source pictures, the
// input-type pictures and the input-number badges. All are white in their data, so the
// page can paint them in the source's colour.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ChanConfigIcons
{
/** Returns the picture of a non-combo source (7 to 15), null for any other. */
std::unique_ptr<juce::Drawable> makeSourcePicture (int source);
/** Returns the picture of an input type: 0 microphone, 1 guitar, 2 line in, 3 wireless; null otherwise. */
std::unique_ptr<juce::Drawable> makeInputTypePicture (int inputType);
/** Returns the badge of a combo source: discs 1 to 4 for 0 to 3, pills 1+2, 2+3, 3+4 for 4 to 6; null otherwise. */
std::unique_ptr<juce::Drawable> makeComboBadge (int source);
/** Returns the headset picture of the two-channel console's headset input. */
std::unique_ptr<juce::Drawable> makeHeadsetPicture();
} // namespace ChanConfigIcons
