/*
 * Shows a reverb as a switch, four rotaries and a room name, kept in step with a synced block of
 * properties. A click or a turn only writes to the block; the switch and the room's name change
 * when the property reports back through syncPropertyChanged. Until bindReverb has supplied a
 * block, clicks, turns and reports have no effect. Each variant's constructor runs build() through
 * its base, then sets its descriptions, then calls startFollowing(). The marks and boxes that
 * paint() uses come from resized().
 */
#include "ui/console/processors/ReverbEditor.h"

#include "ui/common/AppColours.h"
#include "ui/console/processors/EffectArtwork.h"

namespace
{
constexpr float reverbDegrees = juce::MathConstants<float>::pi / 180.0f;
constexpr int reverbSizeKnob = 102;
// Indexed by Rotary, so the entries must keep that enum's order. resized() uses half the size knob
// as a plain 51, which has to change along with reverbSizeKnob.
const int reverbKnobSizes[] = {76, 57, 57, reverbSizeKnob};
} // namespace

juce::String getReverbModelName (int position)
{
    static const char* const names[] = {"SMALL ROOM", "MEDIUM ROOM", "LARGE ROOM", "SMALL HALL", "LARGE HALL"};

    // The upper bound is `models`, not the table's length, so raising `models` calls for more
    // names above.
    if (position < 0 || position >= ReverbEditor::models)
        return {};

    return juce::translate (names[position]);
}

// ---- PowerSwitch ---------------------------------------------------------------------------

void ReverbEditor::PowerSwitch::stateShown()
{
    // The thumb's place depends on the state but is worked out in resized(), which JUCE calls for
    // a new size only, hence the direct call.
    resized();
    repaint();
}

void ReverbEditor::PowerSwitch::resized()
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    // Upper half when on, lower half when off, 2 pixels in from the edges. At 25 x 67 the thumb is
    // 21 x 29.5 and starts at y 2 or 35.5.
    thumb = {2.0f, isOn() ? 2.0f : h / 2.0f + 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h / 2.0f - 4.0f)};
}

void ReverbEditor::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    const auto c = thumb.getCentre();
    // The final true makes the gradient radial: it starts at the thumb's centre and reaches its
    // outer colour at the top and bottom edges.
    g.setGradientFill (juce::ColourGradient (AppColours::get (1), c, AppColours::get (202), {c.x, c.y + thumb.getHeight() / 2.0f}, true));
    g.fillRoundedRectangle (thumb, 8.0f);
}

// ---- ReverbEditor --------------------------------------------------------------------------

