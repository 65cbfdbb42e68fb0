// What each wireless model's slot is linked with beyond the links every receiver or
// transmitter shares, through the session and an emulated unit: one table per model, each
// row a device property and the slot field that mirrors it both ways. Then a page that
// follows a wireless slot across an unplug and a plug of its unit.

#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "devices/Dolvar.h"
#include "devices/LumeoRx.h"
#include "devices/OstrelRx.h"
#include "devices/OstrelTx.h"
#include "devices/Pellan2Rx.h"
#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"
#include "devices/VarnelTx.h"
#include "emulators/wireless/WirelessUnitEmulator.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

using UID = BaseSessionInfo::UID;
using Slot = Session::DeviceSlot;
using emulators::WirelessUnitEmulator;

namespace
{
/** One link of a model: checks it on the slot, its object and its unit. */
struct LinkCase
{
    // Goes into the failure trace next to the product id. The pointer is kept without a copy of
    // the text, so it has to outlive the row, as a string literal does.
    const char* name;
    // The slot, object and unit are passed in at the call because the rows are built before any
    // unit is plugged. Hiding the property's type in the function also lets rows of bool, enum and
    // string properties share one vector.
    std::function<void (Slot&, CommsTargeteable&, WirelessUnitEmulator&)> check;
};

// Owner is deduced from the member pointer and is the class that declares the field. A field of
// WirelessState is looked up in the slot's wireless record, while one such as highPass belongs to
// the slot itself or to a base of it. The choice is made at compile time, so the cast in the
// second branch need not compile for WirelessState.
template <typename Owner, typename T>
Property_Base<T>& slotSide (Slot& slot, Property_Base<T> Owner::*field)
{
    if constexpr (std::is_same_v<Owner, WirelessState>)
        return slot.wireless.*field;
    else
        return static_cast<Owner&> (slot).*field;
}

/** A row: a page's set of the slot field reaches the model's property (and, when a parameter
    is given, the unit hears a write of it); a change of the property reaches the slot field. */
template <typename Model, typename DeviceOwner, typename SlotOwner, typename T>
LinkCase linked (const char* name, Property_Base<T> DeviceOwner::*deviceField, Property_Base<T> SlotOwner::*slotField,
                 std::type_identity_t<T> fromPage, std::type_identity_t<T> fromDevice, std::optional<uint8_t> parameter = {})
{
    // Everything is captured by value, because the check runs long after this call has returned. T
    // comes from the two member pointers alone, so both properties must hold the same type, and
    // plain values such as 14 or true are converted to it. Leaving out the parameter gives a row
    // that never looks at the unit's writes.
    return {name, [=] (Slot& slot, CommsTargeteable& object, WirelessUnitEmulator& unit)
            {
                // The first cast throws std::bad_cast if the slot holds another model. The second
                // goes to the class that declares the property, which may be a base of Model: a
                // member pointer written as &Model::x has the type of that base.
                auto& device = static_cast<DeviceOwner&> (dynamic_cast<Model&> (object)).*deviceField;
                auto& page = slotSide (slot, slotField);
                // If the device already held this value, the comparison after the set would pass
                // without any link. The assertion returns from this check alone, so the model's
                // other rows still run.
                ASSERT_NE (device.get(), fromPage) << "pick a value the device does not hold yet";

                // Drops the writes made by the scan and by earlier rows, so that a matching
                // parameter id found below must come from this set.
                unit.clearLog();
                page.set (fromPage);
                EXPECT_EQ (device.get(), fromPage) << "page to device";
                // The property is compared at once, but the unit is asked only in rows that name a
                // parameter. The id is what must match; the bytes written are not compared.
                if (parameter.has_value())
                {
                    // The write goes out on the unit's own request queue.
                    const bool written = testing_support::runMessageLoopUntil ([&]
                                                                               {
                                                                                   // The whole log is searched at each turn of the
                                                                                   // loop, since writes of other parameters may come
                                                                                   // before or after the awaited one.
                                                                                   for (const auto& request : unit.parameterWrites())
                                                                                       if (request.id() == *parameter)
                                                                                           return true;
                                                                                   return false; });
                    EXPECT_TRUE (written) << "the unit hears parameter " << (int)*parameter;
                }

                // The page still holds fromPage here, so fromDevice has to be a different value or
                // this direction would prove nothing. Both sides keep fromDevice afterwards, and
                // the next row starts from there.
                device.set (fromDevice);
                EXPECT_EQ (page.get(), fromDevice) << "device to page";
            }};
}

// Fills one entry and leaves the others value-initialised: presetsWith (3, 20, "CAM2") sets index
// 3 to true, 20, "CAM2" and "preset 3". Arrays are compared whole, so going from a preset at 0 to
// one at 3 must also empty entry 0. The slot must lie within the array, as the index is not
// checked.
WirelessGainPresets::GainPresetArray presetsWith (int slot, int value, const char* name)
{
    WirelessGainPresets::GainPresetArray presets{};
    presets[(size_t)slot] = {true, value, name, "preset " + juce::String (slot)};
    return presets;
}

// Shared by the Ostrel, Varnel and Dolvar tables. The model is a template parameter so that each
// row casts to the concrete class under test. The level goes to 14 from the page and then to 27
// from the device.
template <typename Model>
std::vector<LinkCase> gainwiseRows()
{
    return {
        linked<Model> ("gainwise mode", &Model::gainwiseMode, &WirelessState::gainwiseMode, WirelessDevice::GainwiseMode (1), WirelessDevice::GainwiseMode (0)),
        linked<Model> ("gainwise level", &Model::gainwiseLevel, &WirelessState::gainwiseLevel, 14, 27),
    };
}

// The two rows use the same two values in opposite order. Each row looks at its own property on
// both sides, so a link that crossed pairing 1 with pairing 2 would fail.
template <typename Model>
std::vector<LinkCase> pairingRows()
{
    return {
        linked<Model> ("pairing 1", &Model::pairingState1, &WirelessState::pairingState1, WirelessDevice::paired, WirelessDevice::pairing),
        linked<Model> ("pairing 2", &Model::pairingState2, &WirelessState::pairingState2, WirelessDevice::pairing, WirelessDevice::paired),
    };
}

// Gives a single row rather than a vector, so that a model's table can place it among its own
// rows. The two sides spell the field differently, ledsBrightness on the device and ledBrightness
// in the slot.
template <typename Model>
LinkCase ledsRow()
{
    return linked<Model> ("LEDs", &Model::ledsBrightness, &WirelessState::ledBrightness, WirelessDevice::ledsMid, WirelessDevice::ledsBright);
}

// Products 88 and 97 are both tested as VarnelRx, and withHighPass is the one difference between
// their tables: 19 rows with it, 18 without.
template <typename Model>
std::vector<LinkCase> varnelReceiverRows (bool withHighPass)
{
    auto rows = pairingRows<Model>();
    auto more = gainwiseRows<Model>();
    rows.insert (rows.end(), more.begin(), more.end());
    // The names of the two sides often differ, as with muteButton and plugInDetect or
    // timecodeTicks and timecodeFrames; the member pointers decide what is paired, not the text in
    // front. The ticks go to 48000 * 61 = 2928000 and then to 96000. Frame rate, timecode outputs
    // and mute button name a parameter, so these rows also wait for the unit to hear the write.
    rows.insert (rows.end(), {
                                 linked<Model> ("backlight", &Model::backlight, &WirelessState::backLight, 1, 2),
                                 linked<Model> ("charging case", &Model::nestraConnected, &WirelessState::nestraPresent, true, false),
                                 linked<Model> ("charging case serial", &Model::nestraSerial, &WirelessState::nestraId, juce::String ("00A1B2C3"), juce::String ("0000FFFF")),
                                 linked<Model> ("button mode", &Model::buttonMode, &WirelessState::buttonMode, WirelessDevice::buttonMarker, WirelessDevice::buttonRecord),
                                 linked<Model> ("routing", &Model::routing, &WirelessState::routing, VarnelRx::routingMerged, VarnelRx::routingSplit),
                                 linked<Model> ("headset level", &Model::headsetLevel, &WirelessState::headsetVolume, 6, -3),
                                 linked<Model> ("headphone level", &Model::headphoneLevel, &WirelessState::headphoneVolume, 4, -8),
                                 linked<Model> ("timecode frame rate", &Model::frameRate, &WirelessState::frameRate, VarnelRx::fps25, VarnelRx::fps2997Drop,
                                                VarnelRx::timecodeRecordParameter),
                                 linked<Model> ("timecode real time", &Model::timecodeRealTime, &WirelessState::timecodeRealTime, true, false),
                                 linked<Model> ("timecode ticks", &Model::timecodeTicks, &WirelessState::timecodeFrames, 48000u * 61u, 96000u),
                                 linked<Model> ("timecode enabled", &Model::timecodeEnabled, &WirelessState::timecodeEnabled, true, false),
                                 linked<Model> ("timecode outputs", &Model::timecodeOutputs, &WirelessState::timecodeConfig, uint8_t (0x82), uint8_t (0x81),
                                                VarnelRx::timecodeOutputsParameter),
                                 linked<Model> ("mute button", &Model::muteButton, &WirelessState::plugInDetect, true, false, VarnelRx::muteButtonParameter),
                                 linked<Model> ("gain presets", &Model::gainPresets, &WirelessState::gainPresets, presetsWith (0, 12, "CAM1"), presetsWith (3, 20, "CAM2")),
                             });
    // This field is not part of the wireless record, so slotSide takes it from the slot. The page
    // sets highPass2 and the device answers with highPass1.
    if (withHighPass)
        rows.push_back (linked<Model> ("high-pass filter", &Model::highPassFilter, &Slot::highPass, highPass2, highPass1, VarnelRx::highPassFilterParameter));
    return rows;
}

// Serves products 86 and 95 with the same rows. Dropout markers, time-out and high-pass filter are
// also followed to the unit; the other rows stop at the object's property. A new row needs two
// different values, the first of which the object does not hold after the rows before it.
template <typename Model>
std::vector<LinkCase> varnelTransmitterRows()
{
    auto rows = gainwiseRows<Model>();
    rows.insert (rows.end(), {
                                 ledsRow<Model>(),
                                 linked<Model> ("recording mode", &Model::recordingMode, &WirelessState::recordingMode, WirelessTxDevice::recordingBackup, WirelessTxDevice::recordingOff),
                                 linked<Model> ("charging case", &Model::nestraConnected, &WirelessState::nestraPresent, true, false),
                                 linked<Model> ("charging case serial", &Model::nestraSerial, &WirelessState::nestraId, juce::String ("00C0FFEE"), juce::String ("12345678")),
                                 linked<Model> ("dropout markers", &Model::dropoutEnabled, &WirelessState::dropoutEnabled, true, false, WirelessDropoutEnabled::parameterId),
                                 linked<Model> ("button mode", &Model::buttonMode, &WirelessState::buttonMode, WirelessDevice::buttonMute, WirelessDevice::buttonMarker),
                                 linked<Model> ("time-out", &Model::timeoutEnabled, &WirelessState::timeoutEnabled, true, false, VarnelTx::timeoutParameter),
                                 linked<Model> ("high-pass filter", &Model::highPassFilter, &Slot::highPass, highPass1, highPass2, VarnelTx::highPassFilterParameter),
                             });
    return rows;
}

// The product id decides what is emulated and the device class completes the slot's key. Both are
// needed, because one C++ class can serve two products: 86 and 95 are both VarnelTx but have
// classes of their own.
struct ModelCase
{
    uint16_t productId;
    uint32_t deviceClass;
    std::vector<LinkCase> links;
};

const std::vector<ModelCase>& modelCases()
{
    // The table is built once, at the first call, by a lambda that is called on the spot. Inside
    // it the vector can still grow, while the finished one is const and lives until the program
    // ends, so the returned reference stays valid.
    static const std::vector<ModelCase> cases = []
    {
        std::vector<ModelCase> c;
        // The backlight row names a parameter here, so the write is awaited, whereas the Varnel
        // receiver's backlight row checks the property alone.
        c.push_back ({42, DeviceClass::pellan2Rx, {
                                                      linked<Pellan2Rx> ("button mode", &Pellan2Rx::buttonMode, &WirelessState::buttonMode, WirelessDevice::buttonMarker, WirelessDevice::buttonNone),
                                                      linked<Pellan2Rx> ("backlight", &Pellan2Rx::backlight, &WirelessState::backLight, 1, 2, WirelessBackLight::parameterId),
                                                      linked<Pellan2Rx> ("safety channel", &Pellan2Rx::safetyChannel, &WirelessState::safetyChannel, 1, 0, WirelessSafetyChannel::parameterId),
                                                      linked<Pellan2Rx> ("gain presets", &Pellan2Rx::gainPresets, &WirelessState::gainPresets, presetsWith (0, 12, "CAM1"), presetsWith (2, 18, "PELL2")),
                                                  }});
        c.push_back ({41, DeviceClass::pellan2Tx, {
                                                      linked<Pellan2Tx> ("recording mode", &Pellan2Tx::recordingMode, &WirelessState::recordingMode, WirelessTxDevice::recordingBackup, WirelessTxDevice::recordingOff),
                                                      linked<Pellan2Tx> ("button mode", &Pellan2Tx::buttonMode, &WirelessState::buttonMode, WirelessDevice::buttonMute, WirelessDevice::buttonMarker),
                                                      linked<Pellan2Tx> ("lavalier gain", &Pellan2Tx::lavGain, &WirelessState::lavGain, 5, 2),
                                                      ledsRow<Pellan2Tx>(),
                                                  }});

        // The shared rows come as vectors by value, so each table can be extended without touching
        // another model's rows.
        auto ostrelRx = gainwiseRows<OstrelRx>();
        auto ostrelPairing = pairingRows<OstrelRx>();
        ostrelRx.insert (ostrelRx.end(), ostrelPairing.begin(), ostrelPairing.end());
        ostrelRx.insert (ostrelRx.end(), {
                                             ledsRow<OstrelRx>(),
                                             linked<OstrelRx> ("built-in microphone", &OstrelRx::builtInMic, &WirelessState::receiverMic, 1, 2),
                                             // "two sources" is left out: the receiver decides it from its transmitters.
                                         });
        c.push_back ({70, DeviceClass::ostrelRx, ostrelRx});

        // This table consists of shared rows alone: the two gainwise rows and the LEDs.
        auto ostrelTx = gainwiseRows<OstrelTx>();
        ostrelTx.push_back (ledsRow<OstrelTx>());
        c.push_back ({68, DeviceClass::ostrelTx, ostrelTx});

        c.push_back ({88, DeviceClass::varnelRx, varnelReceiverRows<VarnelRx> (true)});
        // The flag is false for 97, so its high-pass filter is not checked at all; the table does
        // not claim that the link is absent.
        c.push_back ({97, DeviceClass::pellan3Rx, varnelReceiverRows<VarnelRx> (false)});
        c.push_back ({86, DeviceClass::varnelTx, varnelTransmitterRows<VarnelTx>()});
        c.push_back ({95, DeviceClass::pellan3Tx, varnelTransmitterRows<VarnelTx>()});

        auto dolvar = gainwiseRows<Dolvar>();
        // Time-out, lock and mute, and the high-pass filter use the Dolvar's own parameter ids,
        // while the dropout id comes from WirelessDropoutEnabled, as in the Varnel transmitter
        // rows. The filter ends on highPassOff, so switching it off is covered too.
        dolvar.insert (dolvar.end(), {
                                         ledsRow<Dolvar>(),
                                         linked<Dolvar> ("recording mode", &Dolvar::recordingMode, &WirelessState::recordingMode, WirelessTxDevice::recordingBackup, WirelessTxDevice::recordingOff),
                                         linked<Dolvar> ("dropout markers", &Dolvar::dropoutEnabled, &WirelessState::dropoutEnabled, true, false, WirelessDropoutEnabled::parameterId),
                                         linked<Dolvar> ("button mode", &Dolvar::buttonMode, &WirelessState::buttonMode, WirelessDevice::buttonMarker, WirelessDevice::buttonNone),
                                         linked<Dolvar> ("time-out", &Dolvar::timeoutEnabled, &WirelessState::timeoutEnabled, true, false, Dolvar::timeoutParameter),
                                         linked<Dolvar> ("lock and mute", &Dolvar::lockMute, &WirelessState::lockMute, true, false, Dolvar::lockMuteParameter),
                                         linked<Dolvar> ("high-pass filter", &Dolvar::highPassFilter, &Slot::highPass, highPass2, highPassOff, Dolvar::highPassFilterParameter),
                                     });
        c.push_back ({99, DeviceClass::dolvar, dolvar});

        auto lumeo = pairingRows<LumeoRx>();
        // The routing values are the constants of VarnelRx, but the parameter awaited on the unit
        // is the LumeoRx one.
        lumeo.insert (lumeo.end(), {
                                       ledsRow<LumeoRx>(),
                                       linked<LumeoRx> ("routing", &LumeoRx::routing, &WirelessState::routing, VarnelRx::routingMerged, VarnelRx::routingSplit, LumeoRx::routingParameter),
                                       linked<LumeoRx> ("coarse gain", &LumeoRx::lumeoCoarseGain, &WirelessState::coarseGain, WirelessDevice::CoarseGain (2), WirelessDevice::CoarseGain (1),
                                                        LumeoRx::coarseGainParameter),
                                   });
        c.push_back ({106, DeviceClass::lumeoRx, lumeo});
        return c;
    }();
    return cases;
}

/** A session whose wireless units are emulated. */
struct WirelessSlotFixture : SessionFixture
{
    // The unit stays plugged for as long as the returned pointer lives, so the caller has to keep
    // it. Replies and preset values are set before the scan, because the device object reads its
    // unit while it is built.
    std::unique_ptr<WirelessUnitEmulator> plugUnit (uint16_t productId, const juce::String& serial,
                                                    const std::function<void (WirelessUnitEmulator&)>& preset = {})
    {
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = productId;
        unitDescription.serialNumber = serial;
        auto unit = std::make_unique<WirelessUnitEmulator> (backend, unitDescription);
        unit->setCommandReply (0x38, {0x38, 0x41, 1}); // no firmware update waiting
        // An empty std::function tests as false; calling it would throw std::bad_function_call.
        if (preset)
            preset (*unit);
        scanAndSettle();
        return unit;
    }

