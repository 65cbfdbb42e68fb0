#pragma once

// A concrete updater for tests: it records what its owner asks of it and lets the test
// play the signals a real updater emits, so the generic updater's selection, forwarding
// and end of update can be watched without writing any device.

#include "transport/hid/HidDeviceInfo.h"
#include "update/GenericFirmwareUpdater.h"

#include <algorithm>
#include <memory>
#include <vector>

struct RecordingUpdater : FirmwareUpdater
{
    using FirmwareUpdater::FirmwareUpdater;

    void startUpdate() override
    {
        ++starts;
        flashModeAtStart = flashMode.get();
    }

    void selectDevice (int id) override
    {
        selectedIds.push_back (id);
        if (imagesAvailable)
            imagesReady();
    }

    void reset() override { ++resets; }

    /** Ends the update the way a real updater's final step does. */
    void finish (State s) { reportFinished (s); }

    void clearAfterUpdate() override { ++cleanUps; }

    int starts = 0;
    int resets = 0;
    int cleanUps = 0;
    bool imagesAvailable = true;
    FlashMode flashModeAtStart = FlashMode::Normal;
    std::vector<int> selectedIds;
};

/** The generic updater with a RecordingUpdater for every product id in `servedTypes`. */
struct TestGenericUpdater : GenericFirmwareUpdater
{
    TestGenericUpdater (HidDevices& hid, FirmwareDataOTA& data, std::vector<uint16_t> served)
        : GenericFirmwareUpdater (hid, data)
        , servedTypes (std::move (served))
    {
    }

    std::unique_ptr<FirmwareUpdater> createUpdaterFor (const HidDeviceInfo& info) override
    {
        askedFor.push_back (info.productId);
        for (auto t : servedTypes)
            if (t == info.productId)
            {
                auto u = std::make_unique<RecordingUpdater> (getFirmwareData());
                built.push_back (u.get());
                return u;
            }
        return nullptr;
    }

    /** The types it serves have their images; the others ask the catalogue. */
    bool canSupplyImageFor (uint16_t deviceType) override
    {
        return std::find (servedTypes.begin(), servedTypes.end(), deviceType) != servedTypes.end() || GenericFirmwareUpdater::canSupplyImageFor (deviceType);
    }

    /** Returns the current concrete updater as a RecordingUpdater, nullptr when none. */
    RecordingUpdater* current() const { return static_cast<RecordingUpdater*> (getConcreteUpdater()); }

    std::vector<uint16_t> servedTypes;
    std::vector<uint16_t> askedFor;
    std::vector<RecordingUpdater*> built; ///< may dangle once dropped: compare, never dereference
};
