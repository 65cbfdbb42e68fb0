/*
 * Builds, lays out and paints an echo editor whose controls stand for the fields of one bound echo
 * block. A user's turn or click goes into the block's properties, and property changes come back
 * through syncPropertyChanged() to the rotaries and the switch; propertyOf() pairs rotary and
 * property for both directions. The shared base does the construction and drawing, while the two
 * variants at the end supply the filter descriptions, bind a block and start following. While no
 * block is bound, clicks, turns and property changes have no effect.
 */
#include "ui/console/processors/EchoEditor.h"

#include "ui/common/AppColours.h"
#include "ui/console/processors/EffectArtwork.h"

namespace
{
constexpr float echoPi = juce::MathConstants<float>::pi;
// Serves as both width and height of the three large knobs, so a column exactly fits its knob.
constexpr int echoKnobColumn = 117;
constexpr int echoCutKnob = 57;

} // namespace

// ---- PowerSwitch ---------------------------------------------------------------------------

EchoEditor::PowerSwitch::PowerSwitch()
    : base (EffectArtwork::make (EffectArtwork::switchBase))
    , leverOn (EffectArtwork::make (EffectArtwork::echoLeverOn))
    , leverOff (EffectArtwork::make (EffectArtwork::echoLeverOff))
{
    for (auto* label : {&onLabel, &offLabel})
        setUpEffectLabel (*this, *label, juce::translate (label == &onLabel ? "ON" : "OFF"), 15.0f, 0, AppColours::get (247), false);
}

void EchoEditor::PowerSwitch::stateShown()
{
    repaint();
}

// In the 40 x 105 bounds the editor gives it, the captions take 12 px each, middle is 81 px high
// from y = 12, and the lever areas are 35 px high from y = 17 and y = 52. The jmin() calls keep
// the captions from overlapping when the switch is under 24 px high.
void EchoEditor::PowerSwitch::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, 12);
    const int bottom = juce::jmin (h - top, 12);
    onLabel.setBounds (0, 0, w, top);
    offLabel.setBounds (0, h - bottom, w, bottom);
    middle = {0, top, w, h - top - bottom};
    const int half = middle.getHeight() / 2;
    upperHalf = {0, middle.getY() + 5, w, half - 5};
    lowerHalf = {0, middle.getY() + half, w, half - 5};
}

