#pragma once

// The rig of the device firmware updater tests: synthetic stored images of the program's
// sizes and version words, the HID registry over the virtual backend, a manual clock for
// every time limit, and the one generic updater on its real "Firmware Updater" thread.

#include "devices/KnownFirmware.h"
#include "emulators/firmware/BootloaderEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/DefaultFirmwareUpdater.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"
#include "update/LumeoFirmwareUpdater.h"
#include "update/OtaFirmwareUpdater.h"
#include "update/WirelessUpdaterModels.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace firmware_test
{
using State = FirmwareUpdater::State;

/** Returns bytes of a seeded pattern with a version word at offset 32 (when long enough). */
inline juce::MemoryBlock syntheticImage (size_t size, FirmwareVersion version, uint32_t seed = 1)
{
    juce::MemoryBlock block (size);
    juce::Random random ((juce::int64)seed);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (uint8_t)random.nextInt (256);
    if (size >= 34)
    {
        bytes[32] = (uint8_t)((version.minor << 4) | (version.patch & 15));
        bytes[33] = version.major;
    }
    return block;
}

/** Stands in for the devices' firmware, which this source tree does not carry. */
struct SyntheticFirmwareImages : FirmwareImageProvider
{
    std::map<juce::String, juce::MemoryBlock> blocks;

    const juce::MemoryBlock* findImage (const juce::String& name) const override
    {
        const auto it = blocks.find (name);
        return it != blocks.end() ? &it->second : nullptr;
    }

    const juce::MemoryBlock& add (StoredFirmwareImage image, FirmwareVersion version, uint32_t seed = 1)
    {
        return blocks[image.name] = syntheticImage (image.size, version, seed);
    }
};

/** An updater whose image is given by the test (sizes the stored images do not have). */
template <typename Updater>
struct UpdaterWithImage : Updater
{
    UpdaterWithImage (HidDevices& hid, juce::TimeSliceThread& t, FirmwareDataOTA& data, FirmwareUpdaterTiming timing, juce::MemoryBlock img)
        : Updater (hid, t, data, timing)
        , image (std::move (img))
    {
    }

    std::unique_ptr<juce::InputStream> imageFor (const HidDeviceInfo&) override
    {
        return std::make_unique<juce::MemoryInputStream> (image, true);
    }

    juce::MemoryBlock image;
};

/** Moves a manual clock on steadily from a thread of its own, for waits that only time
    ends; the test may still move it on by hand. */
class RunningManualClock
{
public:
    explicit RunningManualClock (ManualClock& c, double msPerTick = 50.0)
        : runner ([this, &c, msPerTick]
                  {
                      while (!stop.load())
                      {
                          if (!held.load())
                              c.advanceMs (msPerTick);
                          std::this_thread::sleep_for (std::chrono::milliseconds (1));
                      } })
    {
    }
    ~RunningManualClock()
    {
        stop.store (true);
        runner.join();
    }

    /** Stops and restarts the clock's run. */
    void hold (bool on) { held.store (on); }

private:
    std::atomic<bool> stop{false}, held{false};
    std::thread runner;
};

/** Builds the updater of a wireless model whose package is given by the test. */
inline std::unique_ptr<FirmwareUpdater> makeWirelessUpdaterWithPackage (uint16_t type, HidDevices& hid, juce::TimeSliceThread& t, FirmwareDataOTA& data,
                                                                        FirmwareUpdaterTiming timing, const juce::MemoryBlock& package)
{
    switch (updatePathOf (type))
    {
    case UpdatePath::pellan2:
        return std::make_unique<UpdaterWithImage<Pellan2FirmwareUpdater>> (hid, t, data, timing, package);
    case UpdatePath::pellan3:
        return std::make_unique<UpdaterWithImage<Pellan3FirmwareUpdater>> (hid, t, data, timing, package);
    case UpdatePath::ostrel:
        return std::make_unique<UpdaterWithImage<OstrelFirmwareUpdater>> (hid, t, data, timing, package);
    case UpdatePath::varnel:
        return std::make_unique<UpdaterWithImage<VarnelFirmwareUpdater>> (hid, t, data, timing, package);
    case UpdatePath::dolvar:
        return std::make_unique<UpdaterWithImage<DolvarFirmwareUpdater>> (hid, t, data, timing, package);
    case UpdatePath::galvo:
        return std::make_unique<UpdaterWithImage<GalvoFirmwareUpdater>> (hid, t, data, timing, package);
    case UpdatePath::lumeo:
        return std::make_unique<UpdaterWithImage<LumeoFirmwareUpdater>> (hid, t, data, timing, package);
    default:
        return nullptr;
    }
}

/** The generic updater, optionally building updaters with a given image. */
struct RigGenericUpdater : GenericFirmwareUpdater
{
    RigGenericUpdater (HidDevices& hid, FirmwareDataOTA& data, FirmwareUpdaterTiming t, ConsoleDriveAccess drives = {})
        : GenericFirmwareUpdater (hid, data, t, std::move (drives))
        , timing (t)
    {
    }

    std::unique_ptr<FirmwareUpdater> createUpdaterFor (const HidDeviceInfo& info) override
    {
        if (givenImage.has_value())
        {
            if (info.productId == 35)
                return std::make_unique<UpdaterWithImage<OtaFirmwareUpdater>> (hid(), getThread(), getFirmwareData(), timing, *givenImage);
            if (auto wireless = makeWirelessUpdaterWithPackage (info.productId, hid(), getThread(), getFirmwareData(), timing, *givenImage))
                return wireless;
            return std::make_unique<UpdaterWithImage<DefaultFirmwareUpdater>> (hid(), getThread(), getFirmwareData(), timing, *givenImage);
        }
        return GenericFirmwareUpdater::createUpdaterFor (info);
    }

    HidDevices& hid() { return *hidLayer; }

    HidDevices* hidLayer = nullptr;
    FirmwareUpdaterTiming timing;
    std::optional<juce::MemoryBlock> givenImage;
};

struct FirmwareRig : ::testing::Test
{
    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> hid;
    ManualClock clock;
    SyntheticFirmwareImages images;
    std::unique_ptr<FirmwareDataOTA> catalogue;
    std::unique_ptr<RigGenericUpdater> updater;
    /** Where a console's drive is looked for (the computer's own unless a test says). */
    ConsoleDriveAccess drives;

    std::vector<State> states, finals;
    std::vector<double> progressValues;
    /** What a window's bar receives: the whole update's fraction. */
    std::vector<double> wholeValues;
    std::vector<juce::String> events; ///< the final report's order
    std::vector<sigslot::scoped_connection> watches;

    void SetUp() override
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        setFirmwareImageProvider (&images);
        hid = std::make_unique<HidDevices> (backend);
        makeUpdater (std::make_unique<FirmwareDataOTA> (false, juce::String(), juce::String(), juce::String(), false, false));
    }

    void makeUpdater (std::unique_ptr<FirmwareDataOTA> data)
    {
        watches.clear();
        updater.reset();
        catalogue = std::move (data);
        updater = std::make_unique<RigGenericUpdater> (*hid, *catalogue, FirmwareUpdaterTiming{&clock, 0.02}, drives);
        updater->hidLayer = hid.get();
        auto& u = *updater;
        watches.emplace_back (u.stateChanged.connect ([this] (State s)
                                                      { states.push_back (s); }));
        watches.emplace_back (u.finished.connect ([this] (State s)
                                                  {
                                                      finals.push_back (s);
                                                      events.push_back ("finished " + FirmwareUpdater::toString (s)); }));
        watches.emplace_back (u.progress.changed.connect ([this] (double p)
                                                          {
                                                              progressValues.push_back (p);
                                                              events.push_back ("progress " + juce::String (p)); }));
        watches.emplace_back (u.deviceId.changed.connect ([this] (int id)
                                                          { events.push_back ("deviceId " + juce::String (id)); }));
        watches.emplace_back (u.wholeProgress.changed.connect ([this] (double p)
                                                               { wholeValues.push_back (p); }));
    }

    juce::String wholeValuesText() const
    {
        juce::StringArray a;
        for (auto p : wholeValues)
            a.add (juce::String (p, 3));
        return a.joinIntoString (" ");
    }

    /** Checks what a window's bar received over an update that succeeded: it never fell
        back, the transfer moved it inside its share (unless its counts may arrive folded
        into one, as a copy's do), and it was full at the end only. */
    void expectWholeProgressRoseToFull (bool countsEachArrive = true) const
    {
        ASSERT_FALSE (wholeValues.empty());
        EXPECT_TRUE (std::is_sorted (wholeValues.begin(), wholeValues.end())) << wholeValuesText();
        EXPECT_TRUE (!countsEachArrive || std::any_of (wholeValues.begin(), wholeValues.end(), [] (double p)
                                                       { return p > phaseStart (UpdatePhase::transfer) && p < phaseStart (UpdatePhase::restart); }))
            << "the transfer moved the bar: " << wholeValuesText();
        EXPECT_TRUE (std::any_of (wholeValues.begin(), wholeValues.end(), [] (double p)
                                  { return p >= phaseStart (UpdatePhase::restart) && p < 1.0; }))
            << "the restart had its share before the end: " << wholeValuesText();
        EXPECT_EQ (std::count (wholeValues.begin(), wholeValues.end(), 1.0), 1) << wholeValuesText();
        EXPECT_EQ (wholeValues.back(), 1.0);
    }

    /** Checks that an update that failed never showed a full bar. */
    void expectWholeProgressNeverFull() const
    {
        EXPECT_TRUE (std::none_of (wholeValues.begin(), wholeValues.end(), [] (double p)
                                   { return p >= 1.0; }))
            << wholeValuesText();
    }

    void TearDown() override
    {
        watches.clear();
        updater.reset();
        catalogue.reset();
        testing_support::deliverPostedMessages();
        hid.reset();
        setFirmwareImageProvider (nullptr);
    }

    /** Waits until the registry knows the id. */
    bool waitForDevice (int id, int timeoutMs = 3000)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return hid->getDeviceInfo (id).has_value(); },
                                                     timeoutMs);
    }

    /** Selects the device, which starts its update, and waits for the final report. */
    bool updateAndWait (int id, int timeoutMs = 15000)
    {
        if (!waitForDevice (id))
            return false;
        updater->deviceId.set (id);
        return waitForFinal (timeoutMs);
    }

    bool waitForFinal (int timeoutMs = 15000)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return !finals.empty(); },
                                                     timeoutMs);
    }

    /** Lets what the update posted arrive: a report of the concrete updater takes two
        posts, its worker's and then the generic updater's. */
    static bool deliverTheUpdatersPosts()
    {
        return testing_support::deliverPostedMessages() && testing_support::deliverPostedMessages();
    }

    /** Waits (bounded) until the update is off the updater's thread, so nothing more can
        come from it, and what it posted has arrived. */
    bool waitUntilTheUpdateIsOffItsThread()
    {
        return testing_support::runMessageLoopUntil ([this]
                                                     { return updater->getThread().getNumClients() == 0; }) &&
               deliverTheUpdatersPosts();
    }

    /** Waits (bounded) until the update has begun: its client is on the updater's thread. */
    bool waitUntilTheUpdateIsOnItsThread()
    {
        return testing_support::runMessageLoopUntil ([this]
                                                     { return updater->getThread().getNumClients() > 0; });
    }

    /** Waits (bounded) until the update has taken a step since now, then lets what it
        posted arrive. The thread serves the client due soonest first, so a marker due
        later than any pause between two steps (2000 ms at most, scaled by the rig's 0.02)
        runs after the update's next step. False when the thread is held up longer. */
    bool waitForAStepOfTheUpdate (int timeoutMs = 5000)
    {
        struct Marker final : juce::TimeSliceClient
        {
            std::atomic<bool> called{false};
            int useTimeSlice() override
            {
                called = true;
                return -1;
            }
        };

        Marker marker;
        auto& thread = updater->getThread();
        thread.addTimeSliceClient (&marker, 200);
        const bool stepped = testing_support::runMessageLoopUntil ([&marker]
                                                                   { return marker.called.load(); },
                                                                   timeoutMs);
        thread.removeTimeSliceClient (&marker);
        return stepped && deliverTheUpdatersPosts();
    }

    /** Returns the image padded with 0xFF to whole pages. */
    static std::vector<uint8_t> padded (const juce::MemoryBlock& image, size_t pageSize)
    {
        std::vector<uint8_t> bytes (static_cast<const uint8_t*> (image.getData()), static_cast<const uint8_t*> (image.getData()) + image.getSize());
        bytes.resize ((bytes.size() + pageSize - 1) / pageSize * pageSize, 0xFF);
        return bytes;
    }

    /** Expects one final report with this state, progress 1 and the selection cleared. */
    void expectEndedOnce (State expected)
    {
        EXPECT_TRUE (waitUntilTheUpdateIsOffItsThread());
        EXPECT_EQ (finals, std::vector<State>{expected}) << updater->statusText.get();
        EXPECT_EQ (updater->progress.get(), 1.0);
        EXPECT_EQ (updater->deviceId.get(), -1);
        EXPECT_EQ (updater->flashMode.get(), FirmwareUpdater::FlashMode::Normal);
        if (expected == State::Failed)
        {
            EXPECT_TRUE (updater->statusText.get().startsWith ("Update failed: ")) << updater->statusText.get();
        }
    }
};
} // namespace firmware_test
