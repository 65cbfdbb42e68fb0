#pragma once

// Small pieces shared by the switcher's remote control, its bridges and its meters client:
// the argument readers (strict by type tag), the variant-to-argument writer, the leading
// item number of an address and the meter reply reader.

#include <juce_core/juce_core.h>
#include <juce_osc/juce_osc.h>

#include <atomic>

/** Two meter values, each stored with one atomic write so other threads read whole values. */
struct ZantorLevelPair
{
    std::atomic<float> first{0.0f};
    std::atomic<float> second{0.0f};
};

/** Reads two little-endian float32 values into the pair; false when fewer than 4 bytes were
    left for one of them (a first value read before that stays stored). */
bool readLevelPair (juce::InputStream& input, ZantorLevelPair& pair);

/** Returns true for the two audio sources that stand for USB devices hosted on the switcher. */
bool isUsbHostingSource (int sourceIndex);

/** Appends the variant as OSC arguments: bool as int32 1/0, int as int32, int64 as two int32
    (low half first), text as a string, anything else as one float32 (0 without a number). */
void appendVarArgument (juce::OSCMessage& message, juce::var value);

/** Returns argument `index` when it is a string, otherwise the empty text. */
juce::String getStringArgument (const juce::OSCMessage& message, int index);

/** Returns argument `index` when it is an int32, otherwise 0. */
int getIntArgument (const juce::OSCMessage& message, int index);

/** Returns argument `index` when it is a float32, otherwise 0. */
float getFloatArgument (const juce::OSCMessage& message, int index);

/** Reads the decimal number before the cursor's first '/' (0 when there is none) and leaves
    in the cursor what follows that '/' (empty when there was none). */
int parseLeadingIndex (juce::String& cursor);
