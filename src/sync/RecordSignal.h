#pragma once

// A bare signal that lives inside a record of properties (a request such as "save to
// microphone", or a forwarded notification).
//
// Records are moved into place once (the session's slot vector); a property's slots stay
// behind on a move, but a bare signal travels with its connections, because whoever
// connected to it (a forwarder held by the record) moves with it. The source is left with
// no connections and still usable. Nothing is allocated until the first connection.

#include "sync/Signals.h"

#include <memory>
#include <utility>

template <typename... Args>
class RecordSignal
{
public:
    /** The underlying single-thread signal. */
    using signal_type = sigslot::signal<Args...>;

    RecordSignal() = default;

    /** Takes the other's connections; the other is left without any. */
    RecordSignal (RecordSignal&& other) noexcept
        : sig (std::move (other.sig))
    {
    }

    RecordSignal (const RecordSignal&) = delete;
    RecordSignal& operator= (const RecordSignal&) = delete;
    RecordSignal& operator= (RecordSignal&&) = delete;

    /** Connects any callable. */
    template <typename Callable>
    sigslot::connection connect (Callable&& slot)
    {
        if (sig == nullptr)
            sig = std::make_unique<signal_type>();
        return sig->connect (std::forward<Callable> (slot));
    }

    /** Disconnects every slot. */
    void disconnect_all_slots()
    {
        if (sig != nullptr)
            sig->disconnect_all_slots();
    }

    /** Returns the number of connected slots. */
    std::size_t num_slots() const { return sig != nullptr ? sig->num_slots() : 0; }

    /** Returns true when no slot is connected. */
    bool empty() const { return sig == nullptr || sig->empty(); }

    /** Calls every connected, unblocked slot in turn. */
    void operator() (const Args&... args) const
    {
        if (sig != nullptr)
            (*sig) (args...);
    }

private:
    std::unique_ptr<signal_type> sig;
};
