#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** A path of node types from a tree's root down to a node, e.g. { "RADIO", "RADIOTX" }. */
using SyncNodePath = std::vector<juce::Identifier>;

/** Returns the node reached by taking, for each type of the path, the first child of that
    type, creating and appending it when missing; invalid when start is invalid. */
juce::ValueTree getOrCreateNodeAtPath (juce::ValueTree start, const SyncNodePath& path);

/** Returns the same as getOrCreateNodeAtPath, stopping before the last type of the path. */
juce::ValueTree getOrCreateParentOfPath (juce::ValueTree start, const SyncNodePath& path);

/** Returns the n-th child of parent of the given type, counting only children of that type; invalid when none or n < 0. */
juce::ValueTree getChildOfTypeAt (const juce::ValueTree& parent, const juce::Identifier& type, int n);

/** Appends a new node of the path's last type to the node getOrCreateParentOfPath gives; returns it. */
juce::ValueTree appendNodeAtPath (juce::ValueTree start, const SyncNodePath& path);
