#pragma once

#include "ui/common/ShowingWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A text shown in the framework's text editor, which exists only while this component is
    on screen. Every live editor registers a global mouse listener, and while there is one
    the framework asks the display for the pointer's position ten times a second: a caption
    in a page or window that nobody sees kept the idle application polling. The text and
    the editor's style are kept here and given to each new editor. Message thread only. */
class OnScreenTextEditor final : public juce::Component
{
public:
    OnScreenTextEditor();
    ~OnScreenTextEditor() override;

    /** Sets how an editor is set up (read-only, fonts, colours...): applied now to the
        editor there is, and to every one made later, before the text is given to it. */
    void setStyle (std::function<void (juce::TextEditor&)> style);

    /** Sets the text shown. */
    void setText (const juce::String& text);
    /** Returns the text shown (also while no editor exists). */
    juce::String getText() const { return text; }

    /** Returns the editor while this is on screen, else nullptr. */
    juce::TextEditor* getEditor() noexcept { return editor.get(); }

    /** Returns the height of the text as the editor lays it out; 0 while there is none. */
    int getTextHeight() const { return editor != nullptr ? editor->getTextHeight() : 0; }

    /** Called after a new editor has been made (the owner may lay out by its text). */
    std::function<void()> onEditorMade;

    void resized() override;

private:
    void follow();

    juce::String text;
    std::function<void (juce::TextEditor&)> style;
    std::unique_ptr<juce::TextEditor> editor;
    std::unique_ptr<ShowingWatch> watch;
};
