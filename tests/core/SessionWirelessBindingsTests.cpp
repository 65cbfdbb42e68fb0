#include "../devices/WirelessTestSupport.h"

#include "core/DeviceClasses.h"
#include "core/SessionWirelessBindings.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

#include <gtest/gtest.h>

using Slot = Session::DeviceSlot;
using wireless_testing::WirelessBench;

namespace
{
/** A transmitter assembled from the parts a class-6 object has: recording mode, button
    mode, lavalier gain and LED brightness (parameters 5/13/15, 10/4, 8 and 9). */
struct AssembledTransmitter : WirelessTxDevice,
                              WirelessRecMode,
                              WirelessButtonMode,
                              WirelessLavGain,
                              WirelessLEDsBrightness
{
    explicit AssembledTransmitter (HidDevices& devices)
        : WirelessTxDevice (devices)
        , WirelessRecMode (this, &applyingDeviceValues, 5, 13, 15, 0, false)
        , WirelessButtonMode (this, &applyingDeviceValues, 1, &recordingMode, 10, 4, 0, false)
        , WirelessLavGain (this, &applyingDeviceValues, 8, 0, false)
        , WirelessLEDsBrightness (this, &applyingDeviceValues, 9, 0, false)
    {
        writesRecordOnParameter = true;
        recordButtonAllowed = true;
    }
};

/** A slot of a class holding an attached object of type D over an emulated unit. */
template <typename D>
struct BoundSlot
{
    BoundSlot (uint16_t productId, uint32_t deviceClass)
        : unit (bench.plug (productId))
    {
        auto object = std::make_unique<D> (*bench.devices);
        bench.prepare (*object);
        object->commsTarget = unit->deviceId();
        device = object.get();
        slot.uid = {unit->deviceId(), deviceClass};
        slot.device = std::move (object);
        unit->clearLog();
    }

    ~BoundSlot() { unbindSlot (slot, links); }

    WirelessBench bench;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    D* device = nullptr;
    Slot slot;
    BindingLinks links;
};

std::vector<uint8_t> le32 (uint32_t v)
{
    return {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
}

/** The first bytes of what the unit holds for a parameter (the unit keeps the whole
    padded request). */
std::vector<uint8_t> held (const emulators::WirelessUnitEmulator& unit, uint8_t id, size_t count = 1)
{
    auto bytes = unit.parameter (id);
    bytes.resize (std::min (bytes.size(), count));
    return bytes;
}
} // namespace

//==============================================================================
TEST (SessionWirelessBindings, TransmitterSlotCarriesEachSettingToTheUnitAndBack)
{
    BoundSlot<AssembledTransmitter> b (30, DeviceClass::pellan2Tx);
    auto& d = *b.device;
    auto& w = b.slot.wireless;
    d.lavGain.set (4);
    d.deviceName.set ("Desk");

    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    EXPECT_EQ (w.lavGain.get(), 4) << "the device side is the source";
    EXPECT_EQ (b.slot.name.get(), "Desk");

    // Page to unit: each slot field reaches its property, whose handler writes the unit.
    w.deviceTime.set (1'700'000'000u);
    EXPECT_EQ (held (*b.unit, WirelessDevice::clockParameter, 4), le32 (1'700'000'000u));
    w.recordEnable.set (1);
    EXPECT_EQ (held (*b.unit, WirelessTxDevice::recordingFormatParameter), (std::vector<uint8_t>{1}));
    w.lavGain.set (7);
    EXPECT_EQ (held (*b.unit, 8), (std::vector<uint8_t>{7}));
    w.ledBrightness.set (WirelessDevice::ledsMid);
    EXPECT_EQ (held (*b.unit, 9), (std::vector<uint8_t>{WirelessDevice::ledsMid}));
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
    BoundSlot<AssembledTransmitter> b (30, DeviceClass::pellan2Tx);
    b.device->batteryLevel.set (64);
    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    EXPECT_EQ (b.slot.wireless.batteryLevel.get(), 64);

    b.device->batteryLevel.set (63);
    EXPECT_EQ (b.slot.wireless.batteryLevel.get(), 63);

    b.slot.wireless.batteryLevel.set (5);
    EXPECT_EQ (b.device->batteryLevel.get(), 63) << "a page can never set the battery";
}

TEST (SessionWirelessBindings, RecordingModeOneOrThreeMakesTheFormatUncompressed)
{
    BoundSlot<AssembledTransmitter> b (30, DeviceClass::pellan2Tx);
    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    auto& w = b.slot.wireless;

    w.recordingMode.set (WirelessTxDevice::recordingAlways);
    EXPECT_EQ (b.device->recordingMode.get(), WirelessTxDevice::recordingAlways);
    EXPECT_EQ (w.recordEnable.get(), 1);
    EXPECT_EQ (held (*b.unit, WirelessTxDevice::recordingFormatParameter), (std::vector<uint8_t>{1}));

    // While the mode needs it, a page cannot take the format back to compressed.
    w.recordEnable.set (0);
    EXPECT_EQ (w.recordEnable.get(), 1);

    // A mode reported by the unit is mirrored too.
    b.device->recordingMode.set (WirelessTxDevice::recordingBackup);
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingBackup);
    w.recordEnable.set (0);
    EXPECT_EQ (w.recordEnable.get(), 0);
}

TEST (SessionWirelessBindings, RecordingFormatRule)
{
    struct Row
    {
        WirelessTxDevice::RecordingModeType mode;
        uint8_t formatBefore, formatAfter;
    };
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
    BoundSlot<WirelessRxDevice> b (31, DeviceClass::galvoRx);
    auto& rx = *b.device;
    rx.fineGain.set (WirelessDevice::OutputFineGain (4));
    ASSERT_TRUE (bindWirelessDevice (b.slot, b.links));
    auto& w = b.slot.wireless;
    EXPECT_EQ ((int)w.fineGain.get(), 4);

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

TEST (SessionWirelessBindings, AnObjectMissingAPartOfItsClassIsReported)
{
    // A bare receiver has no button mode, backlight or safety channel: not a class-5 object.
    BoundSlot<WirelessRxDevice> b (31, DeviceClass::pellan2Rx);
    EXPECT_FALSE (bindWirelessDevice (b.slot, b.links));

    Slot empty;
    empty.uid = {1, DeviceClass::pellan2Rx};
    BindingLinks links;
    EXPECT_FALSE (bindWirelessDevice (empty, links));
}

TEST (SessionWirelessBindings, UnbindingKeepsThePagesConnectionsAndTheRuleEnds)
{
    BoundSlot<AssembledTransmitter> b (30, DeviceClass::pellan2Tx);
    auto& w = b.slot.wireless;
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

    w.recordingMode.set (WirelessTxDevice::recordingAlways);
    EXPECT_EQ (w.recordEnable.get(), 0) << "the rule belonged to the binding";
}
