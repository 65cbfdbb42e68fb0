#pragma once

// The small square between two neighbouring combo input tiles of the audio set-up page: it
// shows whether the pair is linked into one stereo source. It only draws; the page listens
// to its clicks. Message thread only.

#include "ui/console/home/AudioSetupTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LinkButton final : public juce::Button
{
public:
    /** Shows pair `index` (0: inputs 1+2, 1: 2+3, 2: 3+4) of the page's link modes, which
        outlive it. It starts unlinked until the modes first change. */
    LinkButton (int index, Property_Base<LinkModes>& linkModes);

    /** Takes the look of this pair's entry: unlinked round, linked square and darker. */
    void onLinkModesChanged (const LinkModes& modes);

    /** Returns the fill colour and the corner radius it paints with. */
    juce::Colour getFillColour() const noexcept { return fillColour; }
    float getCornerRadius() const noexcept { return cornerRadius; }
    int getIndex() const noexcept { return index; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const int index;
    juce::Colour fillColour;
    float cornerRadius = 4.0f;
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection modesConnection;
};
