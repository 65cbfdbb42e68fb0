#include "ui/common/CoveringDialog.h"

CoveringDialog::CoveringDialog (const juce::String& name, juce::Colour backgroundColour, bool escapeKeyTriggersCloseButton,
                                Property_Base<bool>* flag)
    : juce::DialogWindow (name, backgroundColour, escapeKeyTriggersCloseButton, false, 1.0f)
    , interactionFlag (flag)
    , escapeConsumed (escapeKeyTriggersCloseButton)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // The owner's layout gives the window its area; a title bar would only take from it.
    setTitleBarButtonsRequired (0, false);
    setTitleBarHeight (0);
    setOpaque (false);
    setDropShadowEnabled (false);
    setDraggable (false);
    setResizable (false, false);

    visibility.connect ([this] (bool visible)
                        { onVisibility (visible); });
}

CoveringDialog::~CoveringDialog()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void CoveringDialog::onVisibility (bool visible)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // The flag changes before the window does, so its observers hear of the cover first.
    updateInteractionHold (visible);
    setVisible (visible);
}

void CoveringDialog::closeButtonPressed()
{
}

bool CoveringDialog::escapeKeyPressed()
{
    return escapeConsumed;
}

void CoveringDialog::paint (juce::Graphics&)
{
}

void CoveringDialog::resized()
{
    if (auto* content = getContentComponent())
        content->setBounds (getLocalBounds());
}

void CoveringDialog::visibilityChanged()
{
    juce::DialogWindow::visibilityChanged();
    updateInteractionHold (isVisible());
}

void CoveringDialog::updateInteractionHold (bool visible)
{
    if (interactionFlag == nullptr)
        return;

    if (visible)
        interactionHold.hold (*interactionFlag);
    else
        interactionHold.release();
}
