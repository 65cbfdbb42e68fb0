/*
 * Drives a real Session over emulated wireless units and checks when an arrival turns into a slot
 * and when into an update notice. A test plugs a unit, scans so that the registry sees it, then
 * runs the message loop until the asking has ended; before that, slots and notices are not
 * settled. The expected questions are read from the unit's own command log. ArrivalRig owns every
 * part and takes them down in a fixed order, since the session works on the registry and the
 * registry on the backend.
 */
#include "core/Session.h"
#include "devices/KnownFirmware.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "sync/RetiredThreads.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// A wireless unit that can say itself whether it waits for a firmware update is asked once
// per arrival, on a thread of its own: the window goes on meanwhile, a silent unit holds up
// no other unit's arrival, a list refresh never asks again, and an answer for a unit that
// left (or for a session that is gone) is dropped.
namespace
{
using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;
using Unit = emulators::WirelessUnitEmulator;

// These are first bytes of commands: questionsHeard picks them out of the unit's log by that byte
// alone.
constexpr uint8_t otaRunningQuestion = 0x36;
constexpr uint8_t updatePendingQuestion = 0x38;
constexpr uint8_t batteryProfileQuestion = 0x77;

struct ArrivalRig
{
    explicit ArrivalRig (uint32_t replyTimeoutMs = 200)
    {
        // The firmware list and the supported models are shared by the whole process, so they are
        // reset here and again in the destructor; otherwise one test's state would reach the next.
        setKnownFirmwareList ({});
        SupportedModels::reset();
        hid = std::make_unique<HidDevices> (backend);
        hid->stopTimer(); // the tests scan when they want the registry to look
        session = std::make_unique<Session> (*hid, suspended, Session::AvailableFirmware{}, replyTimeoutMs);
        deliverPostedMessages();
        // The handler writes to updatesRequired through this, so the connection must end before
        // the rig's members do.
        watches.emplace_back (session->updateRequired.connect ([this] (BaseSessionInfo::UID k)
                                                               { updatesRequired.push_back (k); }));
    }

