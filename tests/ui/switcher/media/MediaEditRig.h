#pragma once

// Shared by the media editor's and media view's tests: the four trim points of an entry as
// one value, a click as a user makes it, and the media fields the switcher received.

#include "MessageLoop.h"
#include "switcher/ZantorInfo.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace media_testing
{
using Points = std::array<float, 4>; // in start, in end, out start, out end

inline void setPoints (ZantorInfo::MediaFileInfo& m, Points p)
{
    m.mediaInStart.set (p[0]);
    m.mediaInEnd.set (p[1]);
    m.mediaOutStart.set (p[2]);
    m.mediaOutEnd.set (p[3]);
}

inline void expectPoints (const ZantorInfo::MediaFileInfo& m, Points expected)
{
    const Points got{m.mediaInStart.get(), m.mediaInEnd.get(), m.mediaOutStart.get(), m.mediaOutEnd.get()};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (got[i], expected[i], 1e-6) << "point " << i;
}

/** Clicks the button through the framework (its click is delivered by the message loop). */
inline void click (juce::Button& button)
{
    bool clicked = false;
    button.onClick = [&]
    { clicked = true; };
    button.triggerClick();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return clicked; },
                                                       2000));
    button.onClick = nullptr;
}

/** The addresses of the media-file messages among described received messages. */
inline juce::StringArray mediaFieldsIn (const juce::StringArray& lines)
{
    juce::StringArray found;
    for (const auto& line : lines)
        if (line.startsWith ("/show/MediaFiles/"))
            found.add (line.upToFirstOccurrenceOf (" ", false, false));
    return found;
}
} // namespace media_testing
