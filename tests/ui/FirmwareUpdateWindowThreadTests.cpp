// The firmware window's questions to the units: whether a unit waits for an update (the
// session's answers, asked once per unit off the message thread) and a wireless row's
// battery. The window goes on while a unit is asked; the answer reaches its row; a silent
// unit's questions fail as they always did (no update asked for, the battery not low); a
// unit unplugged mid-question, and a window closed before the reply, lose nothing and
// crash nothing.

#include "FirmwareUpdateWindowRig.h"
#include "sync/RetiredThreads.h"

using testing_support::runMessageLoopUntil;

namespace
{
constexpr uint8_t otaRunningQuestion = 0x36;
constexpr uint8_t batteryProfileQuestion = 0x77;

/** Firmware 3.0.0 is above every version the rig knows: only the unit can say whether it
    waits for an update. */
constexpr uint16_t aboveKnownFirmware = 0x0300;

class FirmwareWindowQuestions : public FirmwareWindowRig
{
protected:
    /** Plugs a receiver that must be asked itself, silent or answering from its first
        report on; the registry looks at once (no wait for the session). */
    emulators::WirelessUnitEmulator& plugAskedReceiver (const juce::String& serial, bool silent, bool otaRunning = false)
    {
        emulators::WirelessUnitDescription d;
        d.productId = 46;
        d.serialNumber = serial;
        d.releaseNumber = aboveKnownFirmware;
        units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (backend, d));
        auto& unit = *units.back();
        unit.setParameter (WirelessDevice::batteryParameter, {80});
        unit.setIntegrityAnswers (false, otaRunning);
        unit.setSilent (silent);
        hid->scan();
        return unit;
    }

    void unplug (emulators::WirelessUnitEmulator& unit)
    {
        units.erase (std::remove_if (units.begin(), units.end(), [&] (const auto& u)
                                     { return u.get() == &unit; }),
                     units.end());
        hid->scan();
    }

    static bool heard (const emulators::WirelessUnitEmulator& unit, uint8_t command)
    {
        for (const auto& c : unit.commands())
            if (!c.empty() && c[0] == command)
                return true;
        return false;
    }

    static int timesHeard (const emulators::WirelessUnitEmulator& unit, uint8_t command)
    {
        int n = 0;
        for (const auto& c : unit.commands())
            n += !c.empty() && c[0] == command ? 1 : 0;
        return n;
    }

    static bool batteryReadHeard (const emulators::WirelessUnitEmulator& unit)
    {
        for (const auto& r : unit.parameterReads())
            if (r.id() == WirelessDevice::batteryParameter)
                return true;
        return false;
    }

    /** Builds and opens the window with the session taking no arriving device in (as while
        the window is busy): a silent unit then gets no device object whose reads would
        share its exchanges with the window's questions. */
    void openOverPausedSession()
    {
        build();
        session->devicesPaused = true;
        openWindow();
    }

    /** Waits, bounded, until no unit is asked any more, by the session or by a row. */
    bool questionsSettled()
    {
        return runMessageLoopUntil ([this]
                                    { return !session->isAskingArrivedUnits() && !content().isAskingUnits(); },
                                    15000);
    }

    /** Waits, bounded, until the row has its battery and its unit's answer. */
    bool rowSettled (UID key)
    {
        return runMessageLoopUntil ([this, key]
                                    {
                                        auto* r = content().findRow (key);
                                        return r != nullptr && r->getBatteryCheckState() == 2 && !r->askingUnit.get(); },
                                    15000);
    }
};
} // namespace

TEST_F (FirmwareWindowQuestions, TheUnitsAnswerReachesItsRow)
{
    build();
    openWindow();
    auto& unit = plugAskedReceiver ("RX-OTA", false, true); // an update runs over the air
    const auto key = makeDeviceKey (46, unit.deviceId());

    ASSERT_TRUE (rowSettled (key));
    auto& r = row (key);
    EXPECT_TRUE (r.updateAvailable.get()) << "the unit said it waits for its update";
    EXPECT_FALSE (r.batteryLow.get());
    EXPECT_TRUE (r.updateButton.isVisible());
    EXPECT_FALSE (r.tick.isVisible());
    ASSERT_TRUE (questionsSettled());
    EXPECT_EQ (timesHeard (unit, otaRunningQuestion), 1) << "the session and the window share one question";
}

