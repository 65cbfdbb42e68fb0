/*
 * Checks how discovery replies become switcher slots, with no network: the replies are built as
 * text and handed straight to ZantorDevices. A reply leads to a slot, to an update notice, or to a
 * changed name in a slot that exists, and the fixture's listChanges and updatesRequired record
 * which. The first test also follows the links between the slot's model and the device object in
 * both directions, up to the removal, which needs the address and the link both gone.
 */
#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"

using UID = BaseSessionInfo::UID;

namespace
{
// Builds the one-element text a switcher answers with, always named "Stage". The simulator
// attribute is added only on request; otherwise it is absent, not 0.
ZantorDevices::DiscoveryReply switcherReply (const juce::String& address, const juce::String& serial,
                                             const juce::String& version, bool simulator = false)
{
    return {address,
            "<zantor name=\"Stage\" serial_no=\"" + serial + "\" sw_version=\"" + version + "\"" + (simulator ? " simulator=\"1\"" : "") + "/>",
            ZantorDevices::wiredLinkLocal};
}
} // namespace

TEST_F (SessionFixture, DiscoveredSwitcherGetsASlotWithItsObjectLinkedToTheSlotModel)
{
    session->getZantorDevices().applyReplies ({switcherReply ("127.0.0.20", "ZS1", "1.0.04.100")});

    const auto discoveryKey = ZantorDevices::parseIpv4Address ("127.0.0.20");
    const UID key{(int32_t)discoveryKey, DeviceClass::zantor};
    // The list change is announced during applyReplies itself, once, with the key made from the
    // address.
    ASSERT_EQ (listChanges, (std::vector<UID>{key}));

    auto& slot = session->getDeviceState (key);
    EXPECT_TRUE (slot.present.get());
    EXPECT_EQ (slot.name.get(), "Stage");
    EXPECT_EQ (slot.serialNumber, "ZS1");
    EXPECT_EQ (slot.zantor->ipAddress.get(), "127.0.0.20");
    EXPECT_EQ (slot.zantor->transport.get(), zantorLinkLocal);
    EXPECT_EQ (slot.zantor->softwareVersion.get(), "1.0.04.100");

    auto* zantor = dynamic_cast<Zantor*> (slot.device.get());
    ASSERT_NE (zantor, nullptr);
    // The object is aimed at the same number that forms the key. The target is signed, so it is
    // cast back before the comparison with the unsigned address.
    EXPECT_EQ ((uint32_t)zantor->commsTarget.get(), discoveryKey);
    EXPECT_EQ (&session->getZantorInfo (key), &slot.zantor->info);

    // The pages' model and the device object's model follow each other.
    zantor->device.fan.set (90);
    EXPECT_EQ (session->getZantorInfo (key).device.fan.get(), 90);
    slot.zantor->info.device.brightness.set (0.25f);
    EXPECT_EQ (zantor->device.brightness.get(), 0.25f);

    int connects = 0, ready = 0;
    // The request is counted on the object and the answer on the slot's model: the two signals
    // cross in opposite directions.
    zantor->connectRequested.connect ([&]
                                      { ++connects; });
    slot.zantor->connectionReady.connect ([&]
                                         { ++ready; });
    slot.zantor->connectRequested();
    // Raised by hand to play a link that has come up, with no server behind it. The slot's
    // connected flag has to follow.
    zantor->connectionReady();
    EXPECT_EQ (connects, 1);
    EXPECT_EQ (ready, 1);
    EXPECT_TRUE (slot.zantor->connected.get());

    // Gone from the network while connected: it stays until its link is down too, then the
    // slot is freed and the object deleted.
    listChanges.clear();
    session->getZantorDevices().applyLiveAddresses ({});
    EXPECT_NE (slot.device, nullptr);
    EXPECT_TRUE (listChanges.empty());
    zantor->connectionFailed ("The connection to the switcher was lost");
    // The removal waits for a posted message. Done at once, it would destroy the object while its
    // own connectionFailed call is still running.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (listChanges, (std::vector<UID>{key}));
    EXPECT_EQ (slot.device, nullptr);
    EXPECT_EQ (slot.uid, emptySessionKey);
    slot.zantor->connectRequested(); // no longer forwarded anywhere
}

TEST_F (SessionFixture, OutdatedSwitcherNeedsAnUpdateButASimulatorIsListed)
{
    session->getZantorDevices().applyReplies ({switcherReply ("127.0.0.21", "OLD", "1.0.02.1"),
                                               switcherReply ("127.0.0.22", "SIM", "1.0.02.1", true)});

    const UID old{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.21"), DeviceClass::zantor};
    const UID sim{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.22"), DeviceClass::zantor};
    EXPECT_EQ (updatesRequired, (std::vector<UID>{old}));
    EXPECT_EQ (listChanges, (std::vector<UID>{sim}));
    EXPECT_EQ (slotIndexOf (old), -1);
    EXPECT_EQ (slotIndexOf (sim), 0);
}

TEST_F (SessionFixture, SwitcherNameChangeReachesTheSlot)
{
    auto& devices = session->getZantorDevices();
    devices.applyReplies ({switcherReply ("127.0.0.23", "N1", "1.0.04.1")});
    // Same address, so the same key and slot. This reply has no software version, yet its name
    // still has to reach the slot.
    devices.applyReplies ({{"127.0.0.23", "<zantor name=\"Renamed\" serial_no=\"N1\" updateMode=\"master-version\"/>", ZantorDevices::wired}});
    const UID key{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.23"), DeviceClass::zantor};
    EXPECT_EQ (session->getDeviceState (key).name.get(), "Renamed");
}

TEST_F (SessionFixture, TwoSwitchersGetTwoSlotsKeyedByTheirAddressesAndARenameIsNoListChange)
{
    auto& devices = session->getZantorDevices();
    devices.applyReplies ({switcherReply ("127.0.0.31", "A", "1.0.04.1"), switcherReply ("127.0.0.32", "B", "1.0.04.1")});
    const UID a{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.31"), DeviceClass::zantor};
    const UID b{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.32"), DeviceClass::zantor};
    // Slots are given in the order of the replies within one call: the first gets 0, the second 1.
    EXPECT_EQ (listChanges, (std::vector<UID>{a, b}));
    EXPECT_EQ (slotIndexOf (a), 0);
    EXPECT_EQ (slotIndexOf (b), 1);
    EXPECT_EQ (session->getDeviceState (b).serialNumber, "B");

    listChanges.clear();
    // Address, serial number and version repeat the first reply. The new name goes into the slot
    // while the set of devices stays as it was, so nothing is announced.
    devices.applyReplies ({{"127.0.0.32", "<zantor name=\"Booth\" serial_no=\"B\" sw_version=\"1.0.04.1\"/>", ZantorDevices::wired}});
    EXPECT_EQ (session->getDeviceState (b).name.get(), "Booth");
    EXPECT_TRUE (listChanges.empty());
}
