#include "devices/console/ChannelSyncTreeBridge.h"

#include "sync/SyncTreeBridgeConverters.h"

#include <cmath>

namespace
{
float clampedUnit (float v)
{
    if (!(v > 0.0f))
        return 0.0f;

    return v < 1.0f ? v : 1.0f;
}

void addSwitch (std::vector<std::unique_ptr<SyncTreePropertyBridge<bool, bool>>>& links, Property_Base<bool>& member,
                const SyncProperty<bool>& view)
{
    links.push_back (std::make_unique<SyncTreePropertyBridge<bool, bool>> (member, view));
    pullFromTree (*links.back());
}

/** Links a parameter in real units: on its own curve, or on the linear law of its range. */
template <typename Parameter>
void addValue (std::vector<std::unique_ptr<SyncTreePropertyBridge<float, float>>>& links, Property_Base<float>& member,
               const Parameter& parameter, bool linear = false)
{
    links.push_back (std::make_unique<SyncTreePropertyBridge<float, float>> (member, parameter));
    if (linear)
        SyncTreeBridgeConverters::useLinearCurve (*links.back(), parameter);
    else
        SyncTreeBridgeConverters::useParameterCurve (*links.back(), parameter);
    pullFromTree (*links.back());
}

/** Sets the parameter to the stored form of a real value when the real value differs. */
template <typename Parameter>
void writeReal (Parameter& parameter, float real)
{
    if (real != parameter.getRealValue())
        parameter.setAsync (parameter.toNormalised (real));
}

void writeSwitch (SyncProperty<bool>& view, bool value)
{
    if (value != view.get())
        view.setAsync (value);
}
} // namespace

float squareGateRangeFromStored (float minimum, float maximum, float stored)
{
    const auto g = clampedUnit (stored);
    const auto open = 1.0f - g;
    return -std::round (minimum + (maximum - minimum) * open * open);
}

float squareGateRangeToStored (float minimum, float maximum, float range)
{
    if (!(maximum != minimum))
        return 0.0f;

    const auto fraction = clampedUnit ((-range - minimum) / (maximum - minimum));
    return clampedUnit (1.0f - std::sqrt (fraction));
}

//==============================================================================
ChannelSyncTreeBridge::ChannelSyncTreeBridge (SyncMultiClient& t, ChannelProcessingRecord& r, int i)
    : tree (t)
    , record (r)
    , index (i)
    , effects (t, i)
{
    activeConnection = active.changed.connect ([this] (bool on)
                                               { onActiveChanged (on); });
}

ChannelSyncTreeBridge::~ChannelSyncTreeBridge()
{
    if (active.get())
        active = false;

    activeConnection.disconnect();
    tearDown();
}

void ChannelSyncTreeBridge::tearDown()
{
    depthLink.reset();
    sparkleLink.reset();
    punchLink.reset();
    advancedLink.reset();
    enabledLink.reset();
    highPassLinks.reset();
    equaliserLinks.reset();
    deesserLinks.reset();
    panLinks.reset();

    compressorConnection.disconnect();
    noiseGateConnection.disconnect();
    exciterConnection.disconnect();
    bassEnhancerConnection.disconnect();

    std::apply ([this] (auto&... block)
                { (std::apply ([this] (auto&... view)
                               { (view.removeListener (this), ...); },
                               block.properties()),
                   ...); },
                effects.blocks());
}

