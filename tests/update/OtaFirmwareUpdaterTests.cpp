#include "FirmwareTestRig.h"

#include <atomic>
#include <thread>

using namespace firmware_test;
using emulators::RimbelOtaEmulator;

namespace
{
std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const uint8_t*> (block.getData());
    return {p, p + block.getSize()};
}
} // namespace

TEST_F (FirmwareRig, TheRimbelTakesItsImageInAcknowledgedChunksAndComesBack)
{
    struct Case
    {
        size_t size;
        std::vector<int> chunks;
        int acknowledgements;
        bool lagging;
    };
    const Case cases[] = {
        {2048, {1024, 1024}, 1, false}, // the last chunk is confirmed by the final 'W'
        {1025, {1024, 1}, 1, false},
        {3000, {1024, 1024, 952}, 2, true}, // a lagging count keeps the updater waiting
    };
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        finals.clear();
        wholeValues.clear();
        const auto image = syntheticImage (c.size, {1, 2, 1}, (uint32_t)c.size);
        updater->givenImage = image;
        RimbelOtaEmulator unit (backend, "RB-" + juce::String (++serial));
        unit.lagAcknowledgement = c.lagging;

        ASSERT_TRUE (updateAndWait (unit.deviceId()));
        expectEndedOnce (State::Succeeded);
        expectWholeProgressRoseToFull();
        EXPECT_EQ (unit.chunkSizes(), c.chunks);
        EXPECT_EQ (unit.acknowledgements(), c.acknowledgements);
        EXPECT_EQ (unit.image(), bytesOf (image)) << "the unit holds the image";
        EXPECT_EQ (unit.restarts(), 1);
        EXPECT_TRUE (waitForDevice (unit.deviceId())) << "re-added after its restart";
    }
}

TEST_F (FirmwareRig, TheRimbelStoredImageIsSentWhole)
{
    const auto& image = images.add ({"Rimbel_v1.2.1.bin", 106496}, {1, 2, 1});
    RimbelOtaEmulator unit (backend);
    ASSERT_TRUE (updateAndWait (unit.deviceId()));
    expectEndedOnce (State::Succeeded);
    EXPECT_EQ (unit.image(), bytesOf (image));
    EXPECT_EQ (unit.chunkSizes().size(), 104u);
}

TEST_F (FirmwareRig, FailedTransfersAreTriedFourTimes)
{
    for (const int refusals : {3, 4})
    {
        SCOPED_TRACE (refusals);
        finals.clear();
        wholeValues.clear();
        updater->givenImage = syntheticImage (2048, {1, 2, 1});
        RimbelOtaEmulator unit (backend, "RT-" + juce::String (refusals));
        unit.failTransfers = refusals;

        ASSERT_TRUE (updateAndWait (unit.deviceId()));
        expectEndedOnce (refusals < 4 ? State::Succeeded : State::Failed);
        // Tried again, a transfer does not take the bar back; failed, it is never full.
        if (refusals < 4)
            expectWholeProgressRoseToFull();
        else
            expectWholeProgressNeverFull();
        if (refusals == 4)
        {
            EXPECT_TRUE (updater->statusText.get().contains ("image size (4 attempts)")) << updater->statusText.get();
        }
    }
}

TEST_F (FirmwareRig, AnUnacknowledgedChunkFailsAfterFiveSecondsOfTheClockPerAttempt)
{
    updater->givenImage = syntheticImage (2048, {1, 2, 1});
    RimbelOtaEmulator unit (backend);
    unit.noAcknowledgement = true;
    ASSERT_TRUE (waitForDevice (unit.deviceId()));

    {
        RunningManualClock running (clock);
        updater->deviceId.set (unit.deviceId());
        ASSERT_TRUE (waitForFinal (20000));
    }
    expectEndedOnce (State::Failed);
    // The last attempt's chunk may still be on its way to the unit when the failure is told.
    testing_support::runMessageLoopUntil ([&]
                                          { return unit.chunkSizes().size() >= 4; },
                                          5000);
    EXPECT_EQ (unit.chunkSizes(), (std::vector<int>{1024, 1024, 1024, 1024})) << "one chunk per attempt";
    EXPECT_TRUE (updater->statusText.get().contains ("acknowledge 1024 bytes within 5 seconds")) << updater->statusText.get();
    EXPECT_TRUE (updater->statusText.get().contains ("run the update again"));
}
