/*
 * Ties modal windows to the component that opened them by storing its address as a window
 * property, and ends a page's own windows on request. Cancelling gathers the addresses of the page
 * and its descendants, then checks each modal window's mark against that set.
 */
#include "ui/common/OwnedQuestions.h"

#include "sync/ThreadChecks.h"

#include <set>
#include <vector>

namespace
{
const juce::Identifier questionOwnerProperty{"questionOwner"};

juce::int64 questionOwnerId (const juce::Component& owner)
{
    return (juce::int64) (juce::pointer_sized_int)&owner;
}

void collectQuestionOwners (const juce::Component& c, std::set<juce::int64>& ids)
{
    ids.insert (questionOwnerId (c));
    for (int i = 0; i < c.getNumChildComponents(); ++i)
        collectQuestionOwners (*c.getChildComponent (i), ids);
}
} // namespace

void markQuestionOwner (juce::Component& window, const juce::Component& owner)
{
    window.getProperties().set (questionOwnerProperty, questionOwnerId (owner));
}

void cancelQuestionsOf (const juce::Component& page)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Owners are compared by address against the page's live components only, never followed.
    std::set<juce::int64> owners;
    collectQuestionOwners (page, owners);

    auto* modals = juce::ModalComponentManager::getInstance();
    // Matches are collected before any is ended, because exitModalState can change the list being
    // indexed. A SafePointer turns null if ending one window deletes another.
    std::vector<juce::Component::SafePointer<juce::Component>> own;
    for (int i = 0; i < modals->getNumModalComponents(); ++i)
        if (auto* window = modals->getModalComponent (i))
            if (const auto* mark = window->getProperties().getVarPointer (questionOwnerProperty))
                if (owners.count ((juce::int64)*mark) > 0)
                    own.emplace_back (window);
    for (auto& window : own)
        if (window != nullptr)
            window->exitModalState (0);
}
