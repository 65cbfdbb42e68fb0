/*
 * Routes FFmpeg's process-wide log into the JUCE logger, dropping anything milder than a warning
 * and passing the rest through removeUrlCredentials.
 */
#include "ui/switcher/panels/preview/FFmpegLogging.h"

#include "ui/switcher/panels/preview/PreviewStreamUrl.h"

extern "C"
{
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>

namespace
{
void logCallback (void* context, int level, const char* format, va_list arguments)
{
    // Higher levels are less severe: AV_LOG_ERROR (16) passes, AV_LOG_INFO (32) returns before any
    // formatting.
    if (level > AV_LOG_WARNING)
        return;

    // Longer messages are cut to 1023 bytes plus the terminator.
    char text[1024];
    int printPrefix = 1;
    av_log_format_line2 (context, level, format, arguments, text, (int)sizeof (text), &printPrefix);
    const auto line = ffmpegLogLine (level, juce::String::fromUTF8 (text));
    if (line.isNotEmpty())
        juce::Logger::writeToLog (line);
}
} // namespace

juce::String ffmpegLogLine (int level, const juce::String& message)
{
    const auto text = message.trim();
    if (level > AV_LOG_WARNING || text.isEmpty())
        return {};
    return "FFmpeg: " + removeUrlCredentials (text);
}

void routeFFmpegLogging()
{
    // Repeated or concurrent calls install the callback once.
    static std::once_flag once;
    std::call_once (once, []
                    { av_log_set_callback (&logCallback); });
}
