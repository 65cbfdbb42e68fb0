/*
 * Feeds hand-made discovery replies and live address lists to the switcher registry, with no
 * network, and checks the records and signals that result. Records are looked up by a key computed
 * from the IPv4 address, while a repeated serial number marks a switcher as already known. Replies
 * add or change records and end simulators that did not answer; live address lists end the real
 * switchers. The last test checks the firmware comparison, which needs no registry.
 */
#include "switcher/ZantorDevices.h"
#include "update/ZantorFirmwareUpdater.h"

#include <gtest/gtest.h>

namespace
{
// Puts the attributes unchanged into a single XML element, so quotes must come from the caller.
// Replies that are not XML are built without this helper.
ZantorDevices::DiscoveryReply reply (const juce::String& address, const juce::String& attributes,
                                     ZantorDevices::ConnectionKind kind = ZantorDevices::wired)
{
    return {address, "<zantor " + attributes + "/>", kind};
}

// Keeps the registry's signals in the order they came, as a letter and a key: a for added, r for
// removed, n for name, u for update mode. The handlers capture this, so a recorder must stay where
// it was built. Declared after the registry in each test, it disconnects before the registry is
// destroyed.
struct Recorder
{
    std::vector<std::pair<char, uint32_t>> events;
    std::vector<sigslot::scoped_connection> c;

    explicit Recorder (ZantorDevices& d)
    {
        c.emplace_back (d.deviceAdded.connect ([this] (uint32_t k)
                                               { events.push_back ({'a', k}); }));
        c.emplace_back (d.deviceRemoved.connect ([this] (uint32_t k)
                                                 { events.push_back ({'r', k}); }));
        c.emplace_back (d.nameChanged.connect ([this] (uint32_t k)
                                               { events.push_back ({'n', k}); }));
        c.emplace_back (d.updateModeChanged.connect ([this] (uint32_t k)
                                                     { events.push_back ({'u', k}); }));
    }
};
} // namespace

TEST (ZantorDevices, KeysFromDottedAddresses)
{
    // The first number lands in the highest byte: 127 becomes 0x7F.
    EXPECT_EQ (ZantorDevices::parseIpv4Address ("127.0.0.1"), 0x7F000001u);
    // 300 - 256 = 44, which is 0x2C in the third byte.
    EXPECT_EQ (ZantorDevices::parseIpv4Address ("10.0.300.2"), 0x0A002C02u); // each number modulo 256
    // Text without four dotted numbers gives 0, as this and the next two cases show.
    EXPECT_EQ (ZantorDevices::parseIpv4Address (""), 0u);
    EXPECT_EQ (ZantorDevices::parseIpv4Address ("::1"), 0u);
    EXPECT_EQ (ZantorDevices::parseIpv4Address ("1.2.3"), 0u);
}

TEST (ZantorDevices, ReplyAddsRecordWithDefaultsForMissingAttributes)
{
    ZantorDevices devices;
    Recorder rec (devices);
    devices.applyReplies ({reply ("127.0.0.5", "name=\"Studio\" serial_no=\"Z1\" sw_version=\"1.0.04.700\"")});

    const auto key = ZantorDevices::parseIpv4Address ("127.0.0.5");
    // A new switcher gives one added event, with no name or mode event beside it.
    ASSERT_EQ (rec.events.size(), 1u);
    EXPECT_EQ (rec.events[0], std::make_pair ('a', key));
    auto d = devices.getDevice (key);
    ASSERT_TRUE (d.has_value());
    EXPECT_EQ (d->name, "Studio");
    EXPECT_EQ (d->address, "127.0.0.5");
    EXPECT_EQ (d->serialNumber, "Z1");
    // The reply had no updateMode; a new record then takes this default.
    EXPECT_EQ (d->updateMode, "master-version");
    EXPECT_FALSE (d->simulator);
    EXPECT_EQ (d->connectionKind, ZantorDevices::wired);
    EXPECT_FALSE (devices.getDevice (key + 1).has_value());
}

