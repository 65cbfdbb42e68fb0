/*
 * Receives FFmpeg's log messages, has FFmpeg's own formatter turn each into text, strips
 * credentials and passes the line to juce::Logger. The formatter pointer is atomic because FFmpeg
 * may log from several threads, and it is stored before the callback is installed.
 */
#include "switcher/FFmpegLogging.h"

#include "switcher/FFmpegFunctions.h"

#include <atomic>
#include <cstdarg>

namespace
{
/** The formatter of the libraries whose callback this is; set before the callback is. */
std::atomic<decltype (&::av_log_format_line2)> formatLine{nullptr};

void logCallback (void* context, int level, const char* format, va_list arguments)
{
    const auto format2 = formatLine.load();
    // FFmpeg's levels fall as severity rises, so a greater value is a less important message.
    if (level > AV_LOG_WARNING || format2 == nullptr)
        return;

    char text[1024];
    // Asks for the prefix naming the FFmpeg component; being local, it starts at 1 for each
    // message.
    int printPrefix = 1;
    format2 (context, level, format, arguments, text, (int)sizeof (text), &printPrefix);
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

void routeFFmpegLogging (const FFmpegFunctions& ffmpeg)
{
    formatLine = ffmpeg.av_log_format_line2;
    ffmpeg.av_log_set_callback (&logCallback);
}

juce::String removeUrlCredentials (const juce::String& line)
{
    juce::String result;
    int start = 0;
    for (;;)
    {
        const int scheme = line.indexOf (start, "://");
        if (scheme < 0)
            break;

        const int authority = scheme + 3;
        // The user information ends at the last "@" before the authority's end; a password
        // may hold "@" itself when it was not encoded.
        int end = authority;
        while (end < line.length() && line[end] != '/' && line[end] != ' ' && line[end] != '\t' && line[end] != '\n' && line[end] != '\r' && line[end] != '\'' && line[end] != '"')
            ++end;
        const int at = line.substring (authority, end).lastIndexOfChar ('@');

        result += line.substring (start, authority);
        start = at >= 0 ? authority + at + 1 : authority;
    }
    result += line.substring (start);

    const int header = result.indexOfIgnoreCase ("Authorization:");
    if (header >= 0)
    {
        // The value runs to the line break, or to the end of the text; whatever follows the break
        // is kept.
        int end = result.indexOfAnyOf ("\r\n", header);
        if (end < 0)
            end = result.length();
        result = result.substring (0, header) + "Authorization: (removed)" + result.substring (end);
    }
    return result;
}
