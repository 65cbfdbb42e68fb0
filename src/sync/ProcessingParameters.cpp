/*
 * Binds each processing value of a channel to a named entry in the sync tree, together with its
 * default and its range. The numeric defaults are positions between 0 and 1, not real values, so
 * changing a range also changes what its default stands for. The set's constructor gives the same
 * index and path to all seven blocks, and two bulk operations then copy or exchange whole sets
 * pair by pair.
 */
#include "sync/ProcessingParameters.h"

namespace TdSyncEffects
{
namespace
{
/** Works a stored default out in double precision, as the console's own tables do. */
float stored (double v)
{
    // Narrowing happens once, after the whole expression is worked out; float arithmetic at each
    // step could end on a neighbouring value.
    return static_cast<float> (v);
}

// Both release ranges below, 5 to 200 and 50 to 2000, span a factor of 40, so this is the divisor
// that turns a logarithm into a position on either.
const double log10Of40 = std::log10 (40.0);
} // namespace

// The inverses in use: linear for the threshold, (-20 + 60) / 60 = 2/3; square for the ratio,
// where 2 gives sqrt ((2 - 1.5) / 3) = sqrt (1/6); logarithmic for the attack, where 0.7 gives
// log10 (0.7 / 0.1) / log10 (100) = log10 (7) / 2.
ProcessingParameters::Compressor::Compressor (SyncTree& tree, int index, const SyncNodePath& path)
    : compressorOn (tree, index, path, "compressorOn", true)
    , compressorThreshold (tree, index, path, "compressorThreshold", stored (2.0 / 3.0), -60.0f, 0.0f)
    , compressorRatio (tree, index, path, "compressorRatio", stored (std::sqrt (1.0 / 6.0)), 1.5f, 4.5f)
    , compressorAttack (tree, index, path, "compressorAttack", stored (std::log10 (7.0) / 2.0), 0.1f, 10.0f)
    , compressorRelease (tree, index, path, "compressorRelease", stored (std::log10 (4.2) / log10Of40), 5.0f, 200.0f)
    , compressorGain (tree, index, path, "compressorGain", stored (2.0 / 9.0), 0.0f, 9.0f)
{
}

// The release default equals the compressor's, yet stands for 210 instead of 21 on a logarithmic
// curve, because the range starts at 50 rather than 5.
ProcessingParameters::Deesser::Deesser (SyncTree& tree, int index, const SyncNodePath& path)
    : deesserOn (tree, index, path, "deesserOn", true)
    , deesserThreshold (tree, index, path, "deesserThreshold", stored (2.0 / 3.0), -60.0f, 0.0f)
    , deesserRatio (tree, index, path, "deesserRatio", stored (std::sqrt (2.0 / 9.0)), 1.0f, 10.0f)
    , deesserAttack (tree, index, path, "deesserAttack", stored (std::log10 (7.0) / 2.0), 0.1f, 10.0f)
    , deesserRelease (tree, index, path, "deesserRelease", stored (std::log10 (4.2) / log10Of40), 50.0f, 2000.0f)
    , deesserGain (tree, index, path, "deesserGain", 0.0f, 0.0f, 9.0f)
    // The square-curve inverse of 5000 Hz, read back through the logarithmic curve (4815.8 Hz).
    , deesserFrequency (tree, index, path, "deesserFrequency", stored (std::sqrt (4.0 / 7.0)), 1000.0f, 8000.0f)
{
}

// The attack range spans four decades, hence the division by 4: 30 / 0.1 = 300. A hold of 0 is the
// bottom of its range, 50, not a hold of zero.
ProcessingParameters::NoiseGate::NoiseGate (SyncTree& tree, int index, const SyncNodePath& path)
    : noiseGateOn (tree, index, path, "noiseGateOn", true)
    , noiseGateThreshold (tree, index, path, "noiseGateThreshold", 0.25f, -60.0f, 0.0f)
    , noiseGateAttack (tree, index, path, "noiseGateAttack", stored (std::log10 (300.0) / 4.0), 0.1f, 1000.0f)
    , noiseGateHold (tree, index, path, "noiseGateHold", 0.0f, 50.0f, 2000.0f)
    , noiseGateRelease (tree, index, path, "noiseGateRelease", stored (std::log10 (4.0) / log10Of40), 50.0f, 2000.0f)
    , noiseGateRange (tree, index, path, "noiseGateRange", stored (1.0 - std::sqrt (0.09)), 0.0f, 100.0f)
    , noiseGateHysteresis (tree, index, path, "noiseGateHysteresis", 0.2f, 0.0f, 1.0f)
{
}

// The frequency default is the square-curve inverse of 70: (70 - 20) / 180 = 5/18. A third of the
// way from 6 to 24 puts the slope at 12.
ProcessingParameters::HighPassFilter::HighPassFilter (SyncTree& tree, int index, const SyncNodePath& path)
    : hpfOn (tree, index, path, "hpfOn", true)
    , hpfLowerOn (tree, index, path, "hpfLowerOn", false)
    , hpfHigherOn (tree, index, path, "hpfHigherOn", false)
    , hpfFrequency (tree, index, path, "hpfFrequency", stored (std::sqrt (5.0 / 18.0)), 20.0f, 200.0f)
    , hpfSlope (tree, index, path, "hpfSlope", stored (1.0 / 3.0), 6.0f, 24.0f, stored (1.0 / 3.0))
{
}

// Gains of 0.5 sit midway between -12 and 12, so the bands start flat at 0. The Q defaults are
// linear: 0.1 + 9.9 * 2/99 = 0.3, and 4/99 gives 0.5 for the middle band.
ProcessingParameters::Equalizer::Equalizer (SyncTree& tree, int index, const SyncNodePath& path)
    : eqOn (tree, index, path, "eqOn", true)
    , eqLowOn (tree, index, path, "eqLowOn", true)
    , eqLowShelf (tree, index, path, "eqLowShelf", stored (std::sqrt (4.0 / 9.0)), 20.0f, 200.0f)
    , eqLowGain (tree, index, path, "eqLowGain", 0.5f, -12.0f, 12.0f)
    , eqLowQ (tree, index, path, "eqLowQ", stored (2.0 / 99.0), 0.1f, 10.0f)
    , eqMidOn (tree, index, path, "eqMidOn", true)
    , eqMidBell (tree, index, path, "eqMidBell", stored (std::sqrt (1.0 / 9.0)), 200.0f, 2000.0f)
    , eqMidGain (tree, index, path, "eqMidGain", 0.5f, -12.0f, 12.0f)
    , eqMidQ (tree, index, path, "eqMidQ", stored (4.0 / 99.0), 0.1f, 10.0f)
    , eqHighOn (tree, index, path, "eqHighOn", true)
    , eqHighBell (tree, index, path, "eqHighBell", stored (std::sqrt (0.8)), 2000.0f, 12000.0f)
    , eqHighGain (tree, index, path, "eqHighGain", 0.5f, -12.0f, 12.0f)
    , eqHighQ (tree, index, path, "eqHighQ", stored (2.0 / 99.0), 0.1f, 10.0f)
{
}

// Square-curve inverses again: 3500 gives (3500 - 600) / 4400 = 29/44, and 90 gives (90 - 60) /
// 252 = 5/42.
ProcessingParameters::Exciter::Exciter (SyncTree& tree, int index, const SyncNodePath& path)
    : sonvarOn (tree, index, path, "sonvarOn", true)
    , sonvarShimraTune (tree, index, path, "sonvarShimraTune", stored (std::sqrt (29.0 / 44.0)), 600.0f, 5000.0f)
    , sonvarShimraMix (tree, index, path, "sonvarShimraMix", 0.55f, 0.0f, 100.0f)
    , sonvarGrundelDrive (tree, index, path, "sonvarGrundelDrive", 0.55f, 0.0f, 100.0f)
    , sonvarGrundelTune (tree, index, path, "sonvarGrundelTune", stored (std::sqrt (5.0 / 42.0)), 60.0f, 312.0f)
{
}

ProcessingParameters::Panning::Panning (SyncTree& tree, int index, const SyncNodePath& path)
    : channelPanOn (tree, index, path, "channelPanOn", true)
    , channelPan (tree, index, path, "channelPan", 0.5f, 0.0f, 100.0f)
    , channelPanL (tree, index, path, "channelPanL", 0.0f, 0.0f, 100.0f)
    , channelPanR (tree, index, path, "channelPanR", 1.0f, 0.0f, 100.0f)
{
}

// The blocks share one node, so property names must stay unique across all of them; the block
// prefix in each name sees to that.
ProcessingParameters::ProcessingParameters (SyncTree& tree, int channelIndex)
    : compressor (tree, channelIndex, {"CHANNEL"})
    , deesser (tree, channelIndex, {"CHANNEL"})
    , noiseGate (tree, channelIndex, {"CHANNEL"})
    , highPassFilter (tree, channelIndex, {"CHANNEL"})
    , equalizer (tree, channelIndex, {"CHANNEL"})
    , exciter (tree, channelIndex, {"CHANNEL"})
    , panning (tree, channelIndex, {"CHANNEL"})
{
}

// The other set is only read, but it is taken as non-const because blocks() and properties() hand
// out non-const references.
void ProcessingParameters::assignFrom (ProcessingParameters& other)
{
    forEachBlockPropertyPair (*this, other, [] (auto& mine, auto& theirs)
                              { mine.setAsync (theirs.get()); });
}

// Two assignFrom calls could not replace this, since the first would overwrite the values that the
// second needs.
void ProcessingParameters::swapWith (ProcessingParameters& other)
{
    forEachBlockPropertyPair (*this, other, [] (auto& mine, auto& theirs)
                              { mine.swapValues (theirs); });
}
} // namespace TdSyncEffects