    // Takes the caller's pointer by reference and leaves it null, ready for another plugUnit. The
    // scan is part of the unplug: the session has to look again to notice that the unit is gone.
    void unplugUnit (std::unique_ptr<WirelessUnitEmulator>& unit)
    {
        unit.reset();
        scanAndSettle();
    }
};
} // namespace

// All rows of a model run in turn on the same slot, object and unit, so each starts from the
// values the earlier ones left. A failed assertion in this body ends the whole test, while one
// inside a row's check ends that row.
TEST_F (WirelessSlotFixture, EachModelsOwnLinksCarryChangesBothWays)
{
    for (const auto& model : modelCases())
    {
        SCOPED_TRACE (model.productId);
        auto unit = plugUnit (model.productId, "L" + juce::String (model.productId));
        auto& slot = session->getDeviceState ({unit->deviceId(), model.deviceClass});
        ASSERT_TRUE (slot.present.get());
        // The check receives the object as a reference, so the pointer has to be tested before it
        // is dereferenced.
        ASSERT_NE (slot.device, nullptr);

        for (const auto& link : model.links)
        {
            // Nested in the trace of the product id, so a failure shows both the model and the
            // row.
            SCOPED_TRACE (link.name);
            link.check (slot, *slot.device, *unit);
        }

        unplugUnit (unit);
    }
}

