#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

/** How a synchronised property of type T is held in the tree: toVar gives the value to
    write, fromVar converts whatever the tree holds by the framework's rules for its kind.
    Record types with their own text form provide a static fromVar and a toVar member. */
template <typename T>
struct SyncValueTraits;

/** Converts a tree value to an integer type like the framework does, except that a double
    outside the type's range is clamped (NaN gives 0): the framework's plain cast of such a
    double, which a device can send, is undefined behaviour. */
template <typename Int>
Int syncVarToInteger (const juce::var& v)
{
    if (v.isDouble())
    {
        const auto d = static_cast<double> (v);

        if (std::isnan (d))
            return 0;

        if (d <= static_cast<double> (std::numeric_limits<Int>::min()))
            return std::numeric_limits<Int>::min();

        if (d >= static_cast<double> (std::numeric_limits<Int>::max()))
            return std::numeric_limits<Int>::max();

        return static_cast<Int> (d);
    }

    if constexpr (sizeof (Int) > sizeof (int))
        return static_cast<Int> (static_cast<juce::int64> (v));
    else
        return static_cast<Int> (static_cast<int> (v));
}

template <>
struct SyncValueTraits<int>
{
    static juce::var toVar (int v) { return v; }
    static int fromVar (const juce::var& v) { return syncVarToInteger<int> (v); }
};

template <>
struct SyncValueTraits<bool>
{
    static juce::var toVar (bool v) { return v; }
    static bool fromVar (const juce::var& v) { return static_cast<bool> (v); }
};

template <>
struct SyncValueTraits<juce::int64>
{
    static juce::var toVar (juce::int64 v) { return v; }
    static juce::int64 fromVar (const juce::var& v) { return syncVarToInteger<juce::int64> (v); }
};

template <>
struct SyncValueTraits<float>
{
    static juce::var toVar (float v) { return static_cast<double> (v); }
    static float fromVar (const juce::var& v) { return static_cast<float> (static_cast<double> (v)); }
};

template <>
struct SyncValueTraits<double>
{
    static juce::var toVar (double v) { return v; }
    static double fromVar (const juce::var& v) { return static_cast<double> (v); }
};

template <>
struct SyncValueTraits<juce::String>
{
    static juce::var toVar (const juce::String& v) { return v; }
    static juce::String fromVar (const juce::var& v) { return v.toString(); }
};

/** Enumerations are held as the enumerator's number. */
template <typename T>
requires std::is_enum_v<T>
struct SyncValueTraits<T>
{
    static juce::var toVar (T v) { return static_cast<int> (v); }
    static T fromVar (const juce::var& v) { return static_cast<T> (syncVarToInteger<int> (v)); }
};

/** Record types that bring their own tree form. */
template <typename T>
requires requires (const T& t, const juce::var& v)
{
    {
        T::fromVar (v)
        } -> std::same_as<T>;
    {
        t.toVar()
        } -> std::convertible_to<juce::var>;
}
struct SyncValueTraits<T>
{
    static juce::var toVar (const T& v) { return v.toVar(); }
    static T fromVar (const juce::var& v) { return T::fromVar (v); }
};
