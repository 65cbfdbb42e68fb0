/*
 * Lets the user pick one of three robot voices for an effect pad, either by a rotary or by three
 * pictures, and switch the effect on or off. User input is written to the bound set's properties,
 * and the property callbacks then bring the controls up to date. Each picture binds to the pad's
 * mix value on its own, separately from the editor. Fixed-size controls get their size in the
 * constructor and only their position in resized(), which also prepares the paths that paint()
 * fills.
 */
#include "ui/console/processors/RobotInterface.h"

#include "ui/common/AppColours.h"
#include "ui/console/processors/EffectArtwork.h"

#include <cmath>

namespace
{
constexpr float robotPi = juce::MathConstants<float>::pi;
constexpr float robotThird = 1.0f / 3.0f;

// One row per voice, indexed by type. `svg` is the address of the artwork pointer and is read only
// when a button is built, so this table does not depend on the artwork being initialised first.
// The description is kept untranslated; the editor's constructor translates it.
struct RobotLook
{
    const char* const* svg;
    const char* description;
    int width, height;               // the button
    int pictureWidth, pictureHeight; // the picture inside it
};

const RobotLook robotLooks[] = {{&EffectArtwork::littleRobot, "Little Robot", 45, 45, 35, 36},
                                {&EffectArtwork::mediumRobot, "Medium Robot", 55, 55, 55, 54},
                                {&EffectArtwork::bigRobot, "Big Robot", 56, 76, 46, 66}};
} // namespace

int getShownRobotType (float robotMix) noexcept
{
    // NaN has to be caught before the cast below, because converting it to int is undefined.
    if (std::isnan (robotMix))
        return 0;

    // Adding 0.5 before floor rounds to the nearest third: 0.2 gives 0.6 + 0.5 = 1.1, so type 1,
    // and 1.0 gives 3.5, which is limited from 3 to 2.
    return juce::jlimit (0, 2, (int)std::floor (robotMix / robotThird + 0.5f));
}

// ---- RobotTypeButton -----------------------------------------------------------------------

RobotInterface::RobotTypeButton::RobotTypeButton (SyncTree& tree, int type)
    : juce::Button ({})
    , syncTree (tree)
    , robotType (type)
    , padEffects (getSharedPadEffects (tree))
    , picture (EffectArtwork::make (*robotLooks[type].svg))
{
    setOpaque (false);
}

// Stops listening while `parameters` still holds the set that owns the property.
RobotInterface::RobotTypeButton::~RobotTypeButton()
{
    mixListener.clear();
}

void RobotInterface::RobotTypeButton::setPad (int padIndex)
{
    if (padIndex < 0)
        return;

    // The old binding goes first: the assignment below may release the last reference to the set
    // whose property is being listened to.
    mixListener.clear();
    parameters = padEffects->get (padIndex);

    if (parameters != nullptr)
    {
        mixListener.listen (parameters->robot.robotMix, *this);
        // Called directly so that the picture shows the new pad's value at once instead of waiting
        // for the next change.
        syncPropertyChanged (parameters->robot.robotMix);
    }

    repaint();
}

void RobotInterface::RobotTypeButton::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    selected = getShownRobotType (property.get()) == robotType;

    // The drawable is recoloured in place, so each branch reverses the other. A repeated notice of
    // the same state finds no source colour left and changes nothing.
    if (picture != nullptr)
    {
        if (selected)
            picture->replaceColour (AppColours::get (0), AppColours::get (225));
        else
            picture->replaceColour (AppColours::get (225), AppColours::get (0));
    }

    repaint();
}

void RobotInterface::RobotTypeButton::resized()
{
    const auto& look = robotLooks[robotType];
    // Halving rounds down, so an odd remainder goes to the picture area: Little has margins of 5
    // and 4 in its 45 by 45 button, which leaves 35 by 37 for a 35 by 36 picture.
    const int mx = (getWidth() - look.pictureWidth) / 2, my = (getHeight() - look.pictureHeight) / 2;
    pictureArea = getLocalBounds().reduced (mx, my);
}

void RobotInterface::RobotTypeButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (picture == nullptr)
        return;

    const auto area = pictureArea.toFloat();

    if (selected)
    {
        // The glow is painted before the picture so that it lies behind it. The outline is scaled
        // with its proportions kept, to match the centred placement used for the picture itself.
        auto outline = picture->getOutlineAsPath();
        outline.applyTransform (outline.getTransformToScaleToFit (area, true));
        juce::DropShadow (AppColours::get (225).withAlpha ((juce::uint8)0x99), 4, {}).drawForPath (g, outline);
    }

    picture->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

