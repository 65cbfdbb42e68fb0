#pragma once

#include "sync/SyncPropertyBase.h"
#include "sync/SyncValueTraits.h"

#include <cstdint>
#include <mutex>
#include <shared_mutex>

/** A typed view of one property of one SyncTree node.

    Any thread may get and set the cached value; the tree is written on the message thread,
    where the synchroniser sends the change to the console. Sets made before the write runs
    are coalesced into one write of the last value, and a change arriving from the console
    before then wins over them. A full state rebinds the view to the new tree and re-reads it.
*/
template <typename T>
class SyncProperty : public SyncPropertyBase<T>, private juce::AsyncUpdater
{
    using Base = SyncPropertyBase<T>;
    using Traits = SyncValueTraits<T>;

public:
    /** Views property `property` of the index-th node of the path's last type (index -1: the first). */
    SyncProperty (SyncTree& syncTree, int nodeIndex, SyncNodePath nodePath, const juce::Identifier& property, T defaultVal)
        : Base (syncTree, nodeIndex, std::move (nodePath), property, std::move (defaultVal))
    {
        attach();
    }

    /** Views property `property` of the first node of the path. */
    SyncProperty (SyncTree& syncTree, SyncNodePath nodePath, const juce::Identifier& property, T defaultVal = T{})
        : SyncProperty (syncTree, -1, std::move (nodePath), property, std::move (defaultVal))
    {
    }

    /** Carries out a pending write first, so the last value set reaches the tree. */
    ~SyncProperty() override
    {
        if (isUpdatePending())
            handleUpdateNowIfNeeded();
    }

    void treePropertyChanged (const juce::ValueTree& changedNode, const juce::Identifier& changedProperty) override
    {
        if (changedNode != this->node || changedProperty != this->propertyId)
            return;

        // A local value not yet written loses to the tree's.
        cancelPendingUpdate();

        const auto newValue = readFromTree();
        this->notifyWillChange (newValue);
        {
            std::unique_lock lock (cacheLock);
            cache = newValue;
        }
        this->notifyChanged();
    }

    T get() const override
    {
        std::shared_lock lock (cacheLock);
        return cache;
    }

    void setAsync (T newValue) override
    {
        {
            std::unique_lock lock (cacheLock);
            cache = std::move (newValue);
        }
        triggerAsyncUpdate();
    }

    void setNow (T newValue) override
    {
        {
            std::unique_lock lock (cacheLock);
            cache = std::move (newValue);
        }
        writeToTree();
    }

    void increment (int n) override { addToInteger (n); }

    void decrement (int n) override { addToInteger (static_cast<int> (0u - static_cast<std::uint32_t> (n))); }

    void toggle() override
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            {
                std::unique_lock lock (cacheLock);
                cache = !cache;
            }
            triggerAsyncUpdate();
        }
    }

    /** Exchanges the cached values of the two views and queues the tree write of both
        (this one first). Swapping a view with itself does nothing. Message thread. */
    void swapValues (SyncProperty& other)
    {
        static_assert (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>,
                       "Only bool, int and float views are swapped");

        // The same lock taken twice would deadlock, and there is nothing to exchange.
        if (&other == this)
            return;

        {
            // Always this view's lock first; swaps run on the message thread only, so no
            // two of them ever take one pair in opposite orders.
            std::unique_lock mine (cacheLock);
            std::unique_lock theirs (other.cacheLock);
            std::swap (cache, other.cache);
            theirs.unlock();
        }

        triggerAsyncUpdate();
        other.triggerAsyncUpdate();
    }

    /** Writes the cached value into the bound node; an equal value changes nothing. Message thread. */
    void writeToTree()
    {
        if (!this->node.isValid())
            return;

        const auto v = get();
        this->node.setProperty (this->propertyId, Traits::toVar (v), nullptr);
    }

    /** Reads the bound property, filling a missing one with the default (which then reaches the console). */
    T readFromTree()
    {
        auto v = this->node.isValid() ? this->node.getProperty (this->propertyId) : juce::var();

        if (v.isVoid())
        {
            v = Traits::toVar (this->defaultValue);

            if (this->node.isValid())
                this->node.setProperty (this->propertyId, v, nullptr);
        }

        return Traits::fromVar (v);
    }

private:
    void attach()
    {
        if (this->tree.hasRoot())
        {
            this->unbind();
            this->bind();
            treePropertyChanged (this->node, this->propertyId);
            this->rebound();
        }
        else
        {
            const auto v = readFromTree();
            std::unique_lock lock (cacheLock);
            cache = v;
        }
    }

    void addToInteger (int n)
    {
        if constexpr (std::is_same_v<T, int>)
        {
            {
                std::unique_lock lock (cacheLock);
                // Plain 32-bit arithmetic that wraps rather than overflowing.
                cache = static_cast<int> (static_cast<std::uint32_t> (cache) + static_cast<std::uint32_t> (n));
            }
            triggerAsyncUpdate();
        }
        else
        {
            juce::ignoreUnused (n);
        }
    }

    void handleAsyncUpdate() override { writeToTree(); }

    T cache{};
    mutable std::shared_mutex cacheLock;
};