ReverbEditor::ReverbEditor (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : VoiceEffectEditor (tree, selectedPad, pads)
{
    build();
}

ReverbEditor::ReverbEditor (SyncTree& tree, Property_Base<int>& channelIndex)
    : VoiceEffectEditor (tree, channelIndex)
{
    build();
}

ReverbEditor::~ReverbEditor()
{
    // The rotaries were handed look objects in build(); letting go of them here means no slider
    // still points at one when it is destroyed.
    for (auto& r : rotaries)
        r.setLookAndFeel (nullptr);
}

void ReverbEditor::build()
{
    titleArt = EffectArtwork::make (EffectArtwork::reverbTitle);

    struct CaptionText
    {
        const char* text;
        bool translated;
        float points;
    };
    // Indexed by Caption, so the order must match that enum. Words are translated; figures and
    // size letters are shown as they stand.
    const CaptionText texts[captionCount] = {
        {"LEVEL", true, 19.5f}, {"LOW CUT", true, 16.0f}, {"HIGH CUT", true, 16.0f}, {" 0", false, 19.5f}, {"10", false, 19.5f}, {"20", false, 16.0f}, {"500", false, 16.0f}, {"1K", false, 16.0f}, {"20K", false, 16.0f}, {" I ", false, 19.5f}, {" 0 ", false, 19.5f}, {" S ", false, 19.5f}, {" M ", false, 19.5f}, {" L ", false, 19.5f}, {" XL", false, 19.5f}, {"XXL", false, 19.5f}};

    for (size_t i = 0; i < captions.size(); ++i)
    {
        auto& label = captions[i];
        setUpEffectLabel (*this, label, texts[i].translated ? juce::translate (texts[i].text) : juce::String (texts[i].text),
                          texts[i].points, 0, AppColours::get (210), true);
        const bool switchCaption = i == switchOn || i == switchOff;
        // The size has to be settled here, because resized() only moves the captions by their
        // centres and works out their places from these widths and heights.
        label.setSize (getFittedLabelSize (label, switchCaption ? 2 : 4, switchCaption ? 2 : 4).getWidth(),
                       getFittedLabelSize (label, switchCaption ? 2 : 4, switchCaption ? 2 : 4).getHeight());
    }

    setUpEffectLabel (*this, modelName, {}, 19.5f, 0, AppColours::get (210), true);

    for (size_t i = 0; i < rotaries.size(); ++i)
    {
        auto& look = i == level ? levelLook : (i == sizeModel ? sizeLook : cutLook);
        const bool size = i == sizeModel;
        // Angles run clockwise from the top. 225 to 495 degrees is a sweep from -135 to +135; the
        // size knob's 270 to 450 is -90 to +90, so its whole values 0 to 4 stand 45 degrees apart,
        // just where paint() puts its ticks.
        setUpEffectRotary (*this, rotaries[i], look, (size ? 270.0f : 225.0f) * reverbDegrees, (size ? 450.0f : 495.0f) * reverbDegrees, 0.0,
                           size ? (double)(models - 1) : 1.0, size ? 1.0 : 0.0, {}, *this);
        rotaries[i].setSize (reverbKnobSizes[i], reverbKnobSizes[i]);
    }

    powerSwitch.addListener (this);
    addAndMakeVisible (powerSwitch);
}

void ReverbEditor::describeRotaries (const juce::String& lowCut, const juce::String& highCut, const juce::String& sizeModelText)
{
    rotaries[level].setDescription (juce::translate ("Level"));
    // The parameters hide the enumerators of the same name, so the index needs the class name in
    // front.
    rotaries[ReverbEditor::lowCut].setDescription (juce::translate (lowCut));
    rotaries[ReverbEditor::highCut].setDescription (juce::translate (highCut));
    rotaries[sizeModel].setDescription (juce::translate (sizeModelText));
}

void ReverbEditor::bindReverb (TdSyncEffects::Reverb<0>& block)
{
    // Set before listening starts, since syncPropertyChanged drops whatever arrives while `reverb`
    // is null. Only the address is kept, so the block must stay alive as long as the editor uses
    // it.
    reverb = &block;
    listenTo ({&block.reverbOn}, {&block.reverbMix, &block.reverbLowCut, &block.reverbHighCut, &block.reverbModel});
}

// Both directions use this map: sliderValueChanged to find where to write, syncPropertyChanged to
// find which rotary to move. Sliders are told apart by address, and null means that no block is
// bound or the slider isn't one of the four.
TdSyncEffects::ParameterProperty<>* ReverbEditor::propertyOf (const juce::Slider& slider) const
{
    if (reverb == nullptr)
        return nullptr;

    if (&slider == &rotaries[level])
        return &reverb->reverbMix;
    if (&slider == &rotaries[lowCut])
        return &reverb->reverbLowCut;
    if (&slider == &rotaries[highCut])
        return &reverb->reverbHighCut;
    if (&slider == &rotaries[sizeModel])
        return &reverb->reverbModel;
    return nullptr;
}

void ReverbEditor::buttonClicked (juce::Button* button)
{
    if (button == &powerSwitch && reverb != nullptr)
        reverb->reverbOn.toggle();
}

void ReverbEditor::sliderValueChanged (juce::Slider* slider)
{
    // The size knob holds a position, the property a fraction of `models`: position 3 is written
    // as 0.6 and the last one, 4, as 0.8. The other three rotaries already run from 0 to 1 and are
    // written unchanged.
    auto* property = propertyOf (*slider);

    if (property == nullptr)
        return;

    // The room's name follows when the value comes back from the tree.
    if (slider == &rotaries[sizeModel])
        property->setAsync ((float)(slider->getValue() / (double)models));
    else
        property->setAsync ((float)slider->getValue());
}

void ReverbEditor::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (reverb != nullptr && &property == &reverb->reverbOn)
        powerSwitch.setOn (property.get());
}

void ReverbEditor::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    if (reverb == nullptr)
        return;

    if (&property == &reverb->reverbModel)
    {
        // Shown at the nearest room (5 x the stored value); the name follows what is shown.
        auto& size = rotaries[sizeModel];
        showOnRotary (size, (float)models * property.get());
        // Reads the slider back instead of using the property, as the slider holds whole positions
        // from 0 to 4. A stored 0.45 gives 2.25, shown as 2, "LARGE ROOM"; a stored 1.0 gives 5,
        // held at 4, "LARGE HALL".
        modelName.setText (getReverbModelName ((int)size.getValue()), juce::dontSendNotification);
        modelName.repaint();
        return;
    }

    // Only the unscaled values get this far; the model has to return above, or it would be shown
    // without its factor of 5.
    for (auto& r : rotaries)
        if (propertyOf (r) == &property)
            showOnRotary (r, property.get());
}

