/*
 * Turns a press on either half of the component into a step of `value`. The press is handed to the
 * minus or plus button, whose click comes back through buttonClicked, which limits and stores the
 * new level; the change signal then runs refresh(), which redraws the number and enables the
 * buttons. A level set from outside takes the same last step, so the display depends on `value`
 * alone.
 */
#include "ui/wireless/WirelessVolumeButton.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/WirelessIcons.h"

WirelessVolumeButton::WirelessVolumeButton (const juce::String& caption, int minimumValue, int maximumValue)
    : minimum (minimumValue)
    , maximum (maximumValue)
    , minus (std::make_unique<ColouredDrawableButton> (-1))
    , plus (std::make_unique<ColouredDrawableButton> (-1))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto c24 = AppColours::get (24);
    valueLabel.setFont (AppFonts::getFontWithPointHeight (20.0f, 0));
    valueLabel.setColour (juce::Label::textColourId, c24);
    valueLabel.setJustificationType (juce::Justification::centred);
    // Labels let clicks through, so a press on the digits or the caption still reaches the
    // stepper.
    valueLabel.setInterceptsMouseClicks (false, false);
    valueLabel.setAccessible (false);
    addAndMakeVisible (valueLabel);

    captionLabel.setText (caption, juce::dontSendNotification);
    captionLabel.setFont (AppFonts::getFontWithPointHeight (10.0f, 0));
    captionLabel.setColour (juce::Label::textColourId, c24);
    captionLabel.setJustificationType (juce::Justification::centred);
    captionLabel.setInterceptsMouseClicks (false, false);
    captionLabel.setAccessible (false);
    addAndMakeVisible (captionLabel);

    // The pressed shade divides each colour channel by 1.4 and keeps the alpha: a channel of 210
    // becomes 150.
    const auto pressed = juce::Colour ((juce::uint8) (c24.getRed() / 1.4f), (juce::uint8) (c24.getGreen() / 1.4f), (juce::uint8) (c24.getBlue() / 1.4f),
                                       c24.getAlpha());
    for (auto [button, icon, name] : {std::tuple{minus.get(), WirelessIcons::Icon::minus, "Minus"}, std::tuple{plus.get(), WirelessIcons::Icon::plus, "Plus"}})
    {
        setRecolouredButtonImages (*button, WirelessIcons::make (icon), WirelessIcons::make (icon), c24, c24, pressed);
        button->autoRepeat.set (true);
        // Presses reach the stepper, which hands them on by half.
        button->setInterceptsMouseClicks (false, false);
        button->addListener (this);
        button->setDescription (name);
        addAndMakeVisible (*button);
    }

    valueConnection = value.changed.connect ([this] (int)
                                             { refresh(); });
    // No change has been signalled yet, so this shows the starting level and sets which buttons
    // are enabled.
    refresh();
}

WirelessVolumeButton::~WirelessVolumeButton()
{
    // Cut first, so that no late change refreshes a stepper that is being destroyed; the buttons
    // still exist while their listeners are removed.
    valueConnection.disconnect();
    minus->removeListener (this);
    plus->removeListener (this);
}

void WirelessVolumeButton::refresh()
{
    const int v = value.get();
    valueLabel.setText (juce::String (v), juce::dontSendNotification);
    // Each button is enabled only while a step its way stays within the limit. A level above the
    // maximum leaves minus usable, so the user can come back.
    minus->setEnabled (minimum < v);
    plus->setEnabled (v < maximum);
    setDescription ("Volume " + juce::String (v));
}

void WirelessVolumeButton::buttonClicked (juce::Button* b)
{
    const int v = value.get();
    int next = v;
    if (b == minus.get())
        next = v - 1;
    else if (b == plus.get())
        next = v + 1;
    // Also pulls in a level set from outside the limits: with 0 to 10 and a level of 15, minus
    // gives 14, which becomes 10. The minimum must not exceed the maximum.
    next = juce::jlimit (minimum, maximum, next);
    if (next != v)
        value.set (next);
}

void WirelessVolumeButton::mouseDown (const juce::MouseEvent& e)
{
    // The whole half counts, not just the small icon. At a width of 61 the middle is 30: x 30
    // steps down and x 31 steps up.
    auto& target = e.x > getWidth() / 2 ? *plus : *minus;
    target.mouseDown (e.getEventRelativeTo (&target));
}

void WirelessVolumeButton::mouseUp (const juce::MouseEvent& e)
{
    // The pointer may have crossed the middle since the press, so both buttons get the release and
    // the held one cannot miss it.
    minus->mouseUp (e.getEventRelativeTo (minus.get()));
    plus->mouseUp (e.getEventRelativeTo (plus.get()));
}

void WirelessVolumeButton::enablementChanged()
{
    const bool on = isEnabled();
    // A disabled stepper hides its contents and leaves the empty frame. refresh() still runs
    // meanwhile, so the level is current when it shows again.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&valueLabel, &captionLabel, minus.get(), plus.get()})
        c->setVisible (on);
}

void WirelessVolumeButton::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float corner = 0.08f * bounds.getHeight();
    g.setColour (AppColours::get (22));
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (AppColours::get (14));
    // Inset by one pixel on each side, so the first fill remains visible as a thin border.
    g.fillRoundedRectangle (bounds.reduced (1.0f).withWidth (juce::jmax (0.0f, bounds.getWidth() - 2.0f)).withHeight (juce::jmax (0.0f, bounds.getHeight() - 2.0f)),
                            corner);
}

void WirelessVolumeButton::resized()
{
    const int w = getWidth();
    // 20 px high, down to the caption: at 18 the digits' feet were cut off.
    valueLabel.setBounds (0, 12, w, 20);
    captionLabel.setBounds (0, 32, w, 12);
    auto inner = getLocalBounds().reduced (3);
    // The buttons sit 3 px in from the edges: in a 56 by 56 stepper, minus starts at x 3 and plus
    // at x 43, both at y 43.
    auto strip = inner.removeFromBottom (10);
    minus->setBounds (strip.removeFromLeft (10));
    plus->setBounds (strip.removeFromRight (10));
}
