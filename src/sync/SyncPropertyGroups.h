#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

/** Calls fn (a, b) for each pair of like members of two records of the same type, in
    member order. A record lists its synchronised properties with
    `auto properties() { return std::tie (on, threshold, ...); }`; a group lists its blocks
    the same way with `blocks()`. */
template <typename Record, typename Fn>
void forEachPropertyPair (Record& first, Record& second, Fn&& fn)
{
    auto a = first.properties();
    auto b = second.properties();

    [&]<std::size_t... i> (std::index_sequence<i...>)
    {
        (fn (std::get<i> (a), std::get<i> (b)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype (a)>>{});
}

/** Calls fn (a, b) for each pair of like properties of two groups of blocks, block by block in member order. */
template <typename Group, typename Fn>
void forEachBlockPropertyPair (Group& first, Group& second, Fn&& fn)
{
    auto a = first.blocks();
    auto b = second.blocks();

    [&]<std::size_t... i> (std::index_sequence<i...>)
    {
        (forEachPropertyPair (std::get<i> (a), std::get<i> (b), fn), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype (a)>>{});
}
