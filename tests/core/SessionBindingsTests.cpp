/*
 * Follows values along the chain from a page's slot record through the device object to the
 * parameter in an emulated unit, and back. Binding first copies the device's values into the slot;
 * later sets pass between slot and object at once, while writes to the unit run on a request
 * thread, so tests call settleArrivals before they read a parameter. Slots outlive their devices,
 * which is why page connections are checked across unplug and replug. The later tests call the
 * link functions without a session, and the last one takes a network switcher through the same
 * slot life.
 */
#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "core/SessionBindings.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"

#include <functional>
#include <memory>

using UID = BaseSessionInfo::UID;
using emulators::UsbMicEmulator;
using Slot = Session::DeviceSlot;

namespace
{
/** A session fixture whose USB microphones are emulated units. */
struct UsbBindingFixture : SessionFixture
{
    // The preset runs before the scan, so the device object's first read already finds those
    // values. The caller owns the emulator, and the unit stays plugged for as long as that pointer
    // lives.
    std::unique_ptr<UsbMicEmulator> plugMic (uint16_t productId, const juce::String& serial = "MIC-1",
                                             const std::function<void (UsbMicEmulator&)>& preset = {})
    {
        auto mic = std::make_unique<UsbMicEmulator> (backend, productId, 0x0100, serial);
        if (preset)
            preset (*mic);
        // Its object reads it on its own request thread: the slot is in step once that is done.
        scanAndSettle();
        return mic;
    }

    Slot& slotOf (const UsbMicEmulator& mic, uint32_t deviceClass)
    {
        return session->getDeviceState ({mic.deviceId(), deviceClass});
    }

    // Destroying the emulator takes the unit off the backend, and the scan makes the session drop
    // its device object. References to the slot stay usable afterwards; several tests rely on
    // that.
    void unplugMic (std::unique_ptr<UsbMicEmulator>& mic)
    {
        mic.reset();
        hid->scan();
    }
};

/** One switch mirror of a USB microphone class: the slot field, the device property and
    the parameter its write goes to. */
struct SwitchCase
{
    const char* name;
    uint16_t productId;
    uint32_t deviceClass;
    // Both accessors return the live property, not its value, so one loop can read and set
    // switches that sit in records and device classes of unrelated types.
    std::function<Property_Base<bool>&(Slot&)> slotField;
    std::function<Property_Base<bool>&(CommsTargeteable&)> deviceField;
    uint8_t parameter;
    bool readAtAttach = true; ///< false: a setting the unit is only ever told
};

// Turns a member pointer into an accessor for any device object. The cast is to a reference, so an
// object of the wrong class throws std::bad_cast instead of giving a null pointer. Naming the base
// class Wendro lets the same parameter5 accessor serve three models.
template <typename Device>
std::function<Property_Base<bool>&(CommsTargeteable&)> deviceBool (Property_Base<bool> Device::*member)
{
    return [member] (CommsTargeteable& object) -> Property_Base<bool>&
    { return dynamic_cast<Device&> (object).*member; };
}

/** Returns a switch of a record that keeps its switches in an array. */
template <typename Record>
std::function<Property_Base<bool>&(Slot&)> switchAt (size_t index)
{
    // Records come in two shapes: some have a switches member, others are indexed directly. The
    // choice is made at compile time, so the branch that does not fit the record is not compiled.
    // The index is not checked here.
    return [index] (Slot& s) -> Property_Base<bool>&
    {
        auto& record = s.familyRecords.get<Record>();
        if constexpr (requires { record.switches; })
            return record.switches[index];
        else
            return record[index];
    };
}

/** Returns a named switch of a record. */
template <typename Record>
std::function<Property_Base<bool>&(Slot&)> switchOf (Property_Base<bool> Record::*member)
{
    return [member] (Slot& s) -> Property_Base<bool>&
    { return s.familyRecords.get<Record>().*member; };
}

// The index given to switchAt is the place in the slot's record, not the parameter number. For
// TalvoGo2, places 0, 1 and 2 go to parameters 0, 2 and 5.
const std::vector<SwitchCase>& switchCases()
{
    static const std::vector<SwitchCase> cases = {
        {"TalvoGo2 pad", 28, DeviceClass::talvoGo2, switchAt<TalvoGo2SlotRecord> (0), deviceBool (&TalvoGo2::pad), 0},
        {"TalvoGo2 high boost", 28, DeviceClass::talvoGo2, switchAt<TalvoGo2SlotRecord> (1), deviceBool (&TalvoGo2::hfBoost), 2},
        {"TalvoGo2 parameter 5", 28, DeviceClass::talvoGo2, switchAt<TalvoGo2SlotRecord> (2), deviceBool (&TalvoGo2::parameter5), 5, false},
        {"Wendro2 parameter 2", 58, DeviceClass::wendro2, switchAt<Wendro2SlotRecord> (0), deviceBool (&Wendro2::parameter2), 2},
        {"Wendro2 parameter 5", 58, DeviceClass::wendro2, switchAt<Wendro2SlotRecord> (1), deviceBool<Wendro> (&Wendro::parameter5), 5, false},
        {"Wendro1 input mute", 62, DeviceClass::wendro1, switchAt<Wendro1SlotRecord> (0), deviceBool<WendroWithInputMute> (&WendroWithInputMute::inputMute), 8},
        {"Wendro1 parameter 5", 62, DeviceClass::wendro1, switchAt<Wendro1SlotRecord> (1), deviceBool<Wendro> (&Wendro::parameter5), 5, false},
        {"Wendro3 input mute", 51, DeviceClass::wendro3, switchAt<Wendro3SlotRecord> (0), deviceBool<WendroWithInputMute> (&WendroWithInputMute::inputMute), 8},
        {"Wendro3 parameter 5", 51, DeviceClass::wendro3, switchAt<Wendro3SlotRecord> (1), deviceBool<Wendro> (&Wendro::parameter5), 5, false},
        {"Marven+ parameter 2", 53, DeviceClass::marvenPlus, switchOf (&MarvenPlusSlotRecord::parameter2), deviceBool (&MarvenPlus::parameter2), 2, false},
        {"Marven+ parameter 5", 53, DeviceClass::marvenPlus, switchOf (&MarvenPlusSlotRecord::parameter5), deviceBool (&MarvenPlus::parameter5), 5, false},
        {"Belvix parameter 5", 74, DeviceClass::belvixUsb, switchOf (&BelvixUsbSlotRecord::parameter5), deviceBool (&BelvixUsb::parameter5), 5, false},
        {"Belvix input mute", 74, DeviceClass::belvixUsb, switchOf (&BelvixUsbSlotRecord::inputMute), deviceBool (&BelvixUsb::inputMute), 8},
        {"Belvix direct monitor", 74, DeviceClass::belvixUsb, [] (Slot& s) -> Property_Base<bool>&
         { return s.directMonitor; },
         deviceBool (&BelvixUsb::directMonitor), 3},
        {"Rimbel direct monitor 2", 35, DeviceClass::rimbel, [] (Slot& s) -> Property_Base<bool>&
         { return s.directMonitor2; },
         deviceBool (&Rimbel::parameter5), 5},
    };
    return cases;
}
} // namespace

