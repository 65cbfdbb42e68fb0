#include "FirmwareTestRig.h"
#include "WirelessPackages.h"
#include "emulators/wireless/LumeoUnitEmulator.h"
#include "update/LumeoFirmwareUpdater.h"

using namespace firmware_test;
using namespace wireless_test;
using emulators::LumeoUnitEmulator;

namespace lumeo_test
{
constexpr uint16_t currentWord = 0x0104; // 1.0.4, what the program knows
constexpr uint16_t oldWord = 0x0100;     // 1.0.0

struct LumeoRig : FirmwareRig
{
    std::unique_ptr<RunningManualClock> running;
    std::vector<uint8_t> txImage = randomBytes (2016 * 5 + 300, 61);
    std::vector<uint8_t> rxImage = randomBytes (1536 * 4 + 100, 62);

    void SetUp() override
    {
        FirmwareRig::SetUp();
        setKnownFirmwareList ({{105, {1, 0, 4}}, {106, {1, 0, 4}}});
        SupportedModels::reset();
        hid = std::make_unique<HidDevices> (backend);
        makeUpdater (std::make_unique<FirmwareDataOTA> (false, juce::String(), juce::String(), juce::String(), false, false));
        updater->givenImage = package();
        running = std::make_unique<RunningManualClock> (clock, 50.0);
    }

    void TearDown() override
    {
        running.reset();
        FirmwareRig::TearDown();
        setKnownFirmwareList ({});
    }

    juce::MemoryBlock package (bool withTx = true, bool withRx = true) const
    {
        std::vector<Entry> entries;
        if (withRx)
            entries.push_back (rawEntry ("lumeo_rx_1.0.4_ota.bin", rxImage));
        if (withTx)
            entries.push_back (rawEntry ("lumeo_tx_1.0.4_ota.bin", txImage));
        return packageOf (entries);
    }

    static emulators::WirelessUnitDescription unit (uint16_t productId, uint16_t release, const juce::String& serial)
    {
        emulators::WirelessUnitDescription description;
        description.productId = productId;
        description.releaseNumber = release;
        description.serialNumber = serial;
        return description;
    }

    /** The image as a target takes it: whole blocks, the last one zero-filled. */
    static std::vector<uint8_t> inBlocks (std::vector<uint8_t> image, size_t block)
    {
        image.resize ((image.size() + block - 1) / block * block, 0);
        return image;
    }

    std::vector<int> targetsOfLastUpdate() const
    {
        if (auto* lumeo = dynamic_cast<LumeoFirmwareUpdater*> (updater->getConcreteUpdater()))
            return lumeo->getTargets();
        return {};
    }
};
} // namespace lumeo_test

using namespace lumeo_test;

TEST (LumeoUpdater, BlockLengthsPausesAndTargetsFollowTheUnitsFirmware)
{
    using L = LumeoFirmwareUpdater;
    const FirmwareVersion old{0, 2, 0}, current{0, 2, 1};
    EXPECT_EQ (L::blockLengthFor (L::firstTransmitter, old), 63);
    EXPECT_EQ (L::blockLengthFor (L::secondTransmitter, current), 2016);
    EXPECT_EQ (L::blockLengthFor (L::pluggedInUnit, old), 1536);
    EXPECT_EQ (L::blockLengthFor (L::pluggedInUnit, current), 1536);
    EXPECT_EQ (L::blockPauseMsFor (L::firstTransmitter, old), 15);
    EXPECT_EQ (L::blockPauseMsFor (L::pluggedInUnit, old), 5);
    EXPECT_EQ (L::blockPauseMsFor (L::firstTransmitter, current), 1);
    EXPECT_EQ (L::blockPauseMsFor (L::pluggedInUnit, current), 1);
    EXPECT_EQ (L::versionOfWord (0x0213), (FirmwareVersion{2, 1, 3}));
    EXPECT_EQ (L::targetText (0), "TX1");
    EXPECT_EQ (L::targetText (1), "TX2");
    EXPECT_EQ (L::targetText (2), "RX");
    EXPECT_EQ (L::imageKeyFor (L::pluggedInUnit, 106), "lumeo_rx");
    EXPECT_EQ (L::imageKeyFor (L::pluggedInUnit, 105), "lumeo_tx") << "a plugged-in transmitter never takes the receiver image";
    EXPECT_EQ (L::imageKeyFor (L::firstTransmitter, 106), "lumeo_tx");
}

