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

#include <mutex>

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
} // namespace sigslot