//==============================================================================
TEST_F (UsbBindingFixture, EverySwitchMirrorStartsFromTheDeviceAndCarriesChangesBothWays)
{
    // Each case goes through the full circle with a fresh unit: on at the start, off from the
    // slot, on again from the device object.
    for (const auto& c : switchCases())
    {
        SCOPED_TRACE (c.name);
        // The unit holds the switch on: when the object reads it, the slot takes that value at binding.
        auto mic = plugMic (c.productId, "SW", [&] (UsbMicEmulator& m)
                            { m.setParameter (c.parameter, 1); });
        auto& slot = slotOf (*mic, c.deviceClass);
        ASSERT_NE (slot.device, nullptr);
        auto& device = *slot.device;
        // A setting that is read at attach must have brought the unit's 1 up to the slot by now.
        // One that is only told cannot, so the test switches it on from the slot and follows it
        // down.
        if (c.readAtAttach)
        {
            EXPECT_TRUE (c.deviceField (device).get());
            EXPECT_TRUE (c.slotField (slot).get());
        }
        else
        {
            c.slotField (slot).set (true);
            EXPECT_TRUE (c.deviceField (device).get());
            settleArrivals(); // the object writes on its own request thread
            EXPECT_EQ (mic->parameter (c.parameter), 1);
        }

        // A page switches it off: the device object writes the parameter.
        c.slotField (slot).set (false);
        // The object's property follows within the set call, so this needs no settling; the unit's
        // parameter below does.
        EXPECT_FALSE (c.deviceField (device).get());
        settleArrivals(); // the object writes on its own request thread
        EXPECT_EQ (mic->parameter (c.parameter), 0);

        // The device reports it on again: the page's record follows.
        c.deviceField (device).set (true);
        EXPECT_TRUE (c.slotField (slot).get());

        // The next case plugs under the same serial "SW", so this unit has to be gone first.
        unplugMic (mic);
    }
}

