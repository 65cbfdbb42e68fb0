#pragma once

namespace testing_support
{
/** Starts JUCE's windowing as a standalone application does, so that its X error handlers
    guard the windows a test or benchmark opens on a bare Xvfb (without them Xlib's default
    handler ends the process at the first harmless window error). Does nothing when no
    display is named: JUCE would try ":0", which a headless run must not reach. */
void startWindowingAsAnApplication();
} // namespace testing_support
