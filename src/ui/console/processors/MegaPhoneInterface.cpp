/*
 * Edits the distortion record of the selected pad as a switch and a ten-position rotary. Clicks
 * and turns are written to the record, and the lamp and knob are set from its change notices, so a
 * change made elsewhere takes the same path. Each handler asks for the current parameters first
 * and does nothing when there are none. Layout works out the gradient, dots and boxes once per
 * size, and painting only draws what layout stored.
 */
#include "ui/console/processors/MegaPhoneInterface.h"

#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"
#include "ui/console/processors/EffectArtwork.h"

#include <cmath>

namespace
{
constexpr float megaphonePi = juce::MathConstants<float>::pi;
// Angles run clockwise from the top: 225 degrees is lower left and 495 is lower right, a sweep of
// 270. Ten steps leave nine gaps of 30 degrees. The rotary and the printed scale share these
// limits, so changing them moves both together.
constexpr float arcStart = 1.25f * megaphonePi, arcEnd = 2.75f * megaphonePi;
} // namespace

// ---- PowerButton ---------------------------------------------------------------------------

void MegaPhoneInterface::PowerButton::resized()
{
    // The face sits 5 px above the bottom edge and the lamp 5 px below the top. At 65 x 65, a is
    // 55 and d is 35, giving a face at (15, 25) and a 7 px lamp at (29, 5). In a low button the
    // face flattens first and the lamp gets what is left, down to nothing; the clamp on a stops
    // negative heights.
    const auto w = (float)getWidth(), h = (float)getHeight();
    const float a = juce::jmax (h - 10.0f, 0.0f);
    const float d = juce::jmin (a, 35.0f);
    face = {(w - 35.0f) / 2.0f, a + 5.0f - d, 35.0f, d};
    lamp = {(w - 7.0f) / 2.0f, 5.0f, 7.0f, juce::jmin (a - d, 7.0f)};
}

void MegaPhoneInterface::PowerButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    auto centreColour = AppColours::get (228);
    if (shouldDrawButtonAsDown)
        centreColour = ColourShading::scaled (centreColour, ColourShading::pressed);
    const auto c = face.getCentre();
    g.setGradientFill (juce::ColourGradient (centreColour, c, AppColours::get (0), {face.getRight(), c.y}, true));
    g.fillEllipse (face);

    if (isOn())
    {
        // The glow is drawn before the lamp so that the lamp covers its middle. Its radius of 4
        // fits in the 5 px left above the lamp.
        juce::Path lampShape;
        lampShape.addEllipse (lamp);
        juce::DropShadow (AppColours::get (230).withAlpha ((juce::uint8)0xcc), 4, {}).drawForPath (g, lampShape);
    }

    g.setColour (AppColours::get (isOn() ? 230 : 229));
    g.fillEllipse (lamp);
}

// ---- MegaPhoneInterface --------------------------------------------------------------------

MegaPhoneInterface::MegaPhoneInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : VoiceEffectEditor (tree, selectedPad, pads)
    , picture (EffectArtwork::make (EffectArtwork::megaphonePicture))
    , titleArt (EffectArtwork::make (EffectArtwork::megaphoneTitle))
{
    setUpEffectLabel (*this, powerTitle, juce::translate ("POWER"), 14.5f, 1, AppColours::get (64), false);
    setUpEffectLabel (*this, intensityTitle, juce::translate ("INTENSITY"), 14.5f, 1, AppColours::get (227), false);
    // The interval of 1/9 gives ten stops from 0 to 1, one for each number of the scale; it has to
    // change together with `steps`.
    setUpEffectRotary (*this, intensity, look, arcStart, arcEnd, 0.0, 1.0, 1.0 / 9.0, juce::translate ("Intensity"), *this);

    for (int i = 0; i < steps; ++i)
        setUpEffectLabel (*this, scale[(size_t)i], juce::String (i + 1), 13.5f, 1, AppColours::get (227), false);

    powerButton.addListener (this);
    addAndMakeVisible (powerButton);
    // Runs last, when the rotary, labels and button are ready to show a value.
    startFollowing();
}

MegaPhoneInterface::~MegaPhoneInterface()
{
    // `look` is declared after `intensity` and so is destroyed before it; the slider must let go
    // of it here.
    intensity.setLookAndFeel (nullptr);
}

void MegaPhoneInterface::attachSet (PadSet& set)
{
    listenTo ({&set.distortion.distortionOn}, {&set.distortion.distortionIntensity});
}

