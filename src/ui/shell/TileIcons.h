#pragma once

// The small drawings of the sidebar's tiles: storage media, the update badge, the console
// pictures and volume icons, the gear, the battery and the footer's chevron. Each returns a
// new drawable whose bounds are its whole view box.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace TileIcons
{
/** A USB drive with gradient fills (view box 32 x 38). */
std::unique_ptr<juce::Drawable> makeUsbStorage();
/** A microSD card (58 x 43). */
std::unique_ptr<juce::Drawable> makeMicroSd();
/** The update badge: a white rectangle under a red (#FF0000) tag (39 x 23). */
std::unique_ptr<juce::Drawable> makeUpdateBadge();
/** The red of the update badge, which the receiver form replaces by orange. */
inline const juce::Colour updateBadgeRed{0xffff0000u};

/** The four-channel console (55 x 49) and the streaming console (64 x 64). */
std::unique_ptr<juce::Drawable> makeMixingConsolePicture();
std::unique_ptr<juce::Drawable> makeStreamingConsolePicture();
/** The icon of a console volume: the internal memory for index 0 (12 x 17), a card for
    the others (12 x 15). */
std::unique_ptr<juce::Drawable> makeVolumeIcon (int volumeIndex);

/** A white gear (16 x 17). */
std::unique_ptr<juce::Drawable> makeGear();
/** A black battery outline (24 x 14) and its green fill (18 x 10, #65C979). */
std::unique_ptr<juce::Drawable> makeBatteryOutline();
std::unique_ptr<juce::Drawable> makeBatteryFill();
/** A black chevron pointing right (8 x 14). */
std::unique_ptr<juce::Drawable> makeChevron();
} // namespace TileIcons
