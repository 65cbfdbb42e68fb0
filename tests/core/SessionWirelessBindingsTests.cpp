/*
 * Checks how a slot's fields and the properties of a wireless device object are kept in step. The
 * first group binds a slot to an object that talks to an emulated unit, so an edit can be followed
 * from slot to property to stored parameter bytes, and a change of the object back to the slot.
 * The second group binds an entry to a transmitter object and watches which edits pass through at
 * once and which put the entry on a list of pending ones. In both groups the links live beside the
 * slot and must be cut while the objects they join still exist. Values set before binding show
 * which side is the source.
 */
#include "../devices/WirelessTestSupport.h"

#include "core/DeviceClasses.h"
#include "core/SessionWirelessBindings.h"
#include "devices/CameraGainTable.h"
#include "devices/GalvoRx.h"
#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessTxThruDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using Slot = Session::DeviceSlot;
using wireless_testing::WirelessBench;

namespace
{
/** A slot of a class holding an attached object of type D over an emulated unit. */
template <typename D>
struct BoundSlot
{
    // Builds the slot but leaves it unbound, so a test can first give the object values of its own
    // and then see what binding copies. The unit is plugged in before the object is made, because
    // both commsTarget and the slot's uid need its device id. The class is passed apart from the
    // product id, which lets a test pair an object with a class that does not fit it.
    template <typename... Args>
    BoundSlot (uint16_t productId, uint32_t deviceClass, Args&&... args)
        : unit (bench.plug (productId))
    {
        auto object = std::make_unique<D> (*bench.devices, std::forward<Args> (args)...);
        bench.prepare (*object);
        object->commsTarget = unit->deviceId();
        // Taken before the move below, which leaves the local pointer null.
        device = object.get();
        slot.uid = {unit->deviceId(), deviceClass};
        slot.device = std::move (object);
        unit->clearLog();
    }

    // Cuts the links while slot, object and unit are all still alive, since members are destroyed
    // only after this body. Some tests have unbound already or never bound at all, so unbindSlot
    // must accept an empty set of links.
    ~BoundSlot() { unbindSlot (slot, links); }