void ChannelSyncTreeBridge::onActiveChanged (bool on)
{
    tearDown();

    // The kept views may not have caught up with a new root yet (the console object hears
    // of it first): bind them to the tree as it is now and re-read. Re-reading writes
    // nothing, where copying the values over would send every value that a float cannot
    // hold exactly back to the console, rounded.
    std::apply ([] (auto&... block)
                { (std::apply ([] (auto&... view)
                               { (view.retarget (view.getIndex(), view.getPath(), view.getPropertyId()), ...); },
                               block.properties()),
                   ...); },
                effects.blocks());

    if (!on)
        return;

    auto& tone = record.tone;

    depthLink = makeChannelFloatBridge (tone.depth, tree, index, "channelDepth");
    SyncTreeBridgeConverters::usePercentScaling (*depthLink);
    pullFromTree (*depthLink);

    sparkleLink = makeChannelFloatBridge (tone.sparkle, tree, index, "channelSparkle");
    SyncTreeBridgeConverters::usePercentScaling (*sparkleLink);
    pullFromTree (*sparkleLink);

    punchLink = makeChannelFloatBridge (tone.punch, tree, index, "channelPunch");
    SyncTreeBridgeConverters::usePercentScaling (*punchLink);
    pullFromTree (*punchLink);

    advancedLink = makeChannelBoolBridge (tone.advanced, tree, index, "channelAdvancedProcessing");
    pullFromTree (*advancedLink);

    enabledLink = makeChannelBoolBridge (tone.enabled, tree, index, "channelBypassProcessing");
    SyncTreeBridgeConverters::useInvertedBool (*enabledLink);
    pullFromTree (*enabledLink);

    const auto& hpf = effects.highPassFilter;
    highPassLinks = std::make_unique<LinkGroup>();
    addSwitch (highPassLinks->switches, record.highPass.on, hpf.hpfOn);
    addSwitch (highPassLinks->switches, record.highPass.lowerOn, hpf.hpfLowerOn);
    addSwitch (highPassLinks->switches, record.highPass.higherOn, hpf.hpfHigherOn);
    addValue (highPassLinks->values, record.highPass.frequency, hpf.hpfFrequency);
    addValue (highPassLinks->values, record.highPass.slope, hpf.hpfSlope);

    const auto& eq = effects.equalizer;
    auto& equaliser = record.equaliser;
    equaliserLinks = std::make_unique<LinkGroup>();
    addSwitch (equaliserLinks->switches, equaliser.on, eq.eqOn);
    addSwitch (equaliserLinks->switches, equaliser.lowOn, eq.eqLowOn);
    addValue (equaliserLinks->values, equaliser.lowFrequency, eq.eqLowShelf);
    addValue (equaliserLinks->values, equaliser.lowGain, eq.eqLowGain);
    addValue (equaliserLinks->values, equaliser.lowQ, eq.eqLowQ);
    addSwitch (equaliserLinks->switches, equaliser.midOn, eq.eqMidOn);
    addValue (equaliserLinks->values, equaliser.midFrequency, eq.eqMidBell);
    addValue (equaliserLinks->values, equaliser.midGain, eq.eqMidGain);
    addValue (equaliserLinks->values, equaliser.midQ, eq.eqMidQ);
    addSwitch (equaliserLinks->switches, equaliser.highOn, eq.eqHighOn);
    addValue (equaliserLinks->values, equaliser.highFrequency, eq.eqHighBell);
    addValue (equaliserLinks->values, equaliser.highGain, eq.eqHighGain);
    addValue (equaliserLinks->values, equaliser.highQ, eq.eqHighQ);

    const auto& ds = effects.deesser;
    auto& deesser = record.deesser;
    deesserLinks = std::make_unique<LinkGroup>();
    addSwitch (deesserLinks->switches, deesser.on, ds.deesserOn);
    addValue (deesserLinks->values, deesser.threshold, ds.deesserThreshold);
    addValue (deesserLinks->values, deesser.ratio, ds.deesserRatio);
    addValue (deesserLinks->values, deesser.attack, ds.deesserAttack);
    addValue (deesserLinks->values, deesser.release, ds.deesserRelease);
    addValue (deesserLinks->values, deesser.gain, ds.deesserGain);
    addValue (deesserLinks->values, deesser.frequency, ds.deesserFrequency);

    const auto& pn = effects.panning;
    panLinks = std::make_unique<LinkGroup>();
    addSwitch (panLinks->switches, record.pan.on, pn.channelPanOn);
    // The pan record holds percent (centre 50), not the view's -100..100 display.
    addValue (panLinks->values, record.pan.pan, pn.channelPan, true);
    addValue (panLinks->values, record.pan.left, pn.channelPanL, true);
    addValue (panLinks->values, record.pan.right, pn.channelPanR, true);

    followProcessingParameters();
}

