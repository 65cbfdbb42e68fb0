#pragma once

// The switcher's audio level meters as the panels read them: a fixed table of 55 entries
// of four values (the master, 27 strips, 27 processing blocks) and the two request masks
// that say which strips and blocks the visible panels need. Every value is one atomic
// store, so panels read it on their own timers while the meters client writes it.

#include "switcher/ZantorOscUtilities.h"
#include "sync/Property.h"

#include <array>
#include <atomic>
#include <cstdint>

class ZantorMeters
{
public:
    static constexpr int numSources = 27;
    static constexpr int numEntries = 1 + 2 * numSources;

    /** One meter: four values, read as two pairs from a reply. */
    struct Entry
    {
        std::array<ZantorLevelPair, 2> pairs;

        /** Returns value 0 to 3. */
        float value (int i) const
        {
            const auto& pair = pairs[(size_t)((i >> 1) & 1)];
            return (i & 1) == 0 ? pair.first.load() : pair.second.load();
        }
    };

    virtual ~ZantorMeters() = default;

    /** Returns entry 0, the master meter. */
    const Entry& masterMeter() const { return entries[0]; }
    /** Returns the strip meter of source i (entry i + 1). */
    const Entry& stripMeter (int i) const { return entries[(size_t)juce::jlimit (0, numSources - 1, i) + 1]; }
    /** Returns the processing meter of source i (entry i + 28). */
    const Entry& processingMeter (int i) const { return entries[(size_t)juce::jlimit (0, numSources - 1, i) + 1 + numSources]; }

    std::array<Entry, numEntries> entries;
};

class ZantorMetersClient : public ZantorMeters
{
public:
    /** While true the switcher is polled. */
    Property_Base<bool> meteringEnabled{false};
    /** Bit i asks for the strip meter of source i. */
    std::atomic<uint64_t> stripMeterMask{0};
    /** Bit i asks for the processing meter of source i. */
    std::atomic<uint64_t> processingMeterMask{0};

    /** Sets or clears one bit of a mask with one atomic exchange. */
    static void setMaskBit (std::atomic<uint64_t>& mask, int bit, bool on)
    {
        auto current = mask.load();
        const auto flag = uint64_t (1) << (bit & 63);
        while (!mask.compare_exchange_weak (current, on ? (current | flag) : (current & ~flag)))
        {
        }
    }
};
