#pragma once

// The equality an observable property uses to decide whether a set changes anything.
//
// Linked properties stop echoing values to each other only because an equal value is
// ignored, so this equality must be reflexive: a NaN counts as equal to a NaN here
// (otherwise two linked float properties holding NaN would set each other forever).
// Apart from that, floats compare as IEEE numbers (+0 equals -0), texts exactly.
//
// Records take part in one of two ways:
// - a record with a `tie()` member returning a tuple of its compared members is compared
//   member by member with these same rules (so its float members follow the NaN rule);
// - any other type is compared with its own operator==.
// A type that needs something else specialises PropertyEquality.

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename T, typename Enable = void>
struct PropertyEquality;

/** Returns true when a property holding `stored` must ignore a set to `incoming`. */
template <typename T>
bool propertyValuesEqual (const T& stored, const T& incoming)
{
    return PropertyEquality<T>::equal (stored, incoming);
}

namespace property_equality_detail
{
template <typename T>
concept HasTie = requires (const T& t)
{
    t.tie();
};

template <typename Tuple, std::size_t... I>
bool tuplesEqual (const Tuple& a, const Tuple& b, std::index_sequence<I...>)
{
    return (propertyValuesEqual (std::get<I> (a), std::get<I> (b)) && ...);
}

template <typename... Ts>
bool tuplesEqual (const std::tuple<Ts...>& a, const std::tuple<Ts...>& b)
{
    return tuplesEqual (a, b, std::index_sequence_for<Ts...>{});
}

template <typename Sequence>
bool sequencesEqual (const Sequence& a, const Sequence& b)
{
    if (a.size() != b.size())
        return false;
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
        if (!propertyValuesEqual (*ia, *ib))
            return false;
    return true;
}
} // namespace property_equality_detail

/** The default: the type's own equality. */
template <typename T, typename Enable>
struct PropertyEquality
{
    static bool equal (const T& stored, const T& incoming) { return stored == incoming; }
};

/** Floats: IEEE equality, except that two NaNs count as equal. */
template <typename T>
struct PropertyEquality<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static bool equal (T stored, T incoming)
    {
        return stored == incoming || (std::isnan (stored) && std::isnan (incoming));
    }
};

/** Records exposing their compared members through tie(). */
template <typename T>
struct PropertyEquality<T, std::enable_if_t<property_equality_detail::HasTie<T>>>
{
    static bool equal (const T& stored, const T& incoming)
    {
        return property_equality_detail::tuplesEqual (stored.tie(), incoming.tie());
    }
};

template <typename A, typename B>
struct PropertyEquality<std::pair<A, B>>
{
    static bool equal (const std::pair<A, B>& stored, const std::pair<A, B>& incoming)
    {
        return propertyValuesEqual (stored.first, incoming.first) && propertyValuesEqual (stored.second, incoming.second);
    }
};

template <typename... Ts>
struct PropertyEquality<std::tuple<Ts...>>
{
    static bool equal (const std::tuple<Ts...>& stored, const std::tuple<Ts...>& incoming)
    {
        return property_equality_detail::tuplesEqual (stored, incoming);
    }
};

template <typename E, typename A>
struct PropertyEquality<std::vector<E, A>>
{
    static bool equal (const std::vector<E, A>& stored, const std::vector<E, A>& incoming)
    {
        return property_equality_detail::sequencesEqual (stored, incoming);
    }
};

template <typename E, std::size_t N>
struct PropertyEquality<std::array<E, N>>
{
    static bool equal (const std::array<E, N>& stored, const std::array<E, N>& incoming)
    {
        return property_equality_detail::sequencesEqual (stored, incoming);
    }
};

/** Ordered maps: the same size and, in key order, equal keys and equal values. */
template <typename K, typename V, typename C, typename A>
struct PropertyEquality<std::map<K, V, C, A>>
{
    static bool equal (const std::map<K, V, C, A>& stored, const std::map<K, V, C, A>& incoming)
    {
        return property_equality_detail::sequencesEqual (stored, incoming);
    }
};

/** Framework variants: their own equality led by the incoming value's type; NaN equals NaN. */
template <>
struct PropertyEquality<juce::var>
{
    static bool equal (const juce::var& stored, const juce::var& incoming)
    {
        if (stored.isDouble() && incoming.isDouble())
            return PropertyEquality<double>::equal (static_cast<double> (stored), static_cast<double> (incoming));
        return incoming == stored;
    }
};

/** Unordered maps: the same size, and every incoming key stored with an equal value. */
template <typename K, typename V, typename H, typename Eq, typename A>
struct PropertyEquality<std::unordered_map<K, V, H, Eq, A>>
{
    static bool equal (const std::unordered_map<K, V, H, Eq, A>& stored, const std::unordered_map<K, V, H, Eq, A>& incoming)
    {
        if (stored.size() != incoming.size())
            return false;
        for (const auto& [key, value] : incoming)
        {
            const auto found = stored.find (key);
            if (found == stored.end() || !propertyValuesEqual (found->second, value))
                return false;
        }
        return true;
    }
};
