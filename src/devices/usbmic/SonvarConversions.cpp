#include "devices/usbmic/SonvarConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonvar
{
int64_t truncSaturated (double v)
{
    if (std::isnan (v))
        return 0;
    constexpr double limit = 9.2e18;
    return (int64_t)std::trunc (std::clamp (v, -limit, limit));
}

uint8_t truncByte (double v)
{
    return (uint8_t)(truncSaturated (v) & 0xFF);
}

int32_t toQ16 (double v)
{
    return (int32_t)std::clamp<int64_t> (truncSaturated (v * 65536.0), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int32_t toQ31 (double v)
{
    return (int32_t)std::clamp<int64_t> (truncSaturated (v * 2147483648.0), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

double fromQ16 (int32_t r)
{
    return r / 65536.0;
}

double fromQ31 (int32_t r)
{
    return r / 2147483648.0;
}

double timeConstantToCoefficient (double ms)
{
    const double a = std::cos (5000.0 / (ms * sampleRate));
    return (a - 1.0) + std::sqrt (a * a - 4.0 * a + 3.0);
}

double coefficientToTimeConstant (double v)
{
    v = std::clamp (v, timeConstantToCoefficient (1000.0), timeConstantToCoefficient (0.1));
    const double u = v + 1.0;
    return 5000.0 / (sampleRate * std::acos ((3.0 - u * u) / (4.0 - 2.0 * u)));
}

double gainToDecibels (double v)
{
    return v < 1e-5 ? -100.0 : 20.0 * std::log10 (v);
}

double gainToDecibelsZeroSafe (double v)
{
    return v <= 0.0 ? -100.0 : gainToDecibels (v);
}

double decibelsToGain (double dB)
{
    return std::pow (10.0, dB / 20.0);
}

double levelFromHysteresis (double h)
{
    return std::pow (10.0, (-1.0 - 7.0 * h) / 20.0);
}

double hysteresisFromLevel (double v)
{
    const double d = std::clamp (gainToDecibels (v), -8.0, -1.0);
    return (d + 1.0) / -7.0;
}

double rateFromSeconds (double s)
{
    return 1.0 / (s * sampleRate);
}

double secondsFromRate (double v)
{
    return v == 0.0 ? 0.0 : 1.0 / (v * sampleRate);
}
} // namespace sonvar
