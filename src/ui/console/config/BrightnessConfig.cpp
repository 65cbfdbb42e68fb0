/*
 * Ties the console's brightness settings in the Gui record to two slider rows, a row of dim-after
 * buttons and an automatic brightness switch. A changed level goes from the record through
 * BrightnessConfig into a row's local property, and from there to the slider without notification,
 * so showing a level does not write it back. A user's move goes the other way: sliderValueChanged
 * writes the rounded level to the record. The automatic brightness flag also decides whether the
 * display slider takes the mouse. The dim-after buttons bypass the page and follow their property
 * themselves.
 */
#include "ui/console/config/BrightnessConfig.h"

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FaderLookAndFeels.h"
#include "ui/console/config/ConfigIcons.h"

#include <cmath>

namespace
{
// Both sliders cover 8 to 255, and a value below 8 is shown at 8. With the step below, the stops
// are 8, 10.55, 13.1 and so on. The 97th step would be 255.35 and is held at 255, so full
// brightness can be reached.
constexpr double minimumLevel = 8.0, maximumLevel = 255.0;
// A hundredth of 255, as the single-precision value the console's software uses.
constexpr double levelStep = (double)2.55f;

constexpr const char* displaySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="37" viewBox="0 0 58 37"><rect x="1" y="1" width="56" height="30" rx="3" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="22" y="32" width="14" height="5" fill="#FFFFFF"/></svg>)";
constexpr const char* buttonsSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="44" viewBox="0 0 48 44"><rect x="1" y="1" width="20" height="18" rx="3" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="27" y="1" width="20" height="18" rx="3" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="1" y="25" width="20" height="18" rx="3" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="27" y="25" width="20" height="18" rx="3" fill="#FFFFFF"/></svg>)";
constexpr const char* smallSunSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18" viewBox="0 0 18 18"><circle cx="9" cy="9" r="4" fill="#FFFFFF"/><path d="M9 0 V3 M9 15 V18 M0 9 H3 M15 9 H18" stroke="#FFFFFF" stroke-width="1.5"/></svg>)";
constexpr const char* largeSunSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="37" viewBox="0 0 37 37"><circle cx="18.5" cy="18.5" r="8" fill="#FFFFFF"/><path d="M18.5 0 V6 M18.5 31 V37 M0 18.5 H6 M31 18.5 H37 M5 5 L9.5 9.5 M27.5 27.5 L32 32 M32 5 L27.5 9.5 M9.5 27.5 L5 32" stroke="#FFFFFF" stroke-width="2.5"/></svg>)";
constexpr const char* dimSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="29" height="29" viewBox="0 0 29 29"><circle cx="14.5" cy="14.5" r="13" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M14.5 6 V14.5 L20 18" fill="none" stroke="#FFFFFF" stroke-width="2"/></svg>)";

// Mouse clicks pass through the label, which matters where it lies on a button: otherwise a press
// on the text would not reach the button. It is hidden from screen readers because the slider or
// button beside it carries the spoken description.
void setUpRowLabel (juce::Label& label, const juce::String& text, float points)
{
    label.setFont (AppFonts::getFontWithPointHeight (points, 0));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    label.setText (text, juce::dontSendNotification);
}

/** Returns a box of a size centred in an area (it may stick out of a small area). */
juce::Rectangle<int> centredIn (juce::Rectangle<int> area, juce::Point<int> size)
{
    return juce::Rectangle<int> (size.x, size.y).withCentre (area.getCentre());
}
} // namespace

int brightnessLevelOf (double sliderValue)
{
    // Rounds to the nearest level where a cast would cut off: a stop at 99.8 becomes 100, not 99.
    return (int)std::lround (sliderValue);
}

// ---- the slider rows -------------------------------------------------------------------------

BrightnessRowBase::BrightnessRowBase (TdSyncTypes::Gui& record, const char* name, juce::Slider::SliderStyle style,
                                      const juce::String& description, std::array<juce::Point<int>, 3> sizes,
                                      const std::array<const char*, 3>& svgs)
    : gui (record)
    , iconSizes (sizes)
    , lookAndFeel (makeBrightnessConfigLookAndFeel())
{
    setUpRowLabel (label, juce::translate (name), 16.0f);
    addAndMakeVisible (label);
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i] = makeConfigDrawable (svgs[i]);

    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (minimumLevel, maximumLevel, levelStep);
    slider.setLookAndFeel (lookAndFeel.get());
    slider.setWantsKeyboardFocus (true);
    slider.setMouseClickGrabsKeyboardFocus (true);
    slider.setDescription (juce::translate (description));
    // sliderValueChanged is implemented by the derived rows, so nothing in this constructor may
    // send a notification after this line.
    slider.addListener (this);
    addAndMakeVisible (slider);
}

