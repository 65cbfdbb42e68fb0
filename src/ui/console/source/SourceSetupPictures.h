#pragma once

// The pictures of the source setup: the source displays' icons, the microphone types, the
// wireless transmitter models, the signal marks and the badges. Every call returns a new
// drawable the caller owns; raster pictures share their pixels between calls.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace source_setup_pictures
{
/** The white USB trident, 23 by 36 units. */
std::unique_ptr<juce::Drawable> makeUsbTrident();
/** The white Bluetooth rune. */
std::unique_ptr<juce::Drawable> makeBluetooth();
/** The headset, 142 by 171 units, drawn in black (the displays recolour it). */
std::unique_ptr<juce::Drawable> makeHeadset();
/** The microphone of the streaming console's combo input, 19 by 28 units, drawn in black. */
std::unique_ptr<juce::Drawable> makeMicrophone();
/** The instrument jack, 15 by 36 units, drawn in white (palette colour 1). */
std::unique_ptr<juce::Drawable> makeInstrumentJack();

/** The picture of a microphone type 0 to 10 (raster, in the stored proportions); null for
    any other value. */
std::unique_ptr<juce::Drawable> makeMicrophoneType (int type);

/** The generic transmitter: a black rounded square with a white logotype and dot, 155 by 155. */
std::unique_ptr<juce::Drawable> makeGenericTransmitter();
/** The picture of a wireless model as the console reports it: the generic transmitter for
    -1 and 5, the model's own picture for 0 to 3, null for 4 and any other value. */
std::unique_ptr<juce::Drawable> makeWirelessModel (int model);

/** The white signal mark of a strength step 0 to 3 (a dot, then one to three arcs), 66 by 49. */
std::unique_ptr<juce::Drawable> makeSignalMark (int step);
/** The remote-mute badge: a red disc with a dark crossed-out speaker, 82 by 82. */
std::unique_ptr<juce::Drawable> makeRemoteMuteBadge();

/** The hosted Belvix USB's raster picture, 116 by 116 pixels. */
std::unique_ptr<juce::Drawable> makeBelvixUsb();
} // namespace source_setup_pictures
