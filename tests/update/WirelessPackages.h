#pragma once

// Firmware packages of the wireless systems as the tests build them: ZIP files of stored
// (uncompressed) entries whose names hold the keys the updaters look for.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace wireless_test
{
inline std::vector<uint8_t> randomBytes (size_t size, uint32_t seed)
{
    std::vector<uint8_t> out (size);
    juce::Random random ((juce::int64)seed);
    for (auto& b : out)
        b = (uint8_t)random.nextInt (256);
    return out;
}

/** One entry of a package. */
struct Entry
{
    juce::String name;
    juce::MemoryBlock bytes;
};

inline Entry rawEntry (const juce::String& name, const std::vector<uint8_t>& bytes)
{
    return {name, juce::MemoryBlock (bytes.data(), bytes.size())};
}

/** A ZIP file of stored (uncompressed) entries. */
inline juce::MemoryBlock packageOf (const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.bytes, true), 0, e.name, juce::Time (2026, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

} // namespace wireless_test
