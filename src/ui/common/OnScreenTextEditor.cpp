/*
 * Builds the text editor when the component comes on screen and destroys it when it leaves, giving
 * each new one the stored style, text and bounds. The setters store their value first and touch an
 * editor only if one exists.
 */
#include "ui/common/OnScreenTextEditor.h"

#include "sync/ThreadChecks.h"

OnScreenTextEditor::OnScreenTextEditor()
{
    // Clicks reach the editor, or pass through where its style says so.
    setInterceptsMouseClicks (false, true);
    watch = std::make_unique<ShowingWatch> (*this, [this]
                                            { follow(); });
}

OnScreenTextEditor::~OnScreenTextEditor()
{
    // The watch goes first, so its callback can't build an editor during teardown.
    watch.reset();
    editor.reset();
}

void OnScreenTextEditor::setStyle (std::function<void (juce::TextEditor&)> newStyle)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    style = std::move (newStyle);
    if (editor != nullptr && style != nullptr)
    {
        style (*editor);
        // A TextEditor applies a new font to text inserted later, so the text is set again.
        editor->setText (text, false);
    }
}

void OnScreenTextEditor::setText (const juce::String& newText)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    text = newText;
    if (editor != nullptr)
        editor->setText (text, false);
}

void OnScreenTextEditor::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

void OnScreenTextEditor::follow()
{
    if (!isShowing())
    {
        editor.reset();
        return;
    }
    if (editor != nullptr)
        return;
    editor = std::make_unique<juce::TextEditor>();
    if (style != nullptr)
        style (*editor);
    editor->setText (text, false);
    editor->setBounds (getLocalBounds());
    addAndMakeVisible (*editor);
    // Runs last: the owner finds the editor styled, filled and sized.
    if (onEditorMade != nullptr)
        onEditorMade();
}
