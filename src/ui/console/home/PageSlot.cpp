/*
 * Swaps a borrowed component in and out of the slot and keeps it at the slot's full size.
 */
#include "ui/console/home/PageSlot.h"

#include "sync/ThreadChecks.h"

PageSlot::PageSlot (const juce::String& name)
    : juce::Component (name)
{
    setOpaque (false);
    // Clicks on the empty slot fall through to what lies beneath, while its content still receives
    // them.
    setInterceptsMouseClicks (false, true);
}

PageSlot::~PageSlot()
{
    setContent (nullptr);
}

void PageSlot::setContent (juce::Component* newContent)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* old = content.getComponent(); old != nullptr && old != newContent)
        removeChildComponent (old);

    content = newContent;

    if (newContent != nullptr)
    {
        addAndMakeVisible (*newContent);
        resized();
    }
}

void PageSlot::resized()
{
    if (auto* c = content.getComponent())
        c->setBounds (getLocalBounds());
}
