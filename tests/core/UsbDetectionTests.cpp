#include "core/UsbDetector.h"
#include "core/UsbDeviceWatch.h"
#include "emulators/usb/UsbSysfsFixture.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "support/MessageLoop.h"
#include "transport/usb/LinuxUsbBackend.h"

#include <gtest/gtest.h>

using emulators::VirtualUsbBackend;

namespace
{
Usb::Device device (const char* description, const char* serial, const char* vendor = "0fff", const char* product = "006d",
                    const char* revision = "0100")
{
    return Usb::makeDevice (description, serial, vendor, product, revision);
}

/** Records a detector's or a watch's signals as "+name" and "-name". */
struct Events
{
    std::vector<std::string> log;
    std::vector<sigslot::scoped_connection> connections;

    template <typename Source>
    void follow (Source& source)
    {
        connections.emplace_back (source.deviceAdded.connect ([this] (const Usb::Device& d)
                                                              { log.push_back ("+" + d.description.toStdString()); }));
        connections.emplace_back (source.deviceRemoved.connect ([this] (const Usb::Device& d)
                                                                { log.push_back ("-" + d.description.toStdString()); }));
    }

    std::vector<std::string> take() { return std::exchange (log, {}); }
};

using Log = std::vector<std::string>;
} // namespace

TEST (UsbDevice, IdTextsAreReadAsHexadecimalAndHashedWithTheOtherTexts)
{
    const auto d = Usb::makeDevice ("Mic", "S1", "1234", "5678", "0100");
    EXPECT_EQ (d.vendorId, 0x1234);
    EXPECT_EQ (d.productId, 0x5678);
    EXPECT_EQ (d.revision, 0x0100);
    EXPECT_EQ (d.hash, juce::String ("MicS1123456780100").hashCode());

    EXPECT_EQ (Usb::makeDevice ("", "", "", "x1y2", "").productId, 0x12);   // other characters skipped
    EXPECT_EQ (Usb::makeDevice ("", "", "12345", "", "").vendorId, 0x2345); // cut to 16 bits
    EXPECT_EQ (Usb::makeDevice ("", "", "", "", "").revision, 0);

    // The texts are joined without separator, so moving a character between them keeps the identity.
    EXPECT_EQ (Usb::hashOf ("AB", "C", "", "", ""), Usb::hashOf ("A", "BC", "", "", ""));
    EXPECT_NE (Usb::hashOf ("A", "B", "1", "2", "3"), Usb::hashOf ("A", "B", "1", "2", "4"));
}

//==============================================================================
TEST (UsbDetector, ReportsPluggingAndUnpluggingButNotWhatWasAlreadyThere)
{
    VirtualUsbBackend backend;
    backend.plug (device ("Keyboard", "K"));
    Usb::Detector detector (backend);
    Events events;
    events.follow (detector);
    ASSERT_EQ (detector.getDevices().size(), 1u);

    detector.timerCallback();
    EXPECT_EQ (events.take(), Log{});

    backend.plug (device ("Console", "C1"));
    detector.timerCallback();
    EXPECT_EQ (events.take(), Log{"+Console"});
    detector.timerCallback();
    EXPECT_EQ (events.take(), Log{});

    backend.unplug (device ("Console", "C1").hash);
    detector.timerCallback();
    EXPECT_EQ (events.take(), Log{"-Console"});
}

TEST (UsbDetector, WithThePlatformsNoticesItLooksOnlyWhenTold)
{
    constexpr int shortPeriodMs = 20;
    VirtualUsbBackend backend;
    backend.announceChanges();
    Usb::Detector detector (backend, shortPeriodMs);
    Events events;
    events.follow (detector);
    EXPECT_TRUE (detector.followsNotices());
    EXPECT_FALSE (detector.isTimerRunning());

    // A polling timer of that period would have run by now.
    ASSERT_TRUE (testing_support::runTimersDueWithin (shortPeriodMs * 10));
    EXPECT_EQ (backend.enumerations, 1) << "nothing is listed while nothing is announced";

    backend.plug (device ("Console", "C1"));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !events.log.empty(); }));
    EXPECT_EQ (events.take(), Log{"+Console"});
    EXPECT_EQ (backend.enumerations, 2);

    backend.unplug (device ("Console", "C1").hash);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !events.log.empty(); }));
    EXPECT_EQ (events.take(), Log{"-Console"});
}