    // Declared first because the unit is plugged into it during construction; being first also
    // means it is destroyed last, after the unit and the object that use it.
    WirelessBench bench;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    // Does not own the object: slot.device does, so this pointer is valid only as long as the slot
    // keeps it.
    D* device = nullptr;
    Slot slot;
    BindingLinks links;
};

// Least significant byte first, whatever the host's byte order: 1'700'000'000 is 0x6553F100 and
// gives 00 F1 53 65.
std::vector<uint8_t> le32 (uint32_t v)
{
    return {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
}

/** The first bytes of what the unit holds for a parameter (the unit keeps the whole
    padded request). */
std::vector<uint8_t> held (const emulators::WirelessUnitEmulator& unit, uint8_t id, size_t count = 1)
{
    auto bytes = unit.parameter (id);
    // Only ever shortens. A parameter holding fewer bytes than asked for stays short and fails the
    // comparison, where a plain resize would pad it with zeros and could hide the gap.
    bytes.resize (std::min (bytes.size(), count));
    return bytes;
}
} // namespace

//==============================================================================
TEST (SessionWirelessBindings, TransmitterSlotCarriesEachSettingToTheUnitAndBack)
{
    BoundSlot<Pellan2Tx> b (30, DeviceClass::pellan2Tx);
    auto& d = *b.device;
    auto& w = b.slot.wireless;
    // Set before binding and different from what the slot holds, so the checks after it can tell a
    // copy from object to slot from one the other way.
    d.lavGain.set (4);
    d.deviceName.set ("Desk");

    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    EXPECT_EQ (w.lavGain.get(), 4) << "the device side is the source";
    EXPECT_EQ (b.slot.name.get(), "Desk");

    // Page to unit: each slot field reaches its property, whose handler writes the unit.
    w.deviceTime.set (1'700'000'000u);
    // Asks for four bytes; the default of one would compare just the lowest byte of the time.
    EXPECT_EQ (held (*b.unit, WirelessDevice::clockParameter, 4), le32 (1'700'000'000u));
    w.recordEnable.set (1);
    EXPECT_EQ (held (*b.unit, WirelessTxDevice::recordingFormatParameter), (std::vector<uint8_t>{1}));
    w.lavGain.set (7);
    EXPECT_EQ (held (*b.unit, 14), (std::vector<uint8_t>{7}));
    w.ledBrightness.set (WirelessDevice::ledsMid);
    EXPECT_EQ (held (*b.unit, 12), (std::vector<uint8_t>{WirelessDevice::ledsMid}));
    w.parameter7.set (true);
    EXPECT_TRUE (d.parameter7Setting.get());
    w.powerToggle.set (true);
    EXPECT_TRUE (b.unit->powerToggle());

    // Unit to page: values the object stores reach the slot.
    d.lavGain.set (2);
    EXPECT_EQ (w.lavGain.get(), 2);
    d.recordingFormat.set (0);
    EXPECT_EQ (w.recordEnable.get(), 0);
    d.buttonMode.set (WirelessDevice::buttonMute);
    EXPECT_EQ (w.buttonMode.get(), WirelessDevice::buttonMute);
}

TEST (SessionWirelessBindings, BatteryFollowsTheDeviceOnly)
{
    BoundSlot<Pellan2Tx> b (30, DeviceClass::pellan2Tx);
    b.device->batteryLevel.set (64);
    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    EXPECT_EQ (b.slot.wireless.batteryLevel.get(), 64);

    b.device->batteryLevel.set (63);
    EXPECT_EQ (b.slot.wireless.batteryLevel.get(), 63);

    // The slot field itself accepts a write; what counts is that the object still reads 63
    // afterwards.
    b.slot.wireless.batteryLevel.set (5);
    EXPECT_EQ (b.device->batteryLevel.get(), 63) << "a page can never set the battery";
}

TEST (SessionWirelessBindings, RecordingModeOneOrThreeMakesTheFormatUncompressed)
{
    BoundSlot<Pellan2Tx> b (30, DeviceClass::pellan2Tx);
    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    auto& w = b.slot.wireless;

    w.recordingMode.set (WirelessTxDevice::recordingAlways);
    EXPECT_EQ (b.device->recordingMode.get(), WirelessTxDevice::recordingAlways);
    EXPECT_EQ (w.recordEnable.get(), 1);
    EXPECT_EQ (held (*b.unit, WirelessTxDevice::recordingFormatParameter), (std::vector<uint8_t>{1}));

    // While the mode needs it, a page cannot take the format back to compressed.
    w.recordEnable.set (0);
    // The binding reacts inside the set call: the 0 just written is already replaced by 1 when the
    // field is read back.
    EXPECT_EQ (w.recordEnable.get(), 1);

    // A mode reported by the unit is mirrored too.
    b.device->recordingMode.set (WirelessTxDevice::recordingBackup);
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingBackup);
    // With recordingBackup the format is free again, so the same write that was undone above now
    // holds.
    w.recordEnable.set (0);
    EXPECT_EQ (w.recordEnable.get(), 0);
}

// Calls the rule directly on a bare state with no binding, so the setters trigger nothing and the
// one explicit call accounts for the result.
TEST (SessionWirelessBindings, RecordingFormatRule)
{
    struct Row
    {
        WirelessTxDevice::RecordingModeType mode;
        uint8_t formatBefore, formatAfter;
    };
    // recordingAlways and recordingButton force the format to 1 from whatever it was, 2 as well as
    // 0; recordingOff and recordingBackup leave it alone.
    const Row rows[] = {
        {WirelessTxDevice::recordingOff, 0, 0},
        {WirelessTxDevice::recordingAlways, 0, 1},
        {WirelessTxDevice::recordingAlways, 2, 1},
        {WirelessTxDevice::recordingBackup, 0, 0},
        {WirelessTxDevice::recordingButton, 0, 1},
        {WirelessTxDevice::recordingButton, 1, 1},
    };
    for (const auto& r : rows)
    {
        WirelessState w;
        w.recordingMode.set (r.mode);
        w.recordEnable.set (r.formatBefore);
        applyRecordingFormatRule (w);
        EXPECT_EQ (w.recordEnable.get(), r.formatAfter) << "mode " << (int)r.mode << " format " << (int)r.formatBefore;
    }
}

TEST (SessionWirelessBindings, ReceiverSlotMirrorsGainAndOutputMode)
{
    BoundSlot<GalvoRx> b (112, DeviceClass::galvoRx);
    auto& rx = *b.device;
    rx.fineGain.set (WirelessDevice::OutputFineGain (4));
    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    auto& w = b.slot.wireless;
    EXPECT_EQ ((int)w.fineGain.get(), 4);

    // The slot's mergedMode is paired with a property of another name, outputMode, and the value
    // passes unchanged.
    w.mergedMode.set (1);
    EXPECT_EQ (rx.outputMode.get(), 1);
    EXPECT_EQ (held (*b.unit, WirelessRxDevice::outputModeParameter), (std::vector<uint8_t>{1}));

    w.outputGainMode.set (WirelessDevice::outputGainPreset);
    EXPECT_EQ (rx.outputGainMode.get(), WirelessDevice::outputGainPreset);
    w.presetGain.set (WirelessDevice::OutputPresetGain (3));
    EXPECT_EQ ((int)rx.presetGain.get(), 3);

    rx.coarseGain.set (WirelessDevice::CoarseGain (2));
    EXPECT_EQ ((int)w.coarseGain.get(), 2);
}

TEST (SessionWirelessBindings, AnObjectOfAnotherModelIsNotBound)
{
    // The object is a GalvoRx while the uid names pellan2Rx. Binding compares the object's type
    // with the slot's class and, when they disagree, returns false without leaving any link
    // behind.
    BoundSlot<GalvoRx> b (112, DeviceClass::pellan2Rx);
    EXPECT_FALSE (bindWirelessDevice (b.slot, b.links));
    EXPECT_TRUE (b.links.empty());

    // A slot with a class but no object is refused in the same way, so callers may try to bind
    // before a device is attached.
    Slot empty;
    empty.uid = {1, DeviceClass::pellan2Rx};
    BindingLinks links;
    EXPECT_FALSE (bindWirelessDevice (empty, links));
}

TEST (SessionWirelessBindings, UnbindingKeepsThePagesConnectionsAndTheRuleEnds)
{
    BoundSlot<Pellan2Tx> b (30, DeviceClass::pellan2Tx);
    auto& w = b.slot.wireless;
    // Ends up holding just the 9. Binding copies the object's gain of 0 over an equal value, which
    // signals nothing, and the 3 set after unbinding never reaches the slot.
    std::vector<uint8_t> pageSaw;
    sigslot::scoped_connection page = w.lavGain.changed.connect ([&] (uint8_t v)
                                                                 { pageSaw.push_back (v); });

    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    unbindSlot (b.slot, b.links);

    w.lavGain.set (9);
    EXPECT_EQ (b.device->lavGain.get(), 0) << "the old object no longer hears the slot";
    b.device->lavGain.set (3);
    EXPECT_EQ (w.lavGain.get(), 9);
    EXPECT_EQ (pageSaw, (std::vector<uint8_t>{9})) << "the page's own connection stays";

    // While bound, this mode would turn the format to 1 at once; with the links gone the slot is
    // plain storage.
    w.recordingMode.set (WirelessTxDevice::recordingAlways);
    EXPECT_EQ (w.recordEnable.get(), 0) << "the rule belonged to the binding";
}

TEST (SessionWirelessBindings, OnlyTheVarnelReceiverMirrorsItsHighPassFilter)
{
    const auto gains = loadCameraGainTable();
    for (const auto& [productId, deviceClass, mirrored] : {std::tuple{88, DeviceClass::varnelRx, true}, std::tuple{97, DeviceClass::pellan3Rx, false}})
    {
        SCOPED_TRACE (deviceClass);
        // One object type serves both device classes, with the last argument true for pellan3Rx,
        // so the filter's mirroring has to be decided by more than the object's type.
        BoundSlot<VarnelRx> b ((uint16_t)productId, deviceClass, gains, deviceClass == DeviceClass::pellan3Rx);
        // Slot and object start with different filters, so the slot shows whether binding copied:
        // highPass2 if mirrored, its own highPass1 if not.
        b.slot.highPass.set (highPass1);
        b.device->highPassFilter.set (highPass2);
        ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
        EXPECT_EQ (b.slot.highPass.get(), mirrored ? highPass2 : highPass1);

        b.device->highPassFilter.set (highPassOff);
        EXPECT_EQ (b.slot.highPass.get(), mirrored ? highPassOff : highPass1);

        // The rest of the receiver is mirrored for both, the timecode reset forwarded.
        b.device->routing.set (VarnelRx::routingMerged);
        EXPECT_EQ (b.slot.wireless.routing.get(), VarnelRx::routingMerged);
        int resets = 0;
        sigslot::scoped_connection watch = b.device->timecodeReset.connect ([&]
                                                                            { ++resets; });
        // A signal without a value, so there is nothing to compare; the count shows one call on
        // the slot giving one on the object, and none after unbinding.
        b.slot.wireless.timecodeReset();
        EXPECT_EQ (resets, 1);
        unbindSlot (b.slot, b.links);
        b.slot.wireless.timecodeReset();
        EXPECT_EQ (resets, 1);
    }
}

//==============================================================================
namespace
{
/** A transmitter entry (class 19) bound to a transmitter object of a receiver. */
struct EntryBench
{
    // Type and uid are set before binding: the type decides which rules the entry follows, and the
    // uid is what gets put on the pending list. The binding works on the bench's own pending and
    // applying members, not on copies, so a test can change applying later and have it take
    // effect.
    explicit EntryBench (uint16_t transmitterType)
    {
        transmitter.transmitterType.set (transmitterType);
        slot.uid = {7, DeviceClass::relayedTx1};
        bindTransmitterEntry (slot, transmitter, links, {pending, applying});
    }

    // Needed here because pending and applying are declared after links and would otherwise be
    // destroyed before it, while the links still use them.
    ~EntryBench() { unbindSlot (slot, links); }

    bool isPending() const
    {
        const auto& keys = pending.get();
        return std::find (keys.begin(), keys.end(), slot.uid) != keys.end();
    }

    // The order matters: hid is built on backend and transmitter on hid, and they are torn down in
    // reverse.
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    WirelessTxThruDevice transmitter{hid, 0};
    Slot slot;
    BindingLinks links;
    Property_Base<std::vector<BaseSessionInfo::UID>> pending;
    std::vector<BaseSessionInfo::UID> applying;
};
} // namespace

TEST (TransmitterEntries, Pellan2ButtonModeThreeCouplesWithRecordingModeThree)
{
    EntryBench e (41);
    auto& w = e.slot.wireless;
    ASSERT_EQ (w.transmitterTypeId.get(), 41);

    // Two steps follow from one edit: the button mode pulls the recording mode to recordingButton,
    // and that mode forces the format to 1.
    w.buttonMode.set (WirelessDevice::buttonRecord);
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingButton);
    EXPECT_EQ (w.recordEnable.get(), 1);

    w.buttonMode.set (WirelessDevice::buttonMarker);
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingOff);
    EXPECT_EQ (w.recordEnable.get(), 1) << "the format stays where the rule put it";

    // The coupling works from the other end as well, so either field may be the one edited.
    w.recordingMode.set (WirelessTxDevice::recordingButton);
    EXPECT_EQ (w.buttonMode.get(), WirelessDevice::buttonRecord);

    // The entry's edits wait for the user to apply them; the object keeps its values.
    EXPECT_EQ (e.transmitter.buttonMode.get(), WirelessDevice::buttonNone);
    EXPECT_EQ (e.transmitter.recordingMode.get(), WirelessTxDevice::recordingOff);
    EXPECT_TRUE (e.isPending());
}

TEST (TransmitterEntries, OtherTypesDoNotCouple)
{
    EntryBench e (95);
    auto& w = e.slot.wireless;
    w.buttonMode.set (WirelessDevice::buttonRecord);
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingOff);
    EXPECT_EQ (e.transmitter.buttonMode.get(), WirelessDevice::buttonRecord) << "type 95 keeps its button mode on the receiver";
}

