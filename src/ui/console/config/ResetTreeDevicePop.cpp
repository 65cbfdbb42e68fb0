#include "ui/console/config/ResetTreeDevicePop.h"

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"

ResetTreeDevicePop::ResetTreeDevicePop (TdSyncTypes::SystemUpdate& systemUpdate, Property_Base<bool>& mainViewAccessible)
    : CoveringDialog ({}, AppColours::get (2), false, &mainViewAccessible)
    , system (systemUpdate)
{
}

ResetTreeDevicePop::~ResetTreeDevicePop()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}
