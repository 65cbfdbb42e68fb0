#include "media/RecordingFileMetadata.h"

#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace
{
// The locale's time format without its seconds field (and the separator before it).
juce::String timeFormatWithoutSeconds()
{
    juce::String format (nl_langinfo (T_FMT));
    if (format.isEmpty() || format == "%T")
        format = "%H:%M:%S";
    if (format == "%r")
        format = "%I:%M:%S %p";
    for (auto s : {":%S", ".%S", "%S"})
        format = format.replace (s, "");
    return format.trim();
}

juce::String formatTm (const std::tm& local, const juce::String& format)
{
    char buffer[128] = {};
    const auto n = std::strftime (buffer, sizeof (buffer), format.toRawUTF8(), &local);
    return juce::String::fromUTF8 (buffer, (int)n);
}
} // namespace

juce::String formatLocalDateTime (juce::int64 millisecondsSince1970, bool withTime, int dateStyle)
{
    // The user's own formats, as the desktop shows them. The locale is switched for this
    // thread only: changing the process's locale would turn the decimal point of every
    // other thread's number formatting into the user's (a comma, in many places).
    locale_t userLocale = newlocale (LC_ALL_MASK, "", (locale_t)0);
    const locale_t previous = userLocale != (locale_t)0 ? uselocale (userLocale) : (locale_t)0;

    const auto seconds = (std::time_t) (millisecondsSince1970 / 1000);
    std::tm local{};
    if (localtime_r (&seconds, &local) == nullptr)
    {
        local = {};
        local.tm_year = 0;
        local.tm_mday = 1;
    }

    auto text = formatTm (local, dateStyle == 1 ? juce::String ("%A, %-d %B %Y") : juce::String (nl_langinfo (D_FMT)));
    if (withTime)
        text << ", " << formatTm (local, timeFormatWithoutSeconds());
    if (userLocale != (locale_t)0)
    {
        uselocale (previous);
        freelocale (userLocale);
    }
    return text.removeCharacters ("?").trim();
}
