#pragma once

// The project's signal and connection types, on Boost.Signals2.
//
// Two lock policies exist: single-thread signals (no locking; the message thread's
// observable properties and models) and thread-safe signals (transports whose
// signals are emitted from worker threads).

#include <boost/signals2/connection.hpp>
#include <boost/signals2/dummy_mutex.hpp>
#include <boost/signals2/shared_connection_block.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/signal_type.hpp>

#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace sigslot
{
/** Lock policy of signals used on one thread only: nothing is ever locked. */
using null_mutex = boost::signals2::dummy_mutex;

/** Lock policy of signals that may be emitted or connected from several threads. */
using recursive_mutex = std::recursive_mutex;

/** A signal with lock policy M carrying Args. */
template <typename M, typename... Args>
using signal_base = typename boost::signals2::signal_type<void (Args...),
                                                          boost::signals2::keywords::mutex_type<M>>::type;

/** The single-thread signal used by properties and models. */
template <typename... Args>
using signal = signal_base<null_mutex, Args...>;

/** The thread-safe signal used by transports. */
template <typename... Args>
using signal_mt = signal_base<recursive_mutex, Args...>;

/** A handle to a connected slot; dropping it leaves the slot connected. */
using connection = boost::signals2::connection;

/** A handle that disconnects its slot when destroyed; harmless when the slot is gone. */
using scoped_connection = boost::signals2::scoped_connection;

/** Blocks one connection for as long as it lives. */
using connection_blocker = boost::signals2::shared_connection_block;

namespace detail
{
/** A slot that calls a member function on an object, remembered by object and function
    so that it can be found again and disconnected. */
template <typename... Args>
struct member_slot
{
    using invoker = void (*) (void* object, const unsigned char* method, const Args&... args);

    void* object = nullptr;
    invoker invoke = nullptr; // one per class and method type; null matches any method
    alignas (void*) unsigned char method[2 * sizeof (void*)]{};

    void operator() (const Args&... args) const { invoke (object, method, args...); }

    template <typename Method, typename Object>
    static member_slot make (Method m, Object* obj)
    {
        static_assert (std::is_member_function_pointer_v<Method>);
        static_assert (sizeof (Method) <= sizeof (method));

        member_slot s;
        s.object = const_cast<void*> (static_cast<const void*> (obj));
        s.invoke = &call<Method, Object>;
        std::memcpy (s.method, &m, sizeof (Method));
        return s;
    }

    template <typename Method, typename Object>
    static void call (void* object, const unsigned char* method, const Args&... args)
    {
        Method m;
        std::memcpy (&m, method, sizeof (Method));
        (static_cast<Object*> (object)->*m) (args...);
    }

    /** Boost's look-up when disconnecting: `stored` is a connected slot, `wanted` the pattern. */
    friend bool function_equal (const member_slot& stored, const member_slot& wanted)
    {
        if (stored.object != wanted.object)
            return false;
        if (wanted.invoke == nullptr)
            return true;
        return stored.invoke == wanted.invoke && std::memcmp (stored.method, wanted.method, sizeof (method)) == 0;
    }
};
} // namespace detail

/** A signal that allocates nothing until its first connection.

    Observable properties exist by the thousand and most are never observed; each holds
    two of these, so an unobserved property costs two null pointers. Slots receive the
    emitted arguments by const reference, so a slot taking its parameter by value copies
    it at the moment it is called. Under a locking policy the signal is made eagerly,
    so that connecting from several threads needs no extra guard.
*/
template <typename M, typename... Args>
class lazy_signal
{
public:
    using signal_type = signal_base<M, const Args&...>;

    lazy_signal()
    {
        if constexpr (!isSingleThread)
            sig = std::make_unique<signal_type>();
    }

    lazy_signal (const lazy_signal&) = delete;
    lazy_signal& operator= (const lazy_signal&) = delete;

    /** Connects any callable; the signal owns the slot. */
    template <typename Callable>
    connection connect (Callable&& slot)
    {
        return storage().connect (std::forward<Callable> (slot));
    }

    /** Connects a member function called on `object`; found again by disconnect (method, object). */
    template <typename Method, typename Object>
    connection connect (Method method, Object* object)
    {
        return storage().connect (detail::member_slot<Args...>::make (method, object));
    }

    /** Disconnects every slot that calls `method` on `object`. */
    template <typename Method, typename Object>
    void disconnect (Method method, Object* object)
    {
        if (sig != nullptr)
            sig->disconnect (detail::member_slot<Args...>::make (method, object));
    }

    /** Disconnects every member-function slot that calls into `object`. */
    template <typename Object>
    void disconnect (Object* object)
    {
        if (sig != nullptr)
        {
            detail::member_slot<Args...> any;
            any.object = const_cast<void*> (static_cast<const void*> (object));
            sig->disconnect (any);
        }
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

    /** Returns true once the underlying signal has been made (after a first connection). */
    bool allocated() const { return sig != nullptr; }

    /** Calls every connected, unblocked slot in turn. */
    void operator() (const Args&... args) const
    {
        if (sig != nullptr)
            (*sig) (args...);
    }

private:
    static constexpr bool isSingleThread = std::is_same_v<M, null_mutex>;

    signal_type& storage()
    {
        if (sig == nullptr)
            sig = std::make_unique<signal_type>();
        return *sig;
    }

    std::unique_ptr<signal_type> sig;
};

/** Connects `from` so that each of its emissions emits `to` with the same arguments.
    The slot holds a plain reference to `to`: disconnect it before `to` goes. */
template <typename From, typename To>
connection forward_signal (From& from, To& to)
{
    return from.connect ([target = &to] (const auto&... args)
                         { (*target) (args...); });
}
} // namespace sigslot
