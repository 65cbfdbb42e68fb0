#pragma once

// Questions and notices a page opens are desktop windows of their own, so the page tells
// them from other pages' (the firmware window's "Are you sure?", another page's erase
// question) by a mark it puts on each: a rebind then cancels only its own.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

/** Marks a question or notice window as opened by `owner` (a page or a part of one). */
void markQuestionOwner (juce::Component& window, const juce::Component& owner);

/** Ends, with result 0, every modal window marked as opened by `page` or by a component
    inside it (its sub-pages and rows too); any other modal window stays. */
void cancelQuestionsOf (const juce::Component& page);
