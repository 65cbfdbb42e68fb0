#include "ui/processing/CompressorGraph.h"
#include "ui/processing/DeesserGraph.h"
#include "ui/processing/EqGraph.h"
#include "ui/processing/HighPassGraph.h"
#include "ui/processing/NoiseGateGraph.h"
#include "ui/processing/PanningGraph.h"
#include "ui/processing/SonvarExciterGraph.h"

#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
const juce::Colour graphCurve (0xffbdff00u);
const juce::Colour graphClear (0x00000000u);

#define EXPECT_GRAPH_PIXEL(image, x, y, colour)                                      \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour, 24))                   \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)

/** A second-order section worked out in double precision from the Audio EQ Cookbook, to
    check the graphs' single-precision model against. */
struct ReferenceBiquad
{
    double b0, b1, b2, a0, a1, a2;

    static ReferenceBiquad peaking (double f, double gainDb, double q)
    {
        const double w0 = 2.0 * M_PI * f / 48000.0, a = std::pow (10.0, gainDb / 40.0), alpha = std::sin (w0) / (2.0 * q);
        return {1.0 + alpha * a, -2.0 * std::cos (w0), 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * std::cos (w0), 1.0 - alpha / a};
    }

    static ReferenceBiquad highPass (double f, double q)
    {
        const double w0 = 2.0 * M_PI * f / 48000.0, alpha = std::sin (w0) / (2.0 * q), c = std::cos (w0);
        return {(1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha};
    }

    /** Returns the response in decibels at f. */
    double decibelsAt (double f) const
    {
        const auto zInv = std::polar (1.0, -2.0 * M_PI * f / 48000.0);
        const auto h = (b0 + b1 * zInv + b2 * zInv * zInv) / (a0 + a1 * zInv + a2 * zInv * zInv);
        return 20.0 * std::log10 (std::abs (h));
    }
};

/** The graphs' frequency axis, worked out independently. */
double referenceX (double f, double width)
{
    return width * std::log (f / 20.0) / std::log (1100.0);
}
} // namespace

//==============================================================================
// Equaliser: summed bands, dots on the curve, coefficients only on parameter changes.

TEST (EqGraphResponse, AFullBoostTouchesTheTopEdgeWithItsDotOnTheCurve)
{
    EqGraph graph (graphCurve);
    graph.setSize (700, 205);
    graph.midFrequency.set (1000.0f);
    graph.midQ.set (1.0f);
    graph.midGain.set (12.0f);
    graph.midEnabled.set (true);
    graph.lowGain.set (-12.0f); // disabled bands count for nothing
    graph.lowFrequency.set (100.0f);
    graph.lowQ.set (0.5f);

    const auto reference = ReferenceBiquad::peaking (1000.0, 12.0, 1.0);
    for (double f : {50.0, 300.0, 1000.0, 2500.0, 12000.0})
        EXPECT_NEAR (20.0 * std::log10 (graph.responseAt ((float)f)), reference.decibelsAt (f), 0.02) << f << " Hz";
    EXPECT_NEAR (graph.decibelsToY (20.0f * std::log10 (graph.responseAt (1000.0f))), 0.0f, 0.1f);

    const auto image = renderComponent (graph);
    KeepRenderOnFailure keep (image);
    const int peakX = (int)std::round (referenceX (1000.0, 700.0));
    EXPECT_GRAPH_PIXEL (image, peakX, 1, graphCurve);
    EXPECT_GRAPH_PIXEL (image, peakX, 6, graphCurve);     // the dot, 15 across, centred on the top edge
    EXPECT_GRAPH_PIXEL (image, peakX - 6, 3, graphCurve); // its left side, beside the narrow peak
    EXPECT_GRAPH_PIXEL (image, 5, 102, graphCurve);       // flat far from the band
}