void ReverbEditor::resized()
{
    const int W = getWidth(), H = getHeight();
    frame = {16, 15, juce::jmax (0, W - 32), juce::jmax (0, H - 30)};
    framePath.clear();
    // Shrunk by 3, half of the 6 pixel stroke in paint(), so the line's outer edge falls on
    // `frame`.
    framePath.addRoundedRectangle (frame.reduced (3).toFloat(), 8.0f);
    // Covers y 12 to 25 and so straddles the frame's top line at 15 to 21, which paint() blanks
    // out behind the title.
    titleBox = {frame.getX() + frame.getWidth() / 2 - 42, frame.getY() - 3, 84, 13};

    // The row hangs on the middle of the window at fixed distances and doesn't scale. With W 800
    // the centres are x 344 and 456 for the cuts, 210 for the level, 630 for the size and 90 for
    // the switch.
    const int cy = H / 2;
    centres[lowCut] = {W / 2 - 56, cy};
    centres[highCut] = {W / 2 + 56, cy};
    centres[level] = {centres[lowCut].x - 134, cy};
    centres[sizeModel] = {centres[highCut].x + 174, cy};

    for (size_t i = 0; i < rotaries.size(); ++i)
        rotaries[i].setBounds (juce::Rectangle<int> (reverbKnobSizes[i], reverbKnobSizes[i]).withCentre (centres[i]));

    const int switchX = centres[level].x - 120;
    powerSwitch.setBounds (juce::Rectangle<int> (25, 67).withCentre ({switchX, cy}));

    // End marks and the captions round the three 0..1 rotaries.
    const struct
    {
        Rotary rotary;
        Caption title, minimum, maximum;
        bool thirdWidth;
    } rounds[] = {{level, levelTitle, levelMin, levelMax, false},
                  {lowCut, lowCutTitle, lowCutMin, lowCutMax, true},
                  {highCut, highCutTitle, highCutMin, highCutMax, true}};

    // Each rotary takes three slots, a stem and two barbs, so m goes 0, 3, 6. paint() reads the
    // same slots as 3 * r, so its list must keep the order of `rounds`. Slot 9 is the size knob's
    // tick.
    size_t m = 0;
    for (const auto& r : rounds)
    {
        const auto c = centres[r.rotary].toFloat();
        const float s = (float)reverbKnobSizes[r.rotary];
        // Marks are built at twelve o'clock and turned into place by paint(). The barb bent by +45
        // is used at -135 and the one bent by -45 at +135, so both end up level, pointing outwards
        // to the left and right.
        const juce::Point<float> outer (c.x, c.y - s / 2.0f - 12.0f);
        const juce::Point<float> barbEnd (c.x, outer.y - 10.0f);
        marks[m].clear();
        marks[m].addLineSegment ({{c.x, c.y - s / 2.0f}, outer}, 1.0f);
        marks[m + 1].clear();
        marks[m + 1].addLineSegment ({outer, turnedAbout (barbEnd, outer, 45.0f)}, 1.0f);
        marks[m + 2].clear();
        marks[m + 2].addLineSegment ({outer, turnedAbout (barbEnd, outer, -45.0f)}, 1.0f);
        m += 3;

        const int ci = centres[r.rotary].x, cj = centres[r.rotary].y, half = reverbKnobSizes[r.rotary] / 2;
        auto& title = captions[r.title];
        title.setCentrePosition (ci, cj - half - title.getHeight() / 2 - 5);
        auto& low = captions[r.minimum];
        // Puts the caption's right edge in line with the knob's left edge and its top level with
        // the knob's bottom; the maximum mirrors this, with the cuts' captions pulled in a little.
        low.setCentrePosition (ci - half - low.getWidth() / 2, cj + half + low.getHeight() / 2);
        auto& high = captions[r.maximum];
        high.setCentrePosition (ci + half + (r.thirdWidth ? high.getWidth() / 3 : high.getWidth() / 2), cj + half + high.getHeight() / 2);
    }

    const auto sc = centres[sizeModel];
    marks[9].clear();
    // Starts 5 pixels outside the knob's radius of 51 and ends 74.75 from the centre.
    marks[9].addLineSegment ({{(float)sc.x, (float)sc.y - 56.0f}, {(float)sc.x, (float)sc.y - 56.0f - 18.75f}}, 2.25f);

    auto& on = captions[switchOn];
    on.setCentrePosition (switchX, cy - on.getHeight() / 2 - 33 - 4);
    auto& off = captions[switchOff];
    off.setCentrePosition (switchX, cy + off.getHeight() / 2 + 33 + 4);

    // Knob radius, tick length and a gap: 74 from the centre to the near edge of the S and L
    // captions.
    const int R = 51 + 18 + 5;
    auto& small = captions[sizeS];
    small.setCentrePosition (sc.x - R - small.getWidth() / 2, sc.y);
    auto& large = captions[sizeL];
    large.setCentrePosition (sc.x, sc.y - R - large.getHeight() / 2);
    // Must come after `large` has been placed: M and XL are its centre turned 45 degrees either
    // way about the knob, which keeps the three at one distance.
    const auto lc = large.getBounds().getCentre().toFloat();
    captions[sizeM].setCentrePosition (turnedAbout (lc, sc.toFloat(), -45.0f).toInt());
    captions[sizeXL].setCentrePosition (turnedAbout (lc, sc.toFloat(), 45.0f).toInt());
    captions[sizeXXL].setCentrePosition (sc.x + 51 + small.getWidth() / 2 + 18 + 8, sc.y);

    modelBox = {sc.x - 80, sc.y + 51 + 10, 160, 27};
    modelName.setBounds (modelBox);
}

