#pragma once

#include "sync/SyncPropertyBase.h"

#include <algorithm>
#include <vector>

/** The registrations of one listener on typed views of one value type. `bind` moves the
    listener to another view (leaving the ones it had), `add` keeps it on several at once;
    destruction removes every registration, so a page or widget that rebinds or goes away
    leaves nothing behind on the records that outlive it. Declare it after the views it is
    registered on, or make sure those outlive it. Message thread only.
*/
template <typename T>
class ScopedSyncListener
{
public:
    using Listener = typename SyncPropertyBase<T>::Listener;

    explicit ScopedSyncListener (Listener& l) noexcept
        : listener (l)
    {
    }

    ~ScopedSyncListener() { clear(); }

    /** Registers on the view too, unless already there. */
    void add (SyncPropertyBase<T>& property)
    {
        if (isBoundTo (property))
            return;

        property.addListener (&listener);
        properties.push_back (&property);
    }

    /** Leaves every view and registers on this one only (none for nullptr). */
    void bind (SyncPropertyBase<T>* property)
    {
        if (property != nullptr && properties.size() == 1 && properties.front() == property)
            return;

        clear();

        if (property != nullptr)
            add (*property);
    }

    /** Leaves every view. */
    void clear()
    {
        for (auto* p : properties)
            p->removeListener (&listener);

        properties.clear();
    }

    /** Returns true while registered on the view. */
    bool isBoundTo (const SyncPropertyBase<T>& property) const
    {
        return std::find (properties.begin(), properties.end(), &property) != properties.end();
    }

    /** Returns the number of views registered on. */
    std::size_t size() const noexcept { return properties.size(); }

private:
    Listener& listener;
    std::vector<SyncPropertyBase<T>*> properties;

    ScopedSyncListener (const ScopedSyncListener&) = delete;
    ScopedSyncListener& operator= (const ScopedSyncListener&) = delete;
};