TEST_F (LumeoRig, TheTargetsAreTheOutdatedTransmittersThenTheUnit)
{
    struct Case
    {
        uint16_t tx1, tx2;
        std::vector<int> targets;
    };
    const Case cases[] = {
        {currentWord, 0, {2}},
        {currentWord, oldWord, {1, 2}},
        {oldWord, oldWord, {0, 1, 2}},
        {oldWord, 0, {0, 2}},
    };
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.targets));
        finals.clear();
        wholeValues.clear();
        LumeoUnitEmulator lumeo (backend, unit (106, 0x0030, "LU-" + juce::String (++serial)));
        lumeo.transmitters[0].versionWord = c.tx1;
        lumeo.transmitters[1].versionWord = c.tx2;

        ASSERT_TRUE (updateAndWait (lumeo.deviceId(), 60000));
        EXPECT_EQ (targetsOfLastUpdate(), c.targets);
        expectEndedOnce (State::Succeeded);
        expectWholeProgressRoseToFull();
        EXPECT_EQ (lumeo.received (2), inBlocks (rxImage, 1536));
        for (int t : {0, 1})
        {
            const bool wanted = std::find (c.targets.begin(), c.targets.end(), t) != c.targets.end();
            EXPECT_EQ (lumeo.received (t), wanted ? inBlocks (txImage, 2016) : std::vector<uint8_t>{}) << "TX" << (t + 1);
        }
        const auto letters = lumeo.letters();
        EXPECT_EQ (letters.substr (0, 2), "UU") << "both transmitters are asked first: " << letters;
        EXPECT_EQ (letters.back(), 'R') << letters;
    }
}

TEST_F (LumeoRig, EveryStartChoosesItsTargetsAfreshAndResetTakesAllThree)
{
    LumeoUnitEmulator lumeo (backend, unit (106, 0x0030, "LU-AGAIN"));
    lumeo.transmitters[0] = {oldWord, false, currentWord};
    lumeo.transmitters[1] = {oldWord, false, currentWord};
    ASSERT_TRUE (waitForDevice (lumeo.deviceId()));

    // One updater object for three starts, as a window retrying on the same selection.
    UpdaterWithImage<LumeoFirmwareUpdater> direct (*hid, updater->getThread(), *catalogue, FirmwareUpdaterTiming{&clock, 0.02}, package());
    std::vector<State> ends;
    sigslot::scoped_connection watch = direct.finished.connect ([&] (State s)
                                                                { ends.push_back (s); });
    auto runOnce = [&]
    {
        ends.clear();
        // The unit restarted at the end of the last run: it is back once the registry has seen it.
        if (!waitForDevice (lumeo.deviceId()))
            return false;
        direct.deviceId.set (lumeo.deviceId());
        direct.selectDevice (lumeo.deviceId());
        direct.startUpdate();
        return testing_support::runMessageLoopUntil ([&]
                                                     { return !ends.empty(); },
                                                     60000);
    };

    ASSERT_TRUE (runOnce());
    EXPECT_EQ (ends, std::vector<State>{State::Succeeded}) << direct.statusText.get();
    EXPECT_EQ (direct.getTargets(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ (lumeo.transmitterVersion (0), currentWord);

    ASSERT_TRUE (runOnce());
    EXPECT_EQ (direct.getTargets(), std::vector<int>{2}) << "the transmitters are current now";

    direct.reset();
    ASSERT_TRUE (runOnce());
    EXPECT_EQ (ends, std::vector<State>{State::Succeeded}) << direct.statusText.get();
    EXPECT_EQ (direct.getTargets(), (std::vector<int>{0, 1, 2})) << "after reset every target is written";
}

TEST_F (LumeoRig, ATransmitterThatNeverSwitchesIsLeftAndNamedInTheFailure)
{
    LumeoUnitEmulator lumeo (backend, unit (106, 0x0030, "LU-STUCK"));
    lumeo.transmitters[0] = {oldWord, true, currentWord};
    lumeo.transmitters[1] = {oldWord, false, currentWord};

    ASSERT_TRUE (updateAndWait (lumeo.deviceId(), 60000));
    expectEndedOnce (State::Failed);
    EXPECT_TRUE (updater->statusText.get().contains ("TX1")) << updater->statusText.get();
    EXPECT_FALSE (updater->statusText.get().contains ("TX2")) << updater->statusText.get();
    EXPECT_TRUE (lumeo.received (0).empty());
    EXPECT_EQ (lumeo.received (1), inBlocks (txImage, 2016)) << "the other transmitter is still updated";
    EXPECT_EQ (lumeo.received (2), inBlocks (rxImage, 1536)) << "and the unit itself";

    const auto letters = lumeo.letters();
    const auto firstT = letters.find ('T');
    ASSERT_NE (firstT, std::string::npos) << letters;
    const auto restart = letters.find ('R', firstT);
    ASSERT_NE (restart, std::string::npos) << letters;
    EXPECT_EQ (std::count (letters.begin() + (long)firstT, letters.begin() + (long)restart, '5'), 6) << letters;
}

TEST_F (LumeoRig, OnlyTheStatusesDAndREndAnImageWell)
{
    struct Case
    {
        char status;
        State expected;
    };
    const Case cases[] = {{'D', State::Succeeded}, {'R', State::Succeeded}, {'O', State::Failed}, {'F', State::Failed}, {'I', State::Failed}};
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (1, c.status));
        finals.clear();
        LumeoUnitEmulator lumeo (backend, unit (106, 0x0030, "LU-S" + juce::String (++serial)));
        lumeo.statusAfterBlocks[2] = 2;
        lumeo.status[2] = c.status;

        ASSERT_TRUE (updateAndWait (lumeo.deviceId(), 60000));
        expectEndedOnce (c.expected);
        const auto letters = lumeo.letters();
        EXPECT_EQ (std::count (letters.begin(), letters.end(), 'O'), c.expected == State::Failed ? 6 : 1) << letters;
        if (c.expected == State::Failed)
        {
            EXPECT_TRUE (updater->statusText.get().contains ("RX")) << updater->statusText.get();
        }
    }
}

