#pragma once

#include <juce_core/juce_core.h>

/** Returns the local date of a time (milliseconds since 1970 UTC) in the user's locale:
    the short date for dateStyle 0, the long date for 1; with withTime, followed by ", " and
    the local time without seconds. Every "?" is removed from the text. */
juce::String formatLocalDateTime (juce::int64 millisecondsSince1970, bool withTime, int dateStyle);
