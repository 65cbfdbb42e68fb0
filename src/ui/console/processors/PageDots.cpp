/*
 * Draws a row of channel dots and keeps the current one coloured. Three signals feed one stored
 * colour: a channel or source change looks it up in the sync tree, while a picked colour is taken
 * as it is. A new colour goes through setDotColour(), which repaints. The two subclasses differ in
 * the positions they paint and in how resized() spaces them; paint() uses the rectangles that
 * resized() left behind.
 */
#include "ui/console/processors/PageDots.h"

#include "sync/TdSyncChannel.h"
#include "sync/TdSyncInputSource.h"
#include "ui/common/AppColours.h"

PageDotsBase::PageDotsBase (SyncTree& tree, Property_Base<int>& channel, sigslot::signal<juce::Colour>& pickedColour,
                            sigslot::signal<int>& sourceChanged)
    : syncTree (tree)
    , channelIndex (channel)
    , dotColour (AppColours::get (2))
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    channelConnection = channelIndex.changed.connect ([this] (int c)
                                                      { showChannelColour (c); });
    sourceConnection = sourceChanged.connect ([this] (int c)
                                              { showChannelColour (c); });
    colourConnection = pickedColour.connect ([this] (juce::Colour c)
                                             { setDotColour (c); });
    // Built while a channel is open (the pop-up builds its editors when it first opens), the
    // dots take that channel's colour at once.
    showChannelColour (channelIndex.get());
}

void PageDotsBase::showChannelColour (int channel)
{
    // With no channel there is no record to read, so the dots keep their last colour and are not
    // repainted.
    if (channel == -1)
        return;
    TdSyncTypes::Channel record (syncTree, channel);
    TdSyncTypes::InputSource source (syncTree, (int)record.channelInputSource.get());
    setDotColour (source.inputColour.get());
}

void PageDotsBase::setDotColour (juce::Colour colour)
{
    dotColour = colour;
    repaint();
}

void PageDotsBase::paintDots (juce::Graphics& g, const std::array<juce::Rectangle<float>, 9>& dots, std::initializer_list<int> painted) const
{
    const auto current = channelIndex.get();
    // Five sevenths of red, green and blue, with the alpha kept: a red of 0.7 ends at 0.5 at the
    // dot's bottom edge.
    const auto shaded = juce::Colour::fromFloatRGBA (dotColour.getFloatRed() * 5.0f / 7.0f, dotColour.getFloatGreen() * 5.0f / 7.0f,
                                                     dotColour.getFloatBlue() * 5.0f / 7.0f, dotColour.getFloatAlpha());
    for (auto position : painted)
    {
        const auto& dot = dots[(size_t)position];
        if (position == current)
            g.setGradientFill (juce::ColourGradient::vertical (dotColour, dot.getY(), shaded, dot.getBottom()));
        else
            g.setGradientFill (AppColours::makeGradient (AppColours::getGradientColours (0), dot, false));
        g.fillEllipse (dot);
    }
}

void PageDotsHalvex::paint (juce::Graphics& g)
{
    paintDots (g, dots, {0, 1, 2, 3, 4, 5, 6, 7, 8});
}

void PageDotsHalvex::resized()
{
    const auto w = (float)getWidth(), h = (float)getHeight(), s = dotSize;
    // The first and last dots touch the edges: at w = 86 and s = 6 the step is 10 and the centres
    // run 3, 13, up to 83.
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i] = juce::Rectangle<float> (s, s).withCentre ({s / 2.0f + (float)i * (w - s) / 8.0f, h / 2.0f});
}

void PageDotsBrisko::paint (juce::Graphics& g)
{
    paintDots (g, dots, {0, 1, 2, 3, 6, 7, 8});
}

void PageDotsBrisko::resized()
{
    const auto w = (float)getWidth(), h = (float)getHeight(), s = dotSize;
    // The free width, cut to whole pixels, is split between both sides: at w = 96 and s = 6, e is
    // 21, margin 10.5 and step 11.5, so the centres run from 13.5 to 82.5.
    const auto e = (float)(int)(w * 0.22222221f);
    const auto margin = e / 2.0f;
    const auto step = (w - e - s) / 6.0f;
    static constexpr int slotOf[9] = {0, 1, 2, 3, -1, -1, 4, 5, 6};
    for (size_t i = 0; i < dots.size(); ++i)
        if (slotOf[i] >= 0) // positions 4 and 5 keep their place and are never painted
            dots[i] = juce::Rectangle<float> (s, s).withCentre ({margin + s / 2.0f + (float)slotOf[i] * step, h / 2.0f});
}
