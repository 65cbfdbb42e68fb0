#pragma once

#include "switcher/ZantorOscRemoteControl.h"

#include <juce_core/juce_core.h>

/** Applies an audio mixer document received from the switcher to the remote control's
    model under the hold of its audio and auto-switching bridges: the model and its local
    observers take every value, and none of them is sent back. Returns the reader's result. */
bool applyReceivedAudioMixer (ZantorOscRemoteControl& remote, const juce::String& text);
