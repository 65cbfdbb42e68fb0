/*
 * Builds a device tile on the session a rig has set up, then hands the session a discovery reply
 * with another version and checks that the label and the description follow. The reply text comes
 * from a short-lived switcher emulator, so it has the form that emulator itself produces.
 */
#include "ui/shell/CorvaneDevice.h"

#include "SessionTestFixture.h"
#include "ZantorSessionRig.h"

#include <gtest/gtest.h>

namespace
{
struct ZantorTileTest : SessionFixture
{
    Property_Base<BaseSessionInfo::UID> selected, page;

    /** What the switcher at the rig's address answers to discovery now. */
    static ZantorDevices::DiscoveryReply reply (const juce::String& version)
    {
        emulators::SwitcherEmulator::Options o;
        o.name = "Stage";
        o.softwareVersion = version;
        emulators::SwitcherEmulator emulator (o);
        return {switcher_testing::ZantorSessionRig::loopback, emulator.replyText(), ZantorDevices::wired};
    }
};
} // namespace

TEST_F (ZantorTileTest, ANewVersionInADiscoveryReplyReachesTheTile)
{
    switcher_testing::ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());
    CorvaneDevice tile (*session, rig.slot(), *hid, selected, page, Clock::system());
    EXPECT_EQ (tile.getFirmwareLabel().getText(), "Firmware v1.2.03.400");

    // The address is taken before the reply and compared at the end, which tells a device updated
    // in place from one replaced by a new object.
    auto* device = &rig.device();
    session->getZantorDevices().applyReplies ({reply ("1.4.00.200")});
    EXPECT_EQ (rig.slot().zantor->softwareVersion.get(), "1.4.00.200");
    EXPECT_EQ (tile.getFirmwareLabel().getText(), "Firmware v1.4.00.200");
    EXPECT_TRUE (tile.getDescription().contains ("Firmware v1.4.00.200"));
    EXPECT_EQ (&rig.device(), device) << "the switcher stays the one it was";
}
