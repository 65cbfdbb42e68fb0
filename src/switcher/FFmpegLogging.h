#pragma once

// FFmpeg's own messages go to the program's log (juce::Logger) instead of the standard
// error stream, with the account of any URL in them removed: FFmpeg quotes the URL it
// opens, and the preview's URL carries the stream password.

#include <juce_core/juce_core.h>

struct FFmpegFunctions;

/** Installs the log callback through the loaded libraries; FFmpegLibrary calls it once
    when they load. Messages of level warning and above are logged as "FFmpeg: <message>". */
void routeFFmpegLogging (const FFmpegFunctions& ffmpeg);

/** Returns the log line for one FFmpeg message, credentials removed; empty for a message
    below the warning level or one without text. */
juce::String ffmpegLogLine (int level, const juce::String& message);

/** Returns the line with the user information of every URL in it ("//user:password@")
    removed and the value of an "Authorization:" header replaced, for logging. */
juce::String removeUrlCredentials (const juce::String& line);
