#pragma once

// Observable properties: one value and two signals, `aboutToChange` (the new value, while the
// old one is still stored) and `changed` (the stored value, right after the store).
//
// Setting an equal value does nothing at all; that rule is what ends the exchange between
// two linked properties. Properties are held by value in large numbers, so an unobserved
// property allocates nothing: its signals are made on first connection.
//
// Spelling: `Property_Base<T>` is the single-thread property used everywhere;
// `Property_Base<M, T>` names the lock policy explicitly (e.g. std::recursive_mutex for a
// text that a worker thread reads). Both properties of a link use the same spelling.
//
// Threads: the single-thread form is set on the message thread only (set and forceSet
// assert it, see sync/ThreadChecks.h); a value learnt on another thread is posted to the
// message thread first. A locking form may be set from any thread.

#include "sync/PropertyEquality.h"
#include "sync/Signals.h"
#include "sync/ThreadChecks.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace property_detail
{
/** Marks the one-argument spelling Property_Base<T>. */
struct DefaultLockPolicy
{
};

/** What this thread's property signals are doing now: the property emitting `changed`
    innermost, and the link hand-over in progress (a source passing its value to its
    mirror). With both, a mirror's answer to its own source is told from any other change. */
struct LinkTrace
{
    const void* emitting = nullptr;
    const void* followedSource = nullptr;
    const void* followingMirror = nullptr;
};

inline thread_local LinkTrace linkTrace;

/** Spans of memory whose properties refuse every store: the records a registry answers
    unknown keys with. A write through such a key then reaches no reader of that record.
    Spans are added on the message thread and read from any. The session's default slot
    takes one span per family record it makes, so there is room for every family. */
struct StoreRefusals
{
    static constexpr int maxSpans = 32;
    std::array<std::atomic<const char*>, maxSpans> begins{};
    std::array<std::atomic<const char*>, maxSpans> ends{};
    std::atomic<int> count{0};

    bool refuses (const void* property) const noexcept
    {
        const auto* p = static_cast<const char*> (property);
        const int n = count.load (std::memory_order_acquire);
        for (int i = 0; i < n; ++i)
            if (p >= begins[(size_t)i].load (std::memory_order_relaxed) && p < ends[(size_t)i].load (std::memory_order_relaxed))
                return true;
        return false;
    }
};

inline StoreRefusals storeRefusals;
} // namespace property_detail

/** Makes every property that lies within `size` bytes from `begin` refuse its stores from
    now on: `set` and `forceSet` leave its value as it is and emit nothing. For records that
    stand in for a missing one and must never carry one reader's write to another. Returns
    false when no span is left (the properties then stay writable). Message thread only. */
inline bool refuseStoresWithin (const void* begin, std::size_t size)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto& refusals = property_detail::storeRefusals;
    const int n = refusals.count.load (std::memory_order_relaxed);
    if (n >= property_detail::StoreRefusals::maxSpans)
    {
        jassertfalse;
        return false;
    }
    const auto* first = static_cast<const char*> (begin);
    refusals.begins[(size_t)n].store (first, std::memory_order_relaxed);
    refusals.ends[(size_t)n].store (first + size, std::memory_order_relaxed);
    refusals.count.store (n + 1, std::memory_order_release);
    return true;
}

namespace property_detail
{

/** Restores the trace's fields on scope exit (nested emissions, exceptions). */
struct LinkTraceRestore
{
    LinkTrace saved = linkTrace;
    ~LinkTraceRestore() { linkTrace = saved; }
};
} // namespace property_detail