// ---- PowerSwitch ---------------------------------------------------------------------------

RobotInterface::PowerSwitch::PowerSwitch()
    : onMark (EffectArtwork::make (EffectArtwork::robotMarkOn))
    , offMark (EffectArtwork::make (EffectArtwork::robotMarkOff))
    , base (EffectArtwork::make (EffectArtwork::switchBase))
    , leverOn (EffectArtwork::make (EffectArtwork::robotLeverOn))
    , leverOff (EffectArtwork::make (EffectArtwork::robotLeverOff))
{
}

// Marks take up to 12 pixels at each end and the base gets the rest. At a height of 105 the base
// spans 12 to 93, the upper half 17 to 52 and the lower half 52 to 87, so the two lever positions
// meet without overlapping.
void RobotInterface::PowerSwitch::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = juce::jmin (h, 12);
    const int u = juce::jmin (h - t, 12);
    top = {0, 0, w, t};
    bottom = {0, h - u, w, u};
    middle = {0, t, w, h - t - u};
    const int m = middle.getHeight();
    upperHalf = {0, t + 5, w, m / 2 - 5};
    lowerHalf = {0, t + m / 2, w, m / 2 - 5};
}

void RobotInterface::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    const auto draw = [&g] (const std::unique_ptr<juce::Drawable>& d, juce::Rectangle<int> area)
    {
        if (d != nullptr)
            d->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    };
    draw (onMark, top);
    draw (offMark, bottom);
    draw (base, middle);
    // The lever comes last to lie on top of the base. Its state is read here, so a change of state
    // needs a repaint but no new layout.
    draw (isOn() ? leverOn : leverOff, isOn() ? upperHalf : lowerHalf);
}

// ---- RobotInterface ------------------------------------------------------------------------

RobotInterface::RobotInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : VoiceEffectEditor (tree, selectedPad, pads)
    , titleArt (EffectArtwork::make (EffectArtwork::robotTitle))
{
    // The angles are 300 and 420 degrees, that is 60 either side of the top; the end is written
    // past a full turn so that the travel passes through the top. The values 0, 1/3 and 2/3 thus
    // fall at -60, 0 and 60 degrees, where resized() and paint() put the robots and dots.
    setUpEffectRotary (*this, rotary, look, 5.0f * robotPi / 3.0f, 7.0f * robotPi / 3.0f, 0.0, 2.0 / 3.0, 1.0 / 3.0, juce::translate ("Robot Type"), *this);
    rotary.setSize (77, 77);

    for (int type = 0; type < 3; ++type)
    {
        auto& robot = robots[(size_t)type];
        robot = std::make_unique<RobotTypeButton> (tree, type);
        robot->setSize (robotLooks[type].width, robotLooks[type].height);
        robot->setDescription (juce::translate (robotLooks[type].description));
        robot->addListener (this);
        addAndMakeVisible (*robot);
    }

    powerSwitch.addListener (this);
    addAndMakeVisible (powerSwitch);
    // Comes last because attachSet() and effectPadMet() work on the controls created above;
    // effectPadMet() dereferences all three robots.
    startFollowing();
}

// `look` is declared after `rotary` and so is destroyed before it; the slider must let go of it
// first.
RobotInterface::~RobotInterface()
{
    rotary.setLookAndFeel (nullptr);
}

// Registers for the two properties that the syncPropertyChanged() overloads recognise by address.
void RobotInterface::attachSet (PadSet& set)
{
    listenTo ({&set.robot.robotOn}, {&set.robot.robotMix});
}

void RobotInterface::effectPadMet (int padIndex)
{
    for (auto& robot : robots)
        robot->setPad (padIndex);
}

// Without a bound set, clicks do nothing. The power switch is not moved here; it follows when the
// `robotOn` callback arrives.
void RobotInterface::buttonClicked (juce::Button* button)
{
    auto* set = getParameters();

    if (set == nullptr)
        return;

    if (button == &powerSwitch)
    {
        toggleVoiceEffect (*set, EffectType::robot);
        return;
    }

    for (int type = 0; type < 3; ++type)
    {
        if (button == robots[(size_t)type].get())
        {
            const float mix = (float)type * robotThird;
            set->robot.robotMix.setAsync (mix);
            // Moves the rotary to the same voice, for example type 1 to 0 + 2/3 * 1 / 2 = 1/3. No
            // notification is sent, since sliderValueChanged() would otherwise write the mix a
            // second time.
            rotary.setValue (rotary.getMinimum() + (rotary.getMaximum() - rotary.getMinimum()) * type / 2.0, juce::dontSendNotification);
        }
    }
}

