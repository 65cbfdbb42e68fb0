#pragma once

// The pass-phrase entry of the switcher's network pages: a white rounded field whose editor
// masks what is typed (U+25CF) and a "Show" button that reveals it. The pass phrase exists
// only as the editor's text: it is never copied into a label, a tooltip or a log.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PasswordWidget : public juce::Component,
                       private juce::TextEditor::Listener
{
public:
    PasswordWidget();
    ~PasswordWidget() override;

    /** True shows the text in the clear; toggled by "Show", may be set from outside. */
    Property_Base<bool> showPassword{false};
    /** Emitted when Return is pressed in the editor. */
    sigslot::signal<> returnPressed;

    /** The character that masks the text while it is hidden. */
    static constexpr juce::juce_wchar maskCharacter = 0x25cf;

    /** Masks the editor with U+25CF (or shows its text) and colours the "Show" button's
        text (blue while shown, black while masked); any editor with a "Show" button may
        use it. The mask is only set when it differs, so an unchanged state redraws nothing. */
    static void applyPasswordMasking (juce::TextEditor& editor, juce::TextButton& showButton, bool show);

    /** Returns the text as typed. */
    juce::String getText() const { return editor.getText(); }
    /** Empties the editor without a change message. */
    void clearText();

    juce::TextEditor& getEditor() { return editor; }
    juce::TextButton& getShowButton() { return showButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void showPasswordChanged (bool show);
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    juce::TextEditor editor;
    juce::TextButton showButton;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasswordWidget)
};
