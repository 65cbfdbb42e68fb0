#pragma once

// The input record the source setup's widgets read for the source that feeds a channel.

#include "sync/TdSyncInputSource.h"

#include <memory>

/** Returns true for a console input source (0 to 15). */
inline bool isInputSource (int source) noexcept
{
    return source >= 0 && source <= 15;
}

/** Returns the record of a channel's source; none for a channel without a source, since a
    record made for -1 would view the first input (and a click would write to it). */
inline std::shared_ptr<TdSyncTypes::InputSource> makeInputRecord (SyncTree& tree, int source)
{
    if (!isInputSource (source))
        return {};

    return std::make_shared<TdSyncTypes::InputSource> (tree, source);
}
