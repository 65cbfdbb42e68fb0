/*
 * Emulated wireless units are plugged into a session one at a time, and the slot that each of them
 * fills is checked. A scan gives a unit its device object, which is found again by the pair of
 * unit id and device class. Values set on one side must then arrive on the other: from object to
 * slot, and from slot to object and on to the unit. A unit is set up before the scan that finds
 * it, and destroying it and scanning again is the unplug. Transmitters relayed by a receiver are
 * added as entries by hand instead.
 */
#include "SessionTestFixture.h"

#include "core/ApplicationFolders.h"
#include "core/DeviceClasses.h"
#include "devices/Dolvar.h"
#include "devices/GalvoRx.h"
#include "devices/GalvoTx.h"
#include "devices/LumeoRx.h"
#include "devices/LumeoTx.h"
#include "devices/OstrelRx.h"
#include "devices/OstrelTx.h"
#include "devices/Pellan2Rx.h"
#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"
#include "devices/VarnelTx.h"
#include "devices/WirelessTxThruDevice.h"
#include "emulators/wireless/WirelessUnitEmulator.h"

#include <functional>
#include <optional>

using UID = BaseSessionInfo::UID;

namespace
{
// A null pointer casts to null, so a slot without an object gives false here instead of crashing.
// A class derived from Model would pass as well.
template <typename Model>
bool isA (CommsTargeteable* object)
{
    return dynamic_cast<Model*> (object) != nullptr;
}

// A row of three values keeps both defaults, true. The row for 105 turns both off: the name read
// is not checked, and the battery value and the page's name must not cross over.
struct Family
{
    uint16_t productId;
    uint32_t deviceClass;
    std::function<bool (CommsTargeteable*)> isExpectedModel;
    bool mirrored = true; ///< false: only the audio input is bound
    bool readsName = true;
};
} // namespace

TEST_F (SessionFixture, EveryWirelessClassGetsItsModelBoundToTheSlot)
{
    // 30 and 31 always need an update first: the second-generation ids stand for the family.
    const Family families[] = {
        {42, DeviceClass::pellan2Rx, isA<Pellan2Rx>},
        {41, DeviceClass::pellan2Tx, isA<Pellan2Tx>},
        {70, DeviceClass::ostrelRx, isA<OstrelRx>},
        {68, DeviceClass::ostrelTx, isA<OstrelTx>},
        {88, DeviceClass::varnelRx, isA<VarnelRx>},
        {86, DeviceClass::varnelTx, isA<VarnelTx>},
        {95, DeviceClass::pellan3Tx, isA<VarnelTx>},
        {97, DeviceClass::pellan3Rx, isA<VarnelRx>},
        {99, DeviceClass::dolvar, isA<Dolvar>},
        {106, DeviceClass::lumeoRx, isA<LumeoRx>, true, false},
        {105, DeviceClass::lumeoTx, isA<LumeoTx>, false, false},
        {112, DeviceClass::galvoRx, isA<GalvoRx>, true, false},
        {110, DeviceClass::galvoTx, isA<GalvoTx>, true, false},
    };

    for (const auto& f : families)
    {
        // Adds the product id to each failure message of this pass, since the rows share the same
        // lines.
        SCOPED_TRACE (f.productId);
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = f.productId;
        unitDescription.serialNumber = "W" + juce::String (f.productId);
        auto unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription);
        unit->setCommandReply (0x38, {0x38, 0x41, 1}); // no firmware update waiting
        // The name must be on the unit before the scan, because the object reads it while it is
        // built. It fills a field of fixed length, padded with zeros, and the slot has to show
        // "Unit" without the padding.
        std::vector<uint8_t> name (WirelessDevice::nameLength, 0);
        name[0] = 'U', name[1] = 'n', name[2] = 'i', name[3] = 't';
        unit->setParameter (WirelessDevice::nameParameter, name);
        scanAndSettle();

        const UID key{unit->deviceId(), f.deviceClass};
        auto& slot = session->getDeviceState (key);
        ASSERT_TRUE (slot.present.get());
        ASSERT_TRUE (f.isExpectedModel (slot.device.get()));
        // A cast to a reference throws std::bad_cast on a wrong type; the two assertions above
        // stop the test before that for an empty slot or another model.
        auto& object = dynamic_cast<WirelessDevice&> (*slot.device);

        // The object read its unit when it was built, and the slot shows what it read.
        if (f.readsName)
        {
            EXPECT_EQ (slot.name.get(), "Unit");
        }

        // Device to slot: a battery reading reaches the page's record (a value of its own per
        // family, as the slot keeps the last device's values).
        const auto battery = (uint8_t)(f.productId % 100);
        // The remainder differs for every row: 42 stays 42, 106 gives 6 and 105 gives 5. The
        // unmirrored 105 therefore can't match by chance a value left in the slot by an earlier
        // row.
        object.batteryLevel.set (battery);
        if (f.mirrored)
            EXPECT_EQ (session->getWirelessState (key).batteryLevel.get(), battery);
        else
            EXPECT_NE (session->getWirelessState (key).batteryLevel.get(), battery);

        // Slot to unit: the page's name is written to the unit's name parameter.
        slot.name.set ("Desk");
        // The property changes within the set itself, with no message loop run in between. Without
        // the link the object's name stays empty.
        EXPECT_EQ (object.deviceName.get(), f.mirrored ? "Desk" : "");
        if (f.mirrored)
        {
            // Reads the parameter afresh at each call and keeps its first four bytes, so whatever
            // follows the name in the field does not enter the comparison.
            const auto headOfName = [&]
            {
                auto written = unit->parameter (WirelessDevice::nameParameter);
                written.resize (4);
                return written;
            };
            // The write reaches the unit later, while the message loop runs. The result of the
            // wait is not used, as the comparison after it also prints the bytes found.
            testing_support::runMessageLoopUntil ([&]
                                                  { return headOfName() == std::vector<uint8_t>{'D', 'e', 's', 'k'}; });
            EXPECT_EQ (headOfName(), (std::vector<uint8_t>{'D', 'e', 's', 'k'}));
        }

        unit.reset();
        scanAndSettle();
        EXPECT_FALSE (slot.present.get());
    }
}