TEST_F (UsbBindingFixture, BelvixHighPassFilterSetOnThePageIsWrittenToTheUnit)
{
    auto mic = plugMic (74);
    auto& slot = slotOf (*mic, DeviceClass::belvixUsb);
    auto* belvix = dynamic_cast<BelvixUsb*> (slot.device.get());
    ASSERT_NE (belvix, nullptr);

    // The filter choice reaches the unit as a number: highPass1 is written as 1 here, and other
    // tests in these bindings see highPass2 as 2 and highPassOff as 0.
    slot.highPass.set (highPass1);
    EXPECT_EQ (belvix->highPassFilter.get(), highPass1);
    settleArrivals(); // the object writes on its own request thread
    EXPECT_EQ (mic->parameter (1), 1);

    // Set on the device object this time, to show that the slot follows in the other direction
    // too.
    belvix->highPassFilter.set (highPassOff);
    EXPECT_EQ (slot.highPass.get(), highPassOff);
}

// Three different levels keep the directions apart: 30 comes up from the unit at attach, 55 goes
// down from the slot, and 12 comes back from the device object.
TEST_F (UsbBindingFixture, DirectMonitorLevelFollowsBothWays)
{
    auto mic = plugMic (28, "T", [] (UsbMicEmulator& m)
                        { m.setParameter (4, 30); });
    auto& slot = slotOf (*mic, DeviceClass::talvoGo2);
    auto* talvo = dynamic_cast<TalvoGo2*> (slot.device.get());
    ASSERT_NE (talvo, nullptr);
    EXPECT_EQ (slot.directMonitorLevel.get(), 30);

    slot.directMonitorLevel.set (55);
    settleArrivals(); // the object writes on its own request thread
    EXPECT_EQ (mic->parameter (4), 55);
    talvo->directMonitorLevel.set (12);
    EXPECT_EQ (slot.directMonitorLevel.get(), 12);
}

// Parameter numbers belong to a model. Here 0 is the channel mode, 3 the first channel's filter
// and 4 the second's, while on TalvoGo2 parameter 4 is the direct monitor level.
TEST_F (UsbBindingFixture, RimbelMirrorsBothChannelsAndItsChannelMode)
{
    auto mic = plugMic (35, "R", [] (UsbMicEmulator& m)
                        {
                            m.setParameter (0, 1); // channel mode
                            m.setParameter (4, 2); }); // second high-pass filter
    auto& slot = slotOf (*mic, DeviceClass::rimbel);
    auto* rimbel = dynamic_cast<Rimbel*> (slot.device.get());
    ASSERT_NE (rimbel, nullptr);

    EXPECT_EQ ((int)slot.familyRecords.get<RimbelSlotRecord>().channelMode.get(), 1);
    EXPECT_EQ (slot.highPass2.get(), highPass2);
    // Compares addresses, not values: getFamilyRecord must hand out the slot's own property. A
    // page connected to a copy would miss the changes that the binding makes.
    EXPECT_EQ (&session->getFamilyRecord<RimbelSlotRecord> (slot.uid).channelMode, &slot.familyRecords.get<RimbelSlotRecord>().channelMode);

    slot.familyRecords.get<RimbelSlotRecord>().channelMode.set ((Rimbel::ChannelModeType)0);
    settleArrivals(); // the object writes on its own request thread
    EXPECT_EQ (mic->parameter (0), 0);
    slot.highPass.set (highPass1);
    settleArrivals(); // the object writes on its own request thread
    EXPECT_EQ (mic->parameter (3), 1);
    slot.highPass2.set (highPassOff);
    settleArrivals(); // the object writes on its own request thread
    EXPECT_EQ (mic->parameter (4), 0);

    // Channel 2's processing records are the device's second block, not its first.
    auto gate = slot.processing2.noiseGate.get();
    // Flipping enabled makes the gate differ from what was bound, whatever that was, so the check
    // that processing1 does not hold it has a meaning.
    gate.enabled = !gate.enabled;
    gate.threshold = -42.0f;
    slot.processing2.noiseGate.set (gate);
    EXPECT_EQ (rimbel->processing2.noiseGate.get(), gate);
    EXPECT_NE (rimbel->processing1.noiseGate.get(), gate);

    // Both audio inputs are mirrored, each to its own record.
    slot.audioInputs[1]->levelDb.set (-6.0f);
    EXPECT_EQ (slot.audioInput2.volume.get(), -6.0f);
    // The first input must still be at 0: a link that crossed the two channels would show -6 here
    // or leave audioInput2 unchanged.
    EXPECT_EQ (slot.audioInput.volume.get(), 0.0f);
}

