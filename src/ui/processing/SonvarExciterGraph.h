#pragma once

// The exciter and bass enhancer as a noisy line across the middle: the bass region on the
// left grows with the bass tune, the exciter region on the right with the exciter tune, each
// as tall as its amount and the input level. New noise is drawn only where something
// changed, so an amount change rescales the same shape. Rebuilt on input changes and on a
// resize. Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class SonvarExciterGraph : public juce::Component
{
public:
    /** Returns a uniform value from 0 to 1. */
    using RandomSource = std::function<float()>;

    explicit SonvarExciterGraph (juce::Colour curveColour);
    ~SonvarExciterGraph() override;

    Property_Base<bool> bassEnabled{false};
    Property_Base<float> bassAmount{0.0f};
    Property_Base<float> bassTune{0.0f};
    Property_Base<bool> exciterEnabled{false};
    Property_Base<float> exciterAmount{0.0f};
    Property_Base<float> exciterTune{0.0f};
    /** The signal's linear amplitude. */
    Property_Base<float> level{0.0f};

    const juce::Colour curveColour;

    /** Replaces the noise source (tests make it deterministic); null restores the default. */
    void setRandomSource (RandomSource source);

    const juce::Path& getCurve() const noexcept { return curve; }
    /** Returns the stored noise, one value per drawn point (at least 100). */
    const std::vector<float>& getNoise() const noexcept { return noise; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void rebuildCurve (bool keepNoise, bool keepExciterNoise, bool keepBassNoise);
    void levelChanged (float newLevel);

    juce::Path curve;
    std::vector<float> noise = std::vector<float> (100, 0.0f);
    float levelDb = -60.0f;
    RandomSource random;
    juce::Random defaultRandom;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SonvarExciterGraph)
};
