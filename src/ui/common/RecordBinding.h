#pragma once

// What a page or widget holds on the record of the device it shows: signal connections,
// two-way links and listener registrations on that record's views, and, when it follows a key (the window's
// selected device, a panel's own key), the connection to that key. Each new key drops the
// whole binding before the page binds again, and destruction drops everything, so no slot
// or listener of an earlier device survives a rebinding and nothing reaches a page that is
// gone. Binding only connects and reads: showing a value never writes to the record.
//
// Declare it after the members its slots use, and make sure the records it is bound to
// outlive it or are left first (`clear`).
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <typename T>
class SyncPropertyBase;

class RecordBinding
{
public:
    RecordBinding() = default;
    /** Drops the binding and stops following the key. */
    ~RecordBinding() { stopFollowing(); }

    /** Follows `key`: drops the binding (and any key followed before), then for its current
        value and every later one drops the binding again and calls `bindTo` with it, which
        binds through this object. */
    template <typename K, typename L, typename Bind>
    void followKey (Property_Base<K, L>& key, Bind&& bindTo)
    {
        followKeyChanges (key, bindTo);
        bindTo (key.get());
    }

    /** As followKey, but binds only at the key's later values: until the key first changes,
        the page shows what it was built with. */
    template <typename K, typename L, typename Bind>
    void followKeyChanges (Property_Base<K, L>& key, Bind&& bindTo)
    {
        stopFollowing();
        using Key = typename Property_Base<K, L>::value_type;
        keyConnection = key.changed.connect ([this, bind = std::forward<Bind> (bindTo)] (const Key& k)
                                             {
                                                 clear();
                                                 bind (k); });
    }

    /** As followKey, but lets go of the earlier device while the key still names it: when
        the key is about to change, drops the binding and calls `leave` (what the page undoes
        on that device or in its own state before the next one shows), then binds to the new
        value once the key holds it. */
    template <typename K, typename L, typename Leave, typename Bind>
    void followKeyLeaving (Property_Base<K, L>& key, Leave&& leave, Bind&& bindTo)
    {
        followKeyChangesLeaving (key, std::forward<Leave> (leave), bindTo);
        bindTo (key.get());
    }

    /** As followKeyLeaving, but binds only at the key's later values. */
    template <typename K, typename L, typename Leave, typename Bind>
    void followKeyChangesLeaving (Property_Base<K, L>& key, Leave&& leave, Bind&& bindTo)
    {
        followKeyChanges (key, std::forward<Bind> (bindTo));
        using Key = typename Property_Base<K, L>::value_type;
        leaveConnection = key.aboutToChange.connect ([this, left = std::forward<Leave> (leave)] (const Key&)
                                                     {
                                                         clear();
                                                         left(); });
    }

    /** While `active` follows `key` as followKey does; otherwise stops following and binds
        once to `none`, so a page that is not showing is bound to nothing. */
    template <typename K, typename L, typename Bind>
    void followKeyWhile (bool active, Property_Base<K, L>& key, const typename Property_Base<K, L>::value_type& none,
                         Bind&& bindTo)
    {
        if (active)
        {
            followKey (key, std::forward<Bind> (bindTo));
            return;
        }
        stopFollowing();
        bindTo (none);
    }

    /** Stops following the key and drops the binding; nothing is bound again. */
    void stopFollowing()
    {
        leaveConnection.disconnect();
        keyConnection.disconnect();
        clear();
    }

    /** Returns true while a key is followed. */
    bool followsKey() const { return keyConnection.connected(); }

    /** Connects `slot` to `signal` for as long as the binding lasts. */
    template <typename Signal, typename Slot>
    void connect (Signal& signal, Slot&& slot)
    {
        connections.emplace_back (signal.connect (std::forward<Slot> (slot)));
    }

    /** Links `mirror` both ways to `source` (linkProperty) for as long as the binding lasts. */
    template <typename A, typename B>
    void link (Property_Base<A, B>& source, Property_Base<A, B>& mirror)
    {
        linkProperty (source, mirror, &connections);
    }

    /** Calls `linker` with the binding's own list of connections, for the linkers of whole
        records that keep theirs in one (`linkPropertyGroup`, the switcher's record links). */
    template <typename Linker>
    void linkWith (Linker&& linker)
    {
        linker (&connections);
    }

    /** Calls `show` with every later value of `property`. */
    template <typename P, typename F>
    void follow (P& property, F&& show)
    {
        connect (property.changed, std::forward<F> (show));
    }

    /** As follow, and shows the current value once now. */
    template <typename P, typename F>
    void followAndShow (P& property, F show)
    {
        follow (property, show);
        show (property.get());
    }

    /** Registers `listener` on the view for as long as the binding lasts (once per view). */
    template <typename T>
    void listen (SyncPropertyBase<T>& property, typename SyncPropertyBase<T>::Listener& listener)
    {
        if (isListening (&property, &listener))
            return;

        property.addListener (&listener);
        registrations.push_back ({&property, &listener, [] (void* p, void* l)
                                  {
                                      static_cast<SyncPropertyBase<T>*> (p)->removeListener (
                                          static_cast<typename SyncPropertyBase<T>::Listener*> (l));
                                  }});
    }

    /** Returns true while some listener of this binding is registered on the view. */
    bool isListeningTo (const void* property) const
    {
        return std::any_of (registrations.begin(), registrations.end(), [property] (const Registration& r)
                            { return r.property == property; });
    }

    /** Drops the binding: every connection and registration (the key stays followed). */
    void clear()
    {
        connections.clear();
        // Taken out first: a listener removed here may be the one being told right now.
        auto leaving = std::exchange (registrations, {});
        for (auto& r : leaving)
            r.remove (r.property, r.listener);
    }

    /** Returns the number of connections and registrations held (the key's not counted). */
    std::size_t size() const noexcept { return connections.size() + registrations.size(); }

private:
    struct Registration
    {
        void* property;
        void* listener;
        void (*remove) (void* property, void* listener);
    };

    bool isListening (const void* property, const void* listener) const
    {
        return std::any_of (registrations.begin(), registrations.end(), [=] (const Registration& r)
                            { return r.property == property && r.listener == listener; });
    }

    std::vector<sigslot::scoped_connection> connections;
    std::vector<Registration> registrations;
    sigslot::scoped_connection keyConnection;
    sigslot::scoped_connection leaveConnection;

    RecordBinding (const RecordBinding&) = delete;
    RecordBinding& operator= (const RecordBinding&) = delete;
};