TEST_F (SessionFixture, TheFactoryGivesEachReceiverItsArguments)
{
    // An empty timecodeOptional skips the VarnelRx check altogether, which is different from
    // false, where the flag is read and must be false.
    struct Case
    {
        uint16_t productId;
        uint32_t deviceClass;
        std::optional<bool> timecodeOptional; ///< set for the objects built as VarnelRx
    };
    const Case cases[] = {
        {42, DeviceClass::pellan2Rx, std::nullopt},
        {88, DeviceClass::varnelRx, false},
        {97, DeviceClass::pellan3Rx, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = c.productId;
        unitDescription.serialNumber = "RX" + juce::String (c.productId);
        auto unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription);
        unit->setCommandReply (0x38, {0x38, 0x41, 1});
        scanAndSettle();

        auto* object = session->getDeviceState ({unit->deviceId(), c.deviceClass}).device.get();
        ASSERT_NE (object, nullptr);

        // Every receiver with presets keeps them in the application's data folder.
        auto* presets = dynamic_cast<WirelessGainPresets*> (object);
        // The presets are a separate base of the receiver, so this cast crosses over from the
        // general device type and gives null for a model without them.
        ASSERT_NE (presets, nullptr);
        EXPECT_EQ (presets->presetFile(), getApplicationDataFolder().getChildFile (gainPresetFileName (unitDescription.serialNumber)));

        if (c.timecodeOptional.has_value())
        {
            auto* varnel = dynamic_cast<VarnelRx*> (object);
            ASSERT_NE (varnel, nullptr);
            // Products 88 and 97 are both built as VarnelRx; this flag is what must differ between
            // them, false for 88 and true for 97.
            EXPECT_EQ (varnel->isTimecodeOptional(), *c.timecodeOptional);
        }

        unit.reset();
        scanAndSettle();
    }
}

TEST_F (SessionFixture, ATransmitterEntryMirrorsTheReceiversTransmitterObject)
{
    emulators::WirelessUnitDescription unitDescription;
    unitDescription.productId = 88;
    auto unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription);
    unit->setCommandReply (0x38, {0x38, 0x41, 1});
    scanAndSettle();

    const int receiverId = unit->deviceId();
    auto* receiver = dynamic_cast<VarnelRx*> (session->getDeviceState ({receiverId, DeviceClass::varnelRx}).device.get());
    ASSERT_NE (receiver, nullptr);
    ASSERT_NE (receiver->transmitters[1], nullptr);
    auto& transmitter = dynamic_cast<WirelessTxThruDevice&> (receiver->transmitters[1]->transmitter());
    // Type and name are set before the entry exists, so the checks after addDevice show that
    // binding copies the values already held, not just later changes.
    transmitter.transmitterType.set (86);
    transmitter.deviceName.set ("Lav 2");

    // The entry shares the receiver's id and differs by its class alone; relayedTx2 stands for
    // index 1 of the receiver's transmitters.
    const UID entryKey{receiverId, DeviceClass::relayedTx2};
    session->addDevice (entryKey);
    auto& entry = session->getDeviceState (entryKey);
    ASSERT_TRUE (entry.present.get());
    EXPECT_EQ (entry.name.get(), "Lav 2");
    EXPECT_EQ (entry.wireless.transmitterTypeId.get(), 86);

    transmitter.lavGain.set (5);
    EXPECT_EQ (entry.wireless.lavGain.get(), 5);

    // A Varnel transmitter keeps its button mode on the receiver: the entry's choice goes
    // to the object at once, and the entry still matches.
    entry.wireless.buttonMode.set (WirelessDevice::buttonMarker);
    EXPECT_EQ (transmitter.buttonMode.get(), WirelessDevice::buttonMarker);
    EXPECT_TRUE (session->pendingTransmitterKeys.get().empty());

    // Unlike the button mode, this choice leaves the entry's key in the pending list, exactly
    // once.
    entry.wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    EXPECT_EQ (session->pendingTransmitterKeys.get(), (std::vector<UID>{entryKey}));

    session->removeDevice (entryKey);
    // The entry must keep the 5 from before its removal; a link still alive would turn it into 1.
    transmitter.lavGain.set (1);
    EXPECT_EQ (entry.wireless.lavGain.get(), 5) << "unbound with the entry";
}
