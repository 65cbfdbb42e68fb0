#pragma once

#include "sync/SyncProperty.h"

#include <cmath>

/** Typed views of the console's effect parameters. The console keeps every continuous
    parameter normalised to 0..1; these views know each parameter's real range and curve,
    and derive from the stored value its real value (dB, ms, Hz, ratio, percent, pan) and
    its display text. */
namespace TdSyncEffects
{
/** Returns v clamped to 0..1; NaN gives 0. */
float clampUnit (float v) noexcept;

/** Returns the whole number nearest to x, halves away from zero. */
float nearest (float x) noexcept;

/** The curves, as pure functions of the range and the (unclamped) stored value v or real value x. */
namespace Curves
{
/** minimum + (maximum - minimum) * v. */
float linearReal (float minimum, float maximum, float v) noexcept;
/** (x - minimum) / (maximum - minimum), clamped. */
float linearNormalised (float minimum, float maximum, float x) noexcept;
/** The linear curve on v taken to the nearest hundredth first. */
float gainReal (float minimum, float maximum, float v) noexcept;
/** The linear curve, taken to the nearest whole number. */
float slopeReal (float minimum, float maximum, float v) noexcept;
/** -100 (left) to 100 (right) in steps of 2; 0 around the middle. */
float panReal (float minimum, float maximum, float v) noexcept;
/** minimum + (maximum - minimum) * v squared. */
float squareReal (float minimum, float maximum, float v) noexcept;
/** The inverse of squareReal, clamped. */
float squareNormalised (float minimum, float maximum, float x) noexcept;
/** minimum * 10^(v * decades). */
float logReal (float minimum, float decades, float v) noexcept;
/** log10(x / minimum) / decades, clamped; 0 for x at or below zero. */
float logNormalised (float minimum, float decades, float x) noexcept;
/** nearest(minimum + (maximum - minimum) * sqrt(1 - v)): maximum at v = 0, minimum at v = 1. */
float gateRangeReal (float minimum, float maximum, float v) noexcept;
/** The inverse of gateRangeReal, clamped. */
float gateRangeNormalised (float minimum, float maximum, float x) noexcept;
} // namespace Curves

/** The display texts, as pure functions of the real value. */
namespace Texts
{
/** "55%" on a 0..100 range (truncated), otherwise "0.30". */
juce::String plain (float minimum, float maximum, float real);
/** "C", "L: 2%" or "R: 100%". */
juce::String pan (float real);
/** "12dB/Oct". */
juce::String slope (float real);
/** "21.0ms". */
juce::String release (float real);
/** "0.70ms". */
juce::String attack (float real);
/** "4815.8Hz". */
juce::String deesserFrequency (float real);
/** "2.0 : 1". */
juce::String ratio (float real);
/** "-19.8dB". */
juce::String gain (float real);
/** "70.0Hz", or "7.25Hz" when the range is narrower than 10. */
juce::String frequency (float minimum, float maximum, float real);
/** "55.0dB"; relative: the distance below 100, "-45.0dB" (100 itself shows "0.0dB"). */
juce::String gateRange (float real, bool relative);
} // namespace Texts

/** A synchronised float parameter stored normalised (0..1) that knows its real range.
    The plain class is linear between minimum and maximum; the subclasses give other
    curves and texts. Any thread may read the real value and the text. */
template <typename PropertyType = SyncProperty<float>>
class ParameterProperty : public PropertyType
{
public:
    /** Views property `id` of path[index]; the default is in stored units. */
    ParameterProperty (SyncTree& tree, int index, SyncNodePath path, const juce::Identifier& id, float storedDefault,
                       float minimumValue, float maximumValue, float stepWidth = 0.01f)
        : PropertyType (tree, index, std::move (path), id, storedDefault)
    {
        minimum = minimumValue;
        maximum = maximumValue;
        step = stepWidth;
    }

    /** Returns the real value of the stored value. */
    virtual float getRealValue() const { return realValueOf (this->get()); }

    /** Returns the stored value (0..1) that gives this real value; stores nothing. */
    virtual float toNormalised (float real) const { return Curves::linearNormalised (minimum, maximum, real); }

    /** Returns the display text of the real value. */
    virtual juce::String getText (bool relative) const
    {
        juce::ignoreUnused (relative);
        return Texts::plain (minimum, maximum, getRealValue());
    }

    /** Returns the real value of a given stored value (clamped first): the curve itself. */
    virtual float realValueOf (float stored) const { return Curves::linearReal (minimum, maximum, clampUnit (stored)); }

    /** Real value at stored 0. */
    float minimum = 0.0f;
    /** Real value at stored 1. */
    float maximum = 1.0f;
    /** Normalised step width for the editing pages. */
    float step = 0.01f;
};

/** Decibel gains: the stored value counts to the nearest hundredth. */
template <typename PropertyType = SyncProperty<float>>
class GainProperty : public ParameterProperty<PropertyType>
{
public:
    using ParameterProperty<PropertyType>::ParameterProperty;

    float realValueOf (float stored) const override { return Curves::gainReal (this->minimum, this->maximum, clampUnit (stored)); }
    juce::String getText (bool) const override { return Texts::gain (this->getRealValue()); }
};

/** Filter slopes in whole dB per octave. */
template <typename PropertyType = SyncProperty<float>>
class SlopeProperty : public ParameterProperty<PropertyType>
{
public:
    using ParameterProperty<PropertyType>::ParameterProperty;

