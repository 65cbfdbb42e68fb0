#pragma once

// A place in a console page for a page or editor that another part of the program
// provides: it holds at most one content component, gives it its whole area and is
// otherwise empty, so its owner can show, hide, size and enable it before anything fills
// it. The owner keeps the content alive as long as the slot holds it. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class PageSlot final : public juce::Component
{
public:
    /** An empty slot, not opaque; `name` says what belongs in it. */
    explicit PageSlot (const juce::String& name);
    ~PageSlot() override;

    /** Shows `content` (not owned; null empties the slot) over the whole slot. */
    void setContent (juce::Component* content);

    /** Returns what the slot shows, or null while it is empty. */
    juce::Component* getContent() const noexcept { return content.getComponent(); }

    /** Gives the content the whole slot. */
    void resized() override;

private:
    juce::Component::SafePointer<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageSlot)
};
