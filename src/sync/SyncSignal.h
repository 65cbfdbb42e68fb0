#pragma once

#include "sync/SyncMessageValidator.h"
#include "sync/SyncPropertyBase.h"
#include "sync/SyncValueTraits.h"

#include <mutex>
#include <shared_mutex>
#include <type_traits>

/** The event form of a synchronised property: every send reaches the listeners and the
    console, even with the value sent last time.

    The tree holds a binary value made of the var encoding of the value followed by the var
    encoding of a bool toggle that every send inverts, so each send is a change that the
    synchroniser carries. Reads never write the tree.
*/
template <typename T>
class SyncSignal : public SyncPropertyBase<T>, private juce::AsyncUpdater
{
    static_assert (std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_enum_v<T>,
                   "A signal carries an integer, an enumeration, a double or a bool");

    using Base = SyncPropertyBase<T>;

public:
    /** The value last read or sent, and the toggle that travels with it. */
    struct Pair
    {
        juce::var value;
        juce::var toggle;
    };

    /** Views signal `property` of the index-th node of the path's last type (index -1: the first). */
    SyncSignal (SyncTree& syncTree, int nodeIndex, SyncNodePath nodePath, const juce::Identifier& property, T defaultVal)
        : Base (syncTree, nodeIndex, std::move (nodePath), property, defaultVal)
        , lastPair{toVar (defaultVal), false}
    {
        if (this->tree.hasRoot())
        {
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

    /** Views signal `property` of the first node of the path. */
    SyncSignal (SyncTree& syncTree, SyncNodePath nodePath, const juce::Identifier& property, T defaultVal = T{})
        : SyncSignal (syncTree, -1, std::move (nodePath), property, defaultVal)
    {
    }

    /** Carries out a pending send first. */
    ~SyncSignal() override
    {
        if (isUpdatePending())
            handleUpdateNowIfNeeded();
    }

    void treePropertyChanged (const juce::ValueTree& changedNode, const juce::Identifier& changedProperty) override
    {
        if (changedNode != this->node || changedProperty != this->propertyId)
            return;

        // Unlike a plain property a pending send is kept: it goes out with the value just read.
        const auto newValue = readFromTree();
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
            cache = newValue;
        }
        triggerAsyncUpdate();
    }

    void setNow (T newValue) override
    {
        {
            std::unique_lock lock (cacheLock);
            cache = newValue;
        }
        writeToTree();
    }

    void increment (int) override {}
    void decrement (int) override {}
    void toggle() override {}

    /** Sends the cached value: stores it with the toggle inverted, as the node's binary property. Message thread. */
    void writeToTree()
    {
        if (!this->node.isValid())
            return;

        lastPair.value = toVar (get());
        lastPair.toggle = !static_cast<bool> (lastPair.toggle);
        this->node.setProperty (this->propertyId, encode (lastPair), nullptr);
    }

    /** Reads the node's signal; a missing property reads as (default, false), an unreadable one as the last pair. */
    T readFromTree()
    {
        if (!this->node.isValid() || !this->node.hasProperty (this->propertyId))
            lastPair = {toVar (this->defaultValue), false};
        else if (auto decoded = decode (this->node.getProperty (this->propertyId)); !decoded.value.isVoid())
            lastPair = decoded;

        return fromVar (lastPair.value);
    }

    /** Returns the tree value for a pair: the two var encodings back to back. */
    static juce::var encode (const Pair& pair)
    {
        juce::MemoryOutputStream out;
        pair.value.writeToStream (out);
        pair.toggle.writeToStream (out);
        return out.getMemoryBlock();
    }

    /** Decodes a tree value; anything but a readable binary value gives (void, false). */
    static Pair decode (const juce::var& treeValue)
    {
        const auto* block = treeValue.getBinaryData();

        if (block == nullptr)
            return {{}, false};

        // The bytes come from the console: check them before the framework sizes anything from them.
        const auto* bytes = static_cast<const char*> (block->getData());
        const auto size = block->getSize();
        const auto valueLength = SyncMessageValidator::measureVar (bytes, size);

        if (!valueLength.has_value())
            return {{}, false};

        Pair pair;
        {
            juce::MemoryInputStream in (bytes, *valueLength, false);
            pair.value = juce::var::readFromStream (in);
        }

        const auto rest = size - *valueLength;

        if (rest > 0 && SyncMessageValidator::measureVar (bytes + *valueLength, rest).has_value())
        {
            juce::MemoryInputStream in (bytes + *valueLength, rest, false);
            pair.toggle = juce::var::readFromStream (in);
        }
        else
        {
            pair.toggle = false;
        }

        return pair;
    }

private:
    static juce::var toVar (T v)
    {
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, bool>)
            return v;
        else
            return static_cast<int> (v);
    }

    static T fromVar (const juce::var& v)
    {
        if constexpr (std::is_same_v<T, double>)
            return static_cast<double> (v);
        else if constexpr (std::is_same_v<T, bool>)
            return static_cast<bool> (v);
        else
            return static_cast<T> (syncVarToInteger<int> (v));
    }

    void handleAsyncUpdate() override { writeToTree(); }

    Pair lastPair;
    T cache{};
    mutable std::shared_mutex cacheLock;
};