TEST_F (UsbBindingFixture, ProcessingAndToneRecordsReachTheDeviceObject)
{
    auto mic = plugMic (74);
    auto& slot = slotOf (*mic, DeviceClass::belvixUsb);
    auto* belvix = dynamic_cast<BelvixUsb*> (slot.device.get());
    ASSERT_NE (belvix, nullptr);

    // The slot took the device's records at binding.
    EXPECT_EQ (slot.processing.compressor.get(), belvix->processing.compressor.get());

    // The compressor is one property holding a whole record, so a change is made on a copy and set
    // back in one go. Changing the copy alone signals nothing.
    auto c = slot.processing.compressor.get();
    c.kind = 2;
    c.threshold = -30.0f;
    slot.processing.compressor.set (c);
    EXPECT_EQ (belvix->processing.compressor.get(), c);

    int requests = 0;
    // A request carries no value to compare, so it is counted at the device's end. Exactly one
    // shows that it is forwarded, and that it is not linked twice.
    sigslot::scoped_connection watch = belvix->processing.request.connect ([&]
                                                                           { ++requests; });
    slot.processing.request();
    EXPECT_EQ (requests, 1);

    // The new value is the opposite of the device's present one, so the two can only agree
    // afterwards if the set travelled across.
    slot.depthSparklePunch.advanced.set (!belvix->tone.advanced.get());
    EXPECT_EQ (belvix->tone.advanced.get(), slot.depthSparklePunch.advanced.get());
    belvix->tone.sparkle.set (33);
    EXPECT_EQ (slot.depthSparklePunch.sparkle.get(), 33);
}

TEST_F (UsbBindingFixture, ArvolaFloatModeAndToneAreMirrored)
{
    auto mic = plugMic (76);
    auto& slot = slotOf (*mic, DeviceClass::arvolaFifthGen);
    auto* arvola = dynamic_cast<ArvolaFifthGen*> (slot.device.get());
    ASSERT_NE (arvola, nullptr);

    // This mode is set on the device object and read in the slot's family record, so it covers the
    // way up; the filter below covers the way down to the unit.
    arvola->floatMode.set (true);
    EXPECT_TRUE (slot.familyRecords.get<ArvolaFifthGenSlotRecord>().floatMode.get());
    arvola->tone.depth.set (61);
    EXPECT_EQ (slot.depthSparklePunch.depth.get(), 61);
    slot.highPass.set (highPass2);
    settleArrivals(); // the object writes on its own request thread
    EXPECT_EQ (mic->parameter (1), 2);
}

TEST_F (UsbBindingFixture, MarvenPlusSaveRequestIsForwardedToTheDevice)
{
    auto mic = plugMic (53);
    auto& slot = slotOf (*mic, DeviceClass::marvenPlus);
    ASSERT_NE (slot.device, nullptr);
    // Drops the requests made while attaching, so the one searched for below must come from the
    // save.
    mic->clearRequests();

    auto& record = slot.familyRecords.get<MarvenPlusSlotRecord>();
    record.saveToMicrophone();
    settleArrivals(); // the object writes on its own request thread
    const auto words = mic->describedRequests();
    EXPECT_NE (std::find (words.begin(), words.end(), "w10=0"), words.end());

    // Once the device is gone the request reaches nothing (and nothing dangles).
    unplugMic (mic);
    // With the device gone the signal has no listener left, and calling it does nothing. The
    // record itself is still valid because it belongs to the slot, not to the device object.
    EXPECT_TRUE (record.saveToMicrophone.empty());
    record.saveToMicrophone();
}

