#pragma once

// The seven 256-entry register tables of the microphones' processing blocks: a byte index
// (the user value scaled to 0..255) selects the register value the device's processing
// expects. Lookups and the inverse searches used when reading a register back live here too.

#include <array>
#include <cstdint>

namespace sonvar
{
using RegisterTable = std::array<int32_t, 256>;

/** The tables, by the block field they serve. */
enum class TableId
{
    attack,    ///< compressor attack, strictly falling
    tuneA,     ///< exciter tune, first register; rising except the last entry
    threshold, ///< compressor threshold, strictly rising
    gain,      ///< compressor make-up gain, strictly rising
    release,   ///< compressor release, strictly falling
    tuneB,     ///< exciter tune, second register; not falling, entries 0..56 equal
    amount     ///< exciter harmonics and bass drive; not falling, entries 0 and 1 zero
};

/** Returns the table (built once, on first use). */
const RegisterTable& registerTable (TableId id);

/** Returns the entry at the low 8 bits of index. */
int32_t lookup (TableId id, int64_t index);

/** Rising tables: the first index whose entry is not below value; 255 when none of
    entries 0..254 is. */
uint8_t firstIndexNotBelow (TableId id, int32_t value);

/** Falling tables: the first index whose entry is not above value; 255 when none of
    entries 0..254 is. */
uint8_t firstIndexNotAbove (TableId id, int32_t value);
} // namespace sonvar
