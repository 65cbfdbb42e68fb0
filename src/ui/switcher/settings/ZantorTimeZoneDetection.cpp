/*
 * Turns the TZ value or the localtime link into a zone name, and that name into a row of the zone
 * table. detectZantorTimeZone tries the row's path first, then the same file under another name,
 * then the standard offset. An empty name or -1 means not found and sends the search to its next
 * step.
 */
#include "ui/switcher/settings/ZantorTimeZoneDetection.h"

#include "switcher/ZantorTimeZones.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* zoneFolder = "/usr/share/zoneinfo/";
constexpr const char* utcRowPath = "/usr/share/zoneinfo/Etc/GMT";

// "…/zoneinfo/posix/Europe/Berlin" and "…/zoneinfo/right/Europe/Berlin" are the same zone
// with other leap-second handling.
juce::String zoneNameInPath (const juce::String& path)
{
    // "/usr/share/zoneinfo/posix/Europe/Berlin" becomes "posix/Europe/Berlin" here and
    // "Europe/Berlin" after the loop.
    auto name = path.fromLastOccurrenceOf ("zoneinfo/", false, false);
    for (const char* variant : {"posix/", "right/"})
        if (name.startsWith (variant))
            name = name.substring ((int)std::strlen (variant));
    return name;
}

std::filesystem::path zoneFile (const juce::String& zoneName)
{
    const auto path = zoneName.startsWithChar ('/') ? zoneName : juce::String (zoneFolder) + zoneName;
    return std::filesystem::path (path.toStdString());
}
} // namespace

juce::String timeZoneNameFrom (const char* tz, const juce::File& localtimeLink)
{
    // Once TZ is set the link is not read, even if the value names no zone file.
    if (tz != nullptr)
    {
        auto value = juce::String::fromUTF8 (tz).trim();
        if (value.startsWithChar (':'))
            value = value.substring (1);
        if (value.contains ("zoneinfo/"))
            return zoneNameInPath (value);
        return value;
    }

    std::error_code error;
    // Only the link's text is read, so its target need not exist; a regular file gives an error
    // and so an empty name.
    const auto target = std::filesystem::read_symlink (localtimeLink.getFullPathName().toStdString(), error);
    if (error)
        return {};
    const auto text = juce::String (target.string());
    return text.contains ("zoneinfo/") ? zoneNameInPath (text) : juce::String();
}

juce::String systemTimeZoneName()
{
    return timeZoneNameFrom (std::getenv ("TZ"), juce::File ("/etc/localtime"));
}

ZantorLocalOffset localOffsetAt (juce::Time t)
{
    const auto ms = t.toMilliseconds();
    // Rounds down before 1970 too: -1500 ms gives -(2499 / 1000) = -2, where plain division would
    // give -1.
    const auto seconds = (std::time_t) (ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    std::tm local{};
    if (::localtime_r (&seconds, &local) == nullptr)
        return {};
    // tm_gmtoff is in seconds, so 3600 gives 60. A negative tm_isdst means unknown and counts as
    // standard time.
    return {(int)(local.tm_gmtoff / 60), local.tm_isdst > 0};
}

int zantorTimeZoneRowNamed (const juce::String& zoneName)
{
    if (zoneName.isEmpty())
        return -1;
    const auto& rows = zantorTimeZones();
    const auto wanted = zoneFile (zoneName);
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::filesystem::path (rows[i].zonePath.toStdString()) == wanted)
            return (int)i;

    // An alias ("US/Eastern", "Europe/Kiev") is a link to the zone's own file.
    std::error_code error;
    if (!std::filesystem::exists (wanted, error))
        return -1;
    // Compares the files themselves, following links. A row whose file is missing compares as
    // false and the loop goes on.
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::filesystem::equivalent (std::filesystem::path (rows[i].zonePath.toStdString()), wanted, error))
            return (int)i;
    return -1;
}

int zantorTimeZoneRowWithOffset (int standardMinutes)
{
    const auto& rows = zantorTimeZones();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].offsetMinutes() == standardMinutes)
            return (int)i;
    return -1;
}

int detectZantorTimeZone (const juce::String& zoneName, juce::Time t)
{
    int row = zantorTimeZoneRowNamed (zoneName);
    if (row < 0)
    {
        // Daylight saving is taken to be one hour.
        const auto offset = localOffsetAt (t);
        // Berlin in summer stands at 120 minutes with daylight saving on, so the search is for 60.
        row = zantorTimeZoneRowWithOffset (offset.minutes - (offset.daylightSaving ? 60 : 0));
    }
    // The switcher is never set to the plain UTC row.
    if (const auto* found = findZantorTimeZone (row); found != nullptr && found->zonePath == utcRowPath)
        ++row;
    return row;
}
