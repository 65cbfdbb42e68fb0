/*
 * Converts between wire data and plain values for OSC arguments, OSC addresses and meter streams.
 * Input that doesn't fit gives 0, an empty text or false instead of an error, so callers can't
 * tell a missing argument from a real 0. No state is kept here: progress lives in the caller's
 * stream position or cursor.
 */
#include "switcher/ZantorOscUtilities.h"

namespace
{
bool hasBytesLeft (juce::InputStream& input, juce::int64 count)
{
    // A stream of unknown length reports a negative total and passes; if it then runs short,
    // readFloat gives 0.
    const auto length = input.getTotalLength();
    return length < 0 || length - input.getPosition() >= count;
}
} // namespace

bool readLevelPair (juce::InputStream& input, ZantorLevelPair& pair)
{
    if (!hasBytesLeft (input, 4))
        return false;
    pair.first.store (input.readFloat());
    if (!hasBytesLeft (input, 4))
        return false;
    pair.second.store (input.readFloat());
    return true;
}

bool isUsbHostingSource (int sourceIndex)
{
    return sourceIndex == 23 || sourceIndex == 24;
}

void appendVarArgument (juce::OSCMessage& message, juce::var value)
{
    if (value.isBool())
        message.addInt32 ((bool)value ? 1 : 0);
    else if (value.isInt())
        message.addInt32 ((int)value);
    else if (value.isInt64())
    {
        // 4294967298 (2^32 + 2) goes out as 2, then 1.
        const auto wide = (juce::int64)value;
        message.addInt32 ((juce::int32) (wide & 0xffffffff));
        message.addInt32 ((juce::int32) (wide >> 32));
    }
    else if (value.isString())
        message.addString (value.toString());
    else
        message.addFloat32 ((float)(double)value);
}

juce::String getStringArgument (const juce::OSCMessage& message, int index)
{
    // The range test must come first, as message[index] needs an existing argument.
    if (index >= 0 && index < message.size() && message[index].isString())
        return message[index].getString();
    return {};
}

int getIntArgument (const juce::OSCMessage& message, int index)
{
    if (index >= 0 && index < message.size() && message[index].isInt32())
        return message[index].getInt32();
    return 0;
}

float getFloatArgument (const juce::OSCMessage& message, int index)
{
    if (index >= 0 && index < message.size() && message[index].isFloat32())
        return message[index].getFloat32();
    return 0.0f;
}

int parseLeadingIndex (juce::String& cursor)
{
    const int slash = cursor.indexOfChar ('/');
    // Copied before the cursor moves on: "12/name" gives 12 and leaves "name".
    const auto head = slash < 0 ? cursor : cursor.substring (0, slash);
    cursor = slash < 0 ? juce::String() : cursor.substring (slash + 1);

    auto p = head.getCharPointer();
    while (p.isWhitespace())
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');
    juce::int64 number = 0;
    // Stops once past the int range, so the 64-bit number can't overflow however many digits
    // follow; the clamp below then gives 2147483647, or -2147483647 after a minus.
    while (p.isDigit() && number <= std::numeric_limits<int>::max())
        number = number * 10 + (p.getAndAdvance() - '0');
    number = juce::jmin<juce::int64> (number, std::numeric_limits<int>::max());
    return (int)(negative ? -number : number);
}