BrightnessRowBase::~BrightnessRowBase()
{
    slider.removeListener (this);
    // The look and feel must not be destroyed while the slider still uses it.
    slider.setLookAndFeel (nullptr);
}

void BrightnessRowBase::resized()
{
    auto area = getLocalBounds();
    // The jmin limits let a narrow row shrink its parts to nothing. A row 600 wide gives 146 to
    // the icon and label, 40 to the small icon and 80 on the right, which leaves the slider 334.
    auto left = area.removeFromLeft (juce::jmin (area.getWidth(), 146));
    iconAreas[0] = centredIn (left.removeFromTop (juce::jmin (left.getHeight(), iconSizes[0].y)), iconSizes[0]);
    label.setBounds (left);
    iconAreas[1] = centredIn (area.removeFromLeft (juce::jmin (area.getWidth(), 40)), iconSizes[1]);
    auto right = area.removeFromRight (juce::jmin (area.getWidth(), 80));
    // Takes only the left 40 of the 80, so the rest stays blank as a margin.
    iconAreas[2] = centredIn (right.removeFromLeft (juce::jmin (right.getWidth(), 40)), iconSizes[2]);
    slider.setBounds (area);
}

void BrightnessRowBase::paint (juce::Graphics& g)
{
    // A drawable may be null, in which case its place stays blank.
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i] != nullptr)
            icons[i]->drawWithin (g, iconAreas[i].toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

DisplayBrightnessComponent::DisplayBrightnessComponent (TdSyncTypes::Gui& record)
    : BrightnessRowBase (record, "Display", juce::Slider::LinearHorizontal, "Display brightness", {{{58, 37}, {18, 18}, {37, 37}}},
                         {displaySvg, smallSunSvg, largeSunSvg})
{
    // A switched-off slider is dimmed and ignores the mouse, but still moves to show the level the
    // console reports.
    connections.emplace_back (sliderEnabled.changed.connect ([this] (bool enabled)
                                                             {
        slider.setInterceptsMouseClicks (enabled, false);
        slider.setAlpha (enabled ? 1.0f : 0.4f);
        slider.repaint(); }));
    // A notification here would write the snapped value back: level 12 lands on the stop at 13.1
    // and would return to the record as 13.
    connections.emplace_back (brightness.changed.connect ([this] (int level)
                                                          { slider.setValue (level, juce::dontSendNotification); }));
    // Starts at the bottom of the range, dimmed and out of use, until the page passes on the held
    // level and the automatic brightness flag.
    slider.setValue (0.0, juce::dontSendNotification);
    slider.setInterceptsMouseClicks (false, false);
    slider.setAlpha (0.4f);
}

DisplayBrightnessComponent::~DisplayBrightnessComponent()
{
    // The lambdas hold `this`, so they are disconnected before any part of the row goes.
    connections.clear();
}

void DisplayBrightnessComponent::sliderValueChanged (juce::Slider*)
{
    gui.screenBrightness.setNow (brightnessLevelOf (slider.getValue()));
}

ButtonBrightnessComponent::ButtonBrightnessComponent (TdSyncTypes::Gui& record)
    : BrightnessRowBase (record, "Buttons", juce::Slider::TwoValueHorizontal, "Buttons' L.E.D. brightness", {{{48, 44}, {28, 28}, {28, 28}}},
                         {buttonsSvg, smallSunSvg, largeSunSvg})
{
    // Both thumbs are placed from both levels: placing one against the other's stale
    // position would clamp it there (the inactive level arrives first, while the upper
    // thumb still stands at the bottom), and the next move would write the clamped level.
    const auto showLevels = [this] (int)
    {
        // With nudging off, each thumb stops at the other, hence the upper thumb is set twice.
        // Going from 100 and 200 to 20 and 50, the first call stops the upper thumb at 100, the
        // second brings the lower one to 20, and the third can then reach 50 (figures before
        // snapping to the stops).
        slider.setMaxValue (activeBrightness.get(), juce::dontSendNotification, false);
        slider.setMinValue (inactiveBrightness.get(), juce::dontSendNotification, false);
        slider.setMaxValue (activeBrightness.get(), juce::dontSendNotification, false);
    };
    connections.emplace_back (inactiveBrightness.changed.connect (showLevels));
    connections.emplace_back (activeBrightness.changed.connect (showLevels));
    // Zero is under the range, so both thumbs wait at 8 for the first levels.
    slider.setMinValue (0.0, juce::dontSendNotification, false);
    slider.setMaxValue (0.0, juce::dontSendNotification, false);
}

ButtonBrightnessComponent::~ButtonBrightnessComponent()
{
    connections.clear();
}

void ButtonBrightnessComponent::sliderValueChanged (juce::Slider*)
{
    // The callback names the slider but not the thumb, so both levels are written whichever one
    // moved.
    gui.inactiveButtonsBrightness.setNow (brightnessLevelOf (slider.getMinValue()));
    gui.activeButtonsBrightness.setNow (brightnessLevelOf (slider.getMaxValue()));
}

// ---- dim after ---------------------------------------------------------------------------------

DimAfterButton::DimAfterButton (SyncProperty<int>& screenDimAfterSeconds, int value)
    : juce::Button ({})
    , property (screenDimAfterSeconds)
    , never (value == 0)
    , seconds (value)
{
    setOpaque (false);
    // Delays from 60 seconds up are shown in whole minutes by integer division: 30 gives "30 sec",
    // 60 gives "1 min", 1800 gives "30 min".
    const juce::String number (seconds >= 60 ? seconds / 60 : seconds);
    setUpRowLabel (numberLabel, number, 16.0f);
    setUpRowLabel (unitLabel, never ? juce::translate ("Never") : juce::translate (seconds >= 60 ? "min" : "sec"), 12.0f);
    if (!never)
        addAndMakeVisible (numberLabel);
    addAndMakeVisible (unitLabel);

    // The spoken text spells the unit out and minds the singular: "Dim after 1 minute" for 60,
    // "Dim after 5 minutes" for 300.
    const juce::String sentence = never ? "Dim after " + juce::translate ("Never")
                                        : "Dim after " + number + (seconds < 60 ? " seconds" : seconds == 60 ? " minute"
                                                                                                             : " minutes");
    setDescription (juce::translate (sentence));

    // A click only requests the value. The highlight follows when the property changes, which is
    // how the buttons stay in step without knowing of each other.
    onClick = [this]
    { property.setAsync (seconds); };
    listeners.listen (property, *this);
    // Takes up the value already held, without announcing it.
    showSelection (false);
}

DimAfterButton::~DimAfterButton()
{
    listeners.clear();
}

void DimAfterButton::syncPropertyChanged (SyncPropertyBase<int>& changed)
{
    if (&changed == &property)
        showSelection (true);
}

void DimAfterButton::showSelection (bool announce)
{
    const bool wasSelected = selected;
    // A delay that no button offers, such as 120, leaves them all unselected.
    selected = property.get() == seconds;
    for (auto* label : {&numberLabel, &unitLabel})
        label->setColour (juce::Label::textColourId, AppColours::get (selected ? 65 : 64));
    // Each button hears every change, but only the one that has just become selected speaks, and
    // only while it is on screen. A repeated notification of the same value stays silent.
    if (announce && selected && !wasSelected && isShowing())
        AccessibilityAnnouncer::announce (getDescription() + " selected.");
    repaint();
}

void DimAfterButton::resized()
{
    // Without a number, the word takes the whole button.
    if (never)
    {
        unitLabel.setBounds (getLocalBounds());
        return;
    }
    auto area = getLocalBounds();
    // In a button 42 high, the number gets the lowest 14 pixels of the upper half, right above the
    // unit in the lower half.
    auto top = area.removeFromTop (area.getHeight() / 2);
    numberLabel.setBounds (top.removeFromBottom (juce::jmin (top.getHeight(), 14)));
    unitLabel.setBounds (area);
}

void DimAfterButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Paints the full shape, then an inner one 2 pixels smaller on each side. Unselected, this
    // leaves a border around a differently coloured middle; selected, both have the same colour
    // and the button looks solid. The hover and pressed states are not drawn.
    g.setColour (AppColours::get (1));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (AppColours::get (selected ? 1 : 0));
    g.fillRoundedRectangle (2.0f, 2.0f, (float)juce::jmax (0, getWidth() - 4), (float)juce::jmax (0, getHeight() - 4), 4.0f);
}

