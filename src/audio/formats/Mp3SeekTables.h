#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace velk
{
/** The seek tables scanned from MP3 files that have no side file, kept for the rest of the
    run so that the player, the waveform, the contents scanner and an export share one scan.
    A table belongs to a file's path, size and modification time: a file changed since is
    scanned again. The few most recently used are kept. Any thread; one lock guards it. */
namespace mp3SeekTables
{
/** Returns the table kept for this file as it is now, or none. */
std::shared_ptr<const std::vector<uint32_t>> find (const juce::File& file);
/** Keeps a table scanned from this file as it is now. */
void keep (const juce::File& file, std::shared_ptr<const std::vector<uint32_t>> table);
/** Forgets every table (for tests). */
void clear();
} // namespace mp3SeekTables
} // namespace velk
