#pragma once

// The row of page dots under the channel configuration pop-up: one dot per channel position
// of the console, the configured channel's dot in its input source's colour. Display only.
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class PageDotsBase : public juce::Component
{
public:
    /** Follows the pop-up's channel, its source changes and its colour picker; none is owned. */
    PageDotsBase (SyncTree& syncTree, Property_Base<int>& channelIndex, sigslot::signal<juce::Colour>& pickedColour,
                  sigslot::signal<int>& sourceChanged);

    /** Takes the colour of the channel's input source; -1 changes nothing. */
    void showChannelColour (int channel);

    /** Sets the current dot's colour and repaints. */
    void setDotColour (juce::Colour colour);

    /** Returns the current dot's colour. */
    juce::Colour getDotColour() const noexcept { return dotColour; }

    SyncTree& syncTree;
    Property_Base<int>& channelIndex;
    float dotSize = 6.0f;

protected:
    /** Paints the dots of the given positions: the current one in the dot colour, shaded. */
    void paintDots (juce::Graphics&, const std::array<juce::Rectangle<float>, 9>& dots, std::initializer_list<int> painted) const;

private:
    juce::Colour dotColour;
    sigslot::scoped_connection channelConnection, sourceConnection, colourConnection;
};

/** The four-channel console's nine dots across the whole width. */
class PageDotsHalvex : public PageDotsBase
{
public:
    using PageDotsBase::PageDotsBase;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<juce::Rectangle<float>, 9> dots;
};

/** The two-channel console's seven dots (positions 4 and 5 do not exist) over the middle seven ninths. */
class PageDotsBrisko : public PageDotsBase
{
public:
    using PageDotsBase::PageDotsBase;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<juce::Rectangle<float>, 9> dots;
};
