/*
 * Lets the user set the master output delay and shows it as large text. The controls and the
 * display are separate components that never call each other: both listen to the same delay
 * property and refresh from it. The buttons write a normalised value, while texts are made from
 * the real value in seconds. setActive changes only how each panel looks and responds, not the
 * delay.
 */
#include "ui/console/processors/OutputDelay.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/processors/MasterProcessorRotary.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr float maximumDelaySeconds = 2.0f;
const juce::Colour delayDisplayColour{0xffbdff00};
const juce::Colour delayCaptionColour{0xff121212};
} // namespace

DelayText getDelayText (float seconds)
{
    char buffer[32];
    // Written as a negation so that a NaN also takes this branch. "%g" drops trailing zeros, so
    // 0.25 s reads "250", while from one second up 1.5 reads "1.500".
    if (!(seconds >= 1.0f))
    {
        // In single precision, so that 0.1 s stored with its rounding error still reads 100.
        const float milliseconds = seconds * 1000.0f;
        std::snprintf (buffer, sizeof (buffer), "%g", (double)milliseconds);
        // The C library may print a decimal comma under the user's locale; the text always uses a
        // point.
        return {juce::String (buffer).replaceCharacter (',', '.'), juce::translate ("milliseconds")};
    }

    std::snprintf (buffer, sizeof (buffer), "%.3f", (double)seconds);
    return {juce::String (buffer).replaceCharacter (',', '.'), juce::translate ("seconds")};
}

// Takes seconds but returns the normalised position, 0 to 1 over two seconds: 0.25 s plus 100 ms
// is 0.35 s, returned as 0.175. From 1.95 s the same step stops at 2 s, returned as 1. The factor
// 0.5 is the inverse of maximumDelaySeconds and must change with it.
float getSteppedDelay (float seconds, float deltaMilliseconds) noexcept
{
    const auto v = juce::jlimit (0.0f, maximumDelaySeconds, seconds + deltaMilliseconds * 0.001f);
    return juce::jlimit (0.0f, 1.0f, v * 0.5f);
}

// ---- OutDelayControls ----------------------------------------------------------------------

OutDelayControls::IncrementDelay::IncrementDelay (bool increase)
    : juce::Button ({})
{
    setOpaque (false);
    setUpEffectLabel (*this, label, increase ? "+100" : "-100", 19.0f, 0, AppColours::get (64), false);
    // The label covers the whole button and would otherwise take its clicks.
    label.setInterceptsMouseClicks (false, false);
    setDescription (juce::translate (increase ? "Increase by 100 milliseconds" : "Decrease by 100 milliseconds"));
}

void OutDelayControls::IncrementDelay::resized()
{
    label.setBounds (getLocalBounds());
}

void OutDelayControls::IncrementDelay::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (area, 6.0f);

    const auto face = area.reduced (4.0f);
    // The lower colour is derived from the base, so pressing darkens the whole face.
    const auto base = down ? AppColours::get (111).darker (0.4f) : AppColours::get (111);
    g.setGradientFill (juce::ColourGradient::vertical (base, face.getY(), base.brighter (0.4f), face.getBottom()));
    g.fillRoundedRectangle (face, 6.0f);
}

OutDelayControls::OutDelayControls (TdSyncTypes::MasterChannel& record)
    : delay (record)
    , lookAndFeel (makeMasterProcessorLookAndFeel())
{
    setOpaque (false);
    setUpMasterRotary (*this, delayKnob, delay.masterDelaySeconds, *lookAndFeel, listeners, *this);
    setUpEffectLabel (*this, delayLabel, juce::translate ("Delay"), 16.0f, 0, delayCaptionColour, false);

    decreaseButton = std::make_unique<IncrementDelay> (false);
    increaseButton = std::make_unique<IncrementDelay> (true);
    decreaseButton->onClick = [this]
    { changeDelay (-100.0f); };
    increaseButton->onClick = [this]
    { changeDelay (100.0f); };
    addAndMakeVisible (*decreaseButton);
    addAndMakeVisible (*increaseButton);

    // Needs the caption set above, because refresh reads its text for the knob's description.
    refresh();
}

OutDelayControls::~OutDelayControls()
{
    // Notices stop first, so none reaches a half-destroyed panel; the knob then drops the look
    // before members are destroyed, whatever their order.
    listeners.clear();
    delayKnob.setLookAndFeel (nullptr);
}