TEST (ZantorDevices, KnownSwitcherChangesNameAndModeAndIsNotAddedTwice)
{
    ZantorDevices devices;
    Recorder rec (devices);
    devices.applyReplies ({reply ("127.0.0.5", "name=\"A\" serial_no=\"Z1\"")});
    rec.events.clear();

    // The mode now sent equals the default the record already holds, so nothing changes and no
    // signal comes.
    devices.applyReplies ({reply ("127.0.0.5", "name=\"A\" serial_no=\"Z1\" updateMode=\"master-version\"")});
    EXPECT_TRUE (rec.events.empty());

    devices.applyReplies ({reply ("127.0.0.5", "name=\"B\" serial_no=\"Z1\"")});
    const auto key = ZantorDevices::parseIpv4Address ("127.0.0.5");
    // The default for a missing mode applies only when a record is added; on a known one the
    // missing attribute counts as a change to empty text.
    ASSERT_EQ (rec.events.size(), 2u); // name, then the update mode now missing (empty)
    EXPECT_EQ (rec.events[0], std::make_pair ('n', key));
    EXPECT_EQ (rec.events[1], std::make_pair ('u', key));
    EXPECT_EQ (devices.getDevice (key)->updateMode, "");

    rec.events.clear();
    // The same switcher answering on a second adapter under another address.
    devices.applyReplies ({reply ("127.0.0.9", "name=\"B\" serial_no=\"Z1\"", ZantorDevices::wireless)});
    EXPECT_TRUE (rec.events.empty());
    EXPECT_EQ (devices.getDeviceAddresses().size(), 1u);
}

TEST (ZantorDevices, SimulatorsLeaveWithTheirFirstMissedCycleRealOnesWithTheirPresence)
{
    ZantorDevices devices;
    // The second reply counts as a simulator although its attribute says 0: having the attribute
    // is enough.
    devices.applyReplies ({reply ("127.0.0.5", "name=\"Real\" serial_no=\"R\""),
                           reply ("127.0.0.6", "name=\"Sim\" serial_no=\"S\" simulator=\"0\"")});
    EXPECT_EQ (devices.getDeviceAddresses().size(), 2u);

    devices.applyLiveAddresses ({"127.0.0.5"});
    EXPECT_EQ (devices.getDeviceAddresses().size(), 2u); // simulators are not dropped here

    // A cycle without any reply drops the simulator but keeps the real switcher.
    devices.applyReplies ({});
    EXPECT_FALSE (devices.getDevice (ZantorDevices::parseIpv4Address ("127.0.0.6")).has_value());
    EXPECT_TRUE (devices.getDevice (ZantorDevices::parseIpv4Address ("127.0.0.5")).has_value());

    // The real switcher goes once its address is missing from the live list.
    devices.applyLiveAddresses ({});
    EXPECT_TRUE (devices.getDeviceAddresses().empty());
}

TEST (ZantorDevices, ReplyThatIsNotXmlIsDropped)
{
    // Such a reply names no switcher: a record for it would be removed by the next list of
    // live addresses and added again by the next cycle, each time with a device object.
    ZantorDevices devices;
    Recorder recorder (devices);
    devices.applyReplies ({{"127.0.0.7", "not xml <", ZantorDevices::wireless}});
    EXPECT_FALSE (devices.getDevice (ZantorDevices::parseIpv4Address ("127.0.0.7")).has_value());
    EXPECT_TRUE (recorder.events.empty());

    // Nor does it disturb a known switcher's record.
    devices.applyReplies ({reply ("127.0.0.7", "name=\"Desk\" serial_no=\"S\"")});
    devices.applyReplies ({{"127.0.0.7", "<<<", ZantorDevices::wireless}});
    EXPECT_EQ (devices.getDevice (ZantorDevices::parseIpv4Address ("127.0.0.7"))->name, "Desk");
}

TEST (ZantorFirmware, OutdatedComparesVersionThenBuild)
{
    auto expectOutdated = [] (const char* version, bool outdated)
    { EXPECT_EQ (isZantorFirmwareOutdated (version), outdated) << version; };

    // The cases below are chosen around this minimum, so the test stops here if it changes.
    ASSERT_EQ (getMinimumZantorFirmware(), "1.0.03.650");
    expectOutdated ("1.0.2", true);
    expectOutdated ("1.0.3.649", true);
    // Parts compare as numbers: 3 equals the minimum's 03, and build 650 is just enough where 649
    // was not.
    expectOutdated ("1.0.3.650", false);
    expectOutdated ("1.0.3", false); // build 0 is not compared
    // The higher version decides, so build 1 being below 650 does not matter.
    expectOutdated ("1.0.4.1", false);
    expectOutdated ("0.9", false); // does not parse
    expectOutdated ("", false);
}
