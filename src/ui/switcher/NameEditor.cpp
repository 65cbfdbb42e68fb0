/*
 * Lays a label, a text editor and an underline over one area and swaps them whenever `editing`
 * changes. An edit begins when mouseDown() or the owner sets `editing`, and ends in commit() or
 * the Escape handler, which clear it. Text flows from `name` to both views through nameChanged(),
 * and from the editor back to `name` only through commit().
 */
#include "ui/switcher/NameEditor.h"

NameEditor::NameEditor (float pointHeight, int justificationFlags, int editStyle, juce::Font font)
    : style (editStyle)
{
    auto shown = font.withPointHeight (juce::jlimit (0.1f, 10000.0f, pointHeight));
    // Converting points to a font height depends on the typeface, so the result is limited again.
    shown.setHeight (juce::jlimit (0.1f, 10000.0f, shown.getHeight()));
    const juce::Justification justification (justificationFlags);

    label.setBorderSize (juce::BorderSize<int> (0));
    label.setFont (shown);
    label.setJustificationType (justification);
    // At scale 1 the label does not squeeze long text to fit; getTooltip() relies on this when it
    // compares the plain text width with the label's.
    label.setMinimumHorizontalScale (1.0f);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    editor.setBorder (juce::BorderSize<int> (0));
    editor.setIndents (0, 3);
    editor.setFont (shown);
    editor.setJustification (justification);
    editor.setMultiLine (false, false);
    editor.setScrollbarsShown (false);
    editor.setPopupMenuEnabled (false);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setReadOnly (true);
    editor.addListener (this);
    addChildComponent (editor);

    addChildComponent (underline);

    // A click on the label or the editor must reach mouseDown here.
    addMouseListener (this, true);

    connections.emplace_back (editing.changed.connect ([this] (bool e)
                                                       { editingChanged (e); }));
    connections.emplace_back (name.changed.connect ([this] (const juce::String& t)
                                                    { nameChanged (t); }));
    nameChanged (name.get());
}

NameEditor::~NameEditor()
{
    removeMouseListener (this);
    editor.removeListener (this);
}

void NameEditor::nameChanged (const juce::String& newName)
{
    label.setText (newName, juce::dontSendNotification);
    editor.setText (newName, false);
}

void NameEditor::editingChanged (bool nowEditing)
{
    label.setVisible (!nowEditing);
    // The editor has to be visible before it asks for the keyboard focus, because a hidden
    // component is not given it.
    editor.setVisible (nowEditing);

    if (nowEditing)
    {
        editor.setReadOnly (false);
        editor.grabKeyboardFocus();
        if (style == 1)
        {
            editor.moveCaretToEnd();
            underline.setVisible (true);
        }
    }
    else
    {
        // Read-only also serves paint() as the sign that no edit is running.
        editor.setReadOnly (true);
        editor.setHighlightedRegion ({0, 0});
        underline.setVisible (false);
    }
}

void NameEditor::mouseDown (const juce::MouseEvent&)
{
    if (style != 0)
        return;
    // The mouse listener brings clicks inside the open editor here too; they must not start the
    // edit again.
    if (!editing.get())
        editing.set (true);
}

void NameEditor::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void NameEditor::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

// Can run twice for one edit, on return and again when the editor loses the focus. The tests on
// `editing` and on the text keep the second run from setting anything again. `editing` is cleared
// first, so whoever hears the new name finds the edit closed.
void NameEditor::commit()
{
    if (editing.get())
        editing.set (false);

    auto text = editor.getText();
    if (text.isEmpty())
        text = fallbackName.get();
    if (text != name.get())
        name.set (text);
    repaint();
}

void NameEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commit();
}

void NameEditor::textEditorFocusLost (juce::TextEditor&)
{
    commit();
}

void NameEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (editing.get())
        editing.set (false);
    // A focus loss arriving after this runs commit(), which must find the old name in the editor
    // and not the abandoned text.
    nameChanged (name.get());
    repaint();
}

void NameEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    editor.setBounds (0, 0, w, h);
    label.setBounds (0, 0, w, h);
    const auto lineHeight = juce::jmin (h, 1);
    underline.setBounds (0, h - lineHeight, w, lineHeight);
}

void NameEditor::paint (juce::Graphics& g)
{
    if (style == 0 && editor.isReadOnly() && isMouseOverOrDragging (true))
    {
        g.setColour (juce::Colour (0xFF383838));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    }
}

juce::String NameEditor::getTooltip()
{
    if (!showFullNameTooltip.get())
        return {};
    // Rounded up, so a text 80.2 wide counts as 81 and gets the tooltip in a label 80 wide.
    const auto textWidth = std::ceil (label.getFont().getStringWidthFloat (label.getText()));
    return textWidth > (float)label.getWidth() ? name.get() : juce::String();
}

void NameEditor::setTextColour (juce::Colour colour)
{
    label.setColour (juce::Label::textColourId, colour);
    editor.applyColourToAllText (colour, true);
    editor.setColour (juce::TextEditor::textColourId, colour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, colour);
    underline.colour.set (colour);
}
