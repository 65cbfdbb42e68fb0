#pragma once

// The small drawings of the firmware update window, held in the program as SVG texts: the
// USB plug of a device that must be plugged in, the wireless symbol of a transmitter seen
// through its receiver, the warning triangle and the picture of the wireless warning, and
// the picture of a video switcher.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace FirmwareUpdateArt
{
/** 11 x 35: a black USB plug under a green upward arrow. */
std::unique_ptr<juce::Drawable> makeUsbIcon();
/** 66 x 49: a black wireless-signal symbol. */
std::unique_ptr<juce::Drawable> makeWirelessIcon();
/** 59 x 52: a yellow rounded warning triangle with a black exclamation mark. */
std::unique_ptr<juce::Drawable> makeWarningIcon();
/** 446 x 129: a receiver and its transmitters, for the top of the wireless warning. */
std::unique_ptr<juce::Drawable> makeWirelessWarningPicture();
/** 60 x 40: a video switcher seen from the front. */
std::unique_ptr<juce::Drawable> makeSwitcherPicture();
} // namespace FirmwareUpdateArt