void ChannelSyncTreeBridge::followProcessingParameters()
{
    auto& processing = record.processing;
    auto& c = effects.compressor;
    auto& g = effects.noiseGate;
    auto& x = effects.exciter;

    processing.compressor = readCompressor();
    compressorConnection = processing.compressor.changed.connect ([this] (const CompressorParams& p)
                                                                  { writeCompressor (p); });
    std::apply ([this] (auto&... view)
                { (view.addListener (this), ...); },
                c.properties());

    processing.noiseGate = readNoiseGate();
    noiseGateConnection = processing.noiseGate.changed.connect ([this] (const NoiseGateParams& p)
                                                                { writeNoiseGate (p); });
    std::apply ([this] (auto&... view)
                { (view.addListener (this), ...); },
                g.properties());

    processing.exciter = readExciter();
    exciterConnection = processing.exciter.changed.connect ([this] (const ShimraExciterParams& p)
                                                            { writeExciter (p); });
    x.sonvarOn.addListener (this);
    x.sonvarShimraMix.addListener (this);
    x.sonvarShimraTune.addListener (this);

    processing.bassEnhancer = readBassEnhancer();
    bassEnhancerConnection = processing.bassEnhancer.changed.connect ([this] (const GrundelParams& p)
                                                                      { writeBassEnhancer (p); });
    x.sonvarGrundelDrive.addListener (this);
    x.sonvarGrundelTune.addListener (this);
}

//==============================================================================
CompressorParams ChannelSyncTreeBridge::readCompressor() const
{
    const auto& c = effects.compressor;
    CompressorParams p;
    p.kind = 2;
    p.threshold = c.compressorThreshold.getRealValue();
    p.ratio = c.compressorRatio.getRealValue();
    p.attack = c.compressorAttack.getRealValue();
    p.release = c.compressorRelease.getRealValue();
    p.gain = c.compressorGain.getRealValue();
    p.enabled = c.compressorOn.get();
    return p;
}

float ChannelSyncTreeBridge::gateRangeToDevice() const
{
    const auto& range = effects.noiseGate.noiseGateRange;

    if (squareGateRange)
        return squareGateRangeFromStored (range.minimum, range.maximum, range.get());

    return -range.getRealValue();
}

NoiseGateParams ChannelSyncTreeBridge::readNoiseGate() const
{
    const auto& g = effects.noiseGate;
    NoiseGateParams p;
    p.enabled = g.noiseGateOn.get();
    p.threshold = g.noiseGateThreshold.getRealValue();
    p.attack = g.noiseGateAttack.getRealValue();
    p.hold = g.noiseGateHold.getRealValue() / 1000.0f;
    p.release = g.noiseGateRelease.getRealValue() / 1000.0f;
    p.range = gateRangeToDevice();
    p.hysteresis = g.noiseGateHysteresis.getRealValue();
    return p;
}

ShimraExciterParams ChannelSyncTreeBridge::readExciter() const
{
    const auto& x = effects.exciter;
    ShimraExciterParams p;
    p.enabled = x.sonvarOn.get();
    p.harmonics = x.sonvarShimraMix.getRealValue();
    p.tune = x.sonvarShimraTune.getRealValue();
    return p;
}

GrundelParams ChannelSyncTreeBridge::readBassEnhancer() const
{
    const auto& x = effects.exciter;
    GrundelParams p;
    p.enabled = x.sonvarOn.get();
    p.drive = x.sonvarGrundelDrive.getRealValue();
    p.tune = x.sonvarGrundelTune.getRealValue();
    return p;
}

