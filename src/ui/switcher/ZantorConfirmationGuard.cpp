/*
 * Wraps a prompt's action in a callable that checks its subject again before acting. guard() reads
 * the key and item once, when it is called, and stillCurrent() compares them with fresh readings
 * when the callable runs. onContinue() builds on guard() and only adds the test of the result
 * code.
 */
#include "ui/switcher/ZantorConfirmationGuard.h"

#include "core/Session.h"

#include <memory>
#include <utility>

ZantorConfirmationGuard::ZantorConfirmationGuard (juce::Component& p, Session& s, KeySource key)
    : page (&p)
    , session (s)
    , currentKey (std::move (key))
{
    jassert (currentKey != nullptr);
}

bool ZantorConfirmationGuard::stillCurrent (UID key, int item, const ItemSource& currentItem) const
{
    // The order matters: currentKey() is reached only once the page is known to live, and this
    // early return keeps currentItem() below from running for a dead page.
    if (page == nullptr || key == emptySessionKey || currentKey() != key || session.findSlotIndex (key) < 0)
        return false;
    return currentItem == nullptr || currentItem() == item;
}

std::function<void()> ZantorConfirmationGuard::guard (Action action, ItemSource currentItem) const
{
    jassert (action != nullptr);
    const auto key = page != nullptr ? currentKey() : emptySessionKey;
    const auto item = currentItem != nullptr && page != nullptr ? currentItem() : -1;
    // The copy outlives this guard (a prompt may be answered after its page is destroyed), so
    // it holds copies and the page's safe pointer, never `this`.
    auto self = std::make_shared<ZantorConfirmationGuard> (*this);
    return [self, key, item, currentItem = std::move (currentItem), action = std::move (action)]
    {
        if (self->stillCurrent (key, item, currentItem))
            action (self->session.getZantorInfo (key));
    };
}

std::function<void (int)> ZantorConfirmationGuard::onContinue (Action action, ItemSource currentItem) const
{
    auto run = guard (std::move (action), std::move (currentItem));
    return [run = std::move (run)] (int result)
    {
        if (result == 1)
            run();
    };
}
