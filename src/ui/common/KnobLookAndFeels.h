#pragma once

// The look-and-feels of the rotary controls in the console's processing and voice-effect
// editors. The editor that owns the controls creates one, keeps it for its own lifetime
// and sets it on its sliders. Each draws only the rotary slider (ASLookAndFeel also picks
// the text-button font); everything else is LookAndFeel_V4's default dark scheme.
// Message thread only, like all painting.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The square a knob is drawn in: the largest square centred in the slider's knob bounds. */
struct KnobSquare
{
    juce::Rectangle<float> area;
    juce::Point<float> centre;
};

/** Returns the centred square of side min (width, height) within the given bounds. */
KnobSquare getKnobSquare (int x, int y, int width, int height) noexcept;

/** Returns the knob angle (radians, clockwise from twelve o'clock) of a proportional slider
    position between the rotary start and end angles. */
float getKnobAngle (float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle) noexcept;

/** Rotates `g` by `angle` about `pivot` for everything drawn after it; the caller saves the
    graphics state when later drawing must not turn. */
void rotateKnobGraphics (juce::Graphics& g, float angle, juce::Point<float> pivot);

/** Rotates `g` by `angle` about `pivot`, then draws `image` fitted into `target`, centred with
    its aspect ratio kept. The rotation stays on `g`; a null image draws nothing. */
void drawRotatedKnobImage (juce::Graphics& g, const juce::Drawable* image, float angle, juce::Point<float> pivot, juce::Rectangle<float> target);

/** Draws a knob that is only its image, turned by `angle` in the centred square of the
    bounds (a null image draws nothing); the graphics state is restored afterwards. */
void drawImageOnlyKnob (juce::Graphics& g, const juce::Drawable* image, int x, int y, int width, int height, float angle);

/** Returns the robot knob's angle snapped to its three positions: start for angles from the
    start up to the first quarter point, the middle up to the third quarter point, the end up
    to the end angle itself; angles outside the range come back unchanged. */
float snapRobotAngle (float angle, float rotaryStartAngle, float rotaryEndAngle) noexcept;

/** Black disc, lime value ring and a turning knob face: the master processor's controls. */
class MasterProcessorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MasterProcessorLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** Returns a new MasterProcessorLookAndFeel, owned by the caller. */
std::unique_ptr<MasterProcessorLookAndFeel> makeMasterProcessorLookAndFeel();

/** Nineteen yellow scale marks round a smaller turning knob: the echo effects' controls. */
class EchoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    EchoLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** Returns a new EchoLookAndFeel, owned by the caller. */
std::unique_ptr<EchoLookAndFeel> makeEchoLookAndFeel();

/** A turning knob in one of three sizes with a white indicator line: the reverb controls. */
class ReverbLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** `knobSize` 0 is the small knob, 1 and 2 the large one with a longer, thicker line. */
    explicit ReverbLookAndFeel (int knobSize);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    int knobSize;
    std::unique_ptr<juce::Drawable> knobImage;
};

/** A turning knob image only: the pitch-shift effect's controls. */
class PitchShiftLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PitchShiftLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** A turning knob image only: the megaphone effect's controls. */
class MegaPhoneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MegaPhoneLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** A fixed metal plate with a red pointer and a cap that snap to three positions: the robot
    effect's controls. */
class RobotLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RobotLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> plateImage;
    std::unique_ptr<juce::Drawable> capImage;
};

/** A drawn knob with a drop shadow, a coloured value ring and a shaded cap, and the font of
    text buttons: the Depth, Sparkle and Punch controls. */
class ASLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ASLookAndFeel();

    /** Returns the regular application font at `buttonFontPoints`; the height is not used. */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** Shows or hides the value ring; the owner repaints. */
    void setArcVisible (bool shouldBeVisible) noexcept { arcVisible = shouldBeVisible; }

private:
    /** A blurred shadow rendered once and drawn again while its shape and placement last. */
    struct CachedShadow
    {
        juce::String key;
        juce::Image image;
        juce::Point<int> origin;
    };

    /** Draws the shadow of `shape` through the cache: blurring is most of a knob's cost, and
        the body's shadow never changes while a ring's changes only with the value. */
    void drawCachedShadow (juce::Graphics&, std::vector<CachedShadow>& cache, size_t capacity, juce::Colour, int radius, juce::Point<int> offset, const juce::Path& shape);

    float buttonFontPoints = 22.0f;
    bool arcVisible = true;
    juce::Colour arcColour;
    std::vector<CachedShadow> bodyShadows, ringGlows;
};
