#pragma once

// How bridged property values travel in OSC messages, and the two ends by which an OSC
// connection meets the property bridges:
// - outgoing: makeOSCSender gives an OSCPropertyBridge a send function that forms a message
//   for one address and hands it to the connection's send;
// - incoming: applyOSCMessage reads a received message's value, checked against the type
//   the bridge expects, and applies it with setFromOther (never sent back).
//
// Wire forms: a bool as int32 1 or 0; an integer up to 32 bits or an enumeration as int32
// (an unsigned 32-bit value by its bits); a 64-bit integer as two int32, low half first;
// a float as float32; a text as an OSC string.

#include "sync/PropertyBridge.h"

#include <juce_osc/juce_osc.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace osc_value_detail
{
template <typename T>
constexpr bool isWide = std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof (T) == 8;

template <typename T>
constexpr bool isNarrow = (std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof (T) <= 4) || std::is_enum_v<T>;

template <typename T>
constexpr bool isSupported = std::is_same_v<T, bool> || isWide<T> || isNarrow<T> || std::is_floating_point_v<T> || std::is_same_v<T, juce::String> || std::is_same_v<T, std::string>;
} // namespace osc_value_detail

/** Appends `value` to `message` in its wire form. */
template <typename T>
void addOSCValue (juce::OSCMessage& message, const T& value)
{
    using namespace osc_value_detail;
    static_assert (isSupported<T>, "this type has no plain OSC form: its creator sends it itself");

    if constexpr (std::is_same_v<T, bool>)
        message.addInt32 (value ? 1 : 0);
    else if constexpr (std::is_enum_v<T>)
        message.addInt32 (static_cast<juce::int32> (value));
    else if constexpr (isWide<T>)
    {
        const auto bits = static_cast<std::uint64_t> (value);
        message.addInt32 (static_cast<juce::int32> (static_cast<std::uint32_t> (bits & 0xffffffffu)));
        message.addInt32 (static_cast<juce::int32> (static_cast<std::uint32_t> (bits >> 32)));
    }
    else if constexpr (isNarrow<T>)
        message.addInt32 (static_cast<juce::int32> (value));
    else if constexpr (std::is_floating_point_v<T>)
        message.addFloat32 (static_cast<float> (value));
    else if constexpr (std::is_same_v<T, juce::String>)
        message.addString (value);
    else
        message.addString (juce::String::fromUTF8 (value.data(), static_cast<int> (value.size())));
}

/** Reads a value of type T from `message` starting at argument `index`; returns nothing when
    the arguments there are missing, of another type, or out of T's range. */
template <typename T>
std::optional<T> readOSCValue (const juce::OSCMessage& message, int index = 0)
{
    using namespace osc_value_detail;
    static_assert (isSupported<T>, "this type has no plain OSC form: its receiver reads it itself");

    if (index < 0 || index >= message.size())
        return std::nullopt;
    const auto& arg = message[index];

    if constexpr (std::is_same_v<T, bool>)
    {
        if (arg.isInt32())
            return arg.getInt32() != 0;
    }
    else if constexpr (std::is_enum_v<T>)
    {
        if (arg.isInt32())
            return static_cast<T> (arg.getInt32());
    }
    else if constexpr (isWide<T>)
    {
        if (index + 1 < message.size() && arg.isInt32() && message[index + 1].isInt32())
        {
            const auto low = static_cast<std::uint32_t> (arg.getInt32());
            const auto high = static_cast<std::uint32_t> (message[index + 1].getInt32());
            return static_cast<T> ((static_cast<std::uint64_t> (high) << 32) | low);
        }
    }
    else if constexpr (isNarrow<T>)
    {
        if (arg.isInt32())
        {
            const auto v = arg.getInt32();
            if constexpr (std::is_same_v<T, std::uint32_t>)
                return static_cast<T> (static_cast<std::uint32_t> (v));
            else if (static_cast<std::int64_t> (v) >= static_cast<std::int64_t> (std::numeric_limits<T>::min()) && static_cast<std::int64_t> (v) <= static_cast<std::int64_t> (std::numeric_limits<T>::max()))
                return static_cast<T> (v);
        }
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        if (arg.isFloat32())
            return static_cast<T> (arg.getFloat32());
        if (arg.isInt32())
            return static_cast<T> (arg.getInt32());
    }
    else if constexpr (std::is_same_v<T, juce::String>)
    {
        if (arg.isString())
            return arg.getString();
    }
    else
    {
        if (arg.isString())
            return arg.getString().toStdString();
    }
    return std::nullopt;
}

/** Returns a send function for an OSCPropertyBridge<T, U>: each value becomes one message to
    `address` carrying the value's wire form, handed to `sendMessage` (e.g. a lambda calling
    the OSC connection's send). Enumerations that travel as text use their creator's own
    send function, which looks the text up. */
template <typename T>
std::function<void (T)> makeOSCSender (std::function<void (const juce::OSCMessage&)> sendMessage, juce::OSCAddressPattern address)
{
    return [sendMessage = std::move (sendMessage), address = std::move (address)] (T value)
    {
        juce::OSCMessage message (address);
        addOSCValue (message, value);
        sendMessage (message);
    };
}

/** Applies the value that a received message carries at argument `index` to the bridge's
    property through setFromOther. Returns false, changing nothing, when the message holds
    no value of the bridge's other-side type there. Call it on the message thread. */
template <typename T, typename U>
bool applyOSCMessage (PropertyBridge<T, U>& bridge, const juce::OSCMessage& message, int index = 0)
{
    const auto value = readOSCValue<U> (message, index);
    if (!value.has_value())
        return false;
    bridge.setFromOther (*value);
    return true;
}