void EchoEditor::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    // EffectArtwork::make() returns null for artwork that does not parse, so each picture is
    // tested and simply left out.
    if (base != nullptr)
        base->drawWithin (g, middle.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (auto* lever = isOn() ? leverOn.get() : leverOff.get())
        lever->drawWithin (g, (isOn() ? upperHalf : lowerHalf).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// ---- EchoEditor ----------------------------------------------------------------------------

EchoEditor::EchoEditor (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : VoiceEffectEditor (tree, selectedPad, pads)
{
    build();
}

EchoEditor::EchoEditor (SyncTree& tree, Property_Base<int>& channelIndex)
    : VoiceEffectEditor (tree, channelIndex)
{
    build();
}

EchoEditor::~EchoEditor()
{
    // echoLook and cutLook are declared after rotaries and so are destroyed before them; the
    // sliders must let go of their looks first.
    for (auto& r : rotaries)
        r.setLookAndFeel (nullptr);
}

void EchoEditor::build()
{
    titleArt = EffectArtwork::make (EffectArtwork::echoTitle);
    powerSwitch.addListener (this);
    addAndMakeVisible (powerSwitch);

    for (size_t i = 0; i < rotaries.size(); ++i)
    {
        // Relies on the enum order: level, delay and decay get echoLook, the two cut filters
        // cutLook. The casts give both branches one common type.
        auto& look = i <= (size_t)decay ? static_cast<juce::LookAndFeel&> (echoLook) : static_cast<juce::LookAndFeel&> (cutLook);
        // 1.25 pi is 225 degrees and 2.75 pi is 495, a sweep of 270 degrees whose ends match the
        // range dots that resized() places at -135 and 135.
        setUpEffectRotary (*this, rotaries[i], look, 1.25f * echoPi, 2.75f * echoPi, 0.0, 1.0, 0.0, {}, *this);
    }

    // The texts must stay in the order of the Rotary enum, because resized() centres titles[i]
    // under rotaries[i].
    const char* titleTexts[] = {"LEVEL", "DELAY", "DECAY", "LOW CUT", "HIGH CUT"};
    for (size_t i = 0; i < titles.size(); ++i)
        setUpEffectLabel (*this, titles[i], juce::translate (titleTexts[i]), 18.0f, 0, AppColours::get (247), false);

    // The two ends of the low cut come first, then those of the high cut, the order in which
    // resized() walks rangeLabels.
    const char* rangeTexts[] = {"20Hz", "500Hz", "1kHz", "20kHz"};
    for (size_t i = 0; i < rangeLabels.size(); ++i)
        setUpEffectLabel (*this, rangeLabels[i], rangeTexts[i], 11.75f, 0, AppColours::get (247), false);
}

// The filter descriptions arrive untranslated, since translate() is applied here.
void EchoEditor::describeRotaries (const juce::String& lowCutDescription, const juce::String& highCutDescription)
{
    rotaries[level].setDescription (juce::translate ("Level"));
    rotaries[delay].setDescription (juce::translate ("Delay"));
    rotaries[decay].setDescription (juce::translate ("Decay"));
    rotaries[lowCut].setDescription (juce::translate (lowCutDescription));
    rotaries[highCut].setDescription (juce::translate (highCutDescription));
}

void EchoEditor::bindEcho (TdSyncEffects::Echo<0>& block)
{
    // Must be set before listening: both syncPropertyChanged() overloads ignore every property
    // while echo is null.
    echo = &block;
    listenTo ({&block.echoOn}, {&block.echoMix, &block.echoLowCut, &block.echoHighCut, &block.echoDelay, &block.echoDecay});
}

// Matches by the slider's address; null means that no block is bound or that the slider is not one
// of the five.
TdSyncEffects::ParameterProperty<>* EchoEditor::propertyOf (const juce::Slider& slider) const
{
    if (echo == nullptr)
        return nullptr;

    if (&slider == &rotaries[level])
        return &echo->echoMix;
    if (&slider == &rotaries[delay])
        return &echo->echoDelay;
    if (&slider == &rotaries[decay])
        return &echo->echoDecay;
    if (&slider == &rotaries[lowCut])
        return &echo->echoLowCut;
    if (&slider == &rotaries[highCut])
        return &echo->echoHighCut;
    return nullptr;
}

void EchoEditor::buttonClicked (juce::Button* button)
{
    // Only the property is toggled here; the lever is set from syncPropertyChanged(), so it
    // follows changes made elsewhere as well.
    if (button == &powerSwitch && echo != nullptr)
        echo->echoOn.toggle();
}

void EchoEditor::sliderValueChanged (juce::Slider* slider)
{
    if (auto* property = propertyOf (*slider))
        property->setAsync ((float)slider->getValue());
}

void EchoEditor::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (echo != nullptr && &property == &echo->echoOn)
        powerSwitch.setOn (property.get());
}

void EchoEditor::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    // Searches the rotaries for the one whose property this is; a property of another block
    // matches none.
    for (auto& r : rotaries)
        if (propertyOf (r) == &property)
            showOnRotary (r, property.get());
}

// For 800 x 300 the header is 55 px high and the body 245. From the left come the switch's 138 px,
// level at 138 to 255, the cut filters at 275 to 496, delay at 516 to 633 and decay at 663 to 780.
void EchoEditor::resized()
{
    const int W = getWidth(), H = getHeight();
    const int hh = juce::jmin (H, 55);
    header = {0, 0, W, hh};
    body = {0, hh, W, H - hh};
    const int B = body.getHeight();
    titleBox = {W / 2 - 111, hh / 2 - 15, 223, 30};

    const int L = juce::jmin (W, 138);
    powerSwitch.setBounds ((L - 40) / 2, hh + (B - 105) / 2, 40, 105);

    juce::Rectangle<int> rest (L, hh, W - L, B);
    const auto levelColumn = rest.removeFromLeft (echoKnobColumn);
    rest.removeFromRight (20);
    // Columns are cut from the right edge inwards, so decay has to be taken before delay; what
    // remains goes to the cut filters.
    const auto decayColumn = rest.removeFromRight (echoKnobColumn);
    rest.removeFromRight (30);
    const auto delayColumn = rest.removeFromRight (echoKnobColumn);
    auto cutArea = rest.reduced (20, 0);

    const int knobTop = hh + (B - echoKnobColumn) / 2;
    rotaries[level].setBounds (levelColumn.getX(), knobTop, levelColumn.getWidth(), echoKnobColumn);
    rotaries[delay].setBounds (delayColumn.getX(), knobTop, delayColumn.getWidth(), echoKnobColumn);
    rotaries[decay].setBounds (decayColumn.getX(), knobTop, decayColumn.getWidth(), echoKnobColumn);

    // Rounds up so that an odd width loses no pixel: 221 splits into 111 and 110. removeFromLeft()
    // also shrinks cutArea, which is the right half from here on.
    const auto leftHalf = cutArea.removeFromLeft ((cutArea.getWidth() + 1) / 2);
    const int cutCentreY = hh + B / 2 - 28;
    rotaries[lowCut].setBounds (juce::Rectangle<int> (echoCutKnob, echoCutKnob).withCentre ({leftHalf.getCentreX(), cutCentreY}));
    rotaries[highCut].setBounds (juce::Rectangle<int> (echoCutKnob, echoCutKnob).withCentre ({cutArea.getCentreX(), cutCentreY}));

    // Sizes come before positions, because setCentrePosition() keeps the current size and works
    // out the top left corner from it.
    for (auto& t : titles)
        t.setSize (getFittedLabelSize (t, 2, 2).getWidth(), getFittedLabelSize (t, 2, 2).getHeight());
    for (auto& r : rangeLabels)
        r.setSize (getFittedLabelSize (r, 2, 2).getWidth(), getFittedLabelSize (r, 2, 2).getHeight());

    // All five titles share this height, taken from the level knob, although the cut knobs sit 28
    // px above the body's middle to make room for their range labels.
    const int titleY = rotaries[level].getBounds().getCentreY() + 58;
    for (auto i : {level, delay, decay, lowCut, highCut})
        titles[(size_t)i].setCentrePosition (rotaries[(size_t)i].getBounds().getCentreX(), titleY);

    size_t mark = 0;
    for (auto i : {lowCut, highCut})
    {
        const auto centre = rotaries[(size_t)i].getBounds().getCentre();
        for (float degrees : {-135.0f, 135.0f})
        {
            const auto c = centre.toFloat();
            // Starts 38 px above the knob's centre, about 10 px outside its edge, and turns to
            // either end of the sweep: about 27 px to the side and 27 px below the centre.
            const auto p = turnedAbout ({c.x, c.y - 38.0f}, c, degrees);
            dots[mark] = {(int)p.x - 2, (int)p.y - 2, 5, 5};
            auto& label = rangeLabels[mark];
            label.setCentrePosition ((int)p.x, (int)p.y + label.getHeight() / 2 + 5);
            ++mark;
        }
    }
}

void EchoEditor::paint (juce::Graphics& g)
{
    const int W = getWidth();
    // The gradient runs from y = -22 to 83, past both edges of a 55 px header, so only about 0.21
    // to 0.73 of it shows. The first and last inner stops fall outside and merely tint the blend
    // at the edges.
    juce::ColourGradient headerFill (juce::Colour (0xffc4c4c4), (float)W / 2.0f - 3.0f, -22.0f, juce::Colour (0xffbfbfbf), (float)W / 2.0f + 3.0f, 83.0f, false);
    const std::pair<double, juce::uint32> stops[] = {{0.15714, 0xff868686}, {0.28571, 0xff9e9e9e}, {0.37857, 0xff9a9a9a}, {0.56429, 0xff787878}, {0.67143, 0xff868686}, {0.81429, 0xffaaaaaa}};
    for (const auto& [position, colour] : stops)
        headerFill.addColour (position, juce::Colour (colour));
    g.setGradientFill (headerFill);
    g.fillRect (header);

    juce::ColourGradient bodyFill (AppColours::get (244), 0.0f, (float)body.getY(), AppColours::get (246), 0.0f, (float)body.getBottom(), false);
    bodyFill.addColour (0.56, AppColours::get (245));
    g.setGradientFill (bodyFill);
    g.fillRect (body);

    if (titleArt != nullptr)
        titleArt->drawWithin (g, titleBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (247));
    for (const auto& d : dots)
        g.fillEllipse (d.toFloat());
}

// ---- the two variants ----------------------------------------------------------------------

EchoInterface::EchoInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : EchoEditor (tree, selectedPad, pads)
{
    describeRotaries ("Low Cut Filter", "High Cut Filter");
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class's attachSet().
    startFollowing();
}

ChannelEcho::ChannelEcho (SyncTree& tree, Property_Base<int>& channelIndex)
    : EchoEditor (tree, channelIndex)
{
    describeRotaries ("Low Cut", "High Cut");
    startFollowing();
}

std::shared_ptr<void> ChannelEcho::attachChannel (int channel)
{
    // bindEcho() keeps only a raw pointer, so the returned pointer has to be held for as long as
    // the block is bound. As a shared_ptr<void> it still destroys the block as the type it was
    // made with.
    auto block = std::make_shared<TdSyncEffects::Echo<0>> (syncTree, SyncNodePath{"EFFECTS_PARAMETERS"}, channel);
    bindEcho (*block);
    return block;
}
