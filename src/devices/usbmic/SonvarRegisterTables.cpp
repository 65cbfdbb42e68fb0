#include "devices/usbmic/SonvarRegisterTables.h"

#include <cmath>

// How the tables are built. Only five entries of each are known (0, 1, 128, 254 and 255);
// the entries between them are filled so that each table keeps the shape the device's
// processing relies on:
// - between two non-zero anchors the entries are spaced geometrically (a straight line in
//   log scale), which keeps a rising or falling run strictly monotonic and matches the
//   roughly exponential curves of times, levels and frequencies;
// - where a run starts at zero (entry 1 of the amount table) it is spaced linearly;
// - tune table B holds its first value flat up to entry 56 and only then rises;
// - tune table A ends with an entry below entry 254: it is taken as given.
// Every anchor is exact; the entries between are rounded to the nearest integer.

namespace sonvar
{
namespace
{
struct Anchor
{
    int index;
    double value;
};

void fillGeometric (RegisterTable& t, Anchor a, Anchor b)
{
    for (int i = a.index; i <= b.index; ++i)
    {
        const double f = double (i - a.index) / double (b.index - a.index);
        t[(size_t)i] = (int32_t)std::llround (a.value * std::pow (b.value / a.value, f));
    }
    t[(size_t)a.index] = (int32_t)a.value;
    t[(size_t)b.index] = (int32_t)b.value;
}

void fillLinear (RegisterTable& t, Anchor a, Anchor b)
{
    for (int i = a.index; i <= b.index; ++i)
    {
        const double f = double (i - a.index) / double (b.index - a.index);
        t[(size_t)i] = (int32_t)std::llround (a.value + (b.value - a.value) * f);
    }
}

// A table through its five anchors: entry 0, then entries 1..128..254 geometric, entry 255.
RegisterTable fiveAnchors (double e0, double e1, double e128, double e254, double e255)
{
    RegisterTable t{};
    t[0] = (int32_t)e0;
    fillGeometric (t, {1, e1}, {128, e128});
    fillGeometric (t, {128, e128}, {254, e254});
    t[255] = (int32_t)e255;
    return t;
}

RegisterTable buildTuneB()
{
    RegisterTable t{};
    for (int i = 0; i <= 56; ++i)
        t[(size_t)i] = 603979776;
    fillGeometric (t, {56, 603979776.0}, {128, 707039817.0});
    fillGeometric (t, {128, 707039817.0}, {254, 2127813807.0});
    t[255] = 2147483647;
    return t;
}

RegisterTable buildAmount()
{
    RegisterTable t{};
    t[0] = 0;
    fillLinear (t, {1, 0.0}, {128, 260583680.0});
    fillGeometric (t, {128, 260583680.0}, {254, 2073890816.0});
    t[255] = 2147483647;
    return t;
}

struct Tables
{
    RegisterTable attack = fiveAnchors (225591296, 102526484, 3215851, 77987, 73400);
    RegisterTable tuneA = fiveAnchors (184549376, 186346934, 600983844, 1560859612, 1409286144);
    RegisterTable threshold = fiveAnchors (0, 1638400, 251789312, 2091253760, 2147287040);
    RegisterTable gain = fiveAnchors (0, 3684222, 753987951, 1948987439, 1961013347);
    RegisterTable release = fiveAnchors (1966080, 1900544, 175454, 20500, 20195);
    RegisterTable tuneB = buildTuneB();
    RegisterTable amount = buildAmount();
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}
} // namespace

const RegisterTable& registerTable (TableId id)
{
    const auto& t = tables();
    switch (id)
    {
    case TableId::attack:
        return t.attack;
    case TableId::tuneA:
        return t.tuneA;
    case TableId::threshold:
        return t.threshold;
    case TableId::gain:
        return t.gain;
    case TableId::release:
        return t.release;
    case TableId::tuneB:
        return t.tuneB;
    case TableId::amount:
        return t.amount;
    }
    return t.threshold;
}

int32_t lookup (TableId id, int64_t index)
{
    return registerTable (id)[(size_t)(index & 0xFF)];
}

uint8_t firstIndexNotBelow (TableId id, int32_t value)
{
    const auto& t = registerTable (id);
    for (int i = 0; i < 255; ++i)
        if (t[(size_t)i] >= value)
            return (uint8_t)i;
    return 255;
}

uint8_t firstIndexNotAbove (TableId id, int32_t value)
{
    const auto& t = registerTable (id);
    for (int i = 0; i < 255; ++i)
        if (t[(size_t)i] <= value)
            return (uint8_t)i;
    return 255;
}
} // namespace sonvar