TEST_F (UsbBindingFixture, APageKeepsFollowingItsSlotAcrossAReplug)
{
    auto mic = plugMic (74, "KEEP");
    // The key is kept by value because the emulator it is read from is destroyed below. The same
    // serial must lead back to the same key, or the slot check after the replug fails.
    const UID key{mic->deviceId(), DeviceClass::belvixUsb};

    // A page connects to the slot's records by key, as pages do.
    std::vector<bool> seenMute;
    // The lists are declared before the connections, so at the end of the test the connections go
    // first and no handler can write to a destroyed list.
    std::vector<uint8_t> seenDepth;
    std::vector<HighPassFiltrable> seenFilter;
    auto& record = session->getDeviceState (key);
    sigslot::scoped_connection a = record.familyRecords.get<BelvixUsbSlotRecord>().inputMute.changed.connect ([&] (bool v)
                                                                                                              { seenMute.push_back (v); });
    sigslot::scoped_connection b = record.depthSparklePunch.depth.changed.connect ([&] (uint8_t v)
                                                                                   { seenDepth.push_back (v); });
    sigslot::scoped_connection c = record.highPass.changed.connect ([&] (HighPassFiltrable v)
                                                                    { seenFilter.push_back (v); });

    unplugMic (mic);
    // The key no longer finds a slot while the unit is away, yet the record reference and the
    // three connections stay as they are.
    ASSERT_EQ (session->findSlotIndex (key), -1);
    mic = plugMic (74, "KEEP", [] (UsbMicEmulator& m)
                   { m.setParameter (8, 1); });
    ASSERT_EQ (&session->getDeviceState (key), &record) << "the device comes back to the same slot";

    // The binding copied the unit's mute into the slot, and the page saw it.
    EXPECT_EQ (seenMute, (std::vector<bool>{true}));

    // Fetched only after the replug: the session made a new device object, and a pointer to the
    // earlier one would dangle.
    auto* belvix = dynamic_cast<BelvixUsb*> (record.device.get());
    ASSERT_NE (belvix, nullptr);
    belvix->tone.depth.set (77);
    belvix->highPassFilter.set (highPass2);
    // Only the last value is compared, since binding the new device may already have signalled
    // values of its own.
    EXPECT_EQ (seenDepth.back(), 77);
    EXPECT_EQ (seenFilter.back(), highPass2);

    // And the page's own sets still reach the new device.
    record.familyRecords.get<BelvixUsbSlotRecord>().inputMute.set (false);
    settleArrivals(); // the object writes on its own request thread
    EXPECT_EQ (mic->parameter (8), 0);
}

//==============================================================================
// The link operations on their own, without a session.

TEST (SessionBindingLinks, BindingSignalsTheSlotOnlyWhenTheDeviceValueDiffers)
{
    // Both sides start at highPass1, so the first binding has nothing to copy.
    Property_Base<HighPassFiltrable> device{highPass1}, slot{highPass1};
    int slotChanges = 0;
    sigslot::scoped_connection watch = slot.changed.connect ([&] (HighPassFiltrable)
                                                             { ++slotChanges; });

    BindingLinks links;
    bindHighPassFilter (slot, device, links);
    EXPECT_EQ (slotChanges, 0) << "an equal value is not signalled";

    // The links must go before the device changes: with them in place the slot would follow the
    // set itself, and the second binding would find the values equal. Here the slot still holds
    // highPass1, so the binding causes the single change.
    links.clear();
    device.set (highPass2);
    bindHighPassFilter (slot, device, links);
    EXPECT_EQ (slotChanges, 1);
    EXPECT_EQ (slot.get(), highPass2);
}

TEST (SessionBindingLinks, UnbindingDropsOnlyTheBindingsOwnConnections)
{
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();

    Session::DeviceSlot slot;
    // bindDeviceToSlot picks the bindings by the class in uid, so the uid has to name the same
    // class as the object placed in the slot.
    slot.uid = {1, DeviceClass::talvoGo2};
    slot.device = std::make_unique<TalvoGo2> (hid, false, -1);
    auto& device = dynamic_cast<TalvoGo2&> (*slot.device);

    int pageSaw = 0;
    // The two page connections are made outside links. Unbinding clears links, so these must go on
    // hearing the slot afterwards.
    sigslot::scoped_connection page = slot.familyRecords.get<TalvoGo2SlotRecord>()[0].changed.connect ([&] (bool)
                                                                                                       { ++pageSaw; });
    int requestsSeen = 0;
    sigslot::scoped_connection pageRequest = slot.processing.request.connect ([&]
                                                                              { ++requestsSeen; });

    BindingLinks links;
    ASSERT_TRUE (bindDeviceToSlot (slot, links));
    device.pad.set (true);
    EXPECT_TRUE (slot.familyRecords.get<TalvoGo2SlotRecord>()[0].get());
    // One change, from the pad alone: the binding itself signalled nothing because both switches
    // were off.
    EXPECT_EQ (pageSaw, 1);

    unbindSlot (slot, links);
    EXPECT_TRUE (links.empty());

    // The old device no longer hears the slot, and the slot no longer hears the device...
    slot.familyRecords.get<TalvoGo2SlotRecord>()[0].set (false);
    // The slot's switch was just set to off. The pad staying on shows that the way down is cut;
    // the high boost below shows the same for the way up.
    EXPECT_TRUE (device.pad.get());
    device.hfBoost.set (true);
    EXPECT_FALSE (slot.familyRecords.get<TalvoGo2SlotRecord>()[1].get());
    int deviceRequests = 0;
    sigslot::scoped_connection d = device.processing.request.connect ([&]
                                                                      { ++deviceRequests; });
    slot.processing.request();
    EXPECT_EQ (deviceRequests, 0);

    // ...but the page's own connections are still there.
    EXPECT_EQ (pageSaw, 2);
    // The page heard the pad go on while bound and off after unbinding, which makes 2. The request
    // was sent once, after unbinding, and still reached the page.
    EXPECT_EQ (requestsSeen, 1);
}