DimAfterComponent::DimAfterComponent (TdSyncTypes::Gui& gui)
    : icon (makeConfigDrawable (dimSvg))
{
    // Seconds, from left to right. If `numChoices` grew without a new entry here, the missing one
    // would be 0 and show as a second "Never".
    const int choices[numChoices] = {30, 60, 300, 900, 1800, 0};
    for (int i = 0; i < numChoices; ++i)
    {
        buttons[(size_t)i] = std::make_unique<DimAfterButton> (gui.screenDimAfterSeconds, choices[i]);
        addAndMakeVisible (*buttons[(size_t)i]);
    }
    setUpRowLabel (label, juce::translate ("Dim After"), 16.0f);
    addAndMakeVisible (label);
}

DimAfterComponent::~DimAfterComponent() = default;

void DimAfterComponent::resized()
{
    auto area = getLocalBounds();
    auto left = area.removeFromLeft (juce::jmin (area.getWidth(), 146));
    iconArea = centredIn (left.removeFromTop (juce::jmin (left.getHeight(), 28)), {28, 28});
    label.setBounds (left);

    area.removeFromRight (juce::jmin (area.getWidth(), 48));
    // Spreads what the buttons leave over the gaps between them. With six buttons and a row 700
    // wide, 146 go to the label and 48 to the right margin; 506 - 342 = 164 leaves gaps of 32, and
    // the remaining 4 pixels stay at the right. Under 342 the gap turns negative and the buttons
    // overlap.
    const int gap = (area.getWidth() - 57 * numChoices) / (numChoices - 1);
    const int height = juce::jmin (getHeight(), 42);
    for (int i = 0; i < numChoices; ++i)
        buttons[(size_t)i]->setBounds (area.getX() + i * (57 + gap), 0, 57, height);
}