void OutDelayControls::setActive (bool on)
{
    // Disabling the panel also disables its children, but the fading has to be set on each one.
    setEnabled (on);
    for (juce::Component* c : {(juce::Component*)&delayKnob, (juce::Component*)&delayLabel, (juce::Component*)decreaseButton.get(),
                               (juce::Component*)increaseButton.get()})
        c->setAlpha (getActiveAlpha (on));
    repaint();
}

void OutDelayControls::changeDelay (float deltaMilliseconds)
{
    auto& seconds = delay.masterDelaySeconds;
    // Both sides of the comparison are normalised, as is the value sent. At 2 s a further +100
    // gives 1 against 1, so nothing is written.
    const auto shown = seconds.toNormalised (seconds.getRealValue());
    const auto stepped = getSteppedDelay (seconds.getRealValue(), deltaMilliseconds);

    // At either end the step changes nothing and sends nothing.
    if (stepped != shown)
        seconds.setAsync (stepped);
}

void OutDelayControls::resized()
{
    const auto w = getWidth();
    delayKnob.setBounds ((w - 73) / 2, 25, 73, 73);
    const auto captionHeight = (int)delayLabel.getFont().getHeight() + 2;
    delayLabel.setBounds (0, delayKnob.getBottom() + 11, w, captionHeight);

    const auto top = delayLabel.getBottom() + 20;
    // The buttons keep a 4 px gap around the middle and shrink in a small panel: at a width of 400
    // each is 164 wide, at 200 each is 98. The inner limits keep sizes from going negative.
    const auto buttonWidth = juce::jmin (164, juce::jmax (0, w / 2 - 2));
    const auto buttonHeight = juce::jmin (64, juce::jmax (0, getHeight() - top));
    decreaseButton->setBounds (w / 2 - 2 - buttonWidth, top, buttonWidth, buttonHeight);
    increaseButton->setBounds (w / 2 + 2, top, buttonWidth, buttonHeight);
}

void OutDelayControls::syncPropertyChanged (SyncPropertyBase<float>&)
{
    refresh();
}

void OutDelayControls::refresh()
{
    showMasterRotary (delayKnob, delay.masterDelaySeconds);
    const auto text = getDelayText (delay.masterDelaySeconds.getRealValue());
    delayKnob.setDescription (text.number + " " + text.unit + " " + delayLabel.getText());
}

// ---- OutDelayVisuals -----------------------------------------------------------------------

OutDelayVisuals::OutDelayVisuals (TdSyncTypes::MasterChannel& record)
    : delay (record)
{
    setOpaque (false);
    setUpEffectLabel (*this, valueLabel, {}, 48.0f, 0, delayDisplayColour, false);
    setUpEffectLabel (*this, unitLabel, {}, 21.0f, 0, delayDisplayColour, false);
    setUpEffectLabel (*this, offLabel, juce::translate ("OFF").toUpperCase(), 48.0f, 0, delayDisplayColour, false);
    // All three stay hidden until setActive chooses between the value with its unit and OFF.
    for (auto* label : {&valueLabel, &unitLabel, &offLabel})
        label->setVisible (false);

    listeners.listen (delay.masterDelaySeconds, *this);
    refresh();
}

void OutDelayVisuals::setActive (bool on)
{
    valueLabel.setVisible (on);
    unitLabel.setVisible (on);
    offLabel.setVisible (!on);
    describe();
}

void OutDelayVisuals::resized()
{
    // OFF may overlap the other two labels because setActive never shows them together.
    offLabel.setBounds (getLocalBounds());
    valueLabel.setBounds (0, 85, getWidth(), 45);
    unitLabel.setBounds (0, 130, getWidth(), 38);
}

void OutDelayVisuals::syncPropertyChanged (SyncPropertyBase<float>&)
{
    refresh();
}

void OutDelayVisuals::refresh()
{
    const auto text = getDelayText (delay.masterDelaySeconds.getRealValue());
    valueLabel.setText (text.number, juce::dontSendNotification);
    unitLabel.setText (text.unit, juce::dontSendNotification);
    // Follows the text changes, since the description is built from the labels.
    describe();
    resized();
}

void OutDelayVisuals::describe()
{
    // isVisible reads the label's own flag, so the choice holds even while a parent is hidden.
    setDescription (offLabel.isVisible() ? offLabel.getText() : valueLabel.getText() + " " + unitLabel.getText());
}
