#pragma once

#include <cstdint>
#include <limits>

/** What the transport's jump buttons search: the user markers or the dropout stretches. */
enum MarkerSearch : int32_t
{
    searchMarkers = 0,
    searchDropouts = 1
};

/** The jump target value that means "no target". */
inline constexpr uint64_t noMarkerTarget = std::numeric_limits<uint64_t>::max();
