#pragma once

// A confirmation that acts on what it asked about. A page asks about one switcher (its key)
// and sometimes one item of it (a scene, an input, a file); by the time the user answers, the
// page may be gone, it may follow another switcher, that switcher may have left, or the item
// may have changed. The guard takes the key (and item) when the prompt opens and wraps the
// answer's action: it runs only while the page lives, the page still follows that key, a slot
// still holds it and the item is still the current one, and it gets the model looked up again
// at that moment, never a reference taken when the prompt opened.
//
// Message thread only.

#include "core/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Session;
class ZantorInfo;

class ZantorConfirmationGuard
{
public:
    using UID = BaseSessionInfo::UID;
    using KeySource = std::function<UID()>;
    using ItemSource = std::function<int()>;
    using Action = std::function<void (ZantorInfo&)>;

    /** `currentKey` answers the key the page follows now; it is only called while `page` lives. */
    ZantorConfirmationGuard (juce::Component& page, Session& session, KeySource currentKey);

    /** The action for a prompt about the switcher the page follows now (and, when
        `currentItem` is given, the item it returns now): runs `action` only if nothing of
        that changed by the time it is called. Safe to call after the guard and page died. */
    std::function<void()> guard (Action action, ItemSource currentItem = {}) const;

    /** The same for an alert window's answer: acts on result 1 only (Continue, or Return);
        0 (Cancel, Escape) does nothing. */
    std::function<void (int)> onContinue (Action action, ItemSource currentItem = {}) const;

    /** True while a prompt taken for (`key`, `item`) may still act; `item` is checked only
        when `currentItem` is given. */
    bool stillCurrent (UID key, int item, const ItemSource& currentItem) const;

private:
    juce::Component::SafePointer<juce::Component> page;
    Session& session;
    KeySource currentKey;
};
