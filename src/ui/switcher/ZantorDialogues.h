#pragma once

// The switcher windows' in-window message box: a dark veil over its owner with a rounded
// panel holding an optional icon, a message and one or two buttons, each with its own text,
// text colour and action. The owner adds it hidden over its whole area; a click on either
// button runs that button's action and hides it. Nothing else dismisses it: the veil takes
// every click outside the panel and does nothing with it.
//
// Message thread only.

#include "ui/common/FillComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

class ZantorDialogues : public juce::Component
{
public:
    ZantorDialogues();
    ~ZantorDialogues() override;

    /** Shows the dialogue above its siblings. A button whose text is empty is hidden; an
        empty action only hides the dialogue. `icon` (may be empty) is drawn into a box of
        `iconSize` (width, height) above the message. */
    void showDialogue (const juce::String& message, const juce::String& primaryText, const juce::String& secondaryText, std::function<void()> primaryAction,
                       std::function<void()> secondaryAction, juce::Colour primaryColour, juce::Colour secondaryColour,
                       std::unique_ptr<juce::Drawable> icon = {}, std::pair<int, int> iconSize = {});

    /** The veil: dark grey at half alpha. */
    void paint (juce::Graphics& g) override;
    /** The icon over the panel. */
    void paintOverChildren (juce::Graphics& g) override;
    /** The panel centred, 461 wide; 245 high with an icon, 183 without. */
    void resized() override;

    /** The parts, for the owner's tests and for panels that check what is shown. */
    const FillComponent& getPanel() const { return backdrop; }
    const juce::TextEditor& getMessageEditor() const { return messageEditor; }
    juce::TextButton& getPrimaryButton() { return primaryButton; }
    juce::TextButton& getSecondaryButton() { return secondaryButton; }
    /** The box the icon is drawn into; empty without an icon. */
    juce::Rectangle<int> getIconArea() const;

private:
    void setUpButton (juce::TextButton& button, juce::Colour textColour);
    void prepareButton (juce::TextButton& button, const juce::String& text, juce::Colour colour, std::function<void()> action);

    FillComponent backdrop{juce::Colour (0xFF343437), FillComponent::roundedRectangle, 30.0f};
    juce::TextEditor messageEditor;
    juce::TextButton primaryButton;
    juce::TextButton secondaryButton;
    std::unique_ptr<juce::Drawable> icon;
    std::pair<int, int> iconSize{0, 0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorDialogues)
};