template <typename A, typename B = property_detail::DefaultLockPolicy>
class Property_Base
{
    static constexpr bool lockNamed = !std::is_same_v<B, property_detail::DefaultLockPolicy>;

public:
    /** The lock policy of the property and its signals. */
    using lock_type = std::conditional_t<lockNamed, A, sigslot::null_mutex>;
    /** The held value's type. */
    using value_type = std::conditional_t<lockNamed, B, A>;
    /** The type of `changed` and `aboutToChange`. */
    using signal_type = sigslot::lazy_signal<lock_type, value_type>;

private:
    using T = value_type;
    static constexpr bool isLocked = !std::is_same_v<lock_type, sigslot::null_mutex>;

public:
    /** Emitted after every store, with the stored value. */
    signal_type changed;
    /** Emitted before every store, with the value about to be stored. */
    signal_type aboutToChange;

    /** Holds a value-initialised T; emits nothing. */
    Property_Base()
        : value{}
    {
    }

    /** Holds a copy of `initial`; emits nothing. */
    Property_Base (const T& initial)
        : value (initial)
    {
    }

    /** Holds `initial`, moved in; emits nothing. */
    Property_Base (T&& initial)
        : value (std::move (initial))
    {
    }

    /** Takes the other's value (moved: a text leaves the other empty) but none of its slots. */
    Property_Base (Property_Base&& other) noexcept (std::is_nothrow_move_constructible_v<T>)
        : value (other.takeValue())
    {
    }

    Property_Base (const Property_Base&) = delete;

    /** Sets this to the other's value by the set rule; slots stay where they are. */
    Property_Base& operator= (const Property_Base& other)
    {
        if (this != &other)
            set (other.get());
        return *this;
    }

    /** Same as copy assignment: only the value travels, never a slot. */
    Property_Base& operator= (Property_Base&& other)
    {
        return *this = static_cast<const Property_Base&> (other);
    }

    /** Sets the value by the set rule. */
    Property_Base& operator= (const T& newValue)
    {
        set (newValue);
        return *this;
    }

    /** Returns the stored value (a copy under a locking policy). */
    std::conditional_t<isLocked, T, const T&> get() const
    {
        std::lock_guard<lock_type> guard (lock);
        return value;
    }

    /** Returns the stored value (a copy under a locking policy). */
    operator std::conditional_t<isLocked, T, const T&>() const { return get(); }

    /** Stores `newValue` and notifies, unless it equals the stored value. */
    void set (const T& newValue)
    {
        if constexpr (!isLocked)
            CORVANE_ASSERT_MESSAGE_THREAD();
        if (property_detail::storeRefusals.refuses (this))
            return;
        std::lock_guard<lock_type> guard (lock);
        if (propertyValuesEqual (value, newValue))
            return;
        store (newValue);
    }

    /** Stores `newValue` and notifies even when it equals the stored value. */
    void forceSet (const T& newValue)
    {
        if constexpr (!isLocked)
            CORVANE_ASSERT_MESSAGE_THREAD();
        if (property_detail::storeRefusals.refuses (this))
            return;
        std::lock_guard<lock_type> guard (lock);
        store (newValue);
    }

    /** Link slot on a mirror's `changed` (see linkProperty): forces the mirror's value into
        this source, unless the mirror is only repeating the value this source just handed
        it (that would announce the source's change a second time). */
    void takeFromLinkedMirror (const T& newValue)
    {
        const auto& trace = property_detail::linkTrace;
        if (trace.followedSource == this && trace.followingMirror == trace.emitting)
        {
            std::lock_guard<lock_type> guard (lock);
            if (propertyValuesEqual (value, newValue))
                return;
        }
        forceSet (newValue);
    }

    /** Link slot on a source's `changed` (see linkProperty): sets this mirror by the set
        rule, remembering which source handed the value over. */
    void followLinkedSource (const T& newValue)
    {
        const property_detail::LinkTraceRestore restore;
        property_detail::linkTrace.followedSource = restore.saved.emitting;
        property_detail::linkTrace.followingMirror = this;
        set (newValue);
    }

