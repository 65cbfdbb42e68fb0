/*
 * Fills one reusable message box and centres it in its owner. showDialogue() stores the text,
 * button handlers and icon first and lays out afterwards, because resized() reads the icon and the
 * buttons' visibility to choose the panel height and button widths. A button click runs the stored
 * action and then hides the box, provided the action has not destroyed it.
 */
#include "ui/switcher/ZantorDialogues.h"

#include "ui/switcher/ZantorLookAndFeel.h"

#include <algorithm>

namespace
{
constexpr int dialoguePanelWidth = 461;
constexpr int dialoguePanelHeightWithIcon = 245;
constexpr int dialoguePanelHeightWithoutIcon = 183;
} // namespace

ZantorDialogues::ZantorDialogues()
{
    backdrop.setVisible (true);
    addAndMakeVisible (backdrop);

    messageEditor.setFont (getZantorFontWithPointHeight (20.0f));
    messageEditor.setJustification (juce::Justification::centred);
    messageEditor.setMultiLine (true, true);
    messageEditor.setScrollbarsShown (false);
    messageEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF343437));
    messageEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    messageEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFFFFF));
    messageEditor.setReadOnly (true);
    // Read-only text could still be selected with the mouse; refusing clicks makes the editor
    // behave as a plain label.
    messageEditor.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (messageEditor);

    setUpButton (primaryButton, juce::Colour (0xFF1FEF81));
    setUpButton (secondaryButton, juce::Colour (0xFFFF0055));
}

ZantorDialogues::~ZantorDialogues() = default;

void ZantorDialogues::setUpButton (juce::TextButton& button, juce::Colour textColour)
{
    button.setName (zantorOutlinedStyle);
    button.setColour (juce::TextButton::textColourOffId, textColour);
    button.setColour (juce::TextButton::textColourOnId, textColour);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF343437));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF343437));
    addAndMakeVisible (button);
}

void ZantorDialogues::prepareButton (juce::TextButton& button, const juce::String& text, juce::Colour colour, std::function<void()> action)
{
    button.setButtonText (text);
    button.setVisible (text.isNotEmpty());
    button.setColour (juce::TextButton::textColourOffId, colour);
    button.setColour (juce::TextButton::textColourOnId, colour);
    button.onClick = [this, action = std::move (action)]
    {
        // Copies first: the action may replace this handler (a new dialogue) or delete the owner.
        const juce::Component::SafePointer<ZantorDialogues> self (this);
        const auto run = action;
        if (run)
            run();
        // The pointer turns null if the action destroyed this component; touching members through
        // `this` would then be invalid, so only locals are used after the call.
        if (self != nullptr)
            self->setVisible (false);
    };
}

void ZantorDialogues::showDialogue (const juce::String& message, const juce::String& primaryText, const juce::String& secondaryText,
                                    std::function<void()> primaryAction, std::function<void()> secondaryAction, juce::Colour primaryColour,
                                    juce::Colour secondaryColour, std::unique_ptr<juce::Drawable> newIcon, std::pair<int, int> newIconSize)
{
    messageEditor.setText (message, false);
    prepareButton (primaryButton, primaryText, primaryColour, std::move (primaryAction));
    prepareButton (secondaryButton, secondaryText, secondaryColour, std::move (secondaryAction));
    icon = std::move (newIcon);
    iconSize = newIconSize;

    toFront (false);
    // Called by hand because a new message leaves the bounds unchanged, so JUCE would not call it,
    // yet the icon and the visible buttons may differ from the last dialogue.
    resized();
    repaint();
    setVisible (true);
}

void ZantorDialogues::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x802E2E2E));
}

juce::Rectangle<int> ZantorDialogues::getIconArea() const
{
    if (icon == nullptr)
        return {};
    const auto panel = backdrop.getBounds();
    const auto [w, h] = iconSize;
    // The icon is centred in the strip that starts 20 below the panel's top. For 100 x 80 the box
    // starts 180 in and 20 down; for a height of 245 only 225 fit, so it moves up by 10 and
    // overhangs both ends equally.
    return {panel.getX() + (dialoguePanelWidth - w) / 2, panel.getY() + 20 + (std::min (panel.getHeight() - 20, h) - h) / 2, w, h};
}

void ZantorDialogues::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children because the backdrop is a child and would cover an icon drawn in
    // paint().
    if (icon != nullptr)
        icon->drawWithin (g, getIconArea().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void ZantorDialogues::resized()
{
    const int panelHeight = icon != nullptr ? dialoguePanelHeightWithIcon : dialoguePanelHeightWithoutIcon;
    const juce::Rectangle<int> panel ((getWidth() - dialoguePanelWidth) / 2, (getHeight() - panelHeight) / 2, dialoguePanelWidth, panelHeight);
    backdrop.setBounds (panel);

    int top = panel.getY() + 20;
    int contentHeight = panelHeight - 20;
    if (icon != nullptr)
    {
        const auto iconHeight = std::min (contentHeight, iconSize.second);
        top += iconHeight;
        contentHeight -= iconHeight;
    }
    // Keeps 40 free below the buttons. Without an icon 163 becomes 123, split into 81 for the
    // message and 42 for the buttons; an icon 80 high leaves 63 and 42. The min calls let a very
    // tall icon shrink the rest to zero, not below.
    contentHeight -= std::min (contentHeight, 40);

    const int buttonHeight = std::min (contentHeight, 42);
    const int rowTop = top + contentHeight - buttonHeight;
    const int messageHeight = contentHeight - buttonHeight;

    const bool oneButton = primaryButton.isVisible() != secondaryButton.isVisible();
    // A single button spans the same width as a pair: 172 + 8 + 172 = 352. Both layouts start 54
    // from the panel's left edge.
    const int buttonWidth = oneButton ? 352 : 172;
    int x = panel.getX() + 54;
    if (secondaryButton.isVisible())
    {
        secondaryButton.setBounds (x, rowTop, buttonWidth, buttonHeight);
        x += buttonWidth + 8;
    }
    if (primaryButton.isVisible())
    {
        const int limit = secondaryButton.isVisible() ? 399 - buttonWidth : 407;
        primaryButton.setBounds (x, rowTop, std::min (buttonWidth, limit), buttonHeight);
    }

    messageEditor.setBounds (panel.getX() + 5, top, 451, messageHeight);
}
