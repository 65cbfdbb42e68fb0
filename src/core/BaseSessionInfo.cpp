/*
 * Moves a session record member by member, leaving the source's device key in place.
 */
#include "core/BaseSessionInfo.h"

// The uid is plain numbers and is copied, so the source does not become a free slot by being moved
// from; code that needs it free must reset the key itself.
BaseSessionInfo::BaseSessionInfo (BaseSessionInfo&& other) noexcept
    : name (std::move (other.name))
    , present (std::move (other.present))
    , uid (other.uid)
    , serialNumber (std::exchange (other.serialNumber, {}))
    , firmwareVersion (other.firmwareVersion)
    , highPass (std::move (other.highPass))
    , highPass2 (std::move (other.highPass2))
    , processing (std::move (other.processing))
    , processing2 (std::move (other.processing2))
    , audioInput (std::move (other.audioInput))
    , audioInput2 (std::move (other.audioInput2))
    , directMonitor (std::move (other.directMonitor))
    , directMonitorLevel (std::move (other.directMonitorLevel))
    , directMonitor2 (std::move (other.directMonitor2))
    , directMonitorLevel2 (std::move (other.directMonitorLevel2))
    , depthSparklePunch (std::move (other.depthSparklePunch))
{
}
