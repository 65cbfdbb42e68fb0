#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "devices/usbmic/Wendro.h"

// A device updated from an old firmware goes away during the update and, when it comes
// back, its new object is put back to known settings once.
namespace
{
struct PostUpdateFixture : SessionFixture
{
    /** Plugs a device at `release`, runs an update on it while it leaves, then plugs it
        back with the new firmware; returns its id. */
    int updateAndReturn (uint16_t productId, uint16_t release, uint16_t newRelease)
    {
        const int id = plug (productId, "U", release);
        session->onUpdateStarted (id);
        unplug ("U");
        session->onUpdateFinished(); // gone when the hold ends: the slot is freed
        EXPECT_EQ (slotIndexOf ({id, session->getDeviceState ({id, 0}).uid.deviceClass}), -1);
        plug (productId, "U", newRelease);
        return id;
    }

    BaseSessionInfo& slotOf (int id, uint32_t deviceClass) { return session->getDeviceState ({id, deviceClass}); }

    int deviceCommandsSent (const juce::String& serial) const
    {
        int count = 0;
        for (const auto& report : backend.device (pathOf (serial))->outputReports())
            count += report.size() > 1 && report[1] == Wendro::deviceCommandKey ? 1 : 0;
        return count;
    }
};

struct ToneAfterUpdate
{
    uint16_t productId;
    uint16_t oldRelease;
    uint32_t deviceClass;
    uint8_t depth, sparkle, punch;
    bool enabled;
    float inputLevelDb;
    /** Once the tone's amounts are converted: the Belvix keeps its gate off, the Arvola's
        punch turns it on. */
    bool gateOn;
};
} // namespace

TEST_F (PostUpdateFixture, MicrophonesWithToneGetTheirDefaultsOnceWhenTheyComeBack)
{
    const ToneAfterUpdate cases[] = {
        {74, 0x0117, DeviceClass::belvixUsb, 75, 80, 70, true, 0.0f, false},
        {76, 0x0113, DeviceClass::arvolaFifthGen, 70, 74, 70, false, 24.0f, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        makeSession();
        const int id = updateAndReturn (c.productId, c.oldRelease, 0x0200);
        auto& slot = slotOf (id, c.deviceClass);
        ASSERT_TRUE (slot.present.get());
        EXPECT_TRUE (session->getPostUpdateResetIds().empty());

        EXPECT_EQ (slot.depthSparklePunch.depth.get(), c.depth);
        EXPECT_EQ (slot.depthSparklePunch.sparkle.get(), c.sparkle);
        EXPECT_EQ (slot.depthSparklePunch.punch.get(), c.punch);
        EXPECT_EQ (slot.depthSparklePunch.enabled.get(), c.enabled);
        EXPECT_FALSE (slot.depthSparklePunch.advanced.get());
        EXPECT_EQ (slot.highPass.get(), highPassOff);
        EXPECT_EQ (slot.processing.noiseGate.get().enabled, c.gateOn);
        EXPECT_FLOAT_EQ (session->getDeviceState ({id, c.deviceClass}).audioInputs[0]->levelDb.get(), c.inputLevelDb);

        // Plugged again, it is not reset a second time.
        slot.depthSparklePunch.depth.set (12);
        unplug ("U");
        plug (c.productId, "U", 0x0200);
        EXPECT_NE (slotOf (id, c.deviceClass).depthSparklePunch.depth.get(), c.depth);
        unplug ("U");
    }
}

TEST_F (PostUpdateFixture, AWendroUpdatedFromAnOldFirmwareSendsItsDeviceCommandOnceOnReturn)
{
    // 1.0.6 is new enough: the same flow sends no extra command.
    updateAndReturn (58, 0x0106, 0x0107);
    const int baseline = deviceCommandsSent ("U");
    unplug ("U");

    makeSession();
    updateAndReturn (58, 0x0105, 0x0107);
    EXPECT_EQ (deviceCommandsSent ("U"), baseline + 1);
    EXPECT_TRUE (session->getPostUpdateResetIds().empty());
}
