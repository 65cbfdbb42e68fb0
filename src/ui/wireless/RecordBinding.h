#pragma once

// The connections a page holds to the record of the device it shows. A page binds through
// one of these and drops it whole when its device changes, so no slot of an earlier device
// survives a rebinding. Binding only reads: showing a value never writes to the record.
//
// Message thread only.

#include "sync/Property.h"

#include <utility>
#include <vector>

class RecordBinding
{
public:
    RecordBinding() = default;
    /** Drops every connection. */
    ~RecordBinding() = default;

    /** Calls `show` with every later value of `property`. */
    template <typename P, typename F>
    void follow (P& property, F&& show)
    {
        connections.emplace_back (property.changed.connect (std::forward<F> (show)));
    }

    /** As follow, and shows the current value once now. */
    template <typename P, typename F>
    void followAndShow (P& property, F show)
    {
        follow (property, show);
        show (property.get());
    }

    /** Drops every connection. */
    void clear() { connections.clear(); }

    /** Returns the number of connections held. */
    size_t size() const noexcept { return connections.size(); }

private:
    std::vector<sigslot::scoped_connection> connections;

    RecordBinding (const RecordBinding&) = delete;
    RecordBinding& operator= (const RecordBinding&) = delete;
};
