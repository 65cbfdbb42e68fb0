/*
 * Finds nodes in a value tree by type and creates the ones that are missing. A ValueTree is a
 * handle to a shared node, so whatever is appended here shows up in the caller's tree. The null
 * undo manager keeps these additions out of any undo history.
 */
#include "sync/SyncTreePaths.h"

namespace
{
juce::ValueTree walkCreating (juce::ValueTree node, SyncNodePath::const_iterator begin, SyncNodePath::const_iterator end)
{
    for (auto it = begin; it != end && node.isValid(); ++it)
    {
        auto child = node.getChildWithName (*it);

        if (!child.isValid())
        {
            child = juce::ValueTree (*it);
            node.appendChild (child, nullptr);
        }

        node = child;
    }

    return node;
}
} // namespace

juce::ValueTree getOrCreateNodeAtPath (juce::ValueTree start, const SyncNodePath& path)
{
    return walkCreating (start, path.begin(), path.end());
}

juce::ValueTree getOrCreateParentOfPath (juce::ValueTree start, const SyncNodePath& path)
{
    // Guards the end() - 1 below, which is undefined for an empty path.
    if (path.empty())
        return start;

    return walkCreating (start, path.begin(), path.end() - 1);
}

juce::ValueTree getChildOfTypeAt (const juce::ValueTree& parent, const juce::Identifier& type, int n)
{
    if (n < 0)
        return {};

    // The count drops only on a type match: for children A, B, A, type A with n = 1 gives the
    // third child.
    for (const auto& child : parent)
        if (child.hasType (type) && n-- == 0)
            return child;

    return {};
}

juce::ValueTree appendNodeAtPath (juce::ValueTree start, const SyncNodePath& path)
{
    if (path.empty())
        return {};

    auto parent = getOrCreateParentOfPath (start, path);

    if (!parent.isValid())
        return {};

    // A new node is made even when siblings of that type exist.
    juce::ValueTree node (path.back());
    parent.appendChild (node, nullptr);
    return node;
}
