#include "ui/console/quelby/QuelbyInfoPop.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"

QuelbyInfoPop::QuelbyInfoPop (SyncTree& consoleTree, Property_Base<bool>& mainViewAccessible)
    : CoveringDialog ({}, AppColours::get (2), false, &mainViewAccessible)
    , tree (consoleTree)
{
}

QuelbyInfoPop::~QuelbyInfoPop()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}