//==============================================================================
void ChannelSyncTreeBridge::syncPropertyChanged (SyncPropertyBase<float>& parameter)
{
    if (!active.get())
        return;

    auto& processing = record.processing;
    const auto& c = effects.compressor;
    const auto& g = effects.noiseGate;
    const auto& x = effects.exciter;
    const auto is = [&parameter] (const SyncPropertyBase<float>& view)
    { return &parameter == &view; };

    if (is (c.compressorThreshold) || is (c.compressorRatio) || is (c.compressorAttack) || is (c.compressorRelease) || is (c.compressorGain))
    {
        auto p = processing.compressor.get();
        const auto fresh = readCompressor();

        if (is (c.compressorThreshold))
            p.threshold = fresh.threshold;
        else if (is (c.compressorRatio))
            p.ratio = fresh.ratio;
        else if (is (c.compressorAttack))
            p.attack = fresh.attack;
        else if (is (c.compressorRelease))
            p.release = fresh.release;
        else
            p.gain = fresh.gain;

        processing.compressor = p;
    }
    else if (is (g.noiseGateThreshold) || is (g.noiseGateAttack) || is (g.noiseGateHold) || is (g.noiseGateRelease) || is (g.noiseGateRange) || is (g.noiseGateHysteresis))
    {
        auto p = processing.noiseGate.get();
        const auto fresh = readNoiseGate();

        if (is (g.noiseGateThreshold))
            p.threshold = fresh.threshold;
        else if (is (g.noiseGateAttack))
            p.attack = fresh.attack;
        else if (is (g.noiseGateHold))
            p.hold = fresh.hold;
        else if (is (g.noiseGateRelease))
            p.release = fresh.release;
        else if (is (g.noiseGateRange))
            p.range = fresh.range;
        else
            p.hysteresis = fresh.hysteresis;

        processing.noiseGate = p;
    }
    else if (is (x.sonvarShimraMix) || is (x.sonvarShimraTune))
    {
        auto p = processing.exciter.get();
        const auto fresh = readExciter();

        if (is (x.sonvarShimraMix))
            p.harmonics = fresh.harmonics;
        else
            p.tune = fresh.tune;

        processing.exciter = p;
    }
    else if (is (x.sonvarGrundelDrive) || is (x.sonvarGrundelTune))
    {
        auto p = processing.bassEnhancer.get();
        const auto fresh = readBassEnhancer();

        if (is (x.sonvarGrundelDrive))
            p.drive = fresh.drive;
        else
            p.tune = fresh.tune;

        processing.bassEnhancer = p;
    }
}

void ChannelSyncTreeBridge::syncPropertyChanged (SyncPropertyBase<bool>& view)
{
    if (!active.get())
        return;

    auto& processing = record.processing;

    if (&view == &effects.compressor.compressorOn)
    {
        auto p = processing.compressor.get();
        p.enabled = effects.compressor.compressorOn.get();
        processing.compressor = p;
    }
    else if (&view == &effects.noiseGate.noiseGateOn)
    {
        auto p = processing.noiseGate.get();
        p.enabled = effects.noiseGate.noiseGateOn.get();
        processing.noiseGate = p;
    }
    else if (&view == &effects.exciter.sonvarOn)
    {
        // One switch turns both the exciter and the bass enhancer on or off.
        const bool on = effects.exciter.sonvarOn.get();
        auto exciter = processing.exciter.get();
        exciter.enabled = on;
        processing.exciter = exciter;

        auto bass = processing.bassEnhancer.get();
        bass.enabled = on;
        processing.bassEnhancer = bass;
    }
}

//==============================================================================
void ChannelSyncTreeBridge::writeCompressor (const CompressorParams& p)
{
    auto& c = effects.compressor;
    writeSwitch (c.compressorOn, p.enabled);
    writeReal (c.compressorThreshold, p.threshold);
    writeReal (c.compressorRatio, p.ratio);
    writeReal (c.compressorAttack, p.attack);
    writeReal (c.compressorRelease, p.release);
    writeReal (c.compressorGain, p.gain);
}

void ChannelSyncTreeBridge::writeNoiseGate (const NoiseGateParams& p)
{
    auto& g = effects.noiseGate;
    writeSwitch (g.noiseGateOn, p.enabled);
    writeReal (g.noiseGateThreshold, p.threshold);
    writeReal (g.noiseGateAttack, p.attack);
    writeReal (g.noiseGateHold, p.hold * 1000.0f);
    writeReal (g.noiseGateRelease, p.release * 1000.0f);

    auto& range = g.noiseGateRange;

    if (p.range != -range.getRealValue())
    {
        const auto stored = squareGateRange ? squareGateRangeToStored (range.minimum, range.maximum, p.range)
                                            : range.toNormalised (-p.range);

        if (stored != range.get())
            range.setAsync (stored);
    }

    writeReal (g.noiseGateHysteresis, p.hysteresis);
}

void ChannelSyncTreeBridge::writeExciter (const ShimraExciterParams& p)
{
    auto& x = effects.exciter;
    writeSwitch (x.sonvarOn, p.enabled);
    writeReal (x.sonvarShimraTune, p.tune);
    writeReal (x.sonvarShimraMix, p.harmonics);
}

void ChannelSyncTreeBridge::writeBassEnhancer (const GrundelParams& p)
{
    auto& x = effects.exciter;
    writeSwitch (x.sonvarOn, p.enabled);
    writeReal (x.sonvarGrundelTune, p.tune);
    writeReal (x.sonvarGrundelDrive, p.drive);
}