TEST (EqGraphResponse, NoEnabledBandDrawsAFlatMiddleLineWithoutDots)
{
    EqGraph graph (graphCurve);
    graph.setSize (700, 205);
    graph.lowFrequency.set (100.0f);
    graph.lowQ.set (0.3f);
    graph.lowGain.set (12.0f);
    graph.highFrequency.set (10000.0f);
    graph.highQ.set (0.3f);
    graph.highGain.set (-12.0f);

    EXPECT_EQ (graph.responseAt (100.0f), 1.0f);
    const auto image = renderComponent (graph);
    KeepRenderOnFailure keep (image);
    for (int x : {3, 100, 350, 600, 696})
    {
        EXPECT_GRAPH_PIXEL (image, x, 102, graphCurve);
        EXPECT_GRAPH_PIXEL (image, x, 92, graphClear);
        EXPECT_GRAPH_PIXEL (image, x, 112, graphClear);
    }
}

TEST (EqGraphResponse, BandSwitchesRepaintOnlyWhileParametersRecomputeAllBands)
{
    EqGraph graph (graphCurve);
    graph.lowFrequency.set (100.0f);
    graph.lowQ.set (0.3f);
    graph.highFrequency.set (10000.0f);
    graph.highQ.set (0.3f);
    const int before = graph.getCoefficientUpdateCount();

    graph.lowEnabled.set (true);
    graph.highEnabled.set (true);
    graph.lowEnabled.set (false);
    EXPECT_EQ (graph.getCoefficientUpdateCount(), before);

    const auto highBefore = graph.getCoefficients (2);
    graph.highGain.set (6.0f);
    EXPECT_EQ (graph.getCoefficientUpdateCount(), before + 1);
    EXPECT_NE (graph.getCoefficients (2).b0, highBefore.b0);
    // Every band is recomputed: the low band's match its own parameters.
    const auto low = makePeakingCoefficients (100.0f, 0.0f, 0.3f);
    EXPECT_FLOAT_EQ (graph.getCoefficients (0).a1, low.a1);
}

//==============================================================================
// High-pass: the slope raises one section's response to slope / 6.

TEST (HighPassGraphResponse, TheSlopeMultipliesTheAttenuation)
{
    HighPassGraph graph (graphCurve);
    graph.frequency.set (100.0f);
    const auto reference = ReferenceBiquad::highPass (100.0, 0.7071);

    for (double f : {20.0, 40.0, 70.0, 100.0, 150.0})
    {
        graph.slope.set (6.0f);
        const float plain = graph.responseDecibelsAt ((float)f);
        EXPECT_NEAR (plain, reference.decibelsAt (f), 0.1) << f; // single precision near z = 1
        graph.slope.set (24.0f);
        // Below 10^-5 (-100 dB) the response is shown as -100 dB.
        EXPECT_NEAR (graph.responseDecibelsAt ((float)f), juce::jmax (4.0 * plain, -100.0), 0.05) << f;
        graph.slope.set (12.0f);
        EXPECT_NEAR (graph.responseDecibelsAt ((float)f), 2.0 * plain, 0.05) << f;
    }

    // Only the frequency recomputes coefficients.
    const int before = graph.getCoefficientUpdateCount();
    graph.slope.set (18.0f);
    EXPECT_EQ (graph.getCoefficientUpdateCount(), before);
    graph.frequency.set (120.0f);
    EXPECT_EQ (graph.getCoefficientUpdateCount(), before + 1);
}

TEST (HighPassGraphResponse, TheCurveFallsToTheBottomBelowTheCutOff)
{
    HighPassGraph graph (graphCurve);
    graph.setSize (196, 205);
    graph.frequency.set (200.0f);
    graph.slope.set (24.0f);
    const auto image = renderComponent (graph);
    KeepRenderOnFailure keep (image);
    EXPECT_GRAPH_PIXEL (image, 180, 102, graphCurve); // 0 dB far above the cut-off
    EXPECT_GRAPH_PIXEL (image, 3, 203, graphCurve);   // more than 60 dB down at 20 Hz
}

//==============================================================================
// De-esser: a notch as deep as the ratio below a flat line.

