#include "SessionTestFixture.h"
#include "ZantorSessionRig.h"

#include <gtest/gtest.h>

using switcher_testing::ZantorSessionRig;

TEST_F (SessionFixture, ASwitcherSlotConnectsWithItsFourRequestsAndPushedStateReachesThePages)
{
    ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());

    ASSERT_TRUE (rig.connect());
    EXPECT_EQ (rig.addressesSince (0).joinIntoString (","), "/device/refresh,/device/timeGet,/show,/pipLayouts");
    EXPECT_TRUE (rig.slot().zantor.connected.get());

    // The answers to the requests reach the pages' copy: the switcher's own name (not the
    // discovered one) and its clock.
    EXPECT_TRUE (rig.waitFor ([&]
                              { return rig.model().device.deviceName.get() == "ZANTOR" && rig.model().device.timeDateTime.get().toMilliseconds() != 0; }));

    // What the switcher pushes is stored in the device's model and mirrored to the pages'.
    juce::OSCMessage menu ("/menuSelected");
    menu.addString ("audio");
    rig.push (menu);
    ASSERT_TRUE (rig.waitFor ([&]
                              { return rig.model().menuSelected.get() == "audio"; }));
    EXPECT_EQ (rig.remote().menuSelected.get(), "audio");

    // A page's change on the session's copy reaches the switcher, once.
    const auto mark = rig.mark();
    rig.model().buttons[3].pressed.set (true);
    EXPECT_EQ (rig.receivedSince (mark, 1), (juce::StringArray{"/device/button i:3 i:1"}));
}