void DimAfterComponent::paint (juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// ---- the switch --------------------------------------------------------------------------------

BrightnessConfig::AutoBrightSwitch::AutoBrightSwitch (TdSyncTypes::Gui& gui)
    : juce::Button ({})
    , autoBrightness (gui.autoBrightness)
{
    listeners.listen (autoBrightness, *this);
    setOpaque (false);
    // Set without notification, so showing the held state does not count as a click.
    setToggleState (autoBrightness.get(), juce::dontSendNotification);
    setDescription (juce::translate ("Automatic brightness"));
}

BrightnessConfig::AutoBrightSwitch::~AutoBrightSwitch()
{
    listeners.clear();
}

void BrightnessConfig::AutoBrightSwitch::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (&property != &autoBrightness)
        return;
    // The toggle state is only ever copied from the property. A click does not flip it:
    // BrightnessConfig::buttonClicked writes the opposite of the state shown, and the switch turns
    // when that change arrives here.
    setToggleState (autoBrightness.get(), juce::dontSendNotification);
    if (isShowing())
        AccessibilityAnnouncer::announce (getDescription() + (getToggleState() ? " on" : " off"));
    // The knob's place depends on the toggle state, so it is worked out again, which also
    // repaints.
    updateGeometry();
}

void BrightnessConfig::AutoBrightSwitch::updateGeometry()
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    const float cx = centre.x, cy = centre.y;
    // The 23 wide body and the two circles of 26, centred on its ends, make a rounded bar 49 by 26
    // around the centre. The knob's centre moves 11 to the right for on and 11 to the left for
    // off.
    body = {cx - 11.5f, cy - 13.0f, 23.0f, 26.0f};
    leftEnd = juce::Rectangle<float> (26.0f, 26.0f).withCentre ({cx - 11.5f, cy});
    rightEnd = juce::Rectangle<float> (26.0f, 26.0f).withCentre ({cx + 11.5f, cy});
    knob = juce::Rectangle<float> (22.0f, 22.0f).withCentre ({getToggleState() ? cx + 11.0f : cx - 11.0f, cy});
    repaint();
}

void BrightnessConfig::AutoBrightSwitch::resized()
{
    updateGeometry();
}