TEST (DeesserGraphResponse, RatioTenAtFiveKilohertzDipsFiveTwelfthsOfTheHeight)
{
    DeesserGraph graph (graphCurve);
    graph.setSize (196, 205);
    graph.threshold.set (-20.0f);
    graph.ratio.set (10.0f);
    graph.frequency.set (5000.0f);
    graph.enabled.set (true);

    const auto start = graph.getCurve().getPointAlongPath (0.0f);
    const auto reference = ReferenceBiquad::peaking (5000.0, -10.0, 1.7);
    const float flatY = 205.0f - 205.0f * (12.0f + (float)reference.decibelsAt (20.0)) / 24.0f;
    EXPECT_NEAR (graph.getLevelDot().y - start.y, 205.0f * 5.0f / 12.0f, 0.2f);
    EXPECT_NEAR (start.y, flatY - (102.0f - ((68.0f - 20.0f) / 60.0f * 40.0f + (137 / 2 - 10))), 0.2f);
    EXPECT_NEAR (graph.getLevelDot().x, referenceX (5000.0, 196.0), 0.01);

    const auto image = renderComponent (graph);
    KeepRenderOnFailure keep (image);
    const auto dot = graph.getLevelDot().toInt();
    EXPECT_GRAPH_PIXEL (image, dot.x, dot.y, graphCurve);
}

TEST (DeesserGraphResponse, ADisabledGraphKeepsItsCurveUntilEnabled)
{
    DeesserGraph graph (graphCurve);
    graph.frequency.set (5000.0f);
    graph.ratio.set (10.0f);
    graph.enabled.set (true);
    EXPECT_TRUE (graph.getCurve().isEmpty()); // no size yet
    graph.setSize (196, 205);                 // a size builds the curve
    const auto dot = graph.getLevelDot();
    EXPECT_FALSE (graph.getCurve().isEmpty());

    graph.enabled.set (false);
    graph.frequency.set (2000.0f);
    EXPECT_EQ (graph.getLevelDot(), dot);
    graph.enabled.set (true);
    EXPECT_NEAR (graph.getLevelDot().x, referenceX (2000.0, 196.0), 0.01);
}

//==============================================================================
// Compressor: transfer curve and the level dot.

TEST (CompressorGraphCurve, TheLevelDotSitsOnTheCurveAtTheHighestMatchingInput)
{
    CompressorGraph graph (graphCurve);
    graph.setSize (196, 205);
    graph.threshold.set (-20.0f);
    graph.gain.set (0.0f);
    graph.ratio.set (4.0f);
    graph.level.set (0.1f);

    // Input -12 dB gives -18 dB out, the last within 2 dB of the -20 dB level.
    const juce::Point<float> sample (graph.dbToX (-12.0f), graph.dbToY (-18.0f));
    juce::Point<float> nearest;
    graph.getCurve().getNearestPoint (sample, nearest, {}, 0.6f);
    EXPECT_LT (graph.getLevelDot().getDistanceFrom (nearest), 0.01f);
    EXPECT_LT (graph.getLevelDot().getDistanceFrom (sample), 4.0f);

    // Identity below the threshold, a quarter as steep above it.
    juce::Point<float> onCurve;
    graph.getCurve().getNearestPoint ({graph.dbToX (-50.0f), graph.dbToY (-50.0f)}, onCurve, {}, 0.6f);
    EXPECT_LT (onCurve.getDistanceFrom ({graph.dbToX (-50.0f), graph.dbToY (-50.0f)}), 0.5f);
    graph.getCurve().getNearestPoint ({graph.dbToX (6.0f), graph.dbToY (-13.5f)}, onCurve, {}, 0.6f);
    EXPECT_LT (onCurve.getDistanceFrom ({graph.dbToX (6.0f), graph.dbToY (-13.5f)}), 0.5f);
}

TEST (CompressorGraphCurve, RatioZeroDrawsNoCurveAndAHiddenLevelDrawsNoDot)
{
    CompressorGraph graph (graphCurve);
    graph.setSize (196, 205);
    graph.ratio.set (4.0f);
    EXPECT_FALSE (graph.getCurve().isEmpty());
    graph.ratio.set (0.0f);
    EXPECT_TRUE (graph.getCurve().isEmpty());

    CompressorGraph quiet (graphCurve);
    quiet.showLevel = false;
    quiet.setSize (196, 205);
    quiet.threshold.set (-20.0f);
    quiet.ratio.set (4.0f);
    const auto image = renderComponent (quiet);
    KeepRenderOnFailure keep (image);
    // Silence would put the dot on the first point, (10, 195).
    EXPECT_GRAPH_PIXEL (image, 10, 186, graphClear);
}