// Both refusals must return false and leave links empty, so a caller has nothing to undo: first a
// slot with no object in it, then an object whose slot has class none.
TEST (SessionBindingLinks, AnObjectOfTheWrongClassIsNotBound)
{
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();

    Session::DeviceSlot slot;
    slot.uid = {1, DeviceClass::belvixUsb};
    BindingLinks links;
    EXPECT_FALSE (bindDeviceToSlot (slot, links)) << "no object";

    slot.uid = {1, DeviceClass::none};
    slot.device = std::make_unique<TalvoGo2> (hid, false, -1);
    EXPECT_FALSE (bindDeviceToSlot (slot, links)) << "a class without bindings";
    EXPECT_TRUE (links.empty());
}

//==============================================================================
TEST_F (SessionFixture, SwitcherPageConnectionsSurviveTheSwitcherLeavingAndReturning)
{
    // Builds a discovery reply by hand, so the switcher can arrive without any network traffic.
    // Only the address varies; name and serial stay the same.
    auto reply = [] (const juce::String& address)
    {
        return ZantorDevices::DiscoveryReply{address, "<zantor name=\"Stage\" serial_no=\"Z1\" sw_version=\"1.0.04.100\"/>",
                                             ZantorDevices::wiredLinkLocal};
    };
    session->getZantorDevices().applyReplies ({reply ("127.0.0.21")});
    // A switcher's id is its IPv4 address as a number. Returning at the same address therefore
    // gives the same key, and with it the same slot.
    const UID key{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.21"), DeviceClass::zantor};
    auto& slot = session->getDeviceState (key);
    ASSERT_NE (slot.device, nullptr);

    std::vector<juce::String> failures;
    std::vector<int> fans;
    // The page connects to the slot's own Zantor record and not to the device object, which is
    // replaced when the switcher returns.
    sigslot::scoped_connection a = slot.zantor->connectionFailed.connect ([&] (const juce::String& t)
                                                                         { failures.push_back (t); });
    sigslot::scoped_connection b = slot.zantor->info.device.fan.changed.connect ([&] (int v)
                                                                                { fans.push_back (v); });

    // An empty list of live addresses means that no switcher answers any more, so this one leaves
    // and its key finds no slot.
    session->getZantorDevices().applyLiveAddresses ({});
    ASSERT_EQ (session->findSlotIndex (key), -1);
    session->getZantorDevices().applyReplies ({reply ("127.0.0.21")});
    ASSERT_EQ (&session->getDeviceState (key), &slot);

    auto* zantor = dynamic_cast<Zantor*> (slot.device.get());
    ASSERT_NE (zantor, nullptr);
    zantor->connectionFailed ("no answer");
    zantor->device.fan.set (75);
    // Exactly one entry: after the return the new object's signal must be linked to the slot once,
    // not a second time on top of an old link.
    EXPECT_EQ (failures, (std::vector<juce::String>{"no answer"}));
    ASSERT_FALSE (fans.empty());
    EXPECT_EQ (fans.back(), 75);

    // The connection flag follows the device object one way.
    zantor->connected.set (true);
    EXPECT_TRUE (slot.zantor->connected.get());
    // Changing the slot's flag must leave the object's flag on: a page cannot declare the switcher
    // disconnected.
    slot.zantor->connected.set (false);
    EXPECT_TRUE (zantor->connected.get());
}
