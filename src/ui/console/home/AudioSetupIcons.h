#pragma once

// The pictures of the audio set-up page: connectors, source symbols, input types, badges
// and the small button glyphs, held as SVG texts.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

enum class AudioSetupIcon
{
    connector1,
    connector2,
    connector3,
    connector4,
    usb1,
    usbChat,
    usb2,
    bluetooth,
    sounds,
    game,
    music,
    virtualA,
    virtualB,
    headset, // drawn in black; the pages recolour it
    microphone,
    instrument,
    line,
    wireless,
    badge1,
    badge2,
    badge3,
    badge4,
    gear,
    cross,
    picker,
    chain,
    warning
};

/** Returns a new drawable of the icon. */
std::unique_ptr<juce::Drawable> makeAudioSetupIcon (AudioSetupIcon icon);

/** Returns a new drawable of the headset with its black parts drawn white. */
std::unique_ptr<juce::Drawable> makeWhiteHeadset();
