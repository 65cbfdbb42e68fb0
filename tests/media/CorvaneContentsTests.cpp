#include "media/CorvaneContents.h"

#include <gtest/gtest.h>

TEST (CorvaneContents, StartsEmptyWithNothingSelectedOnItsOwnThread)
{
    juce::AudioFormatManager formats;
    CorvaneContents contents (formats);
    EXPECT_EQ (contents.getThreadName(), "Corvane Contents");
    EXPECT_EQ (contents.selectedIndex.get(), -1);
    EXPECT_TRUE (contents.getEntries().empty());

    contents.startThread(); // a pass ends at once; destruction must not hang on it
    EXPECT_TRUE (contents.waitForThreadToExit (5000));
}
