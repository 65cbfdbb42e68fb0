#pragma once

// A covering window that veils what lies beneath in half-transparent black and shows one
// card of a fixed size in its middle: the console's reset confirmation, its information
// window and the presentation help. The card is the window's content component, owned by
// the window. Message thread only.

#include "ui/common/CoveringDialog.h"

#include <memory>

class VeiledCardDialog : public CoveringDialog
{
public:
    /** A hidden, unnamed window on a transparent background; see CoveringDialog. */
    explicit VeiledCardDialog (Property_Base<bool>* interactionFlag);

    /** Paints the veil: palette black at alpha 0x80. */
    void paint (juce::Graphics& g) override;
    /** Centres the card at its size (truncating). */
    void resized() override;

protected:
    /** Makes `card` the owned content, kept at `size`. */
    void setCard (std::unique_ptr<juce::Component> card, juce::Point<int> size);

private:
    juce::Point<int> cardSize;
};
