#pragma once

// The account and port the scene builder pulls a switcher's live preview stream with. Read
// from the settings file with the switcher's other connection settings.

#include <juce_core/juce_core.h>

/** Where and as whom the preview stream is pulled; the defaults are the switcher's. */
struct PreviewStreamSettings
{
    /** The switcher's RTSP port. */
    int port = 5540;
    /** The switcher's preview account (a placeholder until the real account is set). */
    juce::String user{"zpreview"};
    /** The preview account's password; never logged or shown. */
    juce::String password{"quenched"};
};
