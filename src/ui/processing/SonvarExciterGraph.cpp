/*
 * Turns the exciter and bass settings into a stored path, which paint then strokes. Property
 * changes and resizes call rebuildCurve, whose flags say which noise values survive: an amount
 * change reuses them, a tune or on/off change redraws its own region, and a level change or resize
 * redraws both. The noise store lives between rebuilds, so a kept region holds its shape.
 */
#include "ui/processing/SonvarExciterGraph.h"

#include "ui/common/LevelScales.h"

#include <cmath>

SonvarExciterGraph::SonvarExciterGraph (juce::Colour colour)
    : curveColour (colour)
{
    // The noise source is set before the first rebuild can happen, as calling an empty
    // std::function throws.
    setRandomSource (nullptr);

    const auto rebuildWith = [this] (bool keepNoise, bool keepExciterNoise, bool keepBassNoise)
    {
        return [this, keepNoise, keepExciterNoise, keepBassNoise] (auto)
        { rebuildCurve (keepNoise, keepExciterNoise, keepBassNoise); };
    };
    connections.emplace_back (bassEnabled.changed.connect (rebuildWith (false, true, false)));
    connections.emplace_back (bassTune.changed.connect (rebuildWith (false, true, false)));
    connections.emplace_back (bassAmount.changed.connect (rebuildWith (true, true, false)));
    connections.emplace_back (exciterEnabled.changed.connect (rebuildWith (false, false, true)));
    connections.emplace_back (exciterTune.changed.connect (rebuildWith (false, false, true)));
    connections.emplace_back (exciterAmount.changed.connect (rebuildWith (true, false, true)));
    connections.emplace_back (level.changed.connect ([this] (float v)
                                                     { levelChanged (v); }));
}

SonvarExciterGraph::~SonvarExciterGraph() = default;

void SonvarExciterGraph::setRandomSource (RandomSource source)
{
    if (source != nullptr)
        random = std::move (source);
    else
        random = [this]
        { return (float)defaultRandom.nextInt (32768) / 32767.0f; };
}

void SonvarExciterGraph::resized()
{
    rebuildCurve (false, false, false);
}

void SonvarExciterGraph::levelChanged (float newLevel)
{
    const float previous = levelDb;
    levelDb = levelToDecibels (newLevel);
    // A smaller step stores the level without redrawing; the next rebuild picks it up.
    if (std::abs (levelDb - previous) >= 0.1f)
        rebuildCurve (false, false, false);
}

void SonvarExciterGraph::rebuildCurve (bool keepNoise, bool keepExciterNoise, bool keepBassNoise)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();

    juce::Path line;
    line.startNewSubPath (0.0f, h / 2.0f);

    // At width 300 the bass region ends at 10 for tune 0 and at 130 for tune 1. The exciter region
    // starts at 170 for tune 0 and at 290 for tune 1, so it narrows as its tune rises.
    const float lowEnd = 0.4f * w * bassTune.get() + 10.0f;
    const float highStart = w - 10.0f - 0.4f * w * (1.0f - exciterTune.get());
    const float a = h / 3.0f;
    // -60 dB gives the floor of 0.25, -27 dB gives 0.5 and +6 dB gives 1.
    const float scale = juce::jlimit (0.25f, 1.0f, (levelDb + 60.0f) / 66.0f);

    // One noise value per point: a wider graph needs a larger store.
    const size_t points = (size_t)juce::jmax (0, getWidth()) / 10 + 1;
    if (noise.size() < points)
        noise.resize (points, 0.0f);

    size_t i = 0;
    for (int xi = 0; xi <= getWidth(); xi += 10, ++i)
    {
        const float x = (float)xi;
        const bool inLow = bassEnabled.get() && x < lowEnd;
        const bool inHigh = exciterEnabled.get() && x > highStart;
        float n = (inLow || inHigh) ? noise[i] : 0.0f;
        if (!keepNoise && ((inLow && !keepBassNoise) || (inHigh && !keepExciterNoise)))
            n = random();
        noise[i] = n;
        const float amplitude = inLow ? a * bassAmount.get() : (inHigh ? a * exciterAmount.get() : a);
        // With noise and amounts from 0 to 1, the line rises from the middle to at most h / 6 from
        // the top.
        line.lineTo (x, h / 2.0f - amplitude * n * scale);
    }

    curve = line.createPathWithRoundedCorners (6.0f);
    repaint();
}

void SonvarExciterGraph::paint (juce::Graphics& g)
{
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
