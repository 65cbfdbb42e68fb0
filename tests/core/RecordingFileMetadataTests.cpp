/*
 * Checks that formatLocalDateTime joins date and time with a comma, drops the seconds, gives a
 * different long date and leaves the process locale as it was.
 */
#include "audio/formats/RecordingFileMetadata.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST (FormatLocalDateTime, ShortDateWithTimeWithoutSeconds)
{
    // juce::Time counts months from 0, so 11 is December. Minute 50 and second 42 differ, so each
    // can be looked for by itself.
    const juce::Time t (2026, 11, 17, 22, 50, 42);
    const auto text = formatLocalDateTime (t.toMilliseconds(), true, 0);
    const auto date = formatLocalDateTime (t.toMilliseconds(), false, 0);

    EXPECT_TRUE (text.startsWith (date + ", ")) << text;
    const auto time = text.fromFirstOccurrenceOf (", ", false, false);
    EXPECT_TRUE (time.contains ("50")) << text;
    EXPECT_FALSE (time.contains ("42")) << "no seconds: " << text;
    EXPECT_FALSE (text.containsChar ('?'));
    EXPECT_NE (formatLocalDateTime (t.toMilliseconds(), false, 1), date) << "the long date differs from the short one";
}

TEST (FormatLocalDateTime, LeavesTheProcessLocaleAlone)
{
    const std::string before = std::setlocale (LC_ALL, nullptr);
    formatLocalDateTime (juce::Time (2026, 0, 1, 8, 5).toMilliseconds(), true, 1);
    EXPECT_EQ (std::string (std::setlocale (LC_ALL, nullptr)), before);
}
