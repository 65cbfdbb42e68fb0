#pragma once

#include "sync/SyncTree.h"
#include "sync/SyncTreePaths.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace SyncArray
{
/** One shared record per child of a tree node that carries an integer index property,
    keyed by that index value (the console's sound pads, shows, effect presets and pad
    effect sets). Records come and go with their nodes; a new root rebuilds everything.

    T needs a constructor (tree, path, node position, index value) that binds every view of
    the record to the element node at that position and gives its index view the index
    value as default, and `static constexpr const char* indexIdName`. Everything runs on the
    message thread. Records are shared: one that leaves the collection lives on while a
    caller holds it, still bound to its node.

    Views find their node again by position when a whole state arrives, so after a removal
    the records of the later elements are made afresh at their new positions (silently,
    before the change is announced): holders fetch them again on `elementsChanged`.
*/
template <typename T>
class Indexed : public juce::ValueTree::Listener, public juce::ChangeListener
{
public:
    using Record = std::shared_ptr<T>;

    /** Told about records entering and leaving the collection; every callback is optional. */
    struct Listener
    {
        virtual ~Listener() = default;

        /** A record entered the collection. */
        virtual void elementAdded (Indexed& collection, const Record& record) { juce::ignoreUnused (collection, record); }

        /** A record is leaving the collection (it is still in it during the call). */
        virtual void elementRemoved (Indexed& collection, const Record& record) { juce::ignoreUnused (collection, record); }

        /** Called after every addition and every removal. */
        virtual void elementsChanged (Indexed& collection) { juce::ignoreUnused (collection); }
    };

    /** Builds the collection over path (node types from below the root down to the element
        type) and fills it from the tree when it has a root. */
    Indexed (SyncTree& syncTree, SyncNodePath nodePath)
        : tree (syncTree)
        , parent (nodePath.empty() ? juce::Identifier ("INDEXED") : nodePath.front())
        , path (std::move (nodePath))
        , indexId (T::indexIdName)
    {
        jassert (path.size() >= 2);
        // Registered once on the handle: the framework carries it over when parent is reassigned.
        parent.addListener (this);
        tree.addChangeListener (this);
        rebuild();
    }

    /** Unregisters, then drops the records without telling anyone. */
    ~Indexed() override
    {
        tree.removeChangeListener (this);
        parent.removeListener (this);
        elements.clear();
    }

    /** Returns the record with this index value, or null; never creates one. */
    Record get (int indexValue) const
    {
        const auto it = elements.find (indexValue);
        return it != elements.end() ? it->second : Record();
    }

    /** Returns true when a record holds this index value. */
    bool contains (int indexValue) const { return elements.find (indexValue) != elements.end(); }

    /** Returns the record with this index value, creating the record and its node when there is none. */
    Record getOrCreate (int indexValue)
    {
        if (auto existing = get (indexValue))
            return existing;

        return create (indexValue);
    }

    /** Makes a record for this index value and appends its element node (filled with defaults). */
    Record create (int indexValue)
    {
        // Bound to the element appended next: binding at exactly that position appends it.
        const auto position = parent.isValid() ? parent.getNumChildren() : 0;

        Record record;
        {
            const juce::ScopedValueSetter<bool> quiet (ignoreTreeCallbacks, true);
            record = std::make_shared<T> (tree, path, position, indexValue);
        }

        elements[indexValue] = record;
        positions[indexValue] = position;
        notifyAdded (record);
        return record;
    }

    /** Removes the record and its element node (the console hears of it); nothing when there is no such record. */
    void remove (int indexValue)
    {
        const auto it = elements.find (indexValue);

        if (it == elements.end())
            return;

        const Record record = it->second;
        notifyRemoved (record);
        elements.erase (indexValue);

        for (int i = 0; i < parent.getNumChildren(); ++i)
        {
            const auto child = parent.getChild (i);

            if (child.hasType (elementType()) && indexValueOf (child) == indexValue)
            {
                const juce::ScopedValueSetter<bool> quiet (ignoreTreeCallbacks, true);
                parent.removeChild (i, nullptr);
                break;
            }
        }

        positions.erase (indexValue);
        remakeMovedRecords();
        notifyChanged();
    }

    /** Registers a listener (not owned). */
    void addListener (Listener* listener) { listeners.add (listener); }

    /** Unregisters a listener; safe during a notification. */
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Returns the records by index value. */
    const std::unordered_map<int, Record>& getElements() const noexcept { return elements; }

    /** Returns the collection node (invalid before the first root). */
    const juce::ValueTree& getParent() const noexcept { return parent; }

    /** Returns the element node type (the last path entry). */
    const juce::Identifier& elementType() const { return path.back(); }

    /** Returns the name of the index property. */
    const juce::Identifier& getIndexId() const noexcept { return indexId; }

    /** Called for every record that enters the collection. */
    std::function<void (const Record&)> onElementAdded;
    /** Called for every record that leaves the collection. */
    std::function<void (const Record&)> onElementRemoved;
    /** Called after every addition and every removal. */
    std::function<void()> onElementsChanged;

    /** Drops every record silently and makes them afresh from the tree (after a new root). */
    void rebuild()
    {
        if (!tree.hasRoot())
            return;

        elements.clear();
        positions.clear();

        auto node = tree.getRoot();

        for (size_t i = 0; i + 1 < path.size(); ++i)
        {
            auto child = node.getChildWithName (path[i]);

            if (!child.isValid())
            {
                child = juce::ValueTree (path[i]);
                node.appendChild (child, nullptr);
            }

            node = child;
        }

        parent = node;

        for (int i = 0; i < parent.getNumChildren(); ++i)
        {
            const auto child = parent.getChild (i);

            if (child.hasType (elementType()))
                createFromNode (child);
        }
    }

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
    {
        if (ignoreTreeCallbacks)
            return;

        if (node.hasType (elementType()) && property == indexId)
            createFromNode (node);
    }

    void valueTreeChildAdded (juce::ValueTree& parentNode, juce::ValueTree& child) override
    {
        if (ignoreTreeCallbacks)
            return;

        // Without its index property the child gets its record when the property is set.
        if (parentNode == parent && child.hasType (elementType()) && child.hasProperty (indexId))
            createFromNode (child);
    }

    void valueTreeChildRemoved (juce::ValueTree& parentNode, juce::ValueTree& child, int) override
    {
        if (ignoreTreeCallbacks)
            return;

        if (parentNode == parent && child.hasType (elementType()))
            removeForNode (child);
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { rebuild(); }

private:
    /** Returns the node's index value, or nothing when it is missing or not a 32-bit integer. */
    std::optional<int> indexValueOf (const juce::ValueTree& node) const
    {
        const auto* v = node.getPropertyPointer (indexId);

        if (v == nullptr || !v->isInt())
            return std::nullopt;

        return static_cast<int> (*v);
    }

    Record createFromNode (const juce::ValueTree& node)
    {
        const auto indexValue = indexValueOf (node);

        if (!indexValue)
            return {};

        if (auto existing = get (*indexValue))
            return existing;

        // The node's place among the element nodes of parent, which is how records find
        // their node when they bind; a node elsewhere takes the next free place.
        int position = -1;

        if (node.getParent() == parent)
        {
            int n = 0;

            for (const auto& child : parent)
            {
                if (child == node)
                {
                    position = n;
                    break;
                }

                if (child.hasType (elementType()))
                    ++n;
            }
        }

        if (position < 0)
            position = parent.isValid() ? parent.getNumChildren() : 0;

        auto record = std::make_shared<T> (tree, path, position, *indexValue);
        elements[*indexValue] = record;
        positions[*indexValue] = position;
        notifyAdded (record);
        return record;
    }

    void removeForNode (const juce::ValueTree& child)
    {
        const auto indexValue = indexValueOf (child);

        if (!indexValue)
            return;

        const auto record = get (*indexValue);

        if (record == nullptr)
            return;

        notifyRemoved (record);
        elements.erase (*indexValue);
        positions.erase (*indexValue);
        remakeMovedRecords();
        notifyChanged();
    }

    /** Makes every record whose element node now sits at another position afresh there. A
        record bound at its old position would, at the next whole state, bind to a
        neighbour's node or append a node of defaults that reaches the console. */
    void remakeMovedRecords()
    {
        if (!parent.isValid())
            return;

        std::unordered_map<int, bool> seen;
        int position = 0;

        for (const auto& child : parent)
        {
            if (!child.hasType (elementType()))
                continue;

            // Duplicates share the first node's record.
            if (const auto indexValue = indexValueOf (child); indexValue && !seen[*indexValue])
            {
                seen[*indexValue] = true;
                const auto it = positions.find (*indexValue);

                if (it != positions.end() && it->second != position && contains (*indexValue))
                {
                    const juce::ScopedValueSetter<bool> quiet (ignoreTreeCallbacks, true);
                    elements[*indexValue] = std::make_shared<T> (tree, path, position, *indexValue);
                    it->second = position;
                }
            }

            ++position;
        }
    }

    // GCC 12 mistakes the framework list's iterator registration for a dangling pointer.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")

    void notifyAdded (const Record& record)
    {
        if (onElementAdded)
            onElementAdded (record);

        if (onElementsChanged)
            onElementsChanged();

        listeners.call ([&] (Listener& l)
                        {
                            l.elementAdded (*this, record);
                            l.elementsChanged (*this); });
    }

    void notifyRemoved (const Record& record)
    {
        if (onElementRemoved)
            onElementRemoved (record);

        listeners.call ([&] (Listener& l)
                        { l.elementRemoved (*this, record); });
    }

    void notifyChanged()
    {
        if (onElementsChanged)
            onElementsChanged();

        listeners.call ([&] (Listener& l)
                        { l.elementsChanged (*this); });
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    std::unordered_map<int, Record> elements;
    /** The element position each record was bound at, by index value. */
    std::unordered_map<int, int> positions;
    SyncTree& tree;
    juce::ValueTree parent;
    const SyncNodePath path;
    const juce::Identifier indexId;
    juce::ListenerList<Listener> listeners;
    bool ignoreTreeCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (Indexed)
};
} // namespace SyncArray
