#pragma once

// Drives a spinner the way a user does: typing into its number and dragging its caption,
// with the events the framework would deliver.

#include "MessageLoop.h"
#include "TransformEditorRig.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace spinner_testing
{
inline juce::Label& captionOf (juce::Component& spinner)
{
    return *dynamic_cast<juce::Label*> (spinner.getChildComponent (0));
}

inline juce::Label& numberOf (juce::Component& spinner)
{
    return *dynamic_cast<juce::Label*> (spinner.getChildComponent (1));
}

/** Types `text` into the spinner's number and ends the edit with `key`. */
inline void typeInto (juce::Component& spinner, const juce::String& text, int key = juce::KeyPress::returnKey)
{
    auto& label = numberOf (spinner);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Without a text-change message: the framework takes a change on an unfocused label as
    // a lost focus, which would discard it.
    editor->setText (text, false);
    editor->keyPressed (juce::KeyPress (key));
    // The editor posts its Return and Escape to the message loop.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return label.getCurrentTextEditor() == nullptr; },
                                                       2000));
}

/** Presses the spinner's caption, then drags it to each x (caption pixels), in turn. */
inline void dragCaption (juce::Component& spinner, std::initializer_list<float> xs, bool release = true)
{
    auto& caption = captionOf (spinner);
    auto* asMouse = static_cast<juce::MouseListener*> (&spinner);
    const juce::Point<float> down (5.0f, 5.0f);
    asMouse->mouseDown (transform_testing::eventFor (spinner, caption, down, down, &caption));
    for (auto x : xs)
        asMouse->mouseDrag (transform_testing::eventFor (spinner, caption, down, {x, 5.0f}, &caption));
    if (release)
        asMouse->mouseUp (transform_testing::eventFor (spinner, caption, down, down, &caption));
}
} // namespace spinner_testing