TEST (UsbDetector, WithoutNoticesItPolls)
{
    constexpr int shortPeriodMs = 20;
    VirtualUsbBackend backend;
    Usb::Detector detector (backend, shortPeriodMs);
    EXPECT_FALSE (detector.followsNotices());
    EXPECT_TRUE (detector.isTimerRunning());
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return backend.enumerations > 1; }));
}

TEST (UsbDetector, RemovalsComeBeforeArrivalsAndHandlersSeeTheNewList)
{
    VirtualUsbBackend backend;
    backend.plug (device ("A", "1"));
    backend.plug (device ("B", "2"));
    Usb::Detector detector (backend);
    Events events;
    events.follow (detector);

    std::vector<size_t> sizesSeen;
    sigslot::scoped_connection look = detector.deviceAdded.connect ([&] (const Usb::Device&)
                                                                    { sizesSeen.push_back (detector.getDevices().size()); });

    backend.devices = {device ("C", "3"), device ("B", "2"), device ("D", "4")};
    detector.timerCallback();
    EXPECT_EQ (events.take(), (Log{"-A", "+C", "+D"}));
    EXPECT_EQ (sizesSeen, (std::vector<size_t>{3, 3}));
}

TEST (UsbDetector, OrderAloneAndDuplicatesAreNoChange)
{
    VirtualUsbBackend backend;
    backend.devices = {device ("A", "1"), device ("B", "2")};
    Usb::Detector detector (backend);
    Events events;
    events.follow (detector);

    backend.devices = {device ("B", "2"), device ("A", "1")};
    detector.timerCallback();
    EXPECT_EQ (events.take(), Log{});

    // A second device with all the same texts is the same entry.
    backend.plug (device ("A", "1"));
    detector.timerCallback();
    EXPECT_EQ (events.take(), Log{});
    EXPECT_EQ (detector.getDevices().size(), 3u);

    // A device whose texts change is a different device; the twin entries leave as one.
    backend.devices = {device ("B", "2"), device ("A", "1", "0fff", "006d", "0200")};
    detector.timerCallback();
    EXPECT_EQ (events.take(), (Log{"-A", "+A"}));
    EXPECT_EQ (detector.getDevices()[1].revision, 0x0200);
}

TEST (UsbDetector, AFailedEnumerationRemovesEverythingAndTheNextGoodOneBringsItBack)
{
    VirtualUsbBackend backend;
    backend.devices = {device ("A", "1"), device ("B", "2")};
    Usb::Detector detector (backend);
    Events events;
    events.follow (detector);

    const auto present = backend.devices;
    backend.devices.clear();
    detector.timerCallback();
    EXPECT_EQ (events.take(), (Log{"-A", "-B"}));

    backend.devices = present;
    detector.timerCallback();
    EXPECT_EQ (events.take(), (Log{"+A", "+B"}));
}

TEST (UsbDetector, FollowsASysfsTree)
{
    emulators::UsbSysfsFixture tree;
    tree.addUsbDevice ({"1-1", 0x046d, 0xc52b, 0x1211, "", "Receiver"});
    Usb::Platform::LinuxUsbBackend backend (tree.paths());
    Usb::Detector detector (backend);
    Events events;
    events.follow (detector);

    std::vector<Usb::Device> added;
    sigslot::scoped_connection keep = detector.deviceAdded.connect ([&] (const Usb::Device& d)
                                                                    { added.push_back (d); });
    tree.addUsbDevice ({"1-2.4", 0x0fff, 0x006d, 0x0102, "SN-77", "Mixer"}); // behind a hub...
    tree.addUsbDevice ({"1-2", 0x2109, 0x2812, 0x0100, "", "Hub"});          // ...plugged in with it
    detector.timerCallback();
    EXPECT_EQ (events.take(), (Log{"+Hub", "+Mixer"}));
    ASSERT_EQ (added.size(), 2u);
    EXPECT_EQ (added[1].serial, "SN-77");
    EXPECT_EQ (added[1].vendorId, 0x0fff);
    EXPECT_EQ (added[1].productId, 0x006d);
    EXPECT_EQ (added[1].revision, 0x0102);

    tree.removeUsbDevice ("1-1");
    detector.timerCallback();
    EXPECT_EQ (events.take(), Log{"-Receiver"});
}

