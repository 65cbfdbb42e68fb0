/*
 * Draws a row of profile buttons and keeps their outlines in step with one synchronised preset
 * value. A click only requests a new value; the change notification then compares that value with
 * every button's index and sets its `selected` flag, which triggers the repaint. Names and colours
 * are looked up from the same index, where -1 is the custom profile.
 */
#include "ui/console/quelby/MixProfileSelector.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

juce::String mixProfileDisplayName (int profileIndex)
{
    switch (profileIndex)
    {
    case 0:
        return juce::translate ("Streaming");
    case 1:
        return juce::translate ("Presentation");
    case 2:
        return juce::translate ("Video Call");
    case 3:
        return juce::translate ("Gaming");
    case -1:
        return juce::translate ("Custom");
    default:
        return {};
    }
}

int mixProfileColourId (int profileIndex) noexcept
{
    // Presets sit next to each other in the palette: index 2 gives 255.
    if (profileIndex >= 0 && profileIndex <= 3)
        return 253 + profileIndex;
    return profileIndex == -1 ? 257 : 2;
}

// ---- MixProfileButton ----

MixProfileButton::MixProfileButton (int index)
    : juce::Button ({})
    , profileIndex (index)
    , colour (AppColours::get (mixProfileColourId (index)))
{
    setWantsKeyboardFocus (false);
    label.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    label.setEditable (false);
    label.setWantsKeyboardFocus (false);
    // The label covers the whole button, so it must let clicks through to it.
    label.setInterceptsMouseClicks (false, false);
    label.setText (mixProfileDisplayName (index), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setAccessible (false);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    addAndMakeVisible (label);

    // The label is hidden from accessibility, so the description carries the name, as in "Gaming
    // Mix Profile".
    setDescription (label.getText() + " " + juce::translate ("Mix Profile"));
    repaintOnSelect = selected.changed.connect ([this] (bool)
                                                { repaint(); });
}

MixProfileButton::~MixProfileButton() = default;

void MixProfileButton::resized()
{
    label.setBounds (getLocalBounds());
}

void MixProfileButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The 2 pixel inset leaves room for the outline, which is 2 wide and centred on this edge, so
    // it reaches 1 pixel outwards.
    const juce::Rectangle<float> r (2.0f, 2.0f, (float)juce::jmax (0, getWidth() - 4), (float)juce::jmax (0, getHeight() - 4));
    g.setColour (colour);
    g.fillRoundedRectangle (r, 8.0f);

    if (selected.get())
    {
        juce::Path outline;
        outline.addRoundedRectangle (r, 8.0f);
        g.setColour (AppColours::get (1));
        g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
    }
}

// ---- MixProfileSelector ----

MixProfileSelector::MixProfileSelector (SyncTree& tree)
    : activeMixPreset (makeActiveMixPreset (tree))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setWantsKeyboardFocus (false);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // Position and index differ at the end of the row: position 4 holds index -1. The click
        // handler captures the index, not the position.
        const int index = profileOrder[i];
        buttons[i] = std::make_unique<MixProfileButton> (index);
        buttons[i]->onClick = [this, index]
        {
            if (activeMixPreset.get() != index)
                activeMixPreset.setAsync (index);
        };
        addAndMakeVisible (*buttons[i]);
    }

    listener.listen (activeMixPreset, *this);
    // Sets the outline for the value already present, without waiting for a change.
    showSelected();
}

MixProfileSelector::~MixProfileSelector()
{
    // Ends the notifications while the buttons still exist, as showSelected dereferences them.
    listener.clear();
}

void MixProfileSelector::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property == &activeMixPreset)
        showSelected();
}

void MixProfileSelector::showSelected()
{
    // A value outside -1 to 3 matches no button and leaves the row without an outline.
    const int active = activeMixPreset.get();
    for (auto& button : buttons)
        button->selected.set (button->getProfileIndex() == active);
}

void MixProfileSelector::resized()
{
    auto area = getLocalBounds();
    for (auto& button : buttons)
    {
        // Full size takes 5 * 159 + 4 * 10 = 835 pixels. In 400 pixels the third button shrinks to
        // 62 and the last two get no width.
        button->setBounds (area.removeFromLeft (juce::jmin (159, area.getWidth())));
        area.removeFromLeft (juce::jmin (10, area.getWidth()));
    }
}
