/*
 * Shows a noise-gate record on six rotaries and writes turns back to it. Each rotary is bound to
 * one field with an optional factor, and showParams applies the inverse factor on the way back, so
 * the two lists must agree. A shared guard is handed to both directions. Separately, the board
 * type decides how the range rotary counts.
 */
#include "ui/console/processors/NoiseGateControls.h"

using namespace ProcessorPanels;

NoiseGateControls::NoiseGateControls (Property_Base<NoiseGateParams>& g, SyncTree& tree)
    : thresholdRotary (std::make_unique<ParameterRotary> (rotaryName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight))
    , attackRotary (std::make_unique<AttackRotary> (rotaryName ("ATTACK"), 0.1f, 1000.0f, "ms"))
    , holdRotary (std::make_unique<AttackRotary> (rotaryName ("HOLD"), 50.0f, 2000.0f, "ms"))
    , releaseRotary (std::make_unique<AttackRotary> (rotaryName ("RELEASE"), 50.0f, 2000.0f, "ms"))
    , rangeRotary (std::make_unique<GateRangeRotary> (rotaryName ("RANGE"), 0.0f, 100.0f, "dB", false))
    , hysteresisRotary (std::make_unique<HysteresisRotary> (rotaryName ("HYSTERESIS"), 0.0f, 1.0f, ""))
    , noiseGate (g)
    , boardType (tree, -1, SyncNodePath{"SYSTEM"}, "boardType", 0)
    , firmwareVersion (tree, -1, SyncNodePath{"SYSTEM"}, "systemFirmwareVersion", juce::String())
{
    setOpaque (false);
    for (ParameterRotary* r : std::initializer_list<ParameterRotary*>{thresholdRotary.get(), attackRotary.get(), holdRotary.get(), releaseRotary.get(), rangeRotary.get(), hysteresisRotary.get()})
    {
        styleProcessorRotary (*r);
        addAndMakeVisible (*r);
    }

    // The record holds seconds and a negative range.
    editFieldOnTurn (guard, *thresholdRotary, noiseGate, &NoiseGateParams::threshold);
    editFieldOnTurn (guard, *attackRotary, noiseGate, &NoiseGateParams::attack);
    // The factor turns shown units into stored ones: 250 ms is written as 0.25 s, and showParams
    // multiplies by 1000 to show 250 again. Attack passes unscaled both ways.
    editFieldOnTurn (guard, *holdRotary, noiseGate, &NoiseGateParams::hold, 0.001f);
    editFieldOnTurn (guard, *releaseRotary, noiseGate, &NoiseGateParams::release, 0.001f);
    editFieldOnTurn (guard, *rangeRotary, noiseGate, &NoiseGateParams::range, -1.0f);
    editFieldOnTurn (guard, *hysteresisRotary, noiseGate, &NoiseGateParams::hysteresis);

    noiseGateConnection = noiseGate.changed.connect ([this] (const NoiseGateParams& p)
                                                     { showParams (p); });
    // The connection reports only later changes, so the present record is shown once by hand; the
    // board rule below is applied at once for the same reason.
    showParams (noiseGate.get());

    boardType.addListener (this);
    applyBoardRule (boardType.get());
}

NoiseGateControls::~NoiseGateControls()
{
    // The connected lambda captures this, so it is cut before the rotaries it would update are
    // destroyed.
    noiseGateConnection.disconnect();
    boardType.removeListener (this);
}

void NoiseGateControls::showParams (const NoiseGateParams& p)
{
    // The range flips sign: a stored -40 shows as 40.
    guard.showAll (p.enabled, {{thresholdRotary.get(), p.threshold}, {attackRotary.get(), p.attack}, {holdRotary.get(), p.hold * 1000.0f}, {releaseRotary.get(), p.release * 1000.0f}, {rangeRotary.get(), -p.range}, {hysteresisRotary.get(), p.hysteresis}});
}

void NoiseGateControls::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property == &boardType)
        applyBoardRule (boardType.get());
}

void NoiseGateControls::applyBoardRule (int board)
{
    // Only the board type re-runs the rule; the knob keeps its place until the next value.
    rangeRotary->depthMode = board == 2 && firmwareVersion.get().contains ("1.1.");
}

void NoiseGateControls::resized()
{
    placeOnGrid (getWidth(), getHeight(), {thresholdRotary.get(), holdRotary.get(), rangeRotary.get()},
                 {attackRotary.get(), releaseRotary.get(), hysteresisRotary.get()});
}
