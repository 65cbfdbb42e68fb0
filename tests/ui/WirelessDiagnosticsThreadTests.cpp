// The diagnostics wait panel asks the one unit it shows whether it waits for an update off
// the message thread (the session's answers): the panel shows the unit meanwhile and offers
// neither step, then "Begin" or "Update Now" as the unit answered; a silent unit's questions
// fail as "no update"; a unit unplugged mid-question, and a wizard closed before the reply,
// lose nothing and crash nothing.

#include "WirelessDiagnosticsRig.h"

using diagnostics_testing::clickShown;
using testing_support::runMessageLoopUntil;

namespace
{
constexpr uint8_t otaRunningQuestion = 0x36;

class DiagnosticsQuestions : public DiagnosticsRig
{
protected:
    /** Opens the wizard at the wait, with nothing plugged in yet. */
    void openAtTheWait()
    {
        open();
        clickShown (wizard().getPromptPanel().readyButton);
        ASSERT_EQ (wizard().step.get(), Wizard::waitForDevice);
        ASSERT_EQ (waitPanel().messageText, "Connect one RX or TX unit to begin");
    }

    /** Plugs a receiver that must say itself whether it waits for an update. */
    emulators::WirelessUnitEmulator& plugAsked (const juce::String& serial, bool silent, bool otaRunning = false)
    {
        plugUnit (46, serial, false);
        auto& unit = *units.back();
        unit.setIntegrityAnswers (false, otaRunning);
        unit.setSilent (silent);
        hid().scan();
        return unit;
    }

    static bool heard (const emulators::WirelessUnitEmulator& unit, uint8_t command)
    {
        for (const auto& c : unit.commands())
            if (!c.empty() && c[0] == command)
                return true;
        return false;
    }

    /** Waits, bounded, until no unit is asked any more and the answers are shown. */
    bool answersSettled()
    {
        const bool settled = runMessageLoopUntil ([this]
                                                  { return !session().isAskingArrivedUnits(); },
                                                  15000);
        testing_support::deliverPostedMessages();
        return settled;
    }
};
} // namespace

TEST_F (DiagnosticsQuestions, AUnitThatSaysItWaitsForAnUpdateOffersUpdateNow)
{
    openAtTheWait();
    auto& unit = plugAsked ("RX-OTA", false, true);
    ASSERT_TRUE (answersSettled());
    EXPECT_EQ (waitPanel().deviceNameText, hid().getDeviceInfo (unit.deviceId())->name + " RX");
    EXPECT_EQ (waitPanel().statusText, "A firmware update is required to continue the diagnostic process.");
    EXPECT_TRUE (waitPanel().updateNowButton.isVisible());
    EXPECT_FALSE (waitPanel().beginButton.isVisible());
}

TEST_F (DiagnosticsQuestions, ASilentUnitsQuestionsFailAsNoUpdateAndBeginIsOffered)
{
    openAtTheWait();
    auto& unit = plugAsked ("RX-Q", true);
    ASSERT_TRUE (answersSettled());
    EXPECT_TRUE (heard (unit, otaRunningQuestion));
    EXPECT_EQ (waitPanel().statusText, "3.0.0");
    EXPECT_TRUE (waitPanel().beginButton.isVisible());
    EXPECT_FALSE (waitPanel().updateNowButton.isVisible());
}

TEST_F (DiagnosticsQuestions, AUnitUnpluggedMidQuestionLeavesTheConnectMessage)
{
    openAtTheWait();
    auto& unit = plugAsked ("RX-U", true);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return heard (unit, otaRunningQuestion); }));
    unplug (unit);
    ASSERT_TRUE (answersSettled());
    EXPECT_EQ (waitPanel().messageText, "Connect one RX or TX unit to begin");
    EXPECT_TRUE (waitPanel().deviceNameText.isEmpty());
    EXPECT_FALSE (waitPanel().beginButton.isVisible());
    EXPECT_FALSE (waitPanel().updateNowButton.isVisible());

    // The unit back, answering now: it is asked again and offered.
    plugAsked ("RX-U", false);
    ASSERT_TRUE (answersSettled());
    EXPECT_TRUE (waitPanel().beginButton.isVisible());
}

TEST_F (DiagnosticsQuestions, AWizardClosedBeforeTheReplyKeepsItsTextsAndCrashesNothing)
{
    openAtTheWait();
    auto& unit = plugAsked ("RX-C", true, true);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return heard (unit, otaRunningQuestion); }));
    const auto status = waitPanel().statusText;
    wizard().exitRequest();
    ASSERT_FALSE (window().active.get());
    ASSERT_TRUE (answersSettled());
    EXPECT_EQ (waitPanel().statusText, status) << "an inactive panel keeps its last texts";
    EXPECT_FALSE (waitPanel().updateNowButton.isVisible());
    EXPECT_FALSE (waitPanel().beginButton.isVisible());
}
