/*
 * Dims the whole window and keeps one owned card centred at a fixed size.
 */
#include "ui/common/VeiledCardDialog.h"

#include "ui/common/AppColours.h"

VeiledCardDialog::VeiledCardDialog (Property_Base<bool>* interactionFlag)
    : CoveringDialog ({}, AppColours::get (2), false, interactionFlag)
{
}

void VeiledCardDialog::setCard (std::unique_ptr<juce::Component> card, juce::Point<int> size)
{
    // Stored first, because resized() places the card from it.
    cardSize = size;
    // False keeps the window from resizing to fit its content.
    setContentOwned (card.release(), false);
    resized();
}

void VeiledCardDialog::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x80));
}

void VeiledCardDialog::resized()
{
    if (auto* card = getContentComponent())
        card->setBounds ((getWidth() - cardSize.x) / 2, (getHeight() - cardSize.y) / 2, cardSize.x, cardSize.y);
}