void ReverbEditor::paint (juce::Graphics& g)
{
    const auto background = juce::ColourGradient::vertical (AppColours::get (208), 0.0f, AppColours::get (209), (float)getHeight());
    g.setGradientFill (background);
    g.fillAll();

    g.setColour (AppColours::get (210));
    g.strokePath (framePath, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The same gradient in the same coordinates as the background, so the patch that interrupts
    // the frame leaves no visible edge.
    g.setGradientFill (background);
    g.fillRect (titleBox.expanded (10, 0));
    if (titleArt != nullptr)
        titleArt->drawWithin (g, titleBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (206));
    const Rotary rounds[] = {level, lowCut, highCut};
    for (size_t r = 0; r < 3; ++r)
    {
        const auto c = centres[rounds[r]].toFloat();
        const auto& stem = marks[3 * r];
        g.fillPath (stem, juce::AffineTransform::rotation (-135.0f * reverbDegrees, c.x, c.y));
        g.fillPath (marks[3 * r + 1], juce::AffineTransform::rotation (-135.0f * reverbDegrees, c.x, c.y));
        g.fillPath (stem, juce::AffineTransform::rotation (135.0f * reverbDegrees, c.x, c.y));
        g.fillPath (marks[3 * r + 2], juce::AffineTransform::rotation (135.0f * reverbDegrees, c.x, c.y));
    }

    const auto sc = centres[sizeModel].toFloat();
    // One tick for each position of the size knob, from 0 at -90 degrees to 4 at +90.
    for (float a : {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f})
        g.fillPath (marks[9], juce::AffineTransform::rotation (a * reverbDegrees, sc.x, sc.y));

    g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (modelBox.toFloat(), 3.5f);
}

// ---- the two variants ----------------------------------------------------------------------

ReverbInterface::ReverbInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : ReverbEditor (tree, selectedPad, pads)
{
    describeRotaries ("Low Cut Filter", "High Cut Filter", "Size Model");
    startFollowing();
}

ChannelReverb::ChannelReverb (SyncTree& tree, Property_Base<int>& channelIndex)
    : ReverbEditor (tree, channelIndex)
{
    // The console's own descriptions, spelling included.
    describeRotaries ("Low Cut", "Hight Cut", "Size Slider");
    // Called here and not in a base constructor, where a virtual call would not yet reach
    // ChannelReverb::attachChannel.
    startFollowing();
}

std::shared_ptr<void> ChannelReverb::attachChannel (int channel)
{
    // The returned pointer owns the block, while `reverb` holds just its address, so the block
    // lasts only as long as the caller keeps that pointer. As a shared_ptr<void> it still destroys
    // the block by its real type.
    auto block = std::make_shared<TdSyncEffects::Reverb<0>> (syncTree, SyncNodePath{"EFFECTS_PARAMETERS"}, channel);
    bindReverb (*block);
    return block;
}
