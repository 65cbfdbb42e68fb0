#include "switcher/ZantorReceivedAudioMixer.h"

bool applyReceivedAudioMixer (ZantorOscRemoteControl& remote, const juce::String& text)
{
    // The reader also resets the audio state when it cannot read a document; held, that
    // reset stays local instead of switching the device's sources off.
    const auto held = remote.audioHold.hold();
    return ZantorInfo::loadAudioMixerXml (remote, text);
}