    // The order matters: the handlers go first, so no signal reaches a half-destroyed rig, then
    // the session, which was built on hid, then the units, and hid last. Messages still posted are
    // then delivered here instead of in the next test.
    ~ArrivalRig()
    {
        watches.clear();
        session.reset();
        units.clear();
        hid.reset();
        deliverPostedMessages();
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    // Plugging alone starts nothing: the registry's timer is stopped, so the unit is noticed at
    // the next scan. The returned reference survives later plugs because the vector holds
    // pointers, not the units themselves.
    Unit& plug (uint16_t productId, const juce::String& serial)
    {
        emulators::WirelessUnitDescription d;
        d.productId = productId;
        d.serialNumber = serial;
        units.push_back (std::make_unique<Unit> (backend, d));
        return *units.back();
    }

    // Destroys the emulator, so the caller's reference dangles afterwards; a test that still needs
    // the id copies it first. The scan lets the registry see that the unit has gone.
    void unplug (Unit& unit)
    {
        units.erase (std::remove_if (units.begin(), units.end(), [&] (const auto& u)
                                     { return u.get() == &unit; }),
                     units.end());
        hid->scan();
    }

    bool hasSlot (int id) const
    {
        const auto keys = session->getConnectedDeviceKeys();
        return std::any_of (keys.begin(), keys.end(), [id] (const auto& k)
                            { return k.id == id; });
    }

    // Returns false if the session is still asking when the wait runs out, so tests assert it
    // before they look at the results.
    bool settled()
    {
        return runMessageLoopUntil ([this]
                                    { return !session->isAskingArrivedUnits(); },
                                    10000);
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> hid;
    Property_Base<bool> suspended{false};
    std::unique_ptr<Session> session;
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<BaseSessionInfo::UID> updatesRequired;
    std::vector<sigslot::scoped_connection> watches;
};

/** The first bytes of the commands the unit heard (its questions among them). */
std::vector<int> commandsHeard (const Unit& unit)
{
    std::vector<int> heard;
    // Empty commands are skipped because they have no first byte to read.
    for (const auto& c : unit.commands())
        if (!c.empty())
            heard.push_back (c[0]);
    return heard;
}

/** The unit's integrity questions, in the order heard. */
std::vector<int> questionsHeard (const Unit& unit)
{
    std::vector<int> asked;
    for (auto c : commandsHeard (unit))
        if (c == otaRunningQuestion || c == updatePendingQuestion || c == batteryProfileQuestion)
            asked.push_back (c);
    return asked;
}
} // namespace

TEST (SessionArrivalQuestions, TheUnitsAnswerDecidesBetweenASlotAndAnUpdate)
{
    struct Case
    {
        const char* name;
        uint16_t productId;
        bool updatePending, otaRunning, questionsUnanswered;
        // The expected outcome. False stands for three things together: no slot, exactly one
        // updateRequired signal, and a unit known to need an update.
        bool slot;
        std::vector<int> questions;
    };
    // The question lists fix the order and the early stop. Product 99 is asked
    // updatePendingQuestion first, and a yes ends the asking there; product 88 starts with
    // otaRunningQuestion, and a yes to that leaves batteryProfileQuestion unasked.
    const std::vector<Case> cases = {
        {"nothing waits", 88, false, false, false, true, {otaRunningQuestion, batteryProfileQuestion}},
        {"an update runs over the air", 88, false, true, false, false, {otaRunningQuestion}},
        {"a Dolvar's update is pending", 99, true, false, false, false, {updatePendingQuestion}},
        {"a Dolvar with nothing pending", 99, false, false, false, true, {updatePendingQuestion, otaRunningQuestion, batteryProfileQuestion}},
        {"unanswered questions count as no", 88, false, false, true, true, {otaRunningQuestion, batteryProfileQuestion}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArrivalRig rig;
        auto& unit = rig.plug (c.productId, "WL-1");
        unit.setIntegrityAnswers (c.updatePending, c.otaRunning);
        if (c.questionsUnanswered)
            for (auto question : {otaRunningQuestion, updatePendingQuestion, batteryProfileQuestion})
                unit.silenceCommand (question);
        rig.hid->scan();
        EXPECT_FALSE (rig.hasSlot (unit.deviceId())) << "the arrival waits for the answer, the window does not";

        ASSERT_TRUE (rig.settled());
        EXPECT_EQ (rig.hasSlot (unit.deviceId()), c.slot);
        EXPECT_EQ (rig.updatesRequired.size(), c.slot ? 0u : 1u);
        EXPECT_EQ (questionsHeard (unit), c.questions);
        EXPECT_EQ (rig.session->isKnownToNeedFirmwareUpdate (unit.deviceId()), !c.slot);
    }
}

TEST (SessionArrivalQuestions, ASilentUnitHoldsUpNoOtherUnitsArrivalAndItsUnplugEndsTheWait)
{
    ArrivalRig rig (60000); // only the unplug ends the silent unit's wait
    auto& quiet = rig.plug (88, "WL-Q");
    quiet.setSilent (true);
    rig.hid->scan();
    // Plugged after the first scan, so the silent unit is already being asked when this one
    // arrives.
    auto& answering = rig.plug (88, "WL-A");
    rig.hid->scan();

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return rig.hasSlot (answering.deviceId()); },
                                      10000));
    EXPECT_TRUE (rig.session->isAskingArrivedUnits()) << "the silent unit is still asked";
    EXPECT_FALSE (rig.hasSlot (quiet.deviceId()));

    // Copied now, because unplug destroys the unit that quiet refers to.
    const auto quietId = quiet.deviceId();
    rig.unplug (quiet);
    ASSERT_TRUE (rig.settled());
    deliverPostedMessages();
    EXPECT_FALSE (rig.hasSlot (quietId)) << "the answer for a unit that left is dropped";
    EXPECT_TRUE (rig.updatesRequired.empty());
    EXPECT_TRUE (rig.hasSlot (answering.deviceId()));
}

