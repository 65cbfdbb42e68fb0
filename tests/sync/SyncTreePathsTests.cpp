// Finding and making nodes by path: counting among children of one type only, creating a
// missing path once, appending a repeated node, and doing nothing on an invalid root.

#include "sync/SyncTreePaths.h"

#include <gtest/gtest.h>

namespace
{
/** A node with children A, B, A, each marked with its position. */
juce::ValueTree mixedChildren()
{
    juce::ValueTree node ("ROOT");
    for (const char* type : {"A", "B", "A"})
    {
        juce::ValueTree child (type);
        child.setProperty ("position", node.getNumChildren(), nullptr);
        node.appendChild (child, nullptr);
    }
    return node;
}

/** The position mark of a node; -1 for an invalid one. */
int positionOf (const juce::ValueTree& node)
{
    return node.isValid() ? (int)node.getProperty ("position") : -1;
}
} // namespace

TEST (SyncTreePaths, ChildOfTypeCountsOnlyChildrenOfThatType)
{
    const auto node = mixedChildren();
    const auto expectChild = [&] (const juce::Identifier& type, int n, int position)
    {
        EXPECT_EQ (positionOf (getChildOfTypeAt (node, type, n)), position) << type.toString() << " at " << n;
    };

    expectChild ("A", 0, 0);
    expectChild ("A", 1, 2); // B is skipped when counting
    expectChild ("B", 0, 1);
    expectChild ("A", 2, -1);
    expectChild ("B", 1, -1);
    expectChild ("A", -1, -1);
    expectChild ("C", 0, -1);
    EXPECT_FALSE (getChildOfTypeAt (juce::ValueTree(), "A", 0).isValid());
}

TEST (SyncTreePaths, MissingNodesAreMadeOnceAndThenFound)
{
    juce::ValueTree root ("CONSOLE");
    const SyncNodePath path{"RADIO", "RADIOTX"};

    const auto made = getOrCreateNodeAtPath (root, path);
    ASSERT_TRUE (made.isValid());
    EXPECT_EQ (made.getParent().getParent(), root);
    EXPECT_EQ (getOrCreateNodeAtPath (root, path), made) << "the walk takes the existing node";
    EXPECT_EQ (getOrCreateParentOfPath (root, path), root.getChildWithName ("RADIO"));
    EXPECT_EQ (root.getNumChildren(), 1);
    EXPECT_EQ (root.getChildWithName ("RADIO").getNumChildren(), 1);
}

TEST (SyncTreePaths, AppendingAddsAnotherNodeOfTheLastType)
{
    juce::ValueTree root ("CONSOLE");
    const SyncNodePath path{"RADIO", "RADIOTX"};

    const auto first = appendNodeAtPath (root, path);
    const auto second = appendNodeAtPath (root, path);
    const auto radio = root.getChildWithName ("RADIO");

    ASSERT_TRUE (radio.isValid());
    EXPECT_EQ (root.getNumChildren(), 1) << "the parent is made once";
    EXPECT_EQ (radio.getNumChildren(), 2);
    EXPECT_EQ (getChildOfTypeAt (radio, "RADIOTX", 0), first);
    EXPECT_EQ (getChildOfTypeAt (radio, "RADIOTX", 1), second);
}

TEST (SyncTreePaths, AnInvalidRootOrAnEmptyPathMakesNothing)
{
    const SyncNodePath path{"RADIO", "RADIOTX"};
    EXPECT_FALSE (appendNodeAtPath (juce::ValueTree(), path).isValid());
    EXPECT_FALSE (getOrCreateNodeAtPath (juce::ValueTree(), path).isValid());
    EXPECT_FALSE (getOrCreateParentOfPath (juce::ValueTree(), path).isValid());

    juce::ValueTree root ("CONSOLE");
    EXPECT_FALSE (appendNodeAtPath (root, {}).isValid());
    EXPECT_EQ (root.getNumChildren(), 0);
}