int MegaPhoneInterface::getShownStep() const
{
    // Rounding absorbs the error of ninths held in floating point: 4/9 times 9 gives about 4, so
    // step 5.
    return (int)std::lround (intensity.getValue() * 9.0) + 1;
}

void MegaPhoneInterface::buttonClicked (juce::Button* button)
{
    // Toggles the record and not the button; the lamp follows in syncPropertyChanged.
    if (auto* set = getParameters(); set != nullptr && button == &powerButton)
        set->distortion.distortionOn.toggle();
}

void MegaPhoneInterface::sliderValueChanged (juce::Slider* slider)
{
    if (auto* set = getParameters(); set != nullptr && slider == &intensity)
        set->distortion.distortionIntensity.setAsync ((float)slider->getValue());
}

void MegaPhoneInterface::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // The address check ignores a notice from any property other than the current set's switch.
    if (auto* set = getParameters(); set != nullptr && &property == &set->distortion.distortionOn)
    {
        powerButton.setOn (property.get());
        repaint();
    }
}

void MegaPhoneInterface::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    if (auto* set = getParameters(); set != nullptr && &property == &set->distortion.distortionIntensity)
        showOnRotary (intensity, property.get());
}

void MegaPhoneInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    background = juce::ColourGradient::vertical (juce::Colour (0xffc09d43), 0.0f, juce::Colour (0xffd17e31), (float)H);
    background.addColour (0.15, juce::Colour (0xffb48221));
    background.addColour (0.88, juce::Colour (0xffb57a22));

    // Width is shared out from the right: up to 188 px for the power column, then up to 190 for
    // the knob strip, and the artwork is centred in the rest. At a width of 800 the strip spans
    // 422 to 612 and the picture centres near 211.
    const int P = juce::jmin (W, 188);
    const int px = W - P + P / 2;
    powerButton.setBounds (juce::Rectangle<int> (65, 65).withCentre ({px, H / 2 + 20}));
    const auto powerSize = getFittedLabelSize (powerTitle, 4, 0);
    powerTitle.setBounds (powerSize.withCentre ({px, H / 2 - 60}));

    const int K = juce::jmin (W - P, 190);
    knobArea = {W - P - K, 0, K, H};
    const auto k = knobArea.getCentre();
    intensity.setBounds (juce::Rectangle<int> (79, 79).withCentre ({k.x, k.y + 20}));
    const auto intensitySize = getFittedLabelSize (intensityTitle, 4, 4);
    intensityTitle.setBounds (intensitySize.withCentre ({k.x, k.y - 60}));

    const auto c = intensity.getBounds().getCentre().toFloat();
    const float t = c.y - (float)intensity.getHeight() / 2.0f;
    for (int i = 0; i < steps; ++i)
    {
        const float angle = juce::radiansToDegrees (arcStart + (float)i * (arcEnd - arcStart) / 9.0f);
        const auto dot = turnedAbout ({c.x, t - 7.0f}, c, angle);
        // Layout runs again on each resize, so the old dot must go or the path would collect
        // ellipses.
        dots[(size_t)i].clear();
        // Whole-pixel positions give every dot the same crisp edges.
        dots[(size_t)i].addEllipse ((float)((int)dot.x - 2), (float)((int)dot.y - 2), 5.0f, 5.0f);
        const auto at = turnedAbout ({c.x, t - 19.0f}, c, angle);
        auto& label = scale[(size_t)i];
        const auto font = label.getFont();
        // Twice the text's size leaves room around the number, which stays centred on its point of
        // the arc.
        label.setBounds (juce::Rectangle<int> (2 * (int)std::ceil (font.getStringWidthFloat (label.getText())), 2 * (int)font.getHeight())
                             .withCentre (at.toInt()));
    }

    const int L = knobArea.getX();
    pictureBox = {L / 2 - 64, H / 2 - 67, 129, 94};
    titleBox = {L / 2 - 96, H / 2 + 33, 193, 35};
}

void MegaPhoneInterface::paint (juce::Graphics& g)
{
    g.setGradientFill (background);
    g.fillAll();

    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (1), (float)knobArea.getY(), AppColours::get (226), (float)knobArea.getBottom()));
    g.fillRect (knobArea);

    g.setColour (AppColours::get (227));
    for (const auto& d : dots)
        g.fillPath (d);

    // Either drawing may be null, in which case its box stays empty.
    if (picture != nullptr)
        picture->drawWithin (g, pictureBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (titleArt != nullptr)
        titleArt->drawWithin (g, titleBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