TEST (SessionArrivalQuestions, AListRefreshAndAnotherLookNeverAskTheUnitAgain)
{
    ArrivalRig rig;
    auto& waiting = rig.plug (88, "WL-U");
    waiting.setIntegrityAnswers (false, true);
    auto& ready = rig.plug (88, "WL-R");
    rig.hid->scan();
    ASSERT_TRUE (rig.settled());
    // Clears the questions of the arrival itself, so the empty lists expected below speak for the
    // refreshes alone.
    waiting.clearLog();
    ready.clearLog();

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (rig.session->isKnownToNeedFirmwareUpdate (waiting.deviceId()));
        EXPECT_FALSE (rig.session->isKnownToNeedFirmwareUpdate (ready.deviceId()));
        rig.session->addAllHidDevices();
    }
    deliverPostedMessages();
    EXPECT_FALSE (rig.session->isAskingArrivedUnits());
    EXPECT_TRUE (questionsHeard (waiting).empty());
    EXPECT_TRUE (questionsHeard (ready).empty());
    // One signal came from the arrival and one from each of the three addAllHidDevices calls: 1 +
    // 3 = 4. The ready unit adds none.
    EXPECT_EQ (rig.updatesRequired.size(), 4u) << "each look at a unit waiting for its update says so again";
}

TEST (SessionArrivalQuestions, AUnitPluggedInAgainIsAskedAgain)
{
    ArrivalRig rig;
    auto& first = rig.plug (88, "WL-1");
    first.setIntegrityAnswers (false, true);
    rig.hid->scan();
    ASSERT_TRUE (rig.settled());
    ASSERT_EQ (rig.updatesRequired.size(), 1u);

    rig.unplug (first);
    // A new emulator without the update answer set on the first one. The count of 1 below is
    // therefore still the first arrival's signal.
    auto& again = rig.plug (88, "WL-1"); // the same unit, its update done
    rig.hid->scan();
    ASSERT_TRUE (rig.settled());
    EXPECT_EQ (questionsHeard (again), (std::vector<int>{otaRunningQuestion, batteryProfileQuestion}));
    EXPECT_TRUE (rig.hasSlot (again.deviceId()));
    EXPECT_EQ (rig.updatesRequired.size(), 1u);
}

TEST (SessionArrivalQuestions, AUnitBackFromAnUpdateIsAskedAgainAndAttachedOnceItAnswers)
{
    ArrivalRig rig;
    auto& unit = rig.plug (88, "WL-1");
    rig.hid->scan();
    ASSERT_TRUE (rig.settled());
    ASSERT_TRUE (rig.hasSlot (unit.deviceId()));

    rig.session->onUpdateStarted (unit.deviceId());
    unit.clearLog();
    unit.setIntegrityAnswers (false, false);
    // The unit stays plugged and no scan follows, so it is this call that must release the held id
    // and start the questions again.
    rig.session->resumeDeviceId (unit.deviceId());
    ASSERT_TRUE (rig.settled());
    EXPECT_EQ (questionsHeard (unit), (std::vector<int>{otaRunningQuestion, batteryProfileQuestion}));
    EXPECT_TRUE (rig.hasSlot (unit.deviceId()));
    EXPECT_TRUE (rig.session->getHeldDeviceIds().empty());
}

TEST (SessionArrivalQuestions, ASessionDestroyedWhileItAsksLosesNothingAndCrashesNothing)
{
    // The short reply timeout lets the abandoned question end by itself within the wait at the end
    // of the test.
    ArrivalRig rig (300);
    auto& quiet = rig.plug (88, "WL-Q");
    quiet.setSilent (true);
    rig.hid->scan();
    ASSERT_TRUE (rig.session->isAskingArrivedUnits());
    rig.watches.clear();
    // The store of retired threads is shared by the process, so the test compares with the count
    // before the destruction instead of with zero.
    const auto held = RetiredThreads::shared().heldCount();
    rig.session.reset();
    // Gone at once: the question still out is let go, not waited for.
    EXPECT_EQ (RetiredThreads::shared().heldCount(), held + 1);
    EXPECT_TRUE (RetiredThreads::shared().waitUntilAtMost (held, 10000)) << "the question ends on its own and is freed";
    EXPECT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (rig.updatesRequired.empty());
}
