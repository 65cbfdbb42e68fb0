/*
 * Builds a white field whose text can be masked or revealed. A click on the button only flips the
 * showPassword property; the property's change signal then leads to applyPasswordMasking, so a
 * value set from outside takes the same path. Return in the editor is passed on as a signal
 * without the text, which a receiver can read through getText.
 */
#include "ui/switcher/settings/PasswordWidget.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"

PasswordWidget::PasswordWidget()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    editor.setJustification (juce::Justification::centredLeft);
    editor.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    // Cleared so that the white rounded shape drawn in paint() shows through the editor.
    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId})
        editor.setColour (id, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    editor.addListener (this);
    addAndMakeVisible (editor);

    showButton.setButtonText (juce::translate ("Show"));
    showButton.getProperties().set (CorvaneLookAndFeelMarkers::fontSizeKey, 17.0);
    showButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    showButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    showButton.onClick = [this]
    { showPassword.set (!showPassword.get()); };
    addAndMakeVisible (showButton);

    showConnection = showPassword.changed.connect ([this] (bool show)
                                                   { showPasswordChanged (show); });
    // Connecting a slot does not call it, so the starting state is applied by hand; otherwise the
    // editor would stay unmasked until the first toggle.
    showPasswordChanged (showPassword.get());
}

PasswordWidget::~PasswordWidget()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    showConnection.disconnect();
    editor.removeListener (this);
}

void PasswordWidget::clearText()
{
    editor.setText ({}, juce::dontSendNotification);
}

void PasswordWidget::showPasswordChanged (bool show)
{
    applyPasswordMasking (editor, showButton, show);
}

void PasswordWidget::applyPasswordMasking (juce::TextEditor& field, juce::TextButton& button, bool show)
{
    const auto textColour = show ? juce::Colour (0xff308fff) : juce::Colours::black;
    button.setColour (juce::TextButton::textColourOffId, textColour);
    button.setColour (juce::TextButton::textColourOnId, textColour);
    // A password character of 0 makes the JUCE editor show its text.
    const juce::juce_wchar mask = show ? 0 : maskCharacter;
    if (field.getPasswordCharacter() != mask)
        field.setPasswordCharacter (mask);
}

void PasswordWidget::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

void PasswordWidget::resized()
{
    // At a width of 300 the button starts at x 242 and the editor gets the 242 pixels before it.
    // At 40 the button takes all 40 and the editor's width is clamped to 0.
    const int b = juce::jmin (getWidth(), 58);
    showButton.setBounds (getWidth() - b, 0, b, getHeight());
    editor.setBounds (0, 3, juce::jmax (0, getWidth() - 58), juce::jmax (0, getHeight() - 6));
}

void PasswordWidget::visibilityChanged()
{
    // Shown with the join view: the user types the pass phrase at once.
    if (isVisible() && isShowing())
        editor.grabKeyboardFocus();
}

void PasswordWidget::textEditorReturnKeyPressed (juce::TextEditor&)
{
    returnPressed();
}
