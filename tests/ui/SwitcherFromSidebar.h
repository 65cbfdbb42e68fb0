#pragma once

// Selecting a switcher found by the engine's own discovery from the main component's
// sidebar, as a user would.

#include "MainComponentRig.h"

/** Sizes the main component to its standard size, waits (bounded) until discovery has given
    the switcher its slot, clicks its tile and waits until it is in step; returns its slot,
    or null. */
inline Session::DeviceSlot* openSwitcherFromSidebar (MainComponent& main, Session& session, BaseSessionInfo::UID key)
{
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    if (!testing_support::runMessageLoopUntil ([&]
                                               { return session.findSlotIndex (key) >= 0; },
                                               15000))
        return nullptr;
    testing_support::deliverPostedMessages();
    if (!clickSidebarTile (main, key))
        return nullptr;
    auto* slot = &session.getDeviceState (key);
    return testing_support::runMessageLoopUntil ([&]
                                                 { return slot->zantor->connected.get(); },
                                                 10000)
               ? slot
               : nullptr;
}
