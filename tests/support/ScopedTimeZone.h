#pragma once

// Sets the process's time zone (a TZ text: a zone name or a POSIX rule such as
// "CET-1CEST,M3.5.0,M10.5.0/3", which needs no zone files) for one test and restores it.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support
{
struct ScopedTimeZone
{
    explicit ScopedTimeZone (const char* zone)
    {
        if (const char* old = std::getenv ("TZ"))
            previous = old;
        ::setenv ("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous.has_value())
            ::setenv ("TZ", previous->c_str(), 1);
        else
            ::unsetenv ("TZ");
        ::tzset();
    }
    ScopedTimeZone (const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator= (const ScopedTimeZone&) = delete;

    std::optional<std::string> previous;
};
} // namespace testing_support