void BrightnessConfig::AutoBrightSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    const auto on = AppColours::get (64);
    // The off colour is the on colour with each channel at 62.5 % and the same alpha: a channel of
    // 200 becomes 125.
    const auto off = juce::Colour ((juce::uint8) (on.getRed() * 0.625f), (juce::uint8) (on.getGreen() * 0.625f),
                                   (juce::uint8) (on.getBlue() * 0.625f), on.getAlpha());
    g.setColour (getToggleState() ? on : off);
    g.fillRect (body);
    g.fillEllipse (leftEnd);
    g.fillEllipse (rightEnd);
    g.setColour (AppColours::get (0));
    g.fillEllipse (knob);
}

// ---- the page ----------------------------------------------------------------------------------

BrightnessConfig::BrightnessConfig (TdSyncTypes::Gui& record)
    : gui (record)
    , autoSwitch (std::make_unique<AutoBrightSwitch> (record))
    , dimAfterRow (std::make_unique<DimAfterComponent> (record))
    , buttonsRow (std::make_unique<ButtonBrightnessComponent> (record))
    , displayRow (std::make_unique<DisplayBrightnessComponent> (record))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);
    boolListeners.listen (gui.autoBrightness, *this);
    for (auto* level : {&gui.screenBrightness, &gui.inactiveButtonsBrightness, &gui.activeButtonsBrightness})
        intListeners.listen (*level, *this);
    // The page, not the switch, acts on the click.
    autoSwitch->addListener (this);

    title.setFont (AppFonts::getFontWithPointHeight (18.0f, 1));
    title.setJustificationType (juce::Justification::centredLeft);
    title.setColour (juce::Label::textColourId, AppColours::get (64));
    title.setEditable (false);
    title.setInterceptsMouseClicks (false, false);
    title.setAccessible (false);
    title.setText (juce::translate ("Automatic Brightness"), juce::dontSendNotification);

    // The casts give the list one element type; without them it could not be deduced from the
    // different classes.
    for (juce::Component* child : {(juce::Component*)autoSwitch.get(), (juce::Component*)dimAfterRow.get(),
                                   (juce::Component*)buttonsRow.get(), (juce::Component*)displayRow.get(), (juce::Component*)&title})
        addAndMakeVisible (child);

    // Runs the change handler by hand, so the rows start from the held levels. The inactive level
    // comes before the active one, and the second call places both thumbs again.
    for (auto* level : {&gui.screenBrightness, &gui.inactiveButtonsBrightness, &gui.activeButtonsBrightness})
        syncPropertyChanged (*level);
    // Shown as the console holds it from the start, not only from its first change.
    syncPropertyChanged (gui.autoBrightness);
}

BrightnessConfig::~BrightnessConfig()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The handlers use the rows and the switch, so every listener is removed while these still
    // exist.
    autoSwitch->removeListener (this);
    boolListeners.clear();
    intListeners.clear();
}

void BrightnessConfig::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (&property == &gui.autoBrightness)
        displayRow->sliderEnabled.set (!gui.autoBrightness.get());
}

void BrightnessConfig::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    // One handler serves three levels and tells them apart by address; each goes to the matching
    // local property of its row.
    if (&property == &gui.screenBrightness)
        displayRow->brightness.set (gui.screenBrightness.get());
    else if (&property == &gui.inactiveButtonsBrightness)
        buttonsRow->inactiveBrightness.set (gui.inactiveButtonsBrightness.get());
    else if (&property == &gui.activeButtonsBrightness)
        buttonsRow->activeBrightness.set (gui.activeButtonsBrightness.get());
}

void BrightnessConfig::buttonClicked (juce::Button* button)
{
    if (button == autoSwitch.get())
        gui.autoBrightness.setNow (!autoSwitch->getToggleState());
}

void BrightnessConfig::resized()
{
    auto area = getLocalBounds();
    // Cuts the next strip off the top, never more than is left. The strips add up to 388 pixels;
    // in a page only 300 high, the dim-after row, which would start at 333, gets no height at all.
    const auto take = [&area] (int height)
    { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    take (48);
    auto row = take (26);
    autoSwitch->setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 146)));
    title.setBounds (row);
    take (50);
    displayRow->setBounds (take (71));
    take (29);
    buttonsRow->setBounds (take (73));
    take (36);
    dimAfterRow->setBounds (take (55));
}