TEST (TransmitterEntries, MatchingDecidesTheListOfPendingEntries)
{
    struct Row
    {
        uint16_t type;
        WirelessDevice::ButtonModeType slotButton;
        uint8_t slotFormat;
        WirelessTxDevice::RecordingModeType slotRecording;
        bool matches;
    };
    // Each row gives the slot's values against an object left at buttonNone, format 0 and
    // recordingOff. For type 30 a different button mode alone breaks the match; for 86 and 99 it
    // does not, but a different recording mode or format still does.
    const Row rows[] = {
        {30, WirelessDevice::buttonNone, 0, WirelessTxDevice::recordingOff, true},
        {30, WirelessDevice::buttonMute, 0, WirelessTxDevice::recordingOff, false},
        {30, WirelessDevice::buttonNone, 2, WirelessTxDevice::recordingOff, false},
        {86, WirelessDevice::buttonMute, 0, WirelessTxDevice::recordingOff, true}, // only the button modes differ
        {99, WirelessDevice::buttonMarker, 0, WirelessTxDevice::recordingOff, true},
        {86, WirelessDevice::buttonNone, 0, WirelessTxDevice::recordingBackup, false},
        // The recording format is compared for every type, those keeping their button mode included.
        {86, WirelessDevice::buttonNone, 2, WirelessTxDevice::recordingOff, false},
        {95, WirelessDevice::buttonMute, 2, WirelessTxDevice::recordingOff, false},
        {99, WirelessDevice::buttonMarker, 2, WirelessTxDevice::recordingOff, false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.type);
        EntryBench e (r.type);
        auto& w = e.slot.wireless;
        // Rows use only recordingOff and recordingBackup, which leave the format as set. With
        // recordingAlways, a slotFormat of 2 would have become 1 before the comparison.
        w.recordingMode.set (r.slotRecording);
        w.recordEnable.set (r.slotFormat);
        w.buttonMode.set (r.slotButton);
        // These types have just passed their button mode on to the transmitter, so both sides
        // would agree without this reset.
        if (r.type == 86 || r.type == 99)
            e.transmitter.buttonMode.set (WirelessDevice::buttonNone); // compare against a differing object
        EXPECT_EQ (transmitterMatchesReceiver (e.slot, e.transmitter), r.matches);
        // The list kept by the binding has to agree with the direct comparison above.
        EXPECT_EQ (e.isPending(), !r.matches);
    }
}