    /** Makes `follower` take this value now and every later change of this property.
        The link lives on this property's `changed` and must not outlive `follower`; undo it
        with `changed.disconnect (&Property_Base::forceSet, &follower)`. */
    void linkTo (Property_Base& follower)
    {
        jassert (&follower != this);
        follower.set (get());
        changed.connect (&Property_Base::forceSet, &follower);
    }

private:
    void store (const T& newValue)
    {
        aboutToChange (newValue);
        value = newValue;
        const property_detail::LinkTraceRestore restore;
        property_detail::linkTrace.emitting = this;
        changed (value);
    }

    T takeValue()
    {
        std::lock_guard<lock_type> guard (lock);
        return std::move (value);
    }

    [[no_unique_address]] mutable lock_type lock;
    T value;
};

/** Links two properties both ways: the mirror takes the source's value now, then each later
    change of either reaches the other once: a change of the source is announced once by
    each side (the mirror's answer is not forced back), a change of the mirror, even a
    forced one, is forced into the source. With `connections` the link lives in that vector
    (mirror-to-source first); without, until unlinkProperty or a signal's destruction. */
template <typename A, typename B>
void linkProperty (Property_Base<A, B>& source, Property_Base<A, B>& mirror, std::vector<sigslot::scoped_connection>* connections = nullptr)
{
    using P = Property_Base<A, B>;
    jassert (&source != &mirror);

    mirror.set (source.get());
    auto toSource = mirror.changed.connect (&P::takeFromLinkedMirror, &source);
    auto toMirror = source.changed.connect (&P::followLinkedSource, &mirror);

    if (connections != nullptr)
    {
        connections->emplace_back (std::move (toSource));
        connections->emplace_back (std::move (toMirror));
    }
}

/** Removes every link that linkProperty made between these two properties in these roles. */
template <typename A, typename B>
void unlinkProperty (Property_Base<A, B>& source, Property_Base<A, B>& mirror)
{
    using P = Property_Base<A, B>;
    mirror.changed.disconnect (&P::takeFromLinkedMirror, &source);
    source.changed.disconnect (&P::followLinkedSource, &mirror);
}

/** Makes `target` follow `source` one way: takes its value now (by the set rule) and every
    later change. The connection lives on `source`'s signal, unscoped, so both must live as
    long as each other; the processing panels feed their graphs with it. */
template <typename A, typename B>
void mirrorProperty (Property_Base<A, B>& source, Property_Base<A, B>& target)
{
    using P = Property_Base<A, B>;
    jassert (&source != &target);
    target.set (source.get());
    source.changed.connect (&P::set, &target);
}

namespace property_detail
{
template <typename Record>
concept PropertyGroup = requires (Record& r)
{
    r.linkedProperties();
};

template <typename SourceTuple, typename MirrorTuple, typename Fn, std::size_t... I>
void forEachPair (SourceTuple&& source, MirrorTuple&& mirror, Fn&& fn, std::index_sequence<I...>)
{
    (fn (std::get<I> (source), std::get<I> (mirror)), ...);
}

template <typename Record, typename Fn>
void forEachMemberPair (Record& source, Record& mirror, Fn&& fn)
{
    auto s = source.linkedProperties();
    auto m = mirror.linkedProperties();
    constexpr auto count = std::tuple_size_v<decltype (s)>;
    forEachPair (s, m, fn, std::make_index_sequence<count>{});
}
} // namespace property_detail

/** Links each member property of two records, in the order the record's linkedProperties()
    lists them (a tuple of references, e.g. `std::tie (on, threshold, ratio)`). */
template <property_detail::PropertyGroup Record>
void linkPropertyGroup (Record& source, Record& mirror, std::vector<sigslot::scoped_connection>* connections = nullptr)
{
    property_detail::forEachMemberPair (source, mirror, [connections] (auto& s, auto& m)
                                        { linkProperty (s, m, connections); });
}

/** Unlinks each member property of two records, in the same order as linkPropertyGroup. */
template <property_detail::PropertyGroup Record>
void unlinkPropertyGroup (Record& source, Record& mirror)
{
    property_detail::forEachMemberPair (source, mirror, [] (auto& s, auto& m)
                                        { unlinkProperty (s, m); });
}