TEST_F (WirelessSlotFixture, APageKeepsFollowingItsSlotAcrossAReplug)
{
    auto unit = plugUnit (86, "KEEP");
    const UID key{unit->deviceId(), DeviceClass::varnelTx};
    // This reference is used to the end of the test, across the unplug, and so depends on the
    // slot's record staying at the same address.
    auto& record = session->getDeviceState (key);

    // A page connects to the slot's records by key, as pages do.
    std::vector<WirelessDevice::GainwiseMode> seenGainwise;
    std::vector<HighPassFiltrable> seenFilter;
    // The handlers write into the vectors by reference. The connections are declared after the
    // vectors and so are destroyed first, which keeps a late change from reaching a vector that is
    // gone.
    sigslot::scoped_connection a = record.wireless.gainwiseMode.changed.connect ([&] (WirelessDevice::GainwiseMode v)
                                                                                 { seenGainwise.push_back (v); });
    sigslot::scoped_connection b = record.highPass.changed.connect ([&] (HighPassFiltrable v)
                                                                    { seenFilter.push_back (v); });

    unplugUnit (unit);
    // While the unit is away the session finds no slot for the key, although the record and the
    // page's connections to it live on.
    ASSERT_EQ (session->findSlotIndex (key), -1);
    // The same product id and serial number are used, and the key is not computed again: the unit
    // has to be found under its former id.
    unit = plugUnit (86, "KEEP");
    ASSERT_EQ (&session->getDeviceState (key), &record) << "the unit comes back to the same slot";

    // The object is fetched from the slot after the replug, since the links under test are those
    // of the object now in it.
    auto* varnel = dynamic_cast<VarnelTx*> (record.device.get());
    ASSERT_NE (varnel, nullptr);

    // The new object's changes reach the page.
    seenGainwise.clear();
    // Unplugging and plugging may have sent changes of their own, so both lists start empty for
    // the two sets below.
    seenFilter.clear();
    varnel->gainwiseMode.set (WirelessDevice::GainwiseMode (1));
    varnel->highPassFilter.set (highPass2);
    // The full lists are compared, so a change that is lost and one that arrives twice both fail.
    EXPECT_EQ (seenGainwise, (std::vector<WirelessDevice::GainwiseMode>{WirelessDevice::GainwiseMode (1)}));
    EXPECT_EQ (seenFilter, (std::vector<HighPassFiltrable>{highPass2}));

    // And the page's own sets reach the new unit.
    unit->clearLog();
    // The object's property must follow at once, before the message loop runs again. The write to
    // the unit comes later, so it is awaited in a log emptied just before this set.
    record.wireless.timeoutEnabled.set (true);
    EXPECT_TRUE (varnel->timeoutEnabled.get());
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       {
                                                           for (const auto& request : unit->parameterWrites())
                                                               if (request.id() == VarnelTx::timeoutParameter)
                                                                   return true;
                                                           return false; }));
}