TEST (TransmitterEntries, TheListIsSetOnlyWhenItChanges)
{
    EntryBench e (41);
    int emissions = 0;
    auto c = e.pending.changed.connect ([&] (const std::vector<BaseSessionInfo::UID>&)
                                        { ++emissions; });
    auto& w = e.slot.wireless;

    w.recordEnable.set (2);
    EXPECT_TRUE (e.isPending());
    EXPECT_EQ (emissions, 1);

    // The format still differs (2 against 0), so the entry stays listed through both button edits,
    // even when the button mode is equal again.
    w.buttonMode.set (WirelessDevice::buttonMute);
    w.buttonMode.set (WirelessDevice::buttonNone);
    EXPECT_EQ (emissions, 1) << "still differing: the same list emits nothing";

    // The last difference goes, the uid is removed, and that is the second change of the list.
    w.recordEnable.set (0);
    EXPECT_FALSE (e.isPending());
    EXPECT_EQ (emissions, 2);
}

TEST (TransmitterEntries, VarnelFamilyEntriesHandTheirButtonModeToTheTransmitter)
{
    for (uint16_t type : {86, 95, 99})
    {
        SCOPED_TRACE (type);
        EntryBench e (type);
        // Both sides change together, so there is no difference left to list.
        e.slot.wireless.buttonMode.set (WirelessDevice::buttonMute);
        EXPECT_EQ (e.transmitter.buttonMode.get(), WirelessDevice::buttonMute);
        EXPECT_FALSE (e.isPending());
    }

    // Any other type keeps the transmitter's value, and the entry now differs from it.
    EntryBench e (41);
    e.slot.wireless.buttonMode.set (WirelessDevice::buttonMute);
    EXPECT_EQ (e.transmitter.buttonMode.get(), WirelessDevice::buttonNone);
    EXPECT_TRUE (e.isPending());
}

