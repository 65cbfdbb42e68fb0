/*
 * Shades the covered page and keeps a borrowed card in the middle of the window, whatever size the
 * window takes.
 */
#include "ui/console/quelby/ProfileDialogWindow.h"

#include "ui/common/AppColours.h"

ProfileDialogWindow::ProfileDialogWindow (const juce::String& name, Property_Base<bool>* interactionFlag)
    : CoveringDialog (name, AppColours::get (2), true, interactionFlag)
{
}

ProfileDialogWindow::~ProfileDialogWindow() = default;

void ProfileDialogWindow::setCard (juce::Component& card, int w, int h)
{
    setContentNonOwned (&card, false);
    card.setSize (w, h);
    // The card got its size after it became the content, so it is centred here with its final
    // size.
    resized();
}

void ProfileDialogWindow::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x66));
}

void ProfileDialogWindow::resized()
{
    // The window can be sized before a card is set.
    if (auto* card = getContentComponent())
        card->setCentrePosition (getWidth() / 2, getHeight() / 2);
}