    float realValueOf (float stored) const override { return Curves::slopeReal (this->minimum, this->maximum, clampUnit (stored)); }
    juce::String getText (bool) const override { return Texts::slope (this->getRealValue()); }
};

/** Pan positions, -100 (left) to 100 (right). */
template <typename PropertyType = SyncProperty<float>>
class PanProperty : public ParameterProperty<PropertyType>
{
public:
    using ParameterProperty<PropertyType>::ParameterProperty;

    float realValueOf (float stored) const override { return Curves::panReal (this->minimum, this->maximum, clampUnit (stored)); }
    juce::String getText (bool) const override { return Texts::pan (this->getRealValue()); }
};

/** Compression ratios on a square curve. */
template <typename PropertyType = SyncProperty<float>>
class RatioProperty : public ParameterProperty<PropertyType>
{
public:
    using ParameterProperty<PropertyType>::ParameterProperty;

    float realValueOf (float stored) const override { return Curves::squareReal (this->minimum, this->maximum, clampUnit (stored)); }
    float toNormalised (float real) const override { return Curves::squareNormalised (this->minimum, this->maximum, real); }
    juce::String getText (bool) const override { return Texts::ratio (this->getRealValue()); }
};

/** Filter and band frequencies on a square curve. */
template <typename PropertyType = SyncProperty<float>>
class FrequencyProperty : public ParameterProperty<PropertyType>
{
public:
    using ParameterProperty<PropertyType>::ParameterProperty;

    float realValueOf (float stored) const override { return Curves::squareReal (this->minimum, this->maximum, clampUnit (stored)); }
    float toNormalised (float real) const override { return Curves::squareNormalised (this->minimum, this->maximum, real); }
    juce::String getText (bool) const override { return Texts::frequency (this->minimum, this->maximum, this->getRealValue()); }
};

/** Attack times in ms. Logarithmic: keeps log10(maximum / minimum) as `decades`, worked out from the range. */
template <typename PropertyType = SyncProperty<float>>
class AttackProperty : public ParameterProperty<PropertyType>
{
public:
    /** Views property `id` of path[index]; decades follow from the range. */
    AttackProperty (SyncTree& tree, int index, SyncNodePath path, const juce::Identifier& id, float storedDefault,
                    float minimumValue, float maximumValue, float stepWidth = 0.01f)
        : ParameterProperty<PropertyType> (tree, index, std::move (path), id, storedDefault, minimumValue, maximumValue, stepWidth)
    {
        decades = std::log10 (maximumValue / minimumValue);
    }

    float realValueOf (float stored) const override { return Curves::logReal (this->minimum, decades, clampUnit (stored)); }
    float toNormalised (float real) const override { return Curves::logNormalised (this->minimum, decades, real); }
    juce::String getText (bool) const override { return Texts::attack (this->getRealValue()); }

    /** log10(maximum / minimum). */
    float decades = 1.0f;
};

/** Release and hold times in ms. Logarithmic: keeps log10(maximum / minimum) as `decades`, worked out from the range. */
template <typename PropertyType = SyncProperty<float>>
class ReleaseProperty : public ParameterProperty<PropertyType>
{
public:
    /** Views property `id` of path[index]; decades follow from the range. */
    ReleaseProperty (SyncTree& tree, int index, SyncNodePath path, const juce::Identifier& id, float storedDefault,
                     float minimumValue, float maximumValue, float stepWidth = 0.01f)
        : ParameterProperty<PropertyType> (tree, index, std::move (path), id, storedDefault, minimumValue, maximumValue, stepWidth)
    {
        decades = std::log10 (maximumValue / minimumValue);
    }

    float realValueOf (float stored) const override { return Curves::logReal (this->minimum, decades, clampUnit (stored)); }
    float toNormalised (float real) const override { return Curves::logNormalised (this->minimum, decades, real); }
    juce::String getText (bool) const override { return Texts::release (this->getRealValue()); }

    /** log10(maximum / minimum). */
    float decades = 1.0f;
};

/** The de-esser's frequency in Hz. Logarithmic: keeps log10(maximum / minimum) as `decades`, worked out from the range. */
template <typename PropertyType = SyncProperty<float>>
class DeesserFrequencyProperty : public ParameterProperty<PropertyType>
{
public:
    /** Views property `id` of path[index]; decades follow from the range. */
    DeesserFrequencyProperty (SyncTree& tree, int index, SyncNodePath path, const juce::Identifier& id, float storedDefault,
                              float minimumValue, float maximumValue, float stepWidth = 0.01f)
        : ParameterProperty<PropertyType> (tree, index, std::move (path), id, storedDefault, minimumValue, maximumValue, stepWidth)
    {
        decades = std::log10 (maximumValue / minimumValue);
    }

    float realValueOf (float stored) const override { return Curves::logReal (this->minimum, decades, clampUnit (stored)); }
    float toNormalised (float real) const override { return Curves::logNormalised (this->minimum, decades, real); }
    juce::String getText (bool) const override { return Texts::deesserFrequency (this->getRealValue()); }

    /** log10(maximum / minimum). */
    float decades = 1.0f;
};

/** The noise gate's range: maximum at stored 0, minimum at stored 1. */
template <typename PropertyType = SyncProperty<float>>
class GateRangeProperty : public ParameterProperty<PropertyType>
{
public:
    using ParameterProperty<PropertyType>::ParameterProperty;

    float realValueOf (float stored) const override { return Curves::gateRangeReal (this->minimum, this->maximum, clampUnit (stored)); }
    float toNormalised (float real) const override { return Curves::gateRangeNormalised (this->minimum, this->maximum, real); }
    juce::String getText (bool relative) const override { return Texts::gateRange (this->getRealValue(), relative); }
};
} // namespace TdSyncEffects
