#pragma once

// What the switcher's audio pages need of the mixer's source buttons: a source's channel
// count and the button that shows a source in a mix's colour.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Returns 1 for the mono sources (0, 1, 3, 4, 7, 8, 10, 11, 13, 14, 16, 17), 2 for the other
    sources up to 25 (stereo or a linked pair), 0 for 26, 27, anything above and below 0. */
int audioSourceChannelCount (int sourceType);

/** Returns the colour of a mix (ZantorInfo::MixType; 12 is black); the hosted mixes' colour
    for a mix the table lacks. */
juce::Colour zantorMixColour (int mix);

/** Shows an audio source: its short name on a disc of the colour. */
class ZantorAudioSourceButton : public juce::Component
{
public:
    ZantorAudioSourceButton();
    ~ZantorAudioSourceButton() override;

    Property_Base<ZantorInfo::AudioSourceType> sourceType{ZantorInfo::AudioSourceType (27)};
    Property_Base<juce::Colour> colour{juce::Colour (0xFF1FD6EF)};

    /** The short caption of a source index ("C1", "W2", "H3", ...); empty for none. */
    static juce::String captionOf (int sourceType);

    void paint (juce::Graphics&) override;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorAudioSourceButton)
};
