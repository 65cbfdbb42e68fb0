// From the running application: the switcher's settings page leads through the device
// configuration's System mode and its "Date & Time" button to the date and time page, which
// asks the switcher for its time and shows the answer.

#include "ZantorSettingsReach.h"

#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"
#include "ui/switcher/settings/ZantorTimeAndDatePanel.h"

TEST_F (ZantorSettingsReachRig, TheSystemModesDateAndTimeButtonReachesTheDateAndTimePage)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* shown = openZantorDeviceConfig (switcher);
    ASSERT_NE (shown, nullptr);
    auto& frame = *shown;
    main->zantorUIMode.set (ZantorUIMode::system);
    auto& dateAndTime = frame.getSystemPanel().getTimeAndDatePanel();
    EXPECT_FALSE (dateAndTime.isVisible());

    juce::Button* button = nullptr;
    for (int i = 0; i < frame.getNumSubModeButtons(); ++i)
        if (frame.getSubMode (i).page == ZantorUIMode::system && frame.getSubModeButton (i).getButtonText() == "Date & Time")
            button = &frame.getSubModeButton (i);
    ASSERT_NE (button, nullptr);
    const auto mark = switcher.getReceived().size();
    button->triggerClick();
    auto receivedSince = [&]
    {
        juce::StringArray received;
        const auto all = switcher.getReceived();
        for (size_t i = mark; i < all.size(); ++i)
            received.add (all[i].getAddressPattern().toString());
        return received;
    };
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !receivedSince().isEmpty(); },
                                                       3000));
    ASSERT_TRUE (waitUntilDelivered (switcher));
    EXPECT_EQ (receivedSince(), juce::StringArray{"/device/timeGet"});
    EXPECT_TRUE (isShownWithin (*main, dateAndTime));
    // The emulator answers with its clock: 19 December 2026, 12:00.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return dateAndTime.getTimeText() == "19 Dec 2026\n12:00 PM"; },
                                                       3000))
        << dateAndTime.getTimeText();
}