void RobotInterface::sliderValueChanged (juce::Slider* slider)
{
    if (auto* set = getParameters(); set != nullptr && slider == &rotary)
        set->robot.robotMix.setAsync ((float)slider->getValue());
}

void RobotInterface::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // Comparing addresses ignores notices from any property other than the one in the currently
    // bound set.
    if (auto* set = getParameters(); set != nullptr && &property == &set->robot.robotOn)
        powerSwitch.setOn (property.get());
}

void RobotInterface::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    if (auto* set = getParameters(); set != nullptr && &property == &set->robot.robotMix)
    {
        showOnRotary (rotary, property.get());
        repaint();
    }
}

void RobotInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    const int b = juce::jmin (H, 34);
    titleBox = {(float)(W - 114) / 2.0f, (float)(b - 20) / 2.0f, 114.0f, 20.0f};

    const int s = juce::jmin (H - b, 4);
    // The width takes the parity of W so that both margins are equal: W = 800 gives x = 28 and
    // width 744, leaving 28 on the right; W = 801 gives 29, 743 and 29.
    const int sepWidth = (W - 743) % 2 != 0 ? 744 : 743;
    const float sepX = (float)((W - 743) / 2);
    separatorTop.clear();
    separatorTop.addRoundedRectangle (sepX, (float)b, (float)sepWidth, (float)s / 2.0f, 2.0f, 2.0f, true, true, false, false);
    separatorBottom.clear();
    separatorBottom.addRoundedRectangle (sepX, (float)b + (float)s / 2.0f, (float)sepWidth, (float)s / 2.0f, 2.0f, 2.0f, false, false, true, true);

    // The vertical middle of the area below the separator; the grille bars and the power switch
    // are centred on it.
    const int r = b + s + (H - b - s) / 2;
    grilleBar.clear();
    grilleBar.addRoundedRectangle (0.0f, (float)r - 66.5f, 5.4f, 133.0f, 2.0f);

    // 107 is the gap above the rotary and 38 half its 77 pixels, so the centre stays at a fixed
    // distance below the separator whatever the height.
    const juce::Point<int> c (W / 2, b + s + 107 + 38);
    rotaryCentre = c.toFloat();
    rotary.setCentrePosition (c);
    positionDot.clear();
    // A single dot 40 pixels above the rotary's centre; paint() turns it about that centre to get
    // all three.
    positionDot.addEllipse (rotaryCentre.x - 2.5f, rotaryCentre.y - 42.5f, 5.0f, 5.0f);

    robots[1]->setCentrePosition (c.x, c.y - 80);
    // Little and Big sit 75 pixels from the centre, turned 60 degrees to either side; Medium
    // stands straight above at 80.
    const juce::Point<float> arm (rotaryCentre.x, rotaryCentre.y - 75.0f);
    robots[0]->setCentrePosition (turnedAbout (arm, rotaryCentre, -60.0f).toInt());
    robots[2]->setCentrePosition (turnedAbout (arm, rotaryCentre, 60.0f).toInt());

    powerSwitch.setBounds (W - 75, r - 52, 40, 105);
}

void RobotInterface::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (215), 0.0f, AppColours::get (216), (float)getHeight()));
    g.fillAll();

    if (titleArt != nullptr)
        titleArt->drawWithin (g, titleBox, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (212));
    g.fillPath (separatorTop);
    g.setColour (AppColours::get (213));
    g.fillPath (separatorBottom);

    for (int k = 0; k < 18; ++k)
    {
        // Two groups of nine bars, 13 pixels apart, at fixed positions: the left group starts at
        // 150 to 254, the right one at 529 to 633.
        const float x = k < 9 ? 150.0f + 13.0f * (float)k : 529.0f + 13.0f * (float)(k - 9);
        // A moved copy is used because the gradient runs from the left to the right edge of each
        // bar and needs that bar's own bounds.
        auto bar = grilleBar;
        bar.applyTransform (juce::AffineTransform::translation (x, 0.0f));
        const auto area = bar.getBounds();
        g.setGradientFill (juce::ColourGradient::horizontal (AppColours::get (217), area.getX(), AppColours::get (218), area.getRight()));
        g.fillPath (bar);
    }

    g.setColour (AppColours::get (224));
    for (float a : {-60.0f, 0.0f, 60.0f})
        g.fillPath (positionDot, juce::AffineTransform::rotation (juce::degreesToRadians (a), rotaryCentre.x, rotaryCentre.y));
}
