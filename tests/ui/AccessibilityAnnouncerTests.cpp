// The announcement seam: a test's sink hears what widgets say, for its scope only.

#include "ui/common/AccessibilityAnnouncer.h"

#include <gtest/gtest.h>

#include <vector>

TEST (AccessibilityAnnouncerSink, ScopesNestAndRestoreTheSinkTheyReplaced)
{
    std::vector<juce::String> outer, inner;
    {
        AccessibilityAnnouncer::ScopedSink outerSink ([&] (const juce::String& t, AccessibilityAnnouncer::Priority)
                                                      { outer.push_back (t); });
        AccessibilityAnnouncer::announce ("one");
        {
            AccessibilityAnnouncer::ScopedSink innerSink ([&] (const juce::String& t, AccessibilityAnnouncer::Priority)
                                                          { inner.push_back (t); });
            AccessibilityAnnouncer::announce ("two");
            // An empty function makes a sink that swallows the text: "unheard" goes neither to
            // `inner` nor on to the outer sink.
            AccessibilityAnnouncer::ScopedSink silence ({});
            AccessibilityAnnouncer::announce ("unheard");
        }
        // Leaving the block ends the silence first and innerSink second. Each puts back the sink
        // it replaced, so outerSink hears this text. Scopes therefore have to end in the reverse
        // order of their start.
        AccessibilityAnnouncer::announce ("three");
    }
    AccessibilityAnnouncer::announce ("to the framework, which has no listener here");

    EXPECT_EQ (outer, (std::vector<juce::String>{"one", "three"}));
    EXPECT_EQ (inner, (std::vector<juce::String>{"two"}));
}