TEST_F (FirmwareWindowQuestions, ASilentUnitsQuestionsFailAsNoUpdateAndTheBatteryAsNotLow)
{
    openOverPausedSession();
    auto& unit = plugAskedReceiver ("RX-Q", true);
    const auto key = makeDeviceKey (46, unit.deviceId());
    ASSERT_NE (content().findRow (key), nullptr) << "the row is made without waiting for the unit";

    ASSERT_TRUE (rowSettled (key));
    auto& r = row (key);
    EXPECT_TRUE (heard (unit, otaRunningQuestion));
    EXPECT_TRUE (heard (unit, batteryProfileQuestion)) << "a failed question moves on to the next";
    EXPECT_TRUE (batteryReadHeard (unit));
    EXPECT_FALSE (r.updateAvailable.get());
    EXPECT_FALSE (r.batteryLow.get()) << "a failed battery read leaves it as it was";
    EXPECT_FALSE (r.updateButton.isVisible());
    EXPECT_TRUE (r.tick.isVisible());
    EXPECT_TRUE (questionsSettled());
}

TEST_F (FirmwareWindowQuestions, AUnitUnpluggedMidQuestionLosesItsRowAndIsAskedAgainWhenItReturns)
{
    openOverPausedSession();
    auto* unit = &plugAskedReceiver ("RX-U", true);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return heard (*unit, otaRunningQuestion); }));
    unplug (*unit);
    ASSERT_TRUE (questionsSettled());
    EXPECT_TRUE (content().getRows().empty());

    unit = &plugAskedReceiver ("RX-U", false, true);
    const auto key = makeDeviceKey (46, unit->deviceId());
    ASSERT_TRUE (rowSettled (key));
    EXPECT_TRUE (row (key).updateAvailable.get()) << "the unit that came back was asked again";
}

TEST_F (FirmwareWindowQuestions, AWindowClosedBeforeTheRepliesDropsThemAndKeepsTheUnitsAnswer)
{
    openOverPausedSession();
    auto& unit = plugAskedReceiver ("RX-C", true);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return batteryReadHeard (unit); }))
        << "the battery check asks after its delay";
    content().closeRequested();
    EXPECT_TRUE (content().getRows().empty());
    ASSERT_TRUE (questionsSettled()) << "the questions end on their own";
    testing_support::deliverPostedMessages();

    // Open again: the unit's answer was kept, so it is not asked again.
    const int asked = timesHeard (unit, otaRunningQuestion);
    unit.setSilent (false);
    openWindow();
    const auto key = makeDeviceKey (46, unit.deviceId());
    ASSERT_NE (content().findRow (key), nullptr);
    EXPECT_FALSE (row (key).askingUnit.get());
    ASSERT_TRUE (rowSettled (key));
    EXPECT_EQ (timesHeard (unit, otaRunningQuestion), asked);
}

TEST_F (FirmwareWindowQuestions, TheWindowGoingWhileARowsBatteryQuestionIsOutCrashesNothing)
{
    openOverPausedSession();
    auto& unit = plugAskedReceiver ("RX-G", true);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return batteryReadHeard (unit); }));
    const auto held = RetiredThreads::shared().heldCount();
    window.reset();
    // Gone at once: the battery question still out is let go, not waited for.
    EXPECT_EQ (RetiredThreads::shared().heldCount(), held + 1);
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (runMessageLoopUntil ([this]
                                      { return !session->isAskingArrivedUnits(); },
                                      15000));
    EXPECT_TRUE (RetiredThreads::shared().waitUntilAtMost (held, 15000)) << "the question ends on its own and is freed";
}