TEST (TransmitterEntries, NothingIsListedWhileSettingsAreBeingApplied)
{
    EntryBench e (30);
    // Two separate things hold an entry off the list: this flag on the transmitter, and the
    // entry's uid in the applying list used further down.
    e.transmitter.applying.set (true);
    e.slot.wireless.buttonMode.set (WirelessDevice::buttonMute);
    EXPECT_FALSE (e.isPending());

    e.transmitter.applying.set (false);
    e.applying.push_back (e.slot.uid);
    // A value not used before, because the check runs when a field changes and setting buttonMute
    // again would signal nothing.
    e.slot.wireless.buttonMode.set (WirelessDevice::buttonMarker);
    EXPECT_FALSE (e.isPending());

    // A plain vector, so clearing it notifies nobody; the entry is listed only at the next edit,
    // which must again be a real change (buttonMarker to buttonMute).
    e.applying.clear();
    e.slot.wireless.buttonMode.set (WirelessDevice::buttonMute);
    EXPECT_TRUE (e.isPending());
    e.slot.wireless.buttonMode.set (WirelessDevice::buttonNone);
    EXPECT_FALSE (e.isPending()) << "matching again takes the entry off the list";
}

TEST (TransmitterEntries, EntryFollowsItsTransmitterAndWritesOnlyItsOwnSettings)
{
    EntryBench e (30);
    auto& w = e.slot.wireless;

    e.transmitter.deviceName.set ("Host");
    e.transmitter.batteryLevel.set (40);
    e.transmitter.recordingFormat.set (1);
    e.transmitter.noiseReduction.set (WirelessDevice::NoiseReductionMode (2));
    EXPECT_EQ (e.slot.name.get(), "Host");
    EXPECT_EQ (w.batteryLevel.get(), 40);
    EXPECT_EQ (w.recordEnable.get(), 1);
    EXPECT_EQ ((int)w.noiseReduction.get(), 2);

    w.lavGain.set (6);
    EXPECT_EQ (e.transmitter.lavGain.get(), 6);
    w.noiseReduction.set (WirelessDevice::NoiseReductionMode (1));
    EXPECT_EQ ((int)e.transmitter.noiseReduction.get(), 1);
    w.powerToggle.set (true);
    EXPECT_FALSE (e.transmitter.powerToggle.get()) << "an entry does not mirror the power toggle";
    // The entry goes from 1 to 0 while the object keeps 1, unlike lavGain and noiseReduction
    // above, which pass straight through.
    w.recordEnable.set (0);
    EXPECT_EQ (e.transmitter.recordingFormat.get(), 1) << "applied by the session, not by the link";
}

TEST (TransmitterEntries, CopyReloadsTheEntryFromTheObject)
{
    EntryBench e (30);
    auto& w = e.slot.wireless;
    // With the links cut, the values set below can reach the slot only through the explicit copy.
    unbindSlot (e.slot, e.links);

    e.transmitter.lavGain.set (9);
    e.transmitter.lockMute.set (true);
    e.transmitter.recordingMode.set (WirelessTxDevice::recordingBackup);
    int lavChanges = 0;
    sigslot::scoped_connection watch = w.lavGain.changed.connect ([&] (uint8_t)
                                                                  { ++lavChanges; });
    copyTransmitterToSlot (e.slot, e.transmitter);
    // Repeated on purpose: the first copy takes the gain from 0 to 9 and signals once, the second
    // finds 9 already there.
    copyTransmitterToSlot (e.slot, e.transmitter);
    EXPECT_EQ (w.lavGain.get(), 9);
    EXPECT_TRUE (w.lockMute.get());
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingBackup);
    EXPECT_EQ (lavChanges, 1) << "an equal value is not signalled again";
}