TEST_F (LumeoRig, AUnitBelowTheOldestUpdatableFirmwareIsRefusedUntouched)
{
    LumeoUnitEmulator lumeo (backend, unit (106, 0x0021, "LU-OLD"));
    lumeo.transmitters[0].versionWord = oldWord;
    ASSERT_TRUE (updateAndWait (lumeo.deviceId()));
    expectEndedOnce (State::Failed);
    EXPECT_TRUE (lumeo.events().empty()) << lumeo.letters();
    EXPECT_TRUE (updater->statusText.get().contains ("0.3.0")) << updater->statusText.get();
    EXPECT_TRUE (updater->statusText.get().contains ("not changed")) << updater->statusText.get();
}

TEST_F (LumeoRig, APluggedInTransmitterTakesTheTransmitterImage)
{
    {
        LumeoUnitEmulator lumeo (backend, unit (105, 0x0030, "LU-TX"));
        ASSERT_TRUE (updateAndWait (lumeo.deviceId(), 60000));
        expectEndedOnce (State::Succeeded);
        EXPECT_EQ (lumeo.received (2), inBlocks (txImage, 1536));
    }

    finals.clear();
    updater->givenImage = package (false, true); // the receiver's image alone
    LumeoUnitEmulator lumeo (backend, unit (105, 0x0030, "LU-TX2"));
    ASSERT_TRUE (updateAndWait (lumeo.deviceId(), 60000));
    expectEndedOnce (State::Failed);
    EXPECT_TRUE (lumeo.received (2).empty()) << "never the receiver's image";
}

TEST_F (LumeoRig, AUnitThatDoesNotComeBackEndsTheUpdateAfterTheWatchdog)
{
    LumeoUnitEmulator lumeo (backend, unit (106, 0x0030, "LU-GONE"));
    lumeo.stayAwayAfterRestart = true;
    const auto start = clock.monotonicMs();

    ASSERT_TRUE (updateAndWait (lumeo.deviceId(), 60000));
    expectEndedOnce (State::Failed);
    EXPECT_GE (clock.monotonicMs() - start, LumeoFirmwareUpdater::watchdogMs);
    EXPECT_TRUE (updater->statusText.get().contains ("105 seconds")) << updater->statusText.get();
    EXPECT_EQ (lumeo.received (2), inBlocks (rxImage, 1536));
}