//==============================================================================
TEST (UsbDeviceFilter, EveryNonEmptyListMustHoldTheDevicesValue)
{
    const auto mixer = device ("Mixer", "SN1", "0fff", "006d");
    const auto expect = [&] (const UsbDeviceFilter& f, bool passes, const char* what)
    { EXPECT_EQ (f.passes (mixer), passes) << what; };

    expect ({}, true, "empty filter");
    expect ({{0x0fff}, {109}, {}}, true, "vendor and product");
    expect ({{0x0fff}, {110}, {}}, false, "other product");
    expect ({{0x1234, 0x0fff}, {}, {}}, true, "one of two vendors");
    expect ({{0x1234}, {}, {}}, false, "other vendor");
    expect ({{}, {}, {"SN1"}}, true, "serial");
    expect ({{}, {}, {"sn1"}}, false, "serial differing in case");
    expect ({{0x0fff}, {109}, {"SN2"}}, false, "all but the serial");
}

TEST (UsbDeviceWatch, ReportsOnlyDevicesPassingItsFilter)
{
    VirtualUsbBackend backend;
    UsbDeviceWatch watch ({{0x0fff}, {109}, {}}, backend);
    Events events;
    events.follow (watch);

    backend.plug (device ("Mixer", "1", "0fff", "006d"));
    backend.plug (device ("Other product", "2", "0fff", "006e"));
    backend.plug (device ("Other vendor", "3", "1234", "006d"));
    watch.getDetector().timerCallback();
    EXPECT_EQ (events.take(), Log{"+Mixer"});

    backend.devices.clear();
    watch.getDetector().timerCallback();
    EXPECT_EQ (events.take(), Log{"-Mixer"});
}

TEST (UsbDeviceWatch, MatchingDevicesAreThePresentOnesPassingTheFilterInDetectorOrder)
{
    VirtualUsbBackend backend;
    backend.plug (device ("usbncm B", "ZB", "0fff", "006d")); // present before the watch
    UsbDeviceWatch watch ({{0x0fff}, {109}, {}}, backend);
    backend.plug (device ("Other vendor", "3", "1234", "006d"));
    backend.plug (device ("usbncm A", "ZA", "0fff", "006d"));

    auto descriptions = [&]
    {
        juce::StringArray names;
        for (const auto& d : watch.getMatchingDevices())
            names.add (d.description);
        return names;
    };
    EXPECT_EQ (descriptions(), juce::StringArray{"usbncm B"}) << "the detector's list, before it looked again";

    watch.getDetector().timerCallback();
    EXPECT_EQ (descriptions(), (juce::StringArray{"usbncm B", "usbncm A"}));

    backend.devices.clear();
    watch.getDetector().timerCallback();
    EXPECT_TRUE (watch.getMatchingDevices().empty());
}

TEST (UsbDeviceWatch, WatchesShareOneDetectorThatLivesAsLongAsTheLastWatch)
{
    VirtualUsbBackend first, second;
    first.plug (device ("Present", "P"));
    {
        UsbDeviceWatch a ({}, first);
        Events eventsA;
        eventsA.follow (a);
        EXPECT_EQ (first.enumerations, 1);

        first.plug (device ("Early", "E"));
        a.getDetector().timerCallback();
        EXPECT_EQ (eventsA.take(), Log{"+Early"});

        {
            UsbDeviceWatch b ({}, second); // the detector exists: b's backend is not used
            Events eventsB;
            eventsB.follow (b);
            EXPECT_EQ (&a.getDetector(), &b.getDetector());
            EXPECT_EQ (second.enumerations, 0);
            EXPECT_EQ (eventsB.take(), Log{}); // present devices are not reported to a new watch

            first.plug (device ("Late", "L"));
            b.getDetector().timerCallback();
            EXPECT_EQ (eventsA.take(), Log{"+Late"});
            EXPECT_EQ (eventsB.take(), Log{"+Late"});
        }

        // b is gone; a keeps the detector.
        first.unplug (device ("Late", "L").hash);
        a.getDetector().timerCallback();
        EXPECT_EQ (eventsA.take(), Log{"-Late"});
    }

    // The last watch took the detector with it: the next one makes a new one.
    UsbDeviceWatch c ({}, second);
    EXPECT_EQ (second.enumerations, 1);
}
