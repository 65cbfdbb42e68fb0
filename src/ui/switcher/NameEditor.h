#pragma once

// A name shown as a label that turns into a one-line editor to rename it. The name lives in
// `name`, so an owner binds it to a model property; it changes only when an edit is
// committed (return or focus loss), never while typing. Style 0 opens the editor on a click,
// style 1 only when the owner sets `editing`.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class NameEditor : public juce::Component, public juce::TooltipClient, public juce::TextEditor::Listener
{
public:
    /** A label and editor in `font`'s typeface at `pointHeight` points, justified by
        `justificationFlags`; `style` 0 edits on a click, 1 when the owner says. */
    NameEditor (float pointHeight, int justificationFlags, int style, juce::Font font);
    ~NameEditor() override;

    /** True while the editor is shown. */
    Property_Base<bool> editing{false};
    /** While true, a name the label cuts shows whole as the tooltip. */
    Property_Base<bool> showFullNameTooltip{false};
    /** The name shown and edited. */
    Property_Base<juce::String> name;
    /** What an empty edit commits instead. */
    Property_Base<juce::String> fallbackName;

    /** Colours the label's text, the editor's text (existing and new) and the underline. */
    void setTextColour (juce::Colour colour);

    juce::Label& getLabel() { return label; }
    juce::TextEditor& getEditor() { return editor; }
    FillComponent& getUnderline() { return underline; }
    int getStyle() const noexcept { return style; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void nameChanged (const juce::String& newName);
    void editingChanged (bool nowEditing);
    void commit();

    juce::Label label;
    juce::TextEditor editor;
    FillComponent underline{juce::Colour (0x00000000), FillComponent::rectangle, 3.0f};
    const int style;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameEditor)
};