//==============================================================================
// Noise gate: trace length, tick rate, open and close decisions.

TEST (NoiseGateGraphTrace, ItsTraceSpansFiveSecondsOfItsWidth)
{
    NoiseGateGraph graph (graphCurve);
    graph.setSize (196, 205);
    graph.running.set (true);
    EXPECT_EQ (graph.getHistory().size(), 65u);
    EXPECT_EQ (graph.getTimerInterval(), 76);
    graph.running.set (false);
    EXPECT_FALSE (graph.isTimerRunning());

    NoiseGateGraph narrow (graphCurve);
    narrow.setSize (2, 205);
    narrow.running.set (true);
    EXPECT_TRUE (narrow.getHistory().empty());
    EXPECT_FALSE (narrow.isTimerRunning());
    narrow.timerCallback(); // nothing to move
    EXPECT_TRUE (narrow.getHistory().empty());

    // Started before it had a size, it starts again with the size.
    NoiseGateGraph unsized (graphCurve);
    unsized.running.set (true);
    unsized.setSize (196, 205);
    EXPECT_EQ (unsized.getHistory().size(), 65u);
    EXPECT_TRUE (unsized.isTimerRunning());
}

TEST (NoiseGateGraphTrace, OpensAboveTheThresholdLineAndClosesBelowTheHysteresisLine)
{
    NoiseGateGraph graph (graphCurve);
    graph.setSize (196, 205);
    graph.threshold.set (-30.0f);
    graph.hysteresis.set (0.2f); // closes 6 dB lower
    graph.running.set (true);
    EXPECT_NEAR (graph.getThresholdY(), 205.0f / 70.0f * 36.0f, 1e-3);
    EXPECT_NEAR (graph.getHysteresisY(), 205.0f / 70.0f * 42.0f, 1e-3);

    const struct
    {
        float levelDb;
        bool open;
    } steps[] = {{-40.0f, false}, {-20.0f, true}, {-33.0f, true}, {-40.0f, false}, {-33.0f, false}, {-25.0f, true}};
    for (const auto& step : steps)
    {
        graph.level.set (std::pow (10.0f, step.levelDb / 20.0f));
        graph.timerCallback();
        EXPECT_EQ (graph.getHistory().back().open, step.open) << step.levelDb;
        EXPECT_NEAR (graph.getHistory().back().y, 205.0f - 205.0f * (step.levelDb + 60.0f) / 66.0f, 0.01f);
        EXPECT_EQ (graph.getHistory().size(), 65u);
    }

    // Threshold changes move the lines only while running.
    graph.running.set (false);
    graph.threshold.set (-10.0f);
    EXPECT_NEAR (graph.getThresholdY(), 205.0f / 70.0f * 36.0f, 1e-3);
    graph.running.set (true);
    EXPECT_NEAR (graph.getThresholdY(), 205.0f / 70.0f * 16.0f, 1e-3);
}

TEST (NoiseGateGraphTrace, OpenRunsAreDrawnInTheCurveColourAndClosedOnesWhite)
{
    NoiseGateGraph graph (graphCurve);
    graph.setSize (196, 205);
    graph.threshold.set (-30.0f);
    graph.running.set (true);
    graph.level.set (0.1f); // -20 dB: open, y = 80.8
    for (int i = 0; i < 10; ++i)
        graph.timerCallback();
    graph.running.set (false);

    const auto image = renderComponent (graph);
    KeepRenderOnFailure keep (image);
    EXPECT_GRAPH_PIXEL (image, 180, 81, graphCurve);
    EXPECT_GRAPH_PIXEL (image, 60, 203, juce::Colours::white);
}

//==============================================================================
// Exciter: flat outside its regions, noisy within them.

