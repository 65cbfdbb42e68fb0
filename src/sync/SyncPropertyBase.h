#pragma once

#include "sync/SyncTree.h"
#include "sync/SyncTreePaths.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

/** The common part of the typed views of one property of one SyncTree node (SyncProperty,
    SyncSignal): the node description, the binding to the node and its property, the two
    listener lists and the rebinding when a full state replaces the root.

    The node is found from the root by a path of node types; with an index of 0 or more the
    index-th node of the last type is meant (see bind). Binding, tree access and listener
    calls happen on the message thread only.
*/
template <typename T>
class SyncPropertyBase : public juce::Value::Listener, public juce::ChangeListener
{
public:
    /** Told about changes of the tree property, on the message thread, inside the tree change. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Called after the property's cached value took the value just read from the tree. */
        virtual void syncPropertyChanged (SyncPropertyBase& property) { juce::ignoreUnused (property); }

        /** Called before the cache is updated; get() still answers the old value. */
        virtual void syncPropertyWillChange (SyncPropertyBase& property, const T& newValue) { juce::ignoreUnused (property, newValue); }
    };

    SyncPropertyBase (SyncTree& syncTree, int nodeIndex, SyncNodePath nodePath, const juce::Identifier& property, T defaultVal)
        : tree (syncTree)
        , index (nodeIndex)
        , path (std::move (nodePath))
        , propertyId (property)
        , defaultValue (std::move (defaultVal))
    {
        tree.addChangeListener (this);
    }

    ~SyncPropertyBase() override
    {
        unbind();
        tree.removeChangeListener (this);
    }

    /** Re-reads the tree property when it changed. */
    void valueChanged (juce::Value&) override { treePropertyChanged (node, propertyId); }

    /** Reads the tree property and tells the listeners, when node and identifier are this view's own. */
    virtual void treePropertyChanged (const juce::ValueTree& changedNode, const juce::Identifier& changedProperty) = 0;

    /** Called after every (re)binding. */
    virtual void rebound() {}

    /** Returns the cached value; any thread. */
    virtual T get() const = 0;

    /** Stores the value and leaves the tree write to the message thread; any thread. */
    virtual void setAsync (T newValue) = 0;

    /** Stores the value and writes the tree at once; message thread only. */
    virtual void setNow (T newValue) = 0;

    /** Adds n to an integer value (others ignore it); any thread. */
    virtual void increment (int n) = 0;

    /** Subtracts n from an integer value (others ignore it); any thread. */
    virtual void decrement (int n) = 0;

    /** Inverts a bool value (others ignore it); any thread. */
    virtual void toggle() = 0;

    /** Adds a listener unless already there; null is ignored. */
    void addListener (Listener* listener)
    {
        if (listener != nullptr)
            listeners.add (listener);
    }

    /** Adds the owning record's listener, which is told before everyone else. */
    void addPriorityListener (Listener* listener)
    {
        if (listener != nullptr)
            priorityListeners.add (listener);
    }

    /** Removes a listener from both lists; safe during a notification. */
    void removeListener (Listener* listener)
    {
        listeners.remove (listener);
        priorityListeners.remove (listener);
    }

    /** Rebinds to the new root after a full state and re-reads the property. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        unbind();
        bind();
        treePropertyChanged (node, propertyId);
        rebound();
    }

    /** Moves the view to property `property` of the nodeIndex-th node of `nodePath`, keeping
        its default and its listeners; when the tree has a root it binds there, re-reads the
        value and tells the listeners. Message thread. */
    void retarget (int nodeIndex, SyncNodePath nodePath, const juce::Identifier& property)
    {
        unbind();
        node = juce::ValueTree();
        index = nodeIndex;
        path = std::move (nodePath);
        propertyId = property;

        if (!tree.hasRoot())
            return;

        bind();
        treePropertyChanged (node, propertyId);
        rebound();
    }

    /** Moves the view to the nodeIndex-th node of its own path and property, as retarget does. */
    void moveToIndex (int nodeIndex) { retarget (nodeIndex, path, propertyId); }

    /** Returns the node currently bound; invalid while none is found. */
    const juce::ValueTree& getNode() const noexcept { return node; }

    /** Returns the property's identifier on its node. */
    const juce::Identifier& getPropertyId() const noexcept { return propertyId; }

    /** Returns the index among nodes of the last path type (-1: the first one). */
    int getIndex() const noexcept { return index; }

    /** Returns the path of node types from the root. */
    const SyncNodePath& getPath() const noexcept { return path; }

    /** Returns the value that stands for a missing property. */
    const T& getDefaultValue() const noexcept { return defaultValue; }

    /** Returns the tree this view belongs to. */
    SyncTree& getTree() const noexcept { return tree; }

protected:
    /** Finds (creating where needed) the node of the path and index and listens to its property. */
    void bind()
    {
        const auto start = tree.hasRoot() ? tree.getRoot() : node.getRoot();
        node = getOrCreateNodeAtPath (start, path);

        if (index >= 0 && !path.empty() && node.isValid())
        {
            const auto parent = node.getParent();

            if (auto indexed = getChildOfTypeAt (parent, path.back(), index); indexed.isValid())
                node = indexed;
            else if (parent.getNumChildren() == index)
                node = appendNodeAtPath (start, path);
        }

        if (node.isValid())
        {
            value.referTo (node.getPropertyAsValue (propertyId, nullptr, true));
            value.addListener (this);
        }
    }

    /** Stops listening to the bound property. */
    void unbind()
    {
        value.removeListener (this);
        value.referTo (juce::Value());
    }

    // GCC 12 mistakes the framework list's iterator registration for a dangling pointer.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")

    void notifyWillChange (const T& newValue)
    {
        priorityListeners.call ([&] (Listener& l)
                                { l.syncPropertyWillChange (*this, newValue); });
        listeners.call ([&] (Listener& l)
                        { l.syncPropertyWillChange (*this, newValue); });
    }

    void notifyChanged()
    {
        priorityListeners.call ([&] (Listener& l)
                                { l.syncPropertyChanged (*this); });
        listeners.call ([&] (Listener& l)
                        { l.syncPropertyChanged (*this); });
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    SyncTree& tree;
    int index;
    juce::ValueTree node;
    SyncNodePath path;
    juce::Identifier propertyId;
    const T defaultValue;
    juce::Value value;
    juce::ListenerList<Listener> listeners;
    juce::ListenerList<Listener> priorityListeners;

    JUCE_DECLARE_NON_COPYABLE (SyncPropertyBase)
};
