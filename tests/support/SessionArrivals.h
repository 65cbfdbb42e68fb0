#pragma once

// The session asks each unit that arrives, on a thread of its own, whether it waits for an
// update before it goes on with the arrival: the rigs wait for those answers.

#include "core/Session.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace testing_support
{
/** Waits, bounded, until the session has asked every unit that arrived and has gone on with
    its arrival; nothing when there is no session yet. */
inline void settleSessionArrivals (const Session* session)
{
    if (session == nullptr)
        return;
    EXPECT_TRUE (runMessageLoopUntil ([session]
                                      { return !session->isAskingArrivedUnits(); },
                                      10000))
        << "the arrivals settle";
}
} // namespace testing_support
