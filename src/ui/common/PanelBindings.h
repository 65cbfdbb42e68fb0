#pragma once

// The connections a processing panel holds only while it is bound to its record. Binding
// again first drops every earlier connection, so a panel that is activated many times
// never holds more than one set. Message thread only.

#include "sync/Signals.h"

#include <utility>
#include <vector>

class PanelBindings
{
public:
    /** Connects `slot` to `signal` for as long as this binding lasts. */
    template <typename Signal, typename Slot>
    void connect (Signal& signal, Slot&& slot)
    {
        connections.emplace_back (signal.connect (std::forward<Slot> (slot)));
    }

    /** Drops every connection. */
    void clear() { connections.clear(); }

    /** Returns how many connections are held. */
    size_t size() const noexcept { return connections.size(); }

private:
    std::vector<sigslot::scoped_connection> connections;
};