TEST (SonvarExciterGraphLine, FlatWithoutRegionsAndNoisyInTheBassRegion)
{
    SonvarExciterGraph graph (graphCurve);
    graph.setRandomSource ([]
                           { return 1.0f; });
    graph.setSize (200, 90);
    graph.level.set (0.001f); // quiet, yet a quarter of the amplitude stays
    graph.level.set (2.0f);   // +6 dB: the full amplitude
    EXPECT_LT (graph.getCurve().getBounds().getHeight(), 0.5f);
    EXPECT_NEAR (graph.getCurve().getBounds().getY(), 45.0f, 0.01f);

    graph.bassTune.set (1.0f);
    graph.bassAmount.set (1.0f);
    graph.bassEnabled.set (true);

    // The region ends 40 % of the width plus 10 px in: points up to x 80 lie a third up.
    const auto image = renderComponent (graph);
    KeepRenderOnFailure keep (image);
    EXPECT_GRAPH_PIXEL (image, 40, 15, graphCurve);
    EXPECT_GRAPH_PIXEL (image, 40, 45, graphClear);
    EXPECT_GRAPH_PIXEL (image, 150, 45, graphCurve);
    EXPECT_GRAPH_PIXEL (image, 150, 15, graphClear);

    // An amount change rescales the same noise: the source now gives 0, yet the shape stays.
    graph.setRandomSource ([]
                           { return 0.0f; });
    graph.bassAmount.set (0.5f);
    const auto half = renderComponent (graph);
    KeepRenderOnFailure keepHalf (half, "half");
    EXPECT_GRAPH_PIXEL (half, 40, 30, graphCurve);
}

TEST (SonvarExciterGraphLine, TheNoiseStoreGrowsWithTheWidth)
{
    SonvarExciterGraph graph (graphCurve);
    EXPECT_EQ (graph.getNoise().size(), 100u);
    graph.setSize (1500, 90);
    graph.exciterEnabled.set (true);
    EXPECT_GE (graph.getNoise().size(), 151u);
}

//==============================================================================
// Pan bars.

TEST (PanningGraphBars, BarsGrowFromTheCentreMark)
{
    PanningGraph graph (graphCurve);
    graph.setSize (226, 130); // inner 196 by 100: halves of 97 px either side of the centre
    const juce::Colour mark (0xff414141u);

    graph.pan.set (0.0f);
    EXPECT_EQ (graph.getPanPercentage(), -100);
    graph.pan.set (0.5f);
    auto image = renderComponent (graph);
    {
        KeepRenderOnFailure keep (image, "centre");
        EXPECT_EQ (graph.getPanPercentage(), 0);
        EXPECT_GRAPH_PIXEL (image, 112, 60, mark);
        EXPECT_GRAPH_PIXEL (image, 150, 60, graphClear);
        EXPECT_GRAPH_PIXEL (image, 60, 60, graphClear);
    }

    graph.pan.set (1.0f);
    image = renderComponent (graph);
    {
        KeepRenderOnFailure keep (image, "right");
        EXPECT_EQ (graph.getPanPercentage(), 100);
        EXPECT_GRAPH_PIXEL (image, 114, 60, graphCurve);
        EXPECT_GRAPH_PIXEL (image, 210, 60, graphCurve);
        EXPECT_GRAPH_PIXEL (image, 211, 60, graphClear);
        EXPECT_GRAPH_PIXEL (image, 114, 46, graphClear); // bar from y 47, 35 high
        EXPECT_GRAPH_PIXEL (image, 60, 60, graphClear);
    }

    graph.stereo.set (true);
    graph.left.set (0.0f);
    graph.right.set (0.75f);
    image = renderComponent (graph);
    KeepRenderOnFailure keep (image, "stereo");
    EXPECT_EQ (graph.getRightPercentage(), 50);
    EXPECT_GRAPH_PIXEL (image, 15, 40, graphCurve);  // left bar: 30..65, all the way left
    EXPECT_GRAPH_PIXEL (image, 150, 80, graphCurve); // right bar: 65..100, half way right
    EXPECT_GRAPH_PIXEL (image, 170, 80, graphClear);
    EXPECT_GRAPH_PIXEL (image, 210, 40, graphClear); // pan is ignored
}
