#pragma once

// Pure conversions between the processing records' user values and the register values
// the microphones' processing blocks hold. Sample rate 48000 throughout.

#include <cstdint>

namespace sonvar
{
/** Sample rate of every time conversion. */
constexpr double sampleRate = 48000.0;

/** Truncates toward zero, saturating at the 64-bit range (NaN gives 0). */
int64_t truncSaturated (double v);
/** Returns the low 8 bits of trunc(v): the byte and table-index form. */
uint8_t truncByte (double v);
/** Returns trunc(v × 65536) as a signed 32-bit register (saturated). */
int32_t toQ16 (double v);
/** Returns trunc(v × 2147483648) saturated to the signed 32-bit range. */
int32_t toQ31 (double v);
/** Returns a Q16 register as a number. */
double fromQ16 (int32_t r);
/** Returns a Q31 register as a number. */
double fromQ31 (int32_t r);

/** Gate attack: the smoothing coefficient of a time constant in ms. */
double timeConstantToCoefficient (double ms);
/** Gate attack read back: ms of a coefficient, limited to the coefficients of 1000 ms and 0.1 ms. */
double coefficientToTimeConstant (double coefficient);
/** Returns 20·log10(v), -100 when v is below 1e-5. */
double gainToDecibels (double v);
/** Returns 20·log10(v), -100 when v is 0, negative or below 1e-5. */
double gainToDecibelsZeroSafe (double v);
/** Returns 10^(dB/20). */
double decibelsToGain (double dB);
/** Gate hysteresis register of h in 0..1: 10^((-1 - 7h)/20). */
double levelFromHysteresis (double h);
/** Gate hysteresis from its register: the level in dB limited to [-8, -1], mapped to 0..1. */
double hysteresisFromLevel (double v);
/** Gate hold or release register of a time in s: 1/(s × 48000). */
double rateFromSeconds (double s);
/** Seconds of a hold or release register; 0 for a register of 0. */
double secondsFromRate (double v);
} // namespace sonvar
