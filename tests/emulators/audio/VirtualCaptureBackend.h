#pragma once

#include "audio/CaptureVolumePlatform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace emulators
{
/** One capture endpoint of the virtual computer. Tests change its fields as the device, or
    another mixer program, would; the controls opened on it see the change at once. */
struct VirtualCaptureEndpoint
{
    bool present = true;        ///< false once unplugged: its controls report gone
    bool opening = false;       ///< its controls report opening, as a slow mixer does
    bool hardwareVolume = true; ///< false: the endpoint has no usable capture volume
    CaptureVolume::Range range{-12.0f, 30.0f, 0.5f};
    std::array<float, 3> levels{};             ///< by channel: the whole input, the first, the second
    std::vector<std::pair<int, float>> writes; ///< every level set through a control, in order
    int liveControls = 0;

    /** Returns the level as the endpoint keeps it: within the range, on a step. */
    float quantise (float dB) const
    {
        const auto clamped = std::clamp (dB, range.minDb, range.maxDb);
        return range.minDb + std::round ((clamped - range.minDb) / range.stepDb) * range.stepDb;
    }
};

/** An in-process computer for device audio inputs: capture endpoints are plugged in by the
    sibling interface of the HID device they belong to. */
class VirtualCaptureBackend final : public CaptureVolume::Platform::Backend
{
public:
    /** Gives the USB device of this sibling interface a capture endpoint and returns it. */
    std::shared_ptr<VirtualCaptureEndpoint> plug (const juce::String& siblingInterface)
    {
        auto endpoint = std::make_shared<VirtualCaptureEndpoint>();
        endpoints[siblingInterface] = endpoint;
        return endpoint;
    }

    /** Takes the endpoint away: its open controls report gone and no new one opens. */
    void unplug (const juce::String& siblingInterface)
    {
        if (const auto it = endpoints.find (siblingInterface); it != endpoints.end())
        {
            it->second->present = false;
            endpoints.erase (it);
        }
    }

    /** Returns how many controls were opened. */
    int controlsOpened = 0;

    std::unique_ptr<CaptureVolume::Platform::Control> openControl (const HidDeviceInfo& device) override
    {
        const auto it = endpoints.find (device.siblingInstanceId);
        if (it == endpoints.end())
            return nullptr;
        ++controlsOpened;
        return std::make_unique<VirtualControl> (it->second);
    }

private:
    class VirtualControl final : public CaptureVolume::Platform::Control
    {
    public:
        explicit VirtualControl (std::shared_ptr<VirtualCaptureEndpoint> e)
            : endpoint (std::move (e))
        {
            ++endpoint->liveControls;
        }
        ~VirtualControl() override { --endpoint->liveControls; }

        CaptureVolume::Platform::State getState() override
        {
            using CaptureVolume::Platform::State;
            if (!endpoint->present)
                return State::gone;
            if (endpoint->opening)
                return State::opening;
            return endpoint->hardwareVolume ? State::open : State::noHardwareVolume;
        }

        CaptureVolume::Range getRange() override { return endpoint->range; }

        std::optional<float> getLevel (int channel) override
        {
            if (getState() != CaptureVolume::Platform::State::open)
                return std::nullopt;
            return endpoint->levels[slotOf (channel)];
        }

        bool setLevel (int channel, float dB) override
        {
            if (getState() != CaptureVolume::Platform::State::open)
                return false;
            const auto level = endpoint->quantise (dB);
            // Like the ALSA control, a level the endpoint already has is not written again.
            const bool unchanged = slotOf (channel) == 0
                                       ? std::all_of (endpoint->levels.begin(), endpoint->levels.end(), [level] (float l) { return l == level; })
                                       : endpoint->levels[slotOf (channel)] == level;
            if (unchanged)
                return true;
            endpoint->writes.emplace_back (channel, dB);
            if (slotOf (channel) == 0)
                endpoint->levels.fill (level);
            else
                endpoint->levels[slotOf (channel)] = level;
            return true;
        }

    private:
        static size_t slotOf (int channel) { return channel == 1 || channel == 2 ? (size_t)channel : 0; }

        std::shared_ptr<VirtualCaptureEndpoint> endpoint;
    };

    std::map<juce::String, std::shared_ptr<VirtualCaptureEndpoint>> endpoints;
};
} // namespace emulators
